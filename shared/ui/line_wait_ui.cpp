#include "shared/ui/line_wait_ui.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "portwire/line_wait.h"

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
// asks) is idle: then the X server is asked for a round trip, the input it
// had sent by then is handled (dropped), and only then does input reach the
// windows again.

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

struct InputDrop {
    bool active = false;                          // input is dropped
    bool inPass = false;                          // a pass of events during a wait runs
    bool synced = false;                          // the round trip to the X server is done
    guint endSource = 0;                          // the idle source that ends the dropping
    std::set<std::pair<int, uintptr_t>> pressed;  // presses dropped, not yet ended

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
};

InputDrop& Drop() {
    static InputDrop drop;
    return drop;
}

// Defined with the closes below.
void KeepRefusedClose(const GdkEvent& event);

void DropInput(GdkEvent* event, gpointer) {
    if (Drop().Drops(*event)) return;
    KeepRefusedClose(*event);
    gtk_main_do_event(event);
}

void DeliverAll(GdkEvent* event, gpointer) {
    gtk_main_do_event(event);
}

void InstallDropInput() {
    gdk_event_handler_set(&DropInput, nullptr, nullptr);
}

gboolean EndDropWhenIdle(gpointer);

gboolean TakeOverPass(gpointer) {
    if (Drop().active) InstallDropInput();
    return G_SOURCE_REMOVE;
}

// After a pass of events: input keeps being dropped, until the loop is idle.
void KeepDropping() {
    InputDrop& drop = Drop();
    if (!drop.active) return;
    InstallDropInput();
    if (!drop.endSource) drop.endSource = g_idle_add_full(G_PRIORITY_LOW, &EndDropWhenIdle, nullptr, nullptr);
}

// Runs when no event of a higher priority waits. Inside a wait's pass (where
// GLib reaches every source that is ready) it goes without ending anything:
// the pass adds it again. Otherwise the first run asks the X server for a
// round trip, so that the input sent before it is in the program's queue and
// GDK's events, of a higher priority, are handled (dropped) before the
// second run, which ends the dropping.
gboolean EndDropWhenIdle(gpointer) {
    InputDrop& drop = Drop();
    if (drop.inPass || InLineWait()) {
        drop.endSource = 0;
        return G_SOURCE_REMOVE;
    }
    if (!drop.synced) {
        InstallDropInput();
        gdk_display_sync(gdk_display_get_default());
        drop.synced = true;
        return G_SOURCE_CONTINUE;
    }
    drop.active = false;
    drop.pressed.clear();
    drop.endSource = 0;
    gdk_event_handler_set(&DeliverAll, nullptr, nullptr);
    return G_SOURCE_REMOVE;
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
        // own handler back), the input queued before the question is dropped.
        if (Drop().active) InstallDropInput();
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override {
        std::erase_if(m_open, [dialog](const wxWeakRef<wxDialog>& open) { return open.get() == dialog; });
    }

private:
    std::vector<wxWeakRef<wxDialog>> m_open;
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
// than the window holds the input, or the window is disabled.
bool CloseRefused(wxTopLevelWindow& window) {
    if (!window.IsEnabled()) return true;
    GtkWidget* widget = window.GetHandle();
    if (!widget || !GTK_IS_WINDOW(widget)) return false;
    GtkWidget* grab = gtk_window_group_get_current_grab(gtk_window_get_group(GTK_WINDOW(widget)));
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

}  // namespace

void RepaintWithoutInput() {
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop || loop->IsYielding()) return;
    InputDrop& drop = Drop();
    drop.active = true;
    drop.synced = false;
    drop.inPass = true;
    g_idle_add_full(G_PRIORITY_HIGH, &TakeOverPass, nullptr, nullptr);
    loop->YieldFor(wxEVT_CATEGORY_UI);
    drop.inPass = false;
    KeepDropping();
}

void KeepWindowsDuringLineWaits() {
    Modals();
    SetLineWaitHook(&RepaintWithoutInput);
}

bool PutOffCloseDuringLineWait(wxTopLevelWindow& window, wxCloseEvent& event) {
    if (!InLineWait()) return false;
    if (event.CanVeto()) event.Veto();
    PutOffClose(window, !event.CanVeto(), Modals().Open());
    return true;
}

bool CloseIsPending(const wxTopLevelWindow& window) {
    const std::vector<PendingClose>& closes = PendingCloses();
    return std::any_of(closes.begin(), closes.end(),
                       [&window](const PendingClose& close) { return close.window.get() == &window; });
}
