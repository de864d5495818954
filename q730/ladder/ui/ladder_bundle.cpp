/*
 * Builds the table that pairs each ladder dialog's resource name with the names of the controls
 * its code needs. The names come from the constants of the dialog classes, so the table and the
 * lookups share one spelling, and a renamed control is changed in one place. The status tool's
 * names are gathered by loops through its accessors, while the other dialogs' names are written
 * out. A control added to a dialog must therefore also be added to its row here.
 */
#include "q730/ladder/ui/ladder_bundle.h"

#include "q730/ladder/ui/analog_set_dlg.h"
#include "q730/ladder/ui/drive_status_dlg.h"
#include "q730/ladder/ui/element_edit_dlg.h"
#include "q730/ladder/ui/find_replace_dlgs.h"
#include "q730/ladder/ui/input_status_tool.h"
#include "q730/ladder/ui/ladder_dialogs.h"
#include "q730/ladder/ui/ladder_print_dlgs.h"
#include "q730/ladder/ui/symbol_list_dlg.h"

namespace q730 {

// The names are pointers to strings with static storage, so they stay valid after the function
// returns.
std::vector<BundleDialog> LadderBundleDialogs() {
    // Ends up with 23 names: the 8 inputs first, then the 15 relays. Inputs that take no action
    // are included, because the dialog looks up their buttons as well.
    std::vector<const char*> lamps;
    for (int n = 1; n <= CInputStatusToolDlg::kInputs; ++n)
        lamps.push_back(CInputStatusToolDlg::InputControl(n));
    for (int n = 1; n <= CInputStatusToolDlg::kRelays; ++n)
        lamps.push_back(CInputStatusToolDlg::RelayControl(n));
    // Elements of control arrays are listed by index, so an array that grows needs its new index
    // here too. The standard buttons appear as "wxID_OK" and "wxID_CANCEL" because XRC maps these
    // names to the stock ids, and those ids are what the dialogs bind their handlers to.
    return {
        {CInputStatusToolDlg::kResource, lamps},
        // Its edits take the places of unknown controls, looked up by name when attached.
        {CAnalogSetDlg::kResource, {}},
        {CDriveStatusDlg::kResource,
         {CDriveStatusDlg::kValueControls[0], CDriveStatusDlg::kValueControls[1],
          CDriveStatusDlg::kValueControls[2], CDriveStatusDlg::kValueControls[3],
          CDriveStatusDlg::kValueControls[4], CDriveStatusDlg::kValueControls[5],
          CDriveStatusDlg::kValueControls[6], CDriveStatusDlg::kValueControls[7],
          CDriveStatusDlg::kValueControls[8], CDriveStatusDlg::kErrorControl, CDriveStatusDlg::kRunControl,
          CDriveStatusDlg::kDirectionControl}},
        {CEditContactDlg::kResource,
         {CEditContactDlg::kTabControl, CEditContactDlg::kGroupControl, CEditContactDlg::kLetterControl,
          CEditContactDlg::kRangeControl, CEditContactDlg::kNumberControl, CEditContactDlg::kOpenControl,
          CEditContactDlg::kClosedControl, "wxID_OK", "wxID_CANCEL"}},
        {CCommentDlg::kResource,
         {CCommentDlg::kLineControls[0], CCommentDlg::kLineControls[1], CCommentDlg::kLineControls[2],
          CCommentDlg::kLineControls[3], "wxID_OK", "wxID_CANCEL"}},
        {CLadderPrintDlg::kResource,
         {CLadderPrintDlg::kTitleControl, CLadderPrintDlg::kMarksControl, CLadderPrintDlg::kCommentsControl,
          CLadderPrintDlg::kBlocksControl, CLadderPrintDlg::kSymbolsControl, CLadderPrintDlg::kFromControl,
          CLadderPrintDlg::kToControl, CLadderPrintDlg::kPrintButton, "wxID_OK", "wxID_CANCEL"}},
        {CLadderTitleDlg::kResource,
         {CLadderTitleDlg::kTextControls[0], CLadderTitleDlg::kTextControls[1],
          CLadderTitleDlg::kTextControls[2], CLadderTitleDlg::kTextControls[3],
          CLadderTitleDlg::kTextControls[4], CLadderTitleDlg::kTextControls[5],
          CLadderTitleDlg::kTextControls[6], CLadderTitleDlg::kTextControls[7],
          CLadderTitleDlg::kPagesControl, "wxID_OK", "wxID_CANCEL"}},
        {CFindDlg::kResource,
         {CFindDlg::kByElement, CFindDlg::kBySymbol, CFindDlg::kElementText, CFindDlg::kSymbolText,
          CFindDlg::kUp, CFindDlg::kDown, CFindDlg::kFindNext, CFindDlg::kFindAll, CFindDlg::kSmallEdge,
          CFindDlg::kResultList, "wxID_CANCEL"}},
        {CReplaceDlg::kResource,
         {CReplaceDlg::kFindText, CReplaceDlg::kNewText, CReplaceDlg::kUp, CReplaceDlg::kDown,
          CReplaceDlg::kAll, CReplaceDlg::kReplaceAll, "wxID_OK", "wxID_CANCEL"}},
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
