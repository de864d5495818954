// Reads whose replies must be beyond doubt before the project takes them.
//
// A reply of the right shape answers any request of that shape: a relay that
// repeats a reply, or lets a held one go as the next request goes out, makes
// the link take the wrong one without a sign at the time. The line tells
// afterwards: a whole frame nobody asked for (CSerial::UnrequestedInput), and
// the read watch's closing request, whose answer comes only after every reply
// still due (CSerial::CloseReadWatch). Since a read fills a scratch copy that
// the project takes only at its end, the whole read can simply run again on a
// clean line.
#pragma once

#include <cstdint>

#include "portwire/serial.h"

enum class ReadCheck {
    Clean,    // the read went through and nothing came that was not asked for
    Failed,   // the read failed and has reported why
    InDoubt,  // the read went through twice, each time with input nobody asked for
};

// Runs `read(round)` (round 0, then 1 for the repeat); it fetches into scratch
// storage and returns false on a failure, which it reports (a message shown,
// or a last-error text left for the caller). A failure ends it: the project
// is unchanged, so nothing in doubt reaches it. A read that went through is
// closed by the watch's closing request; when that fails or unrequested input
// came since the read began, the read runs once more, and when that one is in
// doubt too, the result is InDoubt. Reads beyond doubt within a read share
// its watch.
template <class Read>
ReadCheck ReadBeyondDoubt(CSerial& transport, Read read) {
    for (int round = 0; round < 2; ++round) {
        const uint64_t before = transport.UnrequestedInput();
        transport.BeginReadWatch();
        bool went = false;
        try {
            went = read(round);
        } catch (...) {
            transport.DropReadWatch();
            throw;
        }
        if (!went) {
            transport.DropReadWatch();
            return ReadCheck::Failed;
        }
        if (transport.CloseReadWatch() && transport.UnrequestedInput() == before) return ReadCheck::Clean;
    }
    return ReadCheck::InDoubt;
}
