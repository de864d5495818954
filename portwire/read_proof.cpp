#include "portwire/read_proof.h"

#include <algorithm>

namespace {

constexpr uint8_t kFnReadRegisters = 0x03;
constexpr uint16_t kMostReadRegisters = 125;

}  // namespace

ReadProof::Caller* ReadProof::Find() {
    const std::thread::id self = std::this_thread::get_id();
    for (Caller& caller : m_callers)
        if (caller.id == self) return &caller;
    return nullptr;
}

const ReadProof::Caller* ReadProof::Find() const {
    return const_cast<ReadProof*>(this)->Find();
}

ReadProof::Caller& ReadProof::Own() {
    if (Caller* caller = Find()) return *caller;
    if (m_callers.size() >= kKeptCallers) {
        // A thread that has ended keeps its entry; the one whose reads are
        // oldest and that watches nothing goes.
        auto idle =
            std::min_element(m_callers.begin(), m_callers.end(), [](const Caller& a, const Caller& b) {
                return (a.watchDepth > 0) < (b.watchDepth > 0) ||
                       ((a.watchDepth > 0) == (b.watchDepth > 0) && a.unprovenFrom < b.unprovenFrom);
            });
        m_callers.erase(idle);
    }
    m_callers.push_back({.id = std::this_thread::get_id()});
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
    Caller& caller = Own();
    if (!caller.unproven) {
        caller.unproven = true;
        caller.unprovenFrom = m_nextSeq;
        caller.unrequestedAt = unrequestedBefore;
    }
    Add({m_nextSeq, caller.id, request[0], static_cast<uint16_t>(request[2] << 8 | request[3]),
         static_cast<uint16_t>(request[4] << 8 | request[5]), reason == ExchangeReason::Ok,
         reason == ExchangeReason::Exception, false});
}

void ReadProof::NoteClosingRead(const Closing& closing, ExchangeReason reason) {
    Add({m_nextSeq, std::this_thread::get_id(), closing.station, closing.first, closing.count,
         reason == ExchangeReason::Ok, reason == ExchangeReason::Exception, true});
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

bool ReadProof::WatchOpen() const {
    const Caller* caller = Find();
    return caller && caller->watchDepth > 0;
}

// To the station the thread last took a reply from, from the first register
// of the longest read of the thread's that the station answered (a count
// below that read's is answered as that read was), of the least register
// count that no read at that station still kept used, whoever made it: the
// reads since the first one of any thread not yet proved.
ReadProof::Need ReadProof::PlanClosing(Closing& closing) const {
    const Caller* caller = Find();
    if (!caller || !caller->unproven) return Need::Nothing;
    const auto mine = [&](const Read& read) {
        return read.caller == caller->id && read.seq >= caller->unprovenFrom && read.answered &&
               !read.closing;
    };
    const Read* last = nullptr;
    for (const Read& read : m_reads)
        if (mine(read)) last = &read;
    if (!last) return Need::Nothing;  // nothing was taken from a station
    std::vector<bool> used(kMostReadRegisters + 2, false);
    const Read* longest = nullptr;
    closing = {.station = last->station};
    for (auto read = m_reads.begin(); read != m_reads.end(); ++read) {
        if (read->station != last->station) continue;
        if (read->count <= kMostReadRegisters) used[read->count] = true;
        closing.exceptionDrawn = closing.exceptionDrawn || read->exception;
        if (mine(*read) && (!longest || read->count > longest->count)) longest = &*read;
    }
    uint16_t count = 1;
    while (count <= kMostReadRegisters && used[count]) ++count;
    if (count > kMostReadRegisters) return Need::InDoubt;
    closing.first = longest->first;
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
    Prune();
}

bool ReadProof::TakeCarriedDoubt() {
    Caller* caller = Find();
    if (!caller || !caller->doubtCarried) return false;
    caller->doubtCarried = false;
    Prune();
    return true;
}

// Forgets the reads no thread's proof looks at any more, and the threads
// with nothing open.
void ReadProof::Prune() {
    std::erase_if(m_callers,
                  [](const Caller& c) { return c.watchDepth == 0 && !c.unproven && !c.doubtCarried; });
    uint64_t oldest = m_nextSeq;
    for (const Caller& caller : m_callers)
        if (caller.unproven) oldest = std::min(oldest, caller.unprovenFrom);
    while (!m_reads.empty() && m_reads.front().seq < oldest) m_reads.pop_front();
}
