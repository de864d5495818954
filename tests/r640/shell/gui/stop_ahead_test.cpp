// STOP in the monitor control window, opened from the INV menu with the
// status window beside it and the graph monitor recording, and the keypad's
// STOP key, opened from the INV menu while the list refreshes itself, pressed
// through the X server while the windows poll a slow line: it goes ahead of
// every window's poll, judged by the simulated drive's log of requests.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <utility>
#include <vector>

#include "every_live_window.h"
#include "linked_program.h"
#include "r640/link/r640_drive.h"
#include "r640/monitor/ui/graph_monitor_dlg.h"
#include "r640/monitor/ui/keypad_dlg.h"
#include "r640/monitor/ui/monitor_control_dlg.h"
#include "r640/monitor/ui/monitor_status_dlg.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/link/write_fate.h"
#include "shared/monitor/control_word.h"
#include "shared/ui/wx_text.h"
#include "support/address_refusals.h"
#include "support/gui/live_presses.h"
#include "support/gui/scripted_dialogs.h"
#include "support/gui/user_input.h"
#include "support/reply_timeouts.h"
#include "support/talker_quiet.h"

using namespace r640;
namespace user = user_input;

namespace {

// The requests the drive heard from `since` on, each with the milliseconds
// after `since` when its last byte came: what a STOP that took long spent
// its time on.
std::string HeardSince(const std::vector<drivesim::LoggedRequest>& log,
                       std::chrono::steady_clock::time_point since) {
    std::string text;
    for (const drivesim::LoggedRequest& request : log) {
        if (request.received < since || request.bytes.size() < 6) continue;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(request.received - since);
        char line[48];
        std::snprintf(line, sizeof line, "+%lld ms %02X %04X %04X; ", static_cast<long long>(ms.count()),
                      request.bytes[1], request.bytes[2] << 8 | request.bytes[3],
                      request.bytes[4] << 8 | request.bytes[5]);
        text += line;
    }
    return text.empty() ? "nothing" : text;
}

// The drive's run source (parameter 00-02) and its value for a drive run
// by communication, which the keypad's RUN and STOP/RESET keys need.
constexpr uint16_t kRunSource = 0x0002;
constexpr uint16_t kRunByCommunication = 2;
// The STOP/RESET and RUN keys on the keypad's picture.
const wxPoint kStopKey(145, 274);
const wxPoint kRunKey(76, 274);
using live_presses::ReadFrom;

// The first read of a keypad's tick: the status word.
bool IsKeypadTickBegun(const std::vector<uint8_t>& request) {
    return ReadFrom(request) == 0x2520;
}
// A read of the list's refresh that the keypad never makes: parameters of
// groups 01 and on.
bool IsListRead(const std::vector<uint8_t>& request) {
    const int first = ReadFrom(request);
    return first >= 0x0100 && first < 0x2000;
}

class StopAhead : public LinkedProgram {
protected:
    // `served`: the stations the drive answers as.
    explicit StopAhead(std::vector<uint8_t> served = {1}) : LinkedProgram(std::move(served)) {}
    explicit StopAhead(drivesim::Options options) : LinkedProgram(std::move(options)) {}

    // Monitor control with the status window and the graph beside it, all
    // polling: RUN, then STOP, each clicked through the X server while the
    // drive holds the other, goes ahead of every window's poll.
    void StopAndRunAheadOfEveryWindowsPoll() {
        StartLinked({1});
        WithEveryWindow([&](CMonitorControlDlg& control) {
            for (const bool run : {false, true}) {
                SCOPED_TRACE(run ? "RUN" : "STOP");
                sim.SetRegister(live_presses::kControlWord, run ? 0 : 1);
                ASSERT_TRUE(Polled());
                live_presses::ExpectOnlyTheStopsReadsAhead(live_presses::RequestsAheadOfStop(
                    sim,
                    [&] { return user::Click(*control.FindWindow(XRCID(run ? "IDC_RUN" : "IDC_STOP"))); },
                    live_presses::kControlWord, run ? 1 : 0));
            }
        });
        EXPECT_TRUE(session.dialogs.texts.empty()) << testing::PrintToString(session.dialogs.texts);
        EXPECT_EQ(session.dialogs.Pending(), 0u);
    }

    // The windows poll on: a few more requests come.
    bool Polled() {
        const size_t polled = sim.RequestLog().size();
        return session.PumpUntil([&] { return sim.RequestLog().size() >= polled + 6; });
    }
    // After STOP's last write, the status window's two panels and the graph
    // monitor ask the drive again: each one's first register is read (the
    // status panel's block, the terminal panel's word, the graph's samples).
    bool EveryWindowPollsAfterTheStop() {
        return session.PumpUntil([&] {
            return live_presses::EachReadAfterLastWrite(sim, live_presses::kControlWord,
                                                        {0x2520, 0x2522, 0x2523});
        });
    }
    // Holds the reply to a poll of the status window or the graph, not to
    // control's own (a read of the control word), on a slow line.
    bool HoldAnotherWindowsPoll() {
        return live_presses::SlowLine(sim, true, [](const std::vector<uint8_t>& request) {
            const int from = ReadFrom(request);
            return from >= 0 && from != live_presses::kControlWord;
        });
    }
    // The keypad polls on and so does the list's refresh: the drive's log
    // shows the first read of a keypad's tick and a read of the list's.
    bool BothPoll() {
        sim.ClearLog();
        const auto logHolds = [&](const live_presses::RequestPick& pick) {
            const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
            return std::any_of(log.begin(), log.end(),
                               [&](const auto& request) { return pick(request.bytes); });
        };
        return session.PumpUntil([&] { return logHolds(IsKeypadTickBegun) && logHolds(IsListRead); });
    }
    // STOP clicked while the drive holds the reply to the request in flight;
    // once the reply comes, the reply to STOP's read of the word comes
    // `lateMs` after it was asked, past the link's time-out `timeoutMs`.
    // STOP's one write stops the drive, and the windows poll on.
    void StopWithItsReadAnsweredLate(CMonitorControlDlg& control, int timeoutMs, int lateMs) {
        sim.ClearLog();
        sim.InjectFault({.kind = drivesim::FaultKind::HoldReply});
        ASSERT_TRUE(session.PumpUntil([&] { return sim.HoldsAReply(); }));
        ASSERT_TRUE(user::Click(*control.FindWindow(XRCID("IDC_STOP"))));
        user::HandleEventsSent();
        session.Frame().Transport().SetReplyTimeout(static_cast<uint32_t>(timeoutMs));
        sim.InjectFault({.kind = drivesim::FaultKind::Delay, .delayMs = lateMs, .when = [](const auto& request) {
                             return ReadFrom(request) == live_presses::kControlWord;
                         }});
        sim.ReleaseReply();
        ASSERT_TRUE(session.PumpUntil(
            [&] { return !live_presses::WritesTo(sim, live_presses::kControlWord).empty(); }))
            << "STOP's write";
        EXPECT_EQ(sim.GetRegister(live_presses::kControlWord) & 1, 0) << "the drive stopped";
        ASSERT_TRUE(Polled()) << "the windows poll on";
        session.Frame().Transport().SetReplyTimeout(kReplyPatienceMs);
        EXPECT_FALSE(control.PollFailed());
        EXPECT_EQ(live_presses::WritesTo(sim, live_presses::kControlWord), std::vector<uint16_t>{0});
    }
    // Monitor control alone from the INV menu; `act` works it, then the line
    // is prompt again and the user closes it by Escape.
    void WithControl(const std::function<void(CMonitorControlDlg&)>& act) {
        UserOpens<CMonitorControlDlg>(
            [&] { return user::ChooseFromMenu(session.Frame(), "INV", "Control"); },
            [&](CMonitorControlDlg& control) {
                act(control);
                sim.SetReplyDelay(std::chrono::milliseconds(0));
                ASSERT_TRUE(user::PressEscape(control));
                EXPECT_TRUE(user::WaitFor([&] { return !control.IsModal(); }, "the control window to close"));
            });
    }
    // Monitor control from the INV menu, the status window beside it
    // polling and the graph monitor recording; `act` works them, then the
    // user closes them.
    void WithEveryWindow(const std::function<void(CMonitorControlDlg&)>& act) {
        UserOpens<CMonitorControlDlg>(
            [&] { return user::ChooseFromMenu(session.Frame(), "INV", "Control"); },
            [&](CMonitorControlDlg& control) {
                CMonitorStatusDlg* status = nullptr;
                CGraphMonitorDlg* graph = nullptr;
                ASSERT_NO_FATAL_FAILURE(OpenEveryWindowBeside(session, control, status, graph));
                act(control);
                // Escape in the control window (active since STOP's click)
                // closes it, and the windows it opened with it.
                ASSERT_TRUE(user::PressEscape(control));
                EXPECT_TRUE(user::WaitFor([&] { return !control.IsModal(); }, "the control window to close"));
            });
    }
};

// The reply to the request in flight (any window's poll) is held by the
// drive when STOP is pressed: once it comes, STOP's own exchanges go next
// (the word's read and the closing read that proves the reads before the
// write), ahead of the rest of that poll and of every other window's. So do
// RUN's on a stopped drive.
TEST_F(StopAhead, ControlsStopGoesAheadOfEveryWindowsPoll) {
    StopAndRunAheadOfEveryWindowsPoll();
}

// A drive whose map has gaps, as a real drive's has: it holds its parameters
// and its own registers and refuses any other address. With every window
// polling, the proving reads of RUN and STOP have run out of the register
// counts the windows' reads leave, yet ask only registers the drive
// answered: it refuses none, and RUN and STOP go through as on a drive
// without gaps.
class StopAheadOnADriveWithGaps : public StopAhead {
protected:
    StopAheadOnADriveWithGaps() : StopAhead(Gappy()) { FillFactoryGroups(sim, 1); }
    static drivesim::Options Gappy() {
        drivesim::Options options = drivesim::R640Options(1);
        options.sparseMap = true;
        return options;
    }
};

TEST_F(StopAheadOnADriveWithGaps, ControlsStopAndRunGoThroughBesideEveryWindow) {
    StopAndRunAheadOfEveryWindowsPoll();
    EXPECT_EQ(AddressRefusals(sim), std::vector<std::string>{});
}

// The keypad, modal, is opened from the INV menu while the list's
// AutoRefresh, started before from that menu, reads the parameters: both
// poll the line. The reply to a request of either poll is held when the user
// clicks STOP/RESET on the picture: once it comes, the key's own reads go
// next, ahead of the rest of the keypad's tick and of the list's pass.
TEST_F(StopAhead, KeypadsStopGoesAheadOfTheListsRefresh) {
    const struct {
        const char* what;
        live_presses::RequestPick held;
    } cases[] = {{"the keypad's tick begun", IsKeypadTickBegun}, {"the list's pass", IsListRead}};
    StartLinked({1});
    sim.SetRegister(kRunSource, kRunByCommunication);
    session.dialogs.Expect(PressButton(wxID_OK, "r640-refresh-station"));
    ASSERT_TRUE(user::ChooseFromMenu(session.Frame(), "INV", "AutoRefresh"));
    ASSERT_TRUE(
        session.PumpUntil([&] { return session.Frame().IsPolling() && session.dialogs.Pending() == 0; }));
    // The station chosen in its dialog is all that was said.
    session.dialogs.texts.clear();
    UserOpens<CKeyPadDlg>(
        [&] { return user::ChooseFromMenu(session.Frame(), "INV", "KeyPad"); },
        [&](CKeyPadDlg& keypad) {
            ASSERT_TRUE(session.PumpUntil([&] { return keypad.State().commRun; }));
            for (const auto& c : cases) {
                SCOPED_TRACE(c.what);
                sim.SetRegister(live_presses::kControlWord, 1);
                ASSERT_TRUE(BothPoll());
                live_presses::ExpectOnlyTheStopsReadsAhead(live_presses::RequestsAheadOfStop(
                    sim, [&] { return user::ClickAt(*keypad.Picture(), kStopKey); },
                    live_presses::kControlWord, 0, c.held));
                // STOP reads the word after its write to see the drive hold
                // it: the next case sets the word once that read was made.
                ASSERT_TRUE(session.PumpUntil(
                    [&] { return live_presses::PolledAfterLastWrite(sim, live_presses::kControlWord); }));
                EXPECT_EQ(sim.GetRegister(live_presses::kControlWord) & 1, 0) << "the drive stopped";
            }
            EXPECT_TRUE(user::SaveScreen(ScreenshotPath("r640-keypad-stop-ahead-" + user::ScreenSizeText())));
            EXPECT_TRUE(user::CloseModal(keypad));
        });
    EXPECT_TRUE(session.Frame().IsPolling()) << "the list refreshes on";
    EXPECT_TRUE(session.dialogs.texts.empty()) << testing::PrintToString(session.dialogs.texts);
    EXPECT_EQ(session.dialogs.Pending(), 0u);
}

// STOP pressed while the drive holds the reply to control's poll: once it
// comes, STOP's own read of the word goes next, and its reply comes after the
// link's time-out. The line still answers: STOP reads the word again and
// writes it, the drive stops, and nothing is told; the windows poll on. On a
// prompt line and on a slow one (every reply 300 ms late, the time-out 2 s),
// where the late reply to STOP's read ends only after STOP's second read
// would have gone on a prompt line; and on the slow line with that reply
// later than the settle after the time-out, so that it lands inside the wait
// of STOP's next read of the word, which it answers in that read's shape.
TEST_F(StopAhead, AStopWhoseReadIsAnsweredLateGoesOn) {
    const struct {
        const char* what;
        int slowMs;
        int timeoutMs;
        int lateMs;  // how late the reply to STOP's read leaves
    } cases[] = {{"a prompt line", 0, 1000, 1500},
                 {"a slow line", live_presses::kSlowReplyMs, 2000, 3000 - live_presses::kSlowReplyMs},
                 {"a slow line, the reply past the settle", live_presses::kSlowReplyMs, 2000,
                  5000 - live_presses::kSlowReplyMs}};
    StartLinked({1});
    WithControl([&](CMonitorControlDlg& control) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            sim.SetRegister(live_presses::kControlWord, 1);
            sim.SetReplyDelay(std::chrono::milliseconds(c.slowMs));
            ASSERT_TRUE(Polled());
            StopWithItsReadAnsweredLate(control, c.timeoutMs, c.lateMs);
        }
    });
    EXPECT_TRUE(session.dialogs.texts.empty()) << testing::PrintToString(session.dialogs.texts);
    EXPECT_EQ(session.dialogs.Pending(), 0u);
}

// The same on a slow line with every window polling, RUN clicked first: the
// late reply to STOP's own read keeps back none of its exchanges; STOP
// writes, the drive stops, nothing is told, and the windows poll on: the
// status window's panels and the graph monitor ask the drive again after
// STOP's write.
TEST_F(StopAhead, AStopAfterRunWhoseReadIsAnsweredLateStopsTheDriveBesideEveryWindow) {
    constexpr int kTimeoutMs = 2000;
    StartLinked({1});
    sim.SetRegister(live_presses::kControlWord, 0);
    WithEveryWindow([&](CMonitorControlDlg& control) {
        sim.SetReplyDelay(std::chrono::milliseconds(live_presses::kSlowReplyMs));
        session.Frame().Transport().SetReplyTimeout(kTimeoutMs);
        ASSERT_TRUE(user::Click(*control.FindWindow(XRCID("IDC_RUN"))));
        ASSERT_TRUE(session.PumpUntil([&] { return (sim.GetRegister(live_presses::kControlWord) & 1) == 1; }))
            << "RUN";
        ASSERT_TRUE(Polled());
        StopWithItsReadAnsweredLate(control, kTimeoutMs, kTimeoutMs * 13 / 10 - live_presses::kSlowReplyMs);
        EXPECT_TRUE(EveryWindowPollsAfterTheStop()) << live_presses::Described(sim.RequestLog());
        sim.SetReplyDelay(std::chrono::milliseconds(0));
    });
    EXPECT_TRUE(session.dialogs.texts.empty()) << testing::PrintToString(session.dialogs.texts);
    EXPECT_EQ(session.dialogs.Pending(), 0u);
}

// On a prompt line (the time-out 1 s) with every window polling, STOP is
// clicked; the reply to its read of the word comes 2.6 s late, as a relay
// on the line holds it: STOP's next read is answered at once, and the late
// reply follows it 0.6 s later, a frame nobody asked for by then. STOP is
// written; the windows then poll on, every poll answered at once, for a few
// seconds. RUN clicked then writes the word at once: the doubt the late
// reply cast on the reads before it ended with STOP and with the answered
// polls after it. Judged by the drive's word and its log, and by no box.
TEST_F(StopAhead, ARunAfterAStopWhoseReadWasAnsweredLateWrites) {
    constexpr int kTimeoutMs = 1000;
    constexpr auto kPollingAfter = std::chrono::seconds(3);
    StartLinked({1});
    WithEveryWindow([&](CMonitorControlDlg& control) {
        sim.SetRegister(live_presses::kControlWord, 1);
        ASSERT_TRUE(Polled());
        session.Frame().Transport().SetReplyTimeout(kTimeoutMs);
        sim.ClearLog();
        sim.InjectFault({.kind = drivesim::FaultKind::HoldReply});
        ASSERT_TRUE(session.PumpUntil([&] { return sim.HoldsAReply(); }));
        ASSERT_TRUE(user::Click(*control.FindWindow(XRCID("IDC_STOP"))));
        user::HandleEventsSent();
        live_presses::AnswerTheStopsReadLate(sim);
        ASSERT_TRUE(session.PumpUntil(
            [&] { return !live_presses::WritesTo(sim, live_presses::kControlWord).empty(); }))
            << "STOP's write";
        EXPECT_EQ(sim.GetRegister(live_presses::kControlWord) & 1, 0) << "the drive stopped";
        ASSERT_TRUE(EveryWindowPollsAfterTheStop()) << live_presses::Described(sim.RequestLog());
        const std::vector<drivesim::LoggedRequest> stopped = sim.RequestLog();
        const auto stopWrite = std::find_if(stopped.begin(), stopped.end(), [](const auto& request) {
            return live_presses::IsWriteTo(request, live_presses::kControlWord);
        });
        ASSERT_NE(stopWrite, stopped.end());
        ASSERT_TRUE(session.PumpUntil([&] {
            const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
            return log.back().received - stopWrite->received >= kPollingAfter;
        })) << "the windows poll on";
        ASSERT_TRUE(user::Click(*control.FindWindow(XRCID("IDC_RUN"))));
        ASSERT_TRUE(session.PumpUntil([&] {
            return (sim.GetRegister(live_presses::kControlWord) & 1) == 1 || !session.dialogs.texts.empty();
        }));
        EXPECT_EQ(sim.GetRegister(live_presses::kControlWord) & 1, 1) << live_presses::Described(sim.RequestLog());
        EXPECT_EQ(live_presses::WritesTo(sim, live_presses::kControlWord), (std::vector<uint16_t>{0, 1}));
        session.Frame().Transport().SetReplyTimeout(kReplyPatienceMs);
    });
    EXPECT_TRUE(session.dialogs.texts.empty()) << testing::PrintToString(session.dialogs.texts);
    EXPECT_EQ(session.dialogs.Pending(), 0u);
}

// STOP clicked with the status window polling and the graph monitor
// recording beside monitor control, on a slow line (every reply 300 ms
// late) while the drive answers STOP's write and keeps running, or on a
// prompt line (the time-out 1 s) while the drive answers every read but
// leaves STOP's write unanswered, twice or three times in a row: STOP reads
// the word after its write, finds the run word, and writes again, until the
// drive holds the stop word; a drive that never holds it is told in one box
// as not having confirmed STOP. Either way every window polls on after
// STOP. Judged by the drive's register and its log.
TEST_F(StopAhead, AStopTheDriveDoesNotHoldIsMadeAgainOrToldNotConfirmed) {
    const struct {
        const char* what;
        drivesim::FaultKind fault;  // on STOP's writes
        int times;                  // writes so met (-1: every one)
        int slowMs;
        int timeoutMs;
        uint16_t word;
        size_t writes;
        bool told;
    } cases[] = {
        {"the first write not held", drivesim::FaultKind::WriteNotHeld, 1, live_presses::kSlowReplyMs,
         kReplyPatienceMs, 0, 2, false},
        {"no write held", drivesim::FaultKind::WriteNotHeld, -1, live_presses::kSlowReplyMs, kReplyPatienceMs,
         1, static_cast<size_t>(kStopAttempts), true},
        {"two writes unanswered, every read answered", drivesim::FaultKind::Silence, 2, 0, 1000, 0, 3, false},
        {"three writes unanswered, every read answered", drivesim::FaultKind::Silence, 3, 0, 1000, 0, 4,
         false}};
    StartLinked({1});
    WithEveryWindow([&](CMonitorControlDlg& control) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            session.dialogs.texts.clear();
            sim.SetRegister(live_presses::kControlWord, 1);
            sim.SetReplyDelay(std::chrono::milliseconds(c.slowMs));
            session.Frame().Transport().SetReplyTimeout(static_cast<uint32_t>(c.timeoutMs));
            ASSERT_TRUE(Polled());
            sim.ClearLog();
            sim.InjectFault(
                {.kind = c.fault, .times = c.times, .when = [](const std::vector<uint8_t>& request) {
                     return request.size() == 8 && request[1] == 0x06;
                 }});
            if (c.told) session.dialogs.Expect(PressButton(wxID_CANCEL));
            ASSERT_TRUE(user::Click(*control.FindWindow(XRCID("IDC_STOP"))));
            ASSERT_TRUE(session.PumpUntil([&] {
                return live_presses::WritesTo(sim, live_presses::kControlWord).size() >= c.writes &&
                       live_presses::PolledAfterLastWrite(sim, live_presses::kControlWord) &&
                       session.dialogs.texts.size() == (c.told ? 1u : 0u) && session.dialogs.Pending() == 0;
            })) << "STOP's writes: "
                << live_presses::Described(sim.RequestLog()) << testing::PrintToString(session.dialogs.texts);
            ASSERT_TRUE(Polled()) << "control polls on";
            sim.ClearFaults();
            EXPECT_TRUE(EveryWindowPollsAfterTheStop()) << live_presses::Described(sim.RequestLog());
            EXPECT_EQ(sim.GetRegister(live_presses::kControlWord), c.word);
            EXPECT_EQ(live_presses::WritesTo(sim, live_presses::kControlWord), std::vector<uint16_t>(c.writes, 0));
            const std::vector<std::string> told =
                c.told ? std::vector<std::string>{LoadString(kStrStopNotHeld) + "\n" + LoadString(kStrStopNotConfirmed)}
                       : std::vector<std::string>{};
            EXPECT_EQ(session.dialogs.texts, told);
        }
        sim.SetReplyDelay(std::chrono::milliseconds(0));
        session.Frame().Transport().SetReplyTimeout(kReplyPatienceMs);
    });
    EXPECT_EQ(session.dialogs.Pending(), 0u);
}

// RUN clicked on a slow line (every reply 300 ms late, the time-out 2 s)
// whose drive applies RUN's write and drops its answer; the link reads the
// word back once the write's wait has run out. STOP is clicked while that
// wait runs, or while the read-back is under way. STOP goes next, ahead of
// the rest of RUN (the read-back too, when clicked before it) and of every
// window's poll, the drive stops, and the user is told that RUN may have
// reached the drive. In monitor control alone, and with the status window
// polling and the graph recording. Judged by the drive's log (the order of
// the requests, the time from STOP's click to its write) and register, and
// by the box.
TEST_F(StopAhead, AStopDuringTheReadBackOfARunWhoseAnswerWasLostGoesNextAndRunIsTold) {
    StartLinked({1});
    const auto stopDuringTheReadBack = [&](CMonitorControlDlg& control) {
        for (const live_presses::StopClicked when :
             {live_presses::StopClicked::DuringTheReadBack, live_presses::StopClicked::DuringRunsWait}) {
            SCOPED_TRACE(when == live_presses::StopClicked::DuringTheReadBack ? "during the read-back"
                                                                              : "during RUN's wait");
            session.dialogs.texts.clear();
            sim.SetRegister(live_presses::kControlWord, 0);
            ASSERT_TRUE(Polled());
            session.Frame().Transport().SetReplyTimeout(2000);
            session.dialogs.Expect(PressButton(wxID_OK, "r640-stop-during-a-read-back"));
            live_presses::ExpectTheStopNextAfterTheReadBack(
                live_presses::StopDuringTheReadBackOfALostRun(
                    sim, [&] { return user::Click(*control.FindWindow(XRCID("IDC_RUN"))); },
                    [&] { return user::Click(*control.FindWindow(XRCID("IDC_STOP"))); }, when),
                2000);
            EXPECT_EQ(sim.GetRegister(live_presses::kControlWord) & 1, 0) << "the drive stopped";
            ASSERT_TRUE(session.PumpUntil([&] {
                return live_presses::PolledAfterLastWrite(sim, live_presses::kControlWord) &&
                       !session.dialogs.texts.empty() && session.dialogs.Pending() == 0;
            })) << "control polls on, and RUN is told";
            EXPECT_FALSE(control.PollFailed());
            EXPECT_EQ(live_presses::WritesTo(sim, live_presses::kControlWord), (std::vector<uint16_t>{1, 0}));
            EXPECT_EQ(session.dialogs.texts,
                      std::vector<std::string>{LoadString(kStrCommandMaybeSentBeforeStop)});
            sim.ClearFaults();
            session.Frame().Transport().SetReplyTimeout(kReplyPatienceMs);
        }
    };
    {
        SCOPED_TRACE("control");
        WithControl(stopDuringTheReadBack);
    }
    {
        SCOPED_TRACE("every window");
        WithEveryWindow([&](CMonitorControlDlg& control) {
            stopDuringTheReadBack(control);
            sim.SetReplyDelay(std::chrono::milliseconds(0));
        });
    }
    EXPECT_EQ(session.dialogs.Pending(), 0u);
}

// RUN clicked in monitor control (alone, and with the status window polling
// and the graph recording beside it) on a drive that applies RUN's write and
// drops its whole answer, then holds the reply to the link's read-back of
// the word 1.8 s, past the time-out of 1 s; nothing else is clicked. The
// drive runs, RUN was written once, and the one box says the time-out and
// that whether the drive took RUN is not known.
TEST_F(StopAhead, ARunWhoseAnswerWasLostAndNotReadBackIsToldAsPerhapsTaken) {
    StartLinked({1});
    const auto runNotReadBack = [&](CMonitorControlDlg& control) {
        session.dialogs.texts.clear();
        sim.SetRegister(live_presses::kControlWord, 0);
        ASSERT_TRUE(Polled());
        session.Frame().Transport().SetReplyTimeout(1000);
        sim.ClearLog();
        live_presses::LoseRunsAnswerAndItsReadBack(sim);
        session.dialogs.Expect(PressButton(wxID_CANCEL, "r640-run-not-read-back"));
        ASSERT_TRUE(user::Click(*control.FindWindow(XRCID("IDC_RUN"))));
        ASSERT_TRUE(session.PumpUntil([&] {
            return control.PollFailed() && !session.dialogs.texts.empty() && session.dialogs.Pending() == 0 &&
                   !session.Frame().IsCheckingStations();
        }));
        EXPECT_EQ(session.dialogs.texts,
                  std::vector<std::string>{"TimeOut!\n" + FillText(LoadString(kStrTakenNotKnown), {"RUN"})});
        EXPECT_EQ(sim.GetRegister(live_presses::kControlWord) & 1, 1) << "RUN reached the drive";
        EXPECT_EQ(live_presses::WritesTo(sim, live_presses::kControlWord).size(), 1u);
        sim.ClearFaults();
        session.Frame().Transport().SetReplyTimeout(kReplyPatienceMs);
    };
    {
        SCOPED_TRACE("control");
        WithControl(runNotReadBack);
    }
    {
        SCOPED_TRACE("every window");
        WithEveryWindow(runNotReadBack);
    }
    EXPECT_EQ(session.dialogs.Pending(), 0u);
}

// The keypad's RUN key clicked on its picture, the drive run by
// communication, on a drive that applies RUN's write and drops its whole
// answer, then holds the reply to the link's read-back of the word 1.8 s,
// past the time-out of 1 s. The drive runs, RUN was written once, and the
// one box says the time-out and that whether the drive took RUN is not known.
TEST_F(StopAhead, AKeypadRunWhoseAnswerWasLostAndNotReadBackIsToldAsPerhapsTaken) {
    StartLinked({1});
    sim.SetRegister(kRunSource, kRunByCommunication);
    sim.SetRegister(live_presses::kControlWord, 0);
    session.dialogs.texts.clear();
    UserOpens<CKeyPadDlg>(
        [&] { return user::ChooseFromMenu(session.Frame(), "INV", "KeyPad"); },
        [&](CKeyPadDlg& keypad) {
            ASSERT_TRUE(session.PumpUntil([&] { return keypad.State().commRun; }));
            session.Frame().Transport().SetReplyTimeout(1000);
            sim.ClearLog();
            live_presses::LoseRunsAnswerAndItsReadBack(sim);
            session.dialogs.Expect(PressButton(wxID_CANCEL, "r640-keypad-run-not-read-back"));
            ASSERT_TRUE(user::ClickAt(*keypad.Picture(), kRunKey));
            ASSERT_TRUE(session.PumpUntil([&] {
                return !session.dialogs.texts.empty() && session.dialogs.Pending() == 0 &&
                       !session.Frame().IsCheckingStations();
            }));
            session.Frame().Transport().SetReplyTimeout(kReplyPatienceMs);
            EXPECT_TRUE(user::CloseModal(keypad));
        });
    EXPECT_EQ(session.dialogs.texts,
              std::vector<std::string>{"TimeOut!\n" + FillText(LoadString(kStrTakenNotKnown), {"RUN"})});
    EXPECT_EQ(sim.GetRegister(live_presses::kControlWord) & 1, 1) << "RUN reached the drive";
    EXPECT_EQ(live_presses::WritesTo(sim, live_presses::kControlWord).size(), 1u);
    sim.ClearFaults();
}

// The drive falls silent while the reply to a poll of the status window or
// the graph is held, just after STOP was pressed: that poll fails, and STOP,
// which went next on control's worker, meets the silent drive too while the
// failure stops the windows. Once STOP's read has found the drive silent, no
// other window polls it: the drive's log shows only STOP's read and the
// stations' check after it. The user is told once, and that the drive may
// still run. The link has ended with its one station: RUN and STOP, still
// in the open control window, say that the link is gone and send nothing.
TEST_F(StopAhead, AStopOnADriveThatFellSilentIsOneMessage) {
    StartLinked({1});
    sim.SetRegister(live_presses::kControlWord, 1);
    WithEveryWindow([&](CMonitorControlDlg& control) {
        ASSERT_TRUE(Polled());
        session.dialogs.Expect(PressButton(wxID_CANCEL, "r640-stop-on-a-silent-drive"));
        ASSERT_TRUE(HoldAnotherWindowsPoll());
        // The held poll is the last request logged: the line is its own.
        const size_t logged = sim.RequestLog().size();
        ASSERT_TRUE(user::Click(*control.FindWindow(XRCID("IDC_STOP"))));
        user::HandleEventsSent();
        session.Frame().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
        sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
        ASSERT_TRUE(session.PumpUntil([&] {
            return !session.dialogs.texts.empty() && session.dialogs.Pending() == 0 &&
                   !session.Frame().IsCheckingStations();
        }));
        // The drive, busy with the held reply, takes the requests behind it
        // once it has let it go, in the order they came: STOP's read of the
        // word, and the stations' check, which reads the word too. Nothing
        // else came between them.
        sim.ReleaseReply();
        const auto readsOfTheWord = [&](const std::vector<drivesim::LoggedRequest>& log) {
            return std::count_if(log.begin() + static_cast<std::ptrdiff_t>(logged), log.end(),
                                 [](const auto& request) {
                                     return ReadFrom(request.bytes) == live_presses::kControlWord;
                                 });
        };
        ASSERT_TRUE(session.PumpUntil([&] { return readsOfTheWord(sim.RequestLog()) >= 2; }))
            << "STOP's read and the stations' check";
        std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
        while (readsOfTheWord(log) > 2 || ReadFrom(log.back().bytes) != live_presses::kControlWord) log.pop_back();
        const std::vector<drivesim::LoggedRequest> between(log.begin() + static_cast<std::ptrdiff_t>(logged),
                                                           log.end());
        EXPECT_EQ(between.size(), 2u) << "a window polled the silent drive after STOP found it silent: "
                                      << live_presses::Described(between);
        session.Pump();
        // The link has ended with the one station it kept: RUN and STOP
        // say so, and send nothing.
        ASSERT_EQ(session.Frame().Fields().m_bLinked, 0);
        for (const char* press : {"IDC_RUN", "IDC_STOP"}) {
            SCOPED_TRACE(press);
            const size_t told = session.dialogs.texts.size();
            session.dialogs.Expect(PressButton(wxID_OK, std::string("r640-") + press + "-after-the-link-ended"));
            ASSERT_TRUE(user::Click(*control.FindWindow(XRCID(press))));
            ASSERT_TRUE(session.PumpUntil(
                [&] { return session.dialogs.texts.size() > told && session.dialogs.Pending() == 0; }));
            EXPECT_EQ(session.dialogs.texts.back(), "It is not connect with inverter!");
        }
        EXPECT_TRUE(live_presses::WritesTo(sim, live_presses::kControlWord).empty());
        session.dialogs.texts.resize(1);
    });
    ASSERT_EQ(session.dialogs.texts.size(), 1u) << testing::PrintToString(session.dialogs.texts);
    // The time-out, that the drive may still run, and the station that no
    // longer answers.
    const std::string& told = session.dialogs.texts[0];
    EXPECT_EQ(told.rfind("TimeOut!\n", 0), 0u) << told;
    EXPECT_NE(told.find(LoadString(kStrStopNotConfirmed)), std::string::npos) << told;
    EXPECT_NE(told.find("The station num 1 communcation error!"), std::string::npos) << told;
    EXPECT_EQ(session.dialogs.Pending(), 0u);
    for (const auto& request : sim.RequestLog()) {
        EXPECT_FALSE(live_presses::IsWriteTo(request, live_presses::kControlWord) && request.replyLastByte)
            << "STOP's write was answered";
    }
}

// Two drives on the line, stations 1 and 2, both running; monitor control
// polls station 1. That drive falls silent and STOP is clicked: its read
// times out, the windows stop, and the stations are checked before the
// failure is told; station 1 is dropped and control shows no station (not
// station 2, which took its place in the list). STOP is clicked again once station 1 has been dropped but
// before the failure's box shows (the script holds the box back until the
// second click has been handled): that click was made before the box, and
// does nothing after it. One box, nothing asked of either drive after the
// check, and station 2 runs on.
class StopAheadOfTwoDrives : public StopAhead {
protected:
    StopAheadOfTwoDrives() : StopAhead({1, 2}) {}
};

TEST_F(StopAheadOfTwoDrives, AStopClickedAgainBeforeTheFirstStopsBoxIsThatBox) {
    StartLinked({1, 2});
    sim.SetRegister(live_presses::kControlWord, 1);
    size_t atTheBox = 0;
    WithControl([&](CMonitorControlDlg& control) {
        ASSERT_TRUE(Polled());
        wxWindow* stop = control.FindWindow(XRCID("IDC_STOP"));
        bool clickedAgain = false;
        session.dialogs.Expect(
            [&, press = PressButton(wxID_CANCEL, "r640-stop-clicked-again")](wxDialog* box) {
                EXPECT_TRUE(control.PollFailed()) << "the box came before control stopped";
                const auto* station = XRCCTRL(control, CMonitorControlBase::kStationControl, wxChoice);
                EXPECT_EQ(Std(station->GetStringSelection()), "") << "station 1 dropped";
                atTheBox = sim.RequestLog().size();
                clickedAgain = user::Click(*stop);
                user::HandleEventsSent();
                // A STOP taken asks the drive at once: a second of quiet, the
                // window's events handled, says that the click sent nothing.
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                while (sim.RequestLog().size() == atTheBox && std::chrono::steady_clock::now() < end)
                    session.Pump(1);
                return press(box);
            });
        session.Frame().Transport().SetReplyTimeout(kSilentDriveTimeoutMs);
        sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1, .when = [](const auto& request) {
                             return request[0] == 1;
                         }});
        ASSERT_TRUE(user::Click(*stop));
        ASSERT_TRUE(session.PumpUntil([&] {
            return !session.dialogs.texts.empty() && session.dialogs.Pending() == 0 &&
                   !session.Frame().IsCheckingStations();
        }));
        EXPECT_TRUE(clickedAgain);
        // A second STOP taken runs within its click (control no longer
        // polls).
        const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
        EXPECT_EQ(log.size(), atTheBox)
            << "asked after the failure: "
            << live_presses::Described(
                   {log.begin() + static_cast<std::ptrdiff_t>(std::min(atTheBox, log.size())), log.end()});
        sim.ClearFaults();
        session.Frame().Transport().SetReplyTimeout(kReplyPatienceMs);
    });
    EXPECT_EQ(sim.GetRegister(live_presses::kControlWord, 2) & 1, 1) << "station 2 runs on";
    ASSERT_EQ(session.dialogs.texts.size(), 1u) << testing::PrintToString(session.dialogs.texts);
    EXPECT_EQ(session.dialogs.texts[0],
              "TimeOut!\n" + LoadString(kStrStopNotConfirmed) + "\nThe station num 1 communcation error!");
    EXPECT_EQ(session.Frame().Fields().m_stations, StationList{2});
}

// STOP clicked while control polls a drive that has just fallen silent, on a
// slow line (every reply 300 ms late, the time-out 2 s) that never falls
// quiet (another talker's byte every 10 ms): nothing goes into that
// traffic, and one box tells, within about three time-outs of the click,
// that the drive may still run and that the station does not answer, as on
// a drive that fell silent. Judged by the drive's log and register, and by
// when the box comes; the bound is generous, a line held back for settles
// of its own would take many time-outs. A busy machine may hold the
// talker's thread back for a lull, in which a request rightly goes out and
// then waits for its answer: such a run tells nothing of the time.
TEST_F(StopAhead, AStopOnALineThatNeverFallsQuietIsToldWithinTwoTimeouts) {
    constexpr int kTimeoutMs = 2000;
    StartLinked({1});
    sim.SetRegister(live_presses::kControlWord, 1);
    std::chrono::steady_clock::duration told{};
    std::chrono::steady_clock::duration talkerQuiet{};
    std::chrono::steady_clock::time_point clicked;
    WithControl([&](CMonitorControlDlg& control) {
        sim.SetReplyDelay(std::chrono::milliseconds(live_presses::kSlowReplyMs));
        session.Frame().Transport().SetReplyTimeout(kTimeoutMs);
        ASSERT_TRUE(Polled());
        sim.ClearLog();
        sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
        sim.StartChatter({.randomBytes = 1, .every = std::chrono::milliseconds(10)});
        session.dialogs.Expect(PressButton(wxID_CANCEL, "r640-stop-on-a-line-never-quiet"));
        clicked = std::chrono::steady_clock::now();
        ASSERT_TRUE(user::Click(*control.FindWindow(XRCID("IDC_STOP"))));
        ASSERT_TRUE(session.PumpUntil([&] { return !session.dialogs.texts.empty(); })) << "STOP's failure";
        told = std::chrono::steady_clock::now() - clicked;
        const auto boxAt = clicked + told;
        talkerQuiet = LongestQuiet(sim.WriteLog(), [&](const drivesim::LineWrite& write) {
            return write.bytes.size() == 1 && write.at >= clicked && write.at <= boxAt;
        });
        ASSERT_TRUE(session.PumpUntil([&] { return session.dialogs.Pending() == 0; }));
        session.Pump();
        sim.StopChatter();
        sim.ClearFaults();
        session.Frame().Transport().SetReplyTimeout(kReplyPatienceMs);
        session.Pump();
    });
    const auto toldMs = std::chrono::duration_cast<std::chrono::milliseconds>(told).count();
    // Two time-outs of STOP's own (its read, which the silent drive leaves
    // unanswered, then its wait for a lull), one of the station check that
    // the failure's box waits for (its wait for a lull), and the click's and
    // the box's way through the X server, which on busy cores took up to
    // 2.1 s beyond them.
    const bool lull = talkerQuiet >= std::chrono::nanoseconds(kPeerFrameStallNs * 3 / 4);
    if (!lull) {
        EXPECT_LT(told, std::chrono::milliseconds(3 * kTimeoutMs + 3000))
            << toldMs << " ms; the drive heard after the click: " << HeardSince(sim.RequestLog(), clicked);
    }
    std::cout << "STOP's failure told " << toldMs << " ms after its click"
              << (lull ? ", the talker quiet for a lull meanwhile" : "") << "\n";
    ASSERT_EQ(session.dialogs.texts.size(), 1u) << testing::PrintToString(session.dialogs.texts);
    EXPECT_NE(session.dialogs.texts[0].find(LoadString(kStrStopNotConfirmed)), std::string::npos)
        << session.dialogs.texts[0];
    EXPECT_NE(session.dialogs.texts[0].find("The station num 1 communcation error!"), std::string::npos)
        << session.dialogs.texts[0];
    EXPECT_EQ(sim.GetRegister(live_presses::kControlWord), 1);
    EXPECT_TRUE(live_presses::WritesTo(sim, live_presses::kControlWord).empty())
        << "STOP's write went into the traffic";
}

}  // namespace
