// The transfer tables of the parameter groups: per group its read plan and
// its write plans by control mode.
#pragma once

#include <string>
#include <vector>

#include "q730/link/transfer_types.h"

namespace q730 {

const GroupTransfer& Group00Transfer();
const GroupTransfer& Group01Transfer();
const GroupTransfer& Group02Transfer();
const GroupTransfer& Group03Transfer();
const GroupTransfer& Group04Transfer();
const GroupTransfer& Group05Transfer();
const GroupTransfer& Group06Transfer();
const GroupTransfer& Group07Transfer();
const GroupTransfer& Group08Transfer();
const GroupTransfer& Group09Transfer();
const GroupTransfer& Group10Transfer();
const GroupTransfer& Group11Transfer();
const GroupTransfer& Group12Transfer();
const GroupTransfer& Group13Transfer();
const GroupTransfer& Group14Transfer();
const GroupTransfer& Group15Transfer();
const GroupTransfer& Group16Transfer();
const GroupTransfer& Group17Transfer();
const GroupTransfer& Group18Transfer();
const GroupTransfer& Group20Transfer();
const GroupTransfer& Group21Transfer();
const GroupTransfer& Group22Transfer();
const GroupTransfer& Group23Transfer();
const GroupTransfer& Group24Transfer();

// The group 13 page's own write: the group's registers one at a time, and
// 13-08 besides unless it is 0 or 1.
const WritePlan& Group13BlockPlan();

// The motor values of group 02 that group 17 shows while its tuning values are
// not valid: 02-01, 02-03 to 02-07 and 02-19 as texts, appended in that order.
// Three requests; false at the first failed one, with the last-error text set.
bool ReadGroup02Texts(DriveSession& session, int station, std::vector<std::string>& texts);

// The tables of a group number; nullptr for a number without a group (19, above 24).
const GroupTransfer* FindGroupTransfer(int group);

}  // namespace q730
