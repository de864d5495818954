// A panel of a live window that is one picture with a station list on it: the
// panel comes from the bundle by name, the picture fills it and the list sits
// on the picture; Escape pressed in the panel does nothing (in the rest of the
// window it closes it).
#pragma once

#include <wx/choice.h>
#include <wx/panel.h>

#include "shared/monitor/ui/picture_widget.h"

class CPicturePanel : public wxPanel {
public:
    static constexpr const char* kStationControl = "IDC_STATION";

    CPicturePanel(wxWindow* parent, const char* resource, const wxSize& pictureSize);
    CPictureWidget* Picture() const { return m_picture; }

protected:
    // The user chose the entry `selection` of the station list.
    virtual void OnStationChosen(int selection) = 0;
    wxChoice* StationChoice() const { return m_station; }

    CPictureWidget* m_picture = nullptr;

private:
    wxChoice* m_station = nullptr;
};
