#include "shared/ui/top_windows.h"

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
// After msgdlg.h, which declares its base.
#include <wx/generic/msgdlgg.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/time.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

#include "shared/base/message_layout.h"
#include "shared/base/window_placement.h"
#include "shared/ui/wx_text.h"

namespace {

// Longer than the toolkit waits for the window manager before it shows a
// window all the same (one second).
constexpr int kShowTimeoutMs = 3000;

// What a window manager's title bar spends beside the title: the window's
// icon and its minimise, maximise and close buttons, with their gaps.
constexpr int kTitleBarButtons = 120;

// What a message box spends beside its text: the icon, the gap after it and
// the borders.
constexpr int kMessageBoxChrome = 100;

// A message box at least as wide as its caption needs in the title bar: a
// window manager cuts a longer caption in the middle ("M7-6… owen"), and the
// toolkit's own box is only as wide as a short message. Its text is wrapped
// to the screen, as the toolkit's box would stand a long message on one line
// wider than the screen.
class CMessageBox : public wxGenericMessageDialog {
public:
    CMessageBox(wxWindow* parent, const wxString& text, const wxString& caption, long style)
        : wxGenericMessageDialog(parent, text, caption, style) {}

protected:
    // Called once the box has its text, one static text a line.
    void AddMessageDialogDetails(wxSizer* sizer) override {
        WrapLines();
        wxClientDC dc(this);
        dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).Bold());
        sizer->Add(dc.GetTextExtent(GetCaption()).GetWidth() + kTitleBarButtons, 0);
    }

private:
    void WrapLines() {
        const wxWindow* screen = GetParent() ? GetParent() : this;
        for (wxWindow* child : GetChildren()) {
            auto* line = wxDynamicCast(child, wxStaticText);
            if (!line) continue;
            line->SetLabel(WrapMessage(line->GetLabel(), screen, line->GetFont(), kMessageBoxChrome));
            // The size it takes in the box is that of the wrapped text.
            line->SetInitialSize();
        }
    }
};

// Notes the first time a window is really shown. Under a window manager the
// toolkit reports that only once the manager has answered.
struct ShowWatch {
    bool shown = false;
    void OnShow(wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) shown = true;
    }
};

// A window that a dialog can belong to: on screen, taking input, and not
// one that shows only for a moment (a dialog over it would lose its place).
bool CanHoldDialogs(const wxWindow* window) {
    return window && window->IsShownOnScreen() && window->IsEnabled() && !window->IsBeingDeleted() &&
           !window->HasExtraStyle(wxWS_EX_TRANSIENT);
}

// The modal window that the program runs over the others: of those modal
// now, the one made last (a modal window opens over those made before it).
wxWindow* TopmostModal() {
    for (auto node = wxTopLevelWindows.GetLast(); node; node = node->GetPrevious()) {
        auto* dialog = wxDynamicCast(node->GetData(), wxDialog);
        if (dialog && dialog->IsModal() && dialog->IsShown()) return dialog;
    }
    return nullptr;
}

// The program's top-level window that the window manager has made active.
wxWindow* ActiveWindow() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* top = static_cast<wxTopLevelWindow*>(window);
        if (top->IsActive()) return top;
    }
    return nullptr;
}

// Whether `window` is `base` or was opened from it (its parent, or a parent's parent ...).
bool OpenedFrom(const wxWindow* window, const wxWindow* base) {
    for (; window; window = window->GetParent())
        if (window == base) return true;
    return false;
}

}  // namespace

wxRect WorkAreaOf(const wxWindow& window) {
    const int display = wxDisplay::GetFromWindow(&window);
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

wxString WrapMessage(const wxString& text, const wxWindow* window, const wxFont& font, int chrome) {
    const wxRect area = window ? WorkAreaOf(*window) : wxDisplay(0u).GetClientArea();
    wxScreenDC dc;
    dc.SetFont(font);
    return Wx(WrapText(Std(text), MessageBoxWidthLimit(area.GetWidth()) - chrome,
                       [&dc](const std::string& line) { return dc.GetTextExtent(Wx(line)).GetWidth(); }));
}

wxWindow* DialogParent(wxWindow* owner) {
    wxWindow* modal = TopmostModal();
    wxWindow* active = ActiveWindow();
    if (CanHoldDialogs(active) && (!modal || OpenedFrom(active, modal))) return active;
    if (CanHoldDialogs(modal)) return modal;
    wxWindow* top = owner ? wxGetTopLevelParent(owner) : nullptr;
    if (CanHoldDialogs(top)) return top;
    wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    return main && main->IsShown() && !main->IsBeingDeleted() ? main : nullptr;
}

void PrepareDialog(wxDialog* dialog) {
    if (!dialog->GetParent()) dialog->SetWindowStyleFlag(dialog->GetWindowStyleFlag() | wxSTAY_ON_TOP);
    RaiseWhenShown(dialog);
}

void RaiseWhenShown(wxTopLevelWindow* window) {
    window->Bind(wxEVT_SHOW, [window](wxShowEvent& event) {
        event.Skip();
        // Once the window is mapped.
        if (event.IsShown()) RaiseAfterEvent(*window);
    });
}

void RaiseAfterEvent(wxWindow& window) {
    window.CallAfter([&window] {
        if (window.IsShown() && !window.IsBeingDeleted()) window.Raise();
    });
}

void ReturnFocusOnHide(wxWindow& window, wxWindow& opener) {
    window.Bind(wxEVT_SHOW, [&opener](wxShowEvent& event) {
        event.Skip();
        if (event.IsShown()) return;
        // After the hiding is done; a call on the opener goes with it.
        RaiseAfterEvent(opener);
    });
}

namespace {

PlaceRect ToPlace(const wxRect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

PlaceSize ToPlace(const wxSize& size) {
    return {size.x, size.y};
}

// The windows shown beside `opener` (its top-level children) other than `window`.
std::vector<wxWindow*> ShownBeside(const wxWindow& opener, const wxWindow& window) {
    std::vector<wxWindow*> shown;
    for (wxWindow* child : opener.GetChildren())
        if (child != &window && child->IsTopLevel() && child->IsShown()) shown.push_back(child);
    return shown;
}

void MoveTo(wxWindow& window, const PlaceRect& place) {
    window.SetSize(place.x, place.y, place.width, place.height);
}

// The frame the window manager puts around a window: its size beyond its client area.
wxSize FrameOf(const wxWindow& window) {
    return window.GetSize() - window.GetClientSize();
}

// What a window not yet shown leaves out of its size and minimum for its
// frame. wx sizes a new window by the frame the window manager last reported
// for a window of its kind, which is none once such a window has been hidden
// (the window manager reports an empty frame for it); when it then shows
// the window, it keeps the size asked and squeezes the contents into what the
// real frame leaves. The opener's frame, on the screen now, stands in for it.
wxSize MissingFrame(const wxTopLevelWindow& window, const wxWindow& opener) {
    const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(&opener));
    if (window.IsShown() || top == nullptr || !top->IsShown()) return {};
    const wxSize missing = FrameOf(*top) - FrameOf(window);
    return {std::max(missing.x, 0), std::max(missing.y, 0)};
}

// A control kept in sight, and the part of it that is (its screen rectangle
// where none is given).
struct KeptPart {
    wxWeakRef<wxWindow> control;
    std::function<wxRect(const wxWindow&)> part;
};

// The controls kept in sight, forgotten as they go.
std::vector<KeptPart>& KeptInSight() {
    static std::vector<KeptPart> kept;
    return kept;
}

// Whether `control` lies in the top-level `window` and shows whenever it does.
bool ShownWithin(const wxWindow& control, const wxWindow& window) {
    const wxWindow* shown = &control;
    for (; shown && shown != &window; shown = shown->GetParent())
        if (!shown->IsShown() || shown->IsTopLevel()) return false;
    return shown == &window;
}

// Where the controls of the top-level `window` kept in sight are on the screen.
std::vector<PlaceRect> ControlsInSight(const wxWindow& window) {
    std::vector<KeptPart>& parts = KeptInSight();
    std::erase_if(parts, [](const KeptPart& kept) { return !kept.control; });
    std::vector<PlaceRect> rects;
    for (const KeptPart& kept : parts) {
        const wxWindow& control = *kept.control;
        if (!ShownWithin(control, window)) continue;
        rects.push_back(ToPlace(kept.part ? kept.part(control) : control.GetScreenRect()));
    }
    return rects;
}

// A window that may be made smaller than its minimum: its floor, and the
// minimum it had then, which a place below it lowers for the while.
struct Shrinking {
    wxWeakRef<wxWindow> window;
    wxSize floor;
    wxSize minimum;
};

std::vector<Shrinking>& ShrinkFloors() {
    static std::vector<Shrinking> floors;
    return floors;
}

Shrinking* ShrinkingOf(const wxWindow& window) {
    std::erase_if(ShrinkFloors(), [](const Shrinking& shrinking) { return !shrinking.window; });
    for (Shrinking& shrinking : ShrinkFloors())
        if (shrinking.window.get() == &window) return &shrinking;
    return nullptr;
}

// A window's narrow layout, not yet taken (see LetNarrowBeside).
struct NarrowLayout {
    wxWeakRef<wxWindow> window;
    std::function<void()> narrow;
};

std::vector<NarrowLayout>& NarrowLayouts() {
    static std::vector<NarrowLayout> layouts;
    return layouts;
}

// Takes the narrow layouts of those of `windows` that have one not yet
// taken; whether any did.
bool TakeNarrowLayouts(std::initializer_list<wxWindow*> windows) {
    std::vector<std::function<void()>> taken;
    std::erase_if(NarrowLayouts(), [&](NarrowLayout& layout) {
        if (!layout.window) return true;
        if (std::find(windows.begin(), windows.end(), layout.window.get()) == windows.end()) return false;
        taken.push_back(std::move(layout.narrow));
        return true;
    });
    for (const auto& narrow : taken) narrow();
    return !taken.empty();
}

PlaceSize FloorOf(const wxWindow& window) {
    const Shrinking* shrinking = ShrinkingOf(window);
    return shrinking ? ToPlace(shrinking->floor) : PlaceSize{-1, -1};
}

// The size and the minimum a window is placed by: a window made smaller
// than its minimum for an earlier place is placed by its own minimum again,
// so that it takes the room a new place has for it.
std::pair<wxSize, wxSize> SizeAndMinimumOf(const wxWindow& window, wxSize size) {
    const Shrinking* shrinking = ShrinkingOf(window);
    wxSize minimum = window.GetMinSize();
    if (!shrinking) return {size, minimum};
    minimum.IncTo(shrinking->minimum);
    size.IncTo(minimum);
    return {size, minimum};
}

// What the user presses on the top-level `window` that no window placed
// beside it covers: its controls kept in sight and its title bar (the
// window manager's frame above the client area), by which a window that
// another one covers in part is brought forward.
std::vector<PlaceRect> PressedOn(const wxWindow& window) {
    std::vector<PlaceRect> rects = ControlsInSight(window);
    const wxRect frame = window.GetScreenRect();
    const int title = window.ClientToScreen(wxPoint(0, 0)).y - frame.y;
    if (title > 0) rects.push_back({frame.x, frame.y, frame.width, title});
    return rects;
}

// What the user presses on the top-level `window` (see PressedOn), from its
// top-left corner, its frame leaving `frame` around its client area. A
// window not yet shown has no place on the screen to measure its controls
// from (wx cannot map its client area there): each is measured by its place
// within its parents and the frame the window will have.
std::vector<PlaceRect> PressedFromCorner(const wxWindow& window, wxSize frame) {
    std::vector<PlaceRect> rects;
    if (window.IsShown()) {
        const wxPoint corner = window.GetScreenPosition();
        for (const PlaceRect& own : PressedOn(window))
            rects.push_back({own.x - corner.x, own.y - corner.y, own.width, own.height});
        return rects;
    }
    const int border = std::max(frame.x / 2, 0);
    const wxPoint client(border, std::max(frame.y - border, 0));
    for (const KeptPart& kept : KeptInSight()) {
        if (!kept.control || !ShownWithin(*kept.control, window)) continue;
        const wxWindow& control = *kept.control;
        wxPoint at = client;
        for (const wxWindow* up = &control; up != &window; up = up->GetParent()) at += up->GetPosition();
        wxRect part = kept.part ? kept.part(control) : control.GetScreenRect();
        part.Offset(at - control.GetScreenPosition());
        rects.push_back(ToPlace(part));
    }
    if (client.y > 0) rects.push_back({0, 0, window.GetSize().x + frame.x - FrameOf(window).x, client.y});
    return rects;
}

// The tool bars among the children of `window`, not those of the windows it opened.
void AddToolBars(const wxWindow& window, std::vector<PlaceRect>& rects) {
    for (const wxWindow* child : window.GetChildren()) {
        if (child->IsTopLevel() || !child->IsShown()) continue;
        if (dynamic_cast<const wxAuiToolBar*>(child) || dynamic_cast<const wxToolBar*>(child)) {
            rects.push_back(ToPlace(child->GetScreenRect()));
            continue;
        }
        AddToolBars(*child, rects);
    }
}

// The program's main window when it is shown, else null.
wxFrame* ShownMainWindow() {
    auto* main = wxTheApp ? wxDynamicCast(wxTheApp->GetTopWindow(), wxFrame) : nullptr;
    return main && main->IsShown() ? main : nullptr;
}

// The menu bar and the tool bars of the main window, where they are on the screen.
std::vector<PlaceRect> BarsOf(const wxFrame& main) {
    std::vector<PlaceRect> rects;
    if (const wxMenuBar* menus = main.GetMenuBar(); menus && menus->IsShown())
        rects.push_back(ToPlace(menus->GetScreenRect()));
    AddToolBars(main, rects);
    return rects;
}

// The windows `opener` was opened beside, in turn (a window opened from a
// window beside the main window): shown, below the main window. A window
// placed beside `opener` leaves them in sight as it leaves the opener's own.
std::vector<wxWindow*> OpenedBefore(const wxWindow& opener) {
    std::vector<wxWindow*> before;
    const wxWindow* main = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    for (wxWindow* up = opener.IsTopLevel() ? opener.GetParent() : nullptr;
         up && up != main && up->IsTopLevel() && up->IsShown(); up = up->GetParent())
        before.push_back(up);
    return before;
}

// The bars of the program's main window; none when the main window is not
// shown, or is `opener` (it then moves for the window).
std::vector<PlaceRect> MainWindowBars(const wxWindow& opener) {
    const wxFrame* main = ShownMainWindow();
    if (!main || main == &opener) return {};
    return BarsOf(*main);
}

// Places `window`, of the size `size`, beside the main window's menu bar
// (its opener, which stays) and over none of its bars.
void PlaceUnderBars(wxTopLevelWindow& window, wxSize size) {
    const wxFrame* main = ShownMainWindow();
    const wxMenuBar* menus = main ? main->GetMenuBar() : nullptr;
    if (!menus || !menus->IsShown() || !window.IsShown() || window.IsBeingDeleted()) return;
    BesideRequest request;
    request.area = ToPlace(WorkAreaOf(*main));
    request.opener = ToPlace(menus->GetScreenRect());
    request.openerMoves = false;
    request.fixedControls = BarsOf(*main);
    request.window = ToPlace(size);
    request.windowMinimum = ToPlace(window.GetMinSize());
    const PlaceRect place = PlaceBeside(request).window;
    if (place != ToPlace(window.GetScreenRect())) MoveTo(window, place);
}

}  // namespace

void KeepInSight(wxWindow& control) {
    KeptInSight().push_back({&control, {}});
}

wxRect TabsOnScreen(const wxBookCtrlBase& tabs) {
    wxRect row = tabs.GetScreenRect();
    if (const wxWindow* page = tabs.GetCurrentPage()) row.height = page->GetScreenPosition().y - row.y;
    // The tabs end where no tab answers a point in the middle of the row.
    const wxPoint origin = tabs.GetScreenPosition();
    const int middle = row.y + row.height / 2 - origin.y;
    int last = -1;
    for (int x = 0; x < row.width; x += 2)
        if (tabs.HitTest(wxPoint(x, middle)) != wxNOT_FOUND) last = x;
    if (last >= 0) row.width = last + 2;
    return row;
}

void KeepPartInSight(wxWindow& control, std::function<wxRect(const wxWindow&)> part) {
    KeptInSight().push_back({&control, std::move(part)});
}

void KeepTabsInSight(wxBookCtrlBase& tabs) {
    KeepPartInSight(tabs, [](const wxWindow& control) {
        return TabsOnScreen(static_cast<const wxBookCtrlBase&>(control));
    });
}

void LetNarrowBeside(wxTopLevelWindow& window, std::function<void()> narrow) {
    NarrowLayouts().push_back({&window, std::move(narrow)});
}

void LetShrinkBeside(wxTopLevelWindow& window, wxSize floor) {
    if (Shrinking* earlier = ShrinkingOf(window)) {
        earlier->floor = floor;
        return;
    }
    ShrinkFloors().push_back({&window, floor, window.GetMinSize()});
}

namespace {

// A window placed before it is shown has the frame that wx guessed for it;
// the window manager's may be larger (a resizable window's has a handle at
// its foot that its opener's frame, which stood in for it, has not). Once it
// is on the screen, it is placed again where its size changed so.
void PlaceAgainOnceShown(wxTopLevelWindow& window, wxWindow& opener, wxPoint offset) {
    const wxSize placed = window.GetSize();
    const wxSize client = window.GetClientSize();
    auto armed = std::make_shared<bool>(true);
    window.Bind(wxEVT_SIZE, [&window, &opener, offset, placed, client, armed](wxSizeEvent& event) {
        event.Skip();
        if (!*armed || !window.IsShown() || window.GetSize() == placed) return;
        *armed = false;
        // A size the user gave it changes its client area too.
        if (window.GetClientSize() != client) return;
        window.CallAfter([&window, &opener, offset] {
            if (window.IsShown() && !window.IsBeingDeleted()) PlaceBesideMovingOpener(window, opener, offset);
        });
    });
}

}  // namespace

namespace {

// Puts a window where its placement says, below its minimum only where it
// may shrink so.
void PutAt(wxWindow& window, const PlaceRect& place) {
    const wxSize minimum = window.GetMinSize();
    if (place.width < minimum.x || place.height < minimum.y)
        window.SetMinSize(wxSize(std::min(minimum.x, place.width), std::min(minimum.y, place.height)));
    MoveTo(window, place);
}

// Restacks a top-level window above the others and leaves the focus where
// it is (the toolkit's raise also makes the window active).
void RaiseOnly(wxWindow& window) {
    if (!window.IsShown() || window.IsBeingDeleted()) return;
    GtkWidget* widget = window.GetHandle();
    if (GdkWindow* shown = widget ? gtk_widget_get_window(widget) : nullptr) gdk_window_raise(shown);
}

// Whether the X server shows `window` where the program believes it is:
// mapped by the window manager, its frame (or its client area, where the
// toolkit reports that) at the place and of the size the toolkit reports.
// While the window manager frames a window it has just mapped, the toolkit
// reports places it passes through (its client area's before the frame came,
// the frame's with a guessed border), which a placement must not take for
// where the window lies.
bool ShownWherePlaced(const wxTopLevelWindow& window) {
    GtkWidget* widget = window.GetHandle();
    GdkWindow* shown = widget ? gtk_widget_get_window(widget) : nullptr;
    if (shown == nullptr || !window.IsShown() || !gdk_window_is_viewable(shown)) return false;
    int clientX = 0;
    int clientY = 0;
    gdk_window_get_origin(shown, &clientX, &clientY);
    GdkRectangle frame{};
    gdk_window_get_frame_extents(shown, &frame);
    const wxRect believed = window.GetScreenRect();
    return believed.GetSize() == wxSize(frame.width, frame.height) &&
           (believed.GetPosition() == wxPoint(frame.x, frame.y) ||
            believed.GetPosition() == wxPoint(clientX, clientY));
}

// Runs `then` once `window` is shown where the program placed it (looked at
// every few milliseconds: the window manager's last move may tell the
// toolkit nothing new), or after a few seconds in any case; never once the
// window is gone.
class OncePlaced : public wxTimer {
public:
    static void Run(wxTopLevelWindow& window, std::function<void()> then) {
        new OncePlaced(window, std::move(then));
    }

private:
    OncePlaced(wxTopLevelWindow& window, std::function<void()> then)
        : m_window(&window), m_then(std::move(then)), m_until(wxGetLocalTimeMillis() + kLimitMs) {
        Start(kEveryMs);
    }

    void Notify() override {
        const bool gone = !m_window || m_window->IsBeingDeleted() || !m_window->IsShown();
        if (!gone && !ShownWherePlaced(*m_window) && wxGetLocalTimeMillis() < m_until) return;
        Stop();
        if (!gone) m_then();
        // Not from within its own tick.
        wxTheApp->CallAfter([this] { delete this; });
    }

    static constexpr int kEveryMs = 10;
    static constexpr int kLimitMs = 3000;
    wxWeakRef<wxTopLevelWindow> m_window;
    std::function<void()> m_then;
    wxLongLong m_until;
};

// Once `window` is on the screen where it was placed and raised itself,
// places the windows placed again beside `opener` once more, now that the
// controls of `window` are where the screen shows them, and raises those
// that meet it or the opener over them (a place that meets them covers none
// of what the user presses there), the focus left with `window`.
void PlaceAgainOver(wxTopLevelWindow& window, wxWindow& opener, const std::vector<wxWindow*>& again) {
    std::vector<wxWeakRef<wxWindow>> placed(again.begin(), again.end());
    const auto place = [&window, &opener, placed] {
        // After the window's own raise, which waits for the event at hand too
        // (the opener, its parent, lives as long as the window).
        OncePlaced::Run(window, [&window, &opener, placed] {
            std::vector<wxWindow*> overWindow;
            bool overOpener = false;
            for (const wxWeakRef<wxWindow>& other : placed) {
                auto* top = dynamic_cast<wxTopLevelWindow*>(other.get());
                if (!top || !top->IsShown() || !window.IsShown()) continue;
                PlaceBesideMovingOpener(*top, opener);
                const wxRect at = top->GetScreenRect();
                if (at.Intersects(window.GetScreenRect())) {
                    overWindow.push_back(top);
                } else if (at.Intersects(opener.GetScreenRect())) {
                    RaiseOnly(*top);
                    overOpener = true;
                }
            }
            // Those over the opener alone stay below the new window,
            // which stays in front of all.
            if (overOpener) RaiseOnly(window);
            for (wxWindow* top : overWindow) RaiseOnly(*top);
        });
    };
    if (window.IsShown()) {
        place();
        return;
    }
    auto armed = std::make_shared<bool>(true);
    window.Bind(wxEVT_SHOW, [place, armed](wxShowEvent& event) {
        event.Skip();
        if (!event.IsShown() || !*armed) return;
        *armed = false;
        place();
    });
}

}  // namespace

void PlaceBesideMovingOpener(wxTopLevelWindow& window, wxWindow& opener, wxPoint offset) {
    const wxSize missing = MissingFrame(window, opener);
    if (missing != wxSize() && window.GetMinSize() != wxDefaultSize)
        window.SetMinSize(window.GetMinSize() + missing);
    std::vector<wxWindow*> others = ShownBeside(opener, window);
    for (wxWindow* before : OpenedBefore(opener)) others.push_back(before);
    const auto ask = [&] {
        BesideRequest request;
        request.area = ToPlace(WorkAreaOf(opener));
        request.opener = ToPlace(opener.GetScreenRect());
        request.openerMoves = opener.IsTopLevel();
        request.openerMinimum = ToPlace(opener.GetMinSize());
        const auto [size, minimum] = SizeAndMinimumOf(window, window.GetSize() + missing);
        request.window = ToPlace(size);
        request.windowMinimum = ToPlace(minimum);
        request.windowFloor = FloorOf(window);
        for (const wxWindow* other : others) {
            request.others.push_back(ToPlace(other->GetScreenRect()));
            // A window that may shrink for others gives way to this one too.
            const PlaceSize floor = FloorOf(*other);
            const auto [otherSize, otherMinimum] = SizeAndMinimumOf(*other, other->GetSize());
            request.othersAgain.push_back(
                {floor.width >= 0, ToPlace(otherSize), ToPlace(otherMinimum), floor});
        }
        request.offsetX = offset.x;
        request.offsetY = offset.y;
        request.fixedControls = MainWindowBars(opener);
        const wxFrame* main = ShownMainWindow();
        request.fixedGiveWay = main != nullptr && !main->IsEnabled();
        request.openerControls = opener.IsTopLevel() ? PressedOn(opener) : ControlsInSight(opener);
        for (const wxWindow* other : others) request.othersControls.push_back(PressedOn(*other));
        request.windowControls = PressedFromCorner(window, FrameOf(window) + missing);
        return request;
    };
    BesideRequest request = ask();
    BesidePlace place = PlaceBeside(request);
    // Where the window would lie over its opener, their narrow layouts (once
    // taken, kept) may let them stand apart.
    if (place.window.Meets(place.opener) && opener.IsTopLevel() && TakeNarrowLayouts({&window, &opener})) {
        request = ask();
        place = PlaceBeside(request);
    }
    if (place.opener != request.opener) MoveTo(opener, place.opener);
    for (size_t i = 0; i < others.size(); ++i)
        if (place.others[i] != request.others[i]) PutAt(*others[i], place.others[i]);
    PutAt(window, place.window);
    std::vector<wxWindow*> again;
    for (const size_t i : place.placedAgain) again.push_back(others[i]);
    if (!again.empty()) PlaceAgainOver(window, opener, again);
    if (!window.IsShown()) PlaceAgainOnceShown(window, opener, offset);
}

void PlaceUnderMainBars(wxTopLevelWindow& window) {
    // The size asked, which the window has only once it is placed.
    const wxSize size = window.GetSize();
    window.Bind(wxEVT_SHOW, [&window, size](wxShowEvent& event) {
        event.Skip();
        // Once the window manager is done placing the window it maps.
        if (event.IsShown()) window.CallAfter([&window, size] { PlaceUnderBars(window, size); });
    });
}

void CentreDialog(wxDialog* dialog) {
    if (dialog->GetParent())
        dialog->CentreOnParent();
    else
        dialog->CentreOnScreen();
}

void EnterPressesDefaultButton(wxDialog* dialog) {
    dialog->Bind(wxEVT_CHAR_HOOK, [dialog](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        auto* button = wxDynamicCast(dialog->GetDefaultItem(), wxButton);
        const bool onButton = wxDynamicCast(wxWindow::FindFocus(), wxButton) != nullptr;
        if ((key != WXK_RETURN && key != WXK_NUMPAD_ENTER) || event.HasAnyModifiers() || !button ||
            !button->IsEnabled() || onButton) {
            event.Skip();
            return;
        }
        wxCommandEvent press(wxEVT_BUTTON, button->GetId());
        press.SetEventObject(button);
        button->ProcessWindowEvent(press);
    });
}

int ShowMessageBox(const wxString& text, long style, wxWindow* parent, const wxString& caption) {
    parent = DialogParent(parent);
    if (!parent) style |= wxSTAY_ON_TOP;
    CMessageBox box(parent, text, caption.empty() ? wxTheApp->GetAppDisplayName() : caption,
                    style | wxCENTRE);
    // The answer as wxMessageBox gives it.
    switch (box.ShowModal()) {
        case wxID_YES:
            return wxYES;
        case wxID_NO:
            return wxNO;
        case wxID_CANCEL:
            return wxCANCEL;
        case wxID_HELP:
            return wxHELP;
        default:
            return wxOK;
    }
}

void ShowMaximised(wxFrame* frame) {
    const wxRect area = WorkAreaOf(*frame);
    // The size the window returns to when the user un-maximises it: the
    // window manager keeps the one the window had on the screen before it
    // was maximised, which for a window maximised as it first shows is the
    // sliver the toolkit lays it out at until it knows its frame.
    const wxSize normal(area.width * 3 / 4, area.height * 3 / 4);
    frame->SetSize(wxRect(area.GetPosition() + (area.GetSize() - normal) / 2, normal));
    wxMenuBar* menus = frame->GetMenuBar();
    if (menus) menus->Hide();
    ShowWatch watch;
    frame->Bind(wxEVT_SHOW, &ShowWatch::OnShow, &watch);
    frame->Show();
    // Shown at once: no window manager waits to be asked (there may be none).
    const bool managed = !watch.shown;
    const wxLongLong shownBy = wxGetLocalTimeMillis() + kShowTimeoutMs;
    while (managed && !(watch.shown && frame->GetSize() == normal && ShownWherePlaced(*frame)) &&
           wxGetLocalTimeMillis() < shownBy) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    // Without a window manager a window cannot be maximised; it then gets the
    // whole work area itself.
    if (!managed) frame->SetSize(area);
    frame->Maximize();
    // Maximised as the window manager reports it, and at the size it gave:
    // the two reports come apart.
    const auto placed = [&] {
        return watch.shown && frame->IsMaximized() && frame->GetSize().GetWidth() * 10 >= area.GetWidth() * 9;
    };
    const wxLongLong deadline = wxGetLocalTimeMillis() + kShowTimeoutMs;
    while (managed && !placed() && wxGetLocalTimeMillis() < deadline) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
    frame->Unbind(wxEVT_SHOW, &ShowWatch::OnShow, &watch);
    if (menus) {
        menus->Show();
        frame->SendSizeEvent();
    }
}
