#include "shared/base/port_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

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
    EXPECT_EQ(FormatPortSettings(s), "/dev/ttyUSB0\n4\n011\n1,3,5-12\n");
}

struct ParseCase {
    const char* name;
    const char* text;
    PortSettings expected;
};

void PrintTo(const ParseCase& c, std::ostream* out) {
    *out << c.name;
}

class PortSettingsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PortSettingsParse, ReadsIntoTheSettings) {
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

INSTANTIATE_TEST_SUITE_P(Cases, PortSettingsParse, ::testing::ValuesIn(kParseCases),
                         [](const auto& p) { return std::string(p.param.name); });

class PortSettingsPlaces : public ::testing::Test {
protected:
    void SetUp() override {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime) m_runtime = runtime;
        mkdir(run.Path().c_str(), 0700);
        chmod(run.Path().c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", run.Path().c_str(), 1);
    }
    void TearDown() override {
        if (m_runtime.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", m_runtime.c_str(), 1);
        SetProgramFolder("");
    }
    TestFolder program;
    TestFolder run;
    std::string m_runtime;
};

TEST_F(PortSettingsPlaces, RoundTripInTheProgramFolder) {
    SetProgramFolder(program.Path());
    PortSettings s;
    s.portName = "/dev/ttyACM0";
    s.stationText = "2,4";
    ASSERT_TRUE(SavePortSettings(s, "qcomfile.ini"));
    EXPECT_EQ(program.Read("qcomfile.ini"), FormatPortSettings(s));
    PortSettings back;
    ASSERT_TRUE(LoadPortSettings(back, "qcomfile.ini"));
    EXPECT_EQ(back.portName, "/dev/ttyACM0");
    EXPECT_EQ(back.stationText, "2,4");
}

TEST_F(PortSettingsPlaces, FallsBackToThePrivateFolder) {
    SetProgramFolder(program.Path() + "/missing");
    PortSettings s;
    s.baudIndex = 5;
    ASSERT_TRUE(SavePortSettings(s, "qcomfile.ini"));
    EXPECT_EQ(run.Read("qcomfile.ini"), FormatPortSettings(s));
    PortSettings back;
    ASSERT_TRUE(LoadPortSettings(back, "qcomfile.ini"));
    EXPECT_EQ(back.baudIndex, 5);
}

TEST_F(PortSettingsPlaces, NoFileLeavesTheSettings) {
    SetProgramFolder(program.Path());
    PortSettings s;
    s.stationText = "9";
    EXPECT_FALSE(LoadPortSettings(s, "qcomfile.ini"));
    EXPECT_EQ(s.stationText, "9");
}

}  // namespace
