/*
 * Ties the launcher's code to its resource bundle: where the folder is, which command number each
 * menu name gets, which dialogs and controls are looked up, and where the picture lies.
 */
#include "launcher/ui/launcher_bundle.h"

#include <wx/defs.h>

#include <algorithm>

#include "launcher/configurators.h"
#include "launcher/ui/about_dlg.h"
#include "launcher/ui/connect_dlg.h"
#include "shared/base/program_folder.h"

namespace launcher {

std::string LauncherBundleFolder() {
    return ProgramFile("Z7ozi/");
}

bool LoadLauncherBundle(const std::string& folder, std::string* error) {
    // The link commands go in by their lowered menu ids, 32776 - 32768 = 8 and 9, the same ids the
    // application binds its handlers to.
    static const std::vector<BundleCommandName> kCommands = {
        {"ID_FILE_OPEN", wxID_OPEN},         {"ID_APP_EXIT", wxID_EXIT},
        {"ID_APP_ABOUT", wxID_ABOUT},        {"ID_LINK", kLinkMenuId},
        {"ID_LINK_SAVED", kLinkSavedMenuId}, {"ID_START_R640", kCmdStartR640},
        {"ID_START_S950", kCmdStartS950},    {"ID_START_T820", kCmdStartT820},
        {"ID_START_Q730", kCmdStartQ730},
    };
    return LoadResourceBundle(folder, kCommands, error);
}

std::vector<BundleDialog> LauncherBundleDialogs() {
    std::vector<BundleDialog> dialogs = SharedBundleDialogs();
    // Of the shared dialogs only IDD_ERROR is kept; the launcher's own two follow.
    dialogs.erase(
        std::remove_if(dialogs.begin(), dialogs.end(),
                       [](const BundleDialog& d) { return std::string(d.resource) != "IDD_ERROR"; }),
        dialogs.end());
    dialogs.push_back({CAboutDlg::kResource, {"wxID_OK"}});
    dialogs.push_back({CConnectDlg::kResource, CConnectDlg::ControlNames()});
    return dialogs;
}

std::string BackgroundPicturePath(const std::string& folder) {
    // Plain joining, so `folder` must end with a slash, as in "Z7ozi/".
    return folder + "bitmaps/131.png";
}

}  // namespace launcher
