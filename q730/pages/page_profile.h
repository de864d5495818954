// The Q730's profile of the page engine: window ids from 1145 and 1290, the
// steps of a single-row write in the order of its pages, its message numbers
// and voltage classes, and the drive checks of its group transmit.
#pragma once

#include "shared/pages/group_table.h"
#include "shared/pages/page_profile.h"

namespace q730 {

const PageProfile& Q730PageProfile();
const GroupProfile& Q730GroupProfile();

// 0: the low voltage class (model codes 1 to 18), 1: the high class (33 to
// 58), -1: neither.
int VoltageClassOf(int modelCode);

}  // namespace q730
