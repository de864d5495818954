// Input nobody asked for: bytes found where the line should be silent
// (before a request, behind a taken reply) and frames dropped during an
// exchange as not its reply.
//
// A single reply cannot tell which request it answers: a relay that repeats
// a reply, or one that holds a reply back and lets it go as the next request
// goes out, makes a reply of the right shape answer the wrong request. The
// line tells by a whole frame (its CRC holds) that nobody asked for; bytes
// that form no frame (a line driver turning off) are noise and tell nothing.
// Such frames are counted (CSerial::UnrequestedInput), and the read proof
// (ReadProof) weighs the count. A frame that answers a write still looked
// for (FollowedWrite) is that write's, and counts as nothing.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "portwire/exchange.h"
#include "portwire/followed_write.h"

class LinkBackend;

class StrayInput {
public:
    // How many whole frames came that nobody asked for; read from any thread.
    uint64_t Count() const { return m_count.load(); }
    void Note(size_t frames = 1) {
        if (frames > 0) m_count.fetch_add(frames);
    }
    // Bytes that made no frame while a reply was awaited: another device on
    // the line, or damage. How often is kept, so that an exchange whose reply
    // did not come through can tell that another talker was heard while it
    // waited, and reads whether one was heard while they ran. Bytes found on
    // the idle line (before a request, behind a taken reply) are no such
    // evidence: a byte seconds before a request says nothing of why its
    // reply did not come.
    void NoteNoise() { m_noise.fetch_add(1); }
    // How many times such bytes came; read from any thread.
    uint64_t NoiseCount() const { return m_noise.load(); }

    // Bytes that followed a taken reply and began a frame not yet whole:
    // judged with what the line holds before the next request.
    std::vector<uint8_t>& AfterReply() { return m_afterReply; }
    // Bytes that came with a taken reply: whole frames are counted now,
    // noise is dropped, and a frame still arriving is kept.
    void KeepAfterReply(const uint8_t* bytes, size_t length, FollowedWrite* write, FollowedWrite* past);
    // Judges the bytes waiting before a request, reading on while a frame
    // among them keeps coming within `stallNs`. Ok once every byte is
    // judged; LineBusy when a frame keeps coming for the whole reply
    // time-out; ReadFailed when the link failed.
    ExchangeReason JudgeStrayInput(LinkBackend& link, std::vector<uint8_t> bytes, int64_t stallNs,
                                   uint32_t timeoutMs, FollowedWrite* write, FollowedWrite* past);
    // Counts the whole frames among bytes where the line should be silent; a
    // frame that answers `write` (the exchange's own) or `past` (the
    // command's followed one), whichever is looked for, is that write's.
    // Returns how many bytes from the start are judged (see ScanLine).
    size_t JudgeFrames(const uint8_t* bytes, size_t length, bool lineQuiet, FollowedWrite* write,
                       FollowedWrite* past);

private:
    std::atomic<uint64_t> m_count{0};
    std::atomic<uint64_t> m_noise{0};
    std::vector<uint8_t> m_afterReply;
};
