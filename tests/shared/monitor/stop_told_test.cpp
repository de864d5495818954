// STOP pressed while a window polls a drive that will not be stopped in
// time: the user learns within six of the link's reply time-outs of the press
// that the drive has not stopped, and why (it answered and does not hold STOP,
// it did not answer STOP's write, its replies came too late for the
// time-out). Over TCP on 127.0.0.1 and over a pseudo terminal, with the
// programs' time-out of 1 s; judged by the drive's register and its log of
// requests, and by the boxes shown and when. STOP goes on after its box, and
// a drive that holds it later is told so.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "drivesim/drive_sim.h"
#include "poller_line.h"
#include "shared/base/string_table.h"
#include "shared/link/transport_holder.h"
#include "shared/monitor/control_word.h"
#include "shared/monitor/live_helpers.h"
#include "shared/monitor/monitor_poller.h"
#include "support/queued_ui.h"
#include "support/reply_timeouts.h"

using namespace std::chrono_literals;

namespace {

bool IsWriteOfWord(const std::vector<uint8_t>& request) {
    return request.size() == 8 && request[1] == 0x06 && (request[2] << 8 | request[3]) == kControlWord;
}

// Why the drive is not seen to hold STOP.
enum class Why { NotHeld, NotAnswered, TooLate };
struct StopCase {
    const char* what;
    int replyDelayMs;  // every reply of the drive
    std::optional<drivesim::Fault> onWrites;
    Why why;
    bool heldLater;  // the drive holds STOP in the end
};
// A drive that will not be stopped in time, and why.
const StopCase kCases[] = {
    {"the drive answers in 0.9 s and never holds STOP",
     900,
     drivesim::Fault{.kind = drivesim::FaultKind::WriteNotHeld, .times = -1, .when = IsWriteOfWord},
     Why::NotHeld,
     false},
    {"the drive answers reads in 0.9 s and swallows STOP's writes",
     900,
     drivesim::Fault{.kind = drivesim::FaultKind::Silence, .times = -1, .when = IsWriteOfWord},
     Why::NotAnswered,
     false},
    {"the drive answers reads at once and swallows STOP's writes",
     0,
     drivesim::Fault{.kind = drivesim::FaultKind::Silence, .times = -1, .when = IsWriteOfWord},
     Why::NotAnswered,
     false},
    {"every reply comes 1.2 time-outs late", 1200, std::nullopt, Why::TooLate, false},
    {"every reply comes 1.9 time-outs late", 1900, std::nullopt, Why::TooLate, false},
    {"the drive answers in 0.9 s and swallows STOP's first two writes",
     900,
     drivesim::Fault{.kind = drivesim::FaultKind::Silence, .times = 2, .when = IsWriteOfWord},
     Why::NotAnswered,
     true},
};

// The boxes shown, and when.
class BoxesUi : public QueuedUi {
public:
    void ShowMessage(const std::string& text, MessageKind /*kind*/) override {
        boxes.push_back({text, std::chrono::steady_clock::now()});
    }
    struct Box {
        std::string text;
        std::chrono::steady_clock::time_point at;
    };
    std::vector<Box> boxes;
};

// Over a pseudo terminal or TCP, and the case of kCases.
class StopTold : public ::testing::TestWithParam<std::tuple<bool, int>> {
protected:
    void SetUp() override {
        InstallUiServices(&ui);
        const std::string failed = OpenToDrive(link, sim, std::get<0>(GetParam()));
        ASSERT_TRUE(failed.empty()) << failed;
        link.SetReplyTimeout(kProgramsTimeoutMs);
        sim.SetRegister(kControlWord, 1);
        // The window's poll of the control word, shown however it ended.
        poller.AddTick([this] {
            ReadOne(link, kControlWord);
            return PollOutcome{true, {}};
        });
    }
    void TearDown() override {
        sim.ClearFaults();
        sim.SetReplyDelay(0ms);
        poller.Stop();
        link.Close();
        InstallUiServices(nullptr);
    }

    // STOP as the live windows make it: its step, its failure told while it
    // goes on, and its own message at its end.
    PollJob Stop() {
        return [this] {
            const auto message = [](const ControlWordResult& result) { return StopStepFailure(kFailure, result); };
            const ControlWordResult result =
                RunStopStep(port, 1, {kControlWord, 0x0001, BitChange::Clear, false}, TellStopOverdue(message));
            PollOutcome outcome = ShowMessageOutcome(CommandMessage(message(result), CommandKind::Stop));
            outcome.show = [this, result, show = std::move(outcome.show)] {
                ended = result;
                if (show) show();
            };
            return outcome;
        };
    }

    static constexpr const char* kFailure = "the failed exchange's text";
    BoxesUi ui;
    drivesim::DriveSim sim;
    CTransportHolder link;
    LinkPort port{link};
    MonitorPoller poller{100ms};
    std::optional<ControlWordResult> ended;
};

TEST_P(StopTold, AStopTheDriveIsNotSeenToHoldIsToldWithinSixTimeoutsWithWhy) {
    const std::string notHeld = LoadString(kStrStopNotHeld);
    const std::string tooLate = LoadString(kStrAnsweredTooLate);
    const std::string notConfirmed = LoadString(kStrStopNotConfirmed);
    const StopCase& c = kCases[std::get<1>(GetParam())];
    {
        SCOPED_TRACE(c.what);
        ended.reset();
        ui.boxes.clear();
        sim.SetRegister(kControlWord, 1);
        sim.SetReplyDelay(std::chrono::milliseconds(c.replyDelayMs));
        if (c.onWrites) sim.InjectFault(*c.onWrites);
        poller.Start();
        // STOP pressed while a poll is on its way to the drive.
        sim.ClearLog();
        ASSERT_TRUE(ui.PumpUntil([&] { return !sim.RequestLog().empty(); }, 20s));
        const auto pressed = std::chrono::steady_clock::now();
        ASSERT_TRUE(poller.Post(Stop(), CommandKind::Stop));
        ASSERT_TRUE(ui.PumpUntil([&] { return ended.has_value(); }, 60s));
        poller.Stop();
        sim.ClearFaults();
        ASSERT_FALSE(ui.boxes.empty());
        const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(ui.boxes.front().at - pressed);
        EXPECT_LE(after.count(), 6 * kProgramsTimeoutMs) << "told " << after.count() << " ms after the press";
        // The first box: the drive has not stopped, and why.
        const std::string& told = ui.boxes.front().text;
        EXPECT_TRUE(told.ends_with(notConfirmed)) << told;
        switch (c.why) {
            case Why::NotHeld:
                EXPECT_NE(told.find(notHeld), std::string::npos) << told;
                break;
            case Why::NotAnswered:
                EXPECT_EQ(told.rfind(kFailure, 0), 0u) << told;
                EXPECT_EQ(told.find(tooLate), std::string::npos) << told;
                break;
            case Why::TooLate:
                EXPECT_NE(told.find(tooLate), std::string::npos) << told;
                break;
        }
        const auto log = sim.RequestLog();
        const auto writes =
            std::count_if(log.begin(), log.end(), [](const auto& request) { return IsWriteOfWord(request.bytes); });
        if (c.why != Why::TooLate) {
            EXPECT_GE(writes, 1);
        }
        // STOP went on after the box: a later hold is told in a second box,
        // else nothing more is.
        EXPECT_EQ(sim.GetRegister(kControlWord), c.heldLater ? 0 : 1);
        EXPECT_EQ(ended->outcome == StepOutcome::Written, c.heldLater);
        ASSERT_EQ(ui.boxes.size(), c.heldLater ? 2u : 1u);
        if (c.heldLater) {
            EXPECT_EQ(ui.boxes.back().text, LoadString(kStrStopHeldAfterAll));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Drives, StopTold,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Range(0, static_cast<int>(std::size(kCases)))),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& drive) {
                             return std::string(std::get<0>(drive.param) ? "Pty" : "Tcp") + "Case" +
                                    std::to_string(std::get<1>(drive.param));
                         });

}  // namespace
