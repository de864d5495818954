// The dialogs of the R640 link in the R640 bundle and the controls the code
// looks up in each, so that a test can check the bundle has every one.
#pragma once

#include <vector>

#include "shared/ui/resource_bundle.h"

namespace r640 {

inline constexpr int kStrStationNotChosen = 62761;
inline constexpr int kStrSearchIp = 62762;
inline constexpr int kStrSetIpFailed = 62763;
inline constexpr int kStrNotAnIpAddress = 62764;
inline constexpr int kStrLinkSuccessful = 62765;
inline constexpr int kStrNotAPortName = 62766;

std::vector<BundleDialog> LinkBundleDialogs();

}  // namespace r640
