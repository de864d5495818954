// The curve settings dialog (dialog 261): per curve the item it shows and the
// maximum and minimum of its scale, and the station the chart samples. The
// program gives the item texts, the stations and the refusal text; the
// caller fills the members before DoModal and reads them after OK.
#pragma once

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/textctrl.h>

#include <array>
#include <string>
#include <vector>

#include "shared/link/station_list.h"
#include "shared/trend/trend_store.h"
#include "shared/ui/resource_bundle.h"

class CCurveSettingsDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_CURVE_SETTINGS";
    static constexpr const char* kStationControl = "IDC_TREND_STATION";
    static constexpr const char* kItemControls[kTrendCurves] = {"IDC_ITEM1", "IDC_ITEM2", "IDC_ITEM3",
                                                                "IDC_ITEM4"};
    static constexpr const char* kMaxControls[kTrendCurves] = {"IDC_MAX1", "IDC_MAX2", "IDC_MAX3",
                                                               "IDC_MAX4"};
    static constexpr const char* kMinControls[kTrendCurves] = {"IDC_MIN1", "IDC_MIN2", "IDC_MIN3",
                                                               "IDC_MIN4"};

    // `rangeRefusal`: the text shown when a maximum is not above its minimum.
    CCurveSettingsDlg(wxWindow* parent, std::vector<std::string> items, StationList stations,
                      int rangeRefusal);
    // Writes the members into the controls and runs the dialog.
    int DoModal();

    // The station shown (-1: none) and, after OK, the station chosen (-1:
    // none) and its entry.
    int m_nStation = -1;
    int m_nStationIndex = 0;
    std::array<std::string, kTrendCurves> m_strItem;
    std::array<int, kTrendCurves> m_nItem{};
    std::array<std::string, kTrendCurves> m_strMax;
    std::array<std::string, kTrendCurves> m_strMin;

private:
    void OnOK(wxCommandEvent& event);
    // Keeps a range edit to digits and "." up to 65535 with two decimals.
    void OnRangeText(wxCommandEvent& event, wxTextCtrl* edit, std::string& kept);

    std::vector<std::string> m_items;
    StationList m_stations;
    int m_rangeRefusal;
    wxChoice* m_station = nullptr;
    std::array<wxChoice*, kTrendCurves> m_itemChoice{};
    std::array<wxTextCtrl*, kTrendCurves> m_max{};
    std::array<wxTextCtrl*, kTrendCurves> m_min{};
    std::array<std::string, 2 * kTrendCurves> m_kept;
};

// The dialog and the controls the code looks up in it, for a program's
// bundle check.
BundleDialog CurveSettingsBundleDialog();
