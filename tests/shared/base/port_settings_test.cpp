/*
 * Checks the text form of the port settings, the folders they are saved to and read from, and the
 * rule that finds the user's settings folder. Parsing works on settings that already hold values,
 * so the parse cases tell a line that was read from one that was refused. The folder tests go
 * through process-wide folder settings, and the last test through environment variables; both are
 * put back afterwards, since later tests in the same process would see them.
 */
#include "shared/base/port_settings.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "shared/base/program_folder.h"
#include "support/test_folder.h"

namespace {

TEST(PortSettingsFile, WritesOneValueALine) {
    PortSettings s;
    s.portName = "/dev/ttyUSB0";
    s.baudIndex = 4;
    s.dataBitsIndex = 0;
    s.parityIndex = 1;
    s.stopBitsIndex = 1;
    s.stationText = "1,3,5-12";
    // The third line packs three indexes into one digit each, in the order data bits, parity, stop
    // bits.
    EXPECT_EQ(FormatPortSettings(s), "/dev/ttyUSB0\n4\n011\n1,3,5-12\n");
}

// The expected settings are given in the order name, baud rate, data bits, parity, stop bits,
// stations.
struct ParseCase {
    const char* name;
    const char* text;
    PortSettings expected;
};

// GoogleTest finds this by the argument's namespace and shows the case's name in its messages;
// without it the struct would be printed as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

class PortSettingsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PortSettingsParse, ReadsIntoTheSettings) {
    // Starting values that differ from what most cases read, so that a kept setting shows. The
    // baud index and the stations keep their defaults; the cases with a refused baud rate
    // therefore expect 3.
    PortSettings s;
    s.portName = "TCPIP";
    s.dataBitsIndex = 1;
    s.parityIndex = 2;
    s.stopBitsIndex = 0;
    ParsePortSettings(GetParam().text, s);
    const PortSettings& e = GetParam().expected;
    EXPECT_EQ(s.portName, e.portName);
    EXPECT_EQ(s.baudIndex, e.baudIndex);
    EXPECT_EQ(s.dataBitsIndex, e.dataBitsIndex);
    EXPECT_EQ(s.parityIndex, e.parityIndex);
    EXPECT_EQ(s.stopBitsIndex, e.stopBitsIndex);
    EXPECT_EQ(s.stationText, e.stationText);
}

// Each line is judged by itself, and in the format line each digit: "031" reads data bits 0 and
// stop bits 1 but keeps parity 2, as 3 is outside its list. A format line of any length but three
// is left out whole. "fast" is read as 0, which is a valid index, whereas 9 and -1 are refused.
const ParseCase kParseCases[] = {
    {"Whole", "/dev/ttyS1\n5\n011\n1-3\n", {"/dev/ttyS1", 5, 0, 1, 1, "1-3"}},
    {"FormatOneZeroOne", "/dev/ttyS1\n3\n101\n1\n", {"/dev/ttyS1", 3, 1, 0, 1, "1"}},
    // A digit outside its list keeps only its own setting; the other two are read.
    {"FormatStopDigitOutOfRange", "/dev/ttyS1\n3\n102\n1\n", {"/dev/ttyS1", 3, 1, 0, 0, "1"}},
    {"FormatTwoCharactersKept", "TCPIP\n3\n10\n1\n", {"TCPIP", 3, 1, 2, 0, "1"}},
    {"FormatFourCharactersKept", "TCPIP\n3\n1011\n1\n", {"TCPIP", 3, 1, 2, 0, "1"}},
    {"BaudNoNumber", "TCPIP\nfast\n011\n\n", {"TCPIP", 0, 0, 1, 1, ""}},
    {"MissingLines", "TCPIP\n2\n", {"TCPIP", 2, 1, 2, 0, ""}},
    {"ForeignPortKept", "/etc/shadow\n2\n011\n4\n", {"TCPIP", 2, 0, 1, 1, "4"}},
    {"CrLf", "/dev/ttyS2\r\n1\r\n011\r\n7\r\n", {"/dev/ttyS2", 1, 0, 1, 1, "7"}},
    // Indexes that no list of the dialog has leave their settings as they were.
    {"BaudOutOfRange", "TCPIP\n9\n011\n1\n", {"TCPIP", 3, 0, 1, 1, "1"}},
    {"NegativeBaud", "TCPIP\n-1\n011\n1\n", {"TCPIP", 3, 0, 1, 1, "1"}},
    {"FormatDigitOutOfRange", "TCPIP\n3\n031\n1\n", {"TCPIP", 3, 0, 2, 1, "1"}},
    {"FormatDataDigitOutOfRange", "TCPIP\n3\n501\n1\n", {"TCPIP", 3, 1, 0, 1, "1"}},
    {"FormatWithSign", "TCPIP\n3\n-7\v\n1\n", {"TCPIP", 3, 1, 2, 0, "1"}},
};

// The names become part of the test names, so they must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, PortSettingsParse, ::testing::ValuesIn(kParseCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The files belong to the user: kept in the user's settings folder, read
// from the program folder only as the defaults of a user without a file.
class PortSettingsPlaces : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramFolder(program.Path());
        SetUserSettingsFolder(User());
    }
    // The two folders are set for the whole process, so they are emptied again for the tests that
    // follow.
    void TearDown() override {
        SetProgramFolder("");
        SetUserSettingsFolder("");
    }
    // Only composes the path. The folder is not made here, so the first save has to make it.
    std::string User() const { return config.Path() + "/M7-H4100 Ferrowen/"; }
    std::string ReadUser(const std::string& name) const { return config.Read("M7-H4100 Ferrowen/" + name); }

    TestFolder program;
    TestFolder config;
};

TEST_F(PortSettingsPlaces, SavedInTheUsersFolderOnly) {
    PortSettings s;
    s.portName = "/dev/ttyACM0";
    s.stationText = "2,4";
    ASSERT_TRUE(SavePortSettings(s, "qcomfile.ini"));
    EXPECT_EQ(ReadUser("qcomfile.ini"), FormatPortSettings(s));
    EXPECT_FALSE(std::filesystem::exists(program.File("qcomfile.ini")));
    // The folder was made for the user alone.
    struct stat made {};
    ASSERT_EQ(stat(User().c_str(), &made), 0);
    // The mask removes the file type bits, leaving the permissions to compare.
    EXPECT_EQ(made.st_mode & 0777, 0700u);
    PortSettings back;
    ASSERT_TRUE(LoadPortSettings(back, "qcomfile.ini"));
    EXPECT_EQ(back.portName, "/dev/ttyACM0");
    EXPECT_EQ(back.stationText, "2,4");
}

TEST_F(PortSettingsPlaces, TheProgramFoldersFileIsOnlyTheDefaults) {
    const std::string shipped = "/dev/ttyS1\n5\n011\n3\n";
    program.Write("qcomfile.ini", shipped);
    PortSettings s;
    ASSERT_TRUE(LoadPortSettings(s, "qcomfile.ini"));
    EXPECT_EQ(s.portName, "/dev/ttyS1");
    s.portName = "/dev/ttyUSB0";
    // The settings came from the program folder, yet the save must go to the user's. From then on
    // there are two files, and the second load shows which one wins.
    ASSERT_TRUE(SavePortSettings(s, "qcomfile.ini"));
    EXPECT_EQ(program.Read("qcomfile.ini"), shipped) << "the program folder is never written";
    PortSettings back;
    ASSERT_TRUE(LoadPortSettings(back, "qcomfile.ini"));
    EXPECT_EQ(back.portName, "/dev/ttyUSB0") << "the user's own file comes first";
}

TEST_F(PortSettingsPlaces, NoUserFolderSavesNothing) {
    SetUserSettingsFolder("");
    EXPECT_FALSE(SavePortSettings(PortSettings{}, "qcomfile.ini"));
    EXPECT_FALSE(std::filesystem::exists(program.File("qcomfile.ini")));
    // A user folder that cannot be made (a file stands in its way).
    program.Write("blocked", "");
    // A path that leads through a plain file cannot be made even by root, whom missing permissions
    // would not stop.
    SetUserSettingsFolder(program.File("blocked") + "/M7-H4100 Ferrowen");
    EXPECT_FALSE(SavePortSettings(PortSettings{}, "qcomfile.ini"));
}

TEST_F(PortSettingsPlaces, NoFileLeavesTheSettings) {
    PortSettings s;
    s.stationText = "9";
    EXPECT_FALSE(LoadPortSettings(s, "qcomfile.ini"));
    EXPECT_EQ(s.stationText, "9");
}

// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config; without
// HOME the home of the user's password entry (so that the settings are still
// saved when a program starts without it).
TEST(UserConfigFolder, FollowsTheXdgRule) {
    // Two variables can each be absolute, relative, empty or unset; P stands for the program's
    // folder name.
    struct Case {
        const char* config;  // nullptr: unset
        const char* home;
        std::string expected;
    };
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    // Copied before the calls under test, because a later getpwuid may overwrite the entry that
    // user points to. The slash is added only where it is missing: "/root" becomes "/root/", but
    // "/" stays as it is.
    const std::string userHome =
        std::string(user->pw_dir) + (std::string(user->pw_dir).ends_with('/') ? "" : "/");
    const Case cases[] = {
        {"/cfg", "/home/u", "/cfg/P/"},
        {"/cfg/", "/home/u", "/cfg/P/"},
        {"relative", "/home/u", "/home/u/.config/P/"},
        {"", "/home/u", "/home/u/.config/P/"},
        {nullptr, "/home/u", "/home/u/.config/P/"},
        {nullptr, nullptr, userHome + ".config/P/"},
        {nullptr, "relative", userHome + ".config/P/"},
        {"/cfg", nullptr, "/cfg/P/"},
    };
    // Returns a copy, since setenv may make the pointer from getenv invalid. An unset variable
    // gives nullopt and so stays distinct from an empty one.
    const auto saved = [](const char* name) {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto restore = [](const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    };
    const std::optional<std::string> config = saved("XDG_CONFIG_HOME");
    const std::optional<std::string> home = saved("HOME");
    // Both variables are set or unset for each case, so nothing carries over from the case before.
    // The check is an EXPECT so that the loop goes on after a mismatch and the user's own values
    // are still restored below.
    for (const Case& c : cases) {
        restore("XDG_CONFIG_HOME", c.config ? std::optional<std::string>(c.config) : std::nullopt);
        restore("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
        EXPECT_EQ(UserConfigFolderFor("P"), c.expected) << (c.config ? c.config : "(unset)");
    }
    restore("XDG_CONFIG_HOME", config);
    restore("HOME", home);
}

}  // namespace
