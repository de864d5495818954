// The judgement of one write request: how its exchange took the one frame
// that may be its echo (a write of one register is byte for byte its reply),
// the registers it carries, and the drive's own answer to it among the frames
// that come after the frame its exchange took.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "portwire/framing.h"

// The most registers one read asks for: a write of more is not read back.
inline constexpr uint16_t kMaxReadBack = 125;

struct FollowedWrite {
    enum class Taken : uint8_t {
        Surely,   // the exchange's ending tells the write's fate
        AsEcho,   // the frame was taken for its echo, and nothing followed it within the time-out
        AsReply,  // the frame was taken for its reply, on a line that has shown its echo or where
                  // it came far sooner than the drive answers
    };
    const uint8_t* request = nullptr;
    Taken taken = Taken::Surely;
    // The write went out and its answer was lost: it is looked for while its
    // registers are read back.
    bool lost = false;
    // A write of one register whose exchange took a frame byte for byte its
    // request for its reply, on a line not known to echo: that frame was its
    // echo should the drive's refusal come behind it.
    bool onImage = false;
    // A write of one register whose exchange took a refusal that may be
    // another frame ahead of the write's own answer (see WriteJudgement):
    // that answer is looked for behind it.
    bool refusalInDoubt = false;
    WriteAnswer answer = WriteAnswer::None;
    uint8_t frame[kWriteReplyLength] = {};
    size_t length = 0;
    // The registers the write carries: the first, how many, and where their
    // values lie in the request; and the normal reply the drive sends it.
    uint16_t first = 0;
    uint16_t count = 0;
    const uint8_t* values = nullptr;
    uint8_t image[kWriteReplyLength] = {};

    // Follows `write` when it is a write request whose reply is a write's
    // reply; false for every other request.
    bool Follow(const uint8_t* write, uint32_t writeLength, uint32_t expectedLength) {
        if (writeLength < 8 || expectedLength < kWriteReplyLength) return false;
        if (write[1] != kFnWriteRegister && write[1] != kFnWriteRegisters) return false;
        first = static_cast<uint16_t>(write[2] << 8 | write[3]);
        if (write[1] == kFnWriteRegister) {
            count = 1;
            values = write + 4;
        } else {
            count = static_cast<uint16_t>(write[4] << 8 | write[5]);
            values = write + 7;
            if (count == 0 || count > kMaxReadBack || writeLength < 9u + 2u * count) return false;
        }
        request = write;
        std::memcpy(image, write, 6);
        const uint16_t crc = ModbusCrc16(6, image);
        image[6] = static_cast<uint8_t>(crc & 0xFF);
        image[7] = static_cast<uint8_t>(crc >> 8);
        return true;
    }
    // Follows, past its exchange, a write of one register whose exchange
    // took its image for the reply: its request is then that image, whose
    // buffer this one owns.
    void FollowPast(const FollowedWrite& write) {
        *this = FollowedWrite{};
        std::memcpy(image, write.image, kWriteReplyLength);
        request = image;
        first = write.first;
        count = 1;
        values = image + 4;
        onImage = true;
    }
    bool InDoubt() const { return taken != Taken::Surely; }
    // Whether the answer to the write is still looked for.
    bool Looking() const {
        return (InDoubt() || lost || onImage || refusalInDoubt) && answer == WriteAnswer::None;
    }
    // Keeps a whole frame of good CRC that answers the write looked for, the
    // first that does; true when it was kept. Behind a frame taken for the
    // reply only a refusal tells: a frame like its reply may be a relay's
    // repeat, and counts as a frame nobody asked for.
    bool TakeAnswer(const uint8_t* bytes, size_t n) {
        if (!Looking()) return false;
        const WriteAnswer found = AnswerToWrite(image, bytes, n);
        if (found == WriteAnswer::None) return false;
        if (found == WriteAnswer::Done && onImage && !InDoubt() && !lost) return false;
        answer = found;
        std::memcpy(frame, bytes, n);
        length = n;
        return true;
    }
    // Whether a read reply of its registers holds every value it carries.
    bool HeldBy(const uint8_t* reply) const { return std::equal(values, values + 2 * count, reply + 3); }
};
