// The window thread waiting on the line handles what comes for it as it
// comes, not only at the end of each slice of the wait: a question another
// thread puts to the main context (as the desktop's and a screen reader's
// come) and a timer that falls due are handled within a wait shorter than a
// slice.
#include <glib.h>
#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/timer.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "portwire/line_wait.h"
#include "shared/ui/line_wait_ui.h"
#include "support/gui/user_input.h"

namespace user = user_input;

namespace {

gboolean Answer(gpointer data) {
    static_cast<std::atomic<bool>*>(data)->store(true);
    return G_SOURCE_REMOVE;
}

TEST(WindowEventsDuringLineWaits, WhatComesForTheWindowThreadIsHandledWithinTheWait) {
    enum class Work { QuestionFromAnotherThread, TimerFallingDue };
    KeepWindowsDuringLineWaits();
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Program", wxDefaultPosition, wxSize(400, 300));
    frame->Show();
    ASSERT_TRUE(user::WaitUntilReady(*frame));
    for (const Work work : {Work::QuestionFromAnotherThread, Work::TimerFallingDue}) {
        SCOPED_TRACE(work == Work::QuestionFromAnotherThread ? "a question from another thread"
                                                             : "a timer falling due");
        // The wait of a command, in the loop that runs it.
        wxGUIEventLoop loop;
        wxEventLoopActivator active(&loop);
        std::atomic<bool> handled{false};
        wxTimer timer;
        timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { handled = true; });
        // A slice begins here.
        RunLineWaitHook();
        if (work == Work::QuestionFromAnotherThread) {
            std::thread([&] {
                GSource* source = g_idle_source_new();
                g_source_set_priority(source, G_PRIORITY_DEFAULT);
                g_source_set_callback(source, &Answer, &handled, nullptr);
                g_source_attach(source, nullptr);
                g_source_unref(source);
            }).join();
        } else {
            timer.StartOnce(static_cast<int>(kLineWaitSliceNs / 4'000'000));
        }
        SleepOnLine(std::chrono::nanoseconds(kLineWaitSliceNs * 3 / 4));
        EXPECT_TRUE(handled.load());
        // What the wait dropped ends with a turn of the loop after it.
        user::WaitFor([&] { return handled.load(); }, "the work to be done after the wait");
    }
    frame->Destroy();
    user::HandleEventsSent();
}

}  // namespace
