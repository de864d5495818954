/*
 * Answers value queries by reading the scan engine's tables at the moment of the call and
 * repacking the entry into the reader's structures. Nothing is cached, and the queries here do not
 * test whether the program is running. Table indexes count from 0, whereas ElementOn takes element
 * numbers from 1.
 */
#include "q730/ladder/scan_live_values.h"

#include <algorithm>
#include <cstdint>

#include "q730/ladder/elem_note.h"
#include "q730/ladder/ladder_scan.h"

namespace q730 {

namespace {

// The entry `index` of a block table, or a default one for an index the
// table does not have.
template <typename Table>
typename Table::value_type At(const Table& table, int index) {
    // The size is compared as a signed int so that a negative index is caught before the cast to
    // size_t.
    if (index < 0 || index >= static_cast<int>(table.size())) return {};
    return table[static_cast<size_t>(index)];
}

// Values beyond 32 bits stop at the limit instead of wrapping: 3000000000 becomes 2147483647.
int Clamped(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

BlockLiveValues::AsMdValues ArithValues(const ArithState& state) {
    return {state.result, Clamped(state.v1), Clamped(state.v2), Clamped(state.v3)};
}

}  // namespace

BlockLiveValues::TimerValues ScanLiveValues::Timer(int index) const {
    const TimerState state = At(m_engine.timers, index);
    return {state.value1, state.value2};
}

int ScanLiveValues::Counter(int index) const {
    return At(m_engine.counters, index).count;
}

BlockLiveValues::ComparatorValues ScanLiveValues::Comparator(int index) const {
    const ComparatorState state = At(m_engine.comparators, index);
    return {state.value, state.upper, state.lower};
}

BlockLiveValues::InverterValues ScanLiveValues::Inverter(int index) const {
    const InverterState state = At(m_engine.inverters, index);
    return {state.frequency1, state.frequency2};
}

BlockLiveValues::AsMdValues ScanLiveValues::As(int index) const {
    return ArithValues(At(m_engine.asBlocks, index));
}

BlockLiveValues::AsMdValues ScanLiveValues::Md(int index) const {
    return ArithValues(At(m_engine.mdBlocks, index));
}

bool ScanLiveValues::ElementOn(int kind, int number) const {
    // The kinds of the symbol list, I to F, as the engine's element letters.
    static constexpr char kLetters[] = {'I', 'Q', 'M', 'T', 'C', 'G', 'F'};
    if (kind < NoteKindI || kind > NoteKindF) return false;
    // The letter table relies on the kinds being consecutive in this order. Timer number 3 asks
    // for 'T' at index 2, and any state other than 1 counts as off.
    return m_engine.ElementState(kLetters[kind - NoteKindI], number - 1) == 1;
}

}  // namespace q730
