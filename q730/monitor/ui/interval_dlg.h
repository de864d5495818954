// The time span dialog (dialog 5842): the width of the chart's whole time
// axis in minutes and seconds.
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

namespace q730 {

class CIntervalDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_INTERVAL";
    static constexpr const char* kMinutesControl = "IDC_MINUTES";
    static constexpr const char* kSecondsControl = "IDC_SECONDS";

    explicit CIntervalDlg(wxWindow* parent);
    // Shows the members and runs the dialog.
    int DoModal();

    unsigned m_nMinutes = 0;
    unsigned m_nSeconds = 0;

private:
    void OnMinutes(wxCommandEvent& event);
    void OnSeconds(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxTextCtrl* m_minutes = nullptr;
    wxTextCtrl* m_seconds = nullptr;
};

}  // namespace q730
