// The main of every GUI test program (both configurators', the launcher's):
// wx can start only once in a process, so when more than one test is to run,
// each runs in a process of its own (as CTest runs them). A warning or a
// critical message of the toolkit fails the test that caused it: one sent
// through GLib's log, and one that a library writes to the error output
// itself (GTK's structured log, pixman's "*** BUG ***" of an invalid
// rectangle).
#include <glib.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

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
};

bool NotOurs(const std::string& text) {
    return std::any_of(std::begin(kNotOurs), std::end(kNotOurs),
                       [&text](const char* known) { return text.find(known) != std::string::npos; });
}

bool IsComplaint(const std::string& line) {
    return !NotOurs(line) && std::any_of(std::begin(kComplaintMarks), std::end(kComplaintMarks),
                                         [&line](const char* mark) { return line.find(mark) != std::string::npos; });
}

void FailOnToolkitWarnings(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    g_log_default_handler(domain, level, message, nullptr);
    if ((level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) && !NotOurs(message))
        ADD_FAILURE() << (domain ? domain : "")
                      << ((level & G_LOG_LEVEL_WARNING) ? "-WARNING: " : "-CRITICAL: ") << message;
}

// The error output passes through a pipe: each line goes on to the real
// error output and is kept when it is a toolkit's complaint; the test fails
// at its end when one came. Processes the test starts (its X server) share
// the pipe and may outlive the test, so its end is a line of our own rather
// than the pipe's end.
class ErrorOutputWatch : public ::testing::Environment {
public:
    void SetUp() override {
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return;
        std::fflush(stderr);
        m_saved = dup(2);
        dup2(ends[1], 2);
        m_write = ends[1];
        m_reader = std::thread([this, in = ends[0]] { Read(in); });
    }
    void TearDown() override {
        if (!m_reader.joinable()) return;
        std::fflush(stderr);
        dup2(m_saved, 2);
        const std::string end = std::string(kEnd) + '\n';
        if (write(m_write, end.data(), end.size()) < 0) std::perror("error output watch");
        close(m_write);
        m_reader.join();
        close(m_saved);
        for (const std::string& line : m_complaints) ADD_FAILURE() << "the error output says: " << line;
    }

private:
    static constexpr const char* kEnd = "-- end of the test's error output --";

    void Read(int in) {
        std::string line;
        char buffer[4096];
        bool last = false;
        for (ssize_t got; !last && (got = read(in, buffer, sizeof buffer)) > 0;) {
            for (ssize_t i = 0; i < got && !last; ++i) {
                if (buffer[i] != '\n') {
                    line += buffer[i];
                    continue;
                }
                // The end comes after whatever part of a line came before it.
                const size_t end = line.rfind(kEnd);
                last = end != std::string::npos && end + std::strlen(kEnd) == line.size();
                if (last) line.erase(end);
                if (line.empty() && last) break;
                if (write(m_saved, (line + '\n').data(), line.size() + 1) < 0) last = true;
                if (IsComplaint(line)) m_complaints.push_back(line);
                line.clear();
            }
        }
        close(in);
    }

    int m_saved = -1;
    int m_write = -1;
    std::thread m_reader;
    std::vector<std::string> m_complaints;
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
    g_log_set_default_handler(FailOnToolkitWarnings, nullptr);
    const std::vector<std::string> tests = SelectedTests();
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    if (tests.size() <= 1) {
        ::testing::AddGlobalTestEnvironment(new ErrorOutputWatch);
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
