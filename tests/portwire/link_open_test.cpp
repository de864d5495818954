// Opening links: every failure is clean, says why, and leaves nothing open.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>

#include "portwire/serial.h"
#include "portwire/serial_link.h"
#include "support/loopback.h"
#include "support/ordinary_user.h"
#include "support/pty_pair.h"

namespace {

// The tests' usual line is 8 data bits, no parity and one stop bit. The result is that of
// InitComm: 0 when the open failed, with the reason in LastOpenError, and nonzero when the link is
// open.
int OpenSerial(CSerial& link, const std::string& path, uint32_t baud = 9600) {
    return link.InitComm(path.c_str(), baud, 8, 0, 1.0f, 2048, 2048);
}

// A loopback port that nothing listens on: bound, then closed again.
uint16_t ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = Loopback(0);
    // Port 0 lets the kernel pick a free port, and getsockname below reads back which one it was.
    // Since listen is never called, a connection to that number finds nobody there.
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

TEST(LinkOpen, SerialPortOpensAndCloses) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    CSerial link;
    EXPECT_NE(OpenSerial(link, pty.Path()), 0) << link.LastOpenError();
    EXPECT_TRUE(link.IsOpen());
    EXPECT_FALSE(link.IsTcp());
    EXPECT_EQ(link.PortName(), pty.Path());
    EXPECT_EQ(link.Close(), 0u);
    EXPECT_FALSE(link.IsOpen());
    // Close tells whether there was something to close: 0 for the open link above, 1 for a link
    // that is closed already.
    EXPECT_EQ(link.Close(), 1u);
}

// One row serves both tests below: the first four fields are what is asked for, the last two what
// the terminal settings must then hold.
struct LineSettings {
    uint32_t baud;
    uint8_t dataBits;
    uint8_t parity;  // 0 none, 1 odd, 2 even
    float stopBits;
    speed_t speed;
    tcflag_t expected;  // CSIZE, PARENB, PARODD and CSTOPB bits
};

// GoogleTest finds this by the type of its argument, so it has to stay in the same namespace as
// LineSettings. The casts to int matter because a uint8_t would be written as a character: the
// second row prints as 2400-7-1-1.
void PrintTo(const LineSettings& c, std::ostream* out) {
    *out << c.baud << "-" << int(c.dataBits) << "-" << int(c.parity) << "-" << c.stopBits;
}

class LineSettingsTest : public testing::TestWithParam<LineSettings> {};

TEST_P(LineSettingsTest, BecomeTerminalSettings) {
    const auto& c = GetParam();
    termios tio{};
    ASSERT_TRUE(MakeLineTermios(c.baud, c.dataBits, c.parity, c.stopBits, &tio));
    // Comparing the whole mask catches a bit left on as well as one missing. For 2400 baud with 7
    // data bits and odd parity it must be exactly CS7, PARENB and PARODD, with CSTOPB clear.
    EXPECT_EQ(tio.c_cflag & (CSIZE | PARENB | PARODD | CSTOPB), c.expected);
    EXPECT_EQ(cfgetospeed(&tio), c.speed);
    EXPECT_EQ(cfgetispeed(&tio), c.speed);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u) << "raw mode";
}

// A pseudo terminal keeps speed and stop bits (it forces 8 data bits, no parity).
TEST_P(LineSettingsTest, ReachTheTerminal) {
    const auto& c = GetParam();
    PtyPair pty;
    CSerial link;
    // Several rows ask for parity or 7 data bits, which the pseudo terminal drops, yet the open
    // must succeed. So only CSTOPB and the speed are compared below, not the full expected mask.
    ASSERT_NE(link.InitComm(pty.Path().c_str(), c.baud, c.dataBits, c.parity, c.stopBits, 2048, 2048), 0)
        << link.LastOpenError();
    termios tio{};
    // Settings belong to the terminal and not to one descriptor, so what the link set through its
    // own descriptor can be read here through the pair's.
    ASSERT_EQ(tcgetattr(pty.Slave(), &tio), 0);
    EXPECT_EQ(tio.c_cflag & CSTOPB, c.expected & CSTOPB);
    EXPECT_EQ(cfgetospeed(&tio), c.speed);
    EXPECT_EQ(tio.c_lflag & (ICANON | ECHO), 0u) << "raw mode";
}

// Each call departs from 9600 baud, 8 data bits, no parity and one stop bit in a single value, so
// a refusal can only come from that value: 6 data bits, parity code 3, 1.5 stop bits, 1000 baud.
TEST(LineSettings, UnsupportedSettingsAreRefused) {
    termios tio{};
    EXPECT_FALSE(MakeLineTermios(9600, 6, 0, 1.0f, &tio));
    EXPECT_FALSE(MakeLineTermios(9600, 8, 3, 1.0f, &tio));
    EXPECT_FALSE(MakeLineTermios(9600, 8, 0, 1.5f, &tio));
    EXPECT_FALSE(MakeLineTermios(1000, 8, 0, 1.0f, &tio));
}

INSTANTIATE_TEST_SUITE_P(Cases, LineSettingsTest,
                         testing::Values(LineSettings{1200, 8, 0, 1.0f, B1200, CS8},
                                         LineSettings{2400, 7, 1, 1.0f, B2400, CS7 | PARENB | PARODD},
                                         LineSettings{4800, 8, 2, 2.0f, B4800, CS8 | PARENB | CSTOPB},
                                         LineSettings{9600, 7, 2, 1.0f, B9600, CS7 | PARENB},
                                         LineSettings{19200, 8, 1, 2.0f, B19200,
                                                      CS8 | PARENB | PARODD | CSTOPB},
                                         LineSettings{38400, 8, 0, 2.0f, B38400, CS8 | CSTOPB}));

struct FailingOpen {
    const char* name;
    std::string port;
    uint32_t baud;
    // Part of the message is enough here; the rest of the wording may change without breaking the
    // row.
    const char* reasonContains;
};

void PrintTo(const FailingOpen& c, std::ostream* out) {
    *out << c.name;
}

class FailingOpenTest : public testing::TestWithParam<FailingOpen> {};

TEST_P(FailingOpenTest, FailsWithReason) {
    CSerial link;
    EXPECT_EQ(OpenSerial(link, GetParam().port, GetParam().baud), 0);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_NE(link.LastOpenError().find(GetParam().reasonContains), std::string::npos)
        << link.LastOpenError();
    uint8_t reply[8];
    const uint8_t request[8] = {1, 3, 0, 0, 0, 1, 0x84, 0x0A};
    // A link whose open failed still accepts the call and answers with a communication error.
    EXPECT_EQ(link.CommandSend(request, 8, reply, 7), ErrTypeComm);
}

// The OddBaud row names /dev/null, which is no serial port either. It passes only if the
// unsupported speed is what gets reported, so the order of the checks in the open matters. The
// names become part of the test names, where GoogleTest allows no spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Cases, FailingOpenTest,
                         testing::Values(FailingOpen{"Missing", "/dev/ttyNoSuchPort", 9600, "does not exist"},
                                         FailingOpen{"NotATerminal", "/dev/null", 9600, "not a serial port"},
                                         FailingOpen{"Empty", "", 9600, "no port"},
                                         FailingOpen{"OddBaud", "/dev/null", 1234, "not supported"}),
                         [](const auto& i) { return i.param.name; });

// A pseudo terminal drops parity and 7 data bits. The first open still
// changes the speed, so the C library lets it pass; the second changes
// nothing and is refused. The message names what the port did not take.
struct RefusedSettings {
    const char* name;
    uint8_t dataBits;
    uint8_t parity;  // 0 none, 1 odd, 2 even
    // The end of the expected message, compared word for word. With several settings dropped, the
    // data bits come before the parity, joined by "and".
    const char* notTaken;
};

void PrintTo(const RefusedSettings& c, std::ostream* out) {
    *out << c.name;
}

class RefusedSettingsTest : public testing::TestWithParam<RefusedSettings> {};

TEST_P(RefusedSettingsTest, NameWhatThePortDidNotTake) {
    const auto& c = GetParam();
    PtyPair pty;
    CSerial first;
    ASSERT_NE(first.InitComm(pty.Path().c_str(), 9600, c.dataBits, c.parity, 1.0f, 2048, 2048), 0)
        << first.LastOpenError();
    // Without this close the second open would be refused because the port is in use, and not for
    // its settings. The pair keeps the terminal alive meanwhile, so it still has 9600 baud when
    // the second open asks for the same speed.
    first.Close();
    CSerial second;
    EXPECT_EQ(second.InitComm(pty.Path().c_str(), 9600, c.dataBits, c.parity, 1.0f, 2048, 2048), 0);
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(second.LastOpenError(), "the port " + pty.Path() + " did not take " + c.notTaken);
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSettingsTest,
                         testing::Values(RefusedSettings{"EvenParity", 8, 2, "parity even"},
                                         RefusedSettings{"OddParity", 8, 1, "parity odd"},
                                         RefusedSettings{"SevenBits", 7, 0, "7 data bits"},
                                         RefusedSettings{"SevenBitsOdd", 7, 1, "7 data bits and parity odd"}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(LinkOpen, PortInUseByAnotherLinkIsRefused) {
    PtyPair pty;
    CSerial first;
    CSerial second;
    ASSERT_NE(OpenSerial(first, pty.Path()), 0);
    EXPECT_EQ(OpenSerial(second, pty.Path()), 0);
    EXPECT_NE(second.LastOpenError().find("in use"), std::string::npos) << second.LastOpenError();
    first.Close();
    // The same object is used again on purpose: a refused open must leave it able to open later.
    EXPECT_NE(OpenSerial(second, pty.Path()), 0) << "a closed port is free again";
}

bool ExclusiveFlagSet(int fd) {
    int exclusive = -1;
    // A failing ioctl counts as set. The check that the flag is clear can therefore pass only when
    // the terminal really answered 0.
    return ioctl(fd, TIOCGEXCL, &exclusive) != 0 || exclusive != 0;
}

// How a link that had taken the port for exclusive use let go of it.
struct PortRelease {
    const char* name;
    // Opens the port at the path and lets go of it before returning. An ASSERT inside ends only
    // this function, not the test that called it.
    void (*release)(const std::string& path);
};

void PrintTo(const PortRelease& c, std::ostream* out) {
    *out << c.name;
}

class PortReleaseTest : public testing::TestWithParam<PortRelease> {};

// The exclusive flag belongs to the terminal and outlives a close while the
// other side stays open (a simulated drive, a bridge to a serial server).
// Root ignores it, so the next open is made as an ordinary user, to whom the
// pseudo terminal is given as grantpt gives it to the user who asks for one.
TEST_P(PortReleaseTest, LeavesThePortFreeForAnOrdinaryUser) {
    PtyPair pty;
    ASSERT_TRUE(pty.Ok());
    GetParam().release(pty.Path());
    EXPECT_FALSE(ExclusiveFlagSet(pty.Slave()));
    if (geteuid() == 0) {
        // Only root needs this step: the ordinary user could otherwise be turned away by the
        // file's permissions, which would look like a port still in use.
        ASSERT_EQ(chown(pty.Path().c_str(), kOrdinaryUser, kOrdinaryGroup), 0);
    }
    const std::string path = pty.Path();
    EXPECT_EQ(RunAsOrdinaryUser([&path] {
                  CSerial link;
                  // The callback reports by number, 0 for an opened port and 1 for a refused one,
                  // and the test expects 0 back.
                  return OpenSerial(link, path) != 0 ? 0 : 1;
              }),
              0)
        << "the port stayed in use";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PortReleaseTest,
    testing::Values(PortRelease{"Closed",
                                [](const std::string& path) {
                                    CSerial link;
                                    ASSERT_NE(OpenSerial(link, path), 0) << link.LastOpenError();
                                    link.Close();
                                }},
                    PortRelease{"LeftOpenUntilDestroyed",
                                [](const std::string& path) {
                                    // There is no Close here: the destructor has to release the
                                    // port when the function returns.
                                    CSerial link;
                                    ASSERT_NE(OpenSerial(link, path), 0) << link.LastOpenError();
                                }},
                    // A pseudo terminal takes the first open with parity (it
                    // changes the speed) and refuses the second once it holds the port.
                    PortRelease{"SettingsRefused",
                                [](const std::string& path) {
                                    CSerial first;
                                    // The result is not checked, as this open only prepares the
                                    // terminal: it sets the speed, so that the next one has
                                    // nothing left to change.
                                    first.InitComm(path.c_str(), 9600, 8, 2, 1.0f, 2048, 2048);
                                    first.Close();
                                    CSerial second;
                                    // The result must be 0, or the case would not test a refusal
                                    // at all. The second link is never closed by hand, so the
                                    // failed open or the destructor has to clear the flag.
                                    ASSERT_EQ(second.InitComm(path.c_str(), 9600, 8, 2, 1.0f, 2048, 2048), 0);
                                }}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(LinkOpen, RefusedTcpAddressFailsAtOnce) {
    CSerial link;
    // The port name "TCPIP" makes InitComm connect to this address, so it must be set before the
    // call.
    link.m_remoteAddress = Loopback(ClosedPort());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(link.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048), 0);
    // A refusal on loopback comes back at once. The two seconds leave room for a slow machine
    // while still telling a refusal from a wait for a timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_NE(link.LastOpenError().find("refused"), std::string::npos) << link.LastOpenError();
}

TEST(LinkOpen, TcpWithoutAddressFails) {
    CSerial link;
    EXPECT_EQ(link.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048), 0);
    EXPECT_FALSE(link.LastOpenError().empty());
}

TEST(LinkOpen, NotOpenMeansCommunicationError) {
    CSerial link;
    ExchangeResult result;
    uint8_t reply[8];
    const uint8_t request[8] = {1, 3, 0, 0, 0, 1, 0x84, 0x0A};
    EXPECT_EQ(link.CommandSend(request, 8, reply, 7, result), ErrTypeComm);
    EXPECT_EQ(result.reason, ExchangeReason::NotOpen);
    // Starts at a value no read of 4 bytes could give, so the 0 below proves that Read sets the
    // count even when it fails.
    uint32_t count = 99;
    EXPECT_NE(link.Read(reply, 4, &count, nullptr, 10), 0u);
    EXPECT_EQ(count, 0u);
    EXPECT_NE(link.Write(request, 8, &count, nullptr, 10), 0u);
}

}  // namespace
