#include "pending_paint.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>

bool PaintPendingOutside(wxTopLevelWindow& window, const wxRect& spared) {
    GtkWidget* widget = window.GetHandle();
    GdkWindow* top = widget ? gtk_widget_get_window(widget) : nullptr;
    if (!top) return false;
    // The toolkit keeps what waits for its next paint on the window the
    // window system knows, in that window's coordinates.
    cairo_region_t* pending = gdk_window_get_update_area(top);
    if (!pending) return false;
    int left = 0;
    int topEdge = 0;
    gdk_window_get_origin(top, &left, &topEdge);
    const cairo_rectangle_int_t inside{spared.x - left, spared.y - topEdge, spared.width, spared.height};
    cairo_region_subtract_rectangle(pending, &inside);
    const bool outside = !cairo_region_is_empty(pending);
    cairo_region_destroy(pending);
    return outside;
}
