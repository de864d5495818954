// The check of values an import runs: every value given for the project's
// parameter table as the group pages take it (page seams, group tables), for
// the project's model and the drive facts the pages see, without a link.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>

#include "shared/pages/stored_values.h"

namespace q730 {

class CQ730Doc;
struct DriveState;

// Why the project cannot hold `values` (by group index and entry position,
// in the project's shape), by (group index, entry position). `state` gives
// the drive facts as last known.
std::map<std::pair<size_t, size_t>, std::string> ProjectValueFaults(const CQ730Doc& project,
                                                                    const GivenValues& values,
                                                                    const DriveState& state);

}  // namespace q730
