// Bytes on the line in answer to a request (a read of station 1 unless the
// case names another), and the reply a link must take from them: the framing
// table decides on them however they are cut, the exchanges send them over a
// pseudo terminal and TCP in two chunks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "portwire/framing.h"

inline std::vector<uint8_t> WithCrc(std::vector<uint8_t> frame) {
    const uint16_t crc = ModbusCrc16(static_cast<uint32_t>(frame.size()), frame.data());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

inline std::vector<uint8_t> Cat(std::vector<uint8_t> head, const std::vector<uint8_t>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// A read reply of `station` with `size` data bytes, all 0 but for `inside`
// placed at `at`.
inline std::vector<uint8_t> ReadReplyHolding(uint8_t station, size_t size, const std::vector<uint8_t>& inside,
                                             size_t at) {
    std::vector<uint8_t> frame = {station, 3, static_cast<uint8_t>(size)};
    frame.resize(3 + size);
    std::copy(inside.begin(), inside.end(), frame.begin() + 3 + static_cast<std::ptrdiff_t>(at));
    return WithCrc(frame);
}

// Replies to a read of two registers of station 1.
inline const std::vector<uint8_t> kReply2 = WithCrc({1, 3, 4, 0x11, 0x00, 0x11, 0x01});
inline const std::vector<uint8_t> kOtherReply2 = WithCrc({1, 3, 4, 0xDE, 0xAD, 0xBE, 0xEF});
inline const std::vector<uint8_t> kException2 = WithCrc({1, 0x83, 2});  // 01 83 02 C0 F1

struct ReadLineCase {
    const char* name;
    uint16_t count;                     // registers read from 0x0100 of station 1
    std::vector<uint8_t> line;          // the bytes as they come
    size_t cut;                         // where a USB adapter might cut them in two
    std::vector<uint8_t> reply;         // the reply to take
    std::vector<uint8_t> request = {};  // the request, where it is not that read
    size_t expected = 0;                // the length of its reply, then
};

// The read of `count` registers from `first` of `station`.
inline std::vector<uint8_t> ReadRequest(uint8_t station, uint16_t first, uint16_t count) {
    return WithCrc({station, 3, static_cast<uint8_t>(first >> 8), static_cast<uint8_t>(first & 0xFF),
                    static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count & 0xFF)});
}

inline std::vector<uint8_t> RequestOf(const ReadLineCase& c) {
    return c.request.empty() ? ReadRequest(1, 0x0100, c.count) : c.request;
}

inline size_t ExpectedOf(const ReadLineCase& c) {
    return c.request.empty() ? 5u + 2u * c.count : c.expected;
}

// The reply to a read of `count` registers whose register's high byte is
// twice the count: its byte count is that byte, and its first values hold the
// request's next five bytes (its register's low byte, its count and CRC), so
// that it begins byte for byte as the request.
inline std::vector<uint8_t> ReplyBeginningAsRequest(const std::vector<uint8_t>& request, uint16_t count) {
    std::vector<uint8_t> frame = {request[0], 3, static_cast<uint8_t>(2 * count)};
    frame.insert(frame.end(), request.begin() + 3, request.begin() + 8);
    frame.resize(3 + 2 * count);
    return WithCrc(frame);
}

inline std::vector<ReadLineCase> ReadLineCases() {
    const std::vector<uint8_t> ownReply20 = ReadReplyHolding(1, 40, kException2, 7);
    const std::vector<uint8_t> reply1 = WithCrc({1, 3, 2, 0x11, 0x00});
    const std::vector<uint8_t> reply200 = WithCrc({200, 3, 2, 0x11, 0x00});
    const std::vector<uint8_t> write = WithCrc({1, 6, 0x01, 0x00, 0x12, 0x34});
    const std::vector<uint8_t> readAt0C24 = ReadRequest(1, 0x0C24, 6);
    const std::vector<uint8_t> asRequest = ReplyBeginningAsRequest(readAt0C24, 6);
    // Requests whose first bytes hold a good CRC at their reply's shorter
    // length: station 19's read of 0x0201 (its first seven bytes read as a
    // reply holding 0x0100), and its write of 0x82AB to 0x0110 by function
    // 0x10 (its first eight bytes are its reply).
    const std::vector<uint8_t> read19 = ReadRequest(19, 0x0201, 1);
    const std::vector<uint8_t> readPrefix19(read19.begin(), read19.begin() + 7);
    const std::vector<uint8_t> reply19 = WithCrc({19, 3, 2, 0x12, 0x34});
    const std::vector<uint8_t> write10 = WithCrc({19, 0x10, 0x01, 0x10, 0x00, 0x01, 0x02, 0x82, 0xAB});
    const std::vector<uint8_t> reply10(write10.begin(), write10.begin() + 8);
    const std::vector<uint8_t> refused10 = WithCrc({19, 0x90, 2});
    // The same heard back cut short or damaged behind those first bytes.
    const std::vector<uint8_t> read19Cut(read19.begin(), read19.begin() + 7);
    std::vector<uint8_t> read19Damaged = read19;
    read19Damaged[7] ^= 0xFF;
    const std::vector<uint8_t> write10Cut(write10.begin(), write10.begin() + 9);
    return {
        // Our own 20-register reply whose data hold an exception reply.
        {"OwnReplyHoldingAnException", 20, ownReply20, 20, ownReply20},
        // Another station's 20-register frame holding a reply of the
        // requested shape, then the reply.
        {"OtherStationsFrameHoldingAReply", 2, Cat(ReadReplyHolding(2, 40, kOtherReply2, 11), kReply2), 25,
         kReply2},
        // A late 20-register reply to an earlier request holding a reply of
        // the requested shape, then the reply.
        {"LateReplyHoldingAReply", 2, Cat(ReadReplyHolding(1, 40, kOtherReply2, 3), kReply2), 20, kReply2},
        // Noise as the line turns around, or a frame cut short, then the reply.
        {"StrayByteThenTheReply", 2, Cat({0x00}, kReply2), 1, kReply2},
        {"StrayBytesThenTheReply", 2, Cat({0xFF, 0x00, 0x7E, 0x13}, kReply2), 4, kReply2},
        {"PartialForeignFrameThenTheReply", 2, Cat({0x02, 0x03, 0x04, 0x11}, kReply2), 4, kReply2},
        {"StrayStationByteThenAnException", 2, Cat({0x01}, kException2), 1, kException2},
        // Bytes of the request's station and function that begin no frame
        // of the request: a byte count no reply of it carries, the request
        // heard back by an adapter that hears itself, another register's
        // write echo cut short.
        {"OurStationAndFunctionWithCountOneThenTheReply", 1, Cat({0x01, 0x03, 0x01}, reply1), 3, reply1},
        {"TheRequestHeardBackThenTheReply", 1, Cat(ReadRequest(1, 0x0100, 1), reply1), 8, reply1},
        {"TheRequestOfTwoHeardBackThenTheReply", 2, Cat(ReadRequest(1, 0x0100, 2), kReply2), 8, kReply2},
        // Its register's high byte reads as the reply's byte count.
        {"TheRequestHeardBackLikeAReplyThenTheReply", 1, Cat(ReadRequest(1, 0x0200, 1), reply1), 8, reply1,
         ReadRequest(1, 0x0200, 1), 7},
        {"StrayOfStation200ThenItsReply", 1, Cat({0xC8, 0x03}, reply200), 2, reply200,
         ReadRequest(200, 0x0100, 1), 7},
        {"StrayWriteHeadThenTheWriteEcho", 0, Cat({0x01, 0x06}, write), 2, write, write, 8},
        // A reply that begins byte for byte as its request, on a line that
        // does not echo and behind the request heard back.
        {"AReplyThatBeginsAsItsRequest", 0, asRequest, 8, asRequest, readAt0C24, 17},
        {"TheRequestHeardBackThenAReplyThatBeginsAsIt", 0, Cat(readAt0C24, asRequest), 8, asRequest,
         readAt0C24, 17},
        // Heard back, the whole request is its echo, however its first
        // bytes read; on a clean line a reply that is those bytes is taken
        // once the line has fallen quiet behind it.
        {"TheRequestHoldingAReplyHeardBackThenTheReply", 0, Cat(read19, reply19), 7, reply19, read19, 7},
        {"AReplyThatIsItsRequestsFirstBytes", 0, readPrefix19, 5, readPrefix19, read19, 7},
        {"TheWriteOfSeveralHoldingItsReplyHeardBackThenARefusal", 0, Cat(write10, refused10), 8, refused10,
         write10, 8},
        {"AWriteReplyThatIsItsRequestsFirstBytes", 0, reply10, 3, reply10, write10, 8},
        // Cut short or damaged behind the bytes that read as its reply, the
        // request heard back is damage, never the reply: the drive's answer
        // behind it is.
        {"TheRequestHoldingAReplyHeardBackCutShortThenTheReply", 0, Cat(read19Cut, reply19), 3, reply19,
         read19, 7},
        {"TheRequestHoldingAReplyHeardBackDamagedThenTheReply", 0, Cat(read19Damaged, reply19), 3, reply19,
         read19, 7},
        {"TheWriteOfSeveralHoldingItsReplyHeardBackCutShortThenARefusal", 0, Cat(write10Cut, refused10), 3,
         refused10, write10, 8},
    };
}
