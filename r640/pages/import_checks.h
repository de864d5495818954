// The check of values an import runs: every value given for the project's
// parameter table as the group pages take it (page seams, group tables), for
// the project's model, without a link.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>

#include "shared/pages/stored_values.h"

namespace r640 {

class CR640Doc;

// Why the project cannot hold `values` (by group and entry position, in the
// shape of the project's model), by (group index, entry position).
std::map<std::pair<size_t, size_t>, std::string> ProjectValueFaults(const CR640Doc& project,
                                                                    const GivenValues& values);

}  // namespace r640
