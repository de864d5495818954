/*
 * Turns mouse events on a borderless child window into three button states and paints the matching
 * frame over a copy of the parent's picture. State changes go through SetState, which asks for a
 * repaint, and OnPaint picks the frame from the state. The mouse is captured from press to
 * release, so a drag off the button still ends in OnLeftUp. A click is sent only when a pressed
 * button is released inside its own area.
 */
#include "launcher/ui/hover_button.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

namespace launcher {

namespace {

// A 3-D frame on the rectangle: `topLeft` on the top and left edges, `bottomRight` on the others.
void Draw3dRect(wxDC& dc, const wxRect& rect, const wxColour& topLeft, const wxColour& bottomRight) {
    const int right = rect.GetRight(), bottom = rect.GetBottom();
    dc.SetPen(wxPen(topLeft));
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), right, rect.GetTop());
    dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetLeft(), bottom);
    dc.SetPen(wxPen(bottomRight));
    // DrawLine leaves out its end point, so the extra pixel fills the bottom right corner: with
    // right at 9, the line runs to 10 and paints 9.
    dc.DrawLine(rect.GetLeft(), bottom, right + 1, bottom);
    dc.DrawLine(right, rect.GetTop(), right, bottom);
}

}  // namespace

CHoverButton::CHoverButton(wxWindow* parent, int id, const wxRect& rect, const wxBitmap& background)
    : wxWindow(parent, id, rect.GetPosition(), rect.GetSize(), wxBORDER_NONE), m_background(background) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CHoverButton::OnPaint, this);
    Bind(wxEVT_MOTION, &CHoverButton::OnMotion, this);
    Bind(wxEVT_LEFT_DOWN, &CHoverButton::OnLeftDown, this);
    // A quick second click presses the button again.
    Bind(wxEVT_LEFT_DCLICK, &CHoverButton::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CHoverButton::OnLeftUp, this);
    Bind(wxEVT_LEAVE_WINDOW, &CHoverButton::OnLeave, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CHoverButton::OnCaptureLost, this);
}

void CHoverButton::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxRect rect(GetClientSize());
    const wxPoint at = GetPosition();
    // The button's position in the parent serves as its position in the picture, which holds while
    // the parent draws the picture at 0, 0. The intersection keeps GetSubBitmap within the bitmap.
    const wxRect piece = wxRect(at, rect.GetSize()).Intersect(wxRect(m_background.GetSize()));
    if (!piece.IsEmpty()) {
        dc.DrawBitmap(m_background.GetSubBitmap(piece), 0, 0);
    } else {
        dc.SetBackground(GetParent()->GetBackgroundColour());
        dc.Clear();
    }
    const wxColour light = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT);
    const wxColour shadow = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    if (m_nState == kHover) Draw3dRect(dc, rect, light, shadow);
    // A press dragged off the button shows no frame until the mouse comes back.
    if (m_nState == kPressed && m_bPressedInside) Draw3dRect(dc, rect, shadow, light);
}

void CHoverButton::SetState(ButtonState state) {
    m_nState = state;
    Refresh();
}

bool CHoverButton::Inside(const wxPoint& point) const {
    return wxRect(GetClientSize()).Contains(point);
}

void CHoverButton::OnMotion(wxMouseEvent& event) {
    if (m_nState == kPressed) {
        const bool inside = Inside(event.GetPosition());
        if (inside != m_bPressedInside) {
            m_bPressedInside = inside;
            Refresh();
        }
    } else if (m_bTrackingArmed) {
        // Disarmed after the first motion, so further motions cause no repaint until the mouse
        // leaves.
        m_bTrackingArmed = false;
        SetState(kHover);
    }
    event.Skip();
}

void CHoverButton::OnLeftDown(wxMouseEvent& event) {
    m_bPressedInside = true;
    if (!HasCapture()) CaptureMouse();
    SetState(kPressed);
    event.Skip();
}

void CHoverButton::OnLeftUp(wxMouseEvent& event) {
    if (HasCapture()) ReleaseMouse();
    const bool clicked = m_nState == kPressed && Inside(event.GetPosition());
    SetState(Inside(event.GetPosition()) ? kHover : kNormal);
    // A release outside arms the hover again; after one inside, the button is already in hover.
    m_bTrackingArmed = m_nState == kNormal;
    if (clicked) {
        wxCommandEvent click(wxEVT_BUTTON, GetId());
        click.SetEventObject(this);
        ProcessWindowEvent(click);
    }
    event.Skip();
}

void CHoverButton::OnLeave(wxMouseEvent& event) {
    // During a press the capture is held and OnMotion follows the mouse by position, so leaving
    // must not end the press.
    if (!HasCapture()) {
        m_bTrackingArmed = true;
        SetState(kNormal);
    }
    event.Skip();
}

// The capture is already gone, so nothing is released here; the press ends without a click.
void CHoverButton::OnCaptureLost(wxMouseCaptureLostEvent&) {
    m_bTrackingArmed = true;
    SetState(kNormal);
}

}  // namespace launcher
