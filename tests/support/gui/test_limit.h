// The time the test runner gives the running test before it ends it without a
// word: tests/CMakeLists.txt sets FERROWEN_TEST_LIMIT to each test's
// time-out. Waits that span a whole test (a screen reader's questions, the
// watch that prints a hanging test's stacks) end within it and say what they
// waited for.
#pragma once

#include <chrono>
#include <cstdlib>

inline std::chrono::seconds TestTimeLimit() {
    const char* limit = std::getenv("FERROWEN_TEST_LIMIT");
    const long seconds = limit ? std::strtol(limit, nullptr, 10) : 0;
    return std::chrono::seconds(seconds > 0 ? seconds : 120);
}

// What is left of the limit once the program has started and before it has
// closed: the part of a test's time its steps may take.
inline std::chrono::seconds TestStepsLimit() {
    return TestTimeLimit() - std::chrono::seconds(20);
}
