#include "x_server_reset.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long the window manager may take to forget the killed clients' windows
// on a busy machine.
constexpr auto kSettle = std::chrono::seconds(10);

class Server {
public:
    explicit Server(Display* display)
        : m_display(display),
          m_root(DefaultRootWindow(display)),
          // The connection's resource mask (the server's bits of an id below
          // its client's), which Xlib keeps in a field it names private4.
          m_clientBits(~reinterpret_cast<_XPrivDisplay>(display)->private4) {}

    std::vector<unsigned long> Items(Window window, const char* property) const {
        std::vector<unsigned long> items;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_display, window, XInternAtom(m_display, property, False), 0, 1024, False,
                               AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
            data && format == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        if (data) XFree(data);
        return items;
    }

    Window WindowManager() const {
        const std::vector<unsigned long> check = Items(m_root, "_NET_SUPPORTING_WM_CHECK");
        return check.empty() ? None : check.front();
    }

    // The client that made a window, as the bits of its ids.
    unsigned long ClientOf(unsigned long window) const { return window & m_clientBits; }

    // The clients other than the window manager and this connection that own
    // a window the window manager lists or a window on the root; each is
    // killed, and with it all it made. The window manager's own windows and
    // the server's (the root) are not theirs.
    int KillClients(Window manager) {
        std::set<unsigned long> keep{0, ClientOf(manager), ClientOf(m_root), ClientOf(XAllocID(m_display))};
        std::vector<unsigned long> windows = Items(m_root, "_NET_CLIENT_LIST");
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(m_display, m_root, &root, &parent, &children, &count)) {
            windows.insert(windows.end(), children, children + count);
            XFree(children);
        }
        int killed = 0;
        for (const unsigned long window : windows) {
            if (!keep.insert(ClientOf(window)).second) continue;
            XKillClient(m_display, window);
            ++killed;
        }
        XSync(m_display, False);
        return killed;
    }

    // Keys and buttons still down (pressed through XTest by a test that
    // ended before it let them go) go up.
    void ReleaseAll() {
        char keys[32] = {};
        XQueryKeymap(m_display, keys);
        for (int code = 8; code < 256; ++code) {
            if (keys[code / 8] & (1 << (code % 8))) XTestFakeKeyEvent(m_display, code, False, CurrentTime);
        }
        Window root = None, child = None;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        XQueryPointer(m_display, m_root, &root, &child, &x, &y, &wx, &wy, &mask);
        const unsigned int buttons[] = {Button1Mask, Button2Mask, Button3Mask, Button4Mask, Button5Mask};
        for (unsigned int button = 1; button <= 5; ++button) {
            if (mask & buttons[button - 1]) XTestFakeButtonEvent(m_display, button, False, CurrentTime);
        }
        // Caps Lock or Num Lock left on, and a latched modifier.
        XkbStateRec state{};
        if (XkbGetState(m_display, XkbUseCoreKbd, &state) == Success) {
            if (state.locked_mods) XkbLockModifiers(m_display, XkbUseCoreKbd, state.locked_mods, 0);
            if (state.latched_mods) XkbLatchModifiers(m_display, XkbUseCoreKbd, state.latched_mods, 0);
            if (state.locked_group) XkbLockGroup(m_display, XkbUseCoreKbd, 0);
        }
        XSync(m_display, False);
    }

    // Nothing shown but what the window manager shows of itself, and the focus
    // where it puts it when nothing is shown: its own window.
    bool Settled(Window manager) const {
        if (!Items(m_root, "_NET_CLIENT_LIST").empty()) return false;
        Window focus = None;
        int revert = 0;
        XGetInputFocus(m_display, &focus, &revert);
        return focus == manager;
    }

    // The root's properties that neither the server (the keyboard's rules)
    // nor the window manager (_NET_*, _OB_*, _OPENBOX_*) sets as it starts go:
    // what clients put there (an accessibility bus's address, resources). The
    // active window goes too: a fresh window manager has not named one yet.
    void DeleteRootProperties() {
        int count = 0;
        Atom* atoms = XListProperties(m_display, m_root, &count);
        for (int i = 0; i < count; ++i) {
            char* name = XGetAtomName(m_display, atoms[i]);
            const std::string text = name ? name : "";
            if (name) XFree(name);
            const bool managers = (text.rfind("_NET_", 0) == 0 && text != "_NET_ACTIVE_WINDOW") ||
                                  text.rfind("_OB_", 0) == 0 || text.rfind("_OPENBOX_", 0) == 0;
            if (!managers && text != "_XKB_RULES_NAMES") XDeleteProperty(m_display, m_root, atoms[i]);
        }
        if (atoms) XFree(atoms);
    }

    Display* m_display;
    Window m_root;
    unsigned long m_clientBits;
};

std::string ScreenOf(Display* display) {
    const int screen = DefaultScreen(display);
    return std::to_string(DisplayWidth(display, screen)) + "x" +
           std::to_string(DisplayHeight(display, screen)) + "x" +
           std::to_string(DefaultDepth(display, screen));
}

ServerReset Reset(Server& x, const std::string& screen) {
    if (ScreenOf(x.m_display) != screen)
        return {false, true, "its screen is " + ScreenOf(x.m_display) + ", not " + screen};
    const auto end = Clock::now() + kSettle;
    Window manager = x.WindowManager();
    for (; manager == None && Clock::now() < end; manager = x.WindowManager()) usleep(10'000);
    if (manager == None) return {false, false, "no window manager runs on it"};
    while (x.KillClients(manager) > 0 || !x.Settled(manager)) {
        if (Clock::now() > end) {
            return {false, false,
                    "its window manager still shows windows " + std::to_string(kSettle.count()) +
                        " s after their clients were killed"};
        }
        usleep(10'000);
    }
    x.ReleaseAll();
    const int screenNumber = DefaultScreen(x.m_display);
    XWarpPointer(x.m_display, None, x.m_root, 0, 0, 0, 0, DisplayWidth(x.m_display, screenNumber) / 2,
                 DisplayHeight(x.m_display, screenNumber) / 2);
    XSetInputFocus(x.m_display, manager, RevertToPointerRoot, CurrentTime);
    x.DeleteRootProperties();
    XForceScreenSaver(x.m_display, ScreenSaverReset);
    XSync(x.m_display, False);
    return {true, false, ""};
}

// A window that went between the look and the kill is no error of the reset.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

}  // namespace

ServerReset ResetServer(const std::string& display, const std::string& screen) {
    XSetErrorHandler(IgnoreError);
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection) return {false, false, "it does not accept a connection"};
    Server x(connection);
    const ServerReset reset = Reset(x, screen);
    XCloseDisplay(connection);
    return reset;
}
