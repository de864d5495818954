#include "shared/ui/line_wait_ui.h"

#include <gdk/gdk.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "portwire/line_wait.h"
#include "shared/ui/accessible_windows.h"

namespace {

// ---------------------------------------------------------------------------
// Input made while the window thread waits on the line is dropped.
//
// A pass of events during a wait (wx's YieldFor with the interface category)
// installs a GDK event handler of wx's that keeps the keys and clicks aside and
// puts them back into GDK's queue at the pass's end, so that they would reach
// whatever window stands once the command is over: its last message, a
// question, or the command's own button again. Instead, an idle source of the
// highest priority, the first thing the pass dispatches, hands GDK's events to
// DropInput, which drops input and passes everything else to GTK; after the
// pass (which puts GTK's own handler back) DropInput stays, until the loop
// that runs after the wait (the main loop, or that of a question the command
// asks) dispatches anything at all: then the X server is asked for a round
// trip, the events it had sent by then are taken from the queue at once, their
// input dropped, and the dropping ends there, whatever comes or does not come
// next; the rest goes back into the queue in order.

// Input events: a press, what continues or ends a press (dropped only when its
// press was dropped: a key held before the wait is let go normally), or input
// that stands alone.
enum class InputKind { NotInput, Press, Continues, Ends, Single };

struct InputEvent {
    InputKind kind = InputKind::NotInput;
    std::pair<int, uintptr_t> source{};  // device kind and key, button or touch
};

InputEvent Classify(const GdkEvent& event) {
    const auto touch = [&](InputKind kind) {
        return InputEvent{kind, {2, reinterpret_cast<uintptr_t>(event.touch.sequence)}};
    };
    switch (event.type) {
        case GDK_KEY_PRESS:
            return {InputKind::Press, {0, event.key.hardware_keycode}};
        case GDK_KEY_RELEASE:
            return {InputKind::Ends, {0, event.key.hardware_keycode}};
        case GDK_BUTTON_PRESS:
            return {InputKind::Press, {1, event.button.button}};
        case GDK_BUTTON_RELEASE:
            return {InputKind::Ends, {1, event.button.button}};
        case GDK_TOUCH_BEGIN:
            return touch(InputKind::Press);
        case GDK_TOUCH_UPDATE:
            return touch(InputKind::Continues);
        case GDK_TOUCH_END:
        case GDK_TOUCH_CANCEL:
            return touch(InputKind::Ends);
        case GDK_2BUTTON_PRESS:
        case GDK_3BUTTON_PRESS:
        case GDK_SCROLL:
        case GDK_TOUCHPAD_SWIPE:
        case GDK_TOUCHPAD_PINCH:
        case GDK_PAD_BUTTON_PRESS:
        case GDK_PAD_BUTTON_RELEASE:
        case GDK_PAD_RING:
        case GDK_PAD_STRIP:
            return {InputKind::Single, {}};
        default:
            return {};
    }
}

// ---------------------------------------------------------------------------
// The windows covered while the window thread waits.
//
// Dropping the window system's input does not reach what GTK does with input
// it took before the wait (a button pressed before it and let go during it
// clicks), nor what comes by other ways (a screen reader's action on a
// button, through the accessibility bus, presses it). Both would run a
// handler inside the wait. So from the first pass of a wait until the
// dropping ends, the program's windows are covered: a widget that takes
// nothing holds a GTK grab, which shadows every window as a modal dialog
// shadows those under it (a press under way ends without a click, and the
// input GTK still delivers goes to the grab), and a screen reader's actions
// and focus requests on the windows' objects are refused. Nothing of the
// windows changes for it: their look, focus and layout stay, and nothing is
// styled, laid out or painted again, however short or long the wait. A
// dialog shown modally in the middle of the command (a question) is
// uncovered at once; its own grab comes above the cover's. An open popup (a
// menu, a choice's list) holds a grab that shadows the rest already, and
// another grab above it would close it: the grab is taken once no popup holds
// one. A window that only tells the wait (KeepLiveDuringLineWaits) is not
// covered: it has nothing to press.
struct Cover {
    GtkWidget* holder = nullptr;  // takes the grab; made once, kept for the program's life
    bool grabbed = false;
    GtkWidget* below = nullptr;       // the grab current when the cover took its own; a reference is held
    std::vector<GtkWidget*> windows;  // the windows covered; a reference is held to each
};

Cover& Covered() {
    static Cover cover;
    return cover;
}

bool InPopup(GtkWidget* widget) {
    GtkWidget* top = widget ? gtk_widget_get_toplevel(widget) : nullptr;
    return top && GTK_IS_WINDOW(top) && gtk_window_get_window_type(GTK_WINDOW(top)) == GTK_WINDOW_POPUP;
}

void TakeGrab(Cover& cover) {
    if (cover.grabbed) return;
    GtkWidget* current = gtk_grab_get_current();
    if (InPopup(current)) return;
    if (!cover.holder) cover.holder = GTK_WIDGET(g_object_ref_sink(gtk_invisible_new()));
    cover.below = current ? GTK_WIDGET(g_object_ref(current)) : nullptr;
    gtk_grab_add(cover.holder);
    cover.grabbed = true;
    SetCoverGrab(cover.holder, cover.below);
}

void ReleaseGrab(Cover& cover) {
    if (!cover.grabbed) return;
    gtk_grab_remove(cover.holder);
    cover.grabbed = false;
    SetCoverGrab(nullptr, nullptr);
    if (cover.below) g_object_unref(cover.below);
    cover.below = nullptr;
}

// The grab that stands for the user: the cover's own is none, the one under it is.
GtkWidget* GrabOtherThanCover(GtkWidget* grab) {
    const Cover& cover = Covered();
    return cover.grabbed && grab == cover.holder ? cover.below : grab;
}

void Uncover(GtkWidget* window) {
    RefuseReaderActions(window, false);
    g_object_unref(window);
}

// The mark of a window that tells the wait, on its GtkWindow.
constexpr char kLiveKey[] = "ferrowen-line-wait-live";

bool Live(GtkWindow* top) {
    return g_object_get_data(G_OBJECT(top), kLiveKey) != nullptr;
}

// Covers the program's windows not covered yet.
void CoverWindows() {
    Cover& cover = Covered();
    TakeGrab(cover);
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item; item = item->next) {
        GtkWindow* top = GTK_WINDOW(item->data);
        if (gtk_window_get_window_type(top) == GTK_WINDOW_POPUP || Live(top) ||
            std::find(cover.windows.begin(), cover.windows.end(), GTK_WIDGET(top)) != cover.windows.end())
            continue;
        cover.windows.push_back(GTK_WIDGET(g_object_ref(top)));
        RefuseReaderActions(GTK_WIDGET(top), true);
    }
    g_list_free(windows);
}

void UncoverWindows() {
    Cover& cover = Covered();
    ReleaseGrab(cover);
    std::vector<GtkWidget*> windows = std::move(cover.windows);
    cover.windows.clear();
    for (GtkWidget* window : windows) Uncover(window);
}

// A window shown modally during the command takes its input once the
// dropping ends; its grab comes above the cover's.
void UncoverWindow(GtkWidget* shown) {
    std::vector<GtkWidget*>& windows = Covered().windows;
    const auto it = std::find(windows.begin(), windows.end(), shown);
    if (!shown || it == windows.end()) return;
    windows.erase(it);
    Uncover(shown);
}

// ---------------------------------------------------------------------------
// The dropping.

struct InputDrop {
    bool active = false;                          // input is dropped
    bool inPass = false;                          // a pass of events during a wait runs
    guint endSource = 0;                          // the source that ends the dropping
    std::set<std::pair<int, uintptr_t>> pressed;  // presses dropped, not yet ended
    guint32 endedAt = GDK_CURRENT_TIME;           // the server's time when the dropping last ended

    bool Drops(const GdkEvent& event) {
        const InputEvent input = Classify(event);
        switch (input.kind) {
            case InputKind::NotInput:
                return false;
            case InputKind::Single:
                return true;
            case InputKind::Press:
                pressed.insert(input.source);
                return true;
            case InputKind::Continues:
                return pressed.contains(input.source);
            case InputKind::Ends:
                return pressed.erase(input.source) > 0;
        }
        return false;
    }
    // Input that GDK hands on only after the dropping ended, though the
    // server had sent it before: while a window's frame is under way GDK
    // holds back the events it reads, so the end's round trip cannot reach
    // them. A press made before the end (by the server's clock) is dropped
    // with what continues and ends it.
    bool DropsLate(const GdkEvent& event) {
        const InputKind kind = Classify(event).kind;
        if (kind == InputKind::Press || kind == InputKind::Single) {
            const guint32 time = gdk_event_get_time(&event);
            if (endedAt == GDK_CURRENT_TIME || time == GDK_CURRENT_TIME ||
                static_cast<int32_t>(time - endedAt) > 0)
                return false;
        }
        return Drops(event);
    }
};

InputDrop& Drop() {
    static InputDrop drop;
    return drop;
}

// Defined with the closes below.
void KeepRefusedClose(const GdkEvent& event);
bool DeliverCloseUnderCover(GdkEvent& event);

void DropInput(GdkEvent* event, gpointer) {
    if (Drop().Drops(*event) || DeliverCloseUnderCover(*event)) return;
    KeepRefusedClose(*event);
    gtk_main_do_event(event);
}

void DeliverAll(GdkEvent* event, gpointer) {
    if (Drop().DropsLate(*event)) return;
    gtk_main_do_event(event);
}

void InstallDropInput() {
    gdk_event_handler_set(&DropInput, nullptr, nullptr);
}

gboolean EndDropAfterWait(gpointer);

gboolean TakeOverPass(gpointer) {
    if (Drop().active) InstallDropInput();
    return G_SOURCE_REMOVE;
}

// After a pass of events: input keeps being dropped until the loop that runs
// after the wait dispatches anything.
void KeepDropping() {
    InputDrop& drop = Drop();
    if (!drop.active) return;
    InstallDropInput();
    if (!drop.endSource)
        drop.endSource = g_idle_add_full(G_PRIORITY_HIGH, &EndDropAfterWait, nullptr, nullptr);
}

void EndDrop() {
    InputDrop& drop = Drop();
    drop.active = false;
    drop.pressed.clear();
    gdk_event_handler_set(&DeliverAll, nullptr, nullptr);
    UncoverWindows();
}

// Asks the X server for a round trip and returns the server's time at it
// (none without a window of the program to ask it through).
guint32 RoundTripTime(GdkDisplay* display) {
    GList* windows = gtk_window_list_toplevels();
    GdkWindow* through = nullptr;
    for (GList* item = windows; item && !through; item = item->next)
        if (GdkWindow* own = gtk_widget_get_window(GTK_WIDGET(item->data));
            own && GDK_IS_X11_WINDOW(own) && !gdk_window_is_destroyed(own))
            through = own;
    g_list_free(windows);
    if (!through) {
        gdk_display_sync(display);
        return GDK_CURRENT_TIME;
    }
    return gdk_x11_get_server_time(through);
}

// Asks the X server for a round trip, so that the input sent before it is in
// the program's queue, takes every event queued, drops the input among them
// and ends the dropping; the other events go back into GDK's queue, in order,
// for the loop to handle as it handles any. Nothing is left to an event or a
// turn of the loop that may not come.
void EndDropNow() {
    InputDrop& drop = Drop();
    GdkDisplay* display = gdk_display_get_default();
    std::vector<GdkEvent*> kept;
    if (display) {
        drop.endedAt = RoundTripTime(display);
        while (GdkEvent* event = gdk_display_get_event(display)) {
            if (drop.Drops(*event)) {
                gdk_event_free(event);
                continue;
            }
            KeepRefusedClose(*event);
            kept.push_back(event);
        }
    }
    EndDrop();
    for (GdkEvent* event : kept) {
        gdk_display_put_event(display, event);
        gdk_event_free(event);
    }
}

// Runs first in the loop after the wait. Inside a wait's pass (where GLib
// reaches every source that is ready) it goes without ending anything: the
// pass adds it again.
gboolean EndDropAfterWait(gpointer) {
    InputDrop& drop = Drop();
    drop.endSource = 0;
    if (drop.active && !drop.inPass && !InLineWait()) EndDropNow();
    return G_SOURCE_REMOVE;
}

// A dialog shown modally inside a pass (a timer's message during the wait)
// takes its input in its own loop: the dropping ends for it and comes back
// for the rest of the pass.
bool SuspendDropForModal() {
    const InputDrop& drop = Drop();
    if (!drop.inPass || !drop.active) return false;
    EndDropNow();
    return true;
}

void ResumeDropAfterModal() {
    InputDrop& drop = Drop();
    if (!drop.inPass) return;
    CoverWindows();
    drop.active = true;
    InstallDropInput();
}

// ---------------------------------------------------------------------------
// Menu commands.
//
// A menu item acts without going through the windows' contents: a screen
// reader's action on an item of a menu bar's menu (which the reader lists
// without opening the menu) activates the item in the menu's own popup, which
// the covering leaves alone. So, whatever sent it, a menu or tool command
// that reaches the program while the window thread waits is refused, as the
// covered buttons refuse theirs: no command runs inside the wait. (What the
// reader asks during the wait reaches the program during it: each pass of
// the wait handles the accessibility bus too.) The command is taken as done
// here rather than ignored: wx offers an ignored menu command to the menu
// bar and the window next, without asking the filter again.
class RefuseMenusDuringWait : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        return event.GetEventType() == wxEVT_MENU && InLineWait() ? Event_Processed : Event_Skip;
    }
};

void RefuseMenus() {
    // Lives as long as the program: wx keeps filters until they are removed.
    static const bool installed = [] {
        wxEvtHandler::AddFilter(new RefuseMenusDuringWait);
        return true;
    }();
    (void)installed;
}

// ---------------------------------------------------------------------------
// Modal dialogs.

// Counts the dialogs shown modally (the program's, the toolkit's message
// boxes and file choosers): a command's questions run loops of their own,
// in which idle time comes while the command is still under way.
class ModalCount : public wxModalDialogHook {
public:
    // The dialogs shown modally that have not ended; one that another hook
    // answered without showing it counts until it is destroyed.
    int Open() {
        std::erase_if(m_open, [](const wxWeakRef<wxDialog>& dialog) { return !dialog; });
        return static_cast<int>(m_open.size());
    }

protected:
    int Enter(wxDialog* dialog) override {
        m_open.emplace_back(dialog);
        // Whatever else ran a pass of events since the wait (and put GTK's
        // own handler back), the input queued before the question is dropped;
        // the question itself takes input once the dropping ends.
        if (Drop().active) InstallDropInput();
        UncoverWindow(dialog->GetHandle());
        if (SuspendDropForModal()) m_suspending.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        if (std::erase(m_suspending, dialog) > 0) ResumeDropAfterModal();
        std::erase_if(m_open, [dialog](const wxWeakRef<wxDialog>& open) { return open.get() == dialog; });
    }

private:
    std::vector<wxWeakRef<wxDialog>> m_open;
    std::vector<wxDialog*> m_suspending;  // shown modally inside a pass, which drops again after them
};

ModalCount& Modals() {
    static ModalCount* count = [] {
        auto* hook = new ModalCount;
        hook->Register();
        return hook;
    }();
    return *count;
}

// ---------------------------------------------------------------------------
// Closes asked during a command: one per window, delivered once.

struct PendingClose {
    wxWeakRef<wxTopLevelWindow> window;
    bool force = false;
    int modals = 0;  // delivered once no more dialogs are up than this
};

std::vector<PendingClose>& PendingCloses() {
    static std::vector<PendingClose> closes;
    return closes;
}

// Delivers the first pending close that is due. Idle time never comes inside
// a wait on the line, and within a command it comes only in the loop of a
// question the command asks; so at an idle time with no more dialogs up than
// when the close was asked, the command is over.
void DeliverDueClose(wxIdleEvent& idle);

void UnbindWhenNoClosePending() {
    if (PendingCloses().empty()) wxTheApp->Unbind(wxEVT_IDLE, &DeliverDueClose);
}

void DeliverDueClose(wxIdleEvent& idle) {
    idle.Skip();
    std::vector<PendingClose>& closes = PendingCloses();
    std::erase_if(closes, [](const PendingClose& close) { return !close.window; });
    if (InLineWait()) return UnbindWhenNoClosePending();
    const int open = Modals().Open();
    const auto due = std::find_if(closes.begin(), closes.end(),
                                  [open](const PendingClose& close) { return open <= close.modals; });
    if (due == closes.end()) return UnbindWhenNoClosePending();
    const PendingClose close = *due;
    closes.erase(due);
    UnbindWhenNoClosePending();
    // Closing may ask a question, whose loop comes back here for the others.
    close.window->Close(close.force);
    if (!PendingCloses().empty()) idle.RequestMore();
}

void PutOffClose(wxTopLevelWindow& window, bool force, int modals) {
    std::vector<PendingClose>& closes = PendingCloses();
    const auto same = std::find_if(closes.begin(), closes.end(), [&window](const PendingClose& close) {
        return close.window.get() == &window;
    });
    if (same != closes.end()) {
        same->force = same->force || force;
        return;
    }
    if (closes.empty()) wxTheApp->Bind(wxEVT_IDLE, &DeliverDueClose);
    closes.push_back({&window, force, modals});
    wxWakeUpIdle();
}

// Whether the toolkit refuses to close the window now: a modal dialog other
// than the window holds the input, or the window is disabled. The cover's
// grab refuses nothing of its own.
bool CloseRefused(wxTopLevelWindow& window) {
    if (!window.IsEnabled()) return true;
    GtkWidget* widget = window.GetHandle();
    if (!widget || !GTK_IS_WINDOW(widget)) return false;
    GtkWidget* grab =
        GrabOtherThanCover(gtk_window_group_get_current_grab(gtk_window_get_group(GTK_WINDOW(widget))));
    if (grab && gtk_widget_get_toplevel(grab) != widget) return true;
    return Modals().Open() > 0 && !(window.GetExtraStyle() & wxTOPLEVEL_EX_DIALOG);
}

wxTopLevelWindow* TopLevelShowing(const GdkWindow* shown) {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* top = dynamic_cast<wxTopLevelWindow*>(window);
        GtkWidget* widget = top ? top->GetHandle() : nullptr;
        if (widget && gtk_widget_get_window(widget) == shown) return top;
    }
    return nullptr;
}

// The window manager's close request for a window that a modal dialog keeps
// from the user (the main window under a dialog whose command waits), which
// the toolkit drops without a word: asked during a command, it is kept, and
// comes once no dialog is up any more.
void KeepRefusedClose(const GdkEvent& event) {
    if (event.type != GDK_DELETE) return;
    wxTopLevelWindow* window = TopLevelShowing(event.any.window);
    if (window && CloseRefused(*window)) PutOffClose(*window, false, 0);
}

// The window manager's close request while the cover's grab is the current
// one, which GTK would drop as it drops a close under a modal dialog: a window
// that would take it without the cover gets it, as GTK gives it, and its own
// handler puts it off for the command (PutOffCloseDuringLineWait). True when
// it was delivered so.
bool DeliverCloseUnderCover(GdkEvent& event) {
    const Cover& cover = Covered();
    if (event.type != GDK_DELETE || !cover.grabbed || gtk_grab_get_current() != cover.holder) return false;
    wxTopLevelWindow* window = TopLevelShowing(event.any.window);
    if (!window || CloseRefused(*window)) return false;
    (void)gtk_widget_event(window->GetHandle(), &event);
    return true;
}

// ---------------------------------------------------------------------------
// The window thread's turn on a busy machine.
//
// Between its waits on the line the window thread runs briefly and often (a
// pass of events every slice), and a user waits on each pass. The scheduler
// lets a thread that wakes run once the task on its processor has used up its
// own slice, which on a loaded machine keeps the window thread waiting for
// many milliseconds after each wait has ended. A short slice of its own lets
// it run soon after it wakes; its share of the processors stays as it was.
// The threads and programs it starts later get the ordinary slice (reset on
// fork): the link's workers neither compete with it for the short turn nor
// are slowed. Kernels without custom slices ignore the request.

// The scheduling attributes as the kernel's first version of the call has them.
struct SchedulingAttributes {
    uint32_t size = sizeof(SchedulingAttributes);
    uint32_t policy = 0;
    uint64_t flags = 0;
    int32_t nice = 0;
    uint32_t priority = 0;
    uint64_t runtime = 0;  // for the normal policy: the slice asked for, in nanoseconds
    uint64_t deadline = 0;
    uint64_t period = 0;
};

constexpr uint64_t kWindowThreadSliceNs = 1'000'000;
constexpr uint64_t kResetOnFork = 0x01;

void AskShortSlices() {
    SchedulingAttributes attributes;
    if (syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0) != 0 ||
        attributes.policy != SCHED_OTHER)
        return;
    // The nice value and the policy stay as they are.
    attributes.size = sizeof attributes;
    attributes.flags = kResetOnFork;
    attributes.runtime = kWindowThreadSliceNs;
    (void)syscall(SYS_sched_setattr, 0, &attributes, 0);
}

// The loop a pass of events runs in; none when no loop runs or the thread
// is inside a pass already.
wxEventLoopBase* LoopForPass() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    return loop && !loop->IsYielding() ? loop : nullptr;
}

// ---------------------------------------------------------------------------
// What ends a slice early: the window system's events.
//
// The hook's pass handles whatever the main context has to dispatch; a wait
// on the line watches the context's descriptors (the X server's connection,
// the accessibility bus, the context's wake-up, by which another thread's
// work for the window thread tells its coming) and its timers beside the
// line, so that a pass follows as soon as there is anything to handle. The
// context is held through the wait, as the main loop holds it, so that work
// added by another thread wakes it. Idle work of a lower priority than
// GTK's painting (wx's idle handling, which waits for the command anyway)
// brings no pass forward.
class WindowEventsWake : public LineWaitWake {
public:
    void Watch(std::vector<pollfd>& fds, int64_t& dueNs) override {
        if (!LoopForPass()) return;
        GMainContext* context = g_main_context_default();
        if (!g_main_context_acquire(context)) return;
        m_held = context;
        gint readyPriority = G_MAXINT;
        const bool ready = g_main_context_prepare(context, &readyPriority);
        gint timeoutMs = -1;
        m_polled.resize(std::max<size_t>(m_polled.size(), 8));
        gint count;
        while ((count = g_main_context_query(context, kWakingPriority, &timeoutMs, m_polled.data(),
                                             static_cast<gint>(m_polled.size()))) >
               static_cast<gint>(m_polled.size()))
            m_polled.resize(static_cast<size_t>(count));
        for (gint i = 0; i < count; ++i)
            fds.push_back(pollfd{m_polled[i].fd, static_cast<short>(m_polled[i].events), 0});
        const int64_t now = g_get_monotonic_time() * 1000;
        if (ready && readyPriority <= kWakingPriority)
            dueNs = std::min(dueNs, now);
        else if (!ready && timeoutMs >= 0)
            dueNs = std::min(dueNs, now + int64_t{timeoutMs} * 1'000'000);
    }
    void Unwatch() override {
        if (m_held) g_main_context_release(m_held);
        m_held = nullptr;
    }

private:
    // GTK's painting and everything more urgent: events, timers, the bus.
    static constexpr gint kWakingPriority = GDK_PRIORITY_REDRAW;
    GMainContext* m_held = nullptr;
    std::vector<GPollFD> m_polled;
};

}  // namespace

void RepaintWithoutInput() {
    wxEventLoopBase* loop = LoopForPass();
    if (!loop) return;
    InputDrop& drop = Drop();
    CoverWindows();
    drop.active = true;
    drop.inPass = true;
    g_idle_add_full(G_PRIORITY_HIGH, &TakeOverPass, nullptr, nullptr);
    loop->YieldFor(wxEVT_CATEGORY_UI);
    drop.inPass = false;
    KeepDropping();
}

void KeepLiveDuringLineWaits(wxTopLevelWindow& window) {
    if (GtkWidget* top = window.GetHandle(); top && GTK_IS_WINDOW(top))
        g_object_set_data(G_OBJECT(top), kLiveKey, GINT_TO_POINTER(1));
}

void KeepWindowsDuringLineWaits() {
    AskShortSlices();
    Modals();
    RefuseMenus();
    SetLineWaitHook(&RepaintWithoutInput, std::make_shared<WindowEventsWake>());
}

bool PutOffCloseDuringLineWait(wxTopLevelWindow& window, wxCloseEvent& event) {
    if (!InLineWait()) return false;
    if (event.CanVeto()) event.Veto();
    PutOffClose(window, !event.CanVeto(), Modals().Open());
    return true;
}
