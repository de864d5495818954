// The drive-sim program: options, the line it reports, and ending on a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "wire.h"

namespace {

// The program running with its stdout on a pipe.
class Program {
public:
    explicit Program(std::vector<std::string> args) {
        args.insert(args.begin(), DRIVE_SIM_PROGRAM);
        std::vector<char*> argv;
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
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int rc = posix_spawn(&m_pid, DRIVE_SIM_PROGRAM, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        m_out = out[0];
        if (rc != 0) {
            throw std::runtime_error("cannot run " DRIVE_SIM_PROGRAM);
        }
    }
    ~Program() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        close(m_out);
    }

    // The first line the program prints, waiting up to two seconds.
    std::string FirstLine() {
        std::string line;
        pollfd fd{m_out, POLLIN, 0};
        char c = 0;
        while (poll(&fd, 1, 2000) > 0 && read(m_out, &c, 1) == 1 && c != '\n') {
            line += c;
        }
        return line;
    }
    // The exit status, or -1 when the program did not end within two seconds.
    int Wait() {
        for (int i = 0; i < 200; ++i) {
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_pid = 0;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(10000);
        }
        return -1;
    }
    void Signal(int signal) { kill(m_pid, signal); }

private:
    pid_t m_pid = 0;
    int m_out = -1;
};

TEST(DriveSimProgram, ServesTcpWithTheGivenIdentityUntilSigterm) {
    Program program(
        {"--tcp", "0", "--station", "3", "--station", "9", "--model", "0x77", "--firmware", "1600"});
    const std::string port = program.FirstLine();
    ASSERT_FALSE(port.empty());
    auto client = wire::RawClient::ConnectTcp(static_cast<uint16_t>(std::stoi(port)));
    EXPECT_EQ(client->Exchange(wire::ReadRequest(9, drivesim::kRegModelCode, 2)),
              wire::ReadReply(9, {0x77, 1600}));
    EXPECT_TRUE(client->Exchange(wire::ReadRequest(1, drivesim::kRegModelCode, 1), 100).empty())
        << "station 1 is not served once stations are given";
    program.Signal(SIGTERM);
    EXPECT_EQ(program.Wait(), 0);
}

TEST(DriveSimProgram, ServesAnR640OfTheSecondFamily) {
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

TEST(DriveSimProgram, ServesAPtyUntilSigint) {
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
    EXPECT_NE(program.FirstLine().find("Usage"), std::string::npos);
    EXPECT_EQ(program.Wait(), 0);
}

TEST(DriveSimProgram, RefusesBadCommandLines) {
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
    };
    for (const auto& args : cases) {
        Program program(args);
        EXPECT_EQ(program.Wait(), 1) << ::testing::PrintToString(args);
    }
}

}  // namespace
