// What the accessible windows' two halves share at the level of GTK's
// classes (accessible_windows.cpp, painted_accessibles.cpp).
#pragma once

#include <glib-object.h>

// Whether `type` is a subclass made for a window that paints parts of its
// own, whose objects count and give their children themselves: the answers
// for gone objects leave those two entries to it, which ask its parent
// class's entries (answered as any other class's) for the window's own
// children.
bool CountsItsOwnChildren(GType type);
