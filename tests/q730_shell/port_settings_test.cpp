/*
 * Checks how port settings travel between their text form, the file on disk and the arguments that
 * open a link. Parsing and hand-over tests start from known settings, so a refused value shows as
 * one that did not change. The file tests redirect both the program folder and XDG_RUNTIME_DIR to
 * test folders and put them back afterwards. The last tests cover the probe request, its reply and
 * the firmware text made from the version word.
 */
#include "q730/shell/port_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>

#include "portwire/framing.h"
#include "q730/shell/startup_link.h"
#include "shared/program_folder.h"
#include "test_folder.h"

namespace {

TEST(PortSettingsFile, WritesOneValueALine) {
    PortSettings s;
    s.portName = "/dev/ttyUSB0";
    s.baudIndex = 4;
    s.dataBitsIndex = 0;
    s.parityIndex = 1;
    s.stopBitsIndex = 1;
    s.stationText = "1,3,5-12";
    // The third line joins the data, parity and stop indexes, here 0, 1 and 1, as single digits
    // without separators.
    EXPECT_EQ(FormatPortSettings(s), "/dev/ttyUSB0\n4\n011\n1,3,5-12\n");
}

struct ParseCase {
    const char* name;
    const char* text;
    PortSettings expected;
};

// googletest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class PortSettingsParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(PortSettingsParse, ReadsIntoTheSettings) {
    // The baud index keeps its default, which the cases with a refused rate expect to be 3. The
    // other start values differ from most accepted ones, so a kept setting can be told from a
    // parsed one.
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

// The three format digits stand or fall together: in "102" only the stop digit is out of range,
// yet data and parity also keep 1 and 2. Baud is judged differently: "fast" gives index 0, while 9
// and -1 keep 3. A refused line does not stop the parse, so the foreign port path is skipped and
// the baud, format and station after it are still taken.
const ParseCase kParseCases[] = {
    {"Whole", "/dev/ttyS1\n5\n011\n1-3\n", {"/dev/ttyS1", 5, 0, 1, 1, "1-3"}},
    {"FormatOneZeroOne", "/dev/ttyS1\n3\n101\n1\n", {"/dev/ttyS1", 3, 1, 0, 1, "1"}},
    {"FormatStopDigitOutOfRange", "/dev/ttyS1\n3\n102\n1\n", {"/dev/ttyS1", 3, 1, 2, 0, "1"}},
    {"FormatTwoCharactersKept", "TCPIP\n3\n10\n1\n", {"TCPIP", 3, 1, 2, 0, "1"}},
    {"FormatFourCharactersKept", "TCPIP\n3\n1011\n1\n", {"TCPIP", 3, 1, 2, 0, "1"}},
    {"BaudNoNumber", "TCPIP\nfast\n011\n\n", {"TCPIP", 0, 0, 1, 1, ""}},
    {"MissingLines", "TCPIP\n2\n", {"TCPIP", 2, 1, 2, 0, ""}},
    {"ForeignPortKept", "/etc/shadow\n2\n011\n4\n", {"TCPIP", 2, 0, 1, 1, "4"}},
    {"CrLf", "/dev/ttyS2\r\n1\r\n011\r\n7\r\n", {"/dev/ttyS2", 1, 0, 1, 1, "7"}},
    // Indexes that no list of the dialog has leave their settings as they were.
    {"BaudOutOfRange", "TCPIP\n9\n011\n1\n", {"TCPIP", 3, 0, 1, 1, "1"}},
    {"NegativeBaud", "TCPIP\n-1\n011\n1\n", {"TCPIP", 3, 0, 1, 1, "1"}},
    {"FormatDigitOutOfRange", "TCPIP\n3\n031\n1\n", {"TCPIP", 3, 1, 2, 0, "1"}},
    {"FormatWithSign", "TCPIP\n3\n-7\v\n1\n", {"TCPIP", 3, 1, 2, 0, "1"}},
};

// The case name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, PortSettingsParse, ::testing::ValuesIn(kParseCases),
                         [](const auto& p) { return std::string(p.param.name); });

class PortSettingsPlaces : public ::testing::Test {
protected:
    void SetUp() override {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime) m_runtime = runtime;
        mkdir(run.Path().c_str(), 0700);
        // mkdir fails on a folder that already exists and leaves its mode alone, so chmod sets
        // 0700 in either case.
        chmod(run.Path().c_str(), 0700);
        setenv("XDG_RUNTIME_DIR", run.Path().c_str(), 1);
    }
    // The environment and the program folder belong to the whole process and would carry over into
    // later tests. An empty m_runtime stands for a variable that was not set.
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
    ASSERT_TRUE(SavePortSettings(s));
    EXPECT_EQ(program.Read("qcomfile.ini"), FormatPortSettings(s));
    PortSettings back;
    ASSERT_TRUE(LoadPortSettings(back));
    EXPECT_EQ(back.portName, "/dev/ttyACM0");
    EXPECT_EQ(back.stationText, "2,4");
}

TEST_F(PortSettingsPlaces, FallsBackToThePrivateFolder) {
    // This subfolder is never created, so the file cannot be written there and must turn up in the
    // runtime folder, where loading has to find it too.
    SetProgramFolder(program.Path() + "/missing");
    PortSettings s;
    s.baudIndex = 5;
    ASSERT_TRUE(SavePortSettings(s));
    EXPECT_EQ(run.Read("qcomfile.ini"), FormatPortSettings(s));
    PortSettings back;
    ASSERT_TRUE(LoadPortSettings(back));
    EXPECT_EQ(back.baudIndex, 5);
}

TEST_F(PortSettingsPlaces, NoFileLeavesTheSettings) {
    SetProgramFolder(program.Path());
    PortSettings s;
    s.stationText = "9";
    EXPECT_FALSE(LoadPortSettings(s));
    EXPECT_EQ(s.stationText, "9");
}

// The start-up link takes the handed line format into the settings.
struct LinkCase {
    const char* name;
    HandoverLink link;
    PortSettings expected;
    LinkOpenArguments args;
};

class HandedLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(HandedLink, SetsKnownIndexesAndPassesTheDigits) {
    PortSettings s;  // baud 3, data 1, parity 2, stop 0
    s.baudIndex = 3;
    const LinkCase& c = GetParam();
    // One call gives two results: the settings receive list indexes, the returned arguments the
    // handed numbers themselves.
    const LinkOpenArguments args = ApplyHandoverLink(c.link, s);
    EXPECT_EQ(s.portName, c.expected.portName);
    EXPECT_EQ(s.baudIndex, c.expected.baudIndex);
    EXPECT_EQ(s.dataBitsIndex, c.expected.dataBitsIndex);
    EXPECT_EQ(s.parityIndex, c.expected.parityIndex);
    EXPECT_EQ(s.stopBitsIndex, c.expected.stopBitsIndex);
    EXPECT_EQ(s.stationText, c.expected.stationText);
    EXPECT_EQ(args.port, c.args.port);
    EXPECT_EQ(args.baud, c.args.baud);
    EXPECT_EQ(args.dataBits, c.args.dataBits);
    EXPECT_EQ(args.parity, c.args.parity);
    EXPECT_EQ(args.stopBits, c.args.stopBits);
}

// In "Plain", 19200 becomes baud index 4, 8 data bits index 1, parity 2 index 0 and one stop bit
// index 0. A number without an index leaves the setting alone but is still passed on: 115200 keeps
// index 3 while args.baud is 115200, and 3 stop bits keep index 0 while args.stopBits is 3.0.
const LinkCase kLinkCases[] = {
    {"Plain",
     {"/dev/ttyS0", 19200, 8, 2, 1, "5", 5, 0},
     {"/dev/ttyS0", 4, 1, 0, 0, "5"},
     {"/dev/ttyS0", 19200, 8, 2, 1.0f}},
    {"SevenOddTwo",
     {"TCPIP", 1200, 7, 1, 2, "1", 1, 0},
     {"TCPIP", 0, 0, 1, 1, "1"},
     {"TCPIP", 1200, 7, 1, 2.0f}},
    {"UnknownRateKeepsIndex",
     {"/dev/ttyS0", 115200, 8, 0, 1, "1", 1, 0},
     {"/dev/ttyS0", 3, 1, 2, 0, "1"},
     {"/dev/ttyS0", 115200, 8, 0, 1.0f}},
    {"StopThreeKeepsIndex",
     {"/dev/ttyS0", 9600, 8, 1, 3, "1", 1, 0},
     {"/dev/ttyS0", 3, 1, 1, 0, "1"},
     {"/dev/ttyS0", 9600, 8, 1, 3.0f}},
};

INSTANTIATE_TEST_SUITE_P(Cases, HandedLink, ::testing::ValuesIn(kLinkCases),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(DriveProbe, RequestsTwoRegistersFrom0D00) {
    uint8_t request[8];
    BuildProbeRequest(3, request);
    const uint8_t expected[6] = {3, 0x03, 0x0D, 0x00, 0x00, 0x02};
    EXPECT_TRUE(std::equal(expected, expected + 6, request));
    // The checksum covers the six bytes before it and goes out low byte first, as Modbus RTU
    // requires.
    const uint16_t crc = ModbusCrc16(6, request);
    EXPECT_EQ(request[6], crc & 0xFF);
    EXPECT_EQ(request[7], crc >> 8);
}

TEST(DriveProbe, DecodesModelAndVersionOrRefuses) {
    // After station, function and byte count come two words, high byte first: 0x002E is 46 and
    // 0x0090 is 144.
    const uint8_t good[9] = {1, 0x03, 4, 0x00, 0x2E, 0x00, 0x90, 0, 0};
    ProbeResult r;
    ASSERT_TRUE(DecodeProbeReply(0, good, r));
    EXPECT_EQ(r.modelCode, 46);
    EXPECT_EQ(r.versionWord, 144);
    // 0x83 is function 03 with the top bit set, the Modbus mark of an exception reply.
    const uint8_t exception[9] = {1, 0x83, 2, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(DecodeProbeReply(0, exception, r));
    // The same good bytes are refused once the first argument is 2 instead of 0.
    EXPECT_FALSE(DecodeProbeReply(2, good, r));
}

TEST(DriveProbe, FirmwareTextOfAVersionWord) {
    // Words below 100 count tenths and the others hundredths: 99 gives "9.90", but 100 gives
    // "1.00".
    const std::pair<int, const char*> cases[] = {
        {144, "1.44"}, {99, "9.90"}, {5, "0.50"}, {100, "1.00"}, {1493, "14.93"}};
    for (const auto& [word, text] : cases) EXPECT_EQ(FirmwareTextFromWord(word), text) << word;
    EXPECT_EQ(FirmwareFromText("1.44"), 1.44f);
    EXPECT_EQ(FirmwareFromText("9.90"), 9.9f);
}

}  // namespace
