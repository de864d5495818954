// The launcher's rules without a drive or a program: the project route and
// File Open's check, the connection dialog's radio positions, the station
// check, comfile.ini, the model read request and the model-code table.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "launcher/configurators.h"
#include "launcher/launcher_link.h"
#include "launcher/model_read.h"
#include "support/frame_text.h"

using namespace launcher;

namespace {

// Lets one EXPECT_EQ compare and print several fields. The parentheses of the call also keep the
// commas of the list from splitting the macro's arguments.
std::vector<int> V(std::initializer_list<int> values) {
    return values;
}

// Case does not matter, and a path shorter than three characters, such as "qp", must give no
// program. A path that ends in other characters gives none either.
TEST(LauncherProjectRoute, TheLastThreeCharactersChooseTheProgram) {
    const ConfiguratorTable table = DefaultConfigurators();
    const struct {
        const char* path;
        int command;  // 0: none
    } cases[] = {
        {"/p/a.rf7", kCmdStartR640},
        {"/p/a.Rf7", kCmdStartR640},
        {"/p/b.QPC", kCmdStartQ730},
        {"/p/c.spc", kCmdStartS950},
        {"/p/d.tf8", 0},
        {"/p/noextension", 0},
        {"qp", 0},
        {"/p/мой проект.qpc", kCmdStartQ730},
    };
    for (const auto& c : cases) {
        const ConfiguratorEntry* entry = RouteProjectPath(table, c.path);
        // No entry is a null pointer, written as command 0 in the table of cases.
        EXPECT_EQ(entry ? entry->command : 0, c.command) << c.path;
    }
}

// The extension is added only when the last part of the path has none: the dot in "/p.rf7/project"
// belongs to the folder, so the result is "/p.rf7/project.tf8". As tf8 is not a project type, a
// bare name ends up refused.
TEST(LauncherProjectRoute, FileOpenTakesOnlyProjectTypesAndGivesBareNamesTf8) {
    const struct {
        const char* typed;
        const char* path;
        bool accepted;
    } cases[] = {
        {"/p/x.Rf7", "/p/x.Rf7", true},  {"/p/x.qpc", "/p/x.qpc", true},
        {"/p/x.SPC", "/p/x.SPC", true},  {"/p/project", "/p/project.tf8", false},
        {"/p/x.txt", "/p/x.txt", false}, {"/p.rf7/project", "/p.rf7/project.tf8", false},
    };
    for (const auto& c : cases) {
        const std::string path = WithDefaultExtension(c.typed, "tf8");
        EXPECT_EQ(path, c.path);
        EXPECT_EQ(HasProjectExtension(path), c.accepted) << c.typed;
    }
}

// Positions count from 0 in each group. Parity runs backwards, position = 2 - parity, so parity 2
// is position 0 and parity 0 is position 2; 7 data bits and 1 stop bit are position 0.
TEST(LauncherLinkSettings, RadioPositionsMapBothWays) {
    const struct {
        int baud, dataBits, parity, stopBits;
        RadioChoices choices;
    } cases[] = {
        {1200, 7, 2, 1, {0, 0, 0, 0}},
        {2400, 8, 1, 2, {1, 1, 1, 1}},
        {19200, 8, 0, 1, {4, 1, 2, 0}},
        {38400, 7, 0, 2, {5, 0, 2, 1}},
    };
    for (const auto& c : cases) {
        LauncherLinkSettings settings;
        settings.baud = c.baud;
        settings.dataBits = c.dataBits;
        settings.parity = c.parity;
        settings.stopBits = c.stopBits;
        const RadioChoices choices = ChoicesFromSettings(settings);
        EXPECT_EQ(V({choices.baud, choices.dataBits, choices.parity, choices.stopBits}),
                  V({c.choices.baud, c.choices.dataBits, c.choices.parity, c.choices.stopBits}));
        LauncherLinkSettings back;
        SettingsFromChoices(choices, back);
        EXPECT_EQ(V({back.baud, back.dataBits, back.parity, back.stopBits}),
                  V({c.baud, c.dataBits, c.parity, c.stopBits}));
    }
}

// The two directions treat unknown values differently: an unknown setting leaves its radio
// position at the preset 2, 1, 2 or 0, while an unknown position sets the value to 0.
TEST(LauncherLinkSettings, ValuesOutsideTheListsKeepOrClearTheirSide) {
    LauncherLinkSettings odd;
    odd.baud = 57600;
    odd.dataBits = 6;
    odd.parity = 5;
    odd.stopBits = 3;
    const RadioChoices kept = ChoicesFromSettings(odd);
    EXPECT_EQ(V({kept.baud, kept.dataBits, kept.parity, kept.stopBits}), V({2, 1, 2, 0}));
    LauncherLinkSettings cleared;
    // Positions just outside the groups: baud ends at 5, data bits and stop bits at 1, and parity
    // starts at 0. The baud rate becomes 0 and does not stay at its default of 19200.
    SettingsFromChoices({6, 2, -1, 2}, cleared);
    EXPECT_EQ(V({cleared.baud, cleared.dataBits, cleared.parity, cleared.stopBits}), V({0, 0, 0, 0}));
}

// An empty text, a character that is not a digit, a number out of range and zero each have their
// own message; 0 means accepted, for stations 1 to 32. Length counts too: "0032" passes, but
// "000001" is refused although its value is 1. The twenty nines exceed 64 bits and must be
// refused, not wrap round into the range.
TEST(LauncherLinkSettings, StationTextChecks) {
    const struct {
        const char* text;
        int message;
    } cases[] = {
        {"", 61448},
        {"1a", 61449},
        {" 1", 61449},
        {"-1", 61449},
        {"033", 61450},
        {"33", 61450},
        {"99999999999999999999", 61450},
        {"000001", 61450},
        {"1,2", 61449},
        {"1-3", 61449},
        {"0", 62357},  // the broadcast address, which no drive answers
        {"000", 62357},
        {"1", 0},
        {"32", 0},
        {"0032", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckStationText(c.text), c.message) << '"' << c.text << '"';
}

TEST(LauncherComfile, WritesFiveLinesAndReadsThemBack) {
    LauncherLinkSettings settings;
    settings.portName = "/dev/ttyUSB0";
    settings.baud = 9600;
    settings.dataBits = 7;
    settings.parity = 2;
    settings.stopBits = 2;
    settings.station = 17;
    settings.mainsIndex = 1;
    const std::string text = FormatComfile(settings);
    // The third line joins data bits, parity and stop bits as digits: 7, 2 and 2 give 722. Station
    // and mains index follow on lines of their own.
    EXPECT_EQ(text, "/dev/ttyUSB0\n9600\n722\n17\n1\n");
    LauncherLinkSettings back;
    ParseComfile(text, back);
    EXPECT_EQ(FormatComfile(back), text);
}

// A line that fails changes none of the three values: "8a1" leaves 7 data bits although its 8
// would do. "931" has three digits and is still refused. The starting values differ from 8, 0, 1
// in each field, so a partial change would show.
TEST(LauncherComfile, FormatLineCountsOnlyAsThreeDigits) {
    const struct {
        const char* line;
        std::vector<int> result;  // data bits, parity, stop bits from 7, 2, 2
    } cases[] = {
        {"81", {7, 2, 2}}, {"801", {8, 0, 1}}, {"8011", {7, 2, 2}}, {"8a1", {7, 2, 2}}, {"931", {7, 2, 2}},
    };
    for (const auto& c : cases) {
        LauncherLinkSettings settings;
        settings.dataBits = 7;
        settings.parity = 2;
        settings.stopBits = 2;
        ParseComfile(std::string("/dev/ttyS0\n9600\n") + c.line + "\n1\n0\n", settings);
        EXPECT_EQ(V({settings.dataBits, settings.parity, settings.stopBits}), c.result) << c.line;
    }
}

// A missing line and a spoiled one differ: missing number lines read as 0, while unusable text
// keeps the earlier value. The format is the exception, as its missing line keeps 8 data bits.
TEST(LauncherComfile, MissingLinesGiveEmptyOrZeroAndSpoiledOnesKeepTheirValues) {
    LauncherLinkSettings settings;
    settings.portName = "/dev/ttyS1";
    // The carriage returns must not become part of the port name or spoil the number.
    ParseComfile("/dev/ttyS3\r\n4800\r\n", settings);
    EXPECT_EQ(settings.portName, "/dev/ttyS3");
    EXPECT_EQ(settings.baud, 4800);
    EXPECT_EQ(V({settings.dataBits, settings.station, settings.mainsIndex}), V({8, 0, 0}));

    LauncherLinkSettings spoiled;
    spoiled.portName = "/dev/ttyS1";
    // The port name, the baud text, station 40 and mains index 7 are each refused on their own; a
    // bad line does not stop the reading of those after it.
    ParseComfile("COM3\nfast\n801\n40\n7\n", spoiled);
    EXPECT_EQ(spoiled.portName, "/dev/ttyS1");
    EXPECT_EQ(V({spoiled.baud, spoiled.station, spoiled.mainsIndex}), V({19200, 1, 0}));

    LauncherLinkSettings broadcast;  // station 0 is no station to link
    ParseComfile("/dev/ttyS1\n9600\n801\n0\n0\n", broadcast);
    EXPECT_EQ(broadcast.station, 1);

    LauncherLinkSettings empty;
    empty.portName = "/dev/ttyS1";
    ParseComfile("", empty);
    // With no text at all even the port name is cleared and not kept.
    EXPECT_EQ(empty.portName, "");
    EXPECT_EQ(empty.baud, 0);
}

TEST(LauncherModelRead, RequestOfTheModelRegister) {
    uint8_t request[8];
    const uint16_t crc = BuildReadRequest(1, kModelRegister, 1, request);
    // Station, function 03, register and count, high byte first, then the checksum with its low
    // byte first: 0xCFBE is sent as BE CF.
    EXPECT_EQ(FrameText({request, request + 8}), "01 03 25 2F 00 01 BE CF");
    EXPECT_EQ(crc, 0xCFBE);
    // Only the low byte of the station fits the frame, so 0x10A goes out as 0A. The comparison
    // stops after six bytes, before the checksum.
    BuildReadRequest(0x10A, 0x0D00, 9, request);
    EXPECT_EQ(FrameText({request, request + 6}), "0A 03 0D 00 00 09");
}

// The whole code has to match, not just its high byte: 0x0100 gives 144, but 0x0101 gives 0, which
// stands for no program.
TEST(LauncherModelRead, ModelCodesChooseTheirSeries) {
    const struct {
        uint16_t code;
        int command;
    } cases[] = {
        {0x0100, 144}, {0x0110, 144}, {0x0200, 145}, {0x0500, 145}, {0x0300, 146},
        {0x0303, 146}, {0x0320, 146}, {0x0340, 146}, {0x03A0, 146}, {0x0400, 147},
        {0x0420, 147}, {0x0101, 0},   {0x0000, 0},   {0xFFFF, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(CommandForModel(c.code), c.command) << std::hex << c.code;
}

}  // namespace
