// The drive-sim program: options, the line it reports, and ending on a signal.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "shared/link/transport_holder.h"
#include "wire.h"

namespace {

// The program running with its stdout on a pipe.
class Program {
public:
    // Starts the program at once. `args` holds the options without the program name, which is
    // inserted here as argv[0]. A failed pipe or spawn throws, so a constructed object has a
    // started process and a readable m_out.
    explicit Program(std::vector<std::string> args) {
        args.insert(args.begin(), DRIVE_SIM_PROGRAM);
        std::vector<char*> argv;
        // posix_spawn wants mutable char pointers, and these point into the strings of `args`.
        // Don't add to or change `args` after this loop, or the pointers may dangle before the
        // spawn.
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        int out[2];
        if (pipe(out) != 0) {
            throw std::runtime_error("pipe");
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        // Messages on stderr are dropped, so what the tests read through the pipe is stdout alone.
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&m_pid, DRIVE_SIM_PROGRAM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // The parent gives up its copy of the write end. If it stayed open, read() would never
        // report end of file after the program exits, and FirstLine would sit out its poll timeout
        // instead.
        close(out[1]);
        m_out = out[0];
        if (rc != 0) {
            throw std::runtime_error("cannot run " DRIVE_SIM_PROGRAM);
        }
    }
    ~Program() {
        // m_pid is 0 once Wait has collected the process, so a pid the system may have given to
        // another process is not killed. Otherwise the kill ends a program that is still serving,
        // and the waitpid leaves no zombie behind.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        close(m_out);
    }

    // The next line the program prints, waiting up to two seconds.
    std::string FirstLine() {
        // Reads byte by byte so that nothing after the newline is consumed, and a second call
        // returns the second line. The newline is not part of the result. End of file or a timeout
        // returns what has come so far, which is empty for a program that printed nothing.
        std::string line;
        pollfd fd{m_out, POLLIN, 0};
        char c = 0;
        while (poll(&fd, 1, 20000) > 0 && read(m_out, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line;
    }
    // The exit status, or -1 when the program did not end within twenty seconds.
    int Wait() {
        // 2000 polls of 10 ms make the twenty seconds. WNOHANG keeps waitpid from blocking, so a
        // program that hangs fails its test instead of stopping the whole run.
        for (int i = 0; i < 2000; ++i) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                // A death by signal is reported the way a shell does it: an unhandled SIGTERM (15)
                // gives 143. The tests that expect 0 after a signal therefore prove that the
                // program caught it and ended in order.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(10000);
        }
        return -1;
    }
    // Call this before Wait has returned a status. After that m_pid is 0, and kill(0, ...) would
    // signal the test's own process group.
    void Signal(int signal) { kill(m_pid, signal); }

private:
    pid_t m_pid = 0;
    int m_out = -1;
};

TEST(DriveSimProgram, ServesTcpWithTheGivenIdentityUntilSigterm) {
    // Port 0 lets the system choose a free port, so tests can run side by side, and the program
    // prints the chosen one as its first line. The repeated --station adds a station; station 9 is
    // the one asked below.
    Program program(
        {"--tcp", "0", "--station", "3", "--station", "9", "--model", "0x77", "--firmware", "1600"});
    const std::string port = program.FirstLine();
    ASSERT_FALSE(port.empty());
    auto client = wire::RawClient::ConnectTcp(static_cast<uint16_t>(std::stoi(port)));
    // One read of two registers covers both options, because the firmware register follows the
    // model code.
    EXPECT_EQ(client->Exchange(wire::ReadRequest(9, drivesim::kRegModelCode, 2)),
              wire::ReadReply(9, {0x77, 1600}));
    EXPECT_TRUE(client->Exchange(wire::ReadRequest(1, drivesim::kRegModelCode, 1), 100).empty())
        << "station 1 is not served once stations are given";
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(), 0);
}

TEST(DriveSimProgram, ServesAnR640OfTheSecondFamily) {
    // Only the family and the firmware are given, so the model code 0x04B5 and the series code
    // 0x0110 read below must come from the family itself.
    Program program({"--tcp", "0", "--r640-family", "2", "--firmware", "1700"});
    const std::string port = program.FirstLine();
    ASSERT_FALSE(port.empty());
    auto client = wire::RawClient::ConnectTcp(static_cast<uint16_t>(std::stoi(port)));
    EXPECT_EQ(client->Exchange(wire::ReadRequest(1, drivesim::kRegModelCode, 2)),
              wire::ReadReply(1, {0x04B5, 1700}));
    EXPECT_EQ(client->Exchange(wire::ReadRequest(1, drivesim::kRegSeriesCode, 1)),
              wire::ReadReply(1, {0x0110}));
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(), 0);
}

// A new drive: the factory values of its model, so that a new project's
// values and a frequency command fit its limits.
TEST(DriveSimProgram, StartsWithTheFactoryValues) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--tcp", "0"}, {"--tcp", "0", "--r640-family", "1"}}) {
        Program program(args);
        const std::string port = program.FirstLine();
        ASSERT_FALSE(port.empty());
        auto client = wire::RawClient::ConnectTcp(static_cast<uint16_t>(std::stoi(port)));
        // The argument count tells the two cases apart: the Q730 command line has two arguments,
        // the R640 one has four. An option added to either list has to be matched here.
        const bool q730 = args.size() == 2;
        // 02-00 and 02-01: the motor's no-load and rated currents.
        EXPECT_EQ(client->Exchange(wire::ReadRequest(1, 0x0200, 2)),
                  q730 ? wire::ReadReply(1, {168, 42}) : wire::ReadReply(1, {10, 25}));
        if (q730) {
            // 01-02 maximum frequency 60.0 Hz, 00-12 upper limit 100.0 %.
            EXPECT_EQ(client->Exchange(wire::ReadRequest(1, 0x0102, 1)), wire::ReadReply(1, {600}));
            EXPECT_EQ(client->Exchange(wire::ReadRequest(1, 0x000C, 1)), wire::ReadReply(1, {1000}));
        }
        EXPECT_EQ(client->Exchange(wire::ReadRequest(1, drivesim::kRegFirmware, 1)),
                  wire::ReadReply(1, {static_cast<uint16_t>(q730 ? 1440 : 1500)}));
    }
}

TEST(DriveSimProgram, StartsWithThePasswordsGiven) {
    Program program({"--tcp", "0", "--password", "4711", "--plc-password", "1234"});
    const std::string port = program.FirstLine();
    ASSERT_FALSE(port.empty());
    auto client = wire::RawClient::ConnectTcp(static_cast<uint16_t>(std::stoi(port)));
    // The two locks read differently. The parameter lock shows kLockedReading while locked and 1
    // once open; the PLC lock shows 1 while locked and 0 once open. The parameter password is also
    // written to the register that shows its state, while the PLC password has an entry register
    // of its own.
    EXPECT_EQ(client->Exchange(wire::ReadRequest(1, drivesim::kRegLockState, 1)),
              wire::ReadReply(1, {drivesim::kLockedReading}));
    EXPECT_EQ(client->Exchange(wire::ReadRequest(1, drivesim::kRegPlcLockState, 1)), wire::ReadReply(1, {1}));
    // The right PLC password opens the program.
    client->Exchange(wire::WriteRequest(1, drivesim::kRegPlcPasswordEntry, 1234));
    EXPECT_EQ(client->Exchange(wire::ReadRequest(1, drivesim::kRegPlcLockState, 1)), wire::ReadReply(1, {0}));
    // So does the parameter password.
    client->Exchange(wire::WriteRequest(1, drivesim::kRegLockState, 4711));
    EXPECT_EQ(client->Exchange(wire::ReadRequest(1, drivesim::kRegLockState, 1)), wire::ReadReply(1, {1}));
}

// The module search of the configurators, pointed at loopback as the
// environment variable points it, finds the drive's module at its TCP port.
TEST(DriveSimProgram, AnswersTheModuleSearchAsAModuleInFrontOfTheDrive) {
    Program program({"--tcp", "0", "--search", "0"});
    const std::string port = program.FirstLine();
    ASSERT_FALSE(port.empty());
    // The second line is the setting that leads the programs' search there.
    const std::string setting = program.FirstLine();
    const std::string prefix = std::string(kSearchTargetVariable) + "=127.0.0.1:";
    // rfind with position 0 tests for a prefix: it can match at the start of the string and
    // nowhere else.
    ASSERT_EQ(setting.rfind(prefix, 0), 0u) << setting;
    // The variable is set just around the construction of the transport, which is when the search
    // target has to be picked up. Removing it right after keeps it from reaching other transports
    // made in this process.
    setenv(kSearchTargetVariable, setting.substr(setting.find('=') + 1).c_str(), 1);
    CTransportHolder transport;
    unsetenv(kSearchTargetVariable);
    transport.m_searchSettings.localPort = 0;
    transport.m_searchSettings.replyGapMs = 500;
    std::vector<EthernetDevice> modules;
    transport.ListEthernetDevices(modules);
    ASSERT_EQ(modules.size(), 1u);
    EXPECT_EQ(modules[0].mac, "00-20-4a-14-01-18");
    EXPECT_EQ(modules[0].ip, "127.0.0.1");
    // sin_port is in network byte order, hence ntohs. The port found by the search must be the TCP
    // port from the first line, not the port the search itself went to.
    EXPECT_EQ(ntohs(modules[0].address.sin_port), std::stoi(port));
}

TEST(DriveSimProgram, ServesAPtyUntilSigint) {
    // On a pseudo terminal the first line is a device path instead of a port number.
    Program program({"--pty"});
    const std::string path = program.FirstLine();
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    auto client = wire::RawClient::OpenPty(path);
    EXPECT_EQ(client->Exchange(wire::ReadRequest(1, drivesim::kRegFirmware, 1)), wire::ReadReply(1, {1440}));
    program.Signal(SIGINT);
    EXPECT_EQ(program.Wait(), 0);
}

TEST(DriveSimProgram, HelpDescribesTheOptions) {
    Program program({"--help"});
    // The text is found on the pipe, so help goes to stdout; stderr is discarded here.
    EXPECT_NE(program.FirstLine().find("Usage"), std::string::npos);
    EXPECT_EQ(program.Wait(), 0);
}

TEST(DriveSimProgram, RefusesBadCommandLines) {
    // The cases sit just outside the accepted ranges: stations 1 to 247, families 1 and 2,
    // passwords 1 to 65535. Password 0 is refused rather than taken as no password.
    const std::vector<std::vector<std::string>> cases = {
        {},                       // no line to serve
        {"--pty", "--tcp", "0"},  // two lines
        {"--tcp", "70000"},       // no such port
        {"--tcp", "0", "--station", "248"},
        {"--tcp", "0", "--station", "0"},
        {"--tcp", "0", "--model", "12x"},
        {"--tcp"},  // value missing
        {"--frobnicate", "1"},
        {"--tcp", "0", "--r640-family", "3"},
        {"--tcp", "0", "--r640-family", "0"},
        {"--tcp", "0", "--password", "0"},
        {"--tcp", "0", "--password", "65536"},
        {"--tcp", "0", "--r640-family", "1", "--plc-password", "12"},  // no PLC
        {"--pty", "--search", "30718"},                                // a search leads to TCP
        {"--tcp", "0", "--data", "/nonexistent"},
    };
    for (const auto& args : cases) {
        Program program(args);
        // A command line accepted by mistake would leave the program serving. Wait then returns -1
        // after its twenty seconds, and the destructor kills the program before the next case
        // starts.
        EXPECT_EQ(program.Wait(), 1) << ::testing::PrintToString(args);
    }
}

}  // namespace
