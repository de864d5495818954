/*
 * Carries register reads and writes over the program's drive session and reports the outcome as a
 * RegisterResult. An exchange leaves its status in the session and its bytes in a local buffer,
 * and both are combined before the call returns. Judging is a separate step that sets the
 * session's last-error text.
 */
#include "q730/monitor/session_port.h"

#include <algorithm>
#include <vector>

#include "portwire/serial.h"
#include "shared/base/string_table.h"
#include "shared/link/modbus_exceptions.h"

namespace q730 {

RegisterResult SessionRegisterPort::Read(int station, uint16_t first, std::span<uint16_t> values) {
    // Sized from the register count: 14 registers give 5 + 28 + 8 = 41 bytes.
    std::vector<uint8_t> reply(5 + 2 * values.size() + 8, 0);
    m_session.ExchangeRead(station, first, values, reply.data());
    return RegisterResultOf(m_session.LastExchange(), reply.data());
}

RegisterResult SessionRegisterPort::Write(int station, uint16_t reg, uint16_t value) {
    uint8_t reply[8] = {};
    m_session.ExchangeWriteOne(station, reg, value, reply);
    return RegisterResultOf(m_session.LastExchange(), reply);
}

uint32_t SessionRegisterPort::LineWaitMs() const {
    const CSerial& transport = m_session.Transport();
    return std::max(transport.ReplyTimeout(), transport.SettleTime());
}

bool SessionRegisterPort::Judge(const RegisterResult& result, uint8_t expected) {
    return m_session.CheckReply(result.kind, result.function, expected);
}

bool SessionRegisterPort::JudgeWrite(const RegisterResult& result, int station) {
    // A refusal is taken first because its message comes from the exception code and the station,
    // not from CheckReply.
    if (!result.Refused()) return Judge(result, 0x06);
    m_session.State().lastError = StationExceptionMessage(result.exception, station);
    return false;
}

std::string LiveFailureText(const ExchangeResult& result) {
    return LoadString(TransportErrorString(result.errType, result));
}

}  // namespace q730
