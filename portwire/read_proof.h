// Which reads of a link are proved in order, for each thread that calls it.
//
// A reply of the right shape answers any request of that shape, so a read
// that went through may have taken another request's reply. Its proof is a
// closing read of a shape that none of the requests since it used: a line
// answers in order, so a reply still due arrives ahead of the closing read's
// answer as a frame of another shape, and the link counts it as unrequested.
// A thread's reads are proved when its closing read was answered in its own
// shape and no frame nobody asked for came since the first of them.
//
// Each calling thread (a command on the window thread, a background reader)
// has its own reads, watches and proof; a closing read avoids the shapes of
// every thread's reads not yet proved (and of all reads since the first of
// them), as a reply still due may answer any of them. Not locked: the link
// calls it under its own lock.
//
// What a thread's proof needs is the thread's own: where its closing read
// goes, and the count of unrequested frames before its first unproven read.
// So a thread whose reads left the kept reads (another thread read a great
// deal meanwhile) is still proved by its closing read, never let through
// without one. A thread is kept while it has something open and lives; the
// entry of a thread that has ended goes, as it writes no more.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "portwire/exchange.h"

class ReadProof {
public:
    // A read request that went out on the link from the calling thread, and how
    // it ended; `unrequestedBefore` is the link's count of unrequested frames
    // before it went out.
    void NoteRead(const uint8_t* request, uint32_t length, ExchangeReason reason, uint64_t unrequestedBefore);

    // The calling thread's watches: how many are open.
    void BeginWatch();
    // Ends one; true when it was the outermost.
    bool EndWatch();

    // The closing read that proves the calling thread's unproven reads.
    struct Closing {
        uint8_t station = 0;
        uint16_t first = 0;
        uint16_t count = 0;
        // A read since the first unproven one drew an exception from the
        // station: an exception to the closing read then proves nothing.
        bool exceptionDrawn = false;
    };
    enum class Need {
        Nothing,  // no reply was taken since the thread's reads were last proved
        Send,     // send `closing`
        InDoubt,  // the reads cannot be proved: no shape is left
    };
    Need PlanClosing(Closing& closing) const;
    // The closing read went out and ended so (other threads' closing reads
    // avoid its shape).
    void NoteClosingRead(const Closing& closing, ExchangeReason reason);
    // Whether nothing unrequested came since the calling thread's first unproven read.
    bool NoEvidenceSince(uint64_t unrequestedNow) const;
    // The calling thread's reads are proved, or found in doubt; either way
    // they wait for no proof any longer. When a watch's closing read found
    // them in doubt, reads of the thread from before the watch are in doubt
    // too, and no repeat of the watch's reads proves them: the doubt stays
    // with the thread until its next write, which is refused.
    void Settle(bool proved, bool closingAWatch);
    // Whether the calling thread carries such a doubt; it is then dropped.
    bool TakeCarriedDoubt();

private:
    // What a closing read avoids: the shape of a read since the first unproven one.
    struct Read {
        uint64_t seq;
        uint8_t station;
        uint16_t count;
        bool exception;
    };
    struct Caller {
        const void* self;                 // the thread's mark (see ThreadMark)
        std::weak_ptr<const char> alive;  // expires when the thread ends
        int watchDepth = 0;
        uint64_t watchFrom = 0;      // the sequence number at the outermost watch's start
        bool unproven = false;       // a read since the last proof
        uint64_t unprovenFrom = 0;   // the sequence number of the first such read
        uint64_t unrequestedAt = 0;  // the link's unrequested count before it
        bool doubtCarried = false;   // a watch found reads from before it in doubt
        // Where the closing read goes: the station the thread last took a
        // reply from since then, and its longest read answered there.
        bool taken = false;
        uint8_t station = 0;
        uint16_t first = 0;
        uint16_t count = 0;
    };

    Caller* Find();
    const Caller* Find() const;
    Caller& Own();
    void Add(const Read& read);
    void Prune();

    std::deque<Read> m_reads;  // reads since the oldest unproven one of any thread, at most kKeptReads
    uint64_t m_nextSeq = 0;
    std::vector<Caller> m_callers;  // threads alive with a watch, reads or a doubt open
    // A reply can be due only to the requests just before a closing read:
    // one due longer ago would have come as a frame of another shape, or
    // every request since had its shape, and the kept ones show it.
    static constexpr size_t kKeptReads = 1024;
};
