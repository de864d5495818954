/*
 * Asks which station to read or which stations to write. CReadStationDlg offers the linked
 * stations and leaves its result in m_nStation; CWriteStationsDlg takes a typed list or the
 * broadcast and leaves its result in m_stations. Both set the result just before EndModal with
 * wxID_OK, so a caller should read it only after that return value.
 */
#include "r640/link/ui/station_dlgs.h"

#include <wx/xrc/xmlres.h>

#include "r640/link/write_stations.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

namespace r640 {

CReadStationDlg::CReadStationDlg(wxWindow* parent, const StationList& linked) : m_linked(linked) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_station = XRCCTRL(*this, kStationControl, wxChoice);
    if (m_station) {
        m_station->Clear();
        for (int station : m_linked) m_station->Append(wxString::Format("%d", station));
        // With an empty list nothing is selected, and OnOK then works on an empty text.
        if (!m_linked.empty()) m_station->SetSelection(0);
    }
    Bind(wxEVT_BUTTON, &CReadStationDlg::OnOK, this, wxID_OK);
    // The dialog opens with the focus on the choice, which Enter would open.
    EnterPressesDefaultButton(this);
    Fit();
    CentreOnParent();
}

void CReadStationDlg::OnOK(wxCommandEvent&) {
    // A choice of the linked stations: with none linked there is nothing to choose.
    const std::optional<int> station =
        m_station ? ChosenStation(Std(m_station->GetStringSelection()), m_linked) : std::nullopt;
    // No station leaves the dialog open without a message.
    if (!station) return;
    m_nStation = *station;
    EndModal(wxID_OK);
}

CWriteStationsDlg::CWriteStationsDlg(wxWindow* parent, const StationList& linked,
                                     const std::string& stationText)
    : m_strStation(stationText), m_linked(linked) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_stationEdit = XRCCTRL(*this, kStationControl, wxTextCtrl);
    m_single = XRCCTRL(*this, kSingleControl, wxRadioButton);
    m_all = XRCCTRL(*this, kAllControl, wxRadioButton);
    // ChangeValue sends no text event, unlike SetValue, so filling the field does not count as
    // typing.
    if (m_stationEdit) m_stationEdit->ChangeValue(Wx(m_strStation));
    // Setting the button from code sends no event either, so OnSingle does not run here and
    // m_nMode keeps its initial value.
    if (m_single) m_single->SetValue(true);
    Bind(wxEVT_BUTTON, &CWriteStationsDlg::OnOK, this, wxID_OK);
    Bind(wxEVT_TEXT, &CWriteStationsDlg::OnStationTextChange, this, XRCID(kStationControl));
    Bind(wxEVT_RADIOBUTTON, &CWriteStationsDlg::OnSingle, this, XRCID(kSingleControl));
    Bind(wxEVT_RADIOBUTTON, &CWriteStationsDlg::OnAllInverter, this, XRCID(kAllControl));
    Fit();
    CentreOnParent();
}

// A typed character that no station list holds puts the previous text back.
void CWriteStationsDlg::OnStationTextChange(wxCommandEvent&) {
    const std::string text = Std(m_stationEdit->GetValue());
    if (IsStationListText(text)) {
        m_strStation = text;
        return;
    }
    // The caret is read first because ChangeValue moves it. Typing x after 12 gives 12x with the
    // caret at 3; the text goes back to 12 and the caret to 2. After a longer paste the caret less
    // one can lie beyond the restored text, so it is limited to the last position.
    const long caret = m_stationEdit->GetInsertionPoint();
    m_stationEdit->ChangeValue(Wx(m_strStation));
    m_stationEdit->SetInsertionPoint(
        std::min<long>(caret > 0 ? caret - 1 : 0, m_stationEdit->GetLastPosition()));
}

void CWriteStationsDlg::OnSingle(wxCommandEvent&) {
    m_nMode = 0;
    if (m_stationEdit) m_stationEdit->Enable(true);
}

void CWriteStationsDlg::OnAllInverter(wxCommandEvent&) {
    m_nMode = 1;
    // The text stays in the disabled field and can be used again after a switch back to single.
    if (m_stationEdit) m_stationEdit->Enable(false);
}

void CWriteStationsDlg::OnOK(wxCommandEvent&) {
    // The broadcast stands alone in the list, and the typed text is neither read nor checked.
    if (m_nMode == 1) {
        m_stations = {kBroadcastStation};
        EndModal(wxID_OK);
        return;
    }
    m_strStation = m_stationEdit ? Std(m_stationEdit->GetValue()) : std::string();
    WriteStationsCheck check = CheckWriteStations(m_strStation, m_linked);
    if (!check.message.empty()) {
        Ui().ShowMessage(check.message, MessageKind::Warning);
        // The check decides whether the text is selected for retyping; either way the dialog stays
        // open and m_stations is left as it was.
        if (check.selectText && m_stationEdit) {
            m_stationEdit->SetFocus();
            m_stationEdit->SelectAll();
        }
        return;
    }
    m_stations = std::move(check.stations);
    EndModal(wxID_OK);
}

}  // namespace r640
