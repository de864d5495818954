// The R640's station dialogs: Read (dialog 172) picks the one linked station
// a read addresses; Write (dialog 144) picks the stations of a write, or every
// drive at once. Neither talks to a drive; they hand the choice to the caller.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <string>

#include "shared/link/station_list.h"

namespace r640 {

class CReadStationDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_READ_STATION";
    static constexpr const char* kStationControl = "IDC_STATION";

    // The stations of the current link, offered in link order.
    CReadStationDlg(wxWindow* parent, const StationList& linked);
    int DoModal() { return ShowModal(); }

    int m_nStation = 0;  // the chosen station after OK
    wxChoice* m_station = nullptr;

private:
    void OnOK(wxCommandEvent& event);
    StationList m_linked;
};

class CWriteStationsDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_WRITE_STATIONS";
    static constexpr const char* kStationControl = "IDC_STATIONS";
    static constexpr const char* kSingleControl = "IDC_SINGLE";
    static constexpr const char* kAllControl = "IDC_ALL_INVERTER";

    // `stationText` is the station text of the current link, `linked` its stations.
    CWriteStationsDlg(wxWindow* parent, const StationList& linked, const std::string& stationText);
    int DoModal() { return ShowModal(); }

    // After OK: the stations to write; the single station 0 for "All Inverter".
    StationList m_stations;
    std::string m_strStation;
    int m_nMode = 0;  // 0 the typed stations, 1 every drive
    wxTextCtrl* m_stationEdit = nullptr;
    wxRadioButton* m_single = nullptr;
    wxRadioButton* m_all = nullptr;

private:
    void OnOK(wxCommandEvent& event);
    void OnStationTextChange(wxCommandEvent& event);
    void OnSingle(wxCommandEvent& event);
    void OnAllInverter(wxCommandEvent& event);

    StationList m_linked;
};

}  // namespace r640
