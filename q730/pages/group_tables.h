// The group tables of the Q730's groups 00 to 04: their tabs and start rows,
// the pages their OK and transmit check, what the transmit gathers, its gates,
// the steps before and after the group write, and the follow-up of group 01.
#pragma once

#include <string>

#include "shared/pages/group_table.h"

struct GroupCall;

namespace q730 {

extern const GroupTable kGroup00Table;
extern const GroupTable kGroup01Table;
extern const GroupTable kGroup02Table;
extern const GroupTable kGroup03Table;
extern const GroupTable kGroup04Table;

extern const GroupTable kGroup14Table;
extern const GroupTable kGroup15Table;
extern const GroupTable kGroup16Table;
extern const GroupTable kGroup17Table;
extern const GroupTable kGroup18Table;
extern const GroupTable kGroup20Table;
extern const GroupTable kGroup21Table;
extern const GroupTable kGroup22Table;
extern const GroupTable kGroup23Table;
extern const GroupTable kGroup24Table;

// Refuses, naming the mode, a transmit whose group writer has nothing to
// send in the drive's control mode.
bool HasWriteForMode(GroupCall& call);

// Before a group write of frequencies: the session's 01-02 from the
// project's set value of 01-02; false after a message when it is no number.
bool Take0102FromProject(GroupCall& call);

// After a group write of frequencies: names the frequencies the drive's
// limits kept back, a line break after the eleventh.
void ReportUnwrittenFrequencies(GroupCall& call);

// The table of a group index; null for an index outside the program's groups.
const GroupTable* GroupTableOf(int groupIndex);
// The same for the group indexes 14 to 23 (groups 14 to 24).
const GroupTable* GroupTableOf14To24(int groupIndex);

// The low three bits of a value as three "0"/"1" characters, bit 0 leftmost
// ("100" for 1, "011" for 6); the monitoring displays show drive states so.
std::string BitsToText3(int value);

}  // namespace q730
