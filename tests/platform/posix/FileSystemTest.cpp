/*
 * Exercises the file helpers below the stores: atomic replacement, reading with a size limit,
 * appending, setting copies aside, narrowing permissions and sweeping up leftover temporary files.
 * Tests plant files with plain streams, call a helper, then compare contents, names and modes.
 * Where the system has to refuse access, the call runs in a child process without root rights,
 * which reports through its exit code and stderr.
 */
#include "platform/posix/FileSystem.h"

#include "engine/platform/IFileStorage.h"
#include "support/TempFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace Larkspur::Platform::Posix::Files {
namespace {

using Engine::Testing::TempFolder;
using testing::HasSubstr;

namespace fs = std::filesystem;

// A set makes the comparison independent of directory order, and comparing whole sets also catches
// files a helper should not have left.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value. If
    // stat fails, the zeroed struct yields mode 0.
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // Keeps the setuid, setgid and sticky bits as well as the nine permission bits, so a stray
    // special bit would fail a comparison.
    return info.st_mode & 07777;
}

void WritePlain(const fs::path& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

#if GTEST_HAS_DEATH_TEST
// Runs the write in a child that has no root rights (file permissions mean
// nothing to root) and passes its error message out through stderr.
[[noreturn]] void WriteAsUnprivileged(const fs::path& path) {
    // setuid comes last, since the two calls before it need root rights. A failure of any of them
    // ends the child with code 2 instead of running the write as root.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        std::fputs("cannot drop root rights", stderr);
        std::_Exit(2);
    }
    try {
        WriteFileAtomic(path, "new");
    } catch (const std::runtime_error& error) {
        std::fputs(error.what(), stderr);
        std::_Exit(0);
    }
    // Reached only when the write went through, which the parent sees as a failure because it
    // waits for code 0.
    std::_Exit(1);
}
#endif

TEST(WriteFileAtomicTest, ReplacesTheFileAndLeavesNothingElse) {
    TempFolder temp;
    const fs::path target = temp / "Larkspur.dat";
    // Longer than the new content, so bytes left over from the old file would show in the
    // comparison.
    WritePlain(target, "an older and longer content");
    fs::permissions(target, fs::perms(0644));

    // The length of 16 is given because a plain pointer would stop at the first nul, after
    // "bytes".
    const std::string binary("bytes\0with\0nuls\n", 16);
    WriteFileAtomic(target, binary);
    EXPECT_EQ(ReadFile(target, 1024), binary);
    // The old file had 0644, so its mode is not carried over to the replacement.
    EXPECT_EQ(ModeOf(target), 0600u);

    WriteFileAtomic(target, "");
    EXPECT_EQ(ReadFile(target, 1024), "");
    // The temporary file used for the replacement must be gone after both writes.
    EXPECT_EQ(Names(temp.Path()), std::set<std::string>{"Larkspur.dat"});
}

TEST(WriteFileAtomicTest, CreatesMissingFoldersOwnerOnly) {
    TempFolder temp;
    const fs::path target = temp / "a" / "b" / "prefs.json";
    // With no umask to narrow it, anything wider than owner-only would show.
    const mode_t oldMask = ::umask(0);
    WriteFileAtomic(target, "{}");
    ::umask(oldMask);

    EXPECT_EQ(ReadFile(target, 16), "{}");
    EXPECT_EQ(ModeOf(target), 0600u);
    // Both missing levels are checked, because narrowing just the innermost folder would leave
    // this one open.
    EXPECT_EQ(ModeOf(temp / "a"), 0700u);
    EXPECT_EQ(ModeOf(temp / "a" / "b"), 0700u);
}

// Needs a child process that drops its privileges; node runs the browser build's tests in one
// process, with no death tests.
#if GTEST_HAS_DEATH_TEST
TEST(WriteFileAtomicTest, ReadOnlyFolderFailsAndKeepsTheOldFile) {
    TempFolder temp;
    const fs::path folder = temp / "ro";
    const fs::path target = folder / "save.dat";
    fs::create_directory(folder);
    WritePlain(target, "old");
    // The child runs under another user id and must be able to pass through the temporary folder
    // to reach the one below it.
    fs::permissions(temp.Path(), fs::perms(0755));
    // Without write permission on the folder no temporary file can be created beside the target,
    // so the old file is never touched.
    fs::permissions(folder, fs::perms(0555));

    EXPECT_EXIT(WriteAsUnprivileged(target), testing::ExitedWithCode(0), "ro/save\\.dat.*Permission denied");

    EXPECT_EQ(ReadFile(target, 16), "old");
    EXPECT_EQ(Names(folder), std::set<std::string>{"save.dat"});
}
#endif

TEST(WriteFileAtomicTest, FailuresNameThePathAndCleanUp) {
    struct Case {
        const char* name;
        fs::path target;
        const char* reason;
    };
    TempFolder temp;
    fs::create_directory(temp / "folder");
    WritePlain(temp / "plain", "x");
    const Case cases[] = {
        // The temporary file is written, then the rename fails.
        {"target is a folder", temp / "folder", "Is a directory"},
        {"parent is a file", temp / "plain" / "child", "Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            WriteFileAtomic(c.target, "data");
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.reason));
            EXPECT_THAT(error.what(), HasSubstr(temp.Path().string()));
        }
    }
    // The same two names as before the loop: neither failure left a temporary file behind.
    EXPECT_EQ(Names(temp.Path()), (std::set<std::string>{"folder", "plain"}));
    EXPECT_TRUE(fs::is_empty(temp / "folder"));
}

#if GTEST_HAS_DEATH_TEST
// Reads path in a child without root rights; exits 0 when the read failed as FileAccessError.
[[noreturn]] void ReadAsUnprivileged(const fs::path& path) {
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        std::fputs("cannot drop root rights", stderr);
        std::_Exit(2);
    }
    try {
        // Only FileAccessError leads to code 0. A read that succeeds and an exception of another
        // type both fall through to code 1.
        ReadFile(path, 100);
    } catch (const Engine::FileAccessError& error) {
        std::fputs(error.what(), stderr);
        std::_Exit(0);
    } catch (...) {
    }
    std::_Exit(1);
}
#endif

TEST(ReadFileTest, EnforcesTheSizeLimit) {
    TempFolder temp;
    const fs::path file = temp / "ten.txt";
    WritePlain(file, "0123456789");

    // The limit is inclusive: 10 bytes pass a limit of 10, and a limit of 9 refuses them.
    EXPECT_EQ(ReadFile(file, 10), "0123456789");
    EXPECT_EQ(ReadFile(file, 1 << 20), "0123456789");
    try {
        ReadFile(file, 9);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        // The whole message is compared, so it has to give the real size as well as the limit.
        EXPECT_EQ(error.what(), "'" + file.string() + "' is 10 bytes, larger than the limit of 9");
    }
}

TEST(ReadFileTest, ReportsWhyAFileCannotBeRead) {
    TempFolder temp;
    fs::create_directory(temp / "folder");
    // Neither path can be read, and the message must carry both the path and the system's own
    // reason.
    const std::pair<fs::path, const char*> cases[] = {
        {temp / "missing.json", "No such file or directory"},
        {temp / "folder", "Is a directory"},
    };
    for (const auto& [path, reason] : cases) {
        try {
            ReadFile(path, 100);
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::runtime_error& error) {
            EXPECT_THAT(error.what(), HasSubstr(path.string()));
            EXPECT_THAT(error.what(), HasSubstr(reason));
        }
    }
}

// A pipe in the place of a file would make a plain open wait for a writer (or a reader) forever.
TEST(ReadFileTest, PipesAreRefusedWithoutWaiting) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "emscripten's file system under node makes no pipes";
#endif
    TempFolder temp;
    const fs::path pipe = temp / "Larkspur.dat";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_THAT([&] { ReadFile(pipe, 100); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr("not a regular file")));
    // Appending needs its own check because it opens for writing, which on a pipe waits for a
    // reader.
    EXPECT_THAT([&] { AppendToFile(pipe, "event\n"); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr(pipe.string())));
}

TEST(ReadFileTest, AFileThatCannotBeOpenedIsAnAccessErrorNotAMissingFile) {
    TempFolder temp;
    const fs::path file = temp / "Larkspur.dat";
    WritePlain(file, "progress");
    // Lets the child reach the file, so that the refusal comes from the file's own mode, which the
    // next line clears.
    fs::permissions(temp.Path(), fs::perms(0755));
    fs::permissions(file, fs::perms::none);
#if GTEST_HAS_DEATH_TEST
    EXPECT_EXIT(ReadAsUnprivileged(file), testing::ExitedWithCode(0), "Larkspur\\.dat.*Permission denied");
#endif
    try {
        ReadFile(temp / "missing.dat", 100);
        ADD_FAILURE() << "no error";
    } catch (const Engine::FileAccessError&) {
        ADD_FAILURE() << "a missing file is not an access error";
    } catch (const std::runtime_error&) {
    }
}

TEST(KeepCopyAsideTest, NeverOverwritesAnEarlierCopy) {
    TempFolder temp;
    const fs::path file = temp / "Larkspur.dat";
    const std::string suffix = ".unreadable-20261222T183922Z";
    // The first copy gets the plain suffix; when that name is taken a counter from 1 is added,
    // giving -1 and then -2.
    const std::string expected[] = {suffix, suffix + "-1", suffix + "-2"};
    for (int i = 0; i < 3; ++i) {
        WritePlain(file, "copy " + std::to_string(i));
        const fs::path aside = KeepCopyAside(file, suffix);
        EXPECT_EQ(aside, temp / ("Larkspur.dat" + expected[i]));
        // The original name is free again after each call, so the next round writes a new file
        // instead of changing a kept one.
        EXPECT_FALSE(fs::exists(file));
    }
    for (int i = 0; i < 3; ++i) {
        // Each copy still holds the text of its own round, so no later one replaced it.
        EXPECT_EQ(ReadFile(temp / ("Larkspur.dat" + expected[i]), 100), "copy " + std::to_string(i));
    }
}

TEST(KeepCopyAsideTest, MissingFileThrows) {
    TempFolder temp;
    try {
        KeepCopyAside(temp / "gone.dat", ".old");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_THAT(error.what(), HasSubstr("gone.dat"));
        EXPECT_THAT(error.what(), HasSubstr("No such file or directory"));
    }
}

TEST(KeepCopyAsideTest, TheCopyIsOwnerOnly) {
    TempFolder temp;
    const fs::path file = temp / "preferences.json";
    WritePlain(file, "{");
    fs::permissions(file, fs::perms(0644));
    // The original was 0644; being set aside narrows it to the owner.
    EXPECT_EQ(ModeOf(KeepCopyAside(file, ".old")), 0600u);
}

TEST(RestrictToOwnerTest, TightensFilesAndFoldersAndLeavesLinksAlone) {
    TempFolder temp;
    WritePlain(temp / "file", "x");
    fs::create_directory(temp / "folder");
    fs::permissions(temp / "file", fs::perms(0664));
    fs::permissions(temp / "folder", fs::perms(0755));
    fs::create_symlink(temp / "file", temp / "link");
    EXPECT_TRUE(RestrictToOwner(temp / "folder"));
    // False tells the caller that nothing was changed. The file behind the link keeps 0664 until
    // it is named directly.
    EXPECT_FALSE(RestrictToOwner(temp / "link"));
    EXPECT_EQ(ModeOf(temp / "file"), 0664u) << "not through a link";
    EXPECT_TRUE(RestrictToOwner(temp / "file"));
    EXPECT_EQ(ModeOf(temp / "file"), 0600u);
    // Folders keep the execute bit, without which even the owner could not enter them.
    EXPECT_EQ(ModeOf(temp / "folder"), 0700u);
}

// A process id that was in use a moment ago and is now free.
pid_t DeadProcessId() {
    const pid_t child = ::fork();
    if (child == 0) {
        // _Exit leaves at once, so the child runs none of the parent's exit handlers and doesn't
        // flush its copied buffers. The wait that follows is what frees the id: until then the
        // ended child still occupies it.
        std::_Exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(RemoveStaleTemporariesTest, RemovesOnlyTheLeftoversOfDeadOrLongGoneWriters) {
#if defined(__EMSCRIPTEN__)
    GTEST_SKIP() << "emscripten knows no other processes, and under node sets file times in the wrong unit";
#endif
    TempFolder temp;
    const std::string dead = std::to_string(DeadProcessId());
    // This process stands for a writer that is still at work.
    const std::string alive = std::to_string(::getpid());
    fs::create_directory(temp / "backups");
    // The first two belong to an ended process, the second of them in a subfolder, so the sweep
    // has to go below the top level. The third has a live id and counts as stale only through its
    // age.
    const std::vector<std::string> stale = {"Larkspur.dat.tmp-" + dead + "-0",
                                            "backups/Larkspur-20261223T101500Z.dat.tmp-" + dead + "-12",
                                            "preferences.json.tmp-" + alive + "-7"}; // old, below
    // Kept for different reasons: a real file, a fresh temporary of a live process, a name without
    // a process id, and one whose last part is x and not a number.
    const std::vector<std::string> kept = {"Larkspur.dat", "Larkspur.dat.tmp-" + alive + "-3",
                                           "notes.tmp-draft", "Larkspur.dat.tmp-" + dead + "-x"};
    for (const auto& name : stale) {
        WritePlain(temp / name, "half");
    }
    for (const auto& name : kept) {
        WritePlain(temp / name, "keep");
    }
    // Must come after the writes, which set the time to now. Two hours back is old enough to count
    // as abandoned although the process id is in use.
    fs::last_write_time(temp / stale[2], fs::file_time_type::clock::now() - std::chrono::hours(2));

    const auto removed = RemoveStaleTemporaries(temp.Path());
    EXPECT_EQ(removed.size(), stale.size());
    for (const auto& name : stale) {
        EXPECT_FALSE(fs::exists(temp / name)) << name;
    }
    for (const auto& name : kept) {
        EXPECT_TRUE(fs::exists(temp / name)) << name;
    }
    // A folder that doesn't exist gives an empty result and no exception.
    EXPECT_TRUE(RemoveStaleTemporaries(temp / "missing").empty());
}

} // namespace
} // namespace Larkspur::Platform::Posix::Files
