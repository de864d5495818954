// Runs an operation that reports success once per iteration of a benchmark.
#pragma once

#include <benchmark/benchmark.h>

// The benchmark fails at the first run that does not succeed: an operation
// that gave up early would otherwise be timed as if it had done its work.
template <class Operation>
void RunEachChecked(benchmark::State& state, const char* failure, Operation operation) {
    for (auto _ : state) {
        if (!operation()) {
            state.SkipWithError(failure);
            return;
        }
    }
}
