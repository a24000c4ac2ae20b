/*
 * Checks how the data folder is chosen from an override and three environment variables, and how
 * it is then created or tightened on disk. The lookup tests put the process environment into a
 * known state with a scoped guard, call ResolveDataFolder and compare paths. The folder tests work
 * below a TempFolder and read modes back with stat. Environment and umask belong to the whole
 * process, so both are put back after use.
 */
#include "platform/posix/DataFolder.h"

#include "support/TempFolder.h"

#include <cstdlib>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace Larkspur::Platform::Posix {
namespace {

using Engine::Testing::TempFolder;

// The guard walks this array and not the caller's map, so a variable named only in a test's map
// would be neither set nor restored.
const char* const Variables[] = {"LARKSPUR_DATA_DIR", "XDG_DATA_HOME", "HOME"};

// Sets the variables a test needs (nullopt = unset) and puts back what was
// there before when it goes out of scope.
class ScopedEnvironment {
public:
    explicit ScopedEnvironment(const std::map<std::string, std::optional<std::string>>& wanted) {
        for (const char* name : Variables) {
            const char* old = std::getenv(name);
            // Copied into a string before Apply runs, because setenv or unsetenv may invalidate
            // the pointer from getenv. A null pointer means unset; a variable set to "" is saved
            // as an empty value and comes back as one.
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
            const auto it = wanted.find(name);
            // A variable the test doesn't mention is unset, so a real HOME on the machine can't
            // change the result.
            Apply(name, it == wanted.end() ? std::nullopt : it->second);
        }
    }
    // A copy would put the old values back a second time, possibly while another guard is active.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved) {
            Apply(name, value);
        }
    }

private:
    static void Apply(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }

    std::map<std::string, std::optional<std::string>> saved;
};

TEST(ResolveDataFolderTest, FollowsTheLookupOrder) {
    struct Case {
        const char* name;
        std::optional<std::filesystem::path> overridePath;
        std::map<std::string, std::optional<std::string>> environment;
        std::filesystem::path expected;
    };
    // All three variables are usable here, so a case that passes this map shows which source wins,
    // not merely which one exists.
    const std::map<std::string, std::optional<std::string>> all = {
        {"LARKSPUR_DATA_DIR", "/data/explicit"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ann"}};
    const Case cases[] = {
        {"override wins over everything", "/override/dir", all, "/override/dir"},
        {"relative override kept as given", "saves", all, "saves"},
        {"empty override counts as none", std::filesystem::path(), all, "/data/explicit"},
        {"LARKSPUR_DATA_DIR next", std::nullopt, all, "/data/explicit"},
        {"empty LARKSPUR_DATA_DIR ignored",
         std::nullopt,
         {{"LARKSPUR_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ann"}},
         "/xdg/larkspur"},
        {"XDG_DATA_HOME without LARKSPUR_DATA_DIR",
         std::nullopt,
         {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/ann"}},
         "/xdg/larkspur"},
        {"relative XDG_DATA_HOME ignored",
         std::nullopt,
         {{"XDG_DATA_HOME", "relative/xdg"}, {"HOME", "/home/ann"}},
         "/home/ann/.local/share/larkspur"},
        {"empty XDG_DATA_HOME ignored",
         std::nullopt,
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/ann"}},
         "/home/ann/.local/share/larkspur"},
        {"HOME alone", std::nullopt, {{"HOME", "/home/ann"}}, "/home/ann/.local/share/larkspur"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built and destroyed once per case, so each round starts again from the original
        // environment.
        const ScopedEnvironment environment(c.environment);
        EXPECT_EQ(ResolveDataFolder(c.overridePath), c.expected);
    }
}

TEST(ResolveDataFolderTest, ThrowsWhenNothingIsSet) {
    // The first environment has nothing set. In the second all three variables exist but none is
    // usable: two are empty and one is a relative path.
    for (const auto& environment : std::initializer_list<std::map<std::string, std::optional<std::string>>>{
             {}, {{"HOME", ""}, {"XDG_DATA_HOME", "relative"}, {"LARKSPUR_DATA_DIR", ""}}}) {
        const ScopedEnvironment scoped(environment);
        try {
            ResolveDataFolder(std::nullopt);
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr("LARKSPUR_DATA_DIR"));
        }
    }
    // An override needs no environment at all.
    const ScopedEnvironment scoped({});
    EXPECT_EQ(ResolveDataFolder("/given"), "/given");
}

TEST(EnsureFolderTest, CreatesOwnerOnlyFoldersAndAcceptsExistingOnes) {
    TempFolder temp;
    const std::filesystem::path folder = temp / "share" / "larkspur";
    // With a umask of 0 the modes seen below come from EnsureFolder itself and not from the
    // caller's mask.
    const mode_t oldMask = ::umask(0);
    EnsureFolder(folder);
    ::umask(oldMask);
    // The folder now exists, and a second call must accept it without throwing.
    EnsureFolder(folder);

    for (const auto& path : {temp / "share", folder}) {
        struct stat info {};
        ASSERT_EQ(::stat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISDIR(info.st_mode));
        EXPECT_EQ(info.st_mode & 0777, 0700u) << path;
    }
}

TEST(EnsureFolderTest, AnExistingDataFolderOpenToOthersIsTightenedButNotItsParents) {
    TempFolder temp;
    const std::filesystem::path folder = temp / "share" / "larkspur";
    std::filesystem::create_directories(folder);
    // Set explicitly because the modes create_directories gives depend on the umask.
    std::filesystem::permissions(temp / "share", std::filesystem::perms(0755));
    std::filesystem::permissions(folder, std::filesystem::perms(0755));
    EnsureFolder(folder);
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    ASSERT_EQ(::stat((temp / "share").c_str(), &info), 0);
    // The parent keeps 0755, since it may be shared with other programs.
    EXPECT_EQ(info.st_mode & 0777, 0755u);
}

TEST(EnsureFolderTest, FileInTheWayThrowsNamingTheFolder) {
    TempFolder temp;
    std::ofstream(temp / "larkspur") << "not a folder";
    // The file is first the folder itself, then a parent of it. Its path is a prefix of the second
    // path, so one substring check fits both messages.
    for (const auto& folder : {temp / "larkspur", temp / "larkspur" / "saves"}) {
        try {
            EnsureFolder(folder);
            ADD_FAILURE() << "no error for " << folder;
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr((temp / "larkspur").string()));
            EXPECT_THAT(error.what(), testing::HasSubstr("Not a directory"));
        }
    }
}

} // namespace
} // namespace Larkspur::Platform::Posix
