// The program's transport object: a CSerial with the program's own reply
// checks, the Ethernet module search and the paced send.
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "portwire/line_wait.h"
#include "portwire/serial.h"

// One Ethernet option module found by the search.
struct EthernetDevice {
    std::string mac;      // "%.2x-%.2x-%.2x-%.2x-%.2x-%.2x"
    std::string ip;       // dotted
    std::string name;     // empty when found; the user names modules
    sockaddr_in address;  // the sender's socket address
};

// Where the module search sends its query and listens, and where an address
// assignment goes. Settings, so that tests can point the search and the
// assignment at loopback.
struct EthernetSearchSettings {
    sockaddr_in target;          // 255.255.255.255:30718, or FERROWEN_MODULE_SEARCH
    uint16_t localPort = 30718;  // 0 lets the system choose
    int replyGapMs = 2;          // the search ends when no reply came for this long
    // How long a module takes to restart with an address assigned by MAC
    // before a search finds it again.
    int assignSettleMs = 5000;
    // Where setIPAddress sends its request (255.255.255.255:30718), and how
    // long it waits for the module's answer.
    sockaddr_in assignTarget;
    uint32_t assignAnswerMs = 1000;
};

// Where the search sends its query instead of the broadcast: "ADDRESS" or
// "ADDRESS:PORT" (dotted IPv4; port 1 to 65535, else 30718), as the environment
// variable FERROWEN_MODULE_SEARCH gives it, for modules that a broadcast does
// not reach (a simulated drive on 127.0.0.1). False, with `target` unchanged,
// for any other text.
bool ParseSearchTarget(const std::string& text, sockaddr_in& target);
inline constexpr const char* kSearchTargetVariable = "FERROWEN_MODULE_SEARCH";

class CTransportHolder : public CSerial {
public:
    CTransportHolder();
    ~CTransportHolder() override;

    // A request for more than 160 bytes discards waiting input and reads nothing.
    uint32_t Read(uint8_t* buffer, uint32_t count, uint32_t* countRead, void* overlapped,
                  uint32_t timeoutMs) override;
    bool CheckReplyCrc(const uint8_t* bytes, uint32_t length) override;
    // Broadcasts the module query and lists the modules that answered, in reply order.
    virtual void ListEthernetDevices(std::vector<EthernetDevice>& devices);
    // The address assignment, sent where the settings say.
    int setIPAddress(const char* newIp, const char* mac) override;

    uint16_t ModbusCrc16(uint32_t length, const uint8_t* bytes) const;

    // Waits the paced pause, then CommandSend with the same arguments;
    // returns its result.
    int SendPaced(const uint8_t* request, uint32_t requestLength, uint8_t* reply, uint32_t expectedLength);
    // The same, also telling why the exchange failed.
    virtual int SendPaced(const uint8_t* request, uint32_t requestLength, uint8_t* reply, uint32_t expectedLength,
                          ExchangeResult& result);
    // The pause before each paced request: 10 ms unless set otherwise (0
    // where only the exchanges count, as in a measurement of them). A sleep
    // of the calling thread, in slices on the window thread as every wait on
    // the line (portwire/line_wait.h).
    void SetPacedPause(std::chrono::milliseconds pause) { m_pacedPauseMs = static_cast<int>(pause.count()); }

    EthernetSearchSettings m_searchSettings;

private:
    std::atomic<int> m_pacedPauseMs{10};
};
