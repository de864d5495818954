/*
 * Checks how a hand-over text becomes a mode with its fields, how the file holding it is taken
 * from disk, and which folder it belongs in. Tables drive ParseHandover on bare text and
 * TakeHandoverFile on files made in a new folder for each row, so a new case is usually one more
 * row. Refused content gives mode None with a problem text, whereas a plain start or a missing
 * file gives None without one. The folder tests change environment variables of the whole process,
 * so their fixture saves and restores them.
 */
#include "shared/base/handover_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "support/ordinary_user.h"
#include "support/test_folder.h"

namespace {

// The problem flag is needed beside the mode because None has two meanings: an unknown mode such
// as "3" gives None silently, a relative project path gives None with a problem.
struct HandoverCase {
    const char* name;
    const char* text;
    HandoverMode mode;
    bool problem;
};

class HandoverParse : public ::testing::TestWithParam<HandoverCase> {};

TEST_P(HandoverParse, GivesModeAndFlagsBadFields) {
    const HandoverCase& c = GetParam();
    std::string problem;
    const HandoverRecord record = ParseHandover(c.text, &problem);
    EXPECT_EQ(record.mode, c.mode);
    EXPECT_EQ(!problem.empty(), c.problem) << problem;
}

// The link rows hold, in order, the mode, port, rate, three format digits, station and a model
// word. Only the model word may be left out, as LinkTcp shows; StationMissing is refused. Station
// 32 passes and 33 does not. The mode line must match exactly apart from a CR, so "1 " counts as
// no mode. A project hand-over without its path still gives OpenProject, so the mode alone does
// not prove that a path is present.
const HandoverCase kHandoverCases[] = {
    {"Empty", "", HandoverMode::None, false},
    {"ModeZero", "0\n", HandoverMode::None, false},
    {"ModeThree", "3\n/x.qpc\n", HandoverMode::None, false},
    {"ModeWithBlankIsNotExact", "1 \n/x.qpc\n", HandoverMode::None, false},
    {"OpenProject", "1\n/home/u/a b.qpc\n", HandoverMode::OpenProject, false},
    {"OpenProjectCrLf", "1\r\n/home/u/a.qpc\r\n", HandoverMode::OpenProject, false},
    {"OpenProjectWithoutPath", "1\n", HandoverMode::OpenProject, false},
    {"RelativeProjectRefused", "1\n../a.qpc\n", HandoverMode::None, true},
    {"Link", "2\n/dev/ttyUSB0\n9600\n812\n1\n7\n", HandoverMode::OpenLink, false},
    {"LinkTcp", "2\nTCPIP\n38400\n802\n12\n", HandoverMode::OpenLink, false},
    {"LinkOddRateAndDigits", "2\n/dev/ttyS0\n115200\n813\n32\n0\n", HandoverMode::OpenLink, false},
    {"PortOutsideDev", "2\n/etc/passwd\n9600\n812\n1\n0\n", HandoverMode::None, true},
    {"PortClimbsOut", "2\n/dev/../etc/passwd\n9600\n812\n1\n0\n", HandoverMode::None, true},
    {"WindowsPortName", "2\nCOM3\n9600\n812\n1\n0\n", HandoverMode::None, true},
    {"BaudNotNumber", "2\n/dev/ttyS0\n96OO\n812\n1\n0\n", HandoverMode::None, true},
    {"FormatTwoDigits", "2\n/dev/ttyS0\n9600\n81\n1\n0\n", HandoverMode::None, true},
    {"FormatLetters", "2\n/dev/ttyS0\n9600\n8N1\n1\n0\n", HandoverMode::None, true},
    {"StationAbove32", "2\n/dev/ttyS0\n9600\n812\n33\n0\n", HandoverMode::None, true},
    {"StationMissing", "2\n/dev/ttyS0\n9600\n812\n", HandoverMode::None, true},
    {"ModelWordNotNumber", "2\n/dev/ttyS0\n9600\n812\n1\n-1\n", HandoverMode::None, true},
};

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, HandoverParse, ::testing::ValuesIn(kHandoverCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The format "813" is split by digit into 8, 1 and 3. The station is kept twice, as the text "07"
// and as the number 7, since the leading zero survives only in the text. An absent model word
// reads as 0.
TEST(HandoverParseFields, LinkFieldsAsWritten) {
    const HandoverRecord r = ParseHandover("2\n/dev/ttyS0\n115200\n813\n07\n4096\n");
    ASSERT_EQ(r.mode, HandoverMode::OpenLink);
    EXPECT_EQ(r.link.portText, "/dev/ttyS0");
    EXPECT_EQ(r.link.baud, 115200u);
    EXPECT_EQ(r.link.dataBitsDigit, 8);
    EXPECT_EQ(r.link.parityDigit, 1);
    EXPECT_EQ(r.link.stopBitsDigit, 3);
    EXPECT_EQ(r.link.stationText, "07");
    EXPECT_EQ(r.link.station, 7);
    EXPECT_EQ(r.link.secondModelWord, 4096u);
    EXPECT_EQ(ParseHandover("2\nTCPIP\n9600\n812\n1\n").link.secondModelWord, 0u);
}

// The file's write time moved by the seconds (negative: into the past).
void MoveWriteTime(const std::string& path, long seconds) {
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // utimensat sets both times at once, so the access time is passed back as it was and only the
    // write time moves.
    const timespec times[2] = {st.st_atim, {st.st_mtim.tv_sec + seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A row's make function puts its entry at the path the test will take, or under the name
// "curfile.ini" in the same folder. The two must name the same file, or the row would silently
// test a missing one.
struct TakeCase {
    const char* name;
    std::function<void(const TestFolder&, const std::string& path)> make;
    HandoverMode mode;
    bool problem;
    bool left;  // the file is still there afterwards
};

// Each configurator takes the file in the documented format, as the launcher
// writes it for any program: the mode's lines and nothing else.
const TakeCase kTakeCases[] = {
    {"plain start", [](const TestFolder& f, const std::string&) { f.Write("curfile.ini", "0\n"); },
     HandoverMode::None, false, false},
    {"a project", [](const TestFolder& f, const std::string&) { f.Write("curfile.ini", "1\n/tmp/p.qpc\n"); },
     HandoverMode::OpenProject, false, false},
    {"a link",
     [](const TestFolder& f, const std::string&) {
         f.Write("curfile.ini", "2\n/dev/ttyUSB0\n9600\n812\n1\n0\n");
     },
     HandoverMode::OpenLink, false, false},
    {"a link over TCP",
     [](const TestFolder& f, const std::string&) { f.Write("curfile.ini", "2\nTCPIP\n9600\n812\n1\n1\n"); },
     HandoverMode::OpenLink, false, false},
    {"older than a start takes",
     [](const TestFolder& f, const std::string& path) {
         f.Write("curfile.ini", "1\n/tmp/p.qpc\n");
         // The move comes after the write, which would otherwise set the time back to now. The
         // extra hour keeps the file clearly past the lifetime.
         MoveWriteTime(path, -kHandoverLifetimeSeconds - 3600);
     },
     HandoverMode::None, true, false},
    {"dated ahead",
     [](const TestFolder& f, const std::string& path) {
         f.Write("curfile.ini", "1\n/tmp/p.qpc\n");
         // A write time in the future is refused as well. The extra hour keeps the file more than
         // a lifetime ahead even if the test runs slowly.
         MoveWriteTime(path, kHandoverLifetimeSeconds + 3600);
     },
     HandoverMode::None, true, false},
    {"a damaged field",
     [](const TestFolder& f, const std::string&) {
         // Station 99 is above the limit of 32, so the file is fresh and regular and only its
         // content is at fault.
         f.Write("curfile.ini", "2\n/dev/ttyS0\n9600\n812\n99\n0\n");
     },
     HandoverMode::None, true, false},
    {"oversized",
     [](const TestFolder& f, const std::string&) { f.Write("curfile.ini", std::string(70 * 1024, '1')); },
     HandoverMode::None, true, false},
    {"a FIFO", [](const TestFolder&, const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
     HandoverMode::None, true, false},
    {"a link to a device",
     [](const TestFolder&, const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); },
     HandoverMode::None, true, false},
    {"a folder", [](const TestFolder&, const std::string& path) { std::filesystem::create_directory(path); },
     HandoverMode::None, true, true},
    {"missing", [](const TestFolder&, const std::string&) {}, HandoverMode::None, false, false},
};

// Taking a file also removes it, whether it was accepted or refused, so a later start does not
// meet it again. The folder is the one entry that stays.
TEST(HandoverFileTake, TakesAFreshDocumentedFileOfThisUser) {
    for (const TakeCase& c : kTakeCases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        const std::string path = folder.File("curfile.ini");
        c.make(folder, path);
        // Starting with a text proves that the call empties the problem on success; a leftover "x"
        // would fail the rows that expect none.
        std::string problem = "x";
        const HandoverRecord r = TakeHandoverFile(path, &problem);
        EXPECT_EQ(r.mode, c.mode);
        EXPECT_EQ(!problem.empty(), c.problem) << problem;
        // symlink_status looks at the entry itself, so a link left behind would count even if its
        // target were gone.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(path)), c.left);
    }
}

// The first call removes its file, so the second Write makes a new one and its fields cannot come
// from the first.
TEST(HandoverFileTake, ReadsTheFieldsOfItsFile) {
    TestFolder folder;
    folder.Write("curfile.ini", "1\n/tmp/p.qpc\n");
    EXPECT_EQ(TakeHandoverFile(folder.File("curfile.ini")).projectPath, "/tmp/p.qpc");
    folder.Write("curfile.ini", "2\n/dev/ttyUSB0\n38400\n722\n12\n1\n");
    const HandoverRecord r = TakeHandoverFile(folder.File("curfile.ini"));
    EXPECT_EQ(r.link.portText, "/dev/ttyUSB0");
    EXPECT_EQ(r.link.baud, 38400u);
    EXPECT_EQ(r.link.stationText, "12");
    EXPECT_EQ(r.link.secondModelWord, 1u);
}

// A file planted in the folder by another user (only root can make one
// there) is refused and removed.
TEST(HandoverFileTake, RefusesAnotherUsersFile) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
    TestFolder folder;
    const std::string path = folder.Write("curfile.ini", "1\n/tmp/p.qpc\n");
    // The content is valid and just written, so the owner is the only ground for refusal.
    ASSERT_EQ(chown(path.c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
    std::string problem;
    EXPECT_EQ(TakeHandoverFile(path, &problem).mode, HandoverMode::None);
    EXPECT_FALSE(problem.empty());
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The target would be accepted if it were taken directly, so the refusal is due to the link alone.
// Removal must act on the link and not follow it.
TEST(HandoverFileTake, RemovesALinkAndLeavesItsTarget) {
    TestFolder folder;
    const std::string path = folder.File("curfile.ini");
    const std::string target = folder.Write("target.ini", "1\n/tmp/p.qpc\n");
    std::filesystem::create_symlink(target, path);
    std::string problem;
    EXPECT_EQ(TakeHandoverFile(path, &problem).mode, HandoverMode::None);
    EXPECT_FALSE(problem.empty());
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_TRUE(std::filesystem::exists(target));
}

// TMPDIR points into the test's own folder, so the fallback folder is made there and not in the
// real one. Each test sets or clears XDG_RUNTIME_DIR itself.
class PrivateFolder : public ::testing::Test {
protected:
    void SetUp() override {
        m_runtime = Saved("XDG_RUNTIME_DIR");
        m_tmp = Saved("TMPDIR");
        setenv("TMPDIR", folder.Path().c_str(), 1);
    }
    void TearDown() override {
        Restore("XDG_RUNTIME_DIR", m_runtime);
        Restore("TMPDIR", m_tmp);
    }
    // The value is copied because a later setenv may invalidate the pointer from getenv. nullopt
    // marks a variable that was not set, as distinct from an empty one.
    static std::optional<std::string> Saved(const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    // A variable that was unset before is removed again, since setting it to an empty text would
    // leave a different environment.
    static void Restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    TestFolder folder;
    std::optional<std::string> m_runtime;
    std::optional<std::string> m_tmp;
};

TEST_F(PrivateFolder, UsesAPrivateRuntimeFolder) {
    const std::string runtime = folder.Path() + "/run";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    // The folder is returned with its closing slash, so a file name can be appended directly.
    EXPECT_EQ(PrivateRunFolder(), runtime + "/");
    EXPECT_EQ(HandoverFilePath(), runtime + "/curfile.ini");
}

TEST_F(PrivateFolder, FallsBackToAPrivateFolderUnderTmp) {
    const std::string runtime = folder.Path() + "/open";
    ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
    // The umask can take bits from the mode given to mkdir but not from chmod. With a umask of
    // 077, mkdir alone would leave the folder at 0700 and the fallback would not be tried.
    chmod(runtime.c_str(), 0755);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const std::string expected = folder.Path() + "/ferrowen-" + std::to_string(geteuid()) + "/";
    EXPECT_EQ(PrivateRunFolder(), expected);
    struct stat st {};
    ASSERT_EQ(lstat(expected.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// The link leads to a folder of this user with mode 0700, so owner and mode would pass and the
// link itself is what is refused. The answer is then an empty text and not some other folder.
TEST_F(PrivateFolder, RefusesAPlantedFolder) {
    unsetenv("XDG_RUNTIME_DIR");
    const std::string planted = folder.Path() + "/elsewhere";
    ASSERT_EQ(mkdir(planted.c_str(), 0700), 0);
    std::filesystem::create_directory_symlink(planted,
                                              folder.Path() + "/ferrowen-" + std::to_string(geteuid()));
    EXPECT_EQ(PrivateRunFolder(), "");
}

// Folders below /dev are accepted, but empty and "." parts are not, and "TCPIP" must match in
// case. A line feed in a name would split it over two lines of the hand-over file.
TEST(PortNames, AcceptsDevicePathsAndTcp) {
    EXPECT_TRUE(IsAcceptablePortName("TCPIP"));
    EXPECT_TRUE(IsAcceptablePortName("/dev/ttyUSB0"));
    EXPECT_TRUE(IsAcceptablePortName("/dev/serial/by-id/usb-FTDI_FT232R-if00-port0"));
    for (const char* bad : {"", "tcpip", "/dev/", "/dev//ttyS0", "/dev/./ttyS0", "/dev/tty\nS0", "ttyS0"})
        EXPECT_FALSE(IsAcceptablePortName(bad)) << bad;
}

}  // namespace
