#include "portwire/read_proof.h"

#include <algorithm>

#include "portwire/framing.h"

namespace {

constexpr uint16_t kMostReadRegisters = 125;

// The calling thread's mark: one object per thread, gone when the thread
// ends. An entry keeps a weak reference to it, so the mark's storage (and
// with it the address that finds the entry) is not reused while the entry
// lasts, and the entry learns when its thread has ended.
const std::shared_ptr<const char>& ThreadMark() {
    thread_local const std::shared_ptr<const char> mark = std::make_shared<const char>('\0');
    return mark;
}

}  // namespace

ReadProof::Caller* ReadProof::Find() {
    const void* self = ThreadMark().get();
    for (Caller& caller : m_callers)
        if (caller.self == self) return &caller;
    return nullptr;
}

const ReadProof::Caller* ReadProof::Find() const {
    return const_cast<ReadProof*>(this)->Find();
}

ReadProof::Caller& ReadProof::Own() {
    if (Caller* caller = Find()) return *caller;
    m_callers.push_back({.self = ThreadMark().get(), .alive = ThreadMark()});
    return m_callers.back();
}

void ReadProof::NoteRead(const uint8_t* request, uint32_t length, ExchangeReason reason,
                         uint64_t unrequestedBefore) {
    if (length < 8 || request[1] != kFnReadRegisters) return;
    switch (reason) {
        case ExchangeReason::NotOpen:
        case ExchangeReason::BadRequest:
        case ExchangeReason::LineBusy:
            return;  // nothing went out
        default:
            break;
    }
    Prune();
    Caller& caller = Own();
    if (!caller.unproven) {
        caller.unproven = true;
        caller.unprovenFrom = m_nextSeq;
        caller.unrequestedAt = unrequestedBefore;
    }
    const uint8_t station = request[0];
    const auto first = static_cast<uint16_t>(request[2] << 8 | request[3]);
    const auto count = static_cast<uint16_t>(request[4] << 8 | request[5]);
    // A count below the longest read's is answered as that read was.
    if (reason == ExchangeReason::Ok &&
        (!caller.taken || caller.station != station || count > caller.count)) {
        caller.taken = true;
        caller.station = station;
        caller.first = first;
        caller.count = count;
    }
    Add({m_nextSeq, station, count, reason == ExchangeReason::Exception});
}

void ReadProof::NoteClosingRead(const Closing& closing, ExchangeReason reason) {
    Add({m_nextSeq, closing.station, closing.count, reason == ExchangeReason::Exception});
}

void ReadProof::Add(const Read& read) {
    m_reads.push_back(read);
    ++m_nextSeq;
    if (m_reads.size() > kKeptReads) m_reads.pop_front();
}

void ReadProof::BeginWatch() {
    Caller& caller = Own();
    if (caller.watchDepth++ == 0) caller.watchFrom = m_nextSeq;
}

bool ReadProof::EndWatch() {
    Caller* caller = Find();
    if (!caller || caller->watchDepth == 0) return false;
    return --caller->watchDepth == 0;
}

// To the station the thread last took a reply from, from the first register
// of its longest read that the station answered, of the least register count
// that no kept read at that station used, whoever made it.
ReadProof::Need ReadProof::PlanClosing(Closing& closing) const {
    const Caller* caller = Find();
    if (!caller || !caller->unproven || !caller->taken) return Need::Nothing;
    std::vector<bool> used(kMostReadRegisters + 2, false);
    closing = {.station = caller->station, .first = caller->first};
    for (const Read& read : m_reads) {
        if (read.station != caller->station) continue;
        if (read.count <= kMostReadRegisters) used[read.count] = true;
        closing.exceptionDrawn = closing.exceptionDrawn || read.exception;
    }
    uint16_t count = 1;
    while (count <= kMostReadRegisters && used[count]) ++count;
    if (count > kMostReadRegisters) return Need::InDoubt;
    closing.count = count;
    return Need::Send;
}

bool ReadProof::NoEvidenceSince(uint64_t unrequestedNow) const {
    const Caller* caller = Find();
    return !caller || !caller->unproven || caller->unrequestedAt == unrequestedNow;
}

void ReadProof::Settle(bool proved, bool closingAWatch) {
    Caller* caller = Find();
    if (!caller) return;
    const bool readsBefore = caller->unproven && caller->unprovenFrom < caller->watchFrom;
    caller->doubtCarried = caller->doubtCarried || (!proved && closingAWatch && readsBefore);
    caller->unproven = false;
    caller->taken = false;
    Prune();
}

bool ReadProof::TakeCarriedDoubt() {
    Caller* caller = Find();
    if (!caller || !caller->doubtCarried) return false;
    caller->doubtCarried = false;
    Prune();
    return true;
}

// Forgets the threads with nothing open and those that have ended (a thread
// that has ended writes no more), and the reads no thread's proof looks at
// any more: those before the first unproven read of every thread kept. A
// reply still due to one of them would reach a later read first, as a frame
// of another shape, or in a run of one shape that the later reads show.
void ReadProof::Prune() {
    std::erase_if(m_callers, [](const Caller& c) {
        return (c.watchDepth == 0 && !c.unproven && !c.doubtCarried) || c.alive.expired();
    });
    uint64_t oldest = m_nextSeq;
    for (const Caller& caller : m_callers)
        if (caller.unproven) oldest = std::min(oldest, caller.unprovenFrom);
    while (!m_reads.empty() && m_reads.front().seq < oldest) m_reads.pop_front();
}
