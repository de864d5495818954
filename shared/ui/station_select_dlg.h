// The station selection dialog (dialog 284): which station of the current link
// a command addresses. Every command that reads from or writes to one drive
// asks it first. It belongs to the window DialogParent(parent) gives
// (top_windows.h), so that it opens over the window the user acted in.
#pragma once

#include <wx/ctrlsub.h>
#include <wx/dialog.h>

#include "shared/link/station_list.h"

class CStationSelectDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_STATION_SELECT";
    static constexpr const char* kStationControl = "IDC_STATION";

    // The stations of the link; `refusalText` says why OK is refused when the
    // combo names none of them.
    CStationSelectDlg(wxWindow* parent, const StationList& stations, int refusalText);
    int DoModal() { return ShowModal(); }

    // The chosen station after OK; -1 before.
    int m_nStation = -1;
    // A combo box that also takes a typed station, or a choice of the
    // stations alone, as the program's resource makes it.
    wxControlWithItems* m_station = nullptr;

private:
    void OnOK(wxCommandEvent& event);

    StationList m_stations;
    int m_refusalText;
};
