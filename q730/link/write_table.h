// The write table: the texts that one write of all groups hands to the group
// writers, group GG's values at GG x 100 plus the entry's position, and the
// firmware-dependent limits that the whole table must pass before anything of
// the parameters is sent.
#pragma once

#include <string>
#include <vector>

#include "q730/link/transfer_types.h"

namespace q730 {

class CQ730Doc;
class DriveSession;

class WriteTable {
public:
    // The 100 texts of group number 0 to 24 (group 19 and group 15 stay empty).
    GroupValues& Group(int group) { return m_groups.at(static_cast<size_t>(group)); }
    const GroupValues& Group(int group) const { return m_groups.at(static_cast<size_t>(group)); }
    // The text at a table index (group x 100 + position); empty outside the table.
    const std::string& At(int index) const;

private:
    // Group numbers 0 to 24, on the heap (2500 texts).
    std::vector<GroupValues> m_groups = std::vector<GroupValues>(25);
};

// The table index of parameter GG-NN: GG x 100 (groups 1 to 18 and 20 to 24,
// else 0) plus the number of parameters GG-00 to GG-(NN-1) the project has.
int WriteTableIndex(const CQ730Doc& document, int group, int number);

// Copies every set value of the project but group 15's into the table, the
// bit patterns of groups 03, 08, 10 and 16 and the dates and times of group 16
// as the numbers their registers take. False, with the last-error text naming
// the parameter, for such a text that is no date, time or digit form.
bool BuildWriteTable(DriveSession& session, WriteTable& table);

// The limits that the drive's firmware version (and control mode and model
// variant) put on some parameters, in a fixed order; the first that a text
// breaks sets the last-error text (the parameter and its range, or the value
// the version keeps) and the result is false.
bool CheckWriteTable(DriveSession& session, const WriteTable& table);

}  // namespace q730
