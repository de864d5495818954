#include "user_input.h"

#include <dlfcn.h>
#include <glib.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "support/gui/test_end.h"

// Xlib last: its macros (None, Bool, Status ...) would break the headers above.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace user_input {

namespace {

using Clock = std::chrono::steady_clock;

// Consecutive looks that must agree before a window counts as settled: a
// window manager may still move a window it has just placed.
constexpr int kSettledLooks = 3;

std::string Utf8(const wxString& text) {
    return std::string(text.utf8_str());
}

// The test's connection to the X server of $DISPLAY, opened again when the
// display changes or its server has gone (a test that restarts its program
// may get a new server under the same display name).
class XConnection {
public:
    static XConnection& Get() {
        static XConnection connection;
        const char* name = std::getenv("DISPLAY");
        const std::string display = name ? name : "";
        if (connection.m_display && !connection.ServerAlive()) {
            // Left unclosed: closing talks to the gone server, which ends the process.
            connection.m_display = nullptr;
        }
        if (!connection.m_display || display != connection.m_name) connection.Open(display);
        return connection;
    }

    Display* display() const { return m_display; }
    Window root() const { return DefaultRootWindow(m_display); }
    Atom atom(const char* name) const { return XInternAtom(m_display, name, False); }

    // A property of 32-bit items (windows, cardinals) as a list.
    std::vector<unsigned long> Items(Window window, const char* name) const {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> items;
        if (XGetWindowProperty(m_display, window, atom(name), 0, 4096, False, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data && format == 32) {
            const auto* values = reinterpret_cast<const unsigned long*>(data);
            items.assign(values, values + count);
        }
        if (data) XFree(data);
        return items;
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

    // The child of the root window that holds `window` (the window
    // manager's frame around a client window).
    Window TopAncestor(Window window) const {
        while (window != 0) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(m_display, window, &root, &parent, &children, &count)) return 0;
            if (children) XFree(children);
            if (parent == root) return window;
            window = parent;
        }
        return 0;
    }

    // Whether `window` is transient for `owner`, or for a window transient for it.
    bool InFrontOf(Window window, Window owner) const {
        for (int depth = 0; depth < 8 && window != 0; ++depth) {
            Window parent = 0;
            if (!XGetTransientForHint(m_display, window, &parent)) return false;
            if (parent == owner) return true;
            window = parent;
        }
        return false;
    }

    bool Contains(Window ancestor, Window window) const {
        while (window != 0 && window != ancestor) {
            Window root = 0, parent = 0, *children = nullptr;
            unsigned int count = 0;
            if (!XQueryTree(m_display, window, &root, &parent, &children, &count)) return false;
            if (children) XFree(children);
            if (window == root) return false;
            window = parent;
        }
        return window != 0 && window == ancestor;
    }

private:
    // The server's end of the connection is still open: nothing to read, or
    // something other than the end of the stream.
    bool ServerAlive() const {
        pollfd peer{XConnectionNumber(m_display), POLLIN, 0};
        if (poll(&peer, 1, 0) <= 0) return true;
        if (peer.revents & (POLLHUP | POLLERR)) return false;
        char byte = 0;
        return recv(peer.fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }

    void Open(const std::string& name) {
        if (m_display) XCloseDisplay(m_display);
        m_display = XOpenDisplay(name.c_str());
        m_name = name;
        int event = 0, error = 0, major = 0, minor = 0;
        if (m_display && !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
            ADD_FAILURE() << "the X server " << name << " has no XTEST extension";
        }
    }

    Display* m_display = nullptr;
    std::string m_name;
};

// The X window of a top-level window of wx, read through the toolkit's own
// functions, found at run time (the tests link no GTK of their own); none
// where they are missing.
std::optional<Window> OwnXWindow(const wxTopLevelWindow& window) {
    using WidgetWindow = void* (*)(void*);
    using WindowXid = unsigned long (*)(void*);
    static const auto widgetWindow =
        reinterpret_cast<WidgetWindow>(dlsym(RTLD_DEFAULT, "gtk_widget_get_window"));
    static const auto windowXid = reinterpret_cast<WindowXid>(dlsym(RTLD_DEFAULT, "gdk_x11_window_get_xid"));
    if (!widgetWindow || !windowXid || !window.GetHandle()) return std::nullopt;
    void* gdkWindow = widgetWindow(window.GetHandle());
    if (!gdkWindow) return std::nullopt;
    return static_cast<Window>(windowXid(gdkWindow));
}

// Whether the toolkit lets input through to the widget: the program greys a
// window's contents while it waits on the line, and drops what is pressed on
// them until its loop has turned after the wait. A person waits until the
// window takes input again; true where the toolkit's functions are missing.
bool TakesInput(void* widget) {
    using Sensitive = int (*)(void*);
    static const auto sensitive = reinterpret_cast<Sensitive>(dlsym(RTLD_DEFAULT, "gtk_widget_is_sensitive"));
    return !sensitive || !widget || sensitive(widget) != 0;
}

// The contents of a top-level window take input (see TakesInput).
bool ContentsTakeInput(const wxTopLevelWindow& window) {
    using Child = void* (*)(void*);
    static const auto child = reinterpret_cast<Child>(dlsym(RTLD_DEFAULT, "gtk_bin_get_child"));
    return !child || !window.GetHandle() || TakesInput(child(window.GetHandle()));
}

// Whether a press at the pointer reaches `control`: the toolkit lays out a
// window's new children on its next frame, and until then a press where the
// program put them goes to the window beneath. The toolkit is asked which of
// its windows is under the pointer and whether that window is the control's.
// (Its functions are looked up in the running program: the toolkit's headers
// are not needed to build the tests.)
bool PressReaches(const wxWindow& control) {
    struct Toolkit {
        void* (*displayDefault)();
        void* (*defaultSeat)(void*);
        void* (*seatPointer)(void*);
        void* (*windowAtPosition)(void*, int*, int*);
        void (*userData)(void*, void**);
        int (*isAncestor)(void*, void*);
    };
    static const Toolkit gtk = [] {
        Toolkit t{};
        t.displayDefault = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
        t.defaultSeat =
            reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_display_get_default_seat"));
        t.seatPointer = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_seat_get_pointer"));
        t.windowAtPosition = reinterpret_cast<void* (*)(void*, int*, int*)>(
            dlsym(RTLD_DEFAULT, "gdk_device_get_window_at_position"));
        t.userData =
            reinterpret_cast<void (*)(void*, void**)>(dlsym(RTLD_DEFAULT, "gdk_window_get_user_data"));
        t.isAncestor = reinterpret_cast<int (*)(void*, void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_is_ancestor"));
        return t;
    }();
    if (!gtk.displayDefault || !gtk.defaultSeat || !gtk.seatPointer || !gtk.windowAtPosition ||
        !gtk.userData || !gtk.isAncestor)
        return true;  // not the GTK toolkit: the X server's answer stands alone
    void* own = control.GetHandle();
    void* display = gtk.displayDefault();
    void* seat = display ? gtk.defaultSeat(display) : nullptr;
    void* pointer = seat ? gtk.seatPointer(seat) : nullptr;
    void* window = pointer ? gtk.windowAtPosition(pointer, nullptr, nullptr) : nullptr;
    void* widget = nullptr;
    if (window) gtk.userData(window, &widget);
    return own && widget && (widget == own || gtk.isAncestor(widget, own));
}

// The client window the window manager keeps for a window of this program:
// its own X window once the window manager manages it; else the managed
// window of this process with the window's title, nearest to where the
// program believes the window is (two windows of one title, as a print
// preview over the main window, are told apart only by the first).
std::optional<Window> ClientOf(const wxTopLevelWindow& window) {
    XConnection& x = XConnection::Get();
    if (!x.display()) return std::nullopt;
    if (const std::optional<Window> own = OwnXWindow(window)) {
        const std::vector<unsigned long> managed = x.Items(x.root(), "_NET_CLIENT_LIST");
        if (std::find(managed.begin(), managed.end(), *own) != managed.end()) return own;
    }
    const std::string title = Utf8(window.GetTitle());
    const wxPoint believed = window.GetPosition();
    std::optional<Window> best;
    long bestDistance = 0;
    for (unsigned long client : x.Items(x.root(), "_NET_CLIENT_LIST")) {
        const std::vector<unsigned long> pid = x.Items(client, "_NET_WM_PID");
        if (pid.empty() || static_cast<pid_t>(pid.front()) != getpid() || x.Title(client) != title) continue;
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates(x.display(), client, x.root(), 0, 0, &rootX, &rootY, &child);
        const long distance = std::labs(rootX - believed.x) + std::labs(rootY - believed.y);
        if (!best || distance < bestDistance) {
            best = client;
            bestDistance = distance;
        }
    }
    return best;
}

void Pump() {
    // What the program and the toolkit do meanwhile is called back from here.
    const test_end::CalledBack calledBack;
    if (wxTheApp) {
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxTheApp->ProcessIdle();
    }
    // The rest of the pump's 5 ms: what comes meanwhile (a screen reader's
    // question, which waits for its answer before it asks the next) is
    // handled as it comes, as the program's idle main loop handles it. The
    // thread sleeps in the main loop's own wait, woken by what comes or by the
    // end of the 5 ms: waking every 200 microseconds to look cost the window
    // tests a tenth of their processor time.
    constexpr auto kSlice = std::chrono::milliseconds(5);
    if (!wxTheApp) {
        std::this_thread::sleep_for(kSlice);
        return;
    }
    const auto end = Clock::now() + kSlice;
    GSource* slice = g_timeout_source_new(static_cast<guint>(kSlice.count()));
    g_source_set_callback(
        slice, [](gpointer) -> gboolean { return G_SOURCE_REMOVE; }, nullptr, nullptr);
    g_source_attach(slice, nullptr);
    while (Clock::now() < end && !g_source_is_destroyed(slice)) g_main_context_iteration(nullptr, TRUE);
    g_source_destroy(slice);
    g_source_unref(slice);
}

std::string Describe(const wxTopLevelWindow& window) {
    return "\"" + Utf8(window.GetTitle()) + "\"";
}

// The X key symbol of a key code of wx; NoSymbol for one not known here.
KeySym SymbolOf(int keyCode) {
    switch (keyCode) {
        case WXK_ESCAPE:
            return XK_Escape;
        case WXK_RETURN:
            return XK_Return;
        case WXK_NUMPAD_ENTER:
            return XK_KP_Enter;
        case WXK_TAB:
            return XK_Tab;
        case WXK_BACK:
            return XK_BackSpace;
        case WXK_DELETE:
            return XK_Delete;
        case WXK_SPACE:
            return XK_space;
        case WXK_LEFT:
            return XK_Left;
        case WXK_RIGHT:
            return XK_Right;
        case WXK_UP:
            return XK_Up;
        case WXK_DOWN:
            return XK_Down;
        case WXK_HOME:
            return XK_Home;
        case WXK_END:
            return XK_End;
        case WXK_PAGEUP:
            return XK_Page_Up;
        case WXK_PAGEDOWN:
            return XK_Page_Down;
        case WXK_PAUSE:
            return XK_Pause;
        default:
            break;
    }
    if (keyCode >= WXK_F1 && keyCode <= WXK_F12) return XK_F1 + (keyCode - WXK_F1);
    if (keyCode >= WXK_NUMPAD0 && keyCode <= WXK_NUMPAD9) return XK_KP_0 + (keyCode - WXK_NUMPAD0);
    // A letter's key code is its capital; the key itself is the small letter.
    if (keyCode >= 'A' && keyCode <= 'Z') return XK_a + (keyCode - 'A');
    if (keyCode > ' ' && keyCode < 0x7f) return static_cast<KeySym>(keyCode);
    return NoSymbol;
}

// The pointer's button held down by PressAndHold until LetGo.
bool g_buttonHeld = false;

// Whether the server shows the pointer's buttons as the test left them. The
// window manager takes a press on a window first (to raise and focus it) and
// keeps the pointer frozen until it lets the press through to the window: the
// press, and the release after it, reach the program only once the window
// manager has had its turn. The server counts a button up only once it has
// delivered its release, so the press went before it.
bool ButtonsAsLeft() {
    XConnection& x = XConnection::Get();
    Window root = 0, child = 0;
    int rootX = 0, rootY = 0, winX = 0, winY = 0;
    unsigned int mask = 0;
    XQueryPointer(x.display(), x.root(), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
    constexpr unsigned int kButtons = Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask;
    return (mask & kButtons) == (g_buttonHeld ? Button1Mask : 0u);
}

// Presses (down) or releases one key through the X server.
void SendKey(KeyCode code, bool down) {
    XConnection& x = XConnection::Get();
    XTestFakeKeyEvent(x.display(), code, down ? True : False, CurrentTime);
}

// Types a key symbol with the modifier keys held, Shift added where the
// symbol sits on the key's shifted level.
bool SendSymbol(KeySym symbol, std::vector<KeySym> modifiers) {
    XConnection& x = XConnection::Get();
    const KeyCode code = XKeysymToKeycode(x.display(), symbol);
    if (code == 0) {
        ADD_FAILURE() << "no key types " << XKeysymToString(symbol);
        return false;
    }
    if (XkbKeycodeToKeysym(x.display(), code, 0, 0) != symbol &&
        XkbKeycodeToKeysym(x.display(), code, 0, 1) == symbol)
        modifiers.push_back(XK_Shift_L);
    // Keys never overtake a click: the window manager holds a click on a
    // window back until it has raised and focused it, but lets keys through
    // meanwhile, so keys sent then would reach the program before the click
    // (a Ctrl+A before the click that puts the caret where it is clicked).
    if (!WaitFor(ButtonsAsLeft, "the window manager to let the clicks through")) return false;
    std::vector<KeyCode> held;
    for (KeySym modifier : modifiers) held.push_back(XKeysymToKeycode(x.display(), modifier));
    for (KeyCode modifier : held) SendKey(modifier, true);
    SendKey(code, true);
    SendKey(code, false);
    for (auto it = held.rbegin(); it != held.rend(); ++it) SendKey(*it, false);
    XSync(x.display(), False);
    return true;
}

std::vector<KeySym> ModifierKeys(int modifiers) {
    std::vector<KeySym> keys;
    if (modifiers & wxMOD_CONTROL) keys.push_back(XK_Control_L);
    if (modifiers & wxMOD_ALT) keys.push_back(XK_Alt_L);
    if (modifiers & wxMOD_SHIFT) keys.push_back(XK_Shift_L);
    return keys;
}

}  // namespace

namespace {

// A client message of the given type about the window's client; nothing
// when there is no display or the window has no client on it.
std::optional<XEvent> ClientMessageAbout(const wxTopLevelWindow& window, const char* type) {
    XConnection& x = XConnection::Get();
    const std::optional<Window> client = ClientOf(window);
    if (!x.display() || !client) return std::nullopt;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = *client;
    event.xclient.message_type = XInternAtom(x.display(), type, False);
    event.xclient.format = 32;
    return event;
}

}  // namespace

bool AskWindowManagerToClose(const wxTopLevelWindow& window) {
    std::optional<XEvent> event = ClientMessageAbout(window, "_NET_CLOSE_WINDOW");
    if (!event) return false;
    XConnection& x = XConnection::Get();
    event->xclient.data.l[0] = CurrentTime;
    event->xclient.data.l[1] = 2;  // from a pager or a taskbar, as the user's
    XSendEvent(x.display(), x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &*event);
    XFlush(x.display());
    return true;
}

bool SendCloseRequest(const wxTopLevelWindow& window) {
    std::optional<XEvent> event = ClientMessageAbout(window, "WM_PROTOCOLS");
    if (!event) return false;
    XConnection& x = XConnection::Get();
    event->xclient.data.l[0] = static_cast<long>(XInternAtom(x.display(), "WM_DELETE_WINDOW", False));
    event->xclient.data.l[1] = CurrentTime;
    XSendEvent(x.display(), event->xclient.window, False, NoEventMask, &*event);
    XSync(x.display(), False);
    return true;
}

bool SendKeyEvents(const wxTopLevelWindow& window, int keyCode) {
    XConnection& x = XConnection::Get();
    const std::optional<Window> own = OwnXWindow(window);
    const KeySym symbol = SymbolOf(keyCode);
    if (!x.display() || !own || symbol == NoSymbol) return false;
    XEvent event{};
    event.xkey.display = x.display();
    event.xkey.window = *own;
    event.xkey.root = x.root();
    event.xkey.time = CurrentTime;
    event.xkey.same_screen = True;
    event.xkey.keycode = XKeysymToKeycode(x.display(), symbol);
    for (const int type : {KeyPress, KeyRelease}) {
        event.xkey.type = type;
        XSendEvent(x.display(), *own, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
    }
    XSync(x.display(), False);
    return true;
}

bool InProgramQueue() {
    XConnection& x = XConnection::Get();
    if (x.display()) XSync(x.display(), False);
    Display* program = wxGetX11Display();
    if (program) XSync(program, False);
    return program != nullptr;
}

bool WaitFor(const std::function<bool()>& done, const std::string& what, seconds limit,
             std::source_location where) {
    const auto end = Clock::now() + limit;
    for (;;) {
        if (test_end::EndsHere()) return false;
        if (done()) return true;
        if (Clock::now() > end) {
            test_end::WaitedInVain(what, limit, where);
            return false;
        }
        Pump();
    }
}

std::string WindowOnScreen::Missing() const {
    std::string missing;
    const auto add = [&missing](bool ok, const char* text) {
        if (ok) return;
        if (!missing.empty()) missing += ", ";
        missing += text;
    };
    add(mapped, "not on screen");
    add(placed, "not where the program put it");
    add(topmost, "covered by another window");
    add(focused, "without the focus");
    if (!focused && !active.empty()) missing += " (\"" + active + "\" is active)";
    add(takesInput, "greyed, taking no input");
    return missing;
}

WindowOnScreen Observe(const wxTopLevelWindow& window) {
    WindowOnScreen seen;
    XConnection& x = XConnection::Get();
    if (!x.display() || !window.IsShown()) return seen;
    const std::optional<Window> client = ClientOf(window);
    if (!client) return seen;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x.display(), *client, &attributes)) return seen;
    seen.mapped = attributes.map_state == IsViewable;
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(x.display(), *client, x.root(), 0, 0, &rootX, &rootY, &child);
    // left, right, top, bottom: the window manager's frame around the client.
    std::vector<unsigned long> extents = x.Items(*client, "_NET_FRAME_EXTENTS");
    extents.resize(4, 0);
    seen.frame = wxRect(rootX - static_cast<int>(extents[0]), rootY - static_cast<int>(extents[2]),
                        attributes.width + static_cast<int>(extents[0] + extents[1]),
                        attributes.height + static_cast<int>(extents[2] + extents[3]));
    seen.client = wxPoint(rootX, rootY);
    // The program's idea of the window agrees with the X server's: no move or
    // resize is on its way. (The toolkit reports the place of a window's
    // frame or, once the window manager has moved it, of its client area.)
    // A maximised window is where the window manager puts it: the toolkit's
    // idea of its place may lag behind the frame the manager took off it.
    const std::vector<unsigned long> state = x.Items(*client, "_NET_WM_STATE");
    const auto has = [&](const char* name) {
        return std::find(state.begin(), state.end(), x.atom(name)) != state.end();
    };
    const bool maximised = has("_NET_WM_STATE_MAXIMIZED_VERT") && has("_NET_WM_STATE_MAXIMIZED_HORZ");
    const wxPoint believed = window.GetPosition();
    seen.placed = seen.mapped && window.GetSize() == seen.frame.GetSize() &&
                  (maximised || believed == seen.frame.GetPosition() || believed == seen.client);
    const std::vector<unsigned long> stacking = x.Items(x.root(), "_NET_CLIENT_LIST_STACKING");
    // Above it only windows that stay in front of it (opened over it, transient for it).
    const auto at = std::find(stacking.begin(), stacking.end(), *client);
    seen.topmost = at != stacking.end() && std::all_of(at + 1, stacking.end(), [&](unsigned long above) {
                       return x.InFrontOf(above, *client);
                   });
    const std::vector<unsigned long> active = x.Items(x.root(), "_NET_ACTIVE_WINDOW");
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(x.display(), &focus, &revert);
    seen.focused = !active.empty() && active.front() == *client && x.Contains(*client, focus);
    if (!active.empty() && active.front() != *client) seen.active = x.Title(active.front());
    seen.takesInput = ContentsTakeInput(window);
    return seen;
}

::testing::AssertionResult Apart(const wxTopLevelWindow& a, const wxTopLevelWindow& b) {
    // Judged by the frames the X server shows: the toolkit's idea of a
    // window's place is its frame's corner or, once the window manager has
    // moved it, its client area's, which lies inside the frame's border.
    const wxRect both = Observe(a).frame.Intersect(Observe(b).frame);
    if (both.IsEmpty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << both.width << " x " << both.height << " of one covered by the other";
}

std::string ScreenSizeText() {
    const wxRect screen = wxDisplay(0u).GetGeometry();
    return std::to_string(screen.width) + "x" + std::to_string(screen.height);
}

bool ForThisScreen(std::initializer_list<std::pair<const char*, bool>> screens) {
    const std::string size = ScreenSizeText();
    for (const auto& [screen, value] : screens)
        if (size == screen) return value;
    ADD_FAILURE() << "a screen of " << size << " is not among the screens the test knows";
    return false;
}

::testing::AssertionResult WholeOnScreen(const wxTopLevelWindow& window) {
    const WindowOnScreen seen = Observe(window);
    const wxRect area = wxDisplay(0u).GetClientArea();
    if (area.Contains(seen.frame)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << Describe(window) << " at " << seen.frame.x << "," << seen.frame.y << " " << seen.frame.width
           << "x" << seen.frame.height << " leaves the screen " << area.width << "x" << area.height;
}

namespace {

// Why a window the program shows is not managed, in words, for a failure:
// the toolkit may hold the show back until the window manager tells the
// frame it will give the window, and the window manager may be gone.
std::string WhyUnmanaged(const wxTopLevelWindow& window) {
    XConnection& x = XConnection::Get();
    if (!x.display()) return "no display";
    std::string why;
    const auto add = [&why](const std::string& text) { why += (why.empty() ? "" : "; ") + text; };
    using Visible = int (*)(void*);
    static const auto visible = reinterpret_cast<Visible>(dlsym(RTLD_DEFAULT, "gtk_widget_get_visible"));
    if (window.IsShown() && visible && window.GetHandle() && !visible(window.GetHandle()))
        add("shown by the program, its widget not yet shown by the toolkit");
    if (const std::optional<Window> own = OwnXWindow(window)) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(x.display(), *own, &attributes))
            add(attributes.map_state == IsViewable     ? "its X window viewable"
                : attributes.map_state == IsUnviewable ? "its X window mapped, not viewable"
                                                       : "its X window unmapped");
        if (x.Items(*own, "_NET_FRAME_EXTENTS").empty()) add("no frame extents on it");
    } else {
        add("no X window");
    }
    add(WindowManagerState());
    return why;
}

// The processes named `name` whose environment holds DISPLAY=`display`.
std::vector<pid_t> ProcessesOnDisplay(const std::string& name, const std::string& display) {
    std::vector<pid_t> found;
    // A process that ends while the folder is read is no error of the look.
    std::error_code error;
    std::filesystem::directory_iterator entries(
        "/proc", std::filesystem::directory_options::skip_permission_denied, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::directory_entry& entry = *entries;
        const std::string pid = entry.path().filename().string();
        if (pid.empty() || !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        std::ifstream comm(entry.path() / "comm");
        std::string command;
        if (!std::getline(comm, command) || command != name) continue;
        std::ifstream environ(entry.path() / "environ");
        const std::string wanted = "DISPLAY=" + display;
        for (std::string variable; std::getline(environ, variable, '\0');) {
            if (variable == wanted) {
                found.push_back(static_cast<pid_t>(std::stol(pid)));
                break;
            }
        }
    }
    return found;
}

// A process's state letter, what it waits in and the processor time it has
// had, from /proc.
std::string ProcessState(pid_t pid) {
    const std::string base = "/proc/" + std::to_string(pid);
    std::ifstream statFile(base + "/stat");
    std::string stat;
    std::getline(statFile, stat);
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return "gone";
    std::istringstream fields(stat.substr(close + 2));
    std::vector<std::string> field{std::istream_iterator<std::string>(fields), {}};
    std::ifstream wchanFile(base + "/wchan");
    std::string wchan;
    std::getline(wchanFile, wchan);
    const long ticks = sysconf(_SC_CLK_TCK);
    const double cpu =
        field.size() > 12 ? (std::stod(field[11]) + std::stod(field[12])) / static_cast<double>(ticks) : 0;
    std::ostringstream text;
    text << "state " << (field.empty() ? "?" : field[0]) << ", waiting in " << (wchan.empty() ? "-" : wchan)
         << ", " << cpu << " s of processor time";
    return text.str();
}

// Asks the window manager the frame it would give a new window: one that
// handles its requests answers with a property on the window within
// `within`. The request also wakes a manager that sleeps with events it has
// read but not handled: openbox, just started, may take the events that came
// during its start into its queue and then wait for the next one, and a window
// mapped meanwhile stays unmanaged until something else reaches it.
bool AnswersARequest(XConnection& x, std::chrono::milliseconds within) {
    const Window probe = XCreateSimpleWindow(x.display(), x.root(), 0, 0, 10, 10, 0, 0, 0);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = probe;
    request.xclient.message_type = x.atom("_NET_REQUEST_FRAME_EXTENTS");
    request.xclient.format = 32;
    XSendEvent(x.display(), x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XSync(x.display(), False);
    const auto end = Clock::now() + within;
    bool answered = !x.Items(probe, "_NET_FRAME_EXTENTS").empty();
    while (!answered && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        answered = !x.Items(probe, "_NET_FRAME_EXTENTS").empty();
    }
    XDestroyWindow(x.display(), probe);
    XSync(x.display(), False);
    return answered;
}

}  // namespace

std::string WindowManagerState() {
    XConnection& x = XConnection::Get();
    if (!x.display()) return "no display";
    // The window manager names a window of its own on the root window; the
    // window goes with the manager.
    const std::vector<unsigned long> check = x.Items(x.root(), "_NET_SUPPORTING_WM_CHECK");
    bool alive = false;
    if (!check.empty()) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(x.display(), x.root(), &root, &parent, &children, &count) && children) {
            alive =
                std::find(children, children + count, static_cast<Window>(check.front())) != children + count;
            XFree(children);
        }
    }
    std::string state = alive ? "the window manager runs" : "the window manager is gone";
    if (alive)
        state += AnswersARequest(x, std::chrono::seconds(2)) ? ", answers a request at once"
                                                             : ", answers no request within 2 s";
    const char* display = std::getenv("DISPLAY");
    for (pid_t pid : ProcessesOnDisplay("openbox", display ? display : ""))
        state += "; openbox " + std::to_string(pid) + ": " + ProcessState(pid);
    return state;
}

bool WaitUntilReady(const wxTopLevelWindow& window, seconds limit, const wxTopLevelWindow* over) {
    int settled = 0;
    std::optional<wxRect> last;
    WindowOnScreen seen;
    const bool ready = WaitFor(
        [&] {
            seen = Observe(window);
            const bool onTop = over ? Observe(*over).topmost : seen.topmost;
            const bool now = seen.mapped && seen.placed && onTop && seen.focused && seen.takesInput;
            settled = now && last == seen.frame ? settled + 1 : (now ? 1 : 0);
            last = seen.frame;
            return settled >= kSettledLooks;
        },
        "the window " + Describe(window) + " to be on screen, placed, on top, focused and taking input",
        limit);
    if (!ready) {
        const wxRect believed = window.GetRect();
        const std::string under =
            over && !Observe(*over).topmost ? ", " + Describe(*over) + " not over it" : std::string();
        ADD_FAILURE() << "the window " << Describe(window) << " is " << seen.Missing() << under
                      << " (on screen at " << seen.frame.x << "," << seen.frame.y << " " << seen.frame.width
                      << "x" << seen.frame.height << ", put at " << believed.x << "," << believed.y << " "
                      << believed.width << "x" << believed.height << ")"
                      << (seen.mapped ? std::string() : ": " + WhyUnmanaged(window));
    }
    return ready;
}

std::vector<wxTopLevelWindow*> ShownTopLevelWindows() {
    std::vector<wxTopLevelWindow*> shown;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(window);
        if (top && top->IsShown() && !top->IsBeingDeleted()) shown.push_back(top);
    }
    return shown;
}

wxTopLevelWindow* WaitForWindow(const std::function<bool(wxTopLevelWindow&)>& match, const std::string& what,
                                seconds limit, const wxTopLevelWindow* over) {
    wxTopLevelWindow* found = nullptr;
    const auto start = Clock::now();
    const bool appeared = WaitFor(
        [&] {
            for (wxTopLevelWindow* window : ShownTopLevelWindows()) {
                if (match(*window)) found = window;
            }
            return found != nullptr;
        },
        what + " to open", limit);
    if (!appeared) return nullptr;
    const auto left = limit - std::chrono::duration_cast<seconds>(Clock::now() - start);
    return WaitUntilReady(*found, std::max(left, seconds(1)), over) ? found : nullptr;
}

bool WaitUntilGone(const wxTopLevelWindow& window, seconds limit) {
    // A window destroyed meanwhile is gone too.
    const wxWeakRef<wxTopLevelWindow> watched(const_cast<wxTopLevelWindow*>(&window));
    const std::string name = Describe(window);
    return WaitFor([&] { return !watched || !watched->IsShown() || !Observe(*watched).mapped; },
                   "the window " + name + " to close", limit);
}

void HandleEventsSent() {
    // A round trip on each connection: the server has carried out the input
    // requests sent before (and delivered the clicks the window manager held
    // back), and the events they caused are in the program's queue once its
    // own round trip returns.
    XConnection& x = XConnection::Get();
    if (x.display()) {
        XSync(x.display(), False);
        WaitFor(ButtonsAsLeft, "the window manager to let the clicks through");
    }
    if (Display* program = wxGetX11Display()) XSync(program, False);
    if (!wxTheApp) return;
    // Quiet twice in a row: handling one event may queue another. A program
    // whose timers keep it busy ends the loop by the round limit.
    for (int quiet = 0, round = 0; quiet < 2 && round < 1000; ++round) {
        const bool busy = wxTheApp->Pending() || wxTheApp->HasPendingEvents();
        wxTheApp->ProcessPendingEvents();
        wxYield();
        wxTheApp->ProcessIdle();
        quiet = busy ? 0 : quiet + 1;
    }
}

namespace {

// The pointer moved to the point `at` of the screen until the X server has it
// there on the window `client` (its frame or contents) and `reaches` holds;
// the window the X server has under it is kept in `under`. False, with a
// test failure naming `what`, after the limit.
bool PointerRestsOn(Window client, wxPoint at, const std::string& what, seconds limit, Window& under,
                    const std::function<bool()>& reaches) {
    XConnection& x = XConnection::Get();
    return WaitFor(
        [&] {
            XTestFakeMotionEvent(x.display(), DefaultScreen(x.display()), at.x, at.y, CurrentTime);
            XSync(x.display(), False);
            Window root = 0, child = 0;
            int rootX = 0, rootY = 0, winX = 0, winY = 0;
            unsigned int mask = 0;
            XQueryPointer(x.display(), x.root(), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
            under = child;
            return rootX == at.x && rootY == at.y && child != 0 && x.Contains(child, client) && reaches();
        },
        what, limit);
}

// The pointer moved to a point of the control's client area, once the window
// is on screen where the program put it and nothing covers the place; false
// (and a test failure) otherwise, as for ClickAt.
bool RestPointerOn(wxWindow& control, wxPoint point) {
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(&control));
    if (!top) {
        ADD_FAILURE() << "the control has no top-level window";
        return false;
    }
    const std::string name =
        "\"" + Utf8(control.GetLabel()) + "\" (" + Utf8(control.GetName()) + ") in " + Describe(*top);
    WindowOnScreen seen;
    if (!WaitFor(
            [&] {
                seen = Observe(*top);
                return seen.mapped && seen.placed;
            },
            Describe(*top) + " to be on screen where the program put it")) {
        const wxRect believed = top->GetRect();
        ADD_FAILURE() << Describe(*top) << " is " << seen.Missing() << "; the program has it at " << believed.x
                      << "," << believed.y << " " << believed.width << "x" << believed.height
                      << ", the X server its frame at " << seen.frame.x << "," << seen.frame.y << " "
                      << seen.frame.width << "x" << seen.frame.height << "; " << WindowManagerState();
        return false;
    }
    if (!control.IsShownOnScreen()) {
        ADD_FAILURE() << name << " is not shown";
        return false;
    }
    if (!control.IsEnabled()) {
        ADD_FAILURE() << name << " is disabled";
        return false;
    }
    if (!WaitFor([&] { return TakesInput(control.GetHandle()); }, name + " to take input")) return false;
    // Whole inside the window's client area, which is whole on the screen.
    const wxRect inside(top->ClientToScreen(wxPoint(0, 0)), top->GetClientSize());
    const wxRect rect = control.GetScreenRect();
    if (!inside.Contains(rect)) {
        ADD_FAILURE() << name << " at " << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height
                      << " is not inside its window";
        return false;
    }
    const wxPoint at = control.ClientToScreen(point);
    XConnection& x = XConnection::Get();
    const std::optional<Window> client = ClientOf(*top);
    if (!client) return false;
    // The pointer rests on the window's own frame: no other window covers the place.
    Window under = 0;
    const bool reached = PointerRestsOn(*client, at, "the pointer to rest on " + name, kPatience, under,
                                        [&] { return PressReaches(control); });
    if (!reached) {
        if (under != 0 && x.Contains(under, *client))
            ADD_FAILURE() << "a press at the pointer does not reach " << name;
        else
            ADD_FAILURE() << name << " is covered by the window \"" << x.Title(under) << "\"";
        return false;
    }
    return true;
}

// The toolkit's double-click time in milliseconds: two presses stamped by
// the X server closer than it, at one place of one window, make a double
// click. Read from the toolkit's settings at run time; GTK's default where
// they cannot be read.
int DoubleClickTimeMs() {
    using Settings = void* (*)();
    using Get = void (*)(void*, const char*, ...);
    static const auto settings = reinterpret_cast<Settings>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
    static const auto get = reinterpret_cast<Get>(dlsym(RTLD_DEFAULT, "g_object_get"));
    int time = 400;
    if (void* own = settings && get ? settings() : nullptr) get(own, "gtk-double-click-time", &time, nullptr);
    return time;
}

// The presses and double clicks the toolkit reports on a window while the
// watch lives, each press with its time stamp (the X server's, in ms). The
// program's own handlers get them too.
class ClicksSeen {
public:
    explicit ClicksSeen(wxWindow& window) : m_window(&window) {
        window.Bind(wxEVT_LEFT_DOWN, &ClicksSeen::OnDown, this);
        window.Bind(wxEVT_LEFT_DCLICK, &ClicksSeen::OnDouble, this);
    }
    ~ClicksSeen() {
        if (!m_window) return;  // gone with its handlers
        m_window->Unbind(wxEVT_LEFT_DOWN, &ClicksSeen::OnDown, this);
        m_window->Unbind(wxEVT_LEFT_DCLICK, &ClicksSeen::OnDouble, this);
    }
    ClicksSeen(const ClicksSeen&) = delete;
    ClicksSeen& operator=(const ClicksSeen&) = delete;

    std::vector<long> presses;
    bool doubled = false;

private:
    void OnDown(wxMouseEvent& event) {
        presses.push_back(event.GetTimestamp());
        event.Skip();
    }
    void OnDouble(wxMouseEvent& event) {
        doubled = true;
        event.Skip();
    }
    wxWeakRef<wxWindow> m_window;
};

void SendClicks(int clicks) {
    XConnection& x = XConnection::Get();
    for (int click = 0; click < clicks; ++click) {
        XTestFakeButtonEvent(x.display(), 1, True, CurrentTime);
        XTestFakeButtonEvent(x.display(), 1, False, CurrentTime);
    }
    XSync(x.display(), False);
}

// Two clicks sent at once, until the toolkit takes them as a double click.
// The X server stamps each press as it carries out its request; a server that
// the machine holds up between the two requests stamps them further apart
// than the double-click time, and the toolkit rightly takes two single
// clicks, as from a hand that clicked twice slowly: the user double-clicks
// again. Two presses stamped closer than that and still taken as two clicks
// are the toolkit's or the program's fault, which fails the test.
bool DoubleClick(wxWindow& control) {
    const int doubleClickMs = DoubleClickTimeMs();
    constexpr int kTries = 5;
    const wxWeakRef<wxWindow> watched(&control);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        if (!watched) return true;  // the double click closed the window
        ClicksSeen seen(control);
        SendClicks(2);
        // Handled here: the double click's handler may run a modal dialog,
        // which is worked and closed before this returns.
        HandleEventsSent();
        // A window that reports no presses of its own tells nothing more.
        if (seen.doubled || seen.presses.size() < 2) return true;
        const long apart = seen.presses.back() - seen.presses[seen.presses.size() - 2];
        if (apart < doubleClickMs) {
            ADD_FAILURE() << "two presses the X server stamped " << apart << " ms apart, within the toolkit's "
                          << doubleClickMs << " ms, reached the window as two single clicks";
            return false;
        }
        std::cerr << "the X server stamped the presses of a double click " << apart << " ms apart (the toolkit's "
                  << "double-click time is " << doubleClickMs << " ms): double-clicked again\n";
    }
    ADD_FAILURE() << "the X server stamped the presses of " << kTries << " double clicks in a row further apart "
                  << "than the toolkit's double-click time of " << doubleClickMs << " ms";
    return false;
}

}  // namespace

bool ClickAt(wxWindow& control, wxPoint point, int clicks) {
    if (!RestPointerOn(control, point)) return false;
    if (clicks == 2) return DoubleClick(control);
    SendClicks(clicks);
    return true;
}

bool DragAt(wxWindow& control, wxPoint from, wxPoint to) {
    if (!RestPointerOn(control, from)) return false;
    XConnection& x = XConnection::Get();
    const wxPoint start = control.ClientToScreen(from);
    const wxPoint end = control.ClientToScreen(to);
    XTestFakeButtonEvent(x.display(), 1, True, CurrentTime);
    // The pointer moves there in steps, as a hand moves it.
    constexpr int kSteps = 4;
    for (int step = 1; step <= kSteps; ++step) {
        const wxPoint at = start + (end - start) * step / kSteps;
        XTestFakeMotionEvent(x.display(), DefaultScreen(x.display()), at.x, at.y, CurrentTime);
    }
    XTestFakeButtonEvent(x.display(), 1, False, CurrentTime);
    XSync(x.display(), False);
    return true;
}

bool PressAndHold(wxWindow& control) {
    if (!RestPointerOn(control, wxPoint(control.GetClientSize().x / 2, control.GetClientSize().y / 2)))
        return false;
    XConnection& x = XConnection::Get();
    XTestFakeButtonEvent(x.display(), 1, True, CurrentTime);
    XSync(x.display(), False);
    g_buttonHeld = true;
    return true;
}

bool LetGo() {
    XConnection& x = XConnection::Get();
    if (!x.display()) return false;
    g_buttonHeld = false;
    XTestFakeButtonEvent(x.display(), 1, False, CurrentTime);
    XSync(x.display(), False);
    return true;
}

bool ClickWhileBusy(wxWindow& control, wxRect area) {
    XConnection& x = XConnection::Get();
    if (!x.display() || !control.IsShownOnScreen()) return false;
    if (area.IsEmpty()) area = wxRect(wxPoint(0, 0), control.GetClientSize());
    const wxPoint at = control.ClientToScreen(area.GetPosition() + area.GetSize() / 2);
    XTestFakeMotionEvent(x.display(), DefaultScreen(x.display()), at.x, at.y, CurrentTime);
    XTestFakeButtonEvent(x.display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(x.display(), 1, False, CurrentTime);
    XSync(x.display(), False);
    return true;
}

bool ClickTool(wxAuiToolBar& toolbar, int toolId) {
    const wxRect tool = toolbar.GetToolRect(toolId);
    if (tool.IsEmpty()) {
        ADD_FAILURE() << "the toolbar has no tool " << toolId << " on show";
        return false;
    }
    return ClickAt(toolbar, tool.GetPosition() + tool.GetSize() / 2);
}

bool ClickBringsOpenerToFront(wxTopLevelWindow& opener, wxTopLevelWindow& beside) {
    wxTextCtrl* box = nullptr;
    for (wxWindow* child : opener.GetChildren())
        if (!box) box = dynamic_cast<wxTextCtrl*>(child);
    if (!box) {
        ADD_FAILURE() << Describe(opener) << " has no text box";
        return false;
    }
    // The box's own middle parts: its ends are the frame's, not the box's.
    const wxRect rect = box->GetScreenRect();
    beside.Move(rect.GetLeft() + rect.GetWidth() / 2, opener.GetScreenPosition().y);
    if (!WaitUntilReady(beside) || !ClickAt(*box, wxPoint(rect.GetWidth() / 4, rect.GetHeight() / 2)))
        return false;
    return WaitUntilReady(opener) && ClickAt(*box, wxPoint(rect.GetWidth() * 3 / 4, rect.GetHeight() / 2));
}

void ExpectClickedOpenerInFront(wxTopLevelWindow& opener, const std::vector<OpenedBeside>& windows,
                                const std::function<std::string(const std::string&)>& pictureOf) {
    for (const OpenedBeside& window : windows) {
        SCOPED_TRACE(window.name);
        ASSERT_NE(window.button, nullptr);
        ASSERT_TRUE(Click(*window.button));
        wxTopLevelWindow* beside = window.opened();
        ASSERT_NE(beside, nullptr);
        EXPECT_TRUE(ClickBringsOpenerToFront(opener, *beside));
        EXPECT_TRUE(SaveScreen(pictureOf(window.name)));
        beside->Hide();
        ASSERT_TRUE(WaitUntilGone(*beside));
    }
}

namespace {

// Whether the keyboard focus of the program is in `control` (a combo box's
// text is a window inside it).
bool HoldsFocus(const wxWindow& control) {
    wxWindow* focus = wxWindow::FindFocus();
    return focus && (focus == &control || control.IsDescendant(focus));
}

}  // namespace

bool Click(wxWindow& control) {
    const wxSize size = control.GetClientSize();
    if (!ClickAt(control, wxPoint(size.GetWidth() / 2, size.GetHeight() / 2))) return false;
    // A box clicked to be typed into: a person types once the caret shows in
    // it. Keys sent sooner can reach the box that had the focus, as the
    // toolkit may move the focus only after it has handled them. The click
    // itself is handled first: a box that held the focus already (a dialog's
    // first box) shows the caret before the click has put it in its place.
    if (!dynamic_cast<wxTextEntry*>(&control)) return true;
    HandleEventsSent();
    return WaitFor([&] { return HoldsFocus(control); }, "the caret in the clicked box");
}

bool TypeInto(wxWindow& box, const std::string& text, seconds limit) {
    auto* entry = dynamic_cast<wxTextEntry*>(&box);
    auto* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(&box));
    if (!entry || !top) {
        ADD_FAILURE() << "\"" << Utf8(box.GetName()) << "\" is no text box of a window";
        return false;
    }
    const auto end = Clock::now() + limit;
    std::string holds;
    for (bool first = true; first || Clock::now() < end; first = false) {
        if ((first || !HoldsFocus(box)) && !Click(box)) return false;
        if (!PressKey(*top, 'A', wxMOD_CONTROL)) return false;
        HandleEventsSent();
        // The text typed only over the whole text chosen: a Ctrl+A the program
        // dropped is pressed again first.
        long from = 0, to = 0;
        entry->GetSelection(&from, &to);
        if (HoldsFocus(box) && (entry->IsEmpty() || (from == 0 && to == entry->GetLastPosition()))) {
            if (!TypeText(*top, text)) return false;
            HandleEventsSent();
        }
        holds = Utf8(entry->GetValue());
        if (holds == text) return true;
    }
    ADD_FAILURE() << "typed \"" << text << "\" for " << limit.count() << " s in vain: the box holds \""
                  << holds << "\"";
    return false;
}

namespace {

// A key code of wx with its modifiers sent to whichever window has the focus.
bool SendKeyCode(int keyCode, int modifiers) {
    const KeySym symbol = SymbolOf(keyCode);
    if (symbol == NoSymbol) {
        ADD_FAILURE() << "no key for the key code " << keyCode;
        return false;
    }
    return SendSymbol(symbol, ModifierKeys(modifiers));
}

}  // namespace

bool PressKey(const wxTopLevelWindow& window, int keyCode, int modifiers) {
    return WaitUntilReady(window) && SendKeyCode(keyCode, modifiers);
}

int PopupsShown() {
    XConnection& x = XConnection::Get();
    if (!x.display()) return 0;
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(x.display(), x.root(), &root, &parent, &children, &count)) return 0;
    int shown = 0;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        // A popup is left to itself by the window manager, and bigger than a pixel.
        if (XGetWindowAttributes(x.display(), children[i], &attributes) && attributes.override_redirect &&
            attributes.map_state == IsViewable && attributes.width > 1 && attributes.height > 1)
            ++shown;
    }
    if (children) XFree(children);
    return shown;
}

bool WaitForPopup(int before, seconds limit) {
    return WaitFor([&] { return PopupsShown() > before; }, "a popup to open", limit);
}

bool PressKeyInActive(int keyCode, int modifiers) {
    return SendKeyCode(keyCode, modifiers);
}

bool PressEscape(const wxTopLevelWindow& window) {
    return PressKey(window, WXK_ESCAPE);
}

namespace {

bool TypeSymbols(const std::string& text) {
    for (char c : text) {
        const KeySym symbol = c == ' ' ? XK_space : static_cast<KeySym>(static_cast<unsigned char>(c));
        if (!SendSymbol(symbol, {})) return false;
    }
    return true;
}

}  // namespace

bool TypeText(const wxTopLevelWindow& window, const std::string& text) {
    return WaitUntilReady(window) && TypeSymbols(text);
}

bool WaitUntilActive(const wxString& title, seconds limit) {
    const std::string wanted = Utf8(title);
    int settled = 0;
    ActiveWindow seen;
    // The keyboard focus of the X server in the active window too: the window
    // manager names the window active before it hands the focus over.
    const auto focusedIn = [] {
        XConnection& x = XConnection::Get();
        const std::vector<unsigned long> active = x.Items(x.root(), "_NET_ACTIVE_WINDOW");
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(x.display(), &focus, &revert);
        return !active.empty() && x.Contains(active.front(), focus);
    };
    const bool ready = WaitFor(
        [&] {
            seen = Active();
            settled = seen.found && seen.topmost && seen.title == wanted && focusedIn() ? settled + 1 : 0;
            return settled >= kSettledLooks;
        },
        "the window \"" + wanted + "\" to be active and on top", limit);
    if (!ready)
        ADD_FAILURE() << "the active window is \"" << seen.title << "\""
                      << (seen.topmost ? "" : ", not on top");
    return ready;
}

bool PressKeyInActive(const wxString& title, int keyCode, int modifiers) {
    return WaitUntilActive(title) && SendKeyCode(keyCode, modifiers);
}

bool TypeTextInActive(const wxString& title, const std::string& text) {
    return WaitUntilActive(title) && TypeSymbols(text);
}

namespace {

struct MenuWatch {
    bool opened = false;
    void OnOpen(wxMenuEvent& event) {
        event.Skip();
        opened = true;
    }
};

}  // namespace

// The letter underlined in a label ("&File": F); 0 for none.
int MnemonicOf(const wxString& label) {
    const int at = label.Find('&');
    return at == wxNOT_FOUND || at + 1 >= static_cast<int>(label.length())
               ? 0
               : static_cast<int>(wxToupper(label[at + 1]));
}

namespace {

// The item of a menu labelled `label` and the arrow presses from the menu's
// first item to it (separators and grey items are passed over); null, with a
// test failure, when it is missing or grey.
struct MenuStep {
    wxMenuItem* item;
    int downs;
};
std::optional<MenuStep> StepTo(wxMenu& menu, const wxString& label, const wxString& menuTitle) {
    int downs = 0;
    for (wxMenuItem* item : menu.GetMenuItems()) {
        if (item->GetItemLabelText() == label) {
            if (item->IsEnabled()) return MenuStep{item, downs};
            ADD_FAILURE() << Utf8(label) << " is grey";
            return std::nullopt;
        }
        if (!item->IsSeparator() && item->IsEnabled()) ++downs;
    }
    std::string items;
    for (wxMenuItem* item : menu.GetMenuItems()) items += " \"" + Utf8(item->GetItemLabelText()) + "\"";
    ADD_FAILURE() << "the menu " << Utf8(menuTitle) << " has no item " << Utf8(label) << ", only" << items;
    return std::nullopt;
}

}  // namespace

bool ChooseFromMenu(wxFrame& frame, const wxString& menuTitle, const wxString& itemLabel) {
    return ChooseFromMenu(frame, menuTitle, std::vector<wxString>{itemLabel});
}

bool ChooseFromMenu(wxFrame& frame, const wxString& menuTitle, const std::vector<wxString>& itemPath) {
    wxMenuBar* bar = frame.GetMenuBar();
    const int index = bar ? bar->FindMenu(menuTitle) : wxNOT_FOUND;
    if (index == wxNOT_FOUND || itemPath.empty()) {
        ADD_FAILURE() << Describe(frame) << " has no menu " << Utf8(menuTitle);
        return false;
    }
    wxMenu* menu = bar->GetMenu(index);
    const int letter = MnemonicOf(bar->GetMenuLabel(index));
    MenuWatch watch;
    frame.Bind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, &watch);
    bool opened = letter != 0 && PressKey(frame, letter, wxMOD_ALT) &&
                  WaitFor([&] { return watch.opened; }, "the menu " + Utf8(menuTitle) + " to open");
    // Opened from the keyboard, a menu has its first item chosen; the right
    // arrow opens the submenu of the chosen item, its first item chosen.
    wxString title = menuTitle;
    // Escape closes the open menus, one level a press.
    const auto giveUp = [&opened](size_t levels) {
        for (size_t i = 0; i < levels; ++i) SendSymbol(XK_Escape, {});
        opened = false;
    };
    for (size_t step = 0; opened && step < itemPath.size(); ++step) {
        const std::optional<MenuStep> to = StepTo(*menu, itemPath[step], title);
        if (!to) {
            giveUp(step + 1);
            break;
        }
        for (int i = 0; i < to->downs; ++i) SendSymbol(XK_Down, {});
        if (step + 1 == itemPath.size()) break;
        wxMenuItem* item = to->item;
        if (!item->GetSubMenu()) {
            ADD_FAILURE() << Utf8(itemPath[step]) << " opens no submenu";
            giveUp(step + 1);
            break;
        }
        watch.opened = false;
        SendSymbol(XK_Right, {});
        if (!WaitFor([&] { return watch.opened; }, "the submenu " + Utf8(itemPath[step]) + " to open")) {
            giveUp(step + 2);
            break;
        }
        title = itemPath[step];
        menu = item->GetSubMenu();
    }
    frame.Unbind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, &watch);
    return opened && SendSymbol(XK_Return, {});
}

wxImage ScreenImage(const wxRect& area) {
    XConnection& x = XConnection::Get();
    if (!x.display()) return {};
    XWindowAttributes root{};
    XGetWindowAttributes(x.display(), x.root(), &root);
    const wxRect screen(0, 0, root.width, root.height);
    const wxRect part = area.IsEmpty() ? screen : area.Intersect(screen);
    if (part.IsEmpty()) return {};
    XImage* shot = XGetImage(x.display(), x.root(), part.x, part.y, static_cast<unsigned>(part.width),
                             static_cast<unsigned>(part.height), AllPlanes, ZPixmap);
    if (!shot) return {};
    // Written straight into the image's bytes, row by row: a picture of the
    // screen has millions of pixels, and one call per pixel costs a tenth of
    // a second a picture.
    wxImage image(part.width, part.height, false);
    unsigned char* rgb = image.GetData();
    for (int y = 0; y < part.height; ++y) {
        for (int x0 = 0; x0 < part.width; ++x0) {
            const unsigned long pixel = XGetPixel(shot, x0, y);
            *rgb++ = static_cast<unsigned char>((pixel & shot->red_mask) >> 16);
            *rgb++ = static_cast<unsigned char>((pixel & shot->green_mask) >> 8);
            *rgb++ = static_cast<unsigned char>(pixel & shot->blue_mask);
        }
    }
    XDestroyImage(shot);
    return image;
}

bool SaveScreen(const std::string& path, const wxRect& area) {
    wxImage image = ScreenImage(area);
    if (!image.IsOk()) return false;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    // A picture for a person to look at, written fast: zlib's quickest level
    // and libpng's two cheapest row filters (PNG_FILTER_NONE, PNG_FILTER_SUB)
    // take half the time of the defaults, for a file a twentieth larger.
    constexpr int kPngFilterNone = 0x08;
    constexpr int kPngFilterSub = 0x10;
    image.SetOption(wxIMAGE_OPTION_PNG_COMPRESSION_LEVEL, 1);
    image.SetOption(wxIMAGE_OPTION_PNG_FILTER, kPngFilterNone | kPngFilterSub);
    return image.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

void SettleForPicture(const wxWindow* front) {
    HandleEventsSent();
    for (wxTopLevelWindow* window : ShownTopLevelWindows()) window->Update();
    const auto* top =
        front ? dynamic_cast<const wxTopLevelWindow*>(wxGetTopLevelParent(const_cast<wxWindow*>(front)))
              : nullptr;
    if (!top) return;
    const auto end = Clock::now() + std::chrono::seconds(2);
    while (!Observe(*top).topmost && Clock::now() < end) Pump();
}

std::function<int(wxDialog*)> ActOnModal(std::function<void(wxDialog&)> act, bool* done) {
    return [act = std::move(act), done](wxDialog* dialog) {
        // Within the dialog's own loop, once it runs.
        dialog->CallAfter([act, done, dialog] {
            if (WaitUntilReady(*dialog))
                act(*dialog);
            else if (!dialog->IsModal())
                ADD_FAILURE() << Describe(*dialog) << " ended its modal run unasked (code "
                              << dialog->GetReturnCode() << "), " << (dialog->IsShown() ? "shown" : "hidden");
            if (done) *done = true;
            if (dialog->IsModal()) {
                // A test that ends at a failure in `act` closes it unasked.
                if (!test_end::Ending()) ADD_FAILURE() << Describe(*dialog) << " is still open";
                dialog->EndModal(wxID_CANCEL);
            }
        });
        return static_cast<int>(wxID_NONE);
    };
}

namespace {

// The key pressed in the chooser titled `title` until it closes: a chooser
// checks a typed path, or loads its folder, in the background and takes the
// key only once it has. False (and a test failure) when it stays.
bool PressUntilClosed(wxFileDialog& chooser, const wxString& title, int keyCode) {
    for (int press = 0; press < 20 && chooser.IsModal(); ++press) {
        if (!PressKeyInActive(title, keyCode)) break;
        const auto until = Clock::now() + std::chrono::seconds(1);
        while (chooser.IsModal() && Clock::now() < until) Pump();
    }
    if (chooser.IsModal()) ADD_FAILURE() << "the key did not close the file chooser";
    return !chooser.IsModal();
}

void AnswerChooser(wxFileDialog& chooser, const std::string& path,
                   const std::function<void()>& beforeReturn) {
    const wxString title = chooser.GetMessage();
    if (!WaitUntilActive(title)) return;
    // A chooser that opens files shows its location box on Ctrl+L; one that
    // saves has it focused, holding the name proposed.
    if (!chooser.HasFlag(wxFD_SAVE)) SendSymbol(XK_l, {XK_Control_L});
    SendSymbol(XK_a, {XK_Control_L});
    for (char c : path) SendSymbol(static_cast<KeySym>(static_cast<unsigned char>(c)), {});
    // What the chooser itself would give now (a program's own dialog class
    // may answer with its preset path until the chooser closes).
    if (!WaitFor([&] { return Utf8(chooser.wxFileDialog::GetPath()) == path; },
                 "the file chooser to take the typed " + path))
        return;
    if (beforeReturn) beforeReturn();
    PressUntilClosed(chooser, title, WXK_RETURN);
}

// An answer that lets the file dialog show and works it with `act` within the
// chooser's own loop, once it runs; `done`, when given, is set once the
// chooser has gone. A chooser `act` leaves open fails the test and is ended.
std::function<int(wxDialog*)> OnFileChooser(std::function<void(wxFileDialog&)> act, bool* done) {
    return [act = std::move(act), done](wxDialog* dialog) {
        auto* chooser = dynamic_cast<wxFileDialog*>(dialog);
        if (!chooser) {
            ADD_FAILURE() << "\"" << Utf8(dialog->GetTitle()) << "\" is no file dialog";
            return static_cast<int>(wxID_CANCEL);
        }
        chooser->CallAfter([chooser, act, done] {
            act(*chooser);
            if (done) *done = true;
            if (chooser->IsModal()) {
                ADD_FAILURE() << "the file chooser is still open";
                chooser->EndModal(wxID_CANCEL);
            }
        });
        return static_cast<int>(wxID_NONE);
    };
}

}  // namespace

std::function<int(wxDialog*)> AnswerFileChooser(const std::string& path, bool* done,
                                                std::function<void()> beforeReturn) {
    return OnFileChooser(
        [path, beforeReturn](wxFileDialog& chooser) { AnswerChooser(chooser, path, beforeReturn); }, done);
}

bool EscapeFileChooser(wxFileDialog& chooser) {
    return PressUntilClosed(chooser, chooser.GetMessage(), WXK_ESCAPE);
}

std::function<int(wxDialog*)> LeaveFileChooser(std::string* folder, bool* done,
                                               std::function<void()> whileOpen) {
    return OnFileChooser(
        [folder, whileOpen](wxFileDialog& chooser) {
            const wxString title = chooser.GetMessage();
            if (!WaitUntilActive(title)) return;
            // The folder the chooser shows, as GTK's chooser holds it.
            *folder = Utf8(chooser.GetDirectory());
            if (whileOpen) whileOpen();
            PressUntilClosed(chooser, title, WXK_ESCAPE);
        },
        done);
}

bool WindowManagerRuns() {
    XConnection& x = XConnection::Get();
    // openbox names itself on the root window as it takes the screen, and
    // tells the work area once it has started: a window mapped in between
    // may never be managed (it stays unmapped, with no frame).
    // And it handles what reaches it: asked something, it answers.
    return x.display() && !x.Items(x.root(), "_NET_SUPPORTING_WM_CHECK").empty() &&
           !x.Items(x.root(), "_NET_WORKAREA").empty() && AnswersARequest(x, std::chrono::milliseconds(500));
}

ActiveWindow Active() {
    XConnection& x = XConnection::Get();
    ActiveWindow active;
    if (!x.display()) return active;
    const std::vector<unsigned long> window = x.Items(x.root(), "_NET_ACTIVE_WINDOW");
    if (window.empty() || window.front() == 0) return active;
    active.found = true;
    active.title = x.Title(window.front());
    const std::vector<unsigned long> stacking = x.Items(x.root(), "_NET_CLIENT_LIST_STACKING");
    active.topmost = !stacking.empty() && stacking.back() == window.front();
    return active;
}

bool EscapeClosesItAlone(const wxTopLevelWindow& beside, const wxDialog& opener) {
    if (!PressEscape(beside) || !WaitUntilGone(beside)) return false;
    if (!opener.IsModal())
        ADD_FAILURE() << "Escape in " << Describe(beside) << " closed " << Describe(opener) << " too";
    return opener.IsModal();
}

bool CloseModal(wxDialog& dialog, wxWindow* button) {
    // Once the program has handled the press, the user looks: a press that
    // did nothing (the program drops what is pressed while it waits on the
    // line) is pressed again once the window takes input.
    const auto end = Clock::now() + kPatience;
    bool first = true;
    do {
        if (!first && (Clock::now() > end || !WaitUntilReady(dialog))) break;
        if (!(button ? Click(*button) : PressEscape(dialog))) return false;
        HandleEventsSent();
        first = false;
    } while (dialog.IsModal());
    if (dialog.IsModal())
        ADD_FAILURE() << "pressed for " << kPatience.count() << " s in vain: " << Describe(dialog)
                      << " stays open";
    return !dialog.IsModal();
}

namespace {

// The toolkit's functions for where a widget is laid out in its top-level
// window, looked up in the running program as above.
struct WidgetGeometry {
    int (*translate)(void*, void*, int, int, int*, int*) = nullptr;
    void* (*toplevel)(void*) = nullptr;
    int (*width)(void*) = nullptr;
    int (*height)(void*) = nullptr;
    void* (*children)(void*) = nullptr;
    void (*freeList)(void*) = nullptr;
    static const WidgetGeometry& Get() {
        static const WidgetGeometry gtk = [] {
            WidgetGeometry g;
            g.translate = reinterpret_cast<int (*)(void*, void*, int, int, int*, int*)>(
                dlsym(RTLD_DEFAULT, "gtk_widget_translate_coordinates"));
            g.toplevel = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_toplevel"));
            g.width = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
            g.height =
                reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_height"));
            g.children =
                reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gtk_container_get_children"));
            g.freeList = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "g_list_free"));
            return g;
        }();
        return gtk;
    }
    bool Usable() const { return translate && toplevel && width && height && children && freeList; }
};

// The top-left corner of the window's client area as the X server shows it.
std::optional<wxPoint> ClientOrigin(const wxTopLevelWindow& window) {
    XConnection& x = XConnection::Get();
    const std::optional<Window> client = x.display() ? ClientOf(window) : std::nullopt;
    if (!client) return std::nullopt;
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(x.display(), *client, x.root(), 0, 0, &rootX, &rootY, &child);
    return wxPoint(rootX, rootY);
}

// Where a widget of the toolkit shows on the screen: its top-level window's
// client area where the X server shows it, the widget where the toolkit laid
// it out in there.
wxRect WidgetOnScreen(const wxTopLevelWindow& top, void* widget) {
    const WidgetGeometry& gtk = WidgetGeometry::Get();
    const std::optional<wxPoint> origin = ClientOrigin(top);
    int x = 0, y = 0;
    if (!gtk.Usable() || !widget || !origin || !gtk.translate(widget, gtk.toplevel(widget), 0, 0, &x, &y))
        return {};
    return wxRect(origin->x + x, origin->y + y, gtk.width(widget), gtk.height(widget));
}

// Every shown top-level window of the program where the program put it: a
// move it asked for has reached the X server and the window manager.
bool AllWindowsPlaced() {
    return WaitFor(
        [] {
            for (const wxTopLevelWindow* window : ShownTopLevelWindows()) {
                const WindowOnScreen seen = Observe(*window);
                if (!seen.mapped || !seen.placed) return false;
            }
            return true;
        },
        "every window to be where the program put it");
}

}  // namespace

wxRect ScreenRectOf(const wxWindow& control) {
    const auto* top =
        dynamic_cast<const wxTopLevelWindow*>(wxGetTopLevelParent(const_cast<wxWindow*>(&control)));
    if (!top) return {};
    return WidgetOnScreen(*top, control.GetHandle());
}

wxRect MenuTitleRect(const wxFrame& frame, const wxString& menuTitle) {
    const wxMenuBar* bar = frame.GetMenuBar();
    const int index = bar ? bar->FindMenu(menuTitle) : wxNOT_FOUND;
    const WidgetGeometry& gtk = WidgetGeometry::Get();
    if (index == wxNOT_FOUND || !gtk.Usable() || !bar->GetHandle()) {
        ADD_FAILURE() << Describe(frame) << " shows no menu " << Utf8(menuTitle);
        return {};
    }
    // The menu bar's items, one a menu, in the menu bar's order.
    struct List {
        void* data;
        List* next;
        List* prev;
    };
    List* items = static_cast<List*>(gtk.children(bar->GetHandle()));
    std::vector<void*> titles;
    for (List* item = items; item; item = item->next) titles.push_back(item->data);
    gtk.freeList(items);
    if (titles.size() != bar->GetMenuCount()) {
        ADD_FAILURE() << "the menu bar of " << Describe(frame) << " shows " << titles.size() << " titles for "
                      << bar->GetMenuCount() << " menus";
        return {};
    }
    return WidgetOnScreen(frame, titles[static_cast<size_t>(index)]);
}

namespace {

// The frames of the windows that the window manager stacks above the client
// window `client` and shows, each where the X server has it with its title.
std::vector<std::pair<wxRect, std::string>> FramesAbove(Window client) {
    XConnection& x = XConnection::Get();
    // The window manager's stacking, bottom first: those after the window are above it.
    const std::vector<unsigned long> stacking = x.Items(x.root(), "_NET_CLIENT_LIST_STACKING");
    std::vector<std::pair<wxRect, std::string>> frames;
    const auto at = std::find(stacking.begin(), stacking.end(), client);
    if (at == stacking.end()) return frames;
    for (auto above = at + 1; above != stacking.end(); ++above) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(x.display(), *above, &attributes) || attributes.map_state != IsViewable)
            continue;
        int rootX = 0, rootY = 0;
        Window child = 0;
        XTranslateCoordinates(x.display(), *above, x.root(), 0, 0, &rootX, &rootY, &child);
        std::vector<unsigned long> extents = x.Items(*above, "_NET_FRAME_EXTENTS");
        extents.resize(4, 0);
        frames.emplace_back(wxRect(rootX - static_cast<int>(extents[0]), rootY - static_cast<int>(extents[2]),
                                   attributes.width + static_cast<int>(extents[0] + extents[1]),
                                   attributes.height + static_cast<int>(extents[2] + extents[3])),
                            x.Title(*above));
    }
    return frames;
}

}  // namespace

::testing::AssertionResult Uncovered(const wxTopLevelWindow& window, const wxRect& area) {
    XConnection& x = XConnection::Get();
    const std::optional<Window> client = x.display() ? ClientOf(window) : std::nullopt;
    if (!client || area.IsEmpty())
        return ::testing::AssertionFailure() << Describe(window) << " is not on screen";
    if (!AllWindowsPlaced()) return ::testing::AssertionFailure() << "the windows are still moving";
    const std::vector<unsigned long> stacking = x.Items(x.root(), "_NET_CLIENT_LIST_STACKING");
    if (std::find(stacking.begin(), stacking.end(), *client) == stacking.end())
        return ::testing::AssertionFailure() << Describe(window) << " is not stacked";
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    bool covered = false;
    for (const auto& [frame, title] : FramesAbove(*client)) {
        const wxRect both = frame.Intersect(area);
        if (both.IsEmpty()) continue;
        if (!covered) result = ::testing::AssertionFailure();
        covered = true;
        result << "\"" << title << "\" covers " << both.width << " x " << both.height << " of it; ";
    }
    return result;
}

wxRect TitleBarOf(const wxTopLevelWindow& window) {
    const WindowOnScreen seen = Observe(window);
    if (!seen.mapped) return {};
    return wxRect(seen.frame.x, seen.frame.y, seen.frame.width, seen.client.y - seen.frame.y);
}

namespace {

// A point of the window's title bar that no window covers, clear of the
// window manager's buttons at its ends (its menu on the left; minimise,
// maximise and close on the right); none when there is no such point.
std::optional<wxPoint> FreePointOfTitle(const wxTopLevelWindow& window) {
    const wxRect title = TitleBarOf(window);
    const std::optional<Window> client = ClientOf(window);
    if (title.IsEmpty() || !client || !AllWindowsPlaced()) return std::nullopt;
    const std::vector<std::pair<wxRect, std::string>> above = FramesAbove(*client);
    const int y = title.y + title.height / 2;
    for (int x = title.x + 40; x < title.GetRight() - 90; x += 10) {
        const wxPoint at(x, y);
        if (std::none_of(above.begin(), above.end(),
                         [&](const auto& frame) { return frame.first.Contains(at); }))
            return at;
    }
    return std::nullopt;
}

}  // namespace

::testing::AssertionResult TitleInReach(const wxTopLevelWindow& window) {
    if (FreePointOfTitle(window)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the title bar of " << Describe(window) << " is covered";
}

bool BringForwardByTitle(const wxTopLevelWindow& window) {
    const std::optional<wxPoint> free = FreePointOfTitle(window);
    if (!free) {
        ADD_FAILURE() << "the title bar of " << Describe(window) << " is covered";
        return false;
    }
    if (!ClickOnScreen(window, *free)) return false;
    return WaitFor([&] { return Observe(window).topmost; }, Describe(window) + " to come forward");
}

namespace {

// A control that does not show whole: where it lies and what of it shows
// (screen pixels, the X server's geometry).
struct CutControl {
    const wxWindow* control;
    wxRect rect;
    wxRect shown;
};

// The first shown control under `parent` that does not lie whole within `within`.
std::optional<CutControl> FirstCut(const wxWindow& parent, const wxRect& within) {
    for (const wxWindow* child : parent.GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
        const wxRect rect = ScreenRectOf(*child);
        if (rect.IsEmpty()) continue;
        if (!within.Contains(rect)) return CutControl{child, rect, rect.Intersect(within)};
        if (auto cut = FirstCut(*child, within.Intersect(rect))) return cut;
    }
    return std::nullopt;
}

// What of the window's contents is cut now, in words; empty when nothing is.
std::string ContentsCut(const wxTopLevelWindow& window) {
    const std::optional<wxPoint> origin = ClientOrigin(window);
    if (!origin) return Describe(window) + " is not on screen";
    const wxRect client(*origin, window.GetClientSize());
    const std::optional<CutControl> cut = FirstCut(window, client);
    if (!cut) return {};
    std::ostringstream text;
    text << Describe(window) << " " << client.width << "x" << client.height << " cuts its "
         << Utf8(cut->control->GetClassInfo()->GetClassName()) << " \"" << Utf8(cut->control->GetLabel())
         << "\" (" << Utf8(cut->control->GetName()) << ") of " << cut->rect.width << "x" << cut->rect.height
         << " to " << cut->shown.width << "x" << cut->shown.height;
    return text.str();
}

}  // namespace

::testing::AssertionResult ShowsAllItsContents(const wxTopLevelWindow& window) {
    // A layout the window asked for (after a Fit, say) reaches the screen
    // with the toolkit's next passes.
    std::string cut;
    const auto end = Clock::now() + kPatience;
    while (!(cut = ContentsCut(window)).empty()) {
        if (Clock::now() > end) return ::testing::AssertionFailure() << cut;
        Pump();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Uncovered(const wxWindow& control) {
    const auto* top =
        dynamic_cast<const wxTopLevelWindow*>(wxGetTopLevelParent(const_cast<wxWindow*>(&control)));
    if (!top) return ::testing::AssertionFailure() << "the control has no top-level window";
    const ::testing::AssertionResult result = Uncovered(*top, ScreenRectOf(control));
    if (result) return result;
    return ::testing::AssertionFailure()
           << "\"" << Utf8(control.GetLabel()) << "\" in " << Describe(*top) << ": " << result.message();
}

bool ClickOnScreen(const wxTopLevelWindow& window, wxPoint at) {
    XConnection& x = XConnection::Get();
    const std::optional<Window> client = x.display() ? ClientOf(window) : std::nullopt;
    if (!client) {
        ADD_FAILURE() << Describe(window) << " is not on screen";
        return false;
    }
    Window under = 0;
    if (!PointerRestsOn(*client, at, "the pointer to rest on " + Describe(window), seconds(5), under,
                        [] { return true; })) {
        ADD_FAILURE() << "at " << at.x << "," << at.y << " the window \"" << x.Title(under) << "\" covers "
                      << Describe(window);
        return false;
    }
    XTestFakeButtonEvent(x.display(), 1, True, CurrentTime);
    XTestFakeButtonEvent(x.display(), 1, False, CurrentTime);
    XSync(x.display(), False);
    return true;
}

}  // namespace user_input
