/*
 * Loads the panel from its resource, lays the picture widget on it and moves the station list onto
 * that widget, so that a choice there reaches the derived panel's OnStationChosen.
 */
#include "shared/monitor/ui/picture_panel.h"

#include <wx/xrc/xmlres.h>

CPicturePanel::CPicturePanel(wxWindow* parent, const char* resource, const wxSize& pictureSize) {
    wxXmlResource::Get()->LoadPanel(this, parent, resource);
    m_picture = new CPictureWidget(this, wxID_ANY, wxPoint(0, 0), pictureSize);
    m_station = XRCCTRL(*this, kStationControl, wxChoice);
    if (m_station) {
        // The list sits on the picture, right of its drawn label.
        m_station->Reparent(m_picture);
        m_station->Bind(wxEVT_CHOICE,
                        [this](wxCommandEvent&) { OnStationChosen(m_station->GetSelection()); });
    }
    SetMinSize(pictureSize);
    // Without Skip the key goes no further, so Escape never reaches the window around.
    Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& event) {
        if (event.GetKeyCode() != WXK_ESCAPE) event.Skip();
    });
}
