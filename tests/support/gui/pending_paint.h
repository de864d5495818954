// What a window still waits to have painted: the area the program has marked
// for painting (its own refreshes, the window system's exposures) and the
// toolkit has not painted yet.
#pragma once

#include <wx/gdicmn.h>
#include <wx/toplevel.h>

// Whether any part of `window`, outside the rectangle `spared` (on screen),
// waits to be painted. Reading the area takes it: what was waiting is not
// painted by the next pass.
bool PaintPendingOutside(wxTopLevelWindow& window, const wxRect& spared);

// What of `window` waits to be painted, against an area (on screen): whether
// any part outside it waits, and whether all of it does. Reading the area
// takes it, as above.
struct PendingAgainst {
    bool outside = false;
    bool whole = false;
};
PendingAgainst PaintPendingAgainst(wxTopLevelWindow& window, const wxRect& area);
