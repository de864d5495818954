/*
 * Starts helper processes (a message bus, its registry and a Python reader) through one
 * fork-and-exec function, and talks to the reader over a pair of pipes in lines of text. The
 * reader classes write a request with Say(), then turn the lines that come back into plain
 * results. The program under test is this same process and must handle its events while the reader
 * questions it, so blocking reads go to a second thread (TakeWhileAnswering), to a caller off the
 * window thread (StateReader), or are replaced by polling (AccessiblePresser). Bounded waits run
 * through all of this, and ending the reader closes its output, which releases whoever is still
 * reading it.
 */
#include "support/gui/accessibility_bus.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/window.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/gui/test_end.h"
#include "support/gui/user_input.h"

#ifndef FERROWEN_PYTHON
// An absolute path, because Spawn uses execv, which does not search PATH.
#define FERROWEN_PYTHON "/usr/bin/python3"
#endif

namespace {

// at-spi2-core's configuration of an accessibility bus, and its registry.
constexpr const char* kBusConfiguration = "/usr/share/defaults/at-spi2/accessibility.conf";
constexpr const char* kRegistry = "/usr/libexec/at-spi2-registryd";
constexpr const char* kReader = FERROWEN_SOURCE_DIR "/tests/support/gui/accessible_reader.py";

// Starts `argv` with its output into a pipe whose read end goes to `out`
// (its error output to the test's unless `quiet`), or with both nowhere when
// `out` is null, its input from `in` when given; the child's pid.
pid_t Spawn(const std::vector<std::string>& argv, int* out, int in = -1, bool quiet = false) {
    // Close-on-exec keeps these ends out of children started later. A stray copy of the write end
    // in another child would hold the pipe open, and the end of this child's output would not be
    // seen.
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        // dup2 clears close-on-exec on the copy, so the new program keeps descriptors 0 to 2 while
        // the originals close at execv.
        if (in >= 0) dup2(in, 0);
        const int nowhere = open("/dev/null", O_WRONLY);
        if (out) {
            dup2(ends[1], 1);
            if (quiet) dup2(nowhere, 2);
        } else {
            dup2(nowhere, 1);
            dup2(nowhere, 2);
        }
        std::vector<char*> args;
        // execv takes pointers to non-const char but does not change the strings, which live in
        // `argv` until the exec.
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv failed. _exit leaves the exit handlers and stdio buffers copied
        // from the test process alone. The parent has a valid pid all the same and learns of the
        // failure from output that ends without a line.
        _exit(127);
    }
    // The parent's own copy of the write end has to go, or a read would not report the end when
    // the child exits. After a failed fork this leaves a pipe at its end and a pid of -1.
    close(ends[1]);
    if (out)
        *out = ends[0];
    else
        close(ends[0]);
    return child;
}

using Clock = std::chrono::steady_clock;

// What a bounded read brought.
enum class Came { Bytes, End, Late };

// Reads at most `most` bytes of `in` into `into`, waiting until `deadline`
// for the first of them: a child that hangs never holds its reader longer.
Came ReadBy(int in, Clock::time_point deadline, std::string& into, size_t most) {
    for (;;) {
        // Rounded up, so that 0.4 ms left becomes a wait of 1 ms and not a zero that would count
        // as late before the deadline.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return Came::Late;
        pollfd ready{in, POLLIN, 0};
        const int polled = poll(&ready, 1, static_cast<int>(std::min<long long>(left, INT_MAX)));
        // A signal only interrupts the wait; the next turn works out the time left afresh, so
        // repeated signals do not extend the deadline.
        if (polled < 0 && errno == EINTR) continue;
        if (polled == 0) return Came::Late;
        char buffer[512];
        // A closed pipe also wakes poll, and read then returns 0, which becomes End. A poll error
        // other than an interruption takes the same way as a failed read. One call brings at most
        // 512 bytes, even when `most` is SIZE_MAX.
        const ssize_t got = polled < 0 ? -1 : read(in, buffer, std::min(most, sizeof buffer));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return Came::End;
        into.append(buffer, static_cast<size_t>(got));
        return Came::Bytes;
    }
}

// The first line the child writes within `limit`, read byte by byte so that
// what follows it stays for the next read; empty, with a test failure naming
// `what`, when it ends or is late.
std::string FirstLine(int in, const std::string& what, std::chrono::seconds limit = user_input::kPatience) {
    // One deadline for the whole line: a child that writes a byte now and then does not gain time
    // with each of them.
    const auto deadline = Clock::now() + limit;
    std::string line;
    for (;;) {
        const Came came = ReadBy(in, deadline, line, 1);
        if (came == Came::Late) test_end::WaitedInVain(what, limit);
        // A line cut off by the end of the output is dropped, not returned in part.
        if (came != Came::Bytes) return {};
        if (line.back() == '\n') {
            line.pop_back();
            return line;
        }
    }
}

void Stop(int& pid) {
    // Besides skipping a child that was not started, this keeps kill from getting 0 or -1, which
    // address a whole process group or all processes that may be signalled.
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    // Waits until the child has gone and reaps it, so that no zombie stays. Setting the pid to -1
    // afterwards makes a second Stop harmless and keeps a reused pid from being signalled.
    waitpid(pid, nullptr, 0);
    pid = -1;
}

// A line of the reader with its line breaks back ("\n" written for them).
std::string Unescaped(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the end of the text, or before a character other than 'n', is kept as it
        // is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Takes what the reader says up to its line "end" from `pending` and the
// reader's output within `limit`; nothing when its output ends first. A
// reader that is late is ended, so that its late answer answers no later
// question, with a test failure naming `what`.
std::string AnswerUpToEnd(ReaderProcess& reader, std::string& pending, const std::string& what,
                          std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
        const size_t end = pending.find("end\n");
        if (end != std::string::npos && (end == 0 || pending[end - 1] == '\n')) {
            std::string answer = pending.substr(0, end);
            // Removes the answer with the four characters of "end\n"; what follows stays in
            // `pending` for the next question.
            pending.erase(0, end + 4);
            return answer;
        }
        const Came came = ReadBy(reader.Output(), deadline, pending, SIZE_MAX);
        if (came == Came::Late) {
            test_end::WaitedInVain(what, limit);
            reader.Stop();
        }
        if (came != Came::Bytes) return {};
    }
}

// The lines of an answer, each passed to `line`.
void ForEachLine(const std::string& answer, const std::function<void(const std::string&)>& line) {
    size_t start = 0;
    while (start < answer.size()) {
        // The last line needs no line break: for "a\nb" the second search finds nothing, so the
        // end is the size, 3, and the next start, 4, ends the loop. A final line break adds no
        // empty line, while a blank line in between is passed on as an empty string.
        const size_t end = std::min(answer.find('\n', start), answer.size());
        line(answer.substr(start, end - start));
        start = end + 1;
    }
}

}  // namespace

AccessibilityBus::AccessibilityBus() {
    // Each keeps its output open until it stops: a write to a closed pipe would end it.
    m_bus = Spawn({"/usr/bin/dbus-daemon", std::string("--config-file=") + kBusConfiguration, "--nofork",
                   "--print-address=1"},
                  &m_busOutput);
    const std::string address =
        m_bus > 0 ? FirstLine(m_busOutput, "the accessibility bus's address") : std::string();
    // Empty when the daemon was not forked, could not be executed, ended or was late. The registry
    // is not started then, so Running() is false.
    if (address.empty()) {
        ADD_FAILURE() << "no accessibility bus (dbus-daemon and at-spi2-core, from scripts/packages.txt)";
        Stop(m_bus);
        return;
    }
    // Set before the registry is spawned, since a child takes its environment from this process at
    // the fork.
    setenv("AT_SPI_BUS_ADDRESS", address.c_str(), 1);
    // The registry says so once it holds its name on the bus.
    m_registry = Spawn({kRegistry}, &m_registryOutput);
    const std::string said =
        m_registry > 0 ? FirstLine(m_registryOutput, "the accessibility registry to start") : std::string();
    if (said.find("org.a11y.atspi.Registry") == std::string::npos) {
        ADD_FAILURE() << "the accessibility registry did not start: " << said;
        // The bus itself keeps running until the destructor; Running() goes by the registry's pid
        // and reports false.
        Stop(m_registry);
    }
}

AccessibilityBus::~AccessibilityBus() {
    // The registry is a client of the bus, so it goes first.
    Stop(m_registry);
    Stop(m_bus);
    for (int output : {m_registryOutput, m_busOutput})
        if (output >= 0) close(output);
    unsetenv("AT_SPI_BUS_ADDRESS");
}

ReaderProcess::ReaderProcess(const std::vector<std::string>& arguments, bool quiet) {
    int input[2];
    // Without the pipe the pid and both descriptors stay -1: Running() and Say() are false, and
    // the destructor has nothing to close or stop.
    if (pipe2(input, O_CLOEXEC) != 0) return;
    std::vector<std::string> argv{FERROWEN_PYTHON, kReader};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    m_pid = Spawn(argv, &m_output, input[0], quiet);
    // The child holds its own copy of this end as its standard input; this process needs only the
    // write end.
    close(input[0]);
    m_input = input[1];
}

// Both pipe ends are closed before the child is ended. The `::` picks the helper that takes a pid,
// which the member of the same name hides. After an earlier Stop() the pid is -1 and nothing is
// signalled.
ReaderProcess::~ReaderProcess() {
    if (m_input >= 0) close(m_input);
    if (m_output >= 0) close(m_output);
    ::Stop(m_pid);
}

bool ReaderProcess::Say(const std::string& line) {
    // A write of fewer bytes than the line counts as a failure, since the reader would be left
    // with half a request.
    return m_pid > 0 && write(m_input, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

void ReaderProcess::Stop() {
    ::Stop(m_pid);
}

bool ReaderProcess::TakeWhileAnswering(const std::function<void()>& take, const std::string& what,
                                       std::chrono::seconds limit) {
    // Atomic because the collecting thread sets it while this thread polls it.
    std::atomic<bool> done{false};
    std::thread collect([&] {
        take();
        done = true;
    });
    const bool answered = user_input::WaitFor([&] { return done.load(); }, what, limit);
    // Must come before the join: `take` may be blocked in a read, and ending the reader closes the
    // pipe's other side, so that the read returns and the join can finish.
    if (!answered) Stop();
    // Joined in both cases, as `take` writes to variables of the caller. After the return the
    // caller may read them without a lock.
    collect.join();
    return answered;
}

ScreenReader::ScreenReader()
    : m_reader({"texts", std::to_string(getpid()), std::to_string(user_input::kPatience.count())}) {}

// Reads what the reader says of one window, up to its "end"; the reader is
// ended when it has not answered in time (TakeWhileAnswering).
std::string ScreenReader::TakeAnswer() {
    // The limits are staggered: the reader is started with kPatience, TakeWhileAnswering waits 5
    // seconds longer, and this read 10 seconds longer. The window thread's wait thus gives up
    // first and ends the reader, and this read then sees the end of the output.
    return AnswerUpToEnd(m_reader, m_pending, "the screen reader's answer",
                         user_input::kPatience + std::chrono::seconds(10));
}

ReadWindow ScreenReader::Read(const std::string& title) {
    ReadWindow seen;
    if (!m_reader.Running()) {
        ADD_FAILURE() << "the screen reader did not start";
        return seen;
    }
    if (!m_reader.Say(title + "\n")) {
        ADD_FAILURE() << "the screen reader takes no more questions";
        return seen;
    }
    std::string answer;
    m_reader.TakeWhileAnswering([&] { answer = TakeAnswer(); }, "the screen reader to read " + title);
    // `answer` is complete here because the collecting thread has been joined. The offsets 8 and 7
    // are the lengths of "dialog: " and "label: ". Without a "dialog: " line `found` stays false.
    ForEachLine(answer, [&seen](const std::string& said) {
        if (said.rfind("dialog: ", 0) == 0) {
            seen.found = true;
            seen.name = Unescaped(said.substr(8));
        }
        if (said.rfind("label: ", 0) == 0) seen.labels.push_back(Unescaped(said.substr(7)));
    });
    return seen;
}

StateReader::StateReader()
    : m_reader({"states", std::to_string(getpid()), std::to_string(user_input::kPatience.count())}) {}

ReadStates StateReader::Read(const std::string& role) {
    ReadStates seen;
    if (!m_reader.Say(role + "\n")) {
        ADD_FAILURE() << "the screen reader takes no questions";
        return seen;
    }
    // The reader looks for the window for kPatience; the program answers it on
    // its window thread meanwhile.
    const std::string what = "the screen reader to read the window of a " + role;
    // Read on the calling thread with no event handling here. On the window thread this would
    // block the very thread that has to answer the reader, until the limit.
    const std::string answer =
        AnswerUpToEnd(m_reader, m_pending, what, user_input::kPatience + std::chrono::seconds(10));
    ForEachLine(answer, [&seen](const std::string& said) {
        if (said.rfind("dialog: ", 0) == 0) {
            seen.found = true;
            seen.name = Unescaped(said.substr(8));
        }
        if (said.rfind("insensitive: ", 0) == 0) seen.insensitive.push_back(said.substr(13));
        double value = 0, minimum = 0, maximum = 0;
        // Counts only when all three numbers were parsed. "value: 30 20 60" gives (30 - 20) / (60
        // - 20) = 0.25. Without a real range, as in "value: 5 0 0", the value 5 is kept as it is,
        // which avoids a division by zero.
        if (std::sscanf(said.c_str(), "value: %lf %lf %lf", &value, &minimum, &maximum) == 3)
            seen.values.push_back(maximum > minimum ? (value - minimum) / (maximum - minimum) : value);
    });
    return seen;
}

FocusReader::FocusReader()
    : m_reader({"focused", std::to_string(getpid()), std::to_string(user_input::kPatience.count())}) {}

std::string FocusReader::Read() {
    if (!m_reader.Say("\n")) {
        ADD_FAILURE() << "the screen reader did not start";
        return {};
    }
    // The answer is a single line, so no pending buffer is needed: FirstLine takes it byte by byte
    // and leaves nothing half read for the next question.
    std::string said;
    const std::string what = "the screen reader to read the focus";
    m_reader.TakeWhileAnswering(
        [&] { said = FirstLine(m_reader.Output(), what, user_input::kPatience + std::chrono::seconds(10)); },
        what);
    const std::string prefix = "focused: ";
    if (said.rfind(prefix, 0) != 0) {
        ADD_FAILURE() << "the screen reader found no focused object (" << said << ")";
        return {};
    }
    return Unescaped(said.substr(prefix.size()));
}

AccessiblePresser::AccessiblePresser()
    : m_reader({"press", std::to_string(getpid()), std::to_string(user_input::kPatience.count())}) {
    // Lets Answer() return at once when nothing has come. The flag is on this process's read end;
    // the reader's writes still block as usual.
    if (m_reader.Output() >= 0) fcntl(m_reader.Output(), F_SETFL, O_NONBLOCK);
}

std::string AccessiblePresser::Answer() {
    char buffer[256];
    ssize_t got = 0;
    // Empties the pipe into `m_pending`. No data yet and the end of the output both stop the loop,
    // so an empty result does not tell a slow reader from one that has gone.
    while (m_reader.Output() >= 0 && (got = read(m_reader.Output(), buffer, sizeof buffer)) > 0)
        m_pending.append(buffer, static_cast<size_t>(got));
    const size_t end = m_pending.find('\n');
    // An unfinished line waits in `m_pending` for a later call. With "found\npressed\n" there,
    // this call returns "found" and the next one "pressed".
    if (end == std::string::npos) return {};
    std::string answer = m_pending.substr(0, end);
    m_pending.erase(0, end + 1);
    return answer;
}

bool AccessiblePresser::FindBy(const std::string& request, const std::string& what) {
    if (!m_reader.Say(request + "\n")) {
        ADD_FAILURE() << "the screen reader did not start";
        return false;
    }
    // The reader asks, the program answers on this thread.
    std::string answer;
    // The first line that comes is taken as the answer to this request. Take the answer to an
    // earlier Press() or change with Answer() before the next find, or it will be read as this
    // find's result. Answer() does not block, so the wait stays on this thread and needs no second
    // one.
    user_input::WaitFor([&] { return !(answer = Answer()).empty(); }, "the screen reader to find " + what,
                        user_input::kPatience + std::chrono::seconds(5));
    if (answer != "found") ADD_FAILURE() << "the screen reader found no " << what;
    return answer == "found";
}

bool AccessiblePresser::Find(const std::string& name) {
    return FindBy("find " + name, "button " + name);
}

bool AccessiblePresser::FindMenuItem(const std::string& name) {
    return FindBy("menu " + name, "menu item " + name);
}

bool AccessiblePresser::FindField(const std::string& name) {
    return FindBy("field " + name, "field " + name);
}

bool AccessibleClassMade(const char* name) {
    const GType type = g_type_from_name(name);
    // A type can be registered before its class exists. g_type_class_peek returns null until the
    // class has been made and, unlike g_type_class_ref, does not make it, so asking does not
    // change the result.
    return type != 0 && g_type_class_peek(type) != nullptr;
}

bool AccessiblePresser::Within(const std::string& title) {
    return FindBy("within " + title, "window " + title);
}

bool AccessiblePresser::FindAt(const wxPoint& at) {
    return FindBy("at " + std::to_string(at.x) + " " + std::to_string(at.y),
                  "object at " + std::to_string(at.x) + "," + std::to_string(at.y));
}

bool AccessiblePresser::FindRole(const std::string& role) {
    return FindBy("role " + role, role);
}

bool AccessiblePresser::FindRoleLater(const std::string& role) {
    return m_reader.Say("role " + role + "\n");
}

bool AccessiblePresser::FindWindow() {
    return FindBy("window", "window");
}

bool AccessiblePresser::SetCaret(int offset) {
    return m_reader.Say("caret " + std::to_string(offset) + "\n");
}

bool AccessiblePresser::SelectText(int start, int end) {
    return m_reader.Say("textselect " + std::to_string(start) + " " + std::to_string(end) + "\n");
}

bool AccessiblePresser::SetExtents(const wxRect& extents) {
    return m_reader.Say("extents " + std::to_string(extents.x) + " " + std::to_string(extents.y) + " " +
                        std::to_string(extents.width) + " " + std::to_string(extents.height) + "\n");
}

bool AccessiblePresser::SetText(const std::string& text) {
    return m_reader.Say("text " + text + "\n");
}

bool AccessiblePresser::InsertText(int position, const std::string& text) {
    return m_reader.Say("insert " + std::to_string(position) + " " + text + "\n");
}

bool AccessiblePresser::DeleteText(int start, int end) {
    return m_reader.Say("delete " + std::to_string(start) + " " + std::to_string(end) + "\n");
}

bool AccessiblePresser::Select(int index) {
    return m_reader.Say("select " + std::to_string(index) + "\n");
}

bool AccessiblePresser::SetValue(double value) {
    // std::to_string writes six decimals: 0.5 goes out as "0.500000", and a value below 0.0000005
    // as zero.
    return m_reader.Say("value " + std::to_string(value) + "\n");
}

bool AccessiblePresser::Press() {
    return m_reader.Say("press\n");
}

std::vector<AccessiblePresser::ReadChild> AccessiblePresser::Children() {
    std::vector<ReadChild> read;
    if (!m_reader.Say("children\n")) {
        ADD_FAILURE() << "the screen reader did not start";
        return read;
    }
    // The reader asks, the program answers on this thread.
    bool ended = false;
    // The lambda runs repeatedly while the lines arrive, so `read` and `ended` live outside it and
    // add up over its calls.
    user_input::WaitFor(
        [&] {
            for (std::string line = Answer(); !line.empty() && !ended; line = Answer()) {
                ended = line == "end";
                // Past the seven characters of "child: ". For "child: sx Two words" the blank is
                // at 9, the flags are "sx" and the name is "Two words", so a name may hold blanks.
                // For "end" the search starts beyond the text and finds nothing.
                const size_t blank = line.find(' ', 7);
                if (ended || line.rfind("child: ", 0) != 0 || blank == std::string::npos) continue;
                const std::string flags = line.substr(7, blank - 7);
                // The letters fill ReadChild in its order: s selected, x expandable, e expanded, v
                // showing.
                read.push_back({line.substr(blank + 1), flags.find('s') != std::string::npos,
                                flags.find('x') != std::string::npos, flags.find('e') != std::string::npos,
                                flags.find('v') != std::string::npos});
            }
            return ended;
        },
        "the screen reader to read the children", user_input::kPatience + std::chrono::seconds(5));
    return read;
}

bool AccessiblePresser::Focus() {
    return m_reader.Say("focus\n");
}

// The reader's own complaints (a window gone while it read) are not the program's.
AccessibleWalker::AccessibleWalker(std::chrono::seconds budget)
    : m_reader({"walk", std::to_string(getpid()), "100000"}, true), m_deadline(Clock::now() + budget) {
    if (!m_reader.Running()) ADD_FAILURE() << "the screen reader did not start";
}

std::string AccessibleWalker::Earlier() const {
    std::string took;
    for (const auto& answer : m_took)
        took += (took.empty() ? "" : ", ") + std::to_string(answer.count()) + " ms";
    return took.empty() ? "no earlier question" : "the earlier questions took " + took;
}

bool AccessibleWalker::CaughtUp() {
    if (!m_reader.Running()) {
        ADD_FAILURE() << "the screen reader is gone (" << Earlier() << ")";
        return false;
    }
    const auto asked = Clock::now();
    // The questions share one deadline, and each gets what is left of it in whole seconds, between
    // 1 and 60: 75 s left gives 60, 12.7 s gives 12, and a deadline already past still gives 1.
    const auto limit = std::clamp(std::chrono::floor<std::chrono::seconds>(m_deadline - asked),
                                  std::chrono::seconds(1), kCatchUpLimit);
    // Built before this question's own time is recorded, so the text lists the earlier ones alone.
    const std::string what =
        "the screen reader to read the objects of the program's events so far (" + Earlier() + ")";
    if (!m_reader.Say("\n")) {
        ADD_FAILURE() << "the screen reader takes no questions";
        return false;
    }
    std::string said;
    m_reader.TakeWhileAnswering(
        [&] { said = FirstLine(m_reader.Output(), what, limit + std::chrono::seconds(5)); }, what, limit);
    m_took.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked));
    if (said == "caught up") return true;
    // A reader ended for being late is no longer running here, so this text is for one that gave
    // another line or whose output ended.
    if (m_reader.Running()) ADD_FAILURE() << "the screen reader said \"" << said << "\" for " << what;
    // Makes the next call fail at its first check instead of waiting on a reader that is out of
    // step.
    m_reader.Stop();
    return false;
}

ComingAndGoingReaders::ComingAndGoingReaders()
    : m_reader({"come-and-go", std::to_string(getpid()), "0.2"}, true) {
    if (!m_reader.Running()) ADD_FAILURE() << "the screen readers did not start";
}

// Unlike ReaderProcess::Stop, this asks the readers to finish and takes their count before the
// destructor ends the process. "visits: 12 found: 11" gives started 12 and found 11.
ComingAndGoingReaders::Visits ComingAndGoingReaders::Stop() {
    Visits visits;
    if (!m_reader.Say("\n")) return visits;
    std::string said;
    const std::string what = "the screen readers to finish";
    m_reader.TakeWhileAnswering(
        [&] { said = FirstLine(m_reader.Output(), what, user_input::kPatience + std::chrono::seconds(10)); },
        what);
    if (std::sscanf(said.c_str(), "visits: %d found: %d", &visits.started, &visits.found) != 2)
        ADD_FAILURE() << "the screen readers said: " << said;
    return visits;
}

namespace {

void HoldScrollBars(GtkWidget* widget, std::vector<void*>& held) {
    // gtk_widget_get_accessible returns an object the widget owns, so a reference of our own is
    // needed to keep it beyond the widget.
    if (GTK_IS_SCROLLBAR(widget)) held.push_back(g_object_ref(gtk_widget_get_accessible(widget)));
    if (!GTK_IS_CONTAINER(widget)) return;
    // Every child, the toolkit's own inner ones included.
    gtk_container_forall(
        GTK_CONTAINER(widget),
        [](GtkWidget* child, gpointer into) {
            // The callback is a plain C function pointer and can capture nothing, so the vector
            // travels through the user data pointer.
            HoldScrollBars(child, *static_cast<std::vector<void*>*>(into));
        },
        &held);
}

}  // namespace

HeldScrollBars::HeldScrollBars(wxWindow& window) {
    HoldScrollBars(window.GetHandle(), m_held);
}

HeldScrollBars::~HeldScrollBars() {
    // Gives back the one reference taken for each entry by HoldScrollBars.
    for (void* object : m_held) g_object_unref(object);
}

void HeldScrollBars::AskValues() const {
    for (void* object : m_held) {
        // An object that does not offer ATK's value interface is passed over, as the calls below
        // need it.
        if (!ATK_IS_VALUE(object)) continue;
        AtkValue* value = ATK_VALUE(object);
        // The older question too, which readers and bridges still ask.
        GValue current = G_VALUE_INIT;
        // The call is deprecated in ATK, and the macros silence the warning for it alone. The
        // GValue starts out zeroed, so G_IS_VALUE tells afterwards whether it was filled and has
        // to be unset.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        atk_value_get_current_value(value, &current);
        G_GNUC_END_IGNORE_DEPRECATIONS
        if (G_IS_VALUE(&current)) g_value_unset(&current);
        // The answers are thrown away: asking is the point. `text` belongs to the caller and is
        // freed; it starts as null, which g_free accepts, in case none is given.
        gdouble number = 0;
        gchar* text = nullptr;
        atk_value_get_value_and_text(value, &number, &text);
        g_free(text);
    }
}
