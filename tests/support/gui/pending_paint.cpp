/*
 * Takes a GTK window's pending update region and tests it against a screen rectangle by region
 * arithmetic.
 */
#include "pending_paint.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>

PendingAgainst PaintPendingAgainst(wxTopLevelWindow& window, const wxRect& area) {
    GtkWidget* widget = window.GetHandle();
    GdkWindow* top = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!top) return {};
    cairo_region_t* pending = gdk_window_get_update_area(top);
    if (!pending) return {};
    int left = 0;
    int topEdge = 0;
    gdk_window_get_origin(top, &left, &topEdge);
    // The region counts from the window's origin: screen x 130 with the window at 100 becomes 30.
    const cairo_rectangle_int_t inside{area.x - left, area.y - topEdge, area.width, area.height};
    PendingAgainst against;
    // Must precede the subtraction, which removes this very rectangle from the region.
    against.whole = cairo_region_contains_rectangle(pending, &inside) == CAIRO_REGION_OVERLAP_IN;
    cairo_region_subtract_rectangle(pending, &inside);
    against.outside = !cairo_region_is_empty(pending);
    cairo_region_destroy(pending);
    return against;
}

bool PaintPendingOutside(wxTopLevelWindow& window, const wxRect& spared) {
    return PaintPendingAgainst(window, spared).outside;
}
