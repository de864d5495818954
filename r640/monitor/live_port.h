// The drive link of the R640's live windows: reads and single writes through
// the transport's paced send (10 ms before each request), and the judgement
// of one exchange as these windows show it.
#pragma once

#include <cstdint>
#include <string>

#include "portwire/exchange.h"
#include "shared/link/station_list.h"
#include "shared/monitor/register_port.h"

class CTransportHolder;

namespace r640 {

class PacedRegisterPort : public RegisterPort {
public:
    explicit PacedRegisterPort(CTransportHolder& transport) : m_transport(transport) {}
    RegisterResult Read(int station, uint16_t first, std::span<uint16_t> values) override;
    RegisterResult Write(int station, uint16_t reg, uint16_t value) override;
    uint32_t LineWaitMs() const override;

private:
    CTransportHolder& m_transport;
};

// How one exchange of a live window ended.
struct LiveReply {
    bool ok = false;
    // The text to show: the cause the link found (a busy line, another
    // device heard while the reply was awaited, the connection closed), else
    // "CRC parity error!", "TimeOut!" or "Communication error!" (also for a
    // reply of another function); empty for a transport result the windows
    // pass over silently.
    std::string message;
};
LiveReply JudgeLiveReply(const RegisterResult& result, uint8_t expectedFunction);
// How a single write (function 0x06) to `station` ended: a write the drive
// refused is told by the drive's refusal, as a refused parameter write is
// ("Station Num 1" and the exception's text); else as JudgeLiveReply.
LiveReply JudgeLiveWrite(const RegisterResult& result, int station);
// The text the live windows' failed polls give for an exchange that ended so.
std::string LiveFailureText(const ExchangeResult& result);

// What a live window gets from the program: its transport and the stations
// of the link, in the order of the connect dialog.
struct LiveSetup {
    CTransportHolder* transport = nullptr;
    StationList stations;
};

// The station list's entries as the live windows show them: "%d" of each, in order.
std::vector<std::string> StationEntries(const StationList& stations);

}  // namespace r640
