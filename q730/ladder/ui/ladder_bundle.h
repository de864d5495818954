// The ladder editor's dialogs of the resource bundle and the controls the
// code looks up in them, for the bundle check.
#pragma once

#include <vector>

#include "shared/ui/resource_bundle.h"

namespace q730 {

std::vector<BundleDialog> LadderBundleDialogs();

}  // namespace q730
