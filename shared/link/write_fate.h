// What became of a write whose answer was lost.
//
// A drive acts on a write before it answers: a reply held back, spoilt, cut
// short or addressed elsewhere, or a line that failed while the reply was
// awaited, leaves the write in the drive though no answer tells it. Such a
// write is never told "not written" on the strength of the lost answer: the
// registers it carries are read back, and what the drive holds decides. Every
// write request of the programs' drive sessions passes through
// SendWriteJudged, so each of their write paths is judged alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "portwire/exchange.h"

class CSerial;

enum class WriteFate : uint8_t {
    Answered,  // the drive answered (a reply or an exception), or it was no write
    NotSent,   // the request did not go out: the drive cannot have taken it
    Held,      // the answer was lost; read back, the drive holds every value it carried
    NotHeld,   // the answer was lost; read back, the drive does not hold what it carried
    Unknown,   // the answer was lost and the drive could not be read back beyond doubt
};

// Sends `request` through the transport as CommandSend does, keeping its
// result in `result`. For a write (function 0x06 or 0x10) that went out and
// drew no answer, reads the registers it carries back, once, within a read
// watch of their own (their proof closes it): when the drive holds every
// value, the write is done and the reply the drive would have sent is put in
// `reply` (ErrTypeReply); else the write's own result stands. `fate` tells
// which.
int SendWriteJudged(CSerial& transport, const uint8_t* request, uint32_t length, uint8_t* reply,
                    uint32_t expected, ExchangeResult& result, WriteFate& fate);

// The texts (string numbers of strings-writes.txt, in both bundles) that tell
// what a write that stopped had done: what went in, what may have, what not.
inline constexpr int kStrLinkClosed = 62373;
inline constexpr int kStrWrittenBeforeStop = 62374;
inline constexpr int kStrTakenNotKnown = 62375;
inline constexpr int kStrNotWritten = 62376;
inline constexpr int kStrRestNotWritten = 62377;

// What a stopped write had done, for its message: `wentOut` the codes
// ("05-03", or "05-XX" for a whole group) that went in, `inDoubt` those whose
// request went out and drew no answer that the drive could be read back for
// (WriteFate::Unknown), `left` those that were not sent (empty: "the rest",
// or nothing when `restLeft` is false: the stopped request was the last).
// Each list that is not empty makes a sentence, joined by blanks.
std::string StoppedWriteAccount(const std::vector<std::string>& wentOut,
                                const std::vector<std::string>& inDoubt,
                                const std::vector<std::string>& left = {}, bool restLeft = true);
