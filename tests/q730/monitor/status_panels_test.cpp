// The lamp panels: their polls against the simulated drive and the pictures
// they draw from what they read.
#include "q730/monitor/status_panels.h"

#include <gtest/gtest.h>

#include "monitor_test_support.h"
#include "q730/link/link_strings.h"
#include "q730/link/monitor_item_name.h"
#include "shared/base/string_table.h"

namespace {

using drivesim::FaultKind;

TEST(StatusPanel, StatusLampsShowOnlyWhilePolling) {
    StatusPanelValues values;
    // The first two rows differ only in bit 1, which turns the lamp at y 102 from green to red.
    // 0x0105 has bits 0, 2 and 8 set and bit 1 clear, so that lamp stays green while the other
    // three light up. The last row repeats 0x0002 with polling off: even the red lamp goes, and
    // only the background stays.
    const struct {
        uint16_t word;
        bool running;
        std::optional<int> at78, at102, at128, at361x80;
    } cases[] = {
        {0x0002, true, std::nullopt, kBmpLampRed, std::nullopt, std::nullopt},
        {0x0000, true, std::nullopt, kBmpLampGreen, std::nullopt, std::nullopt},
        {0x0105, true, kBmpLampRed, kBmpLampGreen, kBmpLampOrange, kBmpLampOrange},
        {0x0002, false, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        values.statusWord = c.word;
        const PictureFrame frame = StatusPanelFrame(values, c.running, 600);
        EXPECT_EQ(frame.background, kBmpStatusPanel);
        EXPECT_EQ(frame.BitmapAt(154, 78), c.at78) << std::hex << c.word;
        EXPECT_EQ(frame.BitmapAt(154, 102), c.at102) << std::hex << c.word;
        EXPECT_EQ(frame.BitmapAt(154, 128), c.at128) << std::hex << c.word;
        EXPECT_EQ(frame.BitmapAt(361, 80), c.at361x80) << std::hex << c.word;
    }
}

TEST(StatusPanel, ValuesAndFaultTexts) {
    // Index i stands for register 0x2520 + i, the same block of 14 that one status poll reads.
    std::array<uint16_t, 14> registers{};
    registers[1] = 2;      // fault code
    registers[3] = 5050;   // 0x2523
    registers[4] = 65535;  // 0x2524, unsigned
    registers[6] = 5401;   // 0x2526
    registers[8] = 1500;   // 0x2528
    registers[9] = 5;      // 0x2529
    registers[12] = 1234;  // 0x252C
    const StatusPanelValues values = DecodeStatusRegisters(registers);
    // The 01-02 value moves the decimal point: 5050 reads 50.50 at 600 but 505.0 at 4000. 65535
    // must give 655.35, as a signed reading would turn negative, and the 5 in 0x2529 is drawn in
    // binary as 101.
    const struct {
        int p0102;
        int y;
        const char* text;
    } cases[] = {
        {600, 80, "50.50"}, {4000, 80, "505.0"}, {600, 105, "655.35"}, {600, 131, "540.1"},
        {600, 179, "1500"}, {600, 203, "101"},   {600, 226, "12.34"},  {600, 249, "0.00"},
    };
    for (const auto& c : cases) {
        // Polling is off here, yet the value texts must still be drawn, unlike the lamps.
        const PictureFrame frame = StatusPanelFrame(values, false, c.p0102);
        const PictureText* text = frame.TextAt(579, c.y);
        ASSERT_NE(text, nullptr) << c.y;
        EXPECT_EQ(text->text, c.text) << c.y;
        EXPECT_EQ(text->rgb, 0x0000FFu);
    }
    MonitorDrive drive;  // loads the fault names
    const struct {
        uint16_t code;
        uint32_t rgb;  // 1: no text
    } faults[] = {{0, 0x00FF00}, {2, 0xFF0000}, {38, 0xFF0000}, {30, 1}};
    for (const auto& f : faults) {
        StatusPanelValues v;
        v.faultCode = f.code;
        const PictureFrame frame = StatusPanelFrame(v, true, 600);
        const PictureText* text = frame.TextAt(74, 373);
        if (f.rgb == 1) {
            EXPECT_EQ(text, nullptr) << f.code;
            // Code 30 draws no text, so the ASSERT_NE below would end the test on it.
            continue;
        }
        ASSERT_NE(text, nullptr) << f.code;
        EXPECT_EQ(text->text, MonitorItemName(f.code));
        EXPECT_EQ(text->rgb, f.rgb) << f.code;
    }
}

TEST(TerminalPanel, LampsForSetBits) {
    // 0x0021 has bits 0 and 5 set and 0x0006 bits 1 and 2, which makes four lamps. Comparing whole
    // vectors also pins their order and rules out extra ones.
    const PictureFrame frame = TerminalPanelFrame({0x0021, 0x0006});
    EXPECT_EQ(frame.background, kBmpTerminalPanel);
    const std::vector<PictureBitmap> lamps(frame.bitmaps.begin(), frame.bitmaps.end());
    EXPECT_EQ(lamps, (std::vector<PictureBitmap>{{kBmpLampGreen, 303, 320},
                                                 {kBmpLampGreen, 453, 320},
                                                 {kBmpLampGreen, 223, 320},
                                                 {kBmpLampGreen, 252, 320}}));
}

TEST(StatusPanels, PollTheDriveAndStopOnAFailure) {
    MonitorDrive drive;
    drive.link.sim.SetRegisters(0x2520, {0x0003, 0, 0x0041, 5000, 2500, 0, 0, 0, 0, 0x0005});
    StatusPanelValues status;
    TerminalPanelValues terminals;
    ASSERT_TRUE(PollStatusPanel(drive.port, 1, status));
    ASSERT_TRUE(PollTerminalPanel(drive.port, 1, terminals));
    // A status poll costs two requests, 01-02 first and then the 14 registers from 0x2520. The
    // terminal poll needs one, eight registers from 0x2522 to 0x2529, whose first and last words
    // are the inputs and outputs checked below.
    EXPECT_EQ(drive.link.Frames(),
              (std::vector<std::string>{"01 03 01 02 00 01 24 36", "01 03 25 20 00 0E CE C8",
                                        "01 03 25 22 00 08 EF 0A"}));
    EXPECT_EQ(status.statusWord, 3);
    EXPECT_EQ(status.values[1], 2500);
    EXPECT_EQ(terminals.inputs, 0x41);
    EXPECT_EQ(terminals.outputs, 5);

    drive.link.ExpectTimeoutsOnlyAtFaults();
    // Skipping one reply lets the 01-02 read succeed, so the silence hits the block read and the
    // poll fails halfway.
    drive.link.sim.InjectFault({.kind = FaultKind::Silence, .skip = 1});
    EXPECT_FALSE(PollStatusPanel(drive.port, 1, status));
    EXPECT_EQ(drive.link.state.lastError, LoadString(kStrTimeout));
    EXPECT_EQ(status.statusWord, 3) << "a failed poll keeps the last values";
    drive.link.sim.InjectFault({FaultKind::Exception, 2});
    EXPECT_FALSE(PollTerminalPanel(drive.port, 1, terminals));
    // A drive that answers with an exception is told as a communication error, not as the time-out
    // that silence gives.
    EXPECT_EQ(drive.link.state.lastError, LoadString(kStrCommError));
}

}  // namespace
