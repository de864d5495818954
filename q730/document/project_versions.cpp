/*
 * Turns the index a value had in a project file into its entry position in the current parameter
 * table. CurrentEntryPosition asks FindRule for the rule that fits the group, file version and
 * stored count, then tests the dropped indexes and after them the shift ranges. An index that no
 * rule or range touches keeps its position. Nothing is remembered between calls, so values can be
 * mapped in any order.
 */
#include "q730/document/project_versions.h"

#include <array>
#include <climits>

namespace q730 {

namespace {

constexpr int kUp = INT_MAX;  // a range "and up"

// Stored indexes from..to (inclusive) move by `add`.
struct Shift {
    int from;
    int to;
    int add;
};

struct VersionRule {
    int groupIndex;
    int minVersion;
    int maxVersion;
    int storedCount;  // 0: any count; else the rule holds only for files with that count
    // Ranges are in stored indexes and do not overlap within a rule; unused slots are zero-filled.
    // Under the first rule (group 0, version 0 or 1, 41 values) index 2 stays, 3 goes to 5, 8 to
    // 12 and 40 to 48, so positions 3, 4, 10, 11 and 29 to 32 receive no stored value.
    std::array<Shift, 5> shifts;
    std::array<int, 2> dropped;  // stored indexes read and dropped; -1 for none
};

constexpr std::array<int, 2> kNone = {-1, -1};

// Groups and versions without a rule keep their positions.
constexpr VersionRule kRules[] = {
    {0, 0, 1, 41, {{{3, 7, 2}, {8, 24, 4}, {25, 40, 8}}}, kNone},
    {0, 2, 2, 0, {{{3, 8, 1}, {9, 26, 3}, {27, kUp, 6}}}, kNone},
    {0, 3, 8, 0, {{{10, 27, 2}, {28, kUp, 5}}}, kNone},
    {0, 9, 15, 0, {{{10, 28, 1}, {29, kUp, 4}}}, kNone},
    {1, 0, 8, 0, {{{10, kUp, 1}}}, kNone},
    {3, 0, 1, 23, {{{13, 22, 4}}}, kNone},
    {3, 0, 1, 22, {{{13, 14, 4}, {15, 21, 5}}}, kNone},
    {3, 2, 5, 0, {{{13, 14, 4}, {15, kUp, 5}}}, kNone},
    {3, 6, 7, 0, {{{15, 16, 2}, {17, kUp, 3}}}, kNone},
    {3, 8, 8, 0, {{{15, kUp, 2}}}, kNone},
    {5, 0, 7, 0, {{{2, 33, 15}}}, kNone},
    {7, 0, 3, 0, {{{3, 22, 2}, {23, kUp, 3}}}, kNone},
    {7, 4, 21, 0, {{{25, kUp, 1}}}, kNone},
    {8, 0, 16, 0, {{{6, kUp, 1}}}, kNone},
    {9, 0, 8, 0, {{{5, kUp, 1}}}, kNone},
    {10, 0, 4, 0, {{{8, 13, 1}, {14, 17, 3}, {18, 27, 4}, {28, kUp, 7}}}, kNone},
    {10, 5, 15, 0, {{{8, 13, 1}, {14, 17, 3}, {18, kUp, 4}}}, kNone},
    {10, 16, 17, 0, {{{8, 13, 1}, {14, kUp, 3}}}, kNone},
    {11, 0, 7, 0, {{{13, 19, 1}, {20, 23, 2}, {24, 41, 10}, {42, kUp, 15}}}, kNone},
    {11, 8, 15, 0, {{{21, 24, 1}, {25, 42, 9}, {43, kUp, 14}}}, kNone},
    {11, 16, 17, 0, {{{21, 24, 1}, {25, 47, 4}, {48, kUp, 9}}}, kNone},
    {11, 18, 18, 0, {{{21, 24, 1}, {25, 47, 4}, {48, 48, 6}, {49, kUp, 8}}}, kNone},
    {11, 19, 22, 0, {{{21, 24, 1}, {25, kUp, 4}}}, kNone},
    {13, 0, 15, 0, {{{2, kUp, 1}}}, kNone},
    {21, 0, 1, 18, {{{11, 15, 1}, {16, 17, 2}}}, kNone},
    {21, 0, 1, 20, {}, {11, 17}},
    {21, 2, 7, 0, {{{11, 15, 1}, {16, kUp, 2}}}, kNone},
    {21, 8, 8, 0, {{{17, kUp, 1}}}, kNone},
    {22, 0, 6, 0, {{{20, 28, 2}, {29, 47, 8}, {48, kUp, 9}}}, kNone},
    {22, 7, 7, 0, {{{20, 28, 2}, {29, 29, 4}, {30, kUp, 7}}}, kNone},
    {22, 8, 15, 0, {{{20, 28, 2}, {29, kUp, 4}}}, kNone},
    {22, 16, 20, 0, {{{20, kUp, 1}}}, kNone},
};

// The first fit wins, but no two rules fit the same group, version and count, so the table's order
// does not matter as long as new rows keep that.
const VersionRule* FindRule(int version, int groupIndex, int storedCount) {
    for (const VersionRule& rule : kRules) {
        if (rule.groupIndex == groupIndex && version >= rule.minVersion && version <= rule.maxVersion &&
            (rule.storedCount == 0 || rule.storedCount == storedCount)) {
            return &rule;
        }
    }
    return nullptr;
}

}  // namespace

std::optional<int> CurrentEntryPosition(int version, int groupIndex, int storedCount, int storedIndex) {
    const VersionRule* rule = FindRule(version, groupIndex, storedCount);
    if (rule == nullptr) {
        return storedIndex;
    }
    // Dropping closes no gap: with index 11 dropped, 12 still maps to 12.
    for (int dropped : rule->dropped) {
        if (dropped == storedIndex) {
            return std::nullopt;
        }
    }
    // Returning at the first match moves an index once: 7 that became 9 is not moved again by the
    // range starting at 8.
    for (const Shift& shift : rule->shifts) {
        if (shift.add != 0 && storedIndex >= shift.from && storedIndex <= shift.to) {
            return storedIndex + shift.add;
        }
    }
    return storedIndex;
}

}  // namespace q730
