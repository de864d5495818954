// The monitoring windows' view of the drive link on the program's session.
#pragma once

#include "q730/link/drive_session.h"
#include "shared/monitor/register_port.h"

namespace q730 {

class SessionRegisterPort : public RegisterPort {
public:
    explicit SessionRegisterPort(DriveSession& session) : m_session(session) {}
    RegisterResult Read(int station, uint16_t first, std::span<uint16_t> values) override;
    RegisterResult Write(int station, uint16_t reg, uint16_t value) override;
    uint32_t LineWaitMs() const override;
    // Sets the session's last-error text as CheckReply judges the result
    // (CRC error, time-out, communication error); true for a good reply.
    bool Judge(const RegisterResult& result, uint8_t expected);
    // As Judge for a single write (function 0x06) to `station`; a write the
    // drive refused leaves its refusal ("Station Num 1" and the exception's
    // text), as a refused parameter write does.
    bool JudgeWrite(const RegisterResult& result, int station);
    DriveSession& Session() { return m_session; }

private:
    DriveSession& m_session;
};

// The text the live windows' failed polls give for an exchange that ended so
// (the session's last-error text for it).
std::string LiveFailureText(const ExchangeResult& result);

}  // namespace q730
