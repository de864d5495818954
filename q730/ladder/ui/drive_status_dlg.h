// The drive status window: the simulated or watched drive's frequencies,
// measured values, run state, direction and fault. Modeless; the ladder view
// owns it and keeps its last place.
#pragma once

#include <wx/dialog.h>
#include <wx/stattext.h>

#include <array>
#include <string>

#include "q730/ladder/ladder_scan.h"

namespace q730 {

class CDriveStatusDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_DRIVE_STATUS";
    static constexpr const char* kValueControls[DriveStatusCount] = {
        "IDC_SET_FREQUENCY", "IDC_OUTPUT_FREQUENCY", "IDC_OUTPUT_VOLTAGE",
        "IDC_DC_VOLTAGE",    "IDC_OUTPUT_CURRENT",   "IDC_OUTPUT_TORQUE",
        "IDC_AVI_INPUT",     "IDC_ACI_INPUT",        "IDC_POT_INPUT"};
    static constexpr const char* kErrorControl = "IDC_DRIVE_ERROR";
    static constexpr const char* kRunControl = "IDC_RUN_STATE";
    static constexpr const char* kDirectionControl = "IDC_DIRECTION";

    explicit CDriveStatusDlg(wxWindow* parent);

    // One value by its kind; the set frequency also refreshes the run and
    // direction texts from the flags last given.
    void SetValue(int kind, float value);
    void SetErrorText(const std::string& text);
    // Every value, the run state and the direction.
    void ShowRunState(const LadderScanEngine& run);

    std::array<wxStaticText*, DriveStatusCount> m_values{};
    wxStaticText* m_error = nullptr;
    wxStaticText* m_run = nullptr;
    wxStaticText* m_direction = nullptr;

private:
    bool m_running = false;
    bool m_reverse = false;
};

// The text of a drive status value as the window shows it.
std::string DriveStatusText(int kind, float value);

}  // namespace q730
