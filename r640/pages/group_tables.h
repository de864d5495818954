// The R640 group tables: for each group 00 to 13 and model family, the tabs
// and their pages, the start rows that open each tab, the validation of OK
// and of Transmit Group, and the texts the transmit gathers for the group's
// writer (CParamTransfer::WriteGroup00 ... 12, WriteGroup13Page).
#pragma once

#include "shared/pages/group_table.h"

namespace r640 {

// The group table of group 0 to 13; null for any other number.
const GroupTable* GroupTableOf(int group);
// The model family index of the group tables: 1 for model codes above 10000, else 0.
int FamilyIndexOf(int modelCode);
// Whether the table has the family's pages, each with its rows.
bool GroupPagesBuilt(const GroupTable& table, int family);

}  // namespace r640
