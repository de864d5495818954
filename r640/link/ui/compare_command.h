// The R640 Compare command: the choice of the two compared values (dialog
// 188), for the kinds that compare read values the station to read (dialog
// 172) and a read of the whole drive, then the list of the differences
// (dialog 193), which the caller keeps and shows again on the next Compare.
#pragma once

#include <functional>
#include <string>

#include "r640/document/r640_doc.h"
#include "r640/link/drive_session.h"
#include "r640/link/param_transfer.h"
#include "shared/base/param_compare.h"

class CCompareDlg;
class wxPrintDialogData;
class wxWindow;

namespace r640 {

// The comparison's texts in the R640 bundle (strings-compare.txt).
inline constexpr int kStrComparePageLine = 64300;
inline constexpr int kStrCompareNotSaved = 64301;
inline constexpr CompareStrings kR640CompareStrings = {
    61556, 61542, 61447, 61557, 61557, 61558, 61523, kStrComparePageLine, 61578, 61574, kStrCompareNotSaved,
};

// Runs the command over the linked fields of `session` (offline only the
// factory and set values are compared). `dialog` is the view's comparison
// dialog: created (owned by `parent`) the first time, filled again after.
// A failed drive read shows its one message and leaves the document and the
// dialog as they were; after a failure that may have lost the drive, the
// message ends with what `lineFailureNote` gives (the stations a check of the
// link then dropped). True when the differences are shown.
bool RunCompareCommand(wxWindow* parent, CR640Doc& document, DriveSession& session, CParamTransfer& transfer,
                       wxPrintDialogData* printData, CCompareDlg*& dialog,
                       const std::function<std::string()>& lineFailureNote = {});

}  // namespace r640
