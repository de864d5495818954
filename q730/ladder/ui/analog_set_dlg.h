// The Analog Set window: the analog values V1 to V8 that the simulated
// program reads, typed through masked edits. A value outside its range is
// refused and the previous one shown again. Modeless; the ladder view owns it.
#pragma once

#include <wx/dialog.h>

#include <array>
#include <functional>

class CDecimalMaskEdit;

namespace q730 {

class LadderScanEngine;

class CAnalogSetDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_ANALOG_SET";
    static constexpr const char* kValueControls[8] = {"IDC_V1", "IDC_V2", "IDC_V3", "IDC_V4",
                                                      "IDC_V5", "IDC_V6", "IDC_V7", "IDC_V8"};

    // `run` holds the values; `changed` runs after an accepted value.
    CAnalogSetDlg(wxWindow* parent, LadderScanEngine& run, std::function<void()> changed);

    // V1 from the scan while a drive-control coil owns it.
    void ShowV1();

    std::array<CDecimalMaskEdit*, 8> m_edits{};

private:
    void OnChange(int index);
    void ShowValue(int index);

    LadderScanEngine& m_run;
    std::function<void()> m_changed;
    bool m_initialised = false;
};

}  // namespace q730
