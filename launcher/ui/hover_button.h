// An invisible picture button laid over a part of the launcher's picture: it
// shows the piece of the picture under it, a raised frame while the mouse is
// over it and a sunken frame while it is pressed. A click sends wxEVT_BUTTON
// with the button's id to its parent.
#pragma once

#include <wx/bitmap.h>
#include <wx/window.h>

namespace launcher {

class CHoverButton : public wxWindow {
public:
    enum ButtonState { kNormal = 1, kHover = 2, kPressed = 3 };

    // `background` is the parent's picture; it must outlive the button.
    CHoverButton(wxWindow* parent, int id, const wxRect& rect, const wxBitmap& background);

    ButtonState GetState() const { return m_nState; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnLeave(wxMouseEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void SetState(ButtonState state);
    bool Inside(const wxPoint& point) const;

    const wxBitmap& m_background;
    ButtonState m_nState = kNormal;
    bool m_bTrackingArmed = true;
    bool m_bPressedInside = false;  // while pressed: the mouse is over the button
};

}  // namespace launcher
