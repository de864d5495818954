#include "q730/shell/ui/shell_bundle.h"

#include "q730/ladder/ui/ladder_bundle.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/about_dlg.h"
#include "q730/shell/ui/model_select_dlg.h"

namespace q730 {

bool LoadShellBundle(const std::string& folder, std::string* error) {
    std::vector<BundleCommandName> names;
    for (const ShellCommand& command : ShellCommands())
        names.push_back({command.name, CommandWindowId(command.id)});
    return LoadResourceBundle(folder, names, error);
}

std::vector<BundleDialog> ShellBundleDialogs() {
    std::vector<BundleDialog> dialogs = SharedBundleDialogs();
    dialogs.push_back({CModelSelectDlg::kResource,
                       {CModelSelectDlg::kModelControl, CModelSelectDlg::kKindControl,
                        CModelSelectDlg::kDescriptionControl, "wxID_OK", "wxID_CANCEL"}});
    dialogs.push_back({CAboutDlg::kResource, {CAboutDlg::kLinkControl, "wxID_OK"}});
    for (BundleDialog& dialog : LadderBundleDialogs()) dialogs.push_back(std::move(dialog));
    return dialogs;
}

}  // namespace q730
