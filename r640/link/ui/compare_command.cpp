/*
 * Takes the Compare command from the choice of the two value sets to the list of differences.
 * ChooseStation is asked only for the kinds that read the drive, RunCompare fills the differences,
 * and the comparison dialog shows them. Cancelling either dialog ends the command before
 * RunCompare is called.
 */
#include "r640/link/ui/compare_command.h"

#include "r640/link/compare_flow.h"
#include "r640/link/register_helpers.h"
#include "r640/link/ui/station_dlgs.h"
#include "shared/base/ui_services.h"
#include "shared/ui/compare_dlg.h"

namespace r640 {

namespace {

// The station of a kind that reads the drive; false when the user cancels.
bool ChooseStation(wxWindow* parent, LinkFields& fields, int& station) {
    CReadStationDlg read(parent, fields.m_stations);
    if (read.DoModal() != wxID_OK) return false;
    station = read.m_nStation;
    // The choice also becomes the link's current station, and stays so when the compare then
    // fails.
    fields.m_nStation = station;
    return true;
}

}  // namespace

bool RunCompareCommand(wxWindow* parent, CR640Doc& document, DriveSession& session, CParamTransfer& transfer,
                       wxPrintDialogData* printData, CCompareDlg*& dialog,
                       const std::function<std::string()>& lineFailureNote) {
    LinkFields& fields = session.Fields();
    CCompareChoiceDlg choice(parent, fields.m_bLinked != 0);
    if (choice.DoModal() != wxID_OK) return false;
    const auto kind = static_cast<CompareKind>(choice.m_nKind);
    int station = fields.m_nStation;
    if (kind != CompareKind::FactoryAgainstSet && !ChooseStation(parent, fields, station)) return false;
    // Cleared first, so that a text left by an earlier command is not shown as this one's failure.
    // If RunCompare fails and leaves it empty, no message is shown here.
    fields.m_strLastError.clear();
    DifferenceList differences;
    if (!RunCompare(document, session, transfer, kind, station, differences)) {
        if (!fields.m_strLastError.empty()) {
            Ui().ShowMessage(
                WithLineFailureNote(fields.m_strLastError, session.LastExchange().errType, lineFailureNote),
                MessageKind::Error);
        }
        return false;
    }
    // The caller's pointer is passed by reference, so the dialog made here is found and filled
    // again on the next run.
    if (!dialog) {
        dialog = new CCompareDlg(parent, kR640CompareStrings, printData);
        dialog->m_textCodeWidth = 0;
    }
    dialog->ShowDifferences(std::move(differences), kind);
    dialog->CentreOnParent();
    dialog->Show();
    dialog->Raise();
    return true;
}

}  // namespace r640
