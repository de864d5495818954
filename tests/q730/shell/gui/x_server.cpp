#include "x_server.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <vector>

namespace {

class Connection {
public:
    Connection() : m_display(XOpenDisplay(nullptr)) {}
    ~Connection() {
        if (m_display) XCloseDisplay(m_display);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* display() const { return m_display; }
    Atom atom(const char* name) const { return XInternAtom(m_display, name, False); }

    // A property of type WINDOW (or CARDINAL, as some managers set) as a list.
    std::vector<Window> Windows(Window window, const char* name) const {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<Window> list;
        if (XGetWindowProperty(m_display, window, atom(name), 0, 4096, False, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data && format == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            list.assign(values, values + count);
        }
        if (data) XFree(data);
        return list;
    }

    std::string Title(Window window) const {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string title;
        if (XGetWindowProperty(m_display, window, atom("_NET_WM_NAME"), 0, 1024, False, atom("UTF8_STRING"),
                               &type, &format, &count, &after, &data) == Success &&
            data && format == 8)
            title.assign(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
        return title;
    }

private:
    Display* m_display;
};

}  // namespace

bool WindowManagerRunning() {
    Connection x;
    return x.display() && !x.Windows(DefaultRootWindow(x.display()), "_NET_SUPPORTING_WM_CHECK").empty();
}

FocusedWindow WindowWithFocus() {
    Connection x;
    FocusedWindow focused;
    if (!x.display()) return focused;
    const Window root = DefaultRootWindow(x.display());
    const std::vector<Window> active = x.Windows(root, "_NET_ACTIVE_WINDOW");
    if (active.empty() || active.front() == 0) return focused;
    focused.found = true;
    focused.title = x.Title(active.front());
    const std::vector<Window> stacking = x.Windows(root, "_NET_CLIENT_LIST_STACKING");
    focused.topmost = !stacking.empty() && stacking.back() == active.front();
    return focused;
}
