// A GUI test ends at its first fatal failure: a failed ASSERT, or a wait in
// vain (the program did not come to the state that the steps after it need,
// so they would act on a state nobody knows and wait out their own limits in
// turn, up to the test's time-out). The test unwinds from the next wait in
// its own code (GoogleTest takes the exception for a failure reported
// already); its fixture then closes the program as after any test. Code that
// the toolkit or the program calls back (a modal dialog's work, a timer, an
// event handled while the test waits) cannot unwind across the toolkit's C
// code: there every wait returns at once, the dialogs the test's script
// shows are closed, and the script's answers still waiting are dropped (they
// refer to the test's locals, which the unwinding ends), so that control
// comes back to the test's own code soon.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <source_location>
#include <string>

namespace test_end {

// Makes every fatal failure of a test end it so: for the GUI tests' main.
// Without it (a benchmark's process, which runs no test) a wait in vain
// only fails and returns, and nothing ends.
::testing::TestEventListener* NewListener();

// Records a wait in vain: a fatal failure at `where` that ends the test.
void WaitedInVain(const std::string& what, std::chrono::seconds limit,
                  std::source_location where = std::source_location::current());

// Whether the running test has met a fatal failure and has not unwound yet.
bool Ending();
// To be called by a wait before and while it waits: true, the wait is to
// return at once, when the test is ending; in the test's own code the test
// unwinds from here instead.
bool EndsHere();
// The program closes as the test ends: from here on the test unwinds no
// more (a fixture's tear-down and destructors wait as they always do).
void Unwound();

// What a test leaves running that must not outlive its end (a dialog
// script's answers): `end` runs once the test begins to end, while
// GoogleTest records the failure (it records no failure itself). An empty
// `end` withdraws `owner`'s.
void AtEnd(const void* owner, std::function<void()> end);

// Marks code that the toolkit or the program calls back while the test's
// code waits, for as long as it lives.
class CalledBack {
public:
    CalledBack();
    ~CalledBack();
    CalledBack(const CalledBack&) = delete;
    CalledBack& operator=(const CalledBack&) = delete;
};

}  // namespace test_end
