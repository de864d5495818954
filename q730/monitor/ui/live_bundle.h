// The live drive windows' dialogs in the resource bundle and the controls the
// code looks up in them.
#pragma once

#include <vector>

#include "shared/ui/resource_bundle.h"

namespace q730 {

std::vector<BundleDialog> LiveBundleDialogs();

}  // namespace q730
