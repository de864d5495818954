// The decision when received bytes form the reply of a request. On any bytes
// it must never claim more bytes than arrived, a complete reply must come
// from the request's station with its function, and a dropped frame is never
// empty. On a line made from the input as a slave's traffic (noise and whole
// frames that are not the reply, each holding what the input gives, then the
// reply, cut into chunks where the input says), the reply taken must be the
// reply that was sent, byte for byte. Noise is any bytes, and the request may
// be heard back ahead of its reply, even where its first bytes hold a frame of
// the reply's length and good CRC; noise that a link cannot tell from a frame
// (it begins one of the request's station and function, or one of good CRC
// that runs on past it), and a reply that is its request's first bytes with
// bytes behind it, are left out of that check.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "portwire/framing.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads the fuzzer's input front to back; 0 once it has run out.
class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    Bytes Take(size_t count) {
        Bytes bytes;
        for (size_t i = 0; i < count; ++i) bytes.push_back(Byte());
        return bytes;
    }
    bool Empty() const { return m_at >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

Bytes WithCrc(Bytes frame) {
    const uint16_t crc = ModbusCrc16(static_cast<uint32_t>(frame.size()), frame.data());
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

void Append(Bytes& line, const Bytes& frame) {
    line.insert(line.end(), frame.begin(), frame.end());
}

constexpr uint8_t kFunctions[] = {0x03, 0x06, 0x10};

struct Exchange {
    Bytes request;
    size_t expected = 0;
    Bytes reply;
};

// A read of 1 to 125 registers, a write of one register or of several.
Exchange MakeRequest(Input& in) {
    Exchange e;
    const uint8_t station = static_cast<uint8_t>(1 + in.Byte() % 247);
    const uint8_t function = kFunctions[in.Byte() % 3];
    e.request = {station, function, in.Byte(), in.Byte(), 0, 0};
    if (function == 0x03) {
        const uint8_t count = static_cast<uint8_t>(1 + in.Byte() % 125);
        e.request[5] = count;
        e.expected = 5u + 2u * count;
    } else if (function == 0x06) {
        e.request[4] = in.Byte();
        e.request[5] = in.Byte();
        e.expected = 8;
    } else {
        const uint8_t count = static_cast<uint8_t>(1 + in.Byte() % 123);
        e.request[5] = count;
        e.request.push_back(static_cast<uint8_t>(2 * count));
        Append(e.request, in.Take(2u * count));
        e.expected = 8;
    }
    e.request = WithCrc(e.request);
    return e;
}

// A whole frame that would answer the request: the request's exception, or a
// normal reply of the expected shape with other values.
Bytes Answer(Input& in, const Exchange& e) {
    if (in.Byte() % 2 == 0)
        return WithCrc({e.request[0], static_cast<uint8_t>(e.request[1] | 0x80), in.Byte()});
    if (e.request[1] != 0x03) return WithCrc(Bytes(e.request.begin(), e.request.begin() + 6));
    Bytes frame = {e.request[0], 0x03, static_cast<uint8_t>(e.expected - 5)};
    Append(frame, in.Take(e.expected - 5));
    return WithCrc(frame);
}

// `size` data bytes of a frame, at times holding a frame that would answer the
// request: the link must never take what a frame holds.
Bytes Data(Input& in, size_t size, const Exchange& e) {
    Bytes data = in.Take(size);
    if (in.Byte() % 2 == 0) return data;
    const Bytes inside = Answer(in, e);
    if (inside.size() > size) return data;
    const size_t at = in.Byte() % (size - inside.size() + 1);
    std::copy(inside.begin(), inside.end(), data.begin() + static_cast<std::ptrdiff_t>(at));
    return data;
}

// The drive's reply to the request: normal or an exception.
Bytes MakeReply(Input& in, const Exchange& e) {
    const uint8_t station = e.request[0];
    const uint8_t function = e.request[1];
    if (in.Byte() % 4 == 0) return WithCrc({station, static_cast<uint8_t>(function | 0x80), in.Byte()});
    if (function != 0x03) return WithCrc(Bytes(e.request.begin(), e.request.begin() + 6));
    Bytes reply = {station, 0x03, static_cast<uint8_t>(e.expected - 5)};
    Append(reply, Data(in, e.expected - 5, e));
    return WithCrc(reply);
}

// A frame of another station (or of the request's station with another
// function) of a function this master uses: a read reply, a write echo or an
// exception, holding what the input gives.
Bytes OtherFrame(Input& in, const Exchange& e) {
    const Bytes& request = e.request;
    uint8_t station = static_cast<uint8_t>(1 + in.Byte() % 247);
    uint8_t function = kFunctions[in.Byte() % 3];
    if (station == request[0] && function == request[1]) station = static_cast<uint8_t>(station % 247 + 1);
    if (in.Byte() % 3 == 0) return WithCrc({station, static_cast<uint8_t>(function | 0x80), in.Byte()});
    Bytes frame = {station, function};
    const size_t size = function == 0x03 ? 2u * (1 + in.Byte() % 125) : 4;
    if (function == 0x03) frame.push_back(static_cast<uint8_t>(size));
    Append(frame, Data(in, size, e));
    return WithCrc(frame);
}

// A late reply to an earlier request of the same station and function: a read
// reply of another size, or a write echo of another register or value.
Bytes LateReply(Input& in, const Exchange& e) {
    Bytes frame = {e.request[0], e.request[1]};
    if (e.request[1] == 0x03) {
        uint8_t size = static_cast<uint8_t>(2 * (1 + in.Byte() % 125));
        if (size == e.expected - 5) size = static_cast<uint8_t>(size % 250 + 2);
        frame.push_back(size);
        Append(frame, Data(in, size, e));
    } else {
        Append(frame, in.Take(4));
        if (std::equal(frame.begin() + 2, frame.end(), e.request.begin() + 2)) frame[5] ^= 1;
    }
    return WithCrc(frame);
}

// Noise: any bytes, as a line driver turning around or a frame cut short
// leaves them.
Bytes Noise(Input& in) {
    Bytes bytes;
    for (int i = 1 + in.Byte() % 4; i > 0; --i) bytes.push_back(in.Byte());
    return bytes;
}

// Whether noise at `at` may be read as a frame: it begins a frame of the
// request's station and function (a damaged reply, a reply with a byte count
// no frame has), or a frame of good CRC of a length a frame can have that
// runs on past the noise, as a link cannot tell from a frame.
bool NoiseMayBeAFrame(const Bytes& line, size_t at, size_t noiseEnd, const Exchange& e) {
    if (at + 1 < line.size() && line[at] == e.request[0] && (line[at + 1] & 0x7F) == e.request[1])
        return true;
    std::vector<size_t> lengths = {kExceptionReplyLength, 8, e.expected, e.request.size()};
    if (at + 2 < line.size()) lengths.push_back(5u + line[at + 2]);
    for (const size_t length : lengths) {
        if (at + length > noiseEnd && at + length <= line.size() && FrameCrcMatches(line.data() + at, length))
            return true;
    }
    return false;
}

// The frame a link takes from the line arriving in `chunks`, dropping what
// CheckReplyProgress calls foreign; the line falls quiet after the last
// chunk. Empty when it takes none. `echoDue`: the link knows the line to
// echo, until the request heard back has been dropped.
Bytes Take(const Exchange& e, const std::vector<Bytes>& chunks, bool echoDue) {
    Bytes received;
    for (size_t i = 0; i <= chunks.size(); ++i) {
        const bool quiet = i == chunks.size();
        if (!quiet) Append(received, chunks[i]);
        for (;;) {
            const ReplyProgress p = CheckReplyProgress(e.request.data(), e.request.size(), received.data(),
                                                       received.size(), e.expected, quiet, echoDue);
            if (p.kind == ReplyProgress::NeedMore) break;
            if (p.length == 0 || p.length > received.size()) std::abort();
            if (p.kind == ReplyProgress::Invalid) return {};
            if (p.kind == ReplyProgress::Complete)
                return Bytes(received.begin(), received.begin() + p.length);
            echoDue = echoDue && !p.echo;
            received.erase(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(p.length));
        }
    }
    return {};
}

void CheckAnyBytes(const uint8_t* data, size_t size) {
    if (size < 9) return;
    const uint8_t* request = data;  // 8 bytes of request, one byte of expected length
    const size_t expected = data[8];
    const uint8_t* received = data + 9;
    const size_t length = size - 9;
    const ReplyProgress p = CheckReplyProgress(request, 8, received, length, expected);
    if (p.kind != ReplyProgress::NeedMore && p.length > length) std::abort();
    if (p.kind == ReplyProgress::Complete) {
        if (received[0] != request[0] || (received[1] & 0x7F) != request[1]) std::abort();
        if (p.length != expected && p.length != kExceptionReplyLength) std::abort();
    }
    if (p.kind == ReplyProgress::Foreign && p.length == 0) std::abort();  // no progress: a loop
}

void CheckTakesTheReplySent(const uint8_t* data, size_t size) {
    Input in(data, size);
    Exchange e = MakeRequest(in);
    e.reply = MakeReply(in, e);
    Bytes line;
    bool clear = true;  // no noise that a link may read as a frame
    std::vector<std::pair<size_t, size_t>> noise;
    std::vector<size_t> echoes;  // where the request heard back begins
    for (int pieces = in.Byte() % 8; pieces > 0; --pieces) {
        switch (in.Byte() % 4) {
            case 0: {
                const size_t from = line.size();
                Append(line, Noise(in));
                noise.emplace_back(from, line.size());
                break;
            }
            case 1:
                Append(line, OtherFrame(in, e));
                break;
            case 2:
                Append(line, LateReply(in, e));
                break;
            default:
                // The request heard back by an adapter that hears itself. A
                // single write's is byte for byte its reply: a link that
                // has not seen the line echo takes it so.
                if (e.request[1] != 0x06 || !(e.reply[1] & 0x80)) {
                    echoes.push_back(line.size());
                    Append(line, e.request);
                }
                break;
        }
    }
    Append(line, e.reply);
    const size_t after = in.Byte() % 16;
    Append(line, in.Take(after));  // whatever follows the reply
    for (const auto& [from, to] : noise) {
        for (size_t at = from; at < to; ++at) clear = clear && !NoiseMayBeAFrame(line, at, to, e);
    }
    // The request heard back with what follows it may make a frame of the
    // reply's length and shape whose CRC holds: a frame that can still become
    // the reply is the reply when its whole length holds a good CRC.
    for (const size_t at : echoes) {
        clear = clear && !(e.expected > e.request.size() && at + e.expected <= line.size() &&
                           FrameCrcMatches(line.data() + at, e.expected));
    }
    // A reply shorter than its request that is the request's first bytes,
    // with bytes behind it, is the request heard back (whole, or cut short or
    // damaged behind those bytes), as far as any link can tell.
    clear = clear && !(e.reply.size() < e.request.size() && after > 0 &&
                       std::equal(e.reply.begin(), e.reply.end(), e.request.begin()));
    // Where the request is heard back ahead of its reply, the link may know
    // the line to echo.
    const bool echoDue = !echoes.empty() && in.Byte() % 2 == 0;
    std::vector<Bytes> chunks;
    size_t from = 0;
    while (from < line.size()) {
        const size_t length =
            in.Empty() ? line.size() - from : std::min<size_t>(1 + in.Byte(), line.size() - from);
        chunks.emplace_back(line.begin() + static_cast<std::ptrdiff_t>(from),
                            line.begin() + static_cast<std::ptrdiff_t>(from + length));
        from += length;
    }
    const Bytes taken = Take(e, chunks, echoDue);
    if (clear && taken != e.reply) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckAnyBytes(data, size);
    CheckTakesTheReplySent(data, size);
    return 0;
}
