// Which reads of a link are proved in order, for each owner of the values
// they gave.
//
// A reply of the right shape answers any request of that shape, so a read
// that went through may have taken another request's reply. Its proof is a
// closing read of a shape that none of the requests since it used: a line
// answers in order, so a reply still due arrives ahead of the closing read's
// answer as a frame of another shape, and the link counts it as unrequested.
// A context's reads are proved when its closing read was answered in its own
// shape and no frame nobody asked for came since the first of them.
//
// The proof travels with the values, not with the thread that read them: a
// context (ProofContext) is owned by what keeps the values (a live window's
// poller, whose worker changes at every restart) and bound to whichever
// thread reads or writes for it (ProofContextScope). A thread with no
// context bound is its own (a command on the window thread). Each context
// has its own reads, watches and proof; a closing read avoids the shapes of
// every context's reads not yet proved (and of all reads since the first of
// them), as a reply still due may answer any of them. A proof shows every
// request since the first of its reads answered by its own reply: those are
// avoided no more, so one context's reads left open never fill the kept
// reads with the others' closing reads. Not locked: the link calls it under
// its own lock.
//
// What a context's proof needs is its own: where its closing read goes, and
// the count of unrequested frames before its first unproven read. So a
// context whose reads left the kept reads (others read a great deal
// meanwhile) is still proved by its closing read, never let through without
// one. A context is kept while it has something open and lives; the entry of
// one whose owner has gone (a thread that ended, a window closed) goes, as it
// writes no more.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "portwire/exchange.h"

// Whose reads a proof covers: the owner of the values the reads gave. Copies
// are the same context; its entry lasts while a copy lives.
class ProofContext {
public:
    ProofContext() : m_mark(std::make_shared<const char>('\0')) {}

private:
    friend class ProofContextScope;
    std::shared_ptr<const char> m_mark;
};

// Makes the calling thread read, watch and write for `context` until it
// ends; the thread's context before it comes back then.
class ProofContextScope {
public:
    explicit ProofContextScope(const ProofContext& context);
    ~ProofContextScope();
    ProofContextScope(const ProofContextScope&) = delete;
    ProofContextScope& operator=(const ProofContextScope&) = delete;

private:
    std::shared_ptr<const char> m_previous;
};

class ReadProof {
public:
    // A read request that went out on the link for the calling context, and
    // how it ended; `unrequestedBefore` and `noiseBefore` are the link's
    // counts of unrequested frames and of noise (bytes that made no frame)
    // before it went out. A reply taken ends a refusal for doubt.
    void NoteRead(const uint8_t* request, uint32_t length, ExchangeReason reason, uint64_t unrequestedBefore,
                  uint64_t noiseBefore);

    // The calling context's watches: how many are open.
    void BeginWatch();
    // Ends one; true when it was the outermost.
    bool EndWatch();
    // Ends one whose reads failed. The outermost drops the reads made within
    // it; reads from before it still wait for their proof, as what they gave
    // may still decide a write.
    void DropWatch();

    // The closing read that proves the calling context's unproven reads.
    struct Closing {
        uint8_t station = 0;
        uint16_t first = 0;
        uint16_t count = 0;
        // A read since the first unproven one drew an exception from the
        // station: an exception to the closing read then proves nothing.
        bool exceptionDrawn = false;
    };
    enum class Need {
        Nothing,  // no reply was taken since the context's reads were last proved
        Send,     // send `closing`
        InDoubt,  // the reads cannot be proved: no shape is left
    };
    Need PlanClosing(Closing& closing) const;
    // The closing read went out and ended so. Unless it proved the calling
    // context's reads, others' closing reads avoid its shape; when it did,
    // the requests since the first of them that were answered are avoided no
    // more: each had its own reply.
    void NoteClosingRead(const Closing& closing, ExchangeReason reason, bool proved);
    // Whether nothing unrequested came since the calling context's first unproven read.
    bool NoEvidenceSince(uint64_t unrequestedNow) const;
    // Whether noise came since the calling context's first unproven read:
    // another device was heard while its reads were made.
    bool NoiseSince(uint64_t noiseNow) const;
    // The calling context's reads are proved, or found in doubt; either way
    // they wait for no proof any longer. When a watch's closing read found
    // them in doubt, reads of the context from before the watch are in doubt
    // too, and no repeat of the watch's own reads proves them: the doubt stays
    // with the context until those reads are read again and proved (each
    // register range of them by a proved read of the same station that
    // covers it), or until its next write, which is refused. `talkerHeard`:
    // another device was heard while the reads in doubt were made, which
    // the refusal of that write tells (DoubtHeardTalker).
    void Settle(bool proved, bool closingAWatch, bool talkerHeard = false);
    // Whether the calling context's writes are refused for doubt: its next
    // one while a watch's doubt stays, and every one after a write was
    // refused for doubt until a read of the context takes a reply (what the
    // refused write was decided on is still in doubt).
    bool WritesRefused();
    // A write of the calling context was refused for doubt; `talkerHeard`:
    // another device was heard while the reads in doubt were made.
    void RefuseUntilRead(bool talkerHeard);
    // Whether another device was heard while the reads were made whose doubt
    // refuses the calling context's writes (WritesRefused).
    bool DoubtHeardTalker() const;
    // A command of the calling context begins, or ends (`ended`): what an
    // earlier command left (a doubt carried from a watch, a refusal until
    // the context reads again) decides nothing of the next one, which writes
    // on its own reads, proved before its first write. A command that ended
    // also leaves no reads waiting for their proof: what it read decides
    // nothing after it. Within a command nothing changes, and other
    // contexts keep theirs.
    void CommandBoundary(bool ended);
    // The link opened again: no reply of the link before can come on it, so
    // every context's doubts and refusals end, and its reads from before
    // wait for no proof (they were made on a link that is gone). Open
    // watches stay open.
    void LinkOpened();

private:
    // What a closing read avoids: the shape of a read since the first unproven one.
    struct Read {
        uint64_t seq;
        uint8_t station;
        uint16_t count;
        bool exception;
        bool answered;  // by a reply or an exception: it may have taken another's
    };
    // A read request of a context that took its reply: what a doubt about it
    // names, and what a read again must cover to end that doubt.
    struct Span {
        uint64_t seq;
        uint8_t station;
        uint16_t first;
        uint16_t count;
        uint64_t unrequestedBefore;  // the link's unrequested count before it went out
        bool Covers(const Span& other) const {
            return station == other.station && first <= other.first &&
                   first + count >= other.first + other.count;
        }
    };
    struct Caller {
        const void* self;                 // the context's mark (see CurrentMark)
        std::weak_ptr<const char> alive;  // expires when the context's owner goes
        int watchDepth = 0;
        uint64_t watchFrom = 0;      // the sequence number at the outermost watch's start
        bool unproven = false;       // a read since the last proof
        uint64_t unprovenFrom = 0;   // the sequence number of the first such read
        uint64_t unrequestedAt = 0;  // the link's unrequested count before it
        uint64_t noiseAt = 0;        // the link's noise count before it
        bool doubtCarried = false;   // a watch found reads from before it in doubt
        // The context's reads since its first unproven one that took a reply,
        // at most kKeptReads; `readsLost` when more came.
        std::vector<Span> spans{};
        bool readsLost = false;
        // The reads a carried doubt is about, not read again since; when some
        // could not be kept (`doubtedLost`), only the next write or the link
        // opening again ends the doubt.
        std::vector<Span> doubted{};
        bool doubtedLost = false;
        bool refused = false;        // a write was refused for doubt, no reply taken since
        // Another device was heard while the reads of the carried doubt or
        // the refusal were made.
        bool doubtTalker = false;
        // Where the closing read goes: the station the context last took a
        // reply from since then, and its longest read answered there.
        bool taken = false;
        uint8_t station = 0;
        uint16_t first = 0;
        uint16_t count = 0;
    };

    // A register range a station answered as data: it holds every register
    // of it, so a read inside it asks nothing the drive may refuse.
    struct Extent {
        uint16_t first;
        uint16_t count;
        bool Holds(uint16_t from, uint16_t registers) const {
            return from >= first && from + registers <= first + count;
        }
    };

    Caller* Find();
    const Caller* Find() const;
    void NoteAnswered(uint8_t station, uint16_t first, uint16_t count);
    uint16_t ClosingFirst(uint8_t station, uint16_t from, uint16_t count) const;
    Caller& Own();
    void Add(uint8_t station, uint16_t count, ExchangeReason reason);
    static void CarryDoubt(Caller& caller, bool talkerHeard);
    static void EndDoubtReadAfter(Caller& caller, uint64_t unrequestedBefore);
    static void EndDoubtReadAgain(Caller& caller);
    void Prune();

    std::deque<Read> m_reads;  // reads since the oldest unproven one of any context, at most kKeptReads
    uint64_t m_nextSeq = 0;
    std::vector<Caller> m_callers;  // contexts alive with a watch, reads or a doubt open
    // Each station's ranges answered as data since the link opened, at most
    // kKeptExtents a station (the longest kept), none covering another: a
    // drive's map does not change while the link lasts.
    std::vector<std::pair<uint8_t, std::vector<Extent>>> m_answered;
    static constexpr size_t kKeptExtents = 32;
    // A reply can be due only to the requests just before a closing read:
    // one due longer ago would have come as a frame of another shape, or
    // every request since had its shape, and the kept ones show it.
    static constexpr size_t kKeptReads = 1024;
};
