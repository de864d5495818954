// What the accessible windows' two halves share at the level of GTK's
// classes (accessible_windows.cpp, painted_accessibles.cpp).
#pragma once

#include <glib-object.h>

#include <optional>

// Whether `type` is a subclass made for a window that paints parts of its
// own, whose objects count and give their children themselves: the answers
// for gone objects leave those two entries to it, which ask its parent
// class's entries (answered as any other class's) for the window's own
// children.
bool CountsItsOwnChildren(GType type);

// For a part that a window paints (SetAccessibleParts): whether a screen
// reader's action on it is refused now, as the part's action answers; nothing
// for any other object.
std::optional<bool> PaintedPartRefuses(GObject* object);
