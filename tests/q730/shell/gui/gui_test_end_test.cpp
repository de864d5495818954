// A GUI test that fails a wait ends at once: the waits after it do not wait
// out their limits, and what its dialog script still expected answers no
// dialog after it. Each case runs a test that fails on purpose in a process
// of its own (that test is skipped in any other run) and reads what it
// printed and how long it ran.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "by_user.h"
#include "gui_session.h"
#include "q730/ladder/ui/ladder_print_dlgs.h"
#include "q730/shell/command_table.h"
#include "support/gui/user_input.h"

using namespace q730;
namespace user = user_input;
using std::chrono::seconds;

namespace {

constexpr const char* kOnPurpose = "FERROWEN_FAIL_ON_PURPOSE";
// What an answer of the script prints when it runs.
constexpr const char* kLeftAnswerRan = "an answer the ended test left ran";
// The waits after the failed one: far longer than the test may take to end.
constexpr seconds kLaterWait{60};

// The program with a ladder; at its end, before the program closes, a dialog
// comes as one may come on any test's way out (here the title dialog,
// opened as its menu command opens it): an answer of the test's script
// that is still waiting would answer it.
class FailingOnPurpose : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv(kOnPurpose)) GTEST_SKIP() << "fails on purpose; run by the TestEnd tests";
        ASSERT_TRUE(s.StartWithLadder());
        ASSERT_TRUE(user::WaitUntilReady(s.Frame()));
    }
    void TearDown() override {
        if (std::getenv(kOnPurpose)) s.Command(ladder::PrintTitle);
    }
    // An answer for a dialog that the failure keeps from coming.
    ScriptedDialogs::Answer LeftAnswer() {
        return [this](wxDialog*) {
            std::printf("%s (%d)\n", kLeftAnswerRan, m_local);
            std::fflush(stdout);
            return static_cast<int>(wxID_CANCEL);
        };
    }
    GuiSession s;
    int m_local = 7;
};

// The title dialog opens; inside it a wait fails. The wait after it in the
// dialog returns at once, the dialog closes, and the test's own wait for
// the dialog's end unwinds the test.
TEST_F(FailingOnPurpose, AWaitInADialog) {
    const bool never = false;
    FromMenu<CLadderTitleDlg>(
        s, "File", "Print Title...",
        [&](CLadderTitleDlg&) {
            user::WaitFor([&] { return never; }, "what never comes, in the dialog", seconds(1));
            user::WaitFor([&] { return never; }, "a later wait in the dialog", kLaterWait);
        },
        {LeftAnswer()});
    user::WaitFor([&] { return never; }, "a later wait of the test", kLaterWait);
    std::printf("the test went on\n");
}

// A click that opens no dialog: the test's wait for the dialog to be worked
// fails and the test ends there, the answer that waited for the dialog
// dropped with the rest of the script.
TEST_F(FailingOnPurpose, AWaitForADialogThatNeverOpens) {
    const bool never = false;
    WorkDialog<CLadderTitleDlg>(
        s, [] { return true; }, [](CLadderTitleDlg&) {}, {LeftAnswer()});
    user::WaitFor([&] { return never; }, "a later wait of the test", kLaterWait);
    std::printf("the test went on\n");
}

struct ChildRun {
    int status = -1;  // the exit code; -1 when it did not end by itself
    std::string output;
    seconds took{};
};

// Runs one test of this program in a process of its own, its output read
// until it ends or `limit` passes (then it is killed with the processes it
// started). Those (its X server) may hold the output open after it ends.
ChildRun RunAlone(const std::string& test, seconds limit) {
    ChildRun run;
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return run;
    const std::string filter = "--gtest_filter=" + test;
    // Set before the fork: the test process runs threads, and between fork
    // and exec only what is safe at a signal may run.
    setenv(kOnPurpose, "1", 1);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // A group of its own: killed, it takes its X server with it.
        setpgid(0, 0);
        dup2(out[1], 1);
        dup2(out[1], 2);
        execl("/proc/self/exe", "/proc/self/exe", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    unsetenv(kOnPurpose);
    close(out[1]);
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    const auto readAll = [&] {
        char buffer[4096];
        for (ssize_t got; (got = read(out[0], buffer, sizeof buffer)) > 0;)
            run.output.append(buffer, static_cast<size_t>(got));
    };
    int status = 0;
    bool ended = false;
    while (!ended) {
        pollfd in{out[0], POLLIN, 0};
        poll(&in, 1, 100);
        readAll();
        ended = waitpid(child, &status, WNOHANG) == child;
        if (!ended && std::chrono::steady_clock::now() - start > limit) {
            kill(-child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
    }
    readAll();
    close(out[0]);
    run.status = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.took = std::chrono::duration_cast<seconds>(std::chrono::steady_clock::now() - start);
    return run;
}

// The test fails, names the wait that failed, ends well before a later wait
// could have waited out its limit, goes no further, and no answer of its
// script runs after it.
TEST(TestEnd, AFailedWaitEndsTheTestAndItsDialogScript) {
    const struct {
        const char* test;
        const char* failure;
    } cases[] = {
        {"FailingOnPurpose.AWaitInADialog", "waited 1 s in vain for what never comes, in the dialog"},
        {"FailingOnPurpose.AWaitForADialogThatNeverOpens", "waited 20 s in vain for the dialog to be worked"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.test);
        const ChildRun run = RunAlone(c.test, seconds(3) * kLaterWait.count() / 2);
        EXPECT_EQ(run.status, 1) << run.output;
        EXPECT_LT(run.took, kLaterWait) << run.output;
        EXPECT_NE(run.output.find(c.failure), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(std::string("[  FAILED  ] ") + c.test), std::string::npos) << run.output;
        for (const char* after : {"a later wait", "the test went on", kLeftAnswerRan})
            EXPECT_EQ(run.output.find(after), std::string::npos) << after << " in:\n" << run.output;
    }
}

}  // namespace
