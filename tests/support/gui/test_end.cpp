// A GUI test's end at its first fatal failure (test_end.h).
#include "support/gui/test_end.h"

#include <glib.h>
#include <wx/evtloop.h>

#include <atomic>
#include <exception>
#include <map>
#include <thread>

namespace test_end {
namespace {

// The test that runs, as the listener was told: GoogleTest's own answer
// takes a lock that it holds while it tells the listener of a failure.
std::atomic<const ::testing::TestInfo*> g_running = nullptr;
std::thread::id g_testThread;  // the thread that runs the test and its windows
// The test that met a fatal failure: a thread of the test's own may record one.
std::atomic<const ::testing::TestInfo*> g_ending = nullptr;
const ::testing::TestInfo* g_ended = nullptr;    // the test whose end actions ran
const ::testing::TestInfo* g_unwound = nullptr;  // the test that has unwound since
int g_calledBack = 0;

std::map<const void*, std::function<void()>>& AtEndActions() {
    static std::map<const void*, std::function<void()>> actions;
    return actions;
}

const ::testing::TestInfo* Running() {
    return g_running;
}

// The end actions run on the test's thread, which owns what they end: at
// the failure, or where that thread next asks whether the test ends.
void RunEndActions() {
    const ::testing::TestInfo* test = g_ending;
    if (!test || test != Running() || g_ended == test || std::this_thread::get_id() != g_testThread) return;
    g_ended = test;
    const auto actions = AtEndActions();
    for (const auto& [owner, end] : actions) end();
}

void Begin() {
    const ::testing::TestInfo* test = Running();
    if (!test) return;
    g_ending = test;
    RunEndActions();
}

// The test's own code: no event of the toolkit or the program is being
// handled below it (no event loop runs, GLib dispatches nothing, no pump of
// the test's is under way) and nothing unwinds already.
bool InTestsOwnCode() {
    return g_calledBack == 0 && !wxEventLoopBase::GetActive() && g_main_depth() == 0 &&
           std::uncaught_exceptions() == 0;
}

class EndAtFatalFailure : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override {
        g_running = &test;
        g_testThread = std::this_thread::get_id();
    }
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.fatally_failed()) Begin();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { g_running = nullptr; }
};

}  // namespace

::testing::TestEventListener* NewListener() {
    return new EndAtFatalFailure;
}

void WaitedInVain(const std::string& what, std::chrono::seconds limit, std::source_location where) {
    const std::string text = "waited " + std::to_string(limit.count()) + " s in vain for " + what;
    GTEST_MESSAGE_AT_(where.file_name(), static_cast<int>(where.line()), text.c_str(),
                      ::testing::TestPartResult::kFatalFailure);
}

bool Ending() {
    const ::testing::TestInfo* test = Running();
    if (!test || g_ending != test || g_unwound == test) return false;
    RunEndActions();
    return true;
}

bool EndsHere() {
    if (!Ending()) return false;
    if (InTestsOwnCode()) {
        g_unwound = Running();
        throw ::testing::AssertionException(::testing::TestPartResult(
            ::testing::TestPartResult::kFatalFailure, __FILE__, __LINE__, "the test ends at its failure"));
    }
    return true;
}

void Unwound() {
    if (Ending()) g_unwound = Running();
}

void AtEnd(const void* owner, std::function<void()> end) {
    if (end)
        AtEndActions()[owner] = std::move(end);
    else
        AtEndActions().erase(owner);
}

CalledBack::CalledBack() {
    ++g_calledBack;
}

CalledBack::~CalledBack() {
    --g_calledBack;
}

}  // namespace test_end
