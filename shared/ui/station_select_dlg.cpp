/*
 * Asks the user for one station of a list. The constructor loads the dialog from the XRC resources
 * and fills its control; OnOK turns the control's text into a station, stores it in `m_nStation`
 * and closes the dialog, or shows a warning and leaves it open.
 */
#include "shared/ui/station_select_dlg.h"

#include <wx/textentry.h>
#include <wx/xrc/xmlres.h>

#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"

CStationSelectDlg::CStationSelectDlg(wxWindow* parent, const StationList& stations, int refusalText)
    : m_stations(stations), m_refusalText(refusalText) {
    // This creates the window itself, so controls can be looked up and handlers' windows used only
    // after it.
    wxXmlResource::Get()->LoadDialog(this, DialogParent(parent), kResource);
    // Null when the control is absent or of another kind, which is why later uses test it.
    m_station = dynamic_cast<wxControlWithItems*>(FindWindow(XRCID(kStationControl)));
    Bind(wxEVT_BUTTON, &CStationSelectDlg::OnOK, this, wxID_OK);
    // The dialog opens with the focus on the choice, which Enter would open.
    EnterPressesDefaultButton(this);
    if (m_station) {
        m_station->Clear();
        for (const std::string& choice : StationChoices(m_stations)) m_station->Append(Wx(choice));
        if (!m_stations.empty()) m_station->SetSelection(0);
    }
    Fit();
    CentreOnParent();
}

// The event is not skipped, so the dialog's default handling of OK cannot close it after a
// refusal.
void CStationSelectDlg::OnOK(wxCommandEvent&) {
    // The text names the station, whether picked from the list or typed.
    const auto* typed = dynamic_cast<const wxTextEntry*>(m_station);
    const wxString text = typed       ? typed->GetValue()
                          : m_station ? m_station->GetStringSelection()
                                      : wxString();
    const std::optional<int> station = m_station ? ChosenStation(Std(text), m_stations) : std::nullopt;
    if (!station) {
        Ui().ShowMessage(LoadString(m_refusalText), MessageKind::Warning);
        return;
    }
    m_nStation = *station;
    EndModal(wxID_OK);
}
