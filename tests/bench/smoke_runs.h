// How often a benchmark of a fixed number of runs runs. The test suite's smoke
// run (FERROWEN_BENCH_SMOKE set, tests/bench/CMakeLists.txt) shows that a
// benchmark still works and does what it names, which one run shows as well as
// many: it runs `smokeRuns` times, once unless the runs after the first take
// another path. A measurement runs `runs` times.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

inline int64_t SmokeOr(int64_t runs, int64_t smokeRuns = 1) {
    return std::getenv("FERROWEN_BENCH_SMOKE") != nullptr ? smokeRuns : runs;
}

// The values a benchmark runs over (line speeds, say): all of them in a
// measurement, the first alone in the smoke run.
inline std::vector<int64_t> SmokeOrFirst(std::vector<int64_t> values) {
    if (std::getenv("FERROWEN_BENCH_SMOKE") != nullptr && !values.empty()) values.resize(1);
    return values;
}
