/*
 * Lists three dialogs by resource name, each with its controls, mostly through the dialog classes'
 * own constants, so a control renamed there changes here too. The exchange dialog is listed
 * without wxID_CANCEL, unlike the other two.
 */
#include "r640/shell/ui/print_bundle.h"

#include "r640/shell/ui/model_select_dlg.h"
#include "r640/shell/ui/print_title_dlg.h"
#include "shared/ui/exchange_format_dlg.h"

namespace r640 {

std::vector<BundleDialog> PrintBundleDialogs() {
    return {
        {CPrintTitleDlg::kResource,
         {CPrintTitleDlg::kTitleControl, CPrintTitleDlg::kDepartmentControl, CPrintTitleDlg::kNameControl,
          "wxID_OK", "wxID_CANCEL"}},
        {CExchangeFormatDlg::kResource,
         {CExchangeFormatDlg::kExcelControl, CExchangeFormatDlg::kCsvControl, "wxID_OK"}},
        {CModelSelectDlg::kResource,
         {CModelSelectDlg::kFrequencyControl, CModelSelectDlg::kModelControl,
          CModelSelectDlg::kDescriptionControl, "wxID_OK", "wxID_CANCEL"}},
    };
}

}  // namespace r640
