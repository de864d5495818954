// How often a benchmark of a fixed number of runs runs. The test suite's smoke
// run (FERROWEN_BENCH_SMOKE set, tests/bench/CMakeLists.txt) shows that a
// benchmark still works and does what it names, which one run shows as well as
// many: it runs `smokeRuns` times, once unless the runs after the first take
// another path. A measurement runs `runs` times.
#pragma once

#include <cstdint>
#include <cstdlib>

inline int64_t SmokeOr(int64_t runs, int64_t smokeRuns = 1) {
    return std::getenv("FERROWEN_BENCH_SMOKE") != nullptr ? smokeRuns : runs;
}
