// The launcher's resource bundle "Z7ozi" beside the program: its strings, its
// dialogs and menu, its window picture.
#pragma once

#include <string>
#include <vector>

#include "shared/ui/resource_bundle.h"

namespace launcher {

// Command numbers of the launcher's menu.
constexpr int kCmdLink = 32776;
constexpr int kCmdLinkSaved = 32777;

// ProgramFolder() + "Z7ozi/".
std::string LauncherBundleFolder();
// Loads the bundle and gives the menu items their command numbers. False,
// with the reason, when it is missing or damaged.
bool LoadLauncherBundle(const std::string& folder, std::string* error);
// The dialogs of the bundle and the controls the code looks up in them.
std::vector<BundleDialog> LauncherBundleDialogs();
// The window picture, bitmap 131, of the bundle in `folder`.
std::string BackgroundPicturePath(const std::string& folder);

}  // namespace launcher
