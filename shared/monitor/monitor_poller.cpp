#include "shared/monitor/monitor_poller.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <utility>

#include "portwire/line_turns.h"
#include "portwire/line_wait.h"
#include "shared/base/ui_services.h"

// A command posted and not started yet; a stop's claim on the line stands
// until it has run (or been dropped).
struct MonitorPoller::Queued {
    PollJob job;
    bool stop = false;
    LineClaim claim;
    std::string name;
};

// What the worker of one run shares with the poller and with the results on
// their way to the user-interface thread. The worker touches nothing else.
struct MonitorPoller::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::optional<Queued> queued;
    bool stop = false;
    // The same as `stop`, and a stop or an ordinary command queued, for the
    // worker's turn gate, which asks between two exchanges without the mutex.
    std::atomic<bool> ending{false};
    std::atomic<bool> stopQueued{false};
    std::atomic<bool> commandQueued{false};
    // The worker is in a job (taken under the mutex): once `stop` is set, a
    // worker not in one ends without starting another.
    bool inJob = false;
    // Results sent to the user-interface thread that have not run there yet.
    int pending = 0;
    // A stop command's result, and that an ordinary command was cut, until
    // the user-interface thread takes them: their deliveries, or the end of
    // the run when it comes first (their deliveries then show nothing).
    std::optional<PollOutcome> stopResult;
    std::optional<CutCommand> cut;
    // A tick that the end of the run cut after an exchange of it found the
    // line lost: what that exchange found.
    std::optional<ExchangeResult> cutTickLoss;
    // The claim of a stop that found the line lost: it stands until the run's
    // last result has been handed over (and shown) or dropped.
    LineClaim lostClaim;

    std::vector<PollJob> ticks;
    LineLostHandler lineLost;
    std::chrono::milliseconds period{0};
    std::shared_ptr<std::atomic<bool>> hold;
    std::shared_ptr<std::atomic<const CSerial*>> line;
    // Names the poller's claims.
    const void* owner = nullptr;
    std::weak_ptr<MonitorPoller*> alive;
    ProofContext proofContext;
    int generation = 0;
    // Periods whose ticks have run or been skipped.
    std::atomic<uint64_t> periods{0};
    // The worker has left its loop.
    std::atomic<bool> finished{false};
};

MonitorPoller::MonitorPoller(std::chrono::milliseconds period)
    : m_period(period),
      m_hold(std::make_shared<std::atomic<bool>>(false)),
      m_line(std::make_shared<std::atomic<const CSerial*>>(nullptr)),
      m_alive(std::make_shared<MonitorPoller*>(this)) {}

MonitorPoller::~MonitorPoller() {
    // The owner is going: its windows get no events while the worker ends,
    // and a stop it kept cannot run on the owner's state any more.
    EndRun(false);
    if (m_keptStop && m_dropped) m_dropped();
    m_keptStop.reset();
    m_endedStop.reset();
    // Inside a wait on the line, a worker still in a job cannot be joined
    // (it may wait for the line this thread holds): it ends on its own, and
    // what it delivers finds the poller gone.
    if (m_worker.joinable()) m_worker.detach();
    if (m_ending.joinable()) m_ending.detach();
    *m_alive = nullptr;
}

uint64_t MonitorPoller::PeriodsDone() const {
    return m_shared ? m_shared->periods.load() : 0;
}

void MonitorPoller::AddTick(PollJob job) {
    if (!m_running) m_ticks.push_back(std::move(job));
}

void MonitorPoller::SetHold(bool hold) {
    m_hold->store(hold);
}

bool MonitorPoller::IsHeld() const {
    return m_hold->load();
}

MonitorPoller::Clock::time_point MonitorPoller::NextTickStart(Clock::time_point started,
                                                              Clock::time_point ended,
                                                              std::chrono::milliseconds period) {
    const Clock::time_point due = started + period;
    return ended > due ? ended : due;
}

namespace {

using Shared = MonitorPoller::Shared;
using Queued = MonitorPoller::Queued;

// Sends one result to the user-interface thread; false when it ends the run.
template <class HandOver>
bool Deliver(const std::shared_ptr<Shared>& shared, PollOutcome outcome, HandOver handOver) {
    const bool ok = outcome.ok;
    {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        ++shared->pending;
    }
    Ui().RunOnUiThread([shared, handOver, outcome = std::move(outcome)]() mutable {
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            --shared->pending;
        }
        shared->wake.notify_all();
        const auto alive = shared->alive.lock();
        if (alive && *alive) handOver(**alive, std::move(outcome));
    });
    return ok;
}

// Waits for the next thing to do: a command (returned), the tick's time (no
// command), or the end of the run (false). The worker is in a job from here.
bool WaitForWork(Shared& shared, MonitorPoller::Clock::time_point next, std::optional<Queued>& command) {
    std::unique_lock<std::mutex> lock(shared.mutex);
    shared.inJob = false;
    for (;;) {
        if (shared.stop) return false;
        if (shared.queued) {
            command = std::move(shared.queued);
            shared.queued.reset();
            shared.stopQueued = false;
            shared.commandQueued = false;
            break;
        }
        if (shared.pending > 0) {
            shared.wake.wait(lock);
        } else if (MonitorPoller::Clock::now() >= next) {
            break;
        } else {
            shared.wake.wait_until(lock, next);
        }
    }
    shared.inJob = true;
    return true;
}

// Leaves a job at an exchange boundary: a stop goes ahead of it.
struct JobCut {};

// Runs a job that a turn gate may cut; nothing when it was cut.
std::optional<PollOutcome> RunCuttable(const PollJob& job) {
    try {
        return job();
    } catch (const JobCut&) {
        return std::nullopt;
    }
}

// Keeps a stop command's result for the user-interface thread; what its
// delivery carries: whether it ends the run.
PollOutcome KeepStopResult(Shared& shared, PollOutcome outcome) {
    const bool ok = outcome.ok;
    const std::lock_guard<std::mutex> lock(shared.mutex);
    shared.stopResult = std::move(outcome);
    return {ok, nullptr};
}

// Keeps what of a cut command went out, the most of two.
void NoteCut(std::optional<CutCommand>& kept, CutCommand cut) {
    kept = kept ? std::max(*kept, cut) : cut;
}

// What the exchanges of a job met on the line: whether its last one found
// the line lost, whether a write of it went out, whether the answer to its
// last write that went out was lost, whether that write could then not be
// read back, and whether a reply came after its time-out.
class LineFate {
public:
    void Note(const ExchangeResult& result, bool write) {
        if (write && result.requestSent) {
            m_writeSent = true;
            m_answerLost = result.reason != ExchangeReason::Ok && result.reason != ExchangeReason::Exception;
            m_takenNotKnown = result.writeFate == WriteFate::Unknown;
            m_writeAnswered = m_writeAnswered || result.reason == ExchangeReason::Ok;
        }
        m_answeredLate = m_answeredLate || result.earlierAnsweredLate;
        m_lost = LineLost(result.reason) ? std::optional<ExchangeResult>(result) : std::nullopt;
    }
    std::optional<LostLine> Lost(bool stop) const {
        if (!m_lost) return std::nullopt;
        LostLine lost;
        lost.result = *m_lost;
        lost.writeSent = m_writeSent;
        lost.stop = stop;
        lost.writeAnswered = m_writeAnswered;
        lost.takenNotKnown = m_takenNotKnown;
        lost.answeredLate = m_answeredLate;
        return lost;
    }
    // What of the job went out, when it was cut here. A write whose answer
    // was lost may be in the drive: its read-back did not end.
    CutCommand Cut() const {
        if (!m_writeSent) return CutCommand::NotSent;
        return m_answerLost ? CutCommand::MaybeSent : CutCommand::Sent;
    }

private:
    std::optional<ExchangeResult> m_lost;
    bool m_writeSent = false;
    bool m_answerLost = false;
    bool m_takenNotKnown = false;
    bool m_writeAnswered = false;
    bool m_answeredLate = false;
};

// The worker's turn gate (portwire/line_turns.h): asked before each request
// of its jobs, it notes the line, ends a tick or an ordinary command when a
// stop of this poller waits (a tick also when an ordinary command waits, or
// the run ends), and lets the other pollers' stops go first, and their
// ordinary commands ahead of its ticks. A stop command goes on whatever
// stands.
class WorkerGate final : public TurnGate {
public:
    enum class Job { Tick, Command, Stop };

    explicit WorkerGate(Shared& shared) : m_shared(shared) { SetTurnGate(this); }
    ~WorkerGate() override { SetTurnGate(nullptr); }
    WorkerGate(const WorkerGate&) = delete;
    WorkerGate& operator=(const WorkerGate&) = delete;

    // Runs a job as `job`; nothing when the gate cut it.
    std::optional<PollOutcome> Run(Job job, const PollJob& work) {
        m_job = job;
        m_fate = {};
        return RunCuttable(work);
    }
    // Whether the last job's last exchange found the line lost.
    std::optional<LostLine> Lost() const { return m_fate.Lost(m_job == Job::Stop); }
    // What of the last job went out, when it was cut.
    CutCommand CutFate() const { return m_fate.Cut(); }

    bool MustYield(const CSerial* line) override {
        m_shared.line->store(line);
        if (m_job == Job::Stop) return false;
        return Cut() || (!GoesOn() && ClaimedByOther(line, m_shared.owner, YieldsTo()));
    }
    void Yield(const CSerial* line) override {
        WaitWhileClaimedByOther(
            line, m_shared.owner, [this] { return Cut() || GoesOn(); }, YieldsTo());
        if (Cut()) throw JobCut{};
    }
    void Ended(const CSerial* /*line*/, const ExchangeResult& result, bool write) override {
        m_fate.Note(result, write);
    }

private:
    bool Cut() const {
        return m_shared.stopQueued || (m_job == Job::Tick && (m_shared.ending || m_shared.commandQueued));
    }
    // The other pollers' claims this job lets go first: a tick every one, a
    // command a stop's.
    ClaimRank YieldsTo() const { return m_job == Job::Tick ? ClaimRank::Command : ClaimRank::Stop; }
    // A command in flight finishes when its run ends, whatever waits.
    bool GoesOn() const { return m_job == Job::Command && m_shared.ending; }

    Shared& m_shared;
    Job m_job = Job::Tick;
    LineFate m_fate;
};

// A tick that the end of the run cut after an exchange of it found the line
// lost had failed all the same (a read whose closing request went unanswered
// was about to read again): what that exchange found is kept for the owner.
void KeepCutTickLoss(Shared& shared, const WorkerGate& gate) {
    const std::optional<LostLine> lost = gate.Lost();
    if (!lost) return;
    const std::lock_guard<std::mutex> lock(shared.mutex);
    shared.cutTickLoss = lost->result;
}

// A command on the worker that found the line lost while the poller runs
// with ticks: its outcome is the line-lost handler's (see the rules), told
// with what of it went out when a stop waits behind it, which goes next.
// Held ticks are no sign that nothing else polls the line: the handler is
// told of the hold and of the command's own outcome.
void TakeLineLoss(const Shared& shared, const WorkerGate& gate, const Queued& command,
                  std::optional<PollOutcome>& outcome) {
    if (!outcome || !shared.lineLost || shared.ticks.empty()) return;
    std::optional<LostLine> lost = gate.Lost();
    if (!lost) return;
    lost->name = command.name;
    lost->ticksHeld = shared.hold->load();
    lost->own = std::move(*outcome);
    if (!lost->stop && shared.stopQueued) lost->beforeStop = gate.CutFate();
    outcome = shared.lineLost(*lost);
}

// The calling thread's turn gate while a command runs there (no run): an
// ordinary command ends at its next exchange boundary once a stop has been
// posted meanwhile (from a wait's hook), and the stop goes next; a stop goes
// on whatever stands. It notes the line, which a stop posted later claims.
// The gate it stands in for comes back when it goes.
class HereGate final : public TurnGate {
public:
    HereGate(std::atomic<const CSerial*>& line, const PollJob& stopPosted, bool stop)
        : m_line(line), m_stopPosted(stopPosted), m_stop(stop), m_previous(CurrentTurnGate()) {
        SetTurnGate(this);
    }
    ~HereGate() override { SetTurnGate(m_previous); }
    HereGate(const HereGate&) = delete;
    HereGate& operator=(const HereGate&) = delete;

    bool MustYield(const CSerial* line) override {
        m_line.store(line);
        return !m_stop && static_cast<bool>(m_stopPosted);
    }
    void Yield(const CSerial* /*line*/) override { throw JobCut{}; }
    void Ended(const CSerial* /*line*/, const ExchangeResult& result, bool write) override {
        m_fate.Note(result, write);
    }
    // What of the command went out, when it was cut.
    CutCommand CutFate() const { return m_fate.Cut(); }

private:
    std::atomic<const CSerial*>& m_line;
    const PollJob& m_stopPosted;
    const bool m_stop;
    TurnGate* const m_previous;
    LineFate m_fate;
};

}  // namespace

void MonitorPoller::Start() {
    if (m_running || m_changingRun) return;
    m_cutTickLoss.reset();
    bool joined = false;
    {
        const RunChange change(*this);
        m_starting = true;
        m_startCancelled = false;
        JoinWorker();
        joined = JoinEnding(true);
        m_starting = false;
    }
    if (std::exchange(m_startCancelled, false)) return;
    // The worker of an earlier run that could not be joined here (inside a
    // wait on the line) is joined by the new worker before its first job, so
    // that two runs never work at once.
    std::thread earlier;
    if (!joined) {
        earlier = std::move(m_ending);
        m_endingShared.reset();
    }
    m_shared = std::make_shared<Shared>();
    m_shared->ticks = m_ticks;
    m_shared->lineLost = m_lineLost;
    m_shared->period = m_period;
    m_shared->hold = m_hold;
    m_shared->line = m_line;
    m_shared->owner = this;
    m_shared->alive = m_alive;
    m_shared->proofContext = m_proofContext;
    m_shared->generation = ++m_generation;
    m_running = true;
    m_worker = std::thread([shared = m_shared, earlier = std::move(earlier)]() mutable {
        if (earlier.joinable()) earlier.join();
        const ProofContextScope proof(shared->proofContext);
        Work(shared);
    });
}

void MonitorPoller::Work(const std::shared_ptr<Shared>& shared) {
    struct Finished {
        MonitorPoller::Shared& shared;
        ~Finished() { shared.finished.store(true); }
    } finished{*shared};
    const int generation = shared->generation;
    const auto deliver = [&shared, generation](Source source, PollOutcome outcome) {
        return Deliver(shared, std::move(outcome),
                       [generation, source](MonitorPoller& poller, PollOutcome shown) {
                           poller.OnDelivered(generation, source, std::move(shown));
                       });
    };
    WorkerGate gate(*shared);
    Clock::time_point next = Clock::now();
    for (;;) {
        std::optional<Queued> command;
        if (!WaitForWork(*shared, next, command)) return;
        if (command) {
            const bool stop = command->stop;
            std::optional<PollOutcome> outcome =
                gate.Run(stop ? WorkerGate::Job::Stop : WorkerGate::Job::Command, command->job);
            TakeLineLoss(*shared, gate, *command, outcome);
            if (stop && outcome && !outcome->ok) {
                // Its failure ends the run: the other pollers of the line
                // wait until it has been told.
                const std::lock_guard<std::mutex> lock(shared->mutex);
                shared->lostClaim = std::move(command->claim);
            }
            command->claim.Release();
            if (!outcome) {
                {
                    const std::lock_guard<std::mutex> lock(shared->mutex);
                    NoteCut(shared->cut, gate.CutFate());
                }
                deliver(Source::CutCommand, {});
            } else if (stop) {
                if (!deliver(Source::StopCommand, KeepStopResult(*shared, std::move(*outcome)))) return;
            } else if (!deliver(Source::Command, std::move(*outcome))) {
                return;
            }
            continue;
        }
        const Clock::time_point started = Clock::now();
        bool cut = false;
        for (size_t n = 0; !cut && !shared->hold->load() && n < shared->ticks.size(); ++n) {
            std::optional<PollOutcome> outcome = gate.Run(WorkerGate::Job::Tick, shared->ticks[n]);
            cut = !outcome;
            if (cut && shared->ending.load()) KeepCutTickLoss(*shared, gate);
            if (outcome && !deliver(Source::Tick, std::move(*outcome))) return;
        }
        // A tick that a stop cut runs again once the stop has gone.
        if (cut) continue;
        shared->periods.fetch_add(1);
        next = NextTickStart(started, Clock::now(), shared->period);
    }
}

bool MonitorPoller::Stop() {
    const RunChange change(*this);
    EndRun(true);
    const bool failed = FinishStops(true);
    // The owner's stop ends what an earlier failure left untold.
    m_untoldStop.Release();
    return failed;
}

bool MonitorPoller::StopForLineFailure() {
    const RunChange change(*this);
    EndRun(true);
    return FinishStops(false);
}

void MonitorPoller::EndRun(bool keepWindows) {
    // A Start waiting for an earlier worker starts nothing after this end.
    if (m_starting) m_startCancelled = true;
    const RunChange change(*this);
    bool dropped = false;
    const std::shared_ptr<Shared> shared = m_shared;
    if (m_shared) {
        {
            const std::lock_guard<std::mutex> lock(m_shared->mutex);
            m_shared->stop = true;
            m_shared->ending = true;
            if (m_shared->queued && m_shared->queued->stop) {
                m_keptStop = std::make_unique<Queued>(std::move(*m_shared->queued));
            } else {
                dropped = m_shared->queued.has_value();
            }
            m_shared->queued.reset();
        }
        m_shared->wake.notify_all();
    }
    // Nothing of this run is shown from now on, also while the window
    // thread waits for the worker below.
    if (m_running) ++m_generation;
    m_running = false;
    m_commandsUnderWay = 0;
    m_stopUnderWay = false;
    JoinWorker(keepWindows);
    if (shared) TakeEndedStop(*shared);
    // A command that had not started did not go out: its owner may say so.
    // So did one that a stop cut before a write of it went out, when that
    // stop's result will not be shown; one whose write had gone out is told
    // as the stop's result would have told it.
    if (!m_keptStop && !m_endedStop && m_commandSuperseded) {
        if (*m_commandSuperseded == CutCommand::NotSent) {
            m_commandSuperseded.reset();
            dropped = true;
        } else {
            TellSuperseded();
        }
    }
    if (dropped && m_dropped) m_dropped();
}

void MonitorPoller::TakeEndedStop(Shared& shared) {
    // A worker whose join was put off may still be in its stop: what that
    // stop finds is dropped with the rest of its run.
    const std::lock_guard<std::mutex> lock(shared.mutex);
    if (shared.cut) NoteCut(m_commandSuperseded, *shared.cut);
    shared.cut.reset();
    if (shared.stopResult) m_endedStop = std::move(shared.stopResult);
    shared.stopResult.reset();
    if (shared.cutTickLoss) m_cutTickLoss = std::exchange(shared.cutTickLoss, std::nullopt);
}

bool MonitorPoller::FinishStops(bool showFailure) {
    bool failed = false;
    if (m_endedStop) {
        PollOutcome outcome = std::move(*m_endedStop);
        m_endedStop.reset();
        // A stop that went out shows nothing: what it would show is its failure.
        failed = static_cast<bool>(outcome.show);
        if (showFailure && outcome.show) outcome.show();
    }
    failed = RunKeptStop(showFailure) || failed;
    TellSuperseded();
    return failed;
}

bool MonitorPoller::RunKeptStop(bool showFailure) {
    if (!m_keptStop) return false;
    const std::unique_ptr<Queued> kept = std::move(m_keptStop);
    bool failed = false;
    RunHere(
        [&failed, showFailure, job = kept->job] {
            PollOutcome outcome = job();
            // A stop that went out shows nothing: what it would show is its failure.
            failed = static_cast<bool>(outcome.show);
            if (!showFailure) outcome.show = nullptr;
            return outcome;
        },
        CommandKind::Stop);
    // Its claim, taken when it was posted, has stood through its failure's
    // message here; a failure the owner tells keeps it until then.
    if (failed && !showFailure) m_untoldStop = std::move(kept->claim);
    return failed;
}

void MonitorPoller::TellSuperseded() {
    const std::optional<CutCommand> cut = std::exchange(m_commandSuperseded, std::nullopt);
    if (cut && m_superseded) m_superseded(*cut);
}

bool MonitorPoller::Post(PollJob command, CommandKind kind, std::string name) {
    if (m_refused && m_refused()) return false;
    if (!m_running) return RunHere(std::move(command), kind);
    const bool stop = kind == CommandKind::Stop;
    if (stop ? m_stopUnderWay : m_commandsUnderWay > 0) return false;
    bool replaced = false;
    {
        // Until the command has run, every other poller of the line lets it
        // go first: a stop ahead of all their work, an ordinary command ahead
        // of their ticks.
        LineClaim claim = ClaimFor(stop);
        const std::lock_guard<std::mutex> lock(m_shared->mutex);
        // A stop takes the place of an ordinary command that has not started,
        // and ends one in flight at its next exchange; an ordinary command
        // ends the tick in flight at its next exchange.
        replaced = m_shared->queued.has_value();
        m_shared->queued = Queued{std::move(command), stop, std::move(claim), std::move(name)};
        (stop ? m_shared->stopQueued : m_shared->commandQueued) = true;
    }
    m_shared->wake.notify_all();
    if (replaced) NoteCut(m_commandSuperseded, CutCommand::NotSent);
    if (!replaced) ++m_commandsUnderWay;
    m_stopUnderWay = m_stopUnderWay || stop;
    return true;
}

LineClaim MonitorPoller::ClaimFor(bool stop) {
    if (stop) return LineClaim(m_line->load(), this, ClaimRank::Stop);
    // A poller without ticks (a background worker) has no window whose
    // presses its commands are.
    if (m_ticks.empty()) return LineClaim();
    return LineClaim(m_line->load(), this, ClaimRank::Command);
}

bool MonitorPoller::RunHere(PollJob command, CommandKind kind) {
    bool stop = kind == CommandKind::Stop;
    if (m_runningHere) {
        // Posted from a wait's hook while a command runs here: a stop goes
        // next, anything else is dropped.
        if (!stop || m_stopHereRuns || m_stopHere) return false;
        m_stopHere = std::move(command);
        return true;
    }
    m_runningHere = true;
    const ProofContextScope proof(m_proofContext);
    for (PollJob job = std::move(command); job; job = std::exchange(m_stopHere, nullptr), stop = true) {
        m_stopHereRuns = stop;
        // A command here goes ahead of every other poller's ticks too, a
        // stop ahead of their commands as well.
        LineClaim claim = ClaimFor(stop);
        std::optional<PollOutcome> outcome;
        CutCommand cut = CutCommand::NotSent;
        {
            const HereGate gate(*m_line, m_stopHere, stop);
            outcome = RunCuttable(job);
            cut = gate.CutFate();
        }
        claim.Release();
        // A command that a stop cut shows nothing; it is told after the stop.
        if (!outcome) {
            NoteCut(m_commandSuperseded, cut);
            continue;
        }
        if (outcome->show) outcome->show();
        if (stop) TellSuperseded();
    }
    m_runningHere = false;
    m_stopHereRuns = false;
    return true;
}

void MonitorPoller::OnDelivered(int generation, Source source, PollOutcome outcome) {
    if (!m_running || generation != m_generation) return;
    if (source != Source::Tick && m_commandsUnderWay > 0) --m_commandsUnderWay;
    if (source == Source::CutCommand) {
        const std::lock_guard<std::mutex> lock(m_shared->mutex);
        if (m_shared->cut) NoteCut(m_commandSuperseded, *m_shared->cut);
        m_shared->cut.reset();
        return;
    }
    if (source == Source::StopCommand) {
        m_stopUnderWay = false;
        const std::lock_guard<std::mutex> lock(m_shared->mutex);
        if (m_shared->stopResult) outcome = std::move(*m_shared->stopResult);
        m_shared->stopResult.reset();
    }
    if (!outcome.ok) {
        // The worker has ended its loop after this job; the poller is stopped
        // before the message shows, so nothing of this run follows it. A stop
        // that waited is kept: the owner's stop (the window group's) runs it
        // before the failure is told, else it runs after the message.
        EndRun(true);
    }
    if (outcome.show) outcome.show();
    if (source == Source::StopCommand) TellSuperseded();
    if (!outcome.ok && m_stopped) m_stopped();
    if (!outcome.ok) {
        FinishStops(true);
        // The failure's message and the stopped handler have run: a stop
        // that the handler ran tells nothing after them.
        m_untoldStop.Release();
    }
}

void MonitorPoller::JoinWorker(bool keepWindows) {
    if (!m_worker.joinable()) return;
    // User-interface services without a user-interface thread run the result
    // on the worker itself, which cannot join itself.
    if (m_worker.get_id() == std::this_thread::get_id()) {
        m_worker.detach();
    } else {
        // None is owed a join here: Start hands an earlier worker still owed
        // one to the next, and each run ends once.
        m_ending = std::move(m_worker);
        m_endingShared = m_shared;
        JoinEnding(keepWindows);
    }
    m_shared.reset();
}

bool MonitorPoller::JoinEnding(bool keepWindows) {
    while (m_ending.joinable()) {
        const std::shared_ptr<Shared> shared = m_endingShared;
        bool inJob = false;
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            inJob = shared->inJob;
        }
        // Inside a wait on the line this thread may hold the line that the
        // job waits for: joining could never end. Told to stop, a worker out
        // of a job ends at once, and one in a job ends after it on its own.
        if (InLineWait() && inJob && !shared->finished.load()) return false;
        // A worker in the middle of an exchange with a silent drive takes a
        // reply time-out to finish: the window thread goes on painting.
        if (keepWindows) WaitOnLineUntil([shared] { return shared->finished.load(); });
        // What it handled meanwhile may have joined the worker already.
        if (m_ending.joinable() && m_endingShared == shared) {
            m_ending.join();
            m_endingShared.reset();
        }
    }
    m_endingShared.reset();
    return true;
}
