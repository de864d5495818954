// What the X server shows, read back as pixels: for tests and benchmarks that
// must tell a painted window or pane from an empty one.
#pragma once

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/window.h>

#include <cstddef>
#include <cstdint>
#include <set>

// The pixels the screen shows inside `area` (screen coordinates).
inline wxImage ScreenPixels(const wxRect& area) {
    wxBitmap shot(area.GetSize());
    wxMemoryDC memory(shot);
    wxScreenDC screen;
    memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    memory.SelectObject(wxNullBitmap);
    return shot.ConvertToImage();
}

// What the X server shows of a window.
inline wxImage ShownPixels(const wxWindow* window) {
    return ScreenPixels(window->GetScreenRect());
}

// The number of colours in an image, counted up to `enough`: one colour is an
// empty picture.
inline size_t ColoursIn(const wxImage& image, size_t enough = 3) {
    std::set<uint32_t> colours;
    const unsigned char* rgb = image.GetData();
    const size_t pixels = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
    for (size_t i = 0; i < pixels && colours.size() < enough; ++i, rgb += 3)
        colours.insert(uint32_t{rgb[0]} << 16 | uint32_t{rgb[1]} << 8 | rgb[2]);
    return colours.size();
}
