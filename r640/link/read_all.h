// Reading groups 00 to 13 of one station into a project table.
#pragma once

#include <functional>
#include <vector>

#include "r640/link/param_transfer.h"

namespace r640 {

// Reads every group into a scratch copy of `table`; the table takes the copy
// only when every group was read. False with the session's last-error text
// otherwise, the table unchanged. A read during which input came that no
// request asked for runs again; in doubt a second time, it fails with the
// text that says so. `first`, where given, runs before the groups in each
// round and is checked with them (a read whose answer the groups depend on).
bool ReadAllGroups(CParamTransfer& transfer, DriveSession& session, std::vector<ParamGroup>& table,
                   int station, const std::function<bool()>& first = {});

}  // namespace r640
