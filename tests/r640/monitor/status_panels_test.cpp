// The R640 monitor status panels: lamps and values of the status word, the
// fault texts, the terminal lamps, and the polls against the simulated drive.
#include "r640/monitor/status_panels.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "live_support.h"
#include "shared/link/write_fate.h"
#include "support/frame_text.h"

using namespace r640;

namespace {

// Orders lamps by y, then x, so that a comparison tells which lamps are lit and not in which order
// the panel added them. The vector is taken by value, so the frame's own list stays as it was.
std::vector<PictureBitmap> Sorted(std::vector<PictureBitmap> bitmaps) {
    std::sort(bitmaps.begin(), bitmaps.end(), [](const PictureBitmap& a, const PictureBitmap& b) {
        return std::tie(a.y, a.x) < std::tie(b.y, b.x);
    });
    return bitmaps;
}

std::string TextAt(const PictureFrame& frame, int x, int y) {
    const PictureText* text = frame.TextAt(x, y);
    return text ? text->text : "<none>";
}

TEST(StatusPanel, LampsOfTheStatusWord) {
    constexpr PictureBitmap ready{kBmpLampGreen, 143, 117}, fault{kBmpLampRed, 143, 141},
        stop{kBmpLampOrange, 143, 165}, run{kBmpLampRed, 143, 189}, forward{kBmpLampGreen, 143, 213},
        reverse{kBmpLampGreen, 143, 237}, faultCode{kBmpLampRed, 497, 117};
    // Bit 0 chooses run over stop and bit 1 reverse over forward, so one lamp of each pair is lit
    // even for word 0. 0x0005 is bits 0 and 2: run and ready. 0x000A is bits 1 and 3: reverse, and
    // a fault that lights two lamps, with stop lit because bit 0 is clear.
    const struct {
        uint16_t word;
        std::vector<PictureBitmap> lamps;
    } cases[] = {
        {0x0000, {stop, forward}},
        {0x0005, {ready, run, forward}},
        {0x000A, {faultCode, fault, stop, reverse}},
        {0xFFF0, {stop, forward}},  // the other bits show nothing
    };
    for (const auto& c : cases) {
        StatusValues values;
        values.status = c.word;
        EXPECT_EQ(Sorted(StatusPanelFrame(values, true).bitmaps), Sorted(c.lamps)) << std::hex << c.word;
        EXPECT_TRUE(StatusPanelFrame(values, false).bitmaps.empty()) << "no lamps before Start or Stop";
    }
}

TEST(StatusPanel, ValuesAndFaultTexts) {
    // The eight words stand in register order from 0x2520, but the panel shows them in another:
    // the last word, 0x0096 = 150, appears as "15.0" above the voltage 2205, "220.5". The scale
    // differs by value: 6000 has two decimals, "60.00", and 311 has none.
    const StatusValues values = DecodeStatusBlock({0x0005, 0x0012, 0x0041, 6000, 4999, 2205, 311, 0x0096});
    // The flag holds back only the lamps; the values and fault texts are drawn with it false as
    // well.
    const PictureFrame frame = StatusPanelFrame(values, false);
    EXPECT_EQ(TextAt(frame, 376, 119), "60.00");
    EXPECT_EQ(TextAt(frame, 376, 142), "49.99");
    EXPECT_EQ(TextAt(frame, 376, 167), "15.0");
    EXPECT_EQ(TextAt(frame, 376, 191), "220.5");
    EXPECT_EQ(TextAt(frame, 376, 215), "311");
    EXPECT_EQ(TextAt(frame, 608, 142), "oC-C");
    EXPECT_EQ(TextAt(frame, 42, 325), "Over-current at fixed speed");
    EXPECT_EQ(frame.TextAt(608, 142)->rgb, kFaultColour);
    EXPECT_EQ(frame.TextAt(376, 119)->rgb, kValueColour);

    const PictureFrame idle = StatusPanelFrame({}, false);
    EXPECT_EQ(TextAt(idle, 376, 119), "0.00");
    EXPECT_EQ(TextAt(idle, 376, 215), "0");
    EXPECT_EQ(TextAt(idle, 608, 142), "-") << "code 0 shows a dash";
    EXPECT_EQ(TextAt(idle, 42, 325), "<none>");

    StatusValues unknown;
    // Unlike code 0, an unlisted code does not even get the dash.
    unknown.faultCode = 5;
    const PictureFrame none = StatusPanelFrame(unknown, true);
    EXPECT_EQ(TextAt(none, 608, 142), "<none>") << "a code the table lacks shows nothing";
    EXPECT_EQ(TextAt(none, 42, 325), "<none>");
}

TEST(TerminalPanel, LampsOfTheTerminalWord) {
    // Six bits of the word have a lamp. 0x0041 sets bits 0 and 6 and lights two; bit 5, alone in
    // 0x0020, has none.
    const struct {
        uint16_t word;
        std::vector<int> xs;
    } cases[] = {
        {0x0041, {305, 251}},
        {0x0020, {}},
        {0xFFFF, {305, 335, 365, 395, 425, 251}},
    };
    for (const auto& c : cases) {
        std::vector<PictureBitmap> expected;
        for (int x : c.xs) expected.push_back({kBmpLampGreen, x, 320});
        EXPECT_EQ(Sorted(TerminalPanelFrame(c.word, true).bitmaps), Sorted(expected)) << std::hex << c.word;
        EXPECT_TRUE(TerminalPanelFrame(c.word, false).bitmaps.empty());
    }
}

TEST(StatusPanel, PollsReadTheirRegistersPaced) {
    LiveDrive drive;
    drive.sim.SetRegisters(0x2520, {0x0005, 0x0012, 0x0041, 6000, 4999, 2205, 311, 0x0096});
    StatusValues values;
    EXPECT_TRUE(PollStatusPanel(drive.port, 1, values).Ok(0x03));
    EXPECT_EQ(values.faultCode, 0x0012);
    EXPECT_EQ(values.outCurrent, 0x0096);
    uint16_t terminals = 0;
    EXPECT_TRUE(PollTerminalPanel(drive.port, 1, terminals).Ok(0x03));
    EXPECT_EQ(terminals, 0x0041);
    // The status poll is one read of 8 registers from 0x2520; the terminal poll reads the single
    // register 0x2522, which also lies inside that block.
    EXPECT_EQ(drive.Frames(),
              (std::vector<std::string>{"01 03 25 20 00 08 4E CA", "01 03 25 22 00 01 2F 0C"}));
    EXPECT_EQ(drive.transport.pacedSends, 2);

    drive.ExpectTimeouts();
    drive.sim.InjectFault({.kind = drivesim::FaultKind::Silence});
    // The copy is taken after a good poll, so the fault code to keep is 0x0012 and not the default
    // 0, which a cleared struct would also show.
    const StatusValues before = values;
    const RegisterResult result = PollStatusPanel(drive.port, 1, values);
    EXPECT_EQ(JudgeLiveReply(result, 0x03).message, "TimeOut!");
    EXPECT_EQ(values.faultCode, before.faultCode) << "a failed poll keeps the values";
}

// A failure is told by the cause the link found (a busy line, another
// device heard while the reply was awaited, the connection closed), as the
// program's other commands tell it; else by its kind.
TEST(LiveReply, JudgementsOfOneExchange) {
    // The table must be loaded before the lookups below, which supply the expected texts of the
    // cases.
    ASSERT_TRUE(LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-writes.txt"));
    const std::string lineBusy = LoadString(kStrLineBusy);
    const std::string otherTalker = LoadString(kStrOtherTalker);
    // An exception arrives as a reply, kind 0, and is known by its function byte: 0x03 with bit
    // 0x80 set is 0x83. Another talker outranks both the CRC and the timeout text. Kind 3 needs
    // the reason to tell its three causes apart, and the unknown kind 7 fails with an empty
    // message.
    const struct {
        int kind;
        uint8_t function;
        ExchangeReason reason;
        bool talker;
        bool ok;
        std::string message;
    } cases[] = {
        {0, 0x03, ExchangeReason::Ok, false, true, ""},
        {0, 0x83, ExchangeReason::Exception, false, false, "Communication error!"},
        {1, 0x03, ExchangeReason::CrcError, false, false, "CRC parity error!"},
        {1, 0x03, ExchangeReason::CrcError, true, false, otherTalker},
        {2, 0, ExchangeReason::Timeout, false, false, "TimeOut!"},
        {2, 0, ExchangeReason::Timeout, true, false, otherTalker},
        {3, 0, ExchangeReason::ReadFailed, false, false, "Communication error!"},
        {3, 0, ExchangeReason::LineBusy, false, false, lineBusy},
        {3, 0, ExchangeReason::LinkClosed, false, false, LoadString(kStrLinkClosed)},
        {7, 0, ExchangeReason::Ok, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + ExchangeReasonText(c.reason) + (c.talker ? ", talker" : ""));
        RegisterResult result{c.kind, c.function, 0};
        result.reason = c.reason;
        result.otherTalker = c.talker;
        const LiveReply reply = JudgeLiveReply(result, 0x03);
        EXPECT_EQ(reply.ok, c.ok);
        EXPECT_EQ(reply.message, c.message);
        // The same failure is told again through the link's own result type, so that both paths
        // must give one text.
        ExchangeResult lost;
        lost.errType = c.kind;
        lost.reason = c.reason;
        lost.otherTalker = c.talker;
        // Replies are left out because an exception shows in the function byte, which is not
        // passed on here.
        if (c.kind != ErrTypeReply) {
            EXPECT_EQ(LiveFailureText(lost), c.message) << "a poll's failure";
        }
    }
}

}  // namespace
