// The check of values an import runs: every value of the project's parameter
// table as the group pages take it (page seams, group tables), for the
// project's model, without touching a link.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "r640/document/param_types.h"

namespace r640 {

class CR640Doc;

// Why the project cannot hold values of `groups` (a table of the project's
// model), by (group index, entry position): their set values, or with
// `factory` their factory settings.
std::map<std::pair<size_t, size_t>, std::string> ProjectValueFaults(const CR640Doc& project,
                                                                    const std::vector<ParamGroup>& groups,
                                                                    bool factory);

}  // namespace r640
