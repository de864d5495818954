// The live windows of one group as the programs wire them, without windows:
// monitor control's poller (its ticks ended for good by a failure, its STOP
// the poller's stop command, a press that finds the line lost told through
// the group), the status window's two panels, each on a poller of its own,
// and the graph's sampler, all on one link to the simulated drive. A STOP
// as the drive falls silent, on a drive that never holds it, or on a line
// another talker keeps busy, with the windows fresh or started again after
// an earlier failure: the user sees exactly one box, and nothing asks the
// drive after STOP's reads; a press made before the box shows (STOP again,
// the status window's or the graph's Start) does nothing. The group tells a
// failure once the stopped windows have been drawn (later on the window
// thread), and a box, while it is up, lets the window thread's other work
// run, as a modal box does.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drivesim/drive_sim.h"
#include "poller_line.h"
#include "shared/base/string_table.h"
#include "shared/link/transport_holder.h"
#include "shared/monitor/control_word.h"
#include "shared/monitor/live_group.h"
#include "shared/monitor/live_helpers.h"
#include "shared/monitor/monitor_poller.h"
#include "support/queued_ui.h"
#include "support/reply_timeouts.h"

using namespace std::chrono_literals;

namespace group_boxes {

// What each window polls: control, the two panels, the graph.
constexpr uint16_t kControlTick = 0x2503;
constexpr uint16_t kPanelTick = 0x2520;
constexpr uint16_t kTerminalTick = 0x2522;
constexpr uint16_t kGraphTick = 0x0C13;

constexpr const char* kTimeOut = "time-out";

// A box is modal: while it is up, the window thread's other work runs.
class BoxUi : public QueuedUi {
public:
    void ShowMessage(const std::string& text, MessageKind) override {
        boxes.push_back(text);
        PumpFor(30ms);
    }
    std::vector<std::string> boxes;
};

uint16_t RegisterOf(const drivesim::LoggedRequest& request) {
    return static_cast<uint16_t>(request.bytes[2] << 8 | request.bytes[3]);
}

// Monitor control, the status window's panels and the graph, in one group.
class Windows {
public:
    explicit Windows(CSerial& link)
        : m_link(link),
          m_port(link),
          m_group(std::make_shared<LiveGroup>([this](const std::string& failure, LiveGroup::Untold untold) {
              // What the user does before the box shows comes first.
              if (beforeTheBox) Ui().RunOnUiThread(std::exchange(beforeTheBox, nullptr));
              // Told once the stopped windows have been drawn; untold until
              // its box has been closed.
              Ui().RunOnUiThread(
                  [failure, untold = std::move(untold)] { Ui().ShowMessage(failure, MessageKind::Error); });
          })) {
        m_members.push_back(m_group->Join({[this] { return control.EndTicks(); },
                                           {},
                                           [this] { control.FailureTold(); },
                                           [this] { return control.Ticks(); }}));
        control.AddTick([this] { return Read(kControlTick, GroupFailureOutcome(m_group, kTimeOut)); });
        control.TellLostLineTo(m_group, [](const ExchangeResult&) { return std::string(kTimeOut); });
        m_members.push_back(m_group->Join({[this] {
                                               panel.Stop();
                                               terminal.Stop();
                                               return false;
                                           },
                                           {},
                                           {},
                                           [this] { return panel.Ticks() || terminal.Ticks(); }}));
        for (auto [poller, reg] : {std::pair{&panel, kPanelTick}, std::pair{&terminal, kTerminalTick}}) {
            poller->AddTick([this, reg = reg] { return Read(reg, TellGroup()); });
        }
        m_members.push_back(m_group->Join({[this] {
                                               graph.Stop();
                                               return false;
                                           },
                                           {},
                                           {},
                                           [this] { return graph.IsRunning(); }}));
        graph.AddTick([this] { return Read(kGraphTick, TellGroup()); });
    }
    ~Windows() {
        for (const int member : m_members) m_group->Leave(member);
        control.Stop();
        panel.Stop();
        terminal.Stop();
        graph.Stop();
    }

    // Every window polls: control from its opening, the others started.
    void StartAll() {
        control.Start();
        StartAgain();
    }
    // The status window's Start and the graph's Start.
    void StartAgain() {
        PressStatusStart();
        PressGraphStart();
    }
    // Start pressed in the status window, or on the graph, as their
    // handlers take it: whether it started their polling.
    bool PressStatusStart() {
        return StartPressed(m_group.get(), [this] {
            panel.Restart();
            terminal.Restart();
        });
    }
    bool PressGraphStart() {
        return StartPressed(m_group.get(), [this] {
            graph.Stop();
            graph.Start();
        });
    }
    bool Stopped() const {
        return control.Failed() && !panel.Ticks() && !terminal.Ticks() && !graph.IsRunning();
    }
    // STOP pressed in monitor control.
    bool PressStop() {
        return control.Post(
            [this] {
                const ControlWordResult result =
                    RunStopStep(m_port, 1, {kControlWord, 0x0001, BitChange::Clear, false});
                std::string message;
                if (result.outcome == StepOutcome::NotHeld) message = LoadString(kStrStopNotConfirmed);
                if (result.outcome == StepOutcome::ReadFailed || result.outcome == StepOutcome::WriteFailed)
                    message = StopStepFailure(kTimeOut, result);
                return ShowMessageOutcome(CommandMessage(message, CommandKind::Stop));
            },
            CommandKind::Stop, "STOP");
    }

    // Runs once, after the next failure's windows have stopped and before
    // its box shows: a press that the user made in that gap.
    std::function<void()> beforeTheBox;
    LivePoller control{100ms};
    LivePoller panel{100ms};
    LivePoller terminal{100ms};
    MonitorPoller graph{100ms};

private:
    PollOutcome Read(uint16_t reg, PollOutcome failure) {
        if (ReadOne(m_link, reg) < 0) return failure;
        return {};
    }
    PollOutcome TellGroup() {
        return {false, [group = m_group] { group->LineFailed(kTimeOut); }};
    }

    CSerial& m_link;
    LinkPort m_port;
    std::shared_ptr<LiveGroup> m_group;
    std::vector<int> m_members;
};

class LiveGroupBoxes : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        InstallUiServices(&ui);
        link.SetReplyTimeout(kReplyPatienceMs);
        ASSERT_EQ(OpenToDrive(link, sim, GetParam()), "");
        sim.SetRegister(kControlWord, 1);
    }
    void TearDown() override {
        sim.StopChatter();
        sim.ClearFaults();
        link.Close();
        InstallUiServices(nullptr);
    }

    // Whether each window that polls has polled at least once more
    // (monitor control's ticks end for good at a failure).
    bool EachPolls(const Windows& windows) {
        sim.ClearLog();
        return ui.PumpUntil(
            [&] {
                const auto log = sim.RequestLog();
                return std::all_of(std::begin(kTicks), std::end(kTicks), [&](uint16_t reg) {
                    return (reg == kControlTick && windows.control.Failed()) ||
                           std::any_of(log.begin(), log.end(),
                                       [reg](const auto& r) { return RegisterOf(r) == reg; });
                });
            },
            20s);
    }
    // How the line meets STOP.
    enum class Line {
        FallsSilent,    // the drive holds the reply to the status panel's poll, then falls silent
        BusyAndSilent,  // so, and another talker sends 0x01 every 15 ms from STOP's press on
        NeverHolds,     // the drive answers every write of the word and keeps running
    };
    // STOP pressed in monitor control as the line does `line` to it: the
    // requests from STOP's press on in the drive's log.
    std::vector<drivesim::LoggedRequest> StopOn(Windows& windows, Line line) {
        const size_t boxes = ui.boxes.size();
        const bool lost = line != Line::NeverHolds;
        if (lost) {
            sim.InjectFault({.kind = drivesim::FaultKind::HoldReply, .when = [](const auto& request) {
                                 return request[1] == 0x03 && (request[2] << 8 | request[3]) == kPanelTick;
                             }});
            EXPECT_TRUE(ui.PumpUntil([&] { return sim.HoldsAReply(); }, 20s));
        } else {
            sim.InjectFault({.kind = drivesim::FaultKind::WriteNotHeld, .times = -1});
        }
        // The held poll is the last request logged.
        const size_t from = sim.RequestLog().size();
        if (line == Line::BusyAndSilent) sim.StartChatter({.bytes = {0x01}, .every = 15ms});
        EXPECT_TRUE(windows.PressStop());
        if (lost) {
            link.SetReplyTimeout(kSilentDriveTimeoutMs);
            sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
        }
        EXPECT_TRUE(
            ui.PumpUntil([&] { return ui.boxes.size() > boxes && (!lost || windows.Stopped()); }, 20s));
        // Time for a second box, or a poll, to come.
        ui.PumpFor(300ms);
        // The drive, busy with the held reply, takes the requests behind it.
        if (lost) sim.ReleaseReply();
        sim.StopChatter();
        ui.PumpFor(200ms);
        const auto log = sim.RequestLog();
        return {log.begin() + static_cast<std::ptrdiff_t>(from), log.end()};
    }

    // Every window polling, STOP pressed as the drive falls silent; once
    // the windows have stopped at its failure, and before its box shows, the
    // user makes `press` (true when any of it was taken). The user sees that
    // STOP's one box, and the drive is asked nothing after the failure.
    void PressBeforeTheBoxOfASilentStop(Windows& windows, const std::function<bool()>& press) {
        link.SetReplyTimeout(kProgramsTimeoutMs);
        windows.StartAll();
        ASSERT_TRUE(EachPolls(windows));
        size_t loggedAtTheFailure = 0;
        std::optional<bool> taken;
        windows.beforeTheBox = [&] {
            EXPECT_TRUE(windows.Stopped()) << "pressed before the windows stopped";
            loggedAtTheFailure = sim.RequestLog().size();
            taken = press();
        };
        link.SetReplyTimeout(kSilentDriveTimeoutMs);
        sim.InjectFault({.kind = drivesim::FaultKind::Silence, .times = -1});
        // A press taken runs until it finds the drive silent too.
        const bool told =
            windows.PressStop() &&
            ui.PumpUntil([&] { return taken.has_value() && ui.boxes.size() >= (*taken ? 2u : 1u); }, 20s);
        // Its locals go with this call.
        windows.beforeTheBox = nullptr;
        ASSERT_TRUE(told) << "STOP's box, the press before it";
        EXPECT_EQ(ui.boxes,
                  std::vector<std::string>{std::string(kTimeOut) + "\n" + LoadString(kStrStopNotConfirmed)});
        const auto log = sim.RequestLog();
        EXPECT_EQ(log.size(), loggedAtTheFailure)
            << "asked after the failure: "
            << Described({log.begin() + static_cast<std::ptrdiff_t>(std::min(loggedAtTheFailure, log.size())),
                          log.end()});
    }

    static constexpr int kRounds = 1;
    static constexpr uint16_t kTicks[] = {kControlTick, kPanelTick, kTerminalTick, kGraphTick};
    BoxUi ui;
    drivesim::DriveSim sim;
    CTransportHolder link;
};

// STOP as the drive falls silent, on a drive that never holds it, and on a
// line another talker keeps busy with the drive silent; each with the
// windows fresh, and once more after the status panels and the graph were
// started again. One box each time; after a lost drive, nothing but STOP's
// reads of the word asks the drive.
TEST_P(LiveGroupBoxes, AStopIsOneBoxWithTheWindowsFreshOrStartedAgain) {
    const struct {
        const char* what;
        Line line;
    } cases[] = {{"falls silent", Line::FallsSilent},
                 {"busy line, silent drive", Line::BusyAndSilent},
                 {"never holds STOP", Line::NeverHolds}};
    for (int round = 0; round < kRounds; ++round) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", round " + std::to_string(round));
            sim.ClearFaults();
            sim.SetRegister(kControlWord, 1);
            link.SetReplyTimeout(kProgramsTimeoutMs);
            Windows windows(link);
            windows.StartAll();
            ASSERT_TRUE(EachPolls(windows));
            for (const bool again : {false, true}) {
                SCOPED_TRACE(again ? "started again" : "fresh");
                if (again) {
                    sim.ClearFaults();
                    sim.SetRegister(kControlWord, 1);
                    link.SetReplyTimeout(kProgramsTimeoutMs);
                    windows.StartAgain();
                    ASSERT_TRUE(EachPolls(windows));
                }
                ui.boxes.clear();
                const auto after = StopOn(windows, c.line);
                EXPECT_EQ(ui.boxes.size(), 1u) << testing::PrintToString(ui.boxes);
                if (c.line == Line::NeverHolds) {
                    EXPECT_EQ(ui.boxes, std::vector<std::string>{LoadString(kStrStopNotConfirmed)});
                    continue;
                }
                EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](const auto& r) {
                    return RegisterOf(r) == kControlWord && r.bytes[1] == 0x03;
                })) << Described(after);
            }
        }
    }
}

// STOP pressed on a silent drive, and pressed again after the windows have
// stopped at its failure but before that failure's box shows: the second
// press is refused, the user sees the one box, and the drive is asked
// nothing after the failure.
TEST_P(LiveGroupBoxes, AStopPressedAgainBeforeTheFirstStopsBoxIsThatBox) {
    Windows windows(link);
    bool acceptedAgain = false;
    ASSERT_NO_FATAL_FAILURE(PressBeforeTheBoxOfASilentStop(windows, [&] {
        acceptedAgain = windows.PressStop();
        return acceptedAgain;
    }));
    EXPECT_FALSE(acceptedAgain) << "the second STOP was taken";
}

// Start pressed in the status window and on the graph after the windows
// have stopped at a STOP's failure on a silent drive, but before that
// failure's box shows: neither press starts anything, the user sees the one
// box, and the drive is asked nothing after the failure. Pressed once the
// box has been closed, with the drive answering again, both poll again.
TEST_P(LiveGroupBoxes, StartPressedBeforeTheBoxStartsNothingAndAfterItPolls) {
    Windows windows(link);
    bool statusStarted = false;
    bool graphStarted = false;
    ASSERT_NO_FATAL_FAILURE(PressBeforeTheBoxOfASilentStop(windows, [&] {
        statusStarted = windows.PressStatusStart();
        graphStarted = windows.PressGraphStart();
        return statusStarted || graphStarted;
    }));
    EXPECT_FALSE(statusStarted) << "the status window's Start was taken";
    EXPECT_FALSE(graphStarted) << "the graph's Start was taken";

    sim.ClearFaults();
    link.SetReplyTimeout(kProgramsTimeoutMs);
    EXPECT_TRUE(windows.PressStatusStart()) << "refused after the box";
    EXPECT_TRUE(windows.PressGraphStart()) << "refused after the box";
    EXPECT_TRUE(EachPolls(windows)) << "the windows started poll again";
}

INSTANTIATE_TEST_SUITE_P(Lines, LiveGroupBoxes, ::testing::Values(false, true),
                         [](const auto& i) { return i.param ? "Pty" : "Tcp"; });

}  // namespace group_boxes
