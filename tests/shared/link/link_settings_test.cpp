// The connection dialog's rules: its radios as InitComm arguments, the module
// list's selection and caption, the typed IPv4 address; and the Ethernet device
// list file it keeps.
#include "shared/link/link_settings.h"

#include <gtest/gtest.h>

#include "shared/base/program_folder.h"
#include "shared/link/device_list_file.h"
#include "support/test_folder.h"

namespace {

TEST(LinkSettings, RadiosBecomeTheArgumentsOfInitComm) {
    struct Case {
        int baud, dataBits, parity, stopBits;
        uint32_t rate;
        uint8_t bits, parityValue;
        float stop;
    };
    // The parity index is not the parity value: indexes 0, 1 and 2 become 2, 1 and 0. Data bits
    // index 0 gives 7 and 1 gives 8; stop bits index 0 gives 1.0 and 1 gives 2.0. In the last case
    // each index is out of range and falls back on its own default.
    const Case cases[] = {
        {4, 0, 1, 1, 19200, 7, 1, 2.0f},                                  // 19200, 7 bits, odd, 2 stop bits
        {3, 1, 2, 0, 9600, 8, 0, 1.0f},                                   // the defaults: 9600 8N1
        {0, 1, 0, 0, 1200, 8, 2, 1.0f},                                   // even parity is passed as 2
        {5, 1, 2, 0, 38400, 8, 0, 1.0f}, {9, 7, 5, 4, 9600, 8, 0, 1.0f},  // indexes no list has: the defaults
    };
    for (const Case& c : cases) {
        PortSettings settings;
        settings.portName = "/dev/ttyUSB1";
        settings.baudIndex = c.baud;
        settings.dataBitsIndex = c.dataBits;
        settings.parityIndex = c.parity;
        settings.stopBitsIndex = c.stopBits;
        const LinkOpenArguments args = MapLinkSettings(settings);
        EXPECT_EQ(args.port, "/dev/ttyUSB1");
        EXPECT_EQ(args.baud, c.rate) << c.baud;
        EXPECT_EQ(args.dataBits, c.bits) << c.dataBits;
        EXPECT_EQ(args.parity, c.parityValue) << c.parity;
        EXPECT_EQ(args.stopBits, c.stop) << c.stopBits;
    }
    // A program with its own rates (four of them).
    const uint32_t rates[] = {4800, 9600, 19200, 38400};
    PortSettings settings;
    settings.baudIndex = 0;
    EXPECT_EQ(MapLinkSettings(settings, rates).baud, 4800u);
}

// The braces fill the fields in the order MAC, IP, name, address, so this helper depends on the
// order in which EthernetDevice declares them. Names start empty.
std::vector<EthernetDevice> Modules(std::initializer_list<const char*> macs) {
    std::vector<EthernetDevice> modules;
    for (const char* mac : macs) modules.push_back({mac, "127.0.0.1", "", {}});
    return modules;
}

// FindModuleByPrefix gives the index of the first match, so "00-20-4A", which fits both modules,
// yields 0, and -1 means no match. SelectModule falls back on the first module instead and gives
// -1 only for an empty list.
TEST(LinkSettings, ModulesAreChosenByTheStartOfTheirMacIgnoringCase) {
    const auto modules = Modules({"00-20-4a-14-01-17", "00-20-4a-14-01-18"});
    EXPECT_EQ(FindModuleByPrefix(modules, "00-20-4A-14-01-18"), 1);
    EXPECT_EQ(FindModuleByPrefix(modules, "00-20-4A"), 0);
    EXPECT_EQ(FindModuleByPrefix(modules, "11"), -1);
    EXPECT_EQ(SelectModule(modules, "11"), 0);
    EXPECT_EQ(SelectModule({}, ""), -1);
    EthernetDevice named = modules[0];
    EXPECT_EQ(ModuleCaption(named), "127.0.0.1");
    named.name = "Pump 3";
    EXPECT_EQ(ModuleCaption(named), "127.0.0.1(Pump 3)");
}

// Leading zeros are accepted, as in 10.0.0.001. Blanks at either end, a sign, an empty part, and
// too few or too many parts are refused.
TEST(LinkSettings, AnAddressIsFourDottedNumbersUpTo255) {
    for (const char* good : {"192.168.1.20", "0.0.0.0", "255.255.255.255", "10.0.0.001"})
        EXPECT_TRUE(IsDottedIpv4(good)) << good;
    for (const char* bad : {"", "192.168.1", "192.168.1.20.", "192.168.1.256", "1.2.3.4.5", "a.b.c.d",
                            " 1.2.3.4", "1..3.4", "1.2.3.-4", "1234.1.1.1", "1.2.3.4 "})
        EXPECT_FALSE(IsDottedIpv4(bad)) << bad;
}

// The file has the port, the saved MAC and the count on a line each, then two lines per module:
// MAC and name. An empty name is written as a single blank, so the pairs keep their two lines.
TEST(DeviceListFile, TwoModulesTheSecondNamed) {
    auto found = Modules({"00-20-4a-14-01-17", "00-20-4a-14-01-18"});
    found[1].name = "Line 2";
    DeviceListFile file{"TCPIP", "00-20-4a-14-01-18", ModulesToSave(found, {})};
    EXPECT_EQ(FormatDeviceList(file),
              "TCPIP\n00-20-4a-14-01-18\n2\n00-20-4a-14-01-17\n \n00-20-4a-14-01-18\nLine 2\n");
    // A serial port: no module line, and no count without modules.
    EXPECT_EQ(FormatDeviceList({"/dev/ttyS0", "ignored", {}}), "/dev/ttyS0\n");
}

TEST(DeviceListFile, ReadingGivesTheSavedModuleAndTheNames) {
    struct Case {
        const char* name;
        const char* text;
        const char* saved;
        size_t modules;
    };
    // A serial port has no line for a saved MAC, so its count comes second. The count is only an
    // upper limit: of the 99 announced, one pair is complete, and the last MAC is dropped for want
    // of a name line. A negative count reads as no modules, and carriage returns are not kept in
    // the values.
    const Case cases[] = {
        {"Whole", "TCPIP\naa-bb\n2\naa-bb\n \ncc-dd\nLine 2\n", "aa-bb", 2},
        {"Serial", "/dev/ttyS0\n1\naa-bb\nPump\n", "", 1},
        {"ThreeBytes", "TC\n", "", 0},
        {"CountPastTheEnd", "TCPIP\naa-bb\n99\naa-bb\nPump\ncc-dd\n", "aa-bb", 1},
        {"NegativeCount", "TCPIP\naa-bb\n-3\naa-bb\nPump\n", "aa-bb", 0},
        {"CarriageReturns", "TCPIP\r\naa-bb\r\n1\r\naa-bb\r\nPump\r\n", "aa-bb", 1},
        {"Empty", "", "", 0},
    };
    for (const Case& c : cases) {
        const DeviceListFile file = ParseDeviceList(c.text);
        EXPECT_EQ(file.savedDevice, c.saved) << c.name;
        EXPECT_EQ(file.modules.size(), c.modules) << c.name;
    }
    const DeviceListFile whole = ParseDeviceList(cases[0].text);
    EXPECT_EQ(whole.modules[0].second, "") << "a single blank is no name";
    EXPECT_EQ(whole.modules[1].second, "Line 2");
}

// NameModules has to run before ModulesToSave, which takes the names from the found list. The
// result holds the found modules in search order, then the earlier ones that were not found: bb,
// cc, aa. The module bb is in both lists but is saved once.
TEST(DeviceListFile, NamesOfModulesNotFoundNowAreKept) {
    const DeviceListFile previous = ParseDeviceList("TCPIP\naa\n2\naa\nPump\nbb\nFan\n");
    auto found = Modules({"bb", "cc"});
    NameModules(found, previous);
    EXPECT_EQ(found[0].name, "Fan");
    EXPECT_EQ(found[1].name, "");
    const auto saved = ModulesToSave(found, previous);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0], (std::pair<std::string, std::string>{"bb", "Fan"}));
    EXPECT_EQ(saved[1], (std::pair<std::string, std::string>{"cc", ""}));
    EXPECT_EQ(saved[2], (std::pair<std::string, std::string>{"aa", "Pump"}));
}

// Loading falls back on the program folder while the user's folder has no such file. Saving writes
// to the user's folder and leaves the program's file as it was, and the next load takes the user's
// file.
TEST(DeviceListFile, KeptInTheUsersFolder) {
    TestFolder program;
    TestFolder user;
    SetProgramFolder(program.Path() + "/");
    SetUserSettingsFolder(user.Path() + "/");
    program.Write("wx4comfile.ini", "/dev/ttyS3\n");
    DeviceListFile read;
    ASSERT_TRUE(LoadDeviceList(read, "wx4comfile.ini"));
    EXPECT_EQ(read.portName, "/dev/ttyS3") << "the program folder's file as the defaults";
    const DeviceListFile file{"TCPIP", "aa", {{"aa", "Pump"}}};
    ASSERT_TRUE(SaveDeviceList(file, "wx4comfile.ini"));
    EXPECT_EQ(user.Read("wx4comfile.ini"), "TCPIP\naa\n1\naa\nPump\n");
    EXPECT_EQ(program.Read("wx4comfile.ini"), "/dev/ttyS3\n");
    ASSERT_TRUE(LoadDeviceList(read, "wx4comfile.ini"));
    EXPECT_EQ(read.savedDevice, "aa");
    // The folders are set for the whole process, so they are reset here to keep later tests from
    // using these two.
    SetProgramFolder("");
    SetUserSettingsFolder("");
}

}  // namespace
