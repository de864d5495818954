#include "q730/shell/ui/shell_bundle.h"

#include "q730/shell/command_table.h"
#include "q730/shell/ui/about_dlg.h"
#include "q730/shell/ui/model_select_dlg.h"
#include "shared/ui/compare_dlg.h"
#include "shared/ui/exchange_format_dlg.h"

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
    dialogs.push_back({CCompareChoiceDlg::kResource,
                       {CCompareChoiceDlg::kFactorySetControl, CCompareChoiceDlg::kFactoryReadControl,
                        CCompareChoiceDlg::kSetReadControl, "wxID_OK", "wxID_CANCEL"}});
    dialogs.push_back(
        {CCompareDlg::kResource,
         {CCompareDlg::kListControl, CCompareDlg::kSaveControl, CCompareDlg::kPrintControl, "wxID_CANCEL"}});
    dialogs.push_back({CExchangeFormatDlg::kResource,
                       {CExchangeFormatDlg::kExcelControl, CExchangeFormatDlg::kCsvControl, "wxID_OK"}});
    return dialogs;
}

}  // namespace q730
