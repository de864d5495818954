// The Q730 configurator's resource bundle: loaded with the names of its
// commands, and the list of its dialogs for the bundle check.
#pragma once

#include <string>
#include <vector>

#include "shared/ui/resource_bundle.h"

namespace q730 {

// Loads the bundle folder with the command table's names.
bool LoadShellBundle(const std::string& folder, std::string* error);

// Every dialog of the program's bundle and the controls the code looks up in it.
std::vector<BundleDialog> ShellBundleDialogs();

}  // namespace q730
