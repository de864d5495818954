/*
 * Carries register reads and writes to the drive and turns failed ones into the frame's last-error
 * text. Each exchange goes out through the callable of Sender, which leaves its outcome in
 * m_lastExchange. The reply checks and the failure texts look there for a cause, so they have to
 * run before the next exchange replaces it.
 */
#include "r640/link/drive_session.h"

#include <algorithm>
#include <cstdio>

#include "portwire/framing.h"
#include "portwire/serial.h"
#include "r640/link/link_texts.h"
#include "shared/base/string_table.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/line_doubt.h"
#include "shared/link/modbus_exceptions.h"
#include "shared/link/modbus_frames.h"

namespace r640 {

namespace {
}  // namespace

std::string TransportFailureText(int kind) {
    if (kind == ErrTypeUnproven) return LoadString(kStrWriteUnproven);
    return kind == ErrTypeCrc ? kTextCrcError : kind == ErrTypeTimeout ? kTextTimeout : kTextCommError;
}

std::string TransportFailureText(int kind, const ExchangeResult& failed) {
    if (kind == ErrTypeUnproven) return RefusedWriteText(failed);
    // LinkCauseText gives a string id, or 0 when it knows no cause; then the kind alone picks the
    // text.
    if (const int cause = LinkCauseText(kind, failed)) return LoadString(cause);
    return TransportFailureText(kind);
}

DriveSession::DriveSession(CSerial& transport, LinkFields& fields)
    : m_transport(&transport), m_fields(&fields) {}

void DriveSession::BeginGroupWrite(int group, int station) {
    m_writeGroup = group;
    m_writeStation = station;
}

void DriveSession::Fail(const std::string& reason) {
    // -1 means that no group write is running, so the reason stands alone.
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
    // Clears the earlier outcome, so that its cause is not reported for an exchange that was never
    // sent.
    m_lastExchange = ExchangeResult{};
    return true;
}

// A session asked to stop sends nothing more.
RegisterSend DriveSession::Sender() {
    return [this](const uint8_t* request, uint32_t length, uint8_t* reply, uint32_t expected) {
        if (StopAsked()) return static_cast<int>(ErrTypeComm);
        // Byte 1 is the function code; reads leave the list alone, and so does a write held back
        // by the stop flag above.
        if (length >= 2 && (request[1] == 0x06 || request[1] == 0x10)) m_inDoubt.clear();
        return SendWriteJudged(*m_transport, request, length, reply, expected, m_lastExchange,
                               m_lastWriteFate);
    };
}

int DriveSession::ExchangeRead(int station, uint16_t firstRegister, std::span<uint16_t> values,
                               uint8_t* reply) {
    return ExchangeReadRegisters(Sender(), station, firstRegister, values, reply);
}

int DriveSession::ExchangeWrite(int station, uint16_t firstRegister, std::span<const int64_t> values,
                                uint8_t reply[8]) {
    return ExchangeWriteRegisters(Sender(), station, firstRegister, values, reply);
}

void DriveSession::NoteInDoubt(int group, std::span<const int> positions) {
    m_inDoubt.clear();
    for (int position : positions) m_inDoubt.emplace_back(group, position);
}

bool DriveSession::CheckReply(int kind, int replyFunction, int expectedFunction) {
    if (kind == ErrTypeReply && replyFunction == expectedFunction) return true;
    // A delivered reply of the wrong function is no transport failure, so it gets the general text
    // without a search for a cause.
    Fail(kind == ErrTypeReply ? kTextCommError : TransportFailureText(kind, m_lastExchange));
    return false;
}

bool DriveSession::CheckWriteReply(int kind, int replyFunction, int exceptionCode, int expectedFunction) {
    // Any other function in a delivered reply counts as an exception here; the rest is left to
    // CheckReply.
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
    // Station, function, byte count, two data bytes and two CRC bytes.
    uint8_t reply[7];
    const int kind = ExchangeRead(station, reg, {&word, 1}, reply);
    if (kind != ErrTypeReply || reply[1] != kFnReadRegisters) return false;
    value = word;
    return true;
}

// "Communication error!", unless the link found the cause (LinkCauseText).
std::string DriveSession::ReadFailureText() const {
    const int cause = LinkCauseText(m_lastExchange.errType, m_lastExchange);
    return cause ? LoadString(cause) : kTextCommError;
}

bool DriveSession::ReadRunSource(int station) {
    int value = 0;
    if (!ReadParamWord(station, 0x0002, value)) {
        m_fields->m_strLastError = ReadFailureText();
        return false;
    }
    m_fields->m_nRunSource = value;
    return true;
}

bool DriveSession::ReadDecidingWord(int station, uint16_t reg, int& value) {
    // The reading callback may run twice. `value` can already be filled when the refusal comes, so
    // callers may use it only after true.
    return DecideBeyondDoubt(
        *m_transport,
        [&] {
            if (ReadParamWord(station, reg, value)) return true;
            m_fields->m_strLastError = ReadFailureText();
            return false;
        },
        [this](const std::string& text) { m_fields->m_strLastError = text; });
}

}  // namespace r640
