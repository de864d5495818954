// Older project files held fewer parameters in some groups. This table moves
// a value stored at index i of a group to its entry position in the current
// parameter table.
#pragma once

#include <optional>

namespace q730 {

// The entry position of the value stored at `storedIndex` of the group at
// `groupIndex`, in a file of `version` whose group holds `storedCount` values;
// nothing when that file's value is to be dropped.
std::optional<int> CurrentEntryPosition(int version, int groupIndex, int storedCount, int storedIndex);

}  // namespace q730
