/*
 * Checks what happens when the shell starts with a link handed to it and then asks the drive who
 * it is. Handed line settings become indexes in the port settings and arguments for opening the
 * port; the probe request is built as Modbus bytes, and its reply yields a model code and a
 * version word. The word is then turned into version texts, and the last test covers when drive
 * commands may be used.
 */
#include "q730/shell/startup_link.h"

#include <gtest/gtest.h>

#include "portwire/framing.h"
#include "q730/shell/drive_commands.h"

using namespace q730;

namespace {

// The start-up link takes the handed line format into the settings.
struct LinkCase {
    const char* name;
    HandoverLink link;
    PortSettings expected;
    // The arguments carry the handed figures themselves, also those for which the settings have no
    // index.
    LinkOpenArguments args;
};

class HandedLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(HandedLink, SetsKnownIndexesAndPassesTheDigits) {
    PortSettings s;  // baud 3, data 1, parity 2, stop 0
    // Starts from an index that differs from those of 1200 and 19200, so a changed and a kept
    // index can be told apart.
    s.baudIndex = 3;
    const LinkCase& c = GetParam();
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

// The settings hold indexes, not figures: 1200, 9600 and 19200 baud are 0, 3 and 4, 7 and 8 data
// bits are 0 and 1, one and two stop bits are 0 and 1. Parity runs the other way: 2, 1 and 0
// become 0, 1 and 2. A figure without an index, such as 115200 baud or 3 stop bits, leaves that
// index as it was.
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

// The names become part of the test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, HandedLink, ::testing::ValuesIn(kLinkCases),
                         [](const auto& p) { return std::string(p.param.name); });

// The request is station, function 3 (read holding registers), the first register and the count,
// high bytes first. The CRC covers those six bytes and follows low byte first, as Modbus RTU has
// it.
TEST(DriveProbe, RequestsTwoRegistersFrom0D00) {
    uint8_t request[8];
    BuildProbeRequest(3, request);
    const uint8_t expected[6] = {3, 0x03, 0x0D, 0x00, 0x00, 0x02};
    EXPECT_TRUE(std::equal(expected, expected + 6, request));
    const uint16_t crc = ModbusCrc16(6, request);
    EXPECT_EQ(request[6], crc & 0xFF);
    EXPECT_EQ(request[7], crc >> 8);
}

// After station, function and a byte count of 4 come two registers, high byte first: 0x002E is
// model 46, 0x0090 is version word 144. An exception reply, its function code with the top bit set
// (0x83), is refused, and so is a good reply when the first argument is not 0.
TEST(DriveProbe, DecodesModelAndVersionOrRefuses) {
    const uint8_t good[9] = {1, 0x03, 4, 0x00, 0x2E, 0x00, 0x90, 0, 0};
    ProbeResult r;
    ASSERT_TRUE(DecodeProbeReply(0, good, r));
    EXPECT_EQ(r.modelCode, 46);
    EXPECT_EQ(r.versionWord, 144);
    const uint8_t exception[9] = {1, 0x83, 2, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(DecodeProbeReply(0, exception, r));
    EXPECT_FALSE(DecodeProbeReply(2, good, r));
}

// From 100 up the word counts hundredths: 1493 is "14.93". Below 100 it counts tenths and a zero
// is added: 5 is "0.50".
TEST(DriveProbe, FirmwareTextOfAVersionWord) {
    const std::pair<int, const char*> cases[] = {
        {144, "1.44"}, {99, "9.90"}, {5, "0.50"}, {100, "1.00"}, {1493, "14.93"}};
    for (const auto& [word, text] : cases) EXPECT_EQ(FirmwareTextFromWord(word), text) << word;
    EXPECT_EQ(FirmwareFromText("1.44"), 1.44f);
    EXPECT_EQ(FirmwareFromText("9.90"), 9.9f);
}

// Words from 1000 up count thousandths for both variants. Below that, variant 0 reads 144 as
// "1.44" and 99 as "9.9", while variant 1 reads them as "0.144" and "0.99".
TEST(DriveProbe, ConnectVersionTextFollowsTheWordAndTheVariant) {
    struct Case {
        int word, variant;
        const char* text;
    };
    const Case cases[] = {
        {144, 0, "1.44"}, {144, 1, "0.144"}, {99, 0, "9.9"},     {99, 1, "0.99"},    {6, 1, "0.06"},
        {100, 0, "1.00"}, {999, 0, "9.99"},  {1044, 0, "1.044"}, {1044, 1, "1.044"}, {0, 0, "0.0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConnectVersionText(c.word, c.variant), c.text) << c.word << "/" << c.variant;
    // The firmware version is the text read back.
    EXPECT_EQ(FirmwareFromText(ConnectVersionText(144, 1)), 0.144f);
}

// A command needs a connection, an open frame and no read or write under way. Ladder monitoring
// blocks it only while no parameter frame is open.
TEST(DriveCommands, ReadWriteAndPasswordsFollowTheOpenFrames) {
    struct Case {
        const char* name;
        DriveCommandContext context;
        bool enabled;
    };
    const Case cases[] = {
        {"NoFrame", {.connected = true}, false},
        {"ParameterFrame", {.parameterFrame = true, .connected = true}, true},
        {"NotConnected", {.parameterFrame = true}, false},
        {"Reading", {.parameterFrame = true, .connected = true, .readBusy = true}, false},
        {"Writing", {.ladderFrame = true, .connected = true, .writeBusy = true}, false},
        {"LadderMonitoring", {.ladderFrame = true, .ladderMonitoring = true, .connected = true}, false},
        {"LadderIdle", {.ladderFrame = true, .connected = true}, true},
        {"BothFramesParameterRuleStands",
         {.ladderFrame = true, .parameterFrame = true, .ladderMonitoring = true, .connected = true},
         true},
    };
    for (const Case& c : cases) EXPECT_EQ(DriveCommandEnabled(c.context), c.enabled) << c.name;
    EXPECT_TRUE(AutoRefreshEnabled(true, false, false));
    EXPECT_FALSE(AutoRefreshEnabled(false, false, false));
    EXPECT_FALSE(AutoRefreshEnabled(true, true, false));
}

}  // namespace
