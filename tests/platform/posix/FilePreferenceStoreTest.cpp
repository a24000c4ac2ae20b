/*
 * Checks a preference store that holds typed values in memory and writes them as one JSON file on
 * Save. Tests set values or plant a raw file, construct a store, and often read back through a
 * second store on the same path, so that the values seen came from disk. LoadProblem is empty
 * after a clean load and otherwise says what went wrong. A damaged file is moved to another name
 * and the store carries on, while a file that can't be opened stays in place and makes Save throw.
 */
#include "platform/posix/FilePreferenceStore.h"

#include "platform/posix/FileSystem.h"
#include "support/BitCast.h"
#include "support/TempFolder.h"

#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Larkspur::Platform::Posix {
namespace {

using Engine::Testing::TempFolder;
using Json = nlohmann::ordered_json;
using testing::HasSubstr;

namespace fs = std::filesystem;

// Goes around the store, so a test can plant content that Save would not produce. The temporary
// stream is closed at the end of the statement, before a store opens the file.
void WritePlain(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

// "preferences.json.unreadable-" followed by a UTC time like 20261222T183922Z.
bool IsAsideName(const std::string& name) {
    const std::string prefix = "preferences.json.unreadable-";
    const std::string_view pattern = "########T######Z"; // '#' is any digit
    // The exact length check keeps the indexing below inside the name: 28 characters of prefix
    // plus 16 of pattern make 44. It also turns down a name with anything after the Z.
    if (!name.starts_with(prefix) || name.size() != prefix.size() + pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = name[prefix.size() + i];
        // The cast is needed because isdigit is undefined for negative char values.
        if (pattern[i] == '#' ? !std::isdigit(static_cast<unsigned char>(c)) : c != pattern[i]) {
            return false;
        }
    }
    return true;
}

// directory_iterator gives no fixed order, so callers may rely on the count, and on an element
// only when there is exactly one.
std::vector<fs::path> FolderContents(const fs::path& folder) {
    std::vector<fs::path> paths;
    for (const auto& entry : fs::directory_iterator(folder)) {
        paths.push_back(entry.path());
    }
    return paths;
}

TEST(FilePreferenceStoreTest, EveryTypeSurvivesASaveExactly) {
    // Covers the sign of zero, both ends of the range, the smallest subnormal, and 16777216, which
    // is 2 to the 24th, where floats stop holding every whole number.
    const float floats[] = {0.1f, -0.0f, 3.0f, 1.0f / 3.0f, FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN,
                            16777216.0f, 123456.789f, 1e-30f,
                            // The one float (with its negative) that a plain double-to-float
                            // cast of the shortest text gets wrong.
                            0x1.5c87fap-84f, -0x1.5c87fap-84f};
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
    // The literal is split after \x9f because the e that follows would be read as another hex
    // digit. The last string passes its length of 10, since a plain pointer would end it at the
    // nul after three characters.
    const std::string strings[] = {"", "en",
                                   "Gr\xc3\xbc\xc3\x9f"
                                   "e \xe2\x98\x80",
                                   "quote \" backslash \\ tab \t", std::string("nul\0inside", 10)};

    TempFolder temp;
    const fs::path file = temp / "preferences.json";
    {
        FilePreferenceStore store(file);
        for (std::size_t i = 0; i < std::size(floats); ++i) {
            store.SetFloat("float" + std::to_string(i), floats[i]);
        }
        for (std::size_t i = 0; i < std::size(ints); ++i) {
            store.SetInt("int" + std::to_string(i), ints[i]);
        }
        for (std::size_t i = 0; i < std::size(strings); ++i) {
            store.SetString("string" + std::to_string(i), strings[i]);
        }
        store.Save();
    }

    const FilePreferenceStore reloaded(file);
    EXPECT_EQ(reloaded.LoadProblem(), "");
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        // The fallback 42 is not among the values written, so a lost entry shows up as a mismatch.
        // The int and string loops use their fallbacks the same way.
        const float value = reloaded.GetFloat("float" + std::to_string(i), 42.0f);
        // Compares bits because -0.0f == 0.0f holds, and a lost sign would otherwise pass.
        EXPECT_EQ(Engine::Testing::BitCast<std::uint32_t>(value),
                  Engine::Testing::BitCast<std::uint32_t>(floats[i]))
            << std::hexfloat << floats[i] << " came back as " << value;
    }
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_EQ(reloaded.GetInt("int" + std::to_string(i), 42), ints[i]);
    }
    for (std::size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(reloaded.GetString("string" + std::to_string(i), "default"), strings[i]);
    }
}

TEST(FilePreferenceStoreTest, WritesTheDocumentedShapeInInsertionOrder) {
    TempFolder temp;
    // The data folder does not exist yet, so Save has to create it.
    const fs::path file = temp / "data" / "preferences.json";
    FilePreferenceStore store(file);
    store.SetString("zebra", "stripes");
    store.SetFloat("music", 0.1f);
    store.SetInt("launches", 3);
    store.SetFloat("whole", 2.0f);
    store.SetInt("zebra", 7); // changes the type, keeps the place
    store.Save();

    const std::string text = Files::ReadFile(file, FilePreferenceStore::MaxFileBytes);
    const Json expected = Json::parse(R"({"zebra": {"int": 7}, "music": {"float": 0.1},
                                          "launches": {"int": 3}, "whole": {"float": 2.0}})");
    const Json written = Json::parse(text);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(written.dump(), expected.dump()); // same member order
    // The JSON library treats 2 and 2.0 as equal, so the comparison above can't tell whether a
    // float was written as a whole number. The kind of each number is checked by itself.
    EXPECT_TRUE(written["music"]["float"].is_number_float());
    EXPECT_TRUE(written["whole"]["float"].is_number_float());
    EXPECT_TRUE(written["launches"]["int"].is_number_integer());
    // The shortest float text, not the double's expansion of it.
    EXPECT_THAT(text, HasSubstr("0.1"));
    EXPECT_THAT(text, testing::Not(HasSubstr("0.100000")));

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(FilePreferenceStoreTest, GetOfAnotherTypeGivesTheDefault) {
    TempFolder temp;
    FilePreferenceStore store(temp / "preferences.json");
    store.SetString("s", "text");
    store.SetFloat("f", 1.5f);
    store.SetInt("i", 9);

    EXPECT_EQ(store.GetFloat("s", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetString("f", "d"), "d");
    EXPECT_EQ(store.GetInt("f", -1), -1);
    EXPECT_EQ(store.GetString("i", "d"), "d");
    // There is no conversion between types, not even from int to float: the stored 9 is not read
    // as 9.0 and the caller's default comes back.
    EXPECT_EQ(store.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(store.GetInt("missing", -1), -1);
    // Without a default argument the fallback is an empty string or zero.
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_EQ(store.GetFloat("missing"), 0.0f);
    EXPECT_TRUE(store.HasKey("s"));
    EXPECT_FALSE(store.HasKey("missing"));
}

TEST(FilePreferenceStoreTest, ChangesReachTheFileOnlyOnSave) {
    TempFolder temp;
    const fs::path file = temp / "preferences.json";
    FilePreferenceStore store(file);
    // A file that doesn't exist yet is a normal first start, not a problem to report.
    EXPECT_EQ(store.LoadProblem(), "");
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    EXPECT_FALSE(fs::exists(file));
    store.Save();

    store.DeleteKey("b");
    // Deleting an unknown key does nothing and must not throw.
    store.DeleteKey("never there");
    EXPECT_FALSE(store.HasKey("b"));
    // A second store reads the file as last saved, so it still sees b although this store has
    // dropped it.
    EXPECT_EQ(FilePreferenceStore(file).GetInt("b"), 2);
    store.Save();
    {
        const FilePreferenceStore reloaded(file);
        EXPECT_FALSE(reloaded.HasKey("b"));
        EXPECT_EQ(reloaded.GetInt("a"), 1);
        EXPECT_EQ(reloaded.GetInt("c"), 3);
    }

    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    store.Save();
    // Saving an empty store writes an empty object; it neither removes the file nor leaves the old
    // entries in it.
    EXPECT_EQ(Json::parse(Files::ReadFile(file, 100)), Json::object());
}

TEST(FilePreferenceStoreTest, BadFilesAreKeptAsideAndReported) {
    struct Case {
        const char* name;
        std::string content;
    };
    // The numbers lie just past what the types hold: 3000000000 is above INT_MAX, 2147483647, and
    // 1e300 is above FLT_MAX, about 3.4e38. In the last case 1048576 letters plus 21 characters of
    // JSON around them pass 1 MiB.
    const Case cases[] = {
        {"not JSON", "{\"volume\": "},
        {"empty file", ""},
        {"top level is an array", "[]"},
        {"bare value", R"({"volume": 1})"},
        {"unknown type", R"({"volume": {"bool": true}})"},
        {"two types", R"({"volume": {"int": 1, "float": 1.0}})"},
        {"empty entry", R"({"volume": {}})"},
        {"string holding a number", R"({"volume": {"string": 1}})"},
        {"int holding a fraction", R"({"volume": {"int": 1.5}})"},
        {"int out of range", R"({"volume": {"int": 3000000000}})"},
        {"float out of range", R"({"volume": {"float": 1e300}})"},
        {"invalid UTF-8", "{\"volume\": {\"string\": \"\xff\"}}"},
        {"over 1 MiB", "{\"a\": {\"string\": \"" + std::string(1 << 20, 'x') + "\"}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder per case, so the single entry expected below can't be the kept copy of an
        // earlier case.
        TempFolder temp;
        const fs::path file = temp / "preferences.json";
        WritePlain(file, c.content);

        FilePreferenceStore store(file);
        EXPECT_THAT(store.LoadProblem(), HasSubstr(file.string()));
        EXPECT_FALSE(store.HasKey("volume"));

        const auto contents = FolderContents(temp.Path());
        // One entry means the bad file was moved and not copied. This must be an ASSERT because
        // contents[0] is used next.
        ASSERT_EQ(contents.size(), 1u);
        EXPECT_TRUE(IsAsideName(contents[0].filename().string())) << contents[0];
        EXPECT_THAT(store.LoadProblem(), HasSubstr(contents[0].string()));
        // The limit here is 2 MiB, since the largest case would not fit into 1 MiB. Equal content
        // shows the file was kept byte for byte.
        EXPECT_EQ(Files::ReadFile(contents[0], 2 << 20), c.content);

        // The store carries on and saves a fresh file next to the kept copy.
        store.SetInt("volume", 5);
        store.Save();
        EXPECT_EQ(FilePreferenceStore(file).GetInt("volume"), 5);
    }
}

TEST(FilePreferenceStoreTest, AcceptsHandWrittenNumbers) {
    TempFolder temp;
    const fs::path file = temp / "preferences.json";
    WritePlain(file,
               R"({"whole": {"float": 2}, "negative": {"int": -5}, "long": {"float": 0.1000000000000001}})");
    const FilePreferenceStore store(file);
    EXPECT_EQ(store.LoadProblem(), "");
    // Written as 2 without a fraction, which JSON parses as an integer; a float entry takes it all
    // the same.
    EXPECT_EQ(store.GetFloat("whole"), 2.0f);
    EXPECT_EQ(store.GetInt("negative"), -5);
    // The extra digits differ from 0.1 by about 1e-16, far less than the gap between neighbouring
    // floats there, so the value rounds to 0.1f.
    EXPECT_EQ(store.GetFloat("long"), 0.1f);
}

TEST(FilePreferenceStoreTest, RejectsValuesJsonCannotHold) {
    TempFolder temp;
    FilePreferenceStore store(temp / "preferences.json");
    EXPECT_THROW(store.SetFloat("v", std::nanf("")), std::invalid_argument);
    EXPECT_THROW(store.SetFloat("v", INFINITY), std::invalid_argument);
    // The byte ff never occurs in UTF-8, and c3 in the next line is a lead byte with nothing after
    // it. Keys are checked as strictly as values.
    EXPECT_THROW(store.SetString("v", "\xff"), std::invalid_argument);
    EXPECT_THROW(store.SetInt("\xc3", 1), std::invalid_argument);
    // A refused value must leave no entry behind, or a later Save would run into it.
    EXPECT_FALSE(store.HasKey("v"));
}

TEST(FilePreferenceStoreTest, SaveFailuresThrow) {
    TempFolder temp;
    WritePlain(temp / "file", "x");
    // The parent of this path is a plain file, so no folder can be made there. Constructing the
    // store still works; the error comes with Save.
    FilePreferenceStore unwritable(temp / "file" / "preferences.json");
    unwritable.SetInt("a", 1);
    EXPECT_THROW(unwritable.Save(), std::runtime_error);

    // More than a later load would accept is refused before touching the disk.
    FilePreferenceStore huge(temp / "preferences.json");
    // The value alone fills the limit, so the key, quotes and braces around it push the document
    // over.
    huge.SetString("a", std::string(FilePreferenceStore::MaxFileBytes, 'x'));
    try {
        huge.Save();
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("larger than the limit"));
    }
    EXPECT_FALSE(fs::exists(temp / "preferences.json"));
}

// A damaged file still gives up the entries that can be read in it (the save's cipher key among
// them); the damaged file itself is kept aside as before.
TEST(FilePreferenceStoreTest, DamagedFilesGiveUpTheEntriesStillReadable) {
    const std::string key = R"("Larkspur_K": {"string": "a2V5IHdpdGggXCJxdW90ZXNcIg=="})";
    const std::string iv = R"("Larkspur_I": {"string": "aXY="})";
    // The intact document the damaged cases are cut from. The order matters: cutting at a later
    // entry leaves the earlier ones complete.
    const std::string whole = "{\n  " + key + ",\n  " + iv + ",\n  \"volume\": {\"float\": 0.5}\n}\n";
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> recovered;
    };
    // A cut at aXY ends inside the second string, so only the first entry is complete. Removing
    // the last 8 characters takes away the space, 0.5, both braces and both line ends, so the
    // garbage lands where the number of volume should be.
    const Case cases[] = {
        {"cut off in the last entry", whole.substr(0, whole.find("0.5")), {"Larkspur_K", "Larkspur_I"}},
        {"cut off in the second entry", whole.substr(0, whole.find("aXY")), {"Larkspur_K"}},
        {"garbage written over the end",
         whole.substr(0, whole.size() - 8) + "\x01\x02garbage",
         {"Larkspur_K", "Larkspur_I"}},
        {"one entry of a wrong shape",
         "{" + key + ", " + iv + R"(, "volume": {"bool": true}})",
         {"Larkspur_K", "Larkspur_I"}},
        {"an entry split by garbage", "{" + key + R"(, "Larkspur_I": {"str#ng": "aXY="}})", {"Larkspur_K"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const fs::path file = temp / "preferences.json";
        WritePlain(file, c.content);
        FilePreferenceStore store(file);
        EXPECT_THAT(store.LoadProblem(), HasSubstr("unreadable-"));
        for (const auto& name : c.recovered) {
            EXPECT_TRUE(store.HasKey(name)) << name;
            EXPECT_THAT(store.LoadProblem(), HasSubstr("'" + name + "'"));
        }
        EXPECT_EQ(store.GetString("Larkspur_K"), "a2V5IHdpdGggXCJxdW90ZXNcIg==");
        // The second name is expected only in the cases that list two recovered entries; in the
        // others it must not appear half read.
        EXPECT_EQ(store.HasKey("Larkspur_I"), c.recovered.size() == 2);
        EXPECT_FALSE(store.HasKey("volume"));
        // These are the first characters of the stored key value. Names may appear in the report,
        // but the value may not.
        EXPECT_THAT(store.LoadProblem(), testing::Not(HasSubstr("a2V5"))) << "values are never reported";
        store.Save();
        // The recovered entry has to reach the new file too, otherwise it would be lost at the
        // next start.
        EXPECT_EQ(FilePreferenceStore(file).GetString("Larkspur_K"), "a2V5IHdpdGggXCJxdW90ZXNcIg==");
    }
}

TEST(FilePreferenceStoreTest, AnExistingFileOpenToOthersIsMadeOwnerOnly) {
    TempFolder temp;
    const fs::path file = temp / "preferences.json";
    WritePlain(file, R"({"a": {"int": 1}})");
    fs::permissions(file, fs::perms(0644));
    // The store is const and never saved, so the narrower mode checked below comes from loading
    // alone.
    const FilePreferenceStore store(file);
    EXPECT_EQ(store.LoadProblem(), "");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0600));
}

#if GTEST_HAS_DEATH_TEST
// In a child without root rights: a file that cannot be opened is neither kept aside nor replaced.
[[noreturn]] void OpenUnreadableAsUnprivileged(const fs::path& file) {
    // Groups and group id go first, because after setuid the process no longer has the right to
    // change them. Without root nothing needs dropping. Exit code 2 keeps a failed drop apart from
    // a failed check.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        std::_Exit(2);
    }
    FilePreferenceStore store(file);
    // Setting a value still works in memory; only Save has to refuse.
    store.SetInt("a", 2);
    bool refused = false;
    try {
        store.Save();
    } catch (const std::runtime_error&) {
        refused = true;
    }
    // The parent matches its pattern against this stderr text. stderr is unbuffered, so nothing is
    // lost when _Exit skips the usual flushing.
    std::fputs(store.LoadProblem().c_str(), stderr);
    // Exit code 0 needs all three: the store calls itself unavailable, Save threw, and the folder
    // still holds just the one file.
    std::_Exit(store.Unavailable() && refused && FolderContents(file.parent_path()).size() == 1 ? 0 : 1);
}

TEST(FilePreferenceStoreTest, AFileThatCannotBeOpenedIsLeftAlone) {
    TempFolder temp;
    const fs::path file = temp / "preferences.json";
    WritePlain(file, R"({"Larkspur_K": {"string": "a2V5"}})");
    // The child may write to the folder, so it could move or replace the file. That the file stays
    // is then the store's decision and not a lack of rights.
    fs::permissions(temp.Path(), fs::perms(0777));
    fs::permissions(file, fs::perms::none);
    EXPECT_EXIT(OpenUnreadableAsUnprivileged(file), testing::ExitedWithCode(0),
                "cannot be read.*Permission denied.*left as it is");
    // Opened up again so that this process can read it without root and see the old content
    // unchanged.
    fs::permissions(file, fs::perms(0600));
    EXPECT_EQ(FilePreferenceStore(file).GetString("Larkspur_K"), "a2V5");
}
#endif

} // namespace
} // namespace Larkspur::Platform::Posix
