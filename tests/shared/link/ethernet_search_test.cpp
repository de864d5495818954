// The module search and the address assignment against modules played by the
// test on loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "drivesim/drive_sim.h"
#include "drivesim/ethernet_modules.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"
#include "support/loopback.h"

namespace {

// A UDP socket on loopback that answers one datagram with the datagrams the
// test gives it.
class FakeModules {
public:
    using Responder = std::function<std::vector<std::vector<uint8_t>>(const std::vector<uint8_t>&)>;

    // The socket is bound before the thread starts, so a datagram sent as soon as the constructor
    // returns waits in the socket's queue even if Serve has not reached its poll yet.
    explicit FakeModules(Responder responder) : m_responder(std::move(responder)) {
        m_fd = socket(AF_INET, SOCK_DGRAM, 0);
        // Binding to port 0 lets the system pick a free port; getsockname reads back which one,
        // for Port to hand to the code under test.
        sockaddr_in a = Loopback(0);
        bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t len = sizeof a;
        getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    // Serve uses m_fd, so the thread is joined before the socket is closed. Destroying a
    // std::thread that is still joinable would also end the program.
    ~FakeModules() {
        if (m_thread.joinable()) m_thread.join();
        close(m_fd);
    }
    uint16_t Port() const { return m_port; }
    // The datagram the modules received, once they have answered.
    const std::vector<uint8_t>& Received() {
        // Serve fills m_received on its own thread; joining first makes the read free of a race. A
        // second call finds nothing to join and returns the same bytes, and the result is empty if
        // no datagram came.
        if (m_thread.joinable()) m_thread.join();
        return m_received;
    }

private:
    void Serve() {
        pollfd p{m_fd, POLLIN, 0};
        // The one-second limit lets the thread end, and with it the join in the destructor, when
        // the code under test sends nothing.
        if (poll(&p, 1, 1000) <= 0) return;
        uint8_t buffer[1024];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = recvfrom(m_fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &len);
        if (n <= 0) return;
        m_received.assign(buffer, buffer + n);
        for (const auto& answer : m_responder(m_received)) {
            sendto(m_fd, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), len);
        }
    }

    Responder m_responder;
    int m_fd;
    uint16_t m_port;
    std::thread m_thread;
    std::vector<uint8_t> m_received;
};

// The fourth byte, 0xF7, marks a reply, and the MAC fills bytes 24 to 29, hence the check for 30
// bytes. A shorter reply keeps the marker but carries no MAC. The length must be at least 4, as
// the marker is written unchecked.
std::vector<uint8_t> ModuleReply(std::array<uint8_t, 6> mac, size_t length = 64) {
    std::vector<uint8_t> reply(length, 0);
    reply[3] = 0xF7;
    if (length >= 30) std::copy(mac.begin(), mac.end(), reply.begin() + 24);
    return reply;
}

TEST(EthernetSearch, ListsModulesInReplyOrderAndIgnoresOtherDatagrams) {
    FakeModules modules([](const std::vector<uint8_t>&) {
        std::vector<uint8_t> notAReply(64, 0);
        // 0xF6 is the code of the search request itself, so a datagram of full length that merely
        // repeats it must not count as a module.
        notAReply[3] = 0xF6;
        return std::vector<std::vector<uint8_t>>{
            ModuleReply({0x00, 0x20, 0x4A, 0x14, 0x01, 0x18}), notAReply,
            ModuleReply({1, 2, 3, 4, 5, 6}, 20),  // too short to hold a MAC
            ModuleReply({0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF})};
    });
    CTransportHolder holder;
    holder.m_searchSettings.target = Loopback(modules.Port());
    holder.m_searchSettings.localPort = 0;
    holder.m_searchSettings.replyGapMs = 300;  // generous for a loaded test machine
    // The three blank entries must be gone afterwards: a search that appended to the list would
    // end with five devices instead of two.
    std::vector<EthernetDevice> devices(3);
    holder.ListEthernetDevices(devices);

    EXPECT_EQ(modules.Received(), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0xF6}));
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].mac, "00-20-4a-14-01-18");
    EXPECT_EQ(devices[1].mac, "aa-bb-cc-dd-ee-ff");
    // The reply's bytes are zero apart from the marker and the MAC, so address and port can only
    // come from the sender of the datagram.
    EXPECT_EQ(devices[0].ip, "127.0.0.1");
    EXPECT_EQ(ntohs(devices[0].address.sin_port), modules.Port());
    EXPECT_TRUE(devices[0].name.empty());
}

// The first socket holds a port on every interface, so the search cannot bind the same one. The
// blank entry put in the list beforehand shows that a failed search clears it too.
TEST(EthernetSearch, LocalPortInUseGivesAnEmptyList) {
    const int blocker = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a = Loopback(0);
    a.sin_addr.s_addr = htonl(INADDR_ANY);
    bind(blocker, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(blocker, reinterpret_cast<sockaddr*>(&a), &len);
    CTransportHolder holder;
    holder.m_searchSettings.target = Loopback(9);
    holder.m_searchSettings.localPort = ntohs(a.sin_port);
    std::vector<EthernetDevice> devices(1);
    holder.ListEthernetDevices(devices);
    EXPECT_TRUE(devices.empty());
    close(blocker);
}

struct AssignCase {
    const char* name;
    const char* ip;
    const char* mac;
    uint8_t status;  // what the module answers
    int expected;
};

// GoogleTest finds this function by the argument's type and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const AssignCase& c, std::ostream* out) {
    *out << c.name;
}

class AssignIpTest : public testing::TestWithParam<AssignCase> {};

TEST_P(AssignIpTest, ModuleMustConfirm) {
    const auto& c = GetParam();
    // The case is captured by reference; that holds because the module is destroyed, and its
    // thread joined, before the test body's reference goes away.
    FakeModules module([&](const std::vector<uint8_t>& request) {
        std::vector<uint8_t> answer = {0, 0, 0, 0xF9};
        // The answer repeats the MAC, bytes 4 to 9 of the request, between its own code 0xF9 and
        // the status, which makes 11 bytes.
        answer.insert(answer.end(), request.begin() + 4, request.begin() + 10);
        answer.push_back(c.status);
        return std::vector<std::vector<uint8_t>>{answer};
    });
    CTransportHolder link;
    link.m_searchSettings.assignTarget = Loopback(module.Port());
    link.m_searchSettings.assignAnswerMs = 300;
    EXPECT_EQ(link.setIPAddress(c.ip, c.mac), c.expected);
    if (c.expected) {
        // The request is 14 bytes: four with the code 0xF8, six of MAC and four of IP address, in
        // the order they are written in the text.
        const std::vector<uint8_t> sent = {0,    0,    0,    0xF8, 0x00, 0x20, 0x4A,
                                           0x14, 0x01, 0x18, 192,  168,  1,    20};
        EXPECT_EQ(module.Received(), sent);
    }
}

// BadIp has a number above 255 and BadMac only five bytes. Both use status 0, so their expected 0
// cannot be put down to a module's refusal; Refused differs from Taken in the status alone.
INSTANTIATE_TEST_SUITE_P(Cases, AssignIpTest,
                         testing::Values(AssignCase{"Taken", "192.168.1.20", "00-20-4a-14-01-18", 0, 1},
                                         AssignCase{"Refused", "192.168.1.20", "00-20-4a-14-01-18", 1, 0},
                                         AssignCase{"BadIp", "192.168.1.300", "00-20-4a-14-01-18", 0, 0},
                                         AssignCase{"BadMac", "192.168.1.20", "00-20-4a-14-01", 0, 0}),
                         [](const auto& i) { return i.param.name; });

// The simulated modules in front of two simulated drives: the search finds
// them at their drives' addresses, and a link to one reaches its drive.
TEST(EthernetSearch, SimulatedModulesLeadToTheirDrives) {
    // The model codes differ so that the register read further down tells which drive the link has
    // reached.
    drivesim::Options first;
    first.modelCode = 11;
    drivesim::Options second;
    second.modelCode = 22;
    drivesim::DriveSim drives[] = {drivesim::DriveSim(first), drivesim::DriveSim(second)};
    drivesim::EthernetModules modules;
    modules.Add({0x00, 0x20, 0x4A, 0x14, 0x01, 0x18}, drives[0].StartTcp());
    modules.Add({0x00, 0x20, 0x4A, 0x14, 0x01, 0x19}, drives[1].StartTcp());
    CTransportHolder holder;
    holder.m_searchSettings.target = Loopback(modules.Port());
    holder.m_searchSettings.localPort = 0;
    holder.m_searchSettings.replyGapMs = 300;
    std::vector<EthernetDevice> devices;
    holder.ListEthernetDevices(devices);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[1].mac, "00-20-4a-14-01-19");
    // The address has to be set before InitComm, since "TCPIP" selects the kind of link but names
    // no host.
    holder.m_remoteAddress = devices[1].address;
    ASSERT_TRUE(holder.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048)) << holder.LastOpenError();
    uint8_t request[8];
    BuildReadRegistersFrame(1, drivesim::kRegModelCode, 1, request);
    // One register comes back in 7 bytes: station, function, byte count, two data bytes and two of
    // CRC. The high data byte is at index 3 and the low one at index 4, so 22 is read there.
    uint8_t reply[7] = {};
    EXPECT_EQ(holder.CommandSend(request, sizeof request, reply, sizeof reply), 0);
    EXPECT_EQ(reply[4], 22);
    // The addressed module takes an assignment; the others ignore it.
    holder.m_searchSettings.assignTarget = Loopback(modules.Port());
    // The MAC is that of the first module although the link is open to the second, so the
    // assignment goes by MAC and not by the connected address.
    EXPECT_EQ(holder.setIPAddress("10.1.2.3", "00-20-4a-14-01-18"), 1);
    ASSERT_EQ(modules.Assignments().size(), 1u);
    EXPECT_EQ(modules.Assignments()[0].ip, "10.1.2.3");
    EXPECT_EQ(modules.Assignments()[0].mac, "00-20-4a-14-01-18");
}

// The search target a user gives through FERROWEN_MODULE_SEARCH.
TEST(EthernetSearchTarget, ReadsAnAddressAndAnOptionalPort) {
    struct Case {
        const char* text;
        bool taken;
        const char* address;
        uint16_t port;
    };
    // Without a port the target gets 30718. A port must be plain digits from 1 to 65535, so an
    // empty one, a sign or a trailing letter is refused. Host names and the short form 127.1 are
    // refused as well.
    const Case cases[] = {
        {"127.0.0.1:30719", true, "127.0.0.1", 30719},
        {"192.168.1.255", true, "192.168.1.255", 30718},
        {"127.0.0.1:65535", true, "127.0.0.1", 65535},
        {"127.0.0.1:0", false, "", 0},
        {"127.0.0.1:65536", false, "", 0},
        {"127.0.0.1:", false, "", 0},
        {"127.0.0.1:30x", false, "", 0},
        {"127.0.0.1:+80", false, "", 0},
        {"localhost:30718", false, "", 0},
        {"127.1", false, "", 0},
        {"", false, "", 0},
    };
    for (const Case& c : cases) {
        // The target starts as loopback with port 1, a port none of the cases uses, so the checks
        // below show that a refused text leaves it untouched.
        sockaddr_in target = Loopback(1);
        EXPECT_EQ(ParseSearchTarget(c.text, target), c.taken) << c.text;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &target.sin_addr, text, sizeof text);
        EXPECT_EQ(std::string(text), c.taken ? c.address : "127.0.0.1") << c.text;
        EXPECT_EQ(ntohs(target.sin_port), c.taken ? c.port : 1) << c.text;
    }
}

// Each holder takes the variable while it is constructed, so the checks still hold after unsetenv.
// A text that is no address leaves the default, the broadcast address with port 30718. The
// variable is removed so that later tests in the process do not see it.
TEST(EthernetSearchTarget, TheEnvironmentReplacesTheBroadcast) {
    setenv(kSearchTargetVariable, "127.0.0.1:30719", 1);
    const CTransportHolder pointed;
    setenv(kSearchTargetVariable, "not an address", 1);
    const CTransportHolder refused;
    unsetenv(kSearchTargetVariable);
    EXPECT_EQ(pointed.m_searchSettings.target.sin_addr.s_addr, htonl(INADDR_LOOPBACK));
    EXPECT_EQ(ntohs(pointed.m_searchSettings.target.sin_port), 30719);
    EXPECT_EQ(refused.m_searchSettings.target.sin_addr.s_addr, htonl(INADDR_BROADCAST));
    EXPECT_EQ(ntohs(refused.m_searchSettings.target.sin_port), 30718);
}

}  // namespace
