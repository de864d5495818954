// The decision when received bytes form the reply of a request, on any bytes.
// It must never claim more bytes than arrived, and a complete reply must come
// from the request's station with its function.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "portwire/framing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 9) return 0;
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
    return 0;
}
