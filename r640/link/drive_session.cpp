#include "r640/link/drive_session.h"

#include <algorithm>
#include <cstdio>

#include "portwire/serial.h"
#include "r640/link/link_texts.h"
#include "shared/link/modbus_exceptions.h"
#include "shared/link/modbus_frames.h"

namespace r640 {

namespace {
constexpr uint8_t kFnRead = 0x03;
constexpr size_t kMaxReadCount = 125;
}  // namespace

const char* TransportFailureText(int kind) {
    return kind == ErrTypeCrc ? kTextCrcError : kind == ErrTypeTimeout ? kTextTimeout : kTextCommError;
}

DriveSession::DriveSession(CSerial& transport, LinkFields& fields)
    : m_transport(&transport), m_fields(&fields) {}

void DriveSession::BeginGroupWrite(int group, int station) {
    m_writeGroup = group;
    m_writeStation = station;
}

void DriveSession::Fail(const std::string& reason) {
    if (m_writeGroup < 0) {
        m_fields->m_strLastError = reason;
        return;
    }
    char prefix[80];
    std::snprintf(prefix, sizeof prefix, "Station Num %d:write parameter group %d ", m_writeStation,
                  m_writeGroup);
    m_fields->m_strLastError = prefix + reason;
}

bool DriveSession::StopAsked() {
    if (!m_stop || !m_stop->load()) return false;
    m_stopped = true;
    m_lastExchange = ExchangeResult{};
    return true;
}

int DriveSession::ExchangeRead(int station, uint16_t firstRegister, std::span<uint16_t> values,
                               uint8_t* reply) {
    const size_t count = std::min(values.size(), kMaxReadCount);
    uint8_t request[8];
    BuildReadRegistersFrame(static_cast<uint8_t>(station & 0xFF), firstRegister, static_cast<uint16_t>(count),
                            request);
    const uint32_t expected = static_cast<uint32_t>(5 + 2 * count);
    std::fill(reply, reply + expected, uint8_t{0});
    if (StopAsked()) return ErrTypeComm;
    const int kind = m_transport->CommandSend(request, sizeof request, reply, expected, m_lastExchange);
    if (kind == ErrTypeReply && reply[1] == kFnRead) DecodeReadRegisters(reply, values.first(count));
    return kind;
}

int DriveSession::ExchangeWrite(int station, uint16_t firstRegister, std::span<const int64_t> values,
                                uint8_t reply[8]) {
    const std::vector<uint8_t> request =
        BuildWriteRegistersFrameOfLowWords(static_cast<uint8_t>(station & 0xFF), firstRegister, values);
    std::fill(reply, reply + 8, uint8_t{0});
    if (StopAsked()) return ErrTypeComm;
    return m_transport->CommandSend(request.data(), static_cast<uint32_t>(request.size()), reply, 8,
                                    m_lastExchange);
}

bool DriveSession::CheckReply(int kind, int replyFunction, int expectedFunction) {
    if (kind == ErrTypeReply && replyFunction == expectedFunction) return true;
    Fail(kind == ErrTypeReply ? kTextCommError : TransportFailureText(kind));
    return false;
}

bool DriveSession::CheckWriteReply(int kind, int replyFunction, int exceptionCode, int expectedFunction) {
    if (kind == ErrTypeReply && replyFunction != expectedFunction) {
        Fail(ModbusExceptionText(exceptionCode, kR640Exceptions));
        return false;
    }
    return CheckReply(kind, replyFunction, expectedFunction);
}

bool DriveSession::ReportMissingEntry(int group, int position) {
    m_fields->m_strLastError = TableShortText(group, position);
    return false;
}

bool DriveSession::ReadParamWord(int station, uint16_t reg, int& value) {
    uint16_t word = 0;
    uint8_t reply[7];
    const int kind = ExchangeRead(station, reg, {&word, 1}, reply);
    if (kind != ErrTypeReply || reply[1] != kFnRead) return false;
    value = word;
    return true;
}

bool DriveSession::ReadRunSource(int station) {
    int value = 0;
    if (!ReadParamWord(station, 0x0002, value)) {
        m_fields->m_strLastError = kTextCommError;
        return false;
    }
    m_fields->m_nRunSource = value;
    return true;
}

}  // namespace r640
