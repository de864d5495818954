// The main of every GUI test program (both configurators', the launcher's):
// wx can start only once in a process, so when more than one test is to run,
// each runs in a process of its own (as CTest runs them). A test ends at its
// first fatal failure (support/gui/test_end.h). A warning or a
// critical message of the toolkit fails the test that caused it: one sent
// through GLib's log, and one that a library writes to the error output
// itself (GTK's structured log, pixman's "*** BUG ***" of an invalid
// rectangle).
#include <fcntl.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/gui/test_end.h"
#include "support/gui/test_limit.h"

namespace {

// gtest's filter syntax: patterns with * and ?, separated by ':', those after '-' excluded.
bool Glob(const char* pattern, const char* text) {
    if (*pattern == '\0') return *text == '\0';
    if (*pattern == '*') return Glob(pattern + 1, text) || (*text && Glob(pattern, text + 1));
    return *text && (*pattern == '?' || *pattern == *text) && Glob(pattern + 1, text + 1);
}

bool AnyMatches(const std::string& patterns, const std::string& name) {
    size_t start = 0;
    while (start <= patterns.size()) {
        const size_t end = std::min(patterns.find(':', start), patterns.size());
        if (Glob(patterns.substr(start, end - start).c_str(), name.c_str())) return true;
        start = end + 1;
    }
    return false;
}

std::vector<std::string> SelectedTests() {
    const std::string filter = GTEST_FLAG_GET(filter);
    const size_t dash = filter.find('-');
    const std::string positive = dash == 0 ? std::string(1, '*') : filter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? std::string() : filter.substr(dash + 1);
    std::vector<std::string> names;
    const ::testing::UnitTest& all = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < all.total_test_suite_count(); ++i) {
        const ::testing::TestSuite& suite = *all.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            std::string name = suite.name();
            name.append(1, '.').append(suite.GetTestInfo(j)->name());
            if (AnyMatches(positive, name) && (negative.empty() || !AnyMatches(negative, name)))
                names.push_back(name);
        }
    }
    return names;
}

// The marks of a toolkit's complaint in a line of the error output.
constexpr const char* kComplaintMarks[] = {"*** BUG ***", "-WARNING **", "-CRITICAL **"};

// Complaints that are no fault of the program: none of its windows or calls
// causes them, and they say nothing of how it behaves.
constexpr const char* kNotOurs[] = {
    // The desktop's accessibility bus, which a private X server has not:
    // the accessibility bridge says so once as GTK starts.
    "Couldn't connect to accessibility bus",
    // GTK's file chooser destroyed while its folder still loads: the load's
    // end reaches the chooser's own tree view, which is gone. The programs
    // show no tree view of their own, so no other tree view can be meant.
    // Tests let the load finish before they answer a chooser, but on a busy
    // machine the loader's thread can wait past any such wait.
    "assertion 'GTK_IS_TREE_VIEW (tree_view)' failed",
    "assertion 'GTK_IS_TREE_SELECTION (selection)' failed",
};

bool NotOurs(const std::string& text) {
    return std::any_of(std::begin(kNotOurs), std::end(kNotOurs),
                       [&text](const char* known) { return text.find(known) != std::string::npos; });
}

bool IsComplaint(const std::string& line) {
    return !NotOurs(line) &&
           std::any_of(std::begin(kComplaintMarks), std::end(kComplaintMarks),
                       [&line](const char* mark) { return line.find(mark) != std::string::npos; });
}

void FailOnToolkitWarnings(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    g_log_default_handler(domain, level, message, nullptr);
    if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) && !NotOurs(message))
        ADD_FAILURE() << (domain ? domain : "")
                      << ((level & G_LOG_LEVEL_WARNING) ? "-WARNING: " : "-CRITICAL: ") << message;
}

// The error output passes through a pipe: each line goes on to the real
// error output and is kept when it is a toolkit's complaint; at its end the
// test fails on the complaints that came while it ran (its fixture's set-up
// and tear-down included). Processes the test starts (its X server) share the
// pipe and may outlive the test, so the reader is told where a test's output
// ends by a line of our own rather than by the pipe's end.
class ErrorOutputWatch : public ::testing::EmptyTestEventListener {
public:
    ErrorOutputWatch() {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return;
        std::fflush(stderr);
        m_saved = dup(2);
        dup2(ends[1], 2);
        close(ends[1]);
        m_reader = std::thread([this, in = ends[0]] { Read(in); });
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        for (const std::string& line : ReadSoFar()) ADD_FAILURE() << "the error output says: " << line;
    }

    void OnTestProgramEnd(const ::testing::UnitTest&) override {
        if (!m_reader.joinable()) return;
        Mark(kLast);
        m_reader.join();
        dup2(m_saved, 2);
        close(m_saved);
    }

private:
    static constexpr const char* kMark = "-- the error output so far --";
    static constexpr const char* kLast = "-- the end of the error output --";

    // The complaints of all the error output written before the call.
    std::vector<std::string> ReadSoFar() {
        if (!m_reader.joinable()) return {};
        std::unique_lock<std::mutex> lock(m_mutex);
        const int marks = m_marks;
        lock.unlock();
        Mark(kMark);
        lock.lock();
        // A reader that stopped (the pipe broken) holds up no test.
        m_marked.wait_for(lock, std::chrono::seconds(10), [&] { return m_marks > marks; });
        return std::exchange(m_complaints, {});
    }

    void Mark(const char* mark) {
        std::fflush(stderr);
        const std::string line = std::string(mark) + '\n';
        if (write(2, line.data(), line.size()) < 0) std::perror("error output watch");
    }

    // Whether a line ends in `mark` (a mark follows what part of a line came
    // before it); the mark is taken off.
    static bool TakeMark(std::string& line, const char* mark) {
        const size_t at = line.rfind(mark);
        if (at == std::string::npos || at + std::strlen(mark) != line.size()) return false;
        line.erase(at);
        return true;
    }

    void Read(int in) {
        std::string line;
        char buffer[4096];
        bool last = false;
        for (ssize_t got;
             !last && ((got = read(in, buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR));) {
            for (ssize_t i = 0; i < got && !last; ++i) {
                if (buffer[i] != '\n') {
                    line += buffer[i];
                    continue;
                }
                last = TakeMark(line, kLast);
                const bool marked = !last && TakeMark(line, kMark);
                if (!line.empty()) Pass(line);
                line.clear();
                if (marked) {
                    const std::lock_guard<std::mutex> lock(m_mutex);
                    ++m_marks;
                    m_marked.notify_all();
                }
            }
        }
        close(in);
    }

    void Pass(const std::string& line) {
        if (write(m_saved, (line + '\n').data(), line.size() + 1) < 0) return;
        if (!IsComplaint(line)) return;
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_complaints.push_back(line);
    }

    int m_saved = -1;
    std::thread m_reader;
    std::mutex m_mutex;
    std::condition_variable m_marked;
    int m_marks = 0;
    std::vector<std::string> m_complaints;
};

// A test still running long past any test's time (CTest ends it at its
// time-out, without a word of where it stood): every thread's stack goes to
// the error output, so that a hang says where it hangs. The stacks come from
// gdb where it is installed; the test goes on as it was.
class HangWatch : public ::testing::EmptyTestEventListener {
public:
    HangWatch() : m_out(dup(2)) {}
    ~HangWatch() override {
        Ended();
        if (m_out >= 0) close(m_out);
    }

    void OnTestStart(const ::testing::TestInfo& test) override {
        Ended();
        m_ended = false;
        m_watch = std::thread([this, name = std::string(test.test_suite_name()) + "." + test.name()] {
            const std::chrono::seconds longPastItsTime = TestStepsLimit();
            std::unique_lock<std::mutex> lock(m_mutex);
            if (m_endedSignal.wait_for(lock, longPastItsTime, [this] { return m_ended; })) return;
            lock.unlock();
            Say("\n" + name + " still runs after " + std::to_string(longPastItsTime.count()) +
                " s; the stacks of its threads:\n");
            DumpStacks();
        });
    }

    void OnTestEnd(const ::testing::TestInfo&) override { Ended(); }

private:
    void Ended() {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_ended = true;
        }
        m_endedSignal.notify_all();
        if (m_watch.joinable()) m_watch.join();
    }

    void Say(const std::string& text) const {
        if (m_out >= 0 && write(m_out, text.data(), text.size()) < 0) return;
    }

    void DumpStacks() const {
        const std::string pid = std::to_string(getpid());
        // gdb, a process of ours but not our parent, may attach only when let.
        prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        const pid_t gdb = fork();
        if (gdb == 0) {
            dup2(m_out, 1);
            dup2(m_out, 2);
            execlp("gdb", "gdb", "-p", pid.c_str(), "-batch", "-ex", "thread apply all bt",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        if (gdb > 0) waitpid(gdb, &status, 0);
        if (gdb <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) == 127)
            Say("(no stacks: gdb is not installed)\n");
    }

    int m_out;
    std::thread m_watch;
    std::mutex m_mutex;
    std::condition_variable m_endedSignal;
    bool m_ended = true;
};

int RunOne(const char* self, const std::string& name) {
    const pid_t child = fork();
    if (child == 0) {
        std::string filter = "--gtest_filter=";
        filter.append(name);
        execl(self, self, filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // The toolkit's own settings (the file chooser's view and size) stay in
    // memory: a test's X server has no session bus to store them through,
    // and a test leaves the user's desktop settings alone. Programs the tests
    // start inherit it.
    setenv("GSETTINGS_BACKEND", "memory", 1);
    // Nor has it a session bus, whatever bus the environment that runs the
    // tests has: that one is shared by every test of the run and by all else
    // that runs there, and the toolkit of a program with no accessibility bus
    // of its test's (AT_SPI_BUS_ADDRESS, accessibility_bus.h) would ask it
    // for the desktop's; a bus that is slow or goes away meanwhile makes the
    // toolkit complain of what no program did ("AT-SPI: Error retrieving
    // accessibility bus address: org.freedesktop.DBus.Error.Disconnected").
    // The address names no bus: the toolkit finds none and asks nothing.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ferrowen-tests-have-no-session-bus", 1);
    g_log_set_default_handler(FailOnToolkitWarnings, nullptr);
    const std::vector<std::string> tests = SelectedTests();
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    if (tests.size() <= 1) {
        // The watch writes where the error output went before the test's own watch took it.
        ::testing::UnitTest::GetInstance()->listeners().Append(new HangWatch);
        ::testing::UnitTest::GetInstance()->listeners().Append(new ErrorOutputWatch);
        // Last: the failure is printed and recorded before the test ends at it.
        ::testing::UnitTest::GetInstance()->listeners().Append(test_end::NewListener());
        return RUN_ALL_TESTS();
    }
    std::vector<std::string> failed;
    for (const std::string& name : tests) {
        if (RunOne("/proc/self/exe", name) != 0) failed.push_back(name);
    }
    std::printf("\n%zu GUI tests, %zu failed\n", tests.size(), failed.size());
    for (const std::string& name : failed) std::printf("  FAILED %s\n", name.c_str());
    return failed.empty() ? 0 : 1;
}
