// The R640 program's station lists: stations 1 to 32, and its texts.
#pragma once

#include "shared/link/station_list.h"

namespace r640 {

inline constexpr int kStrStationEmpty = 61464;
inline constexpr StationListRules kStationRules{32, 61465, 61466, 61467};

}  // namespace r640
