// The dialogs of the R640 list's printing, exchange and model select in the
// R640 bundle, and the controls the code looks up in each.
#pragma once

#include <vector>

#include "shared/ui/resource_bundle.h"

namespace r640 {

std::vector<BundleDialog> PrintBundleDialogs();

}  // namespace r640
