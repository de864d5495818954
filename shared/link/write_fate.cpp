#include "shared/link/write_fate.h"

#include <algorithm>
#include <vector>

#include "portwire/framing.h"
#include "portwire/serial.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/unwritten_codes.h"
#include "shared/link/modbus_frames.h"

namespace {

uint16_t WordAt(const uint8_t* bytes) {
    return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

// The registers a write request carries: the first and their values.
struct CarriedValues {
    uint16_t first = 0;
    std::vector<uint16_t> values;
};

bool CarriedBy(const uint8_t* request, uint32_t length, CarriedValues& carried) {
    if (length < 8) return false;
    carried.first = WordAt(request + 2);
    if (request[1] == kFnWriteRegister) {
        carried.values = {WordAt(request + 4)};
        return true;
    }
    if (request[1] != kFnWriteRegisters) return false;
    const size_t count = WordAt(request + 4);
    if (count == 0 || count > kMaxReadRegisters || length < 9 + 2 * count) return false;
    for (size_t i = 0; i < count; ++i) carried.values.push_back(WordAt(request + 7 + 2 * i));
    return true;
}

// Whether the write went out and no answer of the drive was taken.
bool AnswerLost(const ExchangeResult& result) {
    return result.requestSent && result.reason != ExchangeReason::Ok &&
           result.reason != ExchangeReason::Exception;
}

// A read watch that ends however its scope is left: a stop that cuts the
// work at an exchange boundary throws out of it, and a watch left open would
// take the closing read from every later watch of its context.
class ReadWatch {
public:
    explicit ReadWatch(CSerial& transport) : m_transport(transport) { m_transport.BeginReadWatch(); }
    ~ReadWatch() {
        if (m_open) m_transport.DropReadWatch();
    }
    ReadWatch(const ReadWatch&) = delete;
    ReadWatch& operator=(const ReadWatch&) = delete;
    // Its closing read may be cut too: the watch has ended by then.
    bool Close() {
        m_open = false;
        return m_transport.CloseReadWatch();
    }

private:
    CSerial& m_transport;
    bool m_open = true;
};

// Reads the carried registers back within a watch of their own: Held or
// NotHeld when the read went through and its proof holds, else Unknown.
WriteFate ReadBack(CSerial& transport, uint8_t station, const CarriedValues& carried) {
    const uint64_t before = transport.UnrequestedInput();
    uint8_t request[8];
    BuildReadRegistersFrame(station, carried.first, static_cast<uint16_t>(carried.values.size()), request);
    std::vector<uint8_t> reply(5 + 2 * carried.values.size());
    ReadWatch watch(transport);
    const int kind =
        transport.CommandSend(request, sizeof request, reply.data(), static_cast<uint32_t>(reply.size()));
    if (kind != ErrTypeReply || reply[1] != kFnReadRegisters) return WriteFate::Unknown;
    if (!watch.Close() || transport.UnrequestedInput() != before) return WriteFate::Unknown;
    std::vector<uint16_t> held(carried.values.size());
    DecodeReadRegisters(reply.data(), held);
    return held == carried.values ? WriteFate::Held : WriteFate::NotHeld;
}

// The normal reply of a write request: a single write's echoes it whole, a
// write of several registers its first six bytes.
void ReplyOfWrite(const uint8_t* request, uint8_t* reply) {
    std::copy(request, request + 6, reply);
    const uint16_t crc = ModbusCrc16(6, reply);
    reply[6] = static_cast<uint8_t>(crc & 0xFF);
    reply[7] = static_cast<uint8_t>(crc >> 8);
}

}  // namespace

int SendWriteJudged(CSerial& transport, const uint8_t* request, uint32_t length, uint8_t* reply,
                    uint32_t expected, ExchangeResult& result, WriteFate& fate) {
    const int kind = transport.CommandSend(request, length, reply, expected, result);
    fate = WriteFate::Answered;
    CarriedValues carried;
    if (!CarriedBy(request, length, carried) || expected < kWriteReplyLength) return kind;
    if (!result.requestSent) {
        fate = kind == ErrTypeReply ? WriteFate::Answered : WriteFate::NotSent;
        return kind;
    }
    if (!AnswerLost(result)) return kind;
    fate = ReadBack(transport, request[0], carried);
    if (fate != WriteFate::Held) return kind;
    ReplyOfWrite(request, reply);
    result = {ErrTypeReply, ExchangeReason::Ok, 0, 0, true};
    return ErrTypeReply;
}

std::string StoppedWriteAccount(const std::vector<std::string>& wentOut,
                                const std::vector<std::string>& inDoubt, const std::vector<std::string>& left,
                                bool restLeft) {
    std::string text;
    const auto add = [&text](const std::string& sentence) {
        if (!text.empty()) text += " ";
        text += sentence;
    };
    if (!wentOut.empty())
        add(FillText(LoadString(kStrWrittenBeforeStop), {JoinCodes(wentOut, CodeList::WentOut)}));
    if (!inDoubt.empty()) add(FillText(LoadString(kStrTakenNotKnown), {JoinCodes(inDoubt)}));
    if (!left.empty()) {
        add(FillText(LoadString(kStrNotWritten), {JoinCodes(left)}));
    } else if (restLeft) {
        add(LoadString(kStrRestNotWritten));
    }
    return text;
}
