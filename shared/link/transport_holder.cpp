/*
 * Adapts a serial-style transport to drive links: it limits read sizes, spaces out requests and
 * sets where module searches and address assignments are sent. Paced sends wait first and then go
 * through CommandSend, while reads within the limit pass on to CSerial.
 */
#include "shared/link/transport_holder.h"

#include <arpa/inet.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "portwire/framing.h"

namespace {
constexpr uint32_t kLongestRead = 160;
}

CTransportHolder::CTransportHolder() {
    // The drives' password registers read the lock state (0x0D07) or
    // nothing (0xAA01, the ladder program's), never the password written.
    SetRegistersNotReadBack({0x0D07, 0xAA01});
    m_searchSettings.target = {};
    m_searchSettings.target.sin_family = AF_INET;
    m_searchSettings.target.sin_port = htons(30718);
    m_searchSettings.target.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    // Copied before the environment is consulted, so an override changes only target, and
    // setIPAddress keeps using the broadcast address.
    m_searchSettings.assignTarget = m_searchSettings.target;
    if (const char* target = std::getenv(kSearchTargetVariable))
        ParseSearchTarget(target, m_searchSettings.target);
}

CTransportHolder::~CTransportHolder() = default;

uint32_t CTransportHolder::Read(uint8_t* buffer, uint32_t count, uint32_t* countRead, void* overlapped,
                                uint32_t timeoutMs) {
    // A count of 160 is still read; 161 purges the input and returns 0 without reading or writing
    // *countRead here.
    if (count > kLongestRead) {
        PurgeInput();
        return 0;
    }
    return CSerial::Read(buffer, count, countRead, overlapped, timeoutMs);
}

int CTransportHolder::setIPAddress(const char* newIp, const char* mac) {
    return AssignModuleAddress(m_searchSettings.assignTarget, m_searchSettings.assignAnswerMs, newIp, mac);
}

bool CTransportHolder::CheckReplyCrc(const uint8_t* bytes, uint32_t length) {
    return FrameCrcMatches(bytes, length);
}

uint16_t CTransportHolder::ModbusCrc16(uint32_t length, const uint8_t* bytes) const {
    // The leading :: selects the free function; without it the name would resolve to this member
    // and recurse.
    return ::ModbusCrc16(length, bytes);
}

int CTransportHolder::SendPaced(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                                uint32_t expectedLength) {
    // Serves callers that need only the return code; the exchange details are dropped.
    ExchangeResult result;
    return SendPaced(request, requestLength, reply, expectedLength, result);
}

int CTransportHolder::SendPaced(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                                uint32_t expectedLength, ExchangeResult& result) {
    // The pause is loaded on every call, so a changed value applies from the next send.
    SleepOnLine(std::chrono::milliseconds(m_pacedPauseMs.load()));
    return CommandSend(request, requestLength, reply, expectedLength, result);
}
