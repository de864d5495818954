// How long a window thread keeps a user waiting: another thread asks a window
// a cheap question every 10 ms, as a user's tools do (the question waits in
// the toolkit's main loop and is answered on the window's thread), and times
// each answer. Also the program's user-interface services for the window-wait
// benchmarks: messages and questions counted and answered at once.
#pragma once

#include <glib.h>
#include <pthread.h>
#include <time.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/window.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "shared/base/ui_services.h"
#include "shared/ui/wx_ui_services.h"

using WaitClock = std::chrono::steady_clock;

// Asks the window for its label every 10 ms from a thread of its own and
// keeps the longest wait for an answer. The question goes to the toolkit's
// main loop, as the desktop's questions (accessibility, the window
// manager's ping) do: it is answered whenever the window thread handles the
// window system's events.
class WindowProbe {
public:
    explicit WindowProbe(wxWindow* window) : m_target(std::make_shared<Target>()) {
        m_target->window = window;
        // Made on the window thread: the clock of that thread's own work.
        if (pthread_getcpuclockid(pthread_self(), &m_windowClock) != 0) m_windowClock = CLOCK_THREAD_CPUTIME_ID;
        m_thread = std::thread([this] { Run(); });
    }
    // On the window thread: a question still queued finds no window.
    ~WindowProbe() {
        Stop();
        m_target->window = nullptr;
    }
    // The questions end.
    void Stop() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    WaitClock::duration Longest() const { return WaitClock::duration(m_longest.load()); }
    // When the question that waited longest was asked and answered (read
    // once Stop has returned).
    WaitClock::time_point LongestAsked() const { return m_longestAsked; }
    WaitClock::time_point LongestAnswered() const { return m_longestAnswered; }
    // The processor time the window thread spent in that wait: its own
    // work; the rest of the wait it was not running (blocked, or not given
    // a processor).
    WaitClock::duration LongestWork() const { return m_longestWork; }
    int64_t Answers() const { return m_answers.load(); }
    // The answers that took kLongWait or longer: a user notices such a wait.
    static constexpr WaitClock::duration kLongWait = std::chrono::milliseconds(100);
    int64_t LongWaits() const { return m_longWaits.load(); }

private:
    struct Target {
        wxWindow* window = nullptr;
    };
    struct Question {
        std::shared_ptr<Target> target;
        std::atomic<bool> answered{false};
        WaitClock::duration windowWorkAt{};  // the window thread's processor time as it answers
        // Taken on the window thread as it answers: a busy machine that is
        // late to wake the asking thread does not lengthen the wait.
        WaitClock::time_point answeredAt{};
    };

    static gboolean Answer(gpointer data) {
        Question& question = **static_cast<std::shared_ptr<Question>*>(data);
        if (question.target->window) (void)question.target->window->GetLabel();
        question.answeredAt = WaitClock::now();
        question.windowWorkAt = ThreadTime(CLOCK_THREAD_CPUTIME_ID);
        question.answered.store(true);
        return G_SOURCE_REMOVE;
    }
    static WaitClock::duration ThreadTime(clockid_t clock) {
        timespec now{};
        clock_gettime(clock, &now);
        return std::chrono::duration_cast<WaitClock::duration>(std::chrono::seconds(now.tv_sec) +
                                                               std::chrono::nanoseconds(now.tv_nsec));
    }
    static void Forget(gpointer data) { delete static_cast<std::shared_ptr<Question>*>(data); }

    void Run() {
        while (!m_stop) {
            auto question = std::make_shared<Question>();
            question->target = m_target;
            const WaitClock::time_point asked = WaitClock::now();
            const WaitClock::duration workAsked = ThreadTime(m_windowClock);
            // A source of the default context: only its owner, the window
            // thread, runs it.
            GSource* source = g_idle_source_new();
            g_source_set_priority(source, G_PRIORITY_DEFAULT);
            g_source_set_callback(source, &Answer, new std::shared_ptr<Question>(question), &Forget);
            g_source_attach(source, nullptr);
            g_source_unref(source);
            while (!question->answered.load() && !m_stop)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (!question->answered.load()) return;
            const WaitClock::duration waited = question->answeredAt - asked;
            ++m_answers;
            if (waited >= kLongWait) ++m_longWaits;
            int64_t longest = m_longest.load();
            while (waited.count() > longest && !m_longest.compare_exchange_weak(longest, waited.count())) {
            }
            if (waited.count() > longest) {
                m_longestAsked = asked;
                m_longestAnswered = question->answeredAt;
                m_longestWork = question->windowWorkAt - workAsked;
            }
            std::this_thread::sleep_until(asked + std::chrono::milliseconds(10));
        }
    }

    std::shared_ptr<Target> m_target;
    std::atomic<bool> m_stop{false};
    std::atomic<int64_t> m_longest{0};
    std::atomic<int64_t> m_answers{0};
    std::atomic<int64_t> m_longWaits{0};
    WaitClock::time_point m_longestAsked{};  // the probe's thread's until it stops
    WaitClock::time_point m_longestAnswered{};
    WaitClock::duration m_longestWork{};
    clockid_t m_windowClock = CLOCK_THREAD_CPUTIME_ID;
    std::thread m_thread;
};

// A timer whose ticks run a function: fired on the window thread, also while
// it waits on the line.
class TickTimer : public wxTimer {
public:
    explicit TickTimer(std::function<void()> tick) : m_tick(std::move(tick)) {}
    void Notify() override { m_tick(); }

private:
    std::function<void()> m_tick;
};

// Runs the window thread's events until `done` holds or ten seconds passed.
inline bool RunEventsUntil(const std::function<bool()>& done) {
    const WaitClock::time_point end = WaitClock::now() + std::chrono::seconds(10);
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    while (!done()) {
        if (WaitClock::now() > end) return false;
        wxTheApp->ProcessPendingEvents();
        if (loop) loop->DispatchTimeout(1);
    }
    return true;
}

// The program's services without its message boxes: a message is counted
// and the command goes on, as if the user had closed the box at once; a
// question takes its default. Work for the window thread goes through its
// event queue, as in the program.
class CountingUi : public UiServices {
public:
    void ShowMessage(const std::string&, MessageKind) override { ++messages; }
    bool AskYesNo(const std::string&, bool defaultYes) override { return defaultYes; }
    void ReportProgress(const std::string&, int, int) override {}
    void RunOnUiThread(std::function<void()> work) override { wxTheApp->CallAfter(std::move(work)); }
    int messages = 0;
};

// The same, with the program's progress window shown at each step, and the
// longest time between two steps of a transfer kept.
class CountingProgressUi : public CountingUi {
public:
    explicit CountingProgressUi(WxUiServices& program) : m_program(program) {}
    void ReportProgress(const std::string& text, int position, int total) override {
        const WaitClock::time_point now = WaitClock::now();
        if (steps > 0) longestStep = std::max(longestStep, now - m_lastStep);
        m_lastStep = now;
        ++steps;
        m_program.ReportProgress(text, position, total);
    }
    int steps = 0;
    WaitClock::duration longestStep{};

private:
    WxUiServices& m_program;
    WaitClock::time_point m_lastStep{};
};

// What the probe saw while a command ran: the longest wait, and how many
// questions were answered meanwhile (none: nothing was measured).
struct CommandWait {
    WaitClock::duration longest{};
    int64_t answers = 0;
    int64_t longWaits = 0;  // answers that took WindowProbe::kLongWait or longer
    // When the longest wait began and ended, and the window thread's own work in it.
    WaitClock::time_point longestFrom{};
    WaitClock::time_point longestTo{};
    WaitClock::duration longestWork{};
};

// The longest wait of the window's thread while it runs `command`: the probe
// is answered a few times before and after, `runEventsUntil` handling the
// window thread's events until its condition holds.
inline CommandWait WaitsDuring(wxWindow* window,
                               const std::function<bool(const std::function<bool()>&)>& runEventsUntil,
                               const std::function<void()>& command) {
    WindowProbe probe(window);
    runEventsUntil([&] { return probe.Answers() >= 3; });
    const int64_t before = probe.Answers();
    const int64_t longBefore = probe.LongWaits();
    command();
    const int64_t after = probe.Answers();
    runEventsUntil([&] { return probe.Answers() >= after + 3; });
    const WaitClock::duration longest = probe.Longest();
    const int64_t longWaits = probe.LongWaits() - longBefore;
    // What the probe's thread kept of the longest wait is read once it has ended.
    probe.Stop();
    return {longest, after - before, longWaits, probe.LongestAsked(), probe.LongestAnswered(), probe.LongestWork()};
}

inline WaitClock::duration LongestWaitDuring(wxWindow* window, const std::function<void()>& command) {
    return WaitsDuring(window, &RunEventsUntil, command).longest;
}

inline double Milliseconds(WaitClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Runs `command` on the window's thread against a drive that holds a reply:
// once `held` says the held request has come, the window must answer three
// questions before `release` lets the reply go (it goes after `patience`
// all the same). True when the window answered while the reply was held.
inline bool AnswersWhileHeld(wxWindow* window, const std::function<bool()>& held,
                             const std::function<void()>& release, const std::function<void()>& command,
                             std::chrono::seconds patience) {
    std::atomic<bool> answered{false};
    std::atomic<bool> ended{false};
    WindowProbe probe(window);
    std::thread releaser([&] {
        const auto end = WaitClock::now() + patience;
        const auto waitFor = [&](const std::function<bool()>& done) {
            while (!ended && !done() && WaitClock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        waitFor(held);
        const int64_t before = probe.Answers();
        waitFor([&] { return probe.Answers() >= before + 3; });
        answered = probe.Answers() >= before + 3 && held();
        release();
    });
    command();
    ended = true;
    releaser.join();
    return answered;
}
