// The group tables of the Q730's groups 05 to 13 (see group_tables.h).
#pragma once

#include "shared/pages/group_table.h"

namespace q730 {

extern const GroupTable kGroup05Table;
extern const GroupTable kGroup06Table;
extern const GroupTable kGroup07Table;
extern const GroupTable kGroup08Table;
extern const GroupTable kGroup09Table;
extern const GroupTable kGroup10Table;
extern const GroupTable kGroup11Table;
extern const GroupTable kGroup12Table;
extern const GroupTable kGroup13Table;

}  // namespace q730
