/*
 * Runs the dialog that sets the station and each curve's item and range. The constructor loads the
 * controls and fills the lists, DoModal copies the members into the controls, and OnOK copies them
 * back and closes only when every range is valid. While the user types, OnRangeText filters each
 * edit against the last text it accepted, held in m_kept. Every use of a control is guarded, so
 * one that was not found is passed over.
 */
#include "shared/trend/ui/curve_settings_dlg.h"

#include <wx/xrc/xmlres.h>

#include <algorithm>

#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/trend/trend_span.h"
#include "shared/ui/wx_text.h"

CCurveSettingsDlg::CCurveSettingsDlg(wxWindow* parent, std::vector<std::string> items, StationList stations,
                                     int rangeRefusal)
    : m_items(std::move(items)), m_stations(std::move(stations)), m_rangeRefusal(rangeRefusal) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_station = XRCCTRL(*this, kStationControl, wxChoice);
    for (size_t k = 0; k < kTrendCurves; ++k) {
        m_itemChoice[k] = XRCCTRL(*this, kItemControls[k], wxChoice);
        m_max[k] = XRCCTRL(*this, kMaxControls[k], wxTextCtrl);
        m_min[k] = XRCCTRL(*this, kMinControls[k], wxTextCtrl);
        // Each curve owns two slots, maximum at 2k and minimum at 2k + 1, so curve 3 uses 6 and 7.
        // The handlers hold these addresses, so m_kept must not be reallocated after binding.
        std::string* keptMax = &m_kept[2 * k];
        std::string* keptMin = &m_kept[2 * k + 1];
        if (m_max[k])
            m_max[k]->Bind(wxEVT_TEXT,
                           [this, k, keptMax](wxCommandEvent& e) { OnRangeText(e, m_max[k], *keptMax); });
        if (m_min[k])
            m_min[k]->Bind(wxEVT_TEXT,
                           [this, k, keptMin](wxCommandEvent& e) { OnRangeText(e, m_min[k], *keptMin); });
        if (m_itemChoice[k]) {
            // Appended in the order of m_items, because DoModal and OnOK use the list position as
            // the index into it.
            for (const std::string& item : m_items) m_itemChoice[k]->Append(Wx(item));
        }
    }
    if (m_station) {
        for (int station : m_stations) m_station->Append(wxString::Format("%d", station));
    }
    Bind(wxEVT_BUTTON, &CCurveSettingsDlg::OnOK, this, wxID_OK);
}

int CCurveSettingsDlg::DoModal() {
    if (m_station) {
        // The station by its number: one the link no longer holds is no entry.
        const auto shown = std::find(m_stations.begin(), m_stations.end(), m_nStation);
        m_station->SetSelection(shown == m_stations.end() ? wxNOT_FOUND
                                                          : static_cast<int>(shown - m_stations.begin()));
    }
    for (size_t k = 0; k < kTrendCurves; ++k) {
        if (m_itemChoice[k] && m_nItem[k] >= 0 && static_cast<size_t>(m_nItem[k]) < m_items.size()) {
            m_itemChoice[k]->SetSelection(m_nItem[k]);
        }
        // Filled by hand because ChangeValue sends no text event, so OnRangeText does not run for
        // these texts.
        m_kept[2 * k] = m_strMax[k];
        m_kept[2 * k + 1] = m_strMin[k];
        if (m_max[k]) m_max[k]->ChangeValue(Wx(m_strMax[k]));
        if (m_min[k]) m_min[k]->ChangeValue(Wx(m_strMin[k]));
    }
    Fit();
    CentreOnScreen();
    return ShowModal();
}

void CCurveSettingsDlg::OnRangeText(wxCommandEvent&, wxTextCtrl* edit, std::string& kept) {
    const std::string typed = Std(edit->GetValue());
    const std::string filtered = FilterRangeText(kept, typed);
    if (filtered != typed) {
        // Replacing the text moves the caret, so it is put back, but not past the shorter text:
        // "12a" typed over "12" has the caret at 3, which becomes 2.
        const long caret = edit->GetInsertionPoint();
        // SetValue would send another text event and enter this handler again.
        edit->ChangeValue(Wx(filtered));
        edit->SetInsertionPoint(std::min<long>(caret, static_cast<long>(filtered.size())));
    }
    kept = filtered;
}

void CCurveSettingsDlg::OnOK(wxCommandEvent&) {
    const int chosen = m_station ? m_station->GetSelection() : wxNOT_FOUND;
    // Stays -1 when no station is selected, while m_nStationIndex keeps its earlier value.
    m_nStation = -1;
    if (chosen != wxNOT_FOUND && static_cast<size_t>(chosen) < m_stations.size()) {
        m_nStationIndex = chosen;
        m_nStation = m_stations[static_cast<size_t>(chosen)];
    }
    for (size_t k = 0; k < kTrendCurves; ++k) {
        const int item = m_itemChoice[k] ? m_itemChoice[k]->GetSelection() : wxNOT_FOUND;
        if (item != wxNOT_FOUND && static_cast<size_t>(item) < m_items.size()) {
            m_nItem[k] = item;
            m_strItem[k] = m_items[static_cast<size_t>(item)];
        }
        // Read before the check below, so the members already hold the typed texts when a range is
        // refused; only wxID_OK marks them as accepted.
        m_strMax[k] = m_max[k] ? Std(m_max[k]->GetValue()) : m_strMax[k];
        m_strMin[k] = m_min[k] ? Std(m_min[k]->GetValue()) : m_strMin[k];
    }
    for (size_t k = 0; k < kTrendCurves; ++k) {
        const double max = LeadingNumber(m_strMax[k]);
        const double min = LeadingNumber(m_strMin[k]);
        // Equal limits are refused too, since the range would have no height. Curves are checked
        // in order, and the first bad one gets the focus and ends the attempt with the dialog
        // still open.
        if (max > min) {
            m_strMax[k] = FormatDouble(max, 2);
            m_strMin[k] = FormatDouble(min, 2);
            continue;
        }
        if (m_max[k]) {
            m_max[k]->SetFocus();
            m_max[k]->SelectAll();
        }
        Ui().ShowMessage(LoadString(m_rangeRefusal), MessageKind::Warning);
        return;
    }
    // A separate pass, so no edit is rewritten until all the ranges have passed.
    for (size_t k = 0; k < kTrendCurves; ++k) {
        if (m_max[k]) m_max[k]->ChangeValue(Wx(m_strMax[k]));
        if (m_min[k]) m_min[k]->ChangeValue(Wx(m_strMin[k]));
    }
    EndModal(wxID_OK);
}

// Lists the control names this dialog looks up, built from the same constants as the constructor:
// three fixed names plus three for each of the four curves, fifteen in all. A control added to the
// constructor needs its name added here as well.
BundleDialog CurveSettingsBundleDialog() {
    BundleDialog curves{CCurveSettingsDlg::kResource,
                        {CCurveSettingsDlg::kStationControl, "wxID_OK", "wxID_CANCEL"}};
    for (size_t k = 0; k < kTrendCurves; ++k) {
        for (const char* control : {CCurveSettingsDlg::kItemControls[k], CCurveSettingsDlg::kMaxControls[k],
                                    CCurveSettingsDlg::kMinControls[k]})
            curves.controls.push_back(control);
    }
    return curves;
}
