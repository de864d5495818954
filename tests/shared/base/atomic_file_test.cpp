// Replacing a file keeps its owner and group where the rights allow, and
// every write of a file removes the temporary files that killed writes of it
// left beside it, and nothing else.
#include "shared/base/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <span>

#include "support/killed_write.h"
#include "support/ordinary_user.h"
#include "support/test_folder.h"
#include "support/text_bytes.h"

namespace fs = std::filesystem;

namespace {

struct stat StatOf(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

// Run with root's rights on a user's file (sudo keeping the user's HOME), a
// rewrite must leave the file the user's, or later runs as the user could no
// longer save it.
TEST(AtomicWriteOwner, RootKeepsTheOwnerAndGroupOfTheFileItReplaces) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can write another user's file";
    TestFolder folder;
    const std::string path = folder.Write("settings.ini", "old");
    ASSERT_EQ(chown(path.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    std::string reason;
    ASSERT_TRUE(WriteFileAtomically(path, TextBytes("new"), &reason)) << reason;
    EXPECT_EQ(folder.Read("settings.ini"), "new");
    const struct stat st = StatOf(path);
    EXPECT_EQ(st.st_uid, kOrdinaryUser);
    EXPECT_EQ(st.st_gid, kOrdinaryGroup);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // A new file is root's own.
    ASSERT_TRUE(WriteFileAtomically(folder.File("new.ini"), TextBytes("made"), &reason)) << reason;
    EXPECT_EQ(StatOf(folder.File("new.ini")).st_uid, 0u);
}

// An ordinary user may not give a file away: rewriting its own file goes on
// as before, and one of another owner (writable by the user) becomes the
// user's without a fault.
TEST(AtomicWriteOwner, AnOrdinaryUserRewritesFilesWithoutTheRightToChown) {
    TestFolder folder;
    ASSERT_EQ(chown(folder.Path().c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
    const std::string own = folder.Write("own.ini", "old");
    const std::string others = folder.Write("others.ini", "old");
    ASSERT_EQ(chown(own.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
    ASSERT_EQ(chmod(own.c_str(), 0600), 0);
    ASSERT_EQ(chmod(others.c_str(), 0666), 0);
    const int result = RunAsOrdinaryUser([&] {
        std::string reason;
        if (!WriteFileAtomically(own, TextBytes("new"), &reason)) return 1;
        return WriteFileAtomically(others, TextBytes("new"), &reason) ? 0 : 2;
    });
    ASSERT_EQ(result, 0);
    EXPECT_EQ(folder.Read("own.ini"), "new");
    EXPECT_EQ(folder.Read("others.ini"), "new");
    EXPECT_EQ(StatOf(own).st_uid, kOrdinaryUser);
    EXPECT_EQ(StatOf(own).st_mode & 07777, 0600u);
    EXPECT_EQ(StatOf(others).st_uid, kOrdinaryUser);
}

struct LeftoverCase {
    const char* name;
    const char* entry;  // beside the project T.qpc
    std::function<void(const TestFolder&, const std::string& path)> make;
    bool removed;
    bool needsRoot = false;  // only root can make it
};

void WriteTo(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A save of the project (its contents as they were).
void SaveProject(const std::string& path) {
    std::string reason;
    ASSERT_TRUE(WriteFileAtomically(path, TextBytes("project"), &reason)) << reason;
}

void RegularFile(const TestFolder&, const std::string& path) {
    WriteTo(path, "half a project");
}

const LeftoverCase kLeftoverCases[] = {
    {"a leftover of this project", ".T.qpc.123456.tmp", RegularFile, true},
    {"one with a shorter number", ".T.qpc.42.tmp", RegularFile, true},
    {"an empty one", ".T.qpc.000001.tmp",
     [](const TestFolder&, const std::string& path) { WriteTo(path, ""); }, true},
    {"a leftover of another project", ".U.qpc.123456.tmp", RegularFile, false},
    {"of a project whose name only begins alike", ".T.qpcx.123456.tmp", RegularFile, false},
    {"another user's", ".T.qpc.222222.tmp",
     [](const TestFolder&, const std::string& path) {
         WriteTo(path, "theirs");
         ASSERT_EQ(chown(path.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
     },
     false, true},
    {"a link", ".T.qpc.333333.tmp",
     [](const TestFolder& folder, const std::string& path) {
         ASSERT_EQ(symlink(folder.Write("target", "kept").c_str(), path.c_str()), 0);
     },
     false},
    {"a folder", ".T.qpc.444444.tmp",
     [](const TestFolder&, const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }, false},
    {"seven digits", ".T.qpc.1234567.tmp", RegularFile, false},
    {"no digits", ".T.qpc..tmp", RegularFile, false},
    {"a letter among the digits", ".T.qpc.12a456.tmp", RegularFile, false},
    {"no leading dot", "T.qpc.123456.tmp", RegularFile, false},
    {"another ending", ".T.qpc.123456.tmp~", RegularFile, false},
    {"the project itself", "T.qpc", RegularFile, false},
};

TEST(LeftTemporaries, ASaveRemovesOnlyItsOwnKilledTemporaries) {
    for (const LeftoverCase& c : kLeftoverCases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && geteuid() != 0) continue;
        TestFolder folder;
        const std::string project = folder.Write("T.qpc", "project");
        const std::string path = folder.File(c.entry);
        if (path != project) c.make(folder, path);
        SaveProject(project);
        EXPECT_EQ(!fs::exists(fs::symlink_status(path)), c.removed);
        EXPECT_EQ(folder.Read("T.qpc"), "project");
        if (fs::exists(folder.File("target"))) {
            EXPECT_EQ(folder.Read("target"), "kept");
        }
    }
}

int g_stalledSignal = -1;

// Tells the test that the write reached the bound, then holds it there.
void StallTheWrite(int) {
    const char reached = 'x';
    if (write(g_stalledSignal, &reached, 1) == 1) pause();
    _exit(1);
}

// The temporary of a write still running (in another instance of the
// program) stays; once its writer is gone it is a leftover.
TEST(LeftTemporaries, ATemporaryOfARunningWriteStays) {
    TestFolder folder;
    const std::string project = folder.Write("T.qpc", "project");
    int stalled[2];
    ASSERT_EQ(pipe(stalled), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The write stops in the middle, its temporary file open.
        g_stalledSignal = stalled[1];
        signal(SIGXFSZ, StallTheWrite);
        const rlimit limit{16, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
        WriteFileAtomically(project, TextBytes(std::string(4096, 'n')), nullptr);
        _exit(2);
    }
    close(stalled[1]);
    char reached = 0;
    const bool stalledMidWrite = read(stalled[0], &reached, 1) == 1;
    close(stalled[0]);
    if (stalledMidWrite) {
        ASSERT_EQ(TemporaryFilesIn(folder.Path()).size(), 1u);
        SaveProject(project);
        EXPECT_EQ(TemporaryFilesIn(folder.Path()).size(), 1u) << "the running write's file stays";
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ASSERT_TRUE(stalledMidWrite);
    SaveProject(project);
    EXPECT_TRUE(TemporaryFilesIn(folder.Path()).empty()) << "its writer gone, it is a leftover";
    EXPECT_EQ(folder.Read("T.qpc"), "project");
}

// Through a link to the project the temporaries lie beside its target.
TEST(LeftTemporaries, ALinkedProjectIsCleanedBesideItsTarget) {
    TestFolder folder;
    TestFolder elsewhere;
    const std::string target = elsewhere.Write("T.qpc", "project");
    const std::string left = elsewhere.Write(".T.qpc.123.tmp", "half");
    ASSERT_EQ(symlink(target.c_str(), folder.File("link.qpc").c_str()), 0);
    SaveProject(folder.File("link.qpc"));
    EXPECT_FALSE(fs::exists(left));
    EXPECT_EQ(elsewhere.Read("T.qpc"), "project");
}

}  // namespace
