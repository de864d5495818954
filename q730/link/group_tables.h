// The transfer tables of the parameter groups: per group its read plan and
// its write plans by control mode.
#pragma once

#include "q730/link/transfer_types.h"

const GroupTransfer& Group00Transfer();
const GroupTransfer& Group01Transfer();
const GroupTransfer& Group02Transfer();
const GroupTransfer& Group03Transfer();
const GroupTransfer& Group04Transfer();
const GroupTransfer& Group05Transfer();
const GroupTransfer& Group06Transfer();

// The tables of a group number; nullptr for a group that has none yet.
const GroupTransfer* FindGroupTransfer(int group);
