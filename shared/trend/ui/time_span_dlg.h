// The time span dialog: the width of the chart's whole time axis in minutes
// and seconds. The program gives its resource and the texts of its refusals.
#pragma once

#include <wx/dialog.h>
#include <wx/textctrl.h>

// What a program's time span dialog refuses, and with which texts.
struct TimeSpanRules {
    int zeroText = 0;         // the axis is 0 s
    int tooWideText = 0;      // wider than the 60-minute axis
    int wholeNumberText = 0;  // a text that is no whole number
    // Seconds below this come back without a word (while the minutes take 0).
    unsigned minSeconds = 0;
};

class CTimeSpanDlg : public wxDialog {
public:
    static constexpr const char* kMinutesControl = "IDC_MINUTES";
    static constexpr const char* kSecondsControl = "IDC_SECONDS";

    CTimeSpanDlg(wxWindow* parent, const char* resource, TimeSpanRules rules);
    // Shows the members and runs the dialog.
    int DoModal();

    unsigned m_nMinutes = 0;
    unsigned m_nSeconds = 0;

private:
    void OnMinutes(wxCommandEvent& event);
    void OnSeconds(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    TimeSpanRules m_rules;
    wxTextCtrl* m_minutes = nullptr;
    wxTextCtrl* m_seconds = nullptr;
};
