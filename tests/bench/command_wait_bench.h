// What the benchmarks of the programs' command waits share: the simulated
// drive made slow or silent, the message a command ends with taken note of,
// the window thread's waits measured while the command runs, and each
// iteration checked and counted in the figures.
#pragma once

#include <benchmark/benchmark.h>
#include <wx/msgdlg.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drivesim/drive_sim.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"
#include "smoke_runs.h"
#include "support/gui/scripted_dialogs.h"
#include "support/gui/window_probe.h"

// As the programs' link settings give it.
constexpr int kReplyTimeoutMs = 1000;
constexpr int kLateMs = 300;

// A case of a benchmark: `command` (however the program names its commands)
// run against a drive that answers late or, `silent`, not at all.
template <class Command>
struct CommandWaitCase {
    const char* name;
    Command command;
    bool silent;
    // The message the command ends with, where it is known.
    const char* message;
};

// The case the benchmark runs (its argument), its name the label.
template <class Case, size_t N>
const Case& CaseOf(benchmark::State& state, const Case (&cases)[N]) {
    const Case& chosen = cases[state.range(0)];
    state.SetLabel(chosen.name);
    return chosen;
}

// A message, box or error dialog, taken note of and closed at once.
inline ScriptedDialogs::Answer NoteMessage(std::vector<std::string>& said) {
    return [&said](wxDialog* dialog) {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
            said.push_back(Std(box->GetMessage()));
        else if (auto* error = dynamic_cast<CErrorDlg*>(dialog))
            said.push_back(Std(error->m_strText));
        else if (auto* message = dynamic_cast<CMessageDlg*>(dialog))
            said.push_back(Std(message->m_strText));
        else
            said.push_back("?" + Std(dialog->GetTitle()));
        return static_cast<int>(wxID_OK);
    };
}

// How late a slow drive answers: kLateMs in a measurement. The smoke run
// shows that the command runs and that its waits are measured, which a drive
// 10 ms late shows as well, in a thirtieth of the time.
inline int LateMs() {
    return static_cast<int>(SmokeOr(kLateMs, 10));
}

// The drive answers every request LateMs() late (a slow line), or, `silent`,
// not at all (each request times out).
inline void MakeDriveSlow(drivesim::DriveSim& sim, bool silent) {
    sim.InjectFault(
        silent ? drivesim::Fault{.kind = drivesim::FaultKind::Silence, .times = -1}
               : drivesim::Fault{.kind = drivesim::FaultKind::Delay, .delayMs = LateMs(), .times = -1});
}

// The waits of the session's main window's thread while it runs `command`,
// the session handling the window thread's events around it.
template <class Session>
CommandWait WaitsDuringCommand(Session& s, const std::function<void()>& command) {
    return WaitsDuring(
        &s.Frame(), [&s](const std::function<bool()>& done) { return s.PumpUntil(done); }, command);
}

// The figures of a benchmark over its iterations: each iteration's longest
// wait is its time, and the longest of all, the waits a user notices, the iterations and the drive's
// requests are its counters.
class CommandWaitFigures {
public:
    // Takes an iteration's waits. False, the benchmark failed, when the
    // command did not run as it should: it did not run (`ran`), the drive was
    // not asked, it did not end with one message (`expected`, where that is
    // known), or the window was not asked while it ran.
    bool Take(benchmark::State& state, const drivesim::DriveSim& sim, bool ran,
              const std::vector<std::string>& said, const char* expected, const CommandWait& waited) {
        if (!ran || sim.RequestLog().empty() || said.size() != 1 || (expected && said.front() != expected)) {
            state.SkipWithError(("the command did not run as it should: " +
                                 (said.empty() ? std::string("no message") : said.front()))
                                    .c_str());
            return false;
        }
        if (waited.answers == 0) {
            state.SkipWithError("the window was not asked while the command ran");
            return false;
        }
        ++m_runs;
        if (waited.longest > m_longest) Place(sim, waited);
        m_longest = std::max(m_longest, waited.longest);
        m_longWaits += waited.longWaits;
        state.SetIterationTime(std::chrono::duration<double>(waited.longest).count());
        return true;
    }

    void Report(benchmark::State& state, const drivesim::DriveSim& sim) const {
        state.counters["runs"] = m_runs;
        state.counters["longest_wait_ms"] = Milliseconds(m_longest);
        state.counters["waits_over_100ms"] = static_cast<double>(m_longWaits);
        state.counters["requests"] = static_cast<double>(sim.RequestLog().size());
        // Where the longest wait lay among the command's exchanges: the
        // requests the drive had received when it began, and how long
        // after the last reply before it (the window thread then had the
        // reply's work in hand) or before the first request it began.
        state.counters["longest_after_requests"] = static_cast<double>(m_longestAfterRequests);
        state.counters["longest_from_last_reply_ms"] = m_longestFromLastReplyMs;
        state.counters["longest_in_command_end"] = m_longestInEnd ? 1 : 0;
        // The window thread's own processor time in that wait.
        state.counters["longest_work_ms"] = m_longestWorkMs;
    }

private:
    // Notes where the wait lay against the drive's log of this iteration.
    void Place(const drivesim::DriveSim& sim, const CommandWait& waited) {
        const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
        m_longestAfterRequests = 0;
        m_longestFromLastReplyMs = 0;
        for (const drivesim::LoggedRequest& request : log) {
            if (request.received > waited.longestFrom) break;
            ++m_longestAfterRequests;
            if (request.replyLastByte && *request.replyLastByte <= waited.longestFrom)
                m_longestFromLastReplyMs = Milliseconds(waited.longestFrom - *request.replyLastByte);
        }
        m_longestInEnd = m_longestAfterRequests == static_cast<int64_t>(log.size());
        m_longestWorkMs = Milliseconds(waited.longestWork);
    }

    WaitClock::duration m_longest{};
    int64_t m_longWaits = 0;
    int m_runs = 0;
    int64_t m_longestAfterRequests = 0;
    double m_longestFromLastReplyMs = 0;
    bool m_longestInEnd = false;
    double m_longestWorkMs = 0;
};

// The program that a benchmark's cases run in: it runs once in a process
// (wx starts once in a process), made by the first case, the same for the
// cases after it, ended after the last case or after a case that failed.
template <class Program>
class ProgramOfCases {
public:
    ProgramOfCases(benchmark::State& state, size_t cases) : m_state(state), m_cases(cases) {}
    ~ProgramOfCases() { EndAfterCase(); }
    ProgramOfCases(const ProgramOfCases&) = delete;
    ProgramOfCases& operator=(const ProgramOfCases&) = delete;

    // The program, `start`ed by the first case; null, the case failed, when
    // it did not start or an earlier case failed and ended it.
    Program* Get(const std::function<bool(Program&)>& start) {
        if (EndedAtFailure()) {
            m_state.SkipWithError("an earlier case failed and its program was ended");
            return nullptr;
        }
        if (!Running()) {
            Running() = std::make_unique<Program>();
            if (!start(*Running())) {
                m_state.SkipWithError("the program did not start");
                return nullptr;
            }
        }
        return Running().get();
    }

private:
    static std::unique_ptr<Program>& Running() {
        static std::unique_ptr<Program> program;
        return program;
    }
    static bool& EndedAtFailure() {
        static bool ended = false;
        return ended;
    }

    // A case that failed may leave the program with answers of its script
    // still waiting (they refer to that case's locals), a dialog or window
    // open, a command under way: the program ends with it, its answers
    // dropped first, and no later case meets what it left.
    void EndAfterCase() {
        const bool failed = m_state.error_occurred();
        if (!failed && m_state.range(0) + 1 != static_cast<int64_t>(m_cases)) return;
        if (failed && Running()) {
            Running()->s.dialogs.DropAnswers();
            EndedAtFailure() = true;
        }
        Running().reset();
    }

    benchmark::State& m_state;
    size_t m_cases;
};

// A benchmark of `cases` cases (its argument the case), each run once and
// timed by the waits it measured.
inline void CommandWaitCases(benchmark::internal::Benchmark* bench, size_t cases) {
    bench->ArgName("case")
        ->DenseRange(0, static_cast<int>(cases) - 1)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
}
