// STOP in monitor control behind an exchange the drive answers late, or a
// poll that waits for the line, on the programs' time-out of 1 s, against
// the simulated drive over TCP on 127.0.0.1: STOP's requests are the next
// to go out, its write comes within the exchange in flight and its own
// reads, and the one box says what became of the command before it and of
// STOP. Judged by the drive's log and register and by the box.
#include <gtest/gtest.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "gui_session.h"
#include "linked_drive.h"
#include "q730/monitor/ui/monitor_control_dlg.h"
#include "q730/monitor/ui/monitor_status_dlg.h"
#include "q730/shell/ui/live_commands.h"
#include "shared/base/string_table.h"
#include "shared/monitor/live_helpers.h"
#include "support/gui/live_presses.h"
#include "support/gui/user_input.h"
#include "support/reply_timeouts.h"

using namespace q730;
using namespace std::chrono_literals;

namespace {

using live_presses::Described;
using live_presses::IsWriteOf;
using live_presses::kControlWord;
using live_presses::ReadFrom;

// How late the drive answers the exchange STOP comes behind, against the
// programs' reply time-out.
constexpr int kLateMs = 1800;
constexpr int kTimeoutText = 61588;

bool IsRun(const std::vector<uint8_t>& request) {
    return request.size() == 8 && request[1] == 0x06 && request[5] == 1;
}

// A read of the control word alone (a closing read reads more).
bool IsWordRead(const std::vector<uint8_t>& request) {
    return ReadFrom(request) == kControlWord && request[4] == 0 && request[5] == 1;
}

// Over TCP (0) or over the drive's pseudo terminal playing a line of that
// speed.
class StopBehind : public ::testing::TestWithParam<uint32_t> {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.StartWithProject(33));
        ASSERT_TRUE(LinkToSimulatedDrive(s, sim, GetParam()));
    }
    void TearDown() override {
        sim.StopChatter();
        sim.ClearFaults();
        s.App().Transport().Close();
    }

    // Monitor control opened from the menu and polling; `act` works it,
    // then it is closed.
    void WithControl(const std::function<void(CMonitorControlDlg&)>& act) {
        bool acted = false;
        s.dialogs.Expect(ActOnScreen([&](wxDialog* dialog) {
            auto* control = dynamic_cast<CMonitorControlDlg*>(dialog);
            EXPECT_NE(control, nullptr);
            if (control && s.PumpUntil([&] { return !control->PollFailed() && !sim.RequestLog().empty(); }))
                act(*control);
            acted = true;
            if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        }));
        s.Command(cmd::MonitorControl);
        EXPECT_TRUE(acted);
    }
    bool Click(wxWindow& window, const char* name) {
        wxWindow* button = window.FindWindow(XRCID(name));
        if (button == nullptr || !user_input::Click(*button)) return false;
        user_input::HandleEventsSent();
        return true;
    }
    // The requests the drive's log holds from `from` on.
    std::vector<drivesim::LoggedRequest> LoggedFrom(size_t from) const {
        const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
        return {log.begin() + static_cast<std::ptrdiff_t>(std::min(from, log.size())), log.end()};
    }
    // Where the drive's log holds the first request `pick` picks from `from` on.
    std::optional<size_t> Find(size_t from, const live_presses::RequestPick& pick) const {
        const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
        for (size_t n = from; n < log.size(); ++n) {
            if (pick(log[n].bytes)) return n;
        }
        return std::nullopt;
    }

    GuiSession s;
    drivesim::DriveSim sim;
};

// RUN clicked on a stopped drive, then STOP behind an exchange of RUN that
// the drive answers 1.8 s late, past the time-out: RUN's write applied and
// its answer lost, STOP clicked as RUN's read-back of the word leaves; or
// STOP clicked while RUN's own read of the word waits. STOP's read of the
// word and the read that proves it go next (the late reply dropped as the
// line settles), its write within 2.5 s of the click, and the drive stops.
// One box tells the time-out, what became of RUN (it may have reached the
// drive; it was not sent), and that STOP went after it.
TEST_P(StopBehind, AStopBehindALateExchangeOfRunStopsTheDriveAndRunIsTold) {
    enum class Clicked { AsTheReadBackLeaves, WhileRunsReadWaits };
    const struct {
        const char* what;
        Clicked when;
        std::vector<uint16_t> writes;  // to the control word, in order
        int told;                      // what became of RUN
    } cases[] = {
        {"as RUN's read-back leaves", Clicked::AsTheReadBackLeaves, {1, 0}, kStrCommandMaybeSentBeforeStop},
        {"while RUN's read waits", Clicked::WhileRunsReadWaits, {0}, kStrCommandSuperseded}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        sim.ClearFaults();
        sim.SetRegister(kControlWord, 0);
        s.dialogs.texts.clear();
        s.App().Transport().SetReplyTimeout(kReplyPatienceMs);
        WithControl([&](CMonitorControlDlg& control) {
            s.App().Transport().SetReplyTimeout(kProgramsTimeoutMs);
            s.dialogs.Expect(
                PressButton(wxID_CANCEL, std::string("q730-stop-behind-a-late-exchange-") + c.what));
            sim.ClearLog();
            if (c.when == Clicked::AsTheReadBackLeaves) {
                // RUN's write applied, its whole answer dropped; the reply to
                // the next read of the word (the read-back) late.
                sim.InjectFault({.kind = drivesim::FaultKind::ShortReply, .dropBytes = 8, .when = IsRun});
                sim.InjectFault({.kind = drivesim::FaultKind::Delay, .delayMs = kLateMs, .when = IsWordRead});
                ASSERT_TRUE(Click(control, "IDC_RUN"));
            } else {
                // The reply to a poll held while RUN is clicked: RUN goes
                // next, its read of the word the next one.
                sim.InjectFault({.kind = drivesim::FaultKind::HoldReply,
                                 .when = [](const auto& r) { return ReadFrom(r) == 0x0102; }});
                ASSERT_TRUE(s.PumpUntil([&] { return sim.HoldsAReply(); }));
                ASSERT_TRUE(Click(control, "IDC_RUN"));
                sim.InjectFault({.kind = drivesim::FaultKind::Delay, .delayMs = kLateMs, .when = IsWordRead});
                sim.ReleaseReply();
            }
            // The exchange STOP comes behind: the read of the word after
            // RUN's write, or after the poll's held read.
            const live_presses::RequestPick before =
                c.when == Clicked::AsTheReadBackLeaves ? live_presses::RequestPick(IsRun)
                                                       : [](const auto& r) { return ReadFrom(r) == 0x0102; };
            std::optional<size_t> late;
            ASSERT_TRUE(s.PumpUntil([&] {
                const std::optional<size_t> from = Find(0, before);
                if (from) late = Find(*from + 1, IsWordRead);
                return late.has_value();
            })) << "the late exchange: "
                << Described(sim.RequestLog());
            const auto click = std::chrono::steady_clock::now();
            ASSERT_TRUE(Click(control, "IDC_STOP"));
            const auto stopsWrite = [](const std::vector<uint8_t>& r) {
                return r.size() == 8 && r[1] == 0x06 && (r[2] << 8 | r[3]) == kControlWord && r[5] == 0;
            };
            ASSERT_TRUE(s.PumpUntil([&] { return Find(*late, stopsWrite).has_value(); })) << "STOP's write";
            ASSERT_TRUE(s.PumpUntil([&] { return !s.dialogs.texts.empty() && s.dialogs.Pending() == 0u; }));
            const std::vector<drivesim::LoggedRequest> after = LoggedFrom(*late + 1);
            const auto write = std::find_if(after.begin(), after.end(),
                                            [](const auto& r) { return IsWriteOf(r, kControlWord, 0); });
            ASSERT_NE(write, after.end());
            live_presses::ExpectOnlyTheStopsReadsAhead(
                std::vector<drivesim::LoggedRequest>(after.begin(), write));
            const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(write->received - click);
            EXPECT_LT(ms.count(), 2500) << "ms from STOP's click to its write";
            std::cout << "STOP's write " << ms.count() << " ms after its click\n";
        });
        EXPECT_EQ(live_presses::WritesTo(sim, kControlWord), c.writes);
        EXPECT_EQ(sim.GetRegister(kControlWord) & 1, 0) << "the drive stopped";
        EXPECT_EQ(s.dialogs.texts,
                  std::vector<std::string>{LoadString(kTimeoutText) + "\n" + LoadString(c.told)});
    }
    sim.ClearFaults();
}

// RUN clicked with the status window polling beside monitor control; then
// another device starts talking on the line (0x01 every 15 ms), so that the
// next request waits for a lull in its bytes. STOP is clicked while it waits,
// the drive falls silent, and the talker stops: STOP's read of the word is
// the first request after the click (behind a poll already on its way at
// most), ahead of every poll, and nothing else is asked after it. The one box tells STOP's failure in STOP's
// words: that the drive may still run.
TEST_P(StopBehind, AStopClickedWhileAPollWaitsForTheLineGoesAheadOfIt) {
    sim.SetRegister(kControlWord, 0);
    WithControl([&](CMonitorControlDlg& control) {
        ASSERT_TRUE(user_input::Click(*control.ShowStatusButton()));
        auto* status = user_input::WaitForWindowOf<CMonitorStatusDlg>("the status window");
        ASSERT_NE(status, nullptr);
        ASSERT_TRUE(Click(*status, "IDC_START"));
        ASSERT_TRUE(s.PumpUntil([&] { return status->StatusPanel()->IsPolling(); }));
        ASSERT_TRUE(Click(control, "IDC_RUN"));
        ASSERT_TRUE(s.PumpUntil([&] { return (sim.GetRegister(kControlWord) & 1) == 1; })) << "RUN";
        // A line that talks for a whole time-out fails the request unsent:
        // the click comes well within it, however busy the machine.
        s.App().Transport().SetReplyTimeout(2 * kProgramsTimeoutMs);
        s.dialogs.Expect(PressButton(wxID_CANCEL, "q730-stop-while-a-poll-waits-for-the-line"));
        sim.ClearLog();
        const size_t spoken = sim.WriteLog().size();
        sim.StartChatter({.bytes = {0x01}, .every = 15ms});
        ASSERT_TRUE(sim.WaitForWrites(spoken + 4, 20000)) << "the talker";
        // Silent from the click on: whatever came before it is answered,
        // however soon STOP's read finds a lull.
        std::atomic<bool> silent{false};
        sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1, .when = [&silent](const auto&) {
                             return silent.load();
                         }});
        const size_t clicked = sim.RequestLog().size();
        silent = true;
        ASSERT_TRUE(Click(control, "IDC_STOP"));
        sim.StopChatter();
        ASSERT_TRUE(s.PumpUntil([&] {
            return !s.dialogs.texts.empty() && s.dialogs.Pending() == 0u && control.PollFailed() &&
                   !status->StatusPanel()->IsPolling();
        })) << "every window stopped";
        s.Pump(20);
        // A poll already on its way at the click (written, not yet whole
        // at the drive) is logged after it; STOP's read comes next.
        const std::vector<drivesim::LoggedRequest> after = LoggedFrom(clicked);
        const auto stops =
            std::find_if(after.begin(), after.end(), [](const auto& r) { return IsWordRead(r.bytes); });
        ASSERT_NE(stops, after.end()) << "STOP sent nothing: " << Described(after);
        EXPECT_LE(stops - after.begin(), 1) << "ahead of STOP's read: " << Described(after);
        EXPECT_TRUE(std::all_of(stops, after.end(), [](const auto& r) { return IsWordRead(r.bytes); }))
            << "after STOP's click: " << Described(after);
        sim.ClearFaults();
    });
    ASSERT_EQ(s.dialogs.texts.size(), 1u) << testing::PrintToString(s.dialogs.texts);
    EXPECT_NE(s.dialogs.texts[0].find(LoadString(kStrStopNotConfirmed)), std::string::npos)
        << s.dialogs.texts[0];
    EXPECT_EQ(sim.GetRegister(kControlWord) & 1, 1) << "STOP never reached the silent drive";
}

INSTANTIATE_TEST_SUITE_P(Lines, StopBehind, ::testing::Values(0u, 9600u),
                         [](const ::testing::TestParamInfo<uint32_t>& line) {
                             return std::string(line.param == 0 ? "Tcp" : "Pty");
                         });

}  // namespace
