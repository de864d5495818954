#include "portwire/read_proof.h"

#include <algorithm>
#include <utility>

#include "portwire/framing.h"

namespace {

constexpr uint16_t kMostReadRegisters = 125;

// A context's mark: one object per context, gone when its owner goes. An
// entry keeps a weak reference to it, so the mark's storage (and with it the
// address that finds the entry) is not reused while the entry lasts, and the
// entry learns when its owner has gone.
//
// The context bound to the calling thread, if any.
thread_local std::shared_ptr<const char> t_bound;

// The calling thread's own context, gone when the thread ends.
const std::shared_ptr<const char>& ThreadMark() {
    thread_local const std::shared_ptr<const char> mark = std::make_shared<const char>('\0');
    return mark;
}

// The calling thread's context: the one bound to it, else its own.
const std::shared_ptr<const char>& CurrentMark() {
    return t_bound ? t_bound : ThreadMark();
}

}  // namespace

ProofContextScope::ProofContextScope(const ProofContext& context)
    : m_previous(std::exchange(t_bound, context.m_mark)) {}

ProofContextScope::~ProofContextScope() {
    t_bound = std::move(m_previous);
}

ReadProof::Caller* ReadProof::Find() {
    const void* self = CurrentMark().get();
    for (Caller& caller : m_callers)
        if (caller.self == self) return &caller;
    return nullptr;
}

const ReadProof::Caller* ReadProof::Find() const {
    return const_cast<ReadProof*>(this)->Find();
}

ReadProof::Caller& ReadProof::Own() {
    if (Caller* caller = Find()) return *caller;
    m_callers.push_back({.self = CurrentMark().get(), .alive = CurrentMark()});
    return m_callers.back();
}

void ReadProof::NoteRead(const uint8_t* request, uint32_t length, ExchangeReason reason,
                         uint64_t unrequestedBefore, uint64_t noiseBefore) {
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
        caller.noiseAt = noiseBefore;
    }
    const uint8_t station = request[0];
    const auto first = static_cast<uint16_t>(request[2] << 8 | request[3]);
    const auto count = static_cast<uint16_t>(request[4] << 8 | request[5]);
    if (reason == ExchangeReason::Ok) {
        caller.refused = false;
        NoteAnswered(station, first, count);
        if (caller.spans.size() < kKeptReads) {
            caller.spans.push_back({m_nextSeq, station, first, count, unrequestedBefore});
        } else {
            caller.readsLost = true;
        }
        // Only a frame nobody asked for since the first unproven read
        // leaves a doubt for this read to end.
        if (caller.unrequestedAt != unrequestedBefore) EndDoubtReadAfter(caller, unrequestedBefore);
    }
    // A count below the longest read's is answered as that read was.
    if (reason == ExchangeReason::Ok &&
        (!caller.taken || caller.station != station || count > caller.count)) {
        caller.taken = true;
        caller.station = station;
        caller.first = first;
        caller.count = count;
    }
    Add(station, count, reason);
}

void ReadProof::NoteClosingRead(const Closing& closing, ExchangeReason reason, bool proved) {
    const Caller* caller = Find();
    if (!proved || !caller || !caller->unproven) {
        Add(closing.station, closing.count, reason);
        return;
    }
    // Its shape was used by no request since the first proved read, and no
    // frame nobody asked for came since: every reply due to a request since
    // then would have come as one. So none is due, and none of those shapes
    // needs avoiding; one that was not answered may still be answered late.
    const uint64_t from = caller->unprovenFrom;
    std::erase_if(m_reads, [from](const Read& read) { return read.seq >= from && read.answered; });
    ++m_nextSeq;
}

void ReadProof::Add(uint8_t station, uint16_t count, ExchangeReason reason) {
    const bool exception = reason == ExchangeReason::Exception;
    m_reads.push_back({m_nextSeq, station, count, exception, exception || reason == ExchangeReason::Ok});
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

void ReadProof::DropWatch() {
    if (!EndWatch()) return;
    const Caller* caller = Find();
    if (caller->unproven && caller->unprovenFrom < caller->watchFrom) return;
    Settle(false, false);
}

// A range the station answered as data joins the ranges kept for it, unless
// one of them covers it; those it covers go.
void ReadProof::NoteAnswered(uint8_t station, uint16_t first, uint16_t count) {
    auto entry = std::find_if(m_answered.begin(), m_answered.end(),
                              [station](const auto& known) { return known.first == station; });
    if (entry == m_answered.end()) entry = m_answered.insert(m_answered.end(), {station, {}});
    std::vector<Extent>& extents = entry->second;
    const Extent range{first, count};
    if (std::any_of(extents.begin(), extents.end(),
                    [&](const Extent& known) { return known.Holds(first, count); }))
        return;
    std::erase_if(extents, [&](const Extent& known) { return range.Holds(known.first, known.count); });
    if (extents.size() == kKeptExtents) {
        const auto shortest = std::min_element(extents.begin(), extents.end(),
                                               [](const Extent& a, const Extent& b) { return a.count < b.count; });
        if (shortest->count >= count) return;
        extents.erase(shortest);
    }
    extents.push_back(range);
}

// Where a closing read of `count` registers starts: at `from` (the first
// register of the context's longest read) where the station answered those
// registers as data, else at the first register of the longest range it
// answered that holds that many. A register count that runs past every range
// the station answered (no such range holds it) goes from `from` still: the
// drive may refuse registers it lacks, and an exception answers the closing
// read as its own only where no kept read drew one; leaving the reads in
// doubt instead would refuse a write that such a read still proves.
uint16_t ReadProof::ClosingFirst(uint8_t station, uint16_t from, uint16_t count) const {
    const auto entry = std::find_if(m_answered.begin(), m_answered.end(),
                                    [station](const auto& known) { return known.first == station; });
    if (entry == m_answered.end()) return from;
    const std::vector<Extent>& extents = entry->second;
    if (std::any_of(extents.begin(), extents.end(), [&](const Extent& known) { return known.Holds(from, count); }))
        return from;
    const auto longest = std::max_element(extents.begin(), extents.end(),
                                          [](const Extent& a, const Extent& b) { return a.count < b.count; });
    return longest != extents.end() && longest->count >= count ? longest->first : from;
}

// To the station the context last took a reply from, of the least register
// count that no kept read at that station used, whoever made it, inside
// registers the station answered as data (see ClosingFirst).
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
    closing.first = ClosingFirst(caller->station, caller->first, count);
    return Need::Send;
}

bool ReadProof::NoEvidenceSince(uint64_t unrequestedNow) const {
    const Caller* caller = Find();
    return !caller || !caller->unproven || caller->unrequestedAt == unrequestedNow;
}

bool ReadProof::NoiseSince(uint64_t noiseNow) const {
    const Caller* caller = Find();
    return caller && caller->unproven && caller->noiseAt != noiseNow;
}

void ReadProof::Settle(bool proved, bool closingAWatch, bool talkerHeard) {
    Caller* caller = Find();
    if (!caller) return;
    const bool readsBefore = caller->unproven && caller->unprovenFrom < caller->watchFrom;
    if (!proved && closingAWatch && readsBefore) CarryDoubt(*caller, talkerHeard);
    if (proved && caller->unproven) EndDoubtReadAgain(*caller);
    caller->unproven = false;
    caller->taken = false;
    caller->spans.clear();
    caller->readsLost = false;
    Prune();
}

// The reads from before the watch are what the doubt is about.
void ReadProof::CarryDoubt(Caller& caller, bool talkerHeard) {
    caller.doubtTalker = talkerHeard || (caller.doubtCarried && caller.doubtTalker);
    caller.doubtCarried = true;
    caller.doubtedLost = caller.doubtedLost || caller.readsLost;
    for (const Span& span : caller.spans) {
        if (span.seq >= caller.watchFrom) continue;
        if (caller.doubted.size() < kKeptReads) {
            caller.doubted.push_back(span);
        } else {
            caller.doubtedLost = true;
        }
    }
}

// A frame nobody asked for that came after some of the context's unproven
// reads casts doubt on those only: where the reads since it, each answered
// with no such frame before it, cover every register range read before it,
// the values the context keeps are those read since, and its proof counts
// from the first of them. So a late reply leaves no doubt past the next
// answered reads of the registers read before it.
void ReadProof::EndDoubtReadAfter(Caller& caller, uint64_t unrequestedBefore) {
    if (!caller.unproven || caller.unrequestedAt == unrequestedBefore || caller.readsLost) return;
    const auto since = std::find_if(caller.spans.begin(), caller.spans.end(), [&](const Span& span) {
        return span.unrequestedBefore == unrequestedBefore;
    });
    const bool covered = std::all_of(caller.spans.begin(), since, [&](const Span& before) {
        return std::any_of(since, caller.spans.end(), [&](const Span& read) { return read.Covers(before); });
    });
    if (!covered) return;
    caller.spans.erase(caller.spans.begin(), since);
    caller.unprovenFrom = caller.spans.front().seq;
    caller.unrequestedAt = unrequestedBefore;
}

// The proved reads that cover a doubted one read it again: that doubt ends,
// and the carried doubt with the last of them.
void ReadProof::EndDoubtReadAgain(Caller& caller) {
    if (!caller.doubtCarried) return;
    std::erase_if(caller.doubted, [&caller](const Span& doubted) {
        return std::any_of(caller.spans.begin(), caller.spans.end(),
                           [&doubted](const Span& read) { return read.Covers(doubted); });
    });
    if (caller.doubted.empty() && !caller.doubtedLost) caller.doubtCarried = false;
}

// A carried doubt refuses the write and becomes a refusal like any other:
// the reads it fell on decide nothing more.
bool ReadProof::WritesRefused() {
    Caller* caller = Find();
    if (!caller) return false;
    if (caller->doubtCarried) {
        caller->doubtCarried = false;
        caller->doubted.clear();
        caller->doubtedLost = false;
        caller->refused = true;
        Settle(false, false);
        return true;
    }
    return caller->refused;
}

void ReadProof::LinkOpened() {
    m_reads.clear();
    m_answered.clear();  // the link may now lead to other drives
    for (Caller& caller : m_callers) {
        caller.unproven = false;
        caller.taken = false;
        caller.spans.clear();
        caller.readsLost = false;
        caller.doubtCarried = false;
        caller.doubted.clear();
        caller.doubtedLost = false;
        caller.refused = false;
    }
    Prune();
}

void ReadProof::CommandBoundary(bool ended) {
    Caller* caller = Find();
    if (!caller) return;
    caller->doubtCarried = false;
    caller->doubted.clear();
    caller->doubtedLost = false;
    caller->refused = false;
    if (ended && caller->watchDepth == 0) {
        caller->unproven = false;
        caller->taken = false;
        caller->spans.clear();
        caller->readsLost = false;
    }
    Prune();
}

void ReadProof::RefuseUntilRead(bool talkerHeard) {
    Caller& caller = Own();
    caller.refused = true;
    caller.doubtTalker = talkerHeard;
}

bool ReadProof::DoubtHeardTalker() const {
    const Caller* caller = Find();
    return caller && caller->doubtTalker;
}

// Forgets the contexts with nothing open and those whose owner has gone (it
// writes no more), and the reads no context's proof looks at any more: those
// before the first unproven read of every context kept. A
// reply still due to one of them would reach a later read first, as a frame
// of another shape, or in a run of one shape that the later reads show.
void ReadProof::Prune() {
    std::erase_if(m_callers, [](const Caller& c) {
        return (c.watchDepth == 0 && !c.unproven && !c.doubtCarried && !c.refused) || c.alive.expired();
    });
    uint64_t oldest = m_nextSeq;
    for (const Caller& caller : m_callers)
        if (caller.unproven) oldest = std::min(oldest, caller.unprovenFrom);
    while (!m_reads.empty() && m_reads.front().seq < oldest) m_reads.pop_front();
}
