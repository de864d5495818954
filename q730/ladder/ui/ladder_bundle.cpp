#include "q730/ladder/ui/ladder_bundle.h"

#include "q730/ladder/ui/element_edit_dlg.h"
#include "q730/ladder/ui/ladder_dialogs.h"
#include "q730/ladder/ui/symbol_list_dlg.h"

namespace q730 {

std::vector<BundleDialog> LadderBundleDialogs() {
    return {
        {CEditContactDlg::kResource,
         {CEditContactDlg::kTabControl, CEditContactDlg::kGroupControl, CEditContactDlg::kLetterControl,
          CEditContactDlg::kRangeControl, CEditContactDlg::kNumberControl, CEditContactDlg::kOpenControl,
          CEditContactDlg::kClosedControl, "wxID_OK", "wxID_CANCEL"}},
        {CCommentDlg::kResource,
         {CCommentDlg::kLineControls[0], CCommentDlg::kLineControls[1], CCommentDlg::kLineControls[2],
          CCommentDlg::kLineControls[3], "wxID_OK", "wxID_CANCEL"}},
        // The editor's pages are panels; its GUI test opens each of them.
        {CElementEditDlg::kResource, {CElementEditDlg::kTabControl, "wxID_OK", "wxID_CANCEL"}},
        // The list itself stands in the bundle as a placeholder that the
        // dialog fills; its GUI test shows it.
        {CSymbolListDlg::kResource,
         {CSymbolListDlg::kKindControl, CSymbolListDlg::kNamesControl, CSymbolListDlg::kNotesControl,
          CSymbolListDlg::kBothControl, CSymbolListDlg::kConfirmControl}},
    };
}

}  // namespace q730
