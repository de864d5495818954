// The R640 keypad as the user works it: opened from the INV menu, its keys
// clicked on the picture, its knob turned and FREQ.SET typed into and left by
// Return or Tab, all through the X server on the simulated drive. Judged by
// the drive's log and registers: what each key writes; what a key that the
// drive's settings refuse says, with nothing written; and, once the link is
// lost, that every key says the program is not linked and sends nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "linked_program.h"
#include "r640/monitor/ui/keypad_dlg.h"
#include "shared/ui/message_dialogs.h"
#include "support/gui/live_presses.h"
#include "support/gui/scripted_dialogs.h"
#include "support/gui/user_input.h"

using namespace r640;
namespace user = user_input;
using live_presses::kControlWord;
using live_presses::kFrequency;
using live_presses::WritesTo;

namespace {

constexpr uint16_t kSources = 0x0002;  // 00-02 to 00-06
constexpr uint16_t kLimits = 0x000C;   // 00-12 (upper), 00-13 (lower)
constexpr uint16_t kStatusWord = 0x2520;

// A press of the keypad: a key of the picture ("RUN", "STOP", "UP",
// "DOWN"), the knob turned from its middle to the right horizontal
// ("knob"), or `typed` in FREQ.SET left by "Return" or "Tab".
struct Press {
    const char* key;
    const char* typed = "";
};

// A box answered by the pointer on its one button: an error box's, which
// ends it as Cancel, or a message box's OK.
ScriptedDialogs::Answer AnswerByPointer(const std::string& picture) {
    return [picture](wxDialog* box) {
        return PressButton(dynamic_cast<CErrorDlg*>(box) ? wxID_CANCEL : wxID_OK, picture)(box);
    };
}

std::string Describe(const Press& press) {
    return *press.typed ? std::string(press.typed) + " then " + press.key : std::string(press.key);
}

class KeypadKeys : public LinkedProgram {
protected:
    // 00-02 and 00-05: run and frequency by communication, or by the
    // terminals; the limits in 0.01 Hz.
    void HoldSettings(bool commRun, bool commFrequency, uint16_t upper = 6000, uint16_t lower = 0) {
        sim.SetRegisters(kSources, {static_cast<uint16_t>(commRun ? 2 : 0), 0, 0,
                                    static_cast<uint16_t>(commFrequency ? 5 : 0), 0});
        sim.SetRegisters(kLimits, {upper, lower});
    }
    // The keypad opened from the INV menu; `act` works it once it has read
    // the drive's settings, and it is closed by its close box as the user
    // closes it.
    void WithKeypad(const std::function<void(CKeyPadDlg&)>& act) {
        UserOpens<CKeyPadDlg>([&] { return user::ChooseFromMenu(session.Frame(), "INV", "KeyPad"); },
                              [&](CKeyPadDlg& keypad) {
                                  ASSERT_TRUE(session.PumpUntil([&] { return keypad.State().dataReady; }))
                                      << "the keypad read the drive";
                                  act(keypad);
                                  ASSERT_TRUE(user::WaitUntilReady(keypad));
                                  ASSERT_TRUE(user::AskWindowManagerToClose(keypad));
                                  EXPECT_TRUE(user::WaitFor([&] { return !keypad.IsModal(); },
                                                            "the keypad to close"));
                              });
    }
    // The press made as the user makes it.
    static bool Make(CKeyPadDlg& keypad, const Press& press) {
        const std::string key = press.key;
        if (key == "knob") return user::DragAt(*keypad.Picture(), wxPoint(232, 193), wxPoint(264, 193));
        if (key == "Return" || key == "Tab") {
            return user::TypeInto(*keypad.FrequencyEdit(), press.typed) &&
                   user::PressKey(keypad, key == "Return" ? WXK_RETURN : WXK_TAB);
        }
        const struct {
            const char* name;
            wxPoint at;
        } keys[] = {{"RUN", {76, 274}}, {"STOP", {145, 274}}, {"UP", {76, 160}}, {"DOWN", {76, 219}}};
        for (const auto& k : keys) {
            if (key == k.name) return user::ClickAt(*keypad.Picture(), k.at);
        }
        ADD_FAILURE() << "no such press: " << key;
        return false;
    }
    // The press made; the one box it shows is answered, and its text returned.
    std::string Told(CKeyPadDlg& keypad, const Press& press, const std::string& picture) {
        const size_t shown = session.dialogs.texts.size();
        session.dialogs.Expect(AnswerByPointer("r640-keypad-" + picture + "-" + user::ScreenSizeText()));
        if (!Make(keypad, press)) return "(the press could not be made)";
        if (!session.PumpUntil(
                [&] { return session.dialogs.texts.size() > shown && session.dialogs.Pending() == 0; })) {
            return "(no box)";
        }
        return session.dialogs.texts.back();
    }
    // Writes to the control word and the frequency command since the log was cleared.
    std::vector<uint16_t> Writes(uint16_t reg) const { return WritesTo(sim, reg); }
    // Whether a tick of the keypad began after the request `from` of the log.
    bool TickedSince(size_t from) const {
        const auto log = sim.RequestLog();
        for (size_t n = from; n < log.size(); ++n) {
            if (live_presses::ReadFrom(log[n].bytes) == kStatusWord) return true;
        }
        return false;
    }
};

// Each key on a drive run and set by communication: RUN and STOP/RESET set
// and clear the run bit of the control word (nothing when it already
// holds), FREQ.SET writes the typed frequency on Return and when Tab takes
// the focus to the keypad's next control, the knob writes the frequency it
// points at, and UP and DOWN page the display, which alone writes nothing.
TEST_F(KeypadKeys, EachKeyWritesWhatItStandsForToTheDrive) {
    const struct {
        Press press;
        uint16_t wordBefore;
        uint16_t reg;
        std::vector<uint16_t> writes;
        int displayItem;  // the display's item after the press
    } cases[] = {
        {{"RUN"}, 0x0000, kControlWord, {0x0001}, 0},
        {{"RUN"}, 0x0001, kControlWord, {}, 0},
        {{"STOP"}, 0x0001, kControlWord, {0x0000}, 0},
        {{"STOP"}, 0x0000, kControlWord, {}, 0},
        {{"Return", "12.50"}, 0, kFrequency, {1250}, 0},
        {{"Tab", "7.5"}, 0, kFrequency, {750}, 0},
        {{"knob"}, 0, kFrequency, {5000}, 0},
        {{"UP"}, 0, kFrequency, {}, 1},
        {{"DOWN"}, 0, kFrequency, {}, 0},
        {{"DOWN"}, 0, kFrequency, {}, 8},
        {{"UP"}, 0, kFrequency, {}, 0},
    };
    StartLinked({1});
    HoldSettings(true, true);
    WithKeypad([&](CKeyPadDlg& keypad) {
        ASSERT_TRUE(session.PumpUntil([&] { return keypad.State().commFrequency; }));
        for (const auto& c : cases) {
            SCOPED_TRACE(Describe(c.press));
            sim.SetRegister(kControlWord, c.wordBefore);
            sim.SetRegister(kFrequency, 0);
            sim.ClearLog();
            ASSERT_TRUE(Make(keypad, c.press));
            const std::string key = c.press.key;
            if (key == "UP" || key == "DOWN") {
                EXPECT_TRUE(session.PumpUntil([&] { return keypad.DisplayChoice()->GetSelection() == c.displayItem; }))
                    << "the display shows item " << keypad.DisplayChoice()->GetSelection();
                EXPECT_EQ(keypad.FrequencyEdit()->IsEnabled(), c.displayItem == 0);
            }
            // The key's command ended: a tick began after its last request
            // to the register it stands for (its write, else its read).
            ASSERT_TRUE(session.PumpUntil([&] {
                const auto log = sim.RequestLog();
                size_t last = 0;
                for (size_t n = 0; n < log.size(); ++n) {
                    if (live_presses::ReadFrom(log[n].bytes) == c.reg || live_presses::IsWriteTo(log[n], c.reg))
                        last = n + 1;
                }
                return (last > 0 || c.writes.empty()) && TickedSince(last);
            })) << "the key's command ended";
            EXPECT_EQ(Writes(c.reg), c.writes);
            EXPECT_EQ(Writes(c.reg == kControlWord ? kFrequency : kControlWord), std::vector<uint16_t>{});
            if (!c.writes.empty()) {
                EXPECT_EQ(sim.GetRegister(c.reg), c.writes.back());
            }
        }
        EXPECT_TRUE(user::SaveScreen(ScreenshotPath("r640-keypad-keys-" + user::ScreenSizeText())));
    });
    EXPECT_TRUE(session.dialogs.texts.empty()) << testing::PrintToString(session.dialogs.texts);
}

// A key that the drive's settings refuse says why in one box and writes
// nothing: RUN and STOP/RESET while the run command does not come from
// communication (STOP adds that the drive may still run), FREQ.SET and the
// knob while the frequency command does not, and a frequency below the
// lower limit.
TEST_F(KeypadKeys, AKeyTheDrivesSettingsRefuseSaysWhyAndWritesNothing) {
    const struct {
        Press press;
        bool commRun;
        bool commFrequency;
        const char* told;
    } cases[] = {
        {{"RUN"}, false, true, "Run command source selection error!"},
        {{"STOP"},
         false,
         true,
         "Run command source selection error!\nThe drive did not confirm STOP: it may still be running."},
        {{"Return", "12.50"}, true, false, "Frequency command source selection error!"},
        {{"Tab", "12.50"}, true, false, "Frequency command source selection error!"},
        {{"knob"}, true, false, "Frequency command source selection error!"},
        {{"Return", "2"}, true, true, "Frequency value beyond the range!"},
        {{"Tab", "4.99"}, true, true, "Frequency value beyond the range!"},
    };
    StartLinked({1});
    for (const auto& c : cases) {
        SCOPED_TRACE(Describe(c.press));
        HoldSettings(c.commRun, c.commFrequency, 6000, 500);
        sim.SetRegister(kControlWord, 1);
        WithKeypad([&](CKeyPadDlg& keypad) {
            ASSERT_TRUE(session.PumpUntil([&] {
                return keypad.State().commRun == c.commRun && keypad.State().commFrequency == c.commFrequency;
            }));
            sim.ClearLog();
            EXPECT_EQ(Told(keypad, c.press, "refused-" + std::string(c.press.key)), c.told);
            // The keypad polls on; nothing was written.
            const size_t polled = sim.RequestLog().size();
            EXPECT_TRUE(session.PumpUntil([&] { return TickedSince(polled); })) << "the keypad polls on";
            EXPECT_EQ(Writes(kControlWord), std::vector<uint16_t>{});
            EXPECT_EQ(Writes(kFrequency), std::vector<uint16_t>{});
        });
        EXPECT_EQ(session.dialogs.texts.size(), 1u) << testing::PrintToString(session.dialogs.texts);
        session.dialogs.texts.clear();
    }
}

// The drive falls silent while the keypad polls: one message tells the
// time-out and the station dropped, and the link ends. Then every key says
// that the program is not linked and sends nothing, before any check of
// the drive's settings that it read earlier: whether those put run and
// frequency on communication or not.
TEST_F(KeypadKeys, AfterTheLinkIsLostEveryKeySaysTheProgramIsNotLinked) {
    const Press presses[] = {{"RUN"}, {"STOP"}, {"knob"}, {"Return", "12.50"}, {"Tab", "7.5"}};
    StartLinked({1});
    for (const bool byCommunication : {true, false}) {
        SCOPED_TRACE(byCommunication ? "run and frequency by communication" : "by the terminals");
        // Linked again: the lost link closed the line.
        sim.ClearFaults();
        CTransportHolder& transport = session.Frame().Transport();
        if (!transport.IsOpen()) {
            ASSERT_TRUE(transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048));
        }
        transport.SetReplyTimeout(kReplyPatienceMs);
        session.Frame().Fields().m_stations = {1};
        session.Frame().Fields().m_bLinked = 1;
        HoldSettings(byCommunication, byCommunication);
        WithKeypad([&](CKeyPadDlg& keypad) {
            ASSERT_TRUE(session.PumpUntil([&] { return keypad.State().commFrequency == byCommunication; }));
            session.dialogs.Expect(AnswerByPointer("r640-keypad-link-lost-" + user::ScreenSizeText()));
            session.Frame().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
            sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
            ASSERT_TRUE(session.PumpUntil([&] {
                return keypad.PollFailed() && session.dialogs.Pending() == 0 &&
                       !session.Frame().IsCheckingStations();
            }));
            ASSERT_EQ(session.dialogs.texts.size(), 1u) << testing::PrintToString(session.dialogs.texts);
            EXPECT_EQ(session.dialogs.texts[0], "TimeOut!\nThe station num 1 communcation error!");
            ASSERT_EQ(session.Frame().Fields().m_bLinked, 0);
            const size_t logged = sim.RequestLog().size();
            for (const Press& press : presses) {
                SCOPED_TRACE(Describe(press));
                EXPECT_EQ(Told(keypad, press, "unlinked-" + std::string(press.key)),
                          "It is not connect with inverter!");
            }
            session.Pump();
            EXPECT_EQ(sim.RequestLog().size(), logged) << "nothing was sent";
            EXPECT_EQ(session.dialogs.texts.size(), 1 + std::size(presses))
                << testing::PrintToString(session.dialogs.texts);
        });
        session.dialogs.texts.clear();
    }
}

}  // namespace
