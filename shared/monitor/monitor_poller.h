// A poller for the live monitoring windows: a worker thread runs the window's
// jobs once per period on the shared transport (whose mutex serialises the
// exchanges with every other user of the link), and brings each result back to
// the user-interface thread through Ui().RunOnUiThread. A job never touches a
// window: what it found travels in the result's `show` function, which runs on
// the user-interface thread.
//
// - No pile-up: a period that a slow tick overran starts the next tick at once,
//   without catching up the lost ones, and no tick starts while the previous
//   result still waits for the user-interface thread.
// - Commands (button presses) run between two exchanges, one at a time: an
//   ordinary command posted while another is queued or running is dropped, as
//   the windows drop what is pressed during a wait. A stop command is never
//   dropped for an ordinary one; one posted while a stop is on its way adds
//   nothing and is dropped.
// - An ordinary command goes ahead of the ticks: the tick in flight ends at
//   its next exchange boundary and runs again after the command, and until
//   the command has run, its claim on the line makes every other poller's
//   tick wait at its next exchange boundary (their commands do not wait for
//   it). A stop goes ahead of it as of everything else.
// - A stop goes ahead, within one exchange: the tick in flight, and an
//   ordinary command in flight, end at their next exchange boundary (the
//   link asks the worker's turn gate before each request, portwire/
//   line_turns.h), and the stop's own exchanges go next. Until the stop has
//   run, its claim on the line makes every other poller of that line wait at
//   its next exchange boundary. A tick so cut shows nothing and runs again
//   after the stop. So does an ordinary command running on the calling
//   thread (no run) when a stop is posted meanwhile from a wait's hook: the
//   calling thread's turn gate cuts it, and the stop runs next there. An
//   ordinary command that a stop cut or replaced: once the stop's result has
//   been shown, the superseded handler tells what of it went out (nothing, a
//   write the drive answered, or a write whose answer was lost, cut in the
//   middle of its read-back). Jobs keep what they change safe from that cut:
//   an exception (of the poller's own) leaves them at the boundary, nothing
//   of that exchange having been sent.
// - A hold skips ticks (queued commands still run).
// - The first failed job stops the poller: the jobs after it in that period do
//   not run, so several panels on one poller stop together with one message.
// - A command on the worker whose last exchange found the line lost (a silent
//   drive, a link gone: portwire LineLost) while the poller runs with ticks,
//   held or not, is a failed job too: the next tick would only meet the same
//   and tell it again, its own or, while its own are held (a window whose
//   polling an earlier failure ended), another poller's of the line. The
//   line-lost handler makes its outcome, told what the command would have
//   shown (which it may show itself, as a held poller's command shows its
//   own result when no other poller of the line follows it), which tells
//   the loss once with what became of the press. A stop that so found the
//   line lost keeps its claim on the line until its outcome has been shown:
//   no other poller meets the lost drive before the loss is told. So does a
//   stop that the end of a run kept and that then fails on the calling
//   thread: Stop keeps its claim until its failure has been shown, and
//   StopForLineFailure until its owner has told it (FailureTold), or the
//   failed job whose stopped handler ran it has been told, or the poller
//   stops. A command whose drive
//   answered, if only to refuse it, shows its own result and polling goes
//   on; so does one that runs on the calling thread, as no run follows it.
// - A stopped run delivers nothing more: results already queued for the
//   user-interface thread are dropped. A stop command that had not started
//   is not dropped: the next Stop() (the end of a run that a failure ended,
//   or the owner's) runs it on the calling thread; an ordinary one that had
//   not started is, and the dropped handler told. Nor is the result of a
//   stop that had started: the end of the run waits for it (see below), and
//   Stop() shows it, or StopForLineFailure tells its caller that it failed.
// - Stop() joins the worker; an owner stops its poller before the link closes.
//   Inside a wait on the line (InLineWait) the thread may hold the line that
//   the worker's job waits for: there the join is put off while the worker is
//   in a job, which ends on its own, its result dropped (a stop's too); the
//   next run starts once it has ended. A poller destroyed there leaves that
//   job to end on its own, so its owner's state must outlive the wait (the
//   programs close no window inside a wait: closes are put off until it
//   ends).
// - Every job runs in the poller's own proof context, on whichever thread it
//   runs (a run's worker, a later run's, or the calling thread): what the
//   window keeps was read for the poller, so a write decided on it waits for
//   the proof of those reads whichever thread makes it (see ReadProof).
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "portwire/exchange.h"
#include "portwire/line_turns.h"
#include "portwire/read_proof.h"

class CSerial;

// What one job found.
struct PollOutcome {
    // False stops the poller after this job.
    bool ok = true;
    // Shows the result; runs on the user-interface thread, and only while the
    // run that produced it has not been stopped. May be empty.
    std::function<void()> show;
    // The message `show` tells when it tells one in a box (ShowMessageOutcome),
    // so that a failure told for it can tell more; else empty.
    std::string message = {};
};

// A job runs on the worker thread (or on the calling thread: see Post).
using PollJob = std::function<PollOutcome()>;

// What of an ordinary command that a stop cut or replaced had gone out.
enum class CutCommand {
    NotSent,    // no write of it went out
    Sent,       // its writes went out, the drive answered them
    MaybeSent,  // a write of it went out and its answer was lost
};

// What a command met when its last exchange found the line lost: that
// exchange's result, whether a write of the command went out before, and
// whether the command was a stop.
struct LostLine {
    ExchangeResult result;
    bool writeSent = false;
    bool stop = false;
    // A write of the command drew the drive's answer (or, its answer lost,
    // was read back held).
    bool writeAnswered = false;
    // The last write of the command that went out lost its answer and could
    // not be read back (WriteFate::Unknown): the drive may have taken it.
    bool takenNotKnown = false;
    // A reply to a request of the command came after its time-out (found
    // as the line settled before the next): the drive answers too late.
    bool answeredLate = false;
    // What the texts call the command, as it was posted; may be empty.
    std::string name;
    // The poller's ticks were held, and what the command itself would have
    // shown.
    bool ticksHeld = false;
    PollOutcome own;
    // An ordinary command with a stop of its poller waiting behind it, which
    // goes next: what of the command went out, as for one the stop cut.
    std::optional<CutCommand> beforeStop;
};
// Makes the outcome of such a command (on the worker thread); a failed one.
using LineLostHandler = std::function<PollOutcome(const LostLine& lost)>;

// What a command is to the others (see the rules above).
enum class CommandKind { Ordinary, Stop };

class MonitorPoller {
public:
    using Clock = std::chrono::steady_clock;

    explicit MonitorPoller(std::chrono::milliseconds period);
    ~MonitorPoller();
    MonitorPoller(const MonitorPoller&) = delete;
    MonitorPoller& operator=(const MonitorPoller&) = delete;

    // Adds a job that runs once per period, after the ones added before it.
    // Only while the poller is stopped.
    void AddTick(PollJob job);
    // Called on the user-interface thread after a failed job stopped the
    // poller, once its `show` has run.
    void SetStoppedHandler(std::function<void()> stopped) { m_stopped = std::move(stopped); }
    // Called on the user-interface thread when the end of a run drops a
    // command that had not started: nothing of it went out.
    void SetDroppedHandler(std::function<void()> dropped) { m_dropped = std::move(dropped); }
    // Called on the user-interface thread after a stop's result when the stop
    // cut or replaced an ordinary command, with what of it went out; also
    // when the end of a run drops the result of such a stop and something
    // of the command went out (else the dropped handler is told).
    void SetSupersededHandler(std::function<void(CutCommand)> superseded) {
        m_superseded = std::move(superseded);
    }
    // Makes the outcome of a command that found the line lost (see the
    // rules above); without one, such a command shows its own. Only while
    // the poller is stopped.
    void SetLineLostHandler(LineLostHandler lineLost) {
        if (!m_running) m_lineLost = std::move(lineLost);
    }
    // While `refused` says so, Post refuses every command (a press made
    // while the owner still has a failure to tell): nothing of it runs.
    void SetRefusal(std::function<bool()> refused) { m_refused = std::move(refused); }

    // Starts the worker; the first tick runs at once. Nothing while running,
    // nor inside a Start or a Stop of this poller (what their waits on the
    // worker dispatch, an owner's timer say): the run that Stop ends stays
    // ended, the owner starting again once it has returned; a Stop inside
    // Start's wait for an earlier worker leaves the poller stopped.
    void Start();
    // Ends the run: a tick in flight ends at its next exchange boundary, a
    // command in flight finishes; the worker is joined (see above for a wait
    // on the line), and no result of this run is shown any more but a
    // stop's. A queued ordinary command is dropped, and the dropped handler
    // told; the result of a stop command that ran and had not been shown is
    // shown here, and one that had not started runs here, its result shown.
    // True when such a stop showed something (its message).
    bool Stop();
    // As Stop, for a failure of the line that the owner tells itself: what
    // a stop command that ran, or runs here, would show (its failure) is
    // not shown; true when it so failed.
    bool StopForLineFailure();
    // The owner has told the failure that StopForLineFailure reported: the
    // failed stop's claim on the line ends (see the rules above).
    void FailureTold() { m_untoldStop.Release(); }
    // The end of the last run cut a tick after an exchange of it had found
    // the line lost (a read's closing request unanswered, the tick about to
    // read again): that exchange's result, once. The tick failed all the
    // same, and its result went with the run: its owner may tell it.
    std::optional<ExchangeResult> TakeCutTickLoss() { return std::exchange(m_cutTickLoss, std::nullopt); }
    bool IsRunning() const { return m_running; }

    // While held, ticks are skipped; queued commands still run.
    void SetHold(bool hold);
    bool IsHeld() const;
    // The periods of the last run whose ticks have run, or been skipped by a
    // hold (0 before the first run): once it has grown, a tick had its turn.
    uint64_t PeriodsDone() const;

    // Queues a command for the worker, to run before the next tick; false
    // when it is dropped (see the rules above) or refused (SetRefusal). A command is under way from
    // here until its result has been handed over to the user-interface
    // thread. When the poller does not run, the command runs at once on the
    // calling thread and its result is shown before Post returns; one posted
    // meanwhile (from a wait's hook) follows the same rules. `name`: what the
    // texts call the command, handed to the line-lost handler (LostLine).
    bool Post(PollJob command, CommandKind kind = CommandKind::Ordinary, std::string name = {});

    // When the tick after one that started at `started` starts, given that the
    // tick ended at `ended`: one period after the start, or at once when the
    // tick overran its period (the lost periods are not made up).
    static Clock::time_point NextTickStart(Clock::time_point started, Clock::time_point ended,
                                           std::chrono::milliseconds period);

    // What the worker of one run shares with the poller, and a command queued
    // (internal).
    struct Shared;
    struct Queued;

private:
    // What a result delivered to the user-interface thread came from; a
    // command cut by a stop delivers no result, only that it was cut.
    enum class Source { Tick, Command, StopCommand, CutCommand };
    void OnDelivered(int generation, Source source, PollOutcome outcome);
    // The worker of one run.
    static void Work(const std::shared_ptr<Shared>& shared);
    bool RunHere(PollJob command, CommandKind kind);
    // The claim on the line of a command posted now: a stop's, or a
    // window's ordinary command's.
    LineClaim ClaimFor(bool stop);
    // Takes from an ended run what its deliveries did not bring: the result
    // of a stop command, and that a command was cut.
    void TakeEndedStop(Shared& shared);
    // The stop commands that the end of a run left: the result of one that
    // ran is shown, one kept runs here, then a command that a stop cut or
    // replaced is told; true when a stop had something to show (its
    // failure), shown only with `showFailure`.
    bool FinishStops(bool showFailure);
    bool RunKeptStop(bool showFailure);
    void TellSuperseded();
    // Stop's work; keepWindows: the window thread handles its windows' events
    // while it waits for a worker in the middle of an exchange. A stop
    // command that had not started, and the result of one that ran, are
    // kept for FinishStops.
    void EndRun(bool keepWindows);
    void JoinWorker(bool keepWindows = true);
    // Joins the worker of an earlier run whose join was put off, unless that
    // could wait without bound (inside a wait on the line, the worker in a
    // job); true when none is left.
    bool JoinEnding(bool keepWindows);

    std::chrono::milliseconds m_period;
    std::vector<PollJob> m_ticks;
    // A Start or a Stop is under way on the calling thread (its waits
    // dispatch events), and a Stop came during a Start's wait.
    bool m_changingRun = false;
    bool m_starting = false;
    bool m_startCancelled = false;
    // Marks a Start or a Stop under way for as long as it lives.
    class RunChange {
    public:
        explicit RunChange(MonitorPoller& poller)
            : m_poller(poller), m_outer(std::exchange(poller.m_changingRun, true)) {}
        ~RunChange() { m_poller.m_changingRun = m_outer; }
        RunChange(const RunChange&) = delete;
        RunChange& operator=(const RunChange&) = delete;

    private:
        MonitorPoller& m_poller;
        const bool m_outer;
    };
    std::function<void()> m_stopped;
    std::function<void()> m_dropped;
    std::function<void(CutCommand)> m_superseded;
    LineLostHandler m_lineLost;
    std::function<bool()> m_refused;
    bool m_running = false;
    // A stop cut or replaced an ordinary command, and what of it went out:
    // told after the stop.
    std::optional<CutCommand> m_commandSuperseded;
    // A stop command that the end of a run kept, and the result of one that
    // ran in that run and had not been shown.
    std::unique_ptr<Queued> m_keptStop;
    std::optional<PollOutcome> m_endedStop;
    // See TakeCutTickLoss.
    std::optional<ExchangeResult> m_cutTickLoss;
    // The claim of a kept stop that failed under StopForLineFailure, until
    // its owner has told the failure.
    LineClaim m_untoldStop;
    // Commands posted to this run whose results have not been handed over.
    int m_commandsUnderWay = 0;
    bool m_stopUnderWay = false;
    // A command running on the calling thread (no run), and a stop posted meanwhile.
    bool m_runningHere = false;
    bool m_stopHereRuns = false;
    PollJob m_stopHere;
    int m_generation = 0;
    std::shared_ptr<std::atomic<bool>> m_hold;
    // The line the jobs last exchanged on (null before the first exchange):
    // the line a stop claims.
    std::shared_ptr<std::atomic<const CSerial*>> m_line;
    std::shared_ptr<Shared> m_shared;
    std::thread m_worker;
    // The worker of an ended run whose join was put off, and what it shares.
    std::thread m_ending;
    std::shared_ptr<Shared> m_endingShared;
    // Results queued for the user-interface thread check that the poller lives.
    std::shared_ptr<MonitorPoller*> m_alive;
    // Whose reads the jobs make: the poller's, across its runs.
    ProofContext m_proofContext;
};
