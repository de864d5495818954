// The simulated drive: a reader thread (Link) frames requests; the server
// thread below takes them one at a time, lets libmodbus answer as the addressed
// station, logs them, and sends the reply as the pending fault says. Only the
// server thread touches the libmodbus context.
#include "drivesim/drive_sim.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>

#include "drive_control.h"
#include "fault_queue.h"
#include "link.h"
#include "monitor_signals.h"
#include "plc_area.h"
#include "register_bank.h"
#include "request_log.h"
#include "rtu_engine.h"
#include "rtu_frame.h"

namespace drivesim {

using detail::Frame;

namespace {

struct Outcome {
    std::vector<uint8_t> reply;  // empty: nothing to send
    Fault fault;
};

}  // namespace

struct DriveSim::Impl {
    explicit Impl(Options opts) : options(std::move(opts)), bank(options), control(options.series) {}

    using LinkOpener = std::function<std::unique_ptr<detail::Link>(detail::Link::FrameSink)>;

    void Start(const LinkOpener& open);
    void Stop();
    void Enqueue(Frame frame);
    bool NextFrame(Frame& frame);
    bool HeardBack(const std::vector<uint8_t>& request);
    void Serve();
    Outcome Answer(const Frame& frame);
    Outcome AnswerStation(uint8_t station);
    // `held`: a write is taken into the map (else answered and dropped).
    std::vector<uint8_t> NormalReply(uint8_t station, bool held = true);
    void ApplyBroadcast();
    void Deliver(const Frame& frame, const Outcome& outcome, uint64_t logNumber);
    void SendTrickled(uint64_t client, const std::vector<uint8_t>& reply, int gapMs, uint64_t logNumber);
    void SendAtLineSpeed(const Frame& frame, const std::vector<uint8_t>& reply, uint64_t logNumber);
    bool WaitForRelease();
    void StartChatter(const Chatter& chatter);
    void StopChatter();
    void Chat(Chatter chatter);
    void TellNextReply();
    // Polls `done` until it holds or the time runs out: what it watches
    // changes on the drive's threads, which keep no one informed.
    static bool WaitFor(int timeoutMs, const std::function<bool()>& done);

    Options options;
    detail::RegisterBank bank;
    detail::FaultQueue faults;
    detail::MonitorSignals signals;
    detail::RequestLog log;
    detail::PlcLock plcLock;
    detail::DriveControl control;  // server thread only
    detail::RtuEngine engine;      // server thread only

    std::unique_ptr<detail::Link> link;
    std::thread server;
    std::mutex watchMutex;
    std::function<void(bool)> nextReplyWatch;
    std::mutex queueMutex;
    std::condition_variable queueChanged;
    std::deque<Frame> queue;
    // Requests handed to the server, and those it has dealt with.
    std::atomic<uint64_t> framesQueued{0};
    std::atomic<uint64_t> framesDealt{0};
    bool stopping = false;
    int releasedReplies = 0;  // held replies the test let go, not yet sent
    int heldReplies = 0;      // replies a HoldReply fault keeps now
    // A reply that a relay fault sends again (or first) with the next reply,
    // and the pause between the two (server thread only).
    std::vector<uint8_t> relayed;
    int relayGapMs = 0;
    // How late every reply leaves (SetReplyDelay).
    std::atomic<int> replyDelayMs{0};
    // Which requests the line hears back (none while empty).
    std::mutex echoMutex;
    std::function<bool(const std::vector<uint8_t>&)> echoes;
    // Another talker on the line, and what stops it.
    std::thread chatter;
    std::mutex chatterMutex;
    std::condition_variable chatterStop;
    bool chatterStopping = false;
};

void DriveSim::Impl::Start(const LinkOpener& open) {
    if (link) {
        throw std::logic_error("drive-sim: already serving; call Stop() first");
    }
    {
        std::lock_guard lock(queueMutex);
        stopping = false;
        queue.clear();
    }
    relayed.clear();
    link = open([this](Frame frame) { Enqueue(std::move(frame)); });
    server = std::thread([this] { Serve(); });
}

void DriveSim::Impl::Stop() {
    StopChatter();
    if (!link) {
        return;
    }
    link->RequestStop();
    {
        std::lock_guard lock(queueMutex);
        stopping = true;
    }
    queueChanged.notify_all();
    server.join();
    link.reset();
}

void DriveSim::Impl::Enqueue(Frame frame) {
    {
        std::lock_guard lock(queueMutex);
        queue.push_back(std::move(frame));
        ++framesQueued;
    }
    queueChanged.notify_all();
}

bool DriveSim::Impl::NextFrame(Frame& frame) {
    std::unique_lock lock(queueMutex);
    queueChanged.wait(lock, [&] { return stopping || !queue.empty(); });
    if (stopping) {
        return false;
    }
    frame = std::move(queue.front());
    queue.pop_front();
    return true;
}

void DriveSim::Impl::Serve() {
    Frame frame;
    while (NextFrame(frame)) {
        // The line hears the request as it goes out, before anyone answers.
        if (HeardBack(frame.bytes)) link->Send(frame.client, frame.bytes);
        const Outcome outcome = Answer(frame);
        // Logged once acted on, so a test that waits for the log sees the
        // write in the map; the reply (perhaps delayed) follows.
        const uint64_t logNumber = log.Add(frame.bytes, frame.received);
        Deliver(frame, outcome, logNumber);
        ++framesDealt;
    }
}

Outcome DriveSim::Impl::Answer(const Frame& frame) {
    const std::vector<uint8_t>& bytes = frame.bytes;
    if (bytes.size() < detail::kMinFrameLength) {
        return {};
    }
    const uint8_t station = bytes[0];
    if (station == 0) {
        if (engine.Receive(bytes)) {
            ApplyBroadcast();
        }
        return {};  // a broadcast is never answered
    }
    if (!bank.Serves(station) || !engine.Receive(bytes)) {
        return {};  // another drive's request, or a garbled one: a drive keeps quiet
    }
    return AnswerStation(station);
}

Outcome DriveSim::Impl::AnswerStation(uint8_t station) {
    Outcome outcome{{}, faults.TakeForReply(engine.Request())};
    switch (outcome.fault.kind) {
        case FaultKind::Silence:
        case FaultKind::DropConnection:
            // As if the request never reached the drive: nothing is applied.
            break;
        case FaultKind::Exception:
            outcome.reply = engine.ReplyException(outcome.fault.exceptionCode);
            break;
        case FaultKind::WriteNotHeld:
            outcome.reply = NormalReply(station, false);
            break;
        default:
            outcome.reply = NormalReply(station);
            detail::MangleReply(outcome.reply, outcome.fault);
            break;
    }
    return outcome;
}

std::vector<uint8_t> DriveSim::Impl::NormalReply(uint8_t station, bool held) {
    std::vector<uint8_t> reply;
    bank.Apply(station, engine.Request(), [&](modbus_mapping_t& map, uint8_t refusal) {
        if (!held) {
            // The map as it was: libmodbus answers the write and the drive keeps its registers.
            std::vector<uint16_t> kept(map.tab_registers, map.tab_registers + map.nb_registers);
            if (refusal != 0) {
                reply = engine.ReplyException(refusal);
            } else {
                reply = engine.Reply(map);
                std::copy(kept.begin(), kept.end(), map.tab_registers);
            }
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        control.Advance(station, map, now);
        if (refusal != 0) {
            reply = engine.ReplyException(refusal);
        } else if (const std::optional<uint8_t> refused = plcLock.Apply(engine.Request(), map)) {
            reply = engine.ReplyException(*refused);
        } else {
            signals.BeforeRead(engine.Request(),
                               [&](uint16_t address, uint16_t value) { map.tab_registers[address] = value; });
            reply = engine.Reply(map);
            control.AfterWrite(station, engine.Request(), map, now);
        }
    });
    // The R640 answers its own codes; faults given on cue go out as given.
    if (options.series == DriveSeries::R640) detail::UseR640ExceptionCodes(reply);
    return reply;
}

void DriveSim::Impl::ApplyBroadcast() {
    for (uint8_t station : bank.Stations()) {
        bank.Apply(station, engine.Request(), [&](modbus_mapping_t& map, uint8_t refusal) {
            if (refusal == 0) {
                engine.Reply(map);  // libmodbus applies a broadcast and sends nothing
                control.AfterWrite(station, engine.Request(), map, std::chrono::steady_clock::now());
            }
        });
    }
}

void DriveSim::Impl::Deliver(const Frame& frame, const Outcome& outcome, uint64_t logNumber) {
    const Fault& fault = outcome.fault;
    if (fault.kind == FaultKind::DropConnection) {
        link->Drop(frame.client);
        return;
    }
    if (outcome.reply.empty()) {
        return;
    }
    // Before the reply leaves: the master asks its next request only once
    // this one is answered.
    TellNextReply();
    std::vector<uint8_t> reply = outcome.reply;
    if (const int late = replyDelayMs.load(); late > 0 && !link->Pause(late)) {
        return;
    }
    if (!relayed.empty()) {
        // The relay lets its copy go as this request passes, ahead of the reply.
        const std::vector<uint8_t> copy = std::exchange(relayed, {});
        if (relayGapMs == 0) {
            reply.insert(reply.begin(), copy.begin(), copy.end());
        } else if (!link->Send(frame.client, copy) || !link->Pause(relayGapMs)) {
            return;
        }
    }
    if (fault.kind == FaultKind::RepeatReply || fault.kind == FaultKind::HoldUntilNext) {
        relayed = outcome.reply;
        relayGapMs = fault.delayMs;
        if (fault.kind == FaultKind::HoldUntilNext) return;
    }
    if (fault.kind == FaultKind::Delay && !link->Pause(fault.delayMs)) {
        return;
    }
    if (fault.kind == FaultKind::HoldReply && !WaitForRelease()) {
        return;
    }
    if (fault.kind == FaultKind::Trickle) {
        SendTrickled(frame.client, reply, fault.delayMs, logNumber);
    } else if (options.lineBaud != 0) {
        SendAtLineSpeed(frame, reply, logNumber);
    } else {
        log.NoteReply(logNumber, std::chrono::steady_clock::now());
        link->Send(frame.client, reply);
    }
    if (fault.kind == FaultKind::TrailingBytes && fault.delayMs > 0 && link->Pause(fault.delayMs)) {
        link->Send(frame.client, fault.trailingBytes);
    }
}

bool DriveSim::Impl::WaitFor(int timeoutMs, const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= limit) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void DriveSim::Impl::TellNextReply() {
    std::lock_guard lock(watchMutex);
    if (nextReplyWatch) {
        nextReplyWatch(faults.NextReplyWithheld());
    }
}

// Waits until the test lets a held reply go; false when the drive stops first.
bool DriveSim::Impl::WaitForRelease() {
    std::unique_lock lock(queueMutex);
    ++heldReplies;
    queueChanged.wait(lock, [&] { return stopping || releasedReplies > 0; });
    --heldReplies;
    if (stopping) return false;
    --releasedReplies;
    return true;
}

void DriveSim::Impl::StartChatter(const Chatter& talk) {
    StopChatter();
    if (!link) return;
    chatterStopping = false;
    chatter = std::thread([this, talk] { Chat(talk); });
}

void DriveSim::Impl::StopChatter() {
    if (!chatter.joinable()) return;
    {
        std::lock_guard lock(chatterMutex);
        chatterStopping = true;
    }
    chatterStop.notify_all();
    chatter.join();
}

// Sends the talker's bytes at its pace until stopped: each time `every` after
// the last write ended, so no two writes come closer, however late a busy
// machine runs this thread. The random bytes are the same sequence every run.
// While no master is on the line (a TCP client the drive has not taken yet,
// as on a busy machine) there is no one to hear them: the talker waits for
// one, and its count goes on once the bytes went out.
void DriveSim::Impl::Chat(Chatter talk) {
    constexpr auto kNoMasterYet = std::chrono::milliseconds(1);
    std::mt19937 random(0x5eed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<uint8_t> bytes;
    std::unique_lock lock(chatterMutex);
    auto next = std::chrono::steady_clock::now();
    for (int said = 0; talk.times < 0 || said < talk.times;) {
        if (chatterStop.wait_until(lock, next, [&] { return chatterStopping; })) return;
        if (bytes.empty()) {
            bytes = talk.bytes;
            for (int i = 0; i < talk.randomBytes; ++i) bytes.push_back(static_cast<uint8_t>(byte(random)));
        }
        if (!link->SendToCurrent(bytes)) {
            next = std::chrono::steady_clock::now() + kNoMasterYet;
            continue;
        }
        bytes.clear();
        ++said;
        next = std::chrono::steady_clock::now() + talk.every;
    }
}

void DriveSim::Impl::SendTrickled(uint64_t client, const std::vector<uint8_t>& reply, int gapMs,
                                  uint64_t logNumber) {
    for (size_t i = 0; i < reply.size(); ++i) {
        if (i > 0 && !link->Pause(gapMs)) {
            return;
        }
        if (i + 1 == reply.size()) {
            log.NoteReply(logNumber, std::chrono::steady_clock::now());
        }
        if (!link->Send(client, std::span(reply).subspan(i, 1))) {
            return;
        }
    }
}

// Each byte goes out when it would have been whole at the master's end of a
// line of options.lineBaud: the first a turnaround and a character time after
// the request's last byte would have arrived, the others a character time
// apart.
void DriveSim::Impl::SendAtLineSpeed(const Frame& frame, const std::vector<uint8_t>& reply,
                                     uint64_t logNumber) {
    using Clock = std::chrono::steady_clock;
    const auto character = std::chrono::nanoseconds(int64_t{10} * 1'000'000'000 / options.lineBaud);
    const Clock::time_point requestCrossed =
        frame.received + character * static_cast<int64_t>(frame.bytes.size()) + options.lineTurnaround;
    Clock::time_point next = std::max(Clock::now(), requestCrossed);
    for (size_t i = 0; i < reply.size(); ++i) {
        next += character;
        if (!link->PauseUntil(next)) {
            return;
        }
        if (i + 1 == reply.size()) {
            log.NoteReply(logNumber, Clock::now());
        }
        if (!link->Send(frame.client, std::span(reply).subspan(i, 1))) {
            return;
        }
    }
}

DriveSim::DriveSim(Options options) : m_impl(std::make_unique<Impl>(std::move(options))) {}

DriveSim::~DriveSim() {
    Stop();
}

std::string DriveSim::StartPty() {
    m_impl->Start([](detail::Link::FrameSink sink) { return detail::Link::OpenPty(std::move(sink)); });
    return m_impl->link->DevicePath();
}

uint16_t DriveSim::StartTcp(uint16_t port) {
    m_impl->Start(
        [port](detail::Link::FrameSink sink) { return detail::Link::OpenTcp(port, std::move(sink)); });
    return m_impl->link->Port();
}

void DriveSim::Stop() {
    m_impl->Stop();
}

void DriveSim::SetReplyDelay(std::chrono::milliseconds delay) {
    m_impl->replyDelayMs.store(static_cast<int>(delay.count()));
}

void DriveSim::SetRegister(uint16_t address, uint16_t value, std::optional<uint8_t> station) {
    m_impl->bank.Set(address, std::span(&value, 1), station);
}

void DriveSim::SetRegisters(uint16_t first, const std::vector<uint16_t>& values,
                            std::optional<uint8_t> station) {
    m_impl->bank.Set(first, values, station);
}

uint16_t DriveSim::GetRegister(uint16_t address, uint8_t station) const {
    return m_impl->bank.Get(address, station);
}

void DriveSim::SetReadOnly(uint16_t address, bool readOnly) {
    m_impl->bank.SetReadOnly(address, readOnly);
}

void DriveSim::LockPasswords() {
    m_impl->bank.LockPasswords();
}

void DriveSim::SetPlcPassword(uint16_t password) {
    m_impl->plcLock.SetPassword(password);
    const uint16_t locked = password != 0 ? 1 : 0;
    m_impl->bank.Set(kRegPlcLockState, std::span(&locked, 1), std::nullopt);
}

void DriveSim::InjectFault(const Fault& fault) {
    m_impl->faults.Add(fault);
    m_impl->TellNextReply();
}

void DriveSim::SetNextReplyWatch(std::function<void(bool withheld)> watch) {
    {
        std::lock_guard lock(m_impl->watchMutex);
        m_impl->nextReplyWatch = std::move(watch);
    }
    m_impl->TellNextReply();
}

void DriveSim::SetMonitorSignal(const MonitorSignal& signal) {
    m_impl->signals.Set(signal);
}

void DriveSim::ClearMonitorSignals() {
    m_impl->signals.Clear();
}

void DriveSim::ClearFaults() {
    m_impl->faults.Clear();
    m_impl->TellNextReply();
}

void DriveSim::EchoRequests(bool on) {
    EchoRequestsWhen(on ? [](const std::vector<uint8_t>&) { return true; }
                        : std::function<bool(const std::vector<uint8_t>&)>());
}

void DriveSim::EchoRequestsWhen(std::function<bool(const std::vector<uint8_t>& request)> heardBack) {
    std::lock_guard lock(m_impl->echoMutex);
    m_impl->echoes = std::move(heardBack);
}

bool DriveSim::Impl::HeardBack(const std::vector<uint8_t>& request) {
    std::lock_guard lock(echoMutex);
    return echoes && echoes(request);
}

void DriveSim::StartChatter(const Chatter& chatter) {
    m_impl->StartChatter(chatter);
}

void DriveSim::StopChatter() {
    m_impl->StopChatter();
}

void DriveSim::ReleaseReply() {
    {
        std::lock_guard lock(m_impl->queueMutex);
        ++m_impl->releasedReplies;
    }
    m_impl->queueChanged.notify_all();
}

bool DriveSim::HoldsAReply() const {
    std::lock_guard lock(m_impl->queueMutex);
    return m_impl->heldReplies > 0;
}

std::vector<LoggedRequest> DriveSim::RequestLog() const {
    return m_impl->log.Snapshot();
}

std::vector<LineWrite> DriveSim::WriteLog() const {
    std::vector<LineWrite> writes;
    if (m_impl->link) {
        for (detail::Written& written : m_impl->link->Writes()) {
            writes.push_back({written.at, std::move(written.bytes)});
        }
    }
    return writes;
}

void DriveSim::ClearLog() {
    m_impl->log.Clear();
    if (m_impl->link) {
        m_impl->link->ClearWrites();
    }
}

bool DriveSim::WaitForWrites(size_t count, int timeoutMs) const {
    return m_impl->WaitFor(timeoutMs, [&] { return m_impl->link && m_impl->link->Writes().size() >= count; });
}

bool DriveSim::WaitUntilDealtWith(uint64_t bytesSent, int timeoutMs) const {
    const Impl& impl = *m_impl;
    // In this order: bytes are counted once their requests are queued, and a
    // request is queued before the partial one it ended is cleared.
    return impl.WaitFor(timeoutMs, [&] {
        return impl.link && impl.link->BytesRead() >= bytesSent && !impl.link->HoldsPartialRequest() &&
               impl.framesDealt == impl.framesQueued;
    });
}

bool DriveSim::WaitUntilDealtWithAllSent(int timeoutMs) const {
    return m_impl->link && WaitUntilDealtWith(m_impl->link->BytesArrived(), timeoutMs);
}

uint64_t DriveSim::BytesWritten() const {
    return m_impl->link ? m_impl->link->BytesWritten() : 0;
}

bool DriveSim::WaitForRequests(size_t count, int timeoutMs) const {
    return m_impl->log.WaitFor(count, timeoutMs);
}

Options R640Options(int family, std::vector<uint8_t> stations) {
    Options options;
    options.series = DriveSeries::R640;
    options.stations = std::move(stations);
    options.modelCode = 0x04B5;
    options.firmwareWord = 1500;
    options.seriesCode = family == 2 ? kR640SecondSeries : kR640FirstSeries;
    return options;
}

}  // namespace drivesim
