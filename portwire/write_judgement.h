// The judgement of one write request: what became of it (WriteFate), and
// the reply its caller gets.
//
// Every write request the link sends is judged here, whoever sends it: a
// write that went out and drew no answer the link could take (a time-out, a
// reply spoilt, cut short or addressed elsewhere) is read back at once, one
// read of the registers it carries, in a watch of its own; the drive's late
// answer to the write coming ahead of that read's reply is the write's, and
// else the drive's registers decide. A write the drive holds is done: its
// caller gets the reply the drive would have sent.
//
// A write of one register heard back is byte for byte its reply: the line's
// latest evidence (LineEvidence) decides how its exchange takes the first
// such frame, and the drive's own answer decides the write. The drive
// answers in order, so its answer to the write comes before its answer to
// anything asked after it. Where the line echoed when last seen, that frame
// is taken for the echo and the drive's answer behind it (a reply, an
// exception, or nothing) decides; should nothing follow it within the
// time-out, the write's read-back, sent then, shows the line's echo and what
// the drive holds: a line that does not echo now, or a register that holds
// the value, makes that frame the reply and the write done. Where the line
// was clean when last seen but has shown its echo since it was last found
// clean, or that frame came far sooner than the drive has ever answered on
// the link (LineEvidence::SoonerThanTheDrive), that frame is taken for the
// reply and the same read-back is sent at once, unless the drive's answer
// already came behind it. A line that has
// not echoed since sends nothing more: the frame is the reply, and a command
// that sent it follows it past its exchange (CommandWrites). The read-back
// that tells a write's echo from its reply is the one that judges a lost
// write, so no write is read back twice.
//
// A write is so told done on the drive's reply and failed only when, as far
// as the line shows, the drive did not answer; a refusal is never told done
// where the line has shown its echo since it was last found clean.
//
// A judgement lives as long as the exchange of its write: nothing of it
// outlives that exchange but what the command that sent it follows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "portwire/exchange.h"
#include "portwire/followed_write.h"

// What judging a write asks of the link it went out on. The link keeps the
// state behind these operations: its settle (LineSettle), its echo evidence
// (LineEvidence), its reads' proof (ReadProof) and the command it runs
// (CommandWrites); a judgement only tells it what it found.
class JudgedLine {
public:
    // One read in a watch of its own, sent at once (a write that went out
    // leaves no settle before it: LineSettle); its ending is noted for the
    // next request. `write` takes the drive's answer to the write among the
    // frames that come ahead of the read's reply.
    virtual void SendReadBack(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                              uint32_t expectedLength, ExchangeResult& read, FollowedWrite& write) = 0;
    // Ends the read-back's watch: dropped, its read deciding nothing; or
    // proved by a closing read where one is needed, true when it holds.
    // `aBoundary`: that closing read is a boundary between two exchanges of
    // the caller's work, where a stop posted meanwhile goes first (and may
    // end that work).
    virtual void DropReadBackWatch() = 0;
    virtual bool ProveReadBack(bool aBoundary) = 0;
    // A boundary between two exchanges of the caller's work: a stop posted
    // meanwhile goes first, and may end that work (its gate throws).
    virtual void TurnBoundary() = 0;
    // The count of whole frames nobody asked for, and one more of them.
    virtual uint64_t UnrequestedFrames() const = 0;
    virtual void NoteUnrequestedFrame() = 0;
    // Takes a whole frame as the reply: its CRC and function decide.
    virtual int TakeFrame(const uint8_t* frame, size_t length, uint8_t* reply, ExchangeResult& result) = 0;
    // Whether a read of registers `first` on shows what a write put there
    // (a password register that reads the lock state does not).
    virtual bool ReadsBack(uint16_t first, uint16_t count) const = 0;
    // Follows a write of one register taken on its image past its exchange,
    // for the command that the calling thread runs on the line; nothing
    // outside a command.
    virtual void FollowPast(const FollowedWrite& write) = 0;
    // What the line has shown of its echo (see LineEvidence), and what a
    // judgement found of it: the write heard back ahead of the drive's
    // answer, a read-back that found the line clean, a refusal behind a
    // write taken on its image that the drive does not hold.
    virtual bool EchoesNow() const = 0;
    virtual bool EverEchoed() const = 0;
    virtual void HeardEcho() = 0;
    virtual void ReadBackFoundClean() = 0;
    virtual void EchoFoundBehind() = 0;
    // The write's exchange ended so after all: the drive never answered it
    // (the line settles as LineSettle says for that ending).
    virtual void NoteEnding(ExchangeReason reason) = 0;
    // A refusal frame the exchange of a write of register `reg` took, which
    // may be the answer to the write of one register the calling command
    // follows past its exchange: offered to that write, unless it was of
    // `reg` (a read can no longer judge it), true when it took it; withdrawn
    // from it once found to be the write's own.
    virtual bool OfferRefusalBehind(const uint8_t* frame, size_t length, uint16_t reg) = 0;
    virtual void WithdrawRefusalBehind() = 0;

protected:
    ~JudgedLine() = default;
};

enum class ReadBackVerdict : uint8_t { Held, NotHeld, Unknown, Unneeded };

// The one read-back of a write (see the .cpp). `valuesDecide`: the values
// read decide, whatever answer came.
ReadBackVerdict ReadBack(JudgedLine& line, FollowedWrite& write, ExchangeResult& read,
                         bool valuesDecide = false);

// Whether the drive holds the value of a write of one register taken on its
// image for its reply, by one read of the register sent at once, whose
// values decide: how a refusal frame found behind that image is judged.
bool DriveHoldsWrite(JudgedLine& line, const FollowedWrite& write);

class WriteJudgement {
public:
    explicit WriteJudgement(JudgedLine& line) : m_line(line) {}
    WriteJudgement(const WriteJudgement&) = delete;
    WriteJudgement& operator=(const WriteJudgement&) = delete;

    // Follows `request` when it is a write whose reply is a write's reply;
    // false for every other request.
    bool Follow(const uint8_t* request, uint32_t requestLength, uint32_t expectedLength) {
        return m_write.Follow(request, requestLength, expectedLength);
    }
    // What the write's exchange finds of it.
    FollowedWrite& Write() { return m_write; }
    // After the write's exchange sent it: decides what became of it, from
    // the exchange's result and what its read-back shows, into `result` and
    // `reply`.
    void Judge(uint8_t* reply, ExchangeResult& result);

private:
    void TellWriteFromItsImage(uint8_t* reply, ExchangeResult& result);
    void TellRefusalInDoubt(uint8_t* reply, ExchangeResult& result);
    void TellWriteFromItsEcho(uint8_t* reply, ExchangeResult& result);
    void TellLostWrite(uint8_t* reply, ExchangeResult& result);

    JudgedLine& m_line;
    FollowedWrite m_write;
};
