// Auto-refresh: one pass at a time on a worker, its values taken into the
// project on the user-interface thread, a failed pass switching it off.
#include "q730/link/auto_refresh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "link_test_support.h"
#include "q730/link/link_strings.h"
#include "shared/base/string_table.h"

using namespace q730;

namespace {

using namespace std::chrono_literals;

// The tests start AutoRefresh against a simulated drive, let its worker read the registers, and
// pump the user-interface queue so that the result can reach the project. Start begins the first
// pass by itself and OnTimer begins later ones, provided none is running and the refresh is still
// on. Results, error messages and the view's callbacks arrive through the queue, so a test must
// pump before it checks them. ViewRecord stands in for the parameter list: it says whether the
// list exists and counts the refresh and stop calls.
struct ViewRecord {
    bool hasList = true;
    int refreshed = 0;
    int stopped = 0;
    // The callbacks capture this, so the record has to stay in place while a refresh may call
    // them. The flag hasList is read at the time of the call, so changing it after View() still
    // has an effect.
    AutoRefreshView View() {
        return {[this] { return hasList; }, [this] { ++refreshed; }, [this] { ++stopped; }};
    }
};

size_t CountOf(const std::vector<std::string>& requests, const std::string& request) {
    return static_cast<size_t>(std::count(requests.begin(), requests.end(), request));
}

// Members are built in the order declared and destroyed in reverse, so the refresh is gone before
// the link whose session it uses.
class Q730LinkAutoRefresh : public ::testing::Test {
protected:
    bool PassEnds() {
        // Waiting without pumping would not do, because the pass counts as running until its
        // result has been handled on this thread. The limit of 5 s turns a hang into a failed
        // assertion.
        return link.ui.PumpUntil([this] { return !refresh.PassRunning(); }, 5s);
    }
    LinkedDrive link{{.firmware = 1.51f}};
    AutoRefresh refresh{link.session};
    ViewRecord view;
};

TEST_F(Q730LinkAutoRefresh, APassBecomesTheProjectsValuesOnTheUserInterfaceThread) {
    link.sim.SetRegister(0x0700, 2);
    link.sim.SetRegister(0x0102, 3001);
    // The flag is set beforehand so that the check below sees the pass clear it.
    link.document->SetParamChanged(7, 0);
    // Clearing the log makes the first logged request the first one of the pass, which the
    // comparison of the leading three requests relies on.
    link.ClearLog();
    refresh.Start(1, *link.document, view.View());
    ASSERT_TRUE(PassEnds());
    EXPECT_TRUE(refresh.IsOn());
    EXPECT_EQ(EntryOf(link, 7, 0).readValue, "2");
    EXPECT_EQ(EntryOf(link, 7, 0).setValue, "2");
    EXPECT_FALSE(link.document->IsParamChanged(7, 0));
    EXPECT_EQ(link.state.p0102, 3001);
    EXPECT_EQ(view.refreshed, 1);
    const std::vector<std::string> requests = link.Requests();
    // Guards the iterator arithmetic and the size() - 2 index below, which would leave the vector
    // if the log were too short.
    ASSERT_GT(requests.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(requests.begin(), requests.begin() + 3),
              (std::vector<std::string>{"R 0102 1", "R 0102 1", "R 0000 3"}));
    // The last group's request, then the read watch's closing read: a
    // register count no request of the read used.
    EXPECT_EQ(requests[requests.size() - 2], "R 180B 6");
    EXPECT_EQ(requests.back(), "R 0511 10");
    EXPECT_TRUE(link.ui.messages.empty());
}

TEST_F(Q730LinkAutoRefresh, OnePassRunsAtATime) {
    link.ClearLog();
    refresh.Start(1, *link.document, view.View());
    // Both ticks fall into the pass that Start began. They are dropped and not saved up, as the
    // single count below shows.
    refresh.OnTimer();
    refresh.OnTimer();
    ASSERT_TRUE(PassEnds());
    // This request occurs once in a pass, so counting it counts the passes.
    EXPECT_EQ(CountOf(link.Requests(), "R 0000 3"), 1u);
    // The next tick after the pass has ended starts the next one.
    refresh.OnTimer();
    EXPECT_TRUE(refresh.PassRunning());
    ASSERT_TRUE(PassEnds());
    EXPECT_EQ(CountOf(link.Requests(), "R 0000 3"), 2u);
    EXPECT_EQ(view.refreshed, 2);
}

TEST_F(Q730LinkAutoRefresh, AFailedPassShowsItsErrorOnceChangesNothingAndSwitchesOff) {
    refresh.Start(1, *link.document, view.View());
    ASSERT_TRUE(PassEnds());
    const std::vector<std::string> pass = link.Requests();
    // The position of group 07's read in a good pass is the number of requests the fault must let
    // by. Taking it from the log keeps the test right if earlier groups gain or lose requests.
    const size_t group07 =
        static_cast<size_t>(std::find(pass.begin(), pass.end(), "R 0700 3") - pass.begin());
    // std::find returns the end when the request is missing, which would make the position equal
    // to the size.
    ASSERT_LT(group07, pass.size());

    // Parameter 00-05 is read before group 07 fails. Its new value 4 and its changed flag
    // therefore show whether a half-finished pass leaks into the project.
    link.sim.SetRegister(0x0005, 4);
    link.document->SetParamChanged(0, 5);
    link.ClearLog();
    link.ExpectTimeouts();
    link.sim.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = static_cast<int>(group07)});
    refresh.OnTimer();
    ASSERT_TRUE(PassEnds());
    EXPECT_FALSE(refresh.IsOn());
    EXPECT_EQ(view.stopped, 1);
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrTimeout)});
    // Groups read before the failure do not reach the project.
    EXPECT_NE(EntryOf(link, 0, 5).readValue, "4");
    EXPECT_TRUE(link.document->IsParamChanged(0, 5));
    // After the failure the timer may still tick, and such a tick must not begin a pass.
    refresh.OnTimer();
    EXPECT_FALSE(refresh.PassRunning());
}

TEST_F(Q730LinkAutoRefresh, APassThatFindsTheLinkGoneLeavesTheProgramDisconnected) {
    int closed = 0;
    link.session.SetLinkClosedHandler([&closed] { ++closed; });
    // Five requests are answered before the connection drops, so the loss comes in the middle of
    // the pass.
    link.sim.InjectFault({.kind = drivesim::FaultKind::DropConnection, .skip = 5});
    refresh.Start(1, *link.document, view.View());
    ASSERT_TRUE(PassEnds());
    EXPECT_FALSE(refresh.IsOn());
    EXPECT_EQ(link.ui.messages, std::vector<std::string>{LoadString(kStrLinkClosed)});
    EXPECT_FALSE(link.state.connected);
    EXPECT_FALSE(link.transport.IsOpen());
    EXPECT_EQ(closed, 1);
}

TEST_F(Q730LinkAutoRefresh, WithoutTheParameterListTheFlagsStay) {
    view.hasList = false;
    link.sim.SetRegister(0x0700, 2);
    link.document->SetParamChanged(7, 0);
    refresh.Start(1, *link.document, view.View());
    ASSERT_TRUE(PassEnds());
    // The value still reaches the project without the list; what is left out is the clearing of
    // the changed flag and the redraw.
    EXPECT_EQ(EntryOf(link, 7, 0).setValue, "2");
    EXPECT_TRUE(link.document->IsParamChanged(7, 0));
    EXPECT_EQ(view.refreshed, 0);
}

TEST(Q730LinkAutoRefreshUntouched, EntriesThePassLeavesUntouchedKeepTheirValues) {
    LinkedDrive link({.variant = 1, .firmware = 0.9f});
    AutoRefresh refresh(link.session);
    // For this variant and firmware the pass does not touch 11-69, so a text planted there must
    // survive. Its neighbour 11-68 is read and serves as the contrast.
    EntryOf(link, 11, 69).setValue = "0.50";
    refresh.Start(1, *link.document);
    ASSERT_TRUE(link.ui.PumpUntil([&] { return !refresh.PassRunning(); }, 5s));
    EXPECT_EQ(EntryOf(link, 11, 69).setValue, "0.50");
    EXPECT_EQ(EntryOf(link, 11, 68).setValue, EntryOf(link, 11, 68).readValue);
    // Without this check, two empty texts would satisfy the comparison above.
    EXPECT_FALSE(EntryOf(link, 11, 68).readValue.empty());
}

TEST_F(Q730LinkAutoRefresh, StopEndsTheRunningPassAndDropsIt) {
    link.sim.SetRegister(0x0700, 2);
    refresh.Start(1, *link.document, view.View());
    // Nothing is pumped between Start and Stop, so the pass had no chance to deliver its result.
    // PassRunning must be false as soon as Stop returns.
    refresh.Stop();
    EXPECT_FALSE(refresh.IsOn());
    EXPECT_FALSE(refresh.PassRunning());
    // The condition is never met, so the queue is pumped for the full 100 ms and a late result
    // would get its chance to do harm.
    link.ui.PumpUntil([] { return false; }, 100ms);
    EXPECT_NE(EntryOf(link, 7, 0).readValue, "2");
    EXPECT_EQ(view.refreshed, 0);
    EXPECT_TRUE(link.ui.messages.empty());
}

TEST(Q730LinkAutoRefreshLifetime, AResultQueuedForAGoneSchedulerIsDropped) {
    LinkedDrive link({.firmware = 1.51f});
    link.sim.SetRegister(0x0700, 2);
    {
        AutoRefresh refresh(link.session);
        refresh.Start(1, *link.document);
        // The pass has ended once its result waits for the user-interface
        // thread, which runs nothing before the scheduler has gone.
        ASSERT_TRUE(link.ui.WaitForWork(20s));
    }
    // The queued result outlives the scheduler. Running it below must notice that its owner is
    // gone and leave the project and the messages alone.
    EXPECT_EQ(link.ui.Queued(), 1u) << "the pass's result";
    link.ui.PumpUntil([&] { return link.ui.Queued() == 0; }, 20s);
    EXPECT_NE(EntryOf(link, 7, 0).readValue, "2");
    EXPECT_TRUE(link.ui.messages.empty());
}

// Rows of the parameter list: with every group listed a header row each, then
// its entries unless it is collapsed.
TEST(Q730LinkAutoRefreshRows, IsParamChangedFollowsTheListsRows) {
    LinkedDrive link;
    CQ730Doc& document = *link.document;
    // Row 0 is the header of group 00 and rows 1 to rows00 are its entries. That puts the header
    // of group 01 at rows00 + 1 and its first entry at rows00 + 2.
    const int rows00 = static_cast<int>(document.Groups()[0].entries.size());
    document.SetParamChanged(0, 0);
    document.SetParamChanged(1, 0);
    document.SetParamChanged(2, 2);
    // A header row reports unchanged even when entries below it are changed.
    EXPECT_EQ(IsParamChanged(document, -1, 0), 0);
    EXPECT_EQ(IsParamChanged(document, -1, 1), 1);
    EXPECT_EQ(IsParamChanged(document, -1, rows00 + 1), 0);
    EXPECT_EQ(IsParamChanged(document, -1, rows00 + 2), 1);
    // Collapsed, group 01 takes up its header row alone. The header of group 02 moves to rows00 +
    // 2, and its position 2 lies three rows further on, at rows00 + 5.
    document.Groups()[1].collapsed = 1;
    const int rows01 = 1;
    EXPECT_EQ(IsParamChanged(document, -1, rows00 + 1 + rows01 + 3), 1);  // group 02, position 2
    EXPECT_EQ(IsParamChanged(document, 2, 0), 0);
    // With a single group listed, row 0 is again the header, so position 2 is row 3.
    EXPECT_EQ(IsParamChanged(document, 2, 3), 1);
    // A group number that stands for no list and a row past the end both answer 0.
    EXPECT_EQ(IsParamChanged(document, -2, 1), 0);
    EXPECT_EQ(IsParamChanged(document, -1, 100000), 0);
}

}  // namespace
