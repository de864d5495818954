// The graph monitor's dialogs in the R640 bundle (graph-dialogs.xrc) and the
// controls the code looks up in each, so that a test can check the bundle.
#pragma once

#include <vector>

#include "shared/ui/resource_bundle.h"

namespace r640 {

std::vector<BundleDialog> GraphBundleDialogs();

}  // namespace r640
