// The check of values an import runs: every value of the project's parameter
// table as the group pages take it (page_seams, group tables), for the
// project's model and the drive facts the pages see, without touching a link.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "q730/document/param_types.h"

namespace q730 {

class CQ730Doc;
struct DriveState;

// Why the project cannot hold values of `groups` (a table of the project's
// shape), by (group index, entry position): their set values, or with
// `factory` their factory settings. `state` gives the model and drive facts.
std::map<std::pair<size_t, size_t>, std::string> ProjectValueFaults(const CQ730Doc& project,
                                                                    const std::vector<ParamGroup>& groups,
                                                                    bool factory, const DriveState& state);

}  // namespace q730
