// A window that paints a picture frame (shared/monitor/picture_frame.h)
// double-buffered: the background, the bitmaps at their points and the
// coloured texts in the parent's font, all from the resource bundle's numbered
// bitmaps. A click or double click in a key area reports that area's key.
// A screen reader finds each key area, and each part added, as a button
// named by the text on it, whose action is a click on it.
#pragma once

#include <wx/bitmap.h>
#include <wx/window.h>

#include <functional>
#include <map>
#include <vector>

#include "shared/monitor/picture_frame.h"
#include "shared/ui/accessible_windows.h"

class CPictureWidget : public wxWindow {
public:
    CPictureWidget(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size);

    // Shows the frame at the next repaint (the whole widget is refreshed).
    void SetFrame(PictureFrame frame);
    const PictureFrame& Frame() const { return m_frame; }
    void SetKeyAreas(KeyAreaMap areas) { m_areas = std::move(areas); }
    // Runs with the key of a pressed key area; the press is left alone otherwise.
    void SetKeyHandler(std::function<void(int key)> handler) { m_onKey = std::move(handler); }
    // A part of the picture other than a key that a click works (the
    // keypad's knob), for screen readers: `press` does what the click does.
    void AddReadPart(const wxString& name, const wxRect& area, std::function<void()> press);

    // Paints over the frame what a picture of data cannot hold (the keypad's
    // knob pointer); runs after the frame at every paint.
    void SetOverlay(std::function<void(wxDC&)> overlay) { m_overlay = std::move(overlay); }

    // Paints the frame on any device context (the paint handler and benchmarks).
    void PaintFrame(wxDC& dc);

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);
    const wxBitmap& Bitmap(int id);
    struct ReadPart {
        wxString name;
        wxRect area;
        std::function<void()> press;
    };
    std::vector<AccessiblePart> ReadParts() const;
    void PressReadPart(size_t part);

    PictureFrame m_frame;
    KeyAreaMap m_areas;
    std::function<void(int)> m_onKey;
    std::function<void(wxDC&)> m_overlay;
    std::map<int, wxBitmap> m_bitmaps;
    std::vector<ReadPart> m_readParts;
};
