// The R640's profile of the page engine: row buttons from 1005 and labels
// from 1015, the steps of a single-row write in the order of its pages, its
// message numbers, and the drive checks of its group transmit.
#pragma once

#include "shared/pages/group_table.h"
#include "shared/pages/page_profile.h"

namespace r640 {

const PageProfile& R640PageProfile();
const GroupProfile& R640GroupProfile();

}  // namespace r640
