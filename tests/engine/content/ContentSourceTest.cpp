// The content loader reads a folder on disk and the same files held in memory alike: the same
// files in the same order, the same objects, the same problems.
#include "engine/content/ContentSource.h"

#include "ContentTestTypes.h"
#include "engine/content/ContentDatabase.h"
#include "support/ContentSnapshot.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace ContentTest;
using Engine::Content::ContentDatabase;
using Engine::Content::ContentProblem;
using Engine::Content::MemoryContentSource;
using Engine::Content::TypeRegistry;
using Engine::Testing::DescribeLoad;
using Engine::Testing::ReadIntoMemory;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::filesystem::path fixtures = std::filesystem::path(LARKSPUR_TEST_DATA_DIR) / "content";

class ContentSourceTest : public ::testing::Test {
protected:
    ContentSourceTest() { RegisterTestTypes(registry); }

    // Loads into the shared content member and replaces what it held, so a test can go on to query
    // content for the same load. The paths keep the order of Assets(), which lets ElementsAre
    // check order as well as membership.
    std::vector<std::string> AssetPaths(const MemoryContentSource& source) {
        EXPECT_THAT(content.Load(source), IsEmpty());
        std::vector<std::string> paths;
        for (const auto& asset : content.Assets()) {
            paths.push_back(asset->AssetPath());
        }
        return paths;
    }

    TypeRegistry registry;
    ContentDatabase content{registry};
};

TEST_F(ContentSourceTest, EveryFixtureLoadsFromMemoryAsFromItsFolder) {
    std::vector<std::filesystem::path> folders{fixtures / "good"};
    // Directory iteration has no fixed order, which is harmless here because each folder is
    // compared only with itself.
    for (const auto& entry : std::filesystem::directory_iterator(fixtures / "bad")) {
        folders.push_back(entry.path());
    }
    // Keeps the test from passing on a nearly empty fixture folder: with the good one counted, at
    // least 20 bad ones must be present.
    ASSERT_GT(folders.size(), 20u);
    for (const std::filesystem::path& folder : folders) {
        SCOPED_TRACE(folder.string());
        // The disk side gets a new database for each folder while content is reused, so anything
        // left over from the previous folder would show up as a difference.
        ContentDatabase fromDisk(registry);
        fromDisk.Load(folder);
        const std::vector<std::string> expected = DescribeLoad(fromDisk);
        // Two empty descriptions would compare equal and prove nothing.
        ASSERT_FALSE(expected.empty());
        // Each bad folder must report at least one problem, and the good one none.
        EXPECT_EQ(fromDisk.Problems().empty(), folder.filename() == "good");

        content.Load(ReadIntoMemory(folder));
        EXPECT_EQ(DescribeLoad(content), expected);
        EXPECT_EQ(content.Problems(), fromDisk.Problems());
        EXPECT_TRUE(content.Folder().empty());
    }
}

TEST_F(ContentSourceTest, OnlyTheJsonFilesOfTheContentFoldersLoadInPathOrder) {
    // Every file gets the same valid text, so only its path can decide whether it loads.
    const std::string curve = R"({"type": "ConstCurve", "value": 3})";
    MemoryContentSource source;
    Engine::Testing::TempFolder folder;
    // The list is deliberately unsorted and mixes in near misses: other extensions, a data.json
    // beside the data folder, and a database folder whose name merely starts with data.
    for (const char* path :
         {"data/values/z.json", "data/b.json", "data/a/c.json", "data/notes.txt", "data.json",
          "database/d.json", "sounds/e.json", "data/values/z.json.bak", "templates/f.json"}) {
        source.Set(path, curve);
        // An ofstream does not create missing folders, so they are made first.
        std::filesystem::create_directories((folder / path).parent_path());
        std::ofstream(folder / path) << curve;
    }
    const auto expected =
        ElementsAre("data/a/c.json", "data/b.json", "data/values/z.json", "templates/f.json");
    // The same expectation is met by three routes: text set in memory, a folder read into memory,
    // and the folder loaded directly.
    EXPECT_THAT(AssetPaths(source), expected);
    EXPECT_THAT(AssetPaths(ReadIntoMemory(folder.Path())), expected);
    ASSERT_THAT(content.Load(folder.Path()), IsEmpty());
    const std::vector<std::string> fromFolder = DescribeLoad(content);
    content.Load(source);
    EXPECT_EQ(DescribeLoad(content), fromFolder);
}

TEST_F(ContentSourceTest, AnEmptySourceLoadsNothingWithoutAProblem) {
    EXPECT_THAT(AssetPaths(MemoryContentSource()), IsEmpty());
    EXPECT_THAT(content.ScenePaths(), IsEmpty());
}

TEST_F(ContentSourceTest, AReloadFromMemoryReplacesTheFolderLoad) {
    ASSERT_THAT(content.Load(fixtures / "good"), IsEmpty());
    EXPECT_EQ(content.Folder(), fixtures / "good");
    EXPECT_NE(content.Find("data/desk-earnings.json"), nullptr);

    MemoryContentSource source;
    source.Set("data/only.json", R"({"type": "ConstCurve", "value": 3})");
    // AssetPaths reloads content, so the lookups below see only the memory source and the folder's
    // assets must be gone.
    EXPECT_THAT(AssetPaths(source), ElementsAre("data/only.json"));
    EXPECT_EQ(content.Find("data/desk-earnings.json"), nullptr);
    EXPECT_TRUE(content.Folder().empty());
    ASSERT_NE(content.Find<ConstCurve>("data/only.json"), nullptr);
    EXPECT_EQ(content.Find<ConstCurve>("data/only.json")->value, 3);

    // A file changed in memory loads with its new text.
    source.Set("data/only.json", R"({"type": "ConstCurve", "value": 4)");
    // The new text lacks its closing brace, so a parse error on this file proves that the changed
    // text was read and not the earlier valid one.
    const auto problems = content.Load(source);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].file, "data/only.json");
    EXPECT_THAT(problems[0].message, ::testing::StartsWith("malformed JSON at line 1"));
}

} // namespace
