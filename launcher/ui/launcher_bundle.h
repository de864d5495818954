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
// The window system takes menu ids below 0x8000 only: the two link commands
// reach it lowered by 0x8000.
constexpr int kLinkMenuId = kCmdLink - 0x8000;
constexpr int kLinkSavedMenuId = kCmdLinkSaved - 0x8000;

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
