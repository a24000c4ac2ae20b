// The game's own content, whole and damaged, loads from memory as it does from its folder: the same
// assets, templates, scenes and texts, and the same problems.
#include "engine/content/ContentDatabase.h"
#include "engine/content/TypeRegistry.h"
#include "game/GameContentTypes.h"
#include "support/ContentSnapshot.h"
#include "support/TempFolder.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>

namespace Larkspur {
namespace {

namespace fs = std::filesystem;
using Engine::Content::ContentDatabase;
using Engine::Content::TypeRegistry;
using Engine::Testing::DescribeLoad;
using Engine::Testing::ReadIntoMemory;

// Binary mode keeps the bytes as they are, so an edited copy differs from the shipped file only
// where it was changed. A file that can't be opened gives an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the first `from` in the file by `to`; fails the test when there is none.
void Replace(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadText(file);
    const std::size_t at = text.find(from);
    // A failed ASSERT returns from this function only: the file stays as it was and the calling
    // test carries on. The macro also requires the function to return void.
    ASSERT_NE(at, std::string::npos) << from << " is not in " << file;
    text.replace(at, from.size(), to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

struct Damage {
    const char* name;
    std::function<void(const fs::path& folder)> apply;
    bool problems; // whether the damaged content has any
};

TEST(GameContentSourceTest, TheGamesContentLoadsFromMemoryAsFromItsFolder) {
    // Each case is a label, an edit applied to a copy of the content, and whether loading should
    // then report problems. The last one inserts a numeric entry right after the first brace of
    // the locale file.
    const Damage damages[] = {
        {"whole", [](const fs::path&) {}, false},
        {"a curve gone",
         [](const fs::path& folder) { fs::remove(folder / "data/curves/desk-earnings-cost.json"); }, true},
        {"a component misspelled",
         [](const fs::path& folder) {
             Replace(folder / "scenes/market.json", R"("type": "MarketSection")",
                     R"("type": "MarketSectoin")");
         },
         true},
        {"a file cut in half",
         [](const fs::path& folder) {
             const fs::path file = folder / "data/global-parameters.json";
             // Must be read before the next statement, whose stream empties the file on opening.
             const std::string text = ReadText(file);
             std::ofstream(file, std::ios::binary | std::ios::trunc) << text.substr(0, text.size() / 2);
         },
         true},
        {"a text that is a number",
         [](const fs::path& folder) { Replace(folder / "locale/en.json", "{", R"({"Fuzz/Number": 5,)"); },
         true},
    };
    TypeRegistry registry;
    RegisterGameContentTypes(registry);
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        Engine::Testing::TempFolder temp;
        const fs::path folder = temp / "content";
        // A fresh copy for each case keeps the damages from adding up and leaves the shipped
        // content untouched.
        fs::copy(LARKSPUR_CONTENT_DIR, folder, fs::copy_options::recursive);
        damage.apply(folder);

        ContentDatabase fromDisk(registry);
        fromDisk.Load(folder);
        // Checks that the damage was noticed at all; otherwise both loads could agree simply by
        // missing it.
        EXPECT_EQ(fromDisk.Problems().empty(), !damage.problems);
        ContentDatabase fromMemory(registry);
        // Read from the folder after the damage was applied, so both databases see the same bytes.
        fromMemory.Load(ReadIntoMemory(folder));
        const std::vector<std::string> expected = DescribeLoad(fromDisk);
        // Two loads that produced next to nothing would also compare equal, so a minimum amount of
        // content is required first.
        ASSERT_GT(expected.size(), 100u);
        EXPECT_EQ(DescribeLoad(fromMemory), expected);
        EXPECT_EQ(fromMemory.Problems(), fromDisk.Problems());
    }
}

} // namespace
} // namespace Larkspur
