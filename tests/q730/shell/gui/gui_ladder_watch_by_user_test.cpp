// The main window worked with the pointer and the keys through the X server
// while the ladder view watches the simulated drive's PLC, over a line whose
// every reply comes at once or 250 ms late: the watch reads on its own
// worker, so every press takes effect: a click on the Help menu opens it,
// the About tool opens the About box and Escape closes it, and the monitor
// tool stops the watch and the drive's PLC. Each press goes while the watch
// is at work (the window thread waiting on the line, or the drive answering
// the next request), and the program runs its own event loop meanwhile, as
// it does for a user.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "by_user.h"
#include "drivesim/drive_sim.h"
#include "gui_session.h"
#include "portwire/line_wait.h"
#include "q730/document/q730_doc.h"
#include "q730/ladder/ladder_lines.h"
#include "q730/ladder/ui/plc_view.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/configurator_app.h"
#include "q730/shell/ui/connect_dlg.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/program_select_dlg.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/ui/line_wait_ui.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"
#include "support/gui/accessibility_bus.h"
#include "support/gui/event_loops.h"
#include "support/gui/live_presses.h"
#include "support/gui/user_input.h"
#include "support/ladder_samples.h"
#include "support/reply_timeouts.h"

using namespace q730;
namespace user = user_input;

namespace {

// How long a press is given to take effect: a lost one never does.
constexpr std::chrono::seconds kEffect{5};
constexpr int kPresses = 10;
constexpr int kStops = 4;

// The middle of a menu's title in the menu bar on the screen, as the toolkit
// laid the titles out; none when the toolkit does not tell. (Its functions
// are looked up in the running program: the tests link no GTK of their own.)
std::optional<wxPoint> MenuTitleOnScreen(wxMenuBar& bar, int index) {
    struct Allocation {
        int x, y, width, height;
    };
    struct Toolkit {
        void* (*children)(void*);
        void* (*nth)(void*, unsigned);
        void (*listFree)(void*);
        void (*allocation)(void*, Allocation*);
        void* (*widgetWindow)(void*);
        int (*origin)(void*, int*, int*);
        unsigned long (*menuBarType)();
        int (*isA)(void*, unsigned long);
    };
    static const Toolkit gtk = [] {
        const auto find = [](const char* name) { return dlsym(RTLD_DEFAULT, name); };
        Toolkit t{};
        t.children = reinterpret_cast<void* (*)(void*)>(find("gtk_container_get_children"));
        t.nth = reinterpret_cast<void* (*)(void*, unsigned)>(find("g_list_nth_data"));
        t.listFree = reinterpret_cast<void (*)(void*)>(find("g_list_free"));
        t.allocation = reinterpret_cast<void (*)(void*, Allocation*)>(find("gtk_widget_get_allocation"));
        t.widgetWindow = reinterpret_cast<void* (*)(void*)>(find("gtk_widget_get_window"));
        t.origin = reinterpret_cast<int (*)(void*, int*, int*)>(find("gdk_window_get_origin"));
        t.menuBarType = reinterpret_cast<unsigned long (*)()>(find("gtk_menu_bar_get_type"));
        t.isA = reinterpret_cast<int (*)(void*, unsigned long)>(find("g_type_check_instance_is_a"));
        return t;
    }();
    if (!gtk.children || !gtk.nth || !gtk.listFree || !gtk.allocation || !gtk.widgetWindow || !gtk.origin ||
        !gtk.menuBarType || !gtk.isA || !bar.GetHandle())
        return std::nullopt;
    const auto child = [&](void* widget, int n) {
        void* list = gtk.children(widget);
        void* found = list ? gtk.nth(list, static_cast<unsigned>(n)) : nullptr;
        if (list) gtk.listFree(list);
        return found;
    };
    // The bar's widget, or the menu bar inside it.
    void* widget = bar.GetHandle();
    if (!gtk.isA(widget, gtk.menuBarType())) widget = child(widget, 0);
    if (!widget || !gtk.isA(widget, gtk.menuBarType())) return std::nullopt;
    void* title = child(widget, index);
    void* window = title ? gtk.widgetWindow(title) : nullptr;
    if (!window) return std::nullopt;
    // A title is placed in the window it is drawn in.
    Allocation at{};
    gtk.allocation(title, &at);
    int x = 0, y = 0;
    gtk.origin(window, &x, &y);
    return wxPoint(x + at.x + at.width / 2, y + at.y + at.height / 2);
}

// A left click of the pointer at a point of the screen, through the X
// server (XTest; looked up as the toolkit's functions are).
bool ClickOnScreen(wxPoint at) {
    struct X {
        void* (*open)(const char*);
        int (*defaultScreen)(void*);
        int (*motion)(void*, int, int, int, unsigned long);
        int (*button)(void*, unsigned, int, unsigned long);
        int (*sync)(void*, int);
    };
    static const X x = [] {
        X f{};
        f.open = reinterpret_cast<void* (*)(const char*)>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
        f.defaultScreen = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "XDefaultScreen"));
        f.motion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(
            dlsym(RTLD_DEFAULT, "XTestFakeMotionEvent"));
        f.button = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(
            dlsym(RTLD_DEFAULT, "XTestFakeButtonEvent"));
        f.sync = reinterpret_cast<int (*)(void*, int)>(dlsym(RTLD_DEFAULT, "XSync"));
        return f;
    }();
    if (!x.open || !x.defaultScreen || !x.motion || !x.button || !x.sync) return false;
    static void* const display = x.open(nullptr);
    if (!display) return false;
    x.motion(display, x.defaultScreen(display), at.x, at.y, 0);
    x.button(display, 1, 1, 0);
    x.button(display, 1, 0, 0);
    x.sync(display, 0);
    return true;
}

// Counts the menus the frame opens and closes.
struct MenuWatch {
    int opened = 0;
    int closed = 0;
    void OnOpen(wxMenuEvent& event) {
        ++opened;
        event.Skip();
    }
    void OnClose(wxMenuEvent& event) {
        ++closed;
        event.Skip();
    }
    bool Open() const { return opened > closed; }
};

// Sends a press while the watch is at work: the window thread waiting on
// the line, or the drive having answered a request since the window to
// press was `ready`.
class PressDuringWatch : public wxTimer {
public:
    PressDuringWatch(
        drivesim::DriveSim& sim, std::function<bool()> press,
        std::function<bool()> ready = [] { return true; })
        : m_sim(sim), m_press(std::move(press)), m_ready(std::move(ready)) {
        Start(5);
    }
    ~PressDuringWatch() override { Stop(); }
    bool Sent() const { return m_sent; }
    void Notify() override {
        if (m_sent) return;
        if (!m_requests) {
            if (m_ready()) m_requests = m_sim.RequestLog().size();
            return;
        }
        if (!(InLineWait() || m_sim.RequestLog().size() > *m_requests)) return;
        m_sent = m_press();
        Stop();
    }

private:
    drivesim::DriveSim& m_sim;
    std::function<bool()> m_press;
    std::function<bool()> m_ready;
    std::optional<size_t> m_requests;
    bool m_sent = false;
};

// On screen, in front and holding the focus: keys go to it.
bool Ready(const wxTopLevelWindow& window) {
    const user::WindowOnScreen seen = user::Observe(window);
    return seen.mapped && seen.topmost && seen.focused;
}

struct LineCase {
    const char* name;
    int delayMs;  // every reply this late
};

// The ladder project of one rung, linked over a pseudo terminal to a
// simulated drive whose PLC is the run source.
class LadderWatchByUser : public ::testing::TestWithParam<LineCase> {
protected:
    void SetUp() override {
        sim.SetRegister(0x0002, 3);
        port = sim.StartPty();
        s.RunFolder().Write("curfile.ini", "2\n" + port + "\n9600\n812\n1\n0\n");
        ASSERT_TRUE(s.Start());
        view = s.Frame().GetPlcView();
        ASSERT_NE(view, nullptr);
        SetLineText(s.Frame().Document()->Core().Ladder(), 0, "I01---------\x07Q01");
        view->ProgramChanged();
        s.App().Transport().SetReplyTimeout(kReplyPatienceMs);
        ASSERT_TRUE(user::WaitUntilReady(s.Frame()));
    }
    void TearDown() override {
        sim.ClearFaults();
        if (view && view->IsMonitoring()) s.Command(ladder::QuitMonitor);
    }

    // Starts the watch from its command (the station confirmed, no read
    // first), then slows the line and waits until the passes go on.
    void StartWatch() {
        sim.ClearFaults();
        s.dialogs.Expect(PressButton(wxID_OK));
        // Read the drive's program first? No.
        s.dialogs.Expect([](wxDialog* dialog) {
            EXPECT_NE(dynamic_cast<CMessageDlg*>(dialog), nullptr) << "expected a question";
            return static_cast<int>(wxID_NO);
        });
        s.Command(ladder::Monitor);
        ASSERT_TRUE(view->IsMonitoring());
        ASSERT_EQ(sim.GetRegister(0xA600), 1);
        if (GetParam().delayMs > 0)
            sim.InjectFault({.kind = drivesim::FaultKind::Delay, .delayMs = GetParam().delayMs, .times = -1});
        sim.ClearLog();
        ASSERT_TRUE(RunLoopFor([&] { return sim.RequestLog().size() >= 6; }, user::kPatience)) << "no passes";
    }
    // How many of `presses` presses, each sent while the watch is at work,
    // took effect within kEffect; `undo` follows each.
    int Count(int presses, const std::function<bool()>& press, const std::function<bool()>& effect,
              const std::function<void()>& undo = {}) {
        int took = 0;
        for (int i = 0; i < presses; ++i) {
            PressDuringWatch sender(sim, press);
            if (RunLoopFor([&] { return sender.Sent() && effect(); }, kEffect)) ++took;
            EXPECT_TRUE(sender.Sent()) << "press " << i << " was not sent";
            if (undo) undo();
        }
        return took;
    }
    // A click on a tool of a toolbar, sent at once.
    static bool ClickToolNow(wxAuiToolBar& tools, int id) {
        return user::ClickWhileBusy(tools, tools.GetToolRect(id));
    }

    drivesim::DriveSim sim;
    std::string port;
    GuiSession s;
    CPlcView* view = nullptr;
};

TEST_P(LadderWatchByUser, AClickOnTheHelpMenuOpensItEveryTime) {
    StartWatch();
    wxMenuBar& bar = *s.Frame().GetMenuBar();
    const int help = bar.FindMenu("Help");
    ASSERT_NE(help, wxNOT_FOUND);
    const std::optional<wxPoint> title = MenuTitleOnScreen(bar, help);
    ASSERT_TRUE(title) << "the toolkit tells no place of the Help menu";
    MenuWatch watch;
    s.Frame().Bind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, &watch);
    s.Frame().Bind(wxEVT_MENU_CLOSE, &MenuWatch::OnClose, &watch);
    bool pictured = false;
    const int took = Count(
        kPresses, [&] { return ClickOnScreen(*title); }, [&] { return watch.Open(); },
        [&] {
            if (watch.Open() && !pictured)
                pictured = user::SaveScreen(
                    ScreenshotPath(std::string("LadderWatchByUser.help-menu-") + GetParam().name));
            // Escape closes it (pressed again should one be lost).
            for (int escape = 0; escape < 3 && watch.Open(); ++escape) {
                user::PressKeyInActive(WXK_ESCAPE);
                RunLoopFor([&] { return !watch.Open(); }, kEffect);
            }
        });
    s.Frame().Unbind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, &watch);
    s.Frame().Unbind(wxEVT_MENU_CLOSE, &MenuWatch::OnClose, &watch);
    EXPECT_EQ(took, kPresses) << "Help menu clicks that opened it";
    EXPECT_TRUE(view->IsMonitoring());
}

// The About box, opened by its tool, is closed by Escape sent while the
// watch is at work; one that a lost Escape left open is closed after kEffect.
TEST_P(LadderWatchByUser, TheAboutToolOpensTheBoxAndEscapeClosesIt) {
    StartWatch();
    wxAuiToolBar* tools = ToolbarWith(s.Frame(), CommandWindowId(cmd::About));
    ASSERT_NE(tools, nullptr);
    int opened = 0;
    int closedByEscape = 0;
    // The box is the command's own: it is gone once closed.
    wxWeakRef<wxDialog> about;
    std::unique_ptr<PressDuringWatch> escape;
    struct Fallback : wxTimer {
        wxWeakRef<wxDialog> dialog;
        bool fired = false;
        void Notify() override {
            fired = dialog && dialog->IsModal();
            if (fired) dialog->EndModal(wxID_CANCEL);
        }
    } fallback;
    const auto expectAbout = [&] {
        s.dialogs.Expect([&](wxDialog* dialog) {
            // Shown modally; the Escape comes from its timer.
            ++opened;
            about = dialog;
            escape = std::make_unique<PressDuringWatch>(
                sim, [] { return user::PressKeyInActive(WXK_ESCAPE); },
                [shown = wxWeakRef<wxDialog>(dialog)] { return shown && Ready(*shown); });
            fallback.dialog = dialog;
            fallback.fired = false;
            fallback.StartOnce(static_cast<int>(std::chrono::milliseconds(kEffect).count()));
            return static_cast<int>(wxID_NONE);
        });
    };
    int before = 0;
    const int took = Count(
        kPresses,
        [&] {
            before = opened;
            if (s.dialogs.Pending() == 0) expectAbout();
            return ClickToolNow(*tools, CommandWindowId(cmd::About));
        },
        [&] { return opened > before; },
        [&] {
            // Until the box has gone, by Escape or after kEffect.
            if (opened == before) return;
            RunLoopFor([&] { return !about || !about->IsModal(); }, 2 * kEffect);
            fallback.Stop();
            escape.reset();
            if (!fallback.fired) ++closedByEscape;
        });
    EXPECT_EQ(took, kPresses) << "About tool clicks that opened the box";
    EXPECT_EQ(closedByEscape, took) << "Escape presses that closed the box";
    EXPECT_TRUE(view->IsMonitoring());
}

TEST_P(LadderWatchByUser, TheMonitorToolStopsTheWatchAndThePlcEveryTime) {
    wxAuiToolBar* tools = ToolbarWith(s.Frame(), CommandWindowId(ladder::Monitor));
    ASSERT_NE(tools, nullptr);
    int stoppedPlc = 0;
    StartWatch();
    const int took = Count(
        kStops, [&] { return ClickToolNow(*tools, CommandWindowId(ladder::Monitor)); },
        [&] { return !view->IsMonitoring(); },
        [&] {
            if (!view->IsMonitoring() && sim.GetRegister(0xA600) == 0) ++stoppedPlc;
            if (!view->IsMonitoring()) StartWatch();
        });
    EXPECT_EQ(took, kStops) << "monitor tool clicks that stopped the watch";
    EXPECT_EQ(stoppedPlc, took) << "the drive's PLC stopped with the watch";
    EXPECT_EQ(s.dialogs.Pending(), 0u);
}

// How many requests of the log write `value` to register `reg` (function 0x06).
size_t WritesOf(const std::vector<drivesim::LoggedRequest>& log, uint16_t reg, uint16_t value) {
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const drivesim::LoggedRequest& r) {
        return r.bytes.size() >= 6 && r.bytes[1] == 0x06 && r.bytes[2] * 256 + r.bytes[3] == reg &&
               r.bytes[4] * 256 + r.bytes[5] == value;
    }));
}

// The quit and PLC stop tools clicked while the watch runs: the stop stops
// the drive's PLC with one write of 0xA600 := 0, the quit writes nothing and
// leaves it running, and the status bar says what the drive's PLC holds.
TEST_P(LadderWatchByUser, QuitAndStopLeaveThePlcAsTheStatusBarSays) {
    const struct {
        const char* what;
        int tool;
        uint16_t plc;       // 0xA600 on the drive after the click
        size_t stopWrites;  // writes of 0xA600 := 0
        const char* pane;
    } cases[] = {
        {"quit", ladder::QuitMonitor, 1, 0, "Running"},
        {"stop", ladder::StopPlc, 0, 1, "Stopped"},
    };
    wxAuiToolBar* tools = ToolbarWith(s.Frame(), CommandWindowId(ladder::QuitMonitor));
    ASSERT_NE(tools, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartWatch();
        if (HasFatalFailure()) return;
        sim.ClearLog();
        ASSERT_TRUE(user::ClickTool(*tools, CommandWindowId(c.tool)));
        ASSERT_TRUE(
            RunLoopFor([&] { return !view->IsMonitoring() && s.dialogs.Pending() == 0; }, user::kPatience));
        // Whatever else the command might send or show comes before the tool returns.
        user::HandleEventsSent();
        sim.ClearFaults();
        EXPECT_EQ(sim.GetRegister(0xA600), c.plc);
        EXPECT_EQ(WritesOf(sim.RequestLog(), 0xA600, 0), c.stopWrites);
        EXPECT_EQ(WritesOf(sim.RequestLog(), 0xA600, 1), 0u);
        const std::string pane = StatusPane(s, 2);
        EXPECT_NE(pane.find(c.pane), std::string::npos) << pane;
        EXPECT_TRUE(s.Frame().Drive().connected);
    }
    EXPECT_EQ(s.dialogs.Pending(), 0u);
}

const LineCase kLines[] = {{"SlowLine", 250}, {"FastLine", 0}};

INSTANTIATE_TEST_SUITE_P(Lines, LadderWatchByUser, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<LineCase>& line) {
                             return std::string(line.param.name);
                         });

class LadderWatchWithScreenReader : public WithAccessibilityBus, public LadderWatchByUser {};

// The watch started from its command and stopped by its tool, twice, while a
// screen reader reads every window (as screen readers do when the focus
// moves, and at once when a window closes): the station dialog and the
// question that start the watch, the choice of what to read, the read's
// progress and its closing message, shown and answered as a user does, come
// and go under the reader, on a fast line and on a slow one; the toolkit has
// nothing to complain of, which the error output's watch checks.
TEST_P(LadderWatchWithScreenReader, StartingAndStoppingTheWatchLeavesTheToolkitNothingToComplainOf) {
    ASSERT_TRUE(bus.Running());
    AccessibleWalker reader;
    wxAuiToolBar* tools = ToolbarWith(s.Frame(), CommandWindowId(ladder::Monitor));
    ASSERT_NE(tools, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round + 1));
        ASSERT_TRUE(reader.CaughtUp());
        s.dialogs.Expect(PressButton(wxID_OK));
        // Read the drive's program first? No, then Yes: the choice of what to
        // read and the read's progress come and go too.
        s.dialogs.Expect(PressButton(round == 0 ? wxID_CANCEL : wxID_OK));
        if (round == 1) {
            s.dialogs.Expect(PressButton(wxID_OK));
            s.dialogs.Expect(PressKey(WXK_RETURN));  // the read's end told
        }
        ASSERT_TRUE(user::ClickTool(*tools, CommandWindowId(ladder::Monitor)));
        ASSERT_TRUE(
            RunLoopFor([&] { return view->IsMonitoring() && s.dialogs.Pending() == 0; }, user::kPatience));
        ASSERT_TRUE(RunLoopFor([&] { return sim.RequestLog().size() >= 6; }, user::kPatience)) << "no passes";
        EXPECT_TRUE(reader.CaughtUp());
        ASSERT_TRUE(user::ClickTool(*tools, CommandWindowId(ladder::Monitor)));
        ASSERT_TRUE(RunLoopFor([&] { return !view->IsMonitoring(); }, user::kPatience));
        sim.ClearLog();
    }
    EXPECT_TRUE(reader.CaughtUp());
}

INSTANTIATE_TEST_SUITE_P(Lines, LadderWatchWithScreenReader, ::testing::ValuesIn(kLines),
                         [](const ::testing::TestParamInfo<LineCase>& line) {
                             return std::string(line.param.name);
                         });

// The stops of the watch, each clicked while the drive holds the reply to a
// pass's request on a slow line.
class LadderStopByUser : public LadderWatchByUser {};

// The watch's quit and PLC stop tools clicked while a pass is under way: once
// the held reply comes, nothing more of the pass goes. Quit ends the watch
// with the PLC left running; the PLC stop's write (0xA600 := 0) goes next.
TEST_P(LadderStopByUser, QuitAndStopGoAheadOfThePassInFlight) {
    const struct {
        const char* what;
        int tool;
        bool stopsThePlc;
    } cases[] = {{"quit", ladder::QuitMonitor, false}, {"stop", ladder::StopPlc, true}};
    wxAuiToolBar* tools = ToolbarWith(s.Frame(), CommandWindowId(ladder::QuitMonitor));
    ASSERT_NE(tools, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StartWatch();
        // The tool's command waits on the window thread for the pass to end:
        // that wait lets the reply go.
        live_presses::ReleaseWhenWaiting release(sim);
        const auto click = [&] { return user::ClickTool(*tools, CommandWindowId(c.tool)); };
        if (c.stopsThePlc) {
            const auto ahead = live_presses::RequestsAheadOfStop(sim, click, 0xA600, 0);
            ASSERT_TRUE(ahead.has_value());
            EXPECT_TRUE(ahead->empty()) << "ahead of the PLC stop: " << live_presses::Described(*ahead);
        } else {
            sim.ClearLog();
            ASSERT_TRUE(live_presses::SlowLine(sim, true));
            const size_t held = sim.RequestLog().size();
            ASSERT_TRUE(click());
            user::HandleEventsSent();
            const std::vector<drivesim::LoggedRequest> log = sim.RequestLog();
            EXPECT_EQ(log.size(), held)
                << "after the quit: "
                << live_presses::Described({log.begin() + static_cast<long>(held), log.end()});
            sim.ClearFaults();
            EXPECT_EQ(sim.GetRegister(0xA600), 1) << "the PLC runs on";
        }
        EXPECT_FALSE(view->IsMonitoring());
    }
    EXPECT_EQ(s.dialogs.Pending(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Lines, LadderStopByUser, ::testing::Values(kLines[0]),
                         [](const ::testing::TestParamInfo<LineCase>& line) {
                             return std::string(line.param.name);
                         });

// The watch ended by the user while the drive fails it. Every exchange waits
// patiently: a silent drive costs the whole reply time-out.
class LadderEndByUser : public LadderWatchByUser {
protected:
    // Clicks `tool` while the drive holds the reply to a pass's request; the
    // tool's wait for that pass runs `inTheWait` once.
    void ClickWhileAPassWaits(int tool, const std::function<void()>& inTheWait) {
        wxAuiToolBar* tools = ToolbarWith(s.Frame(), CommandWindowId(tool));
        ASSERT_NE(tools, nullptr);
        sim.InjectFault({.kind = drivesim::FaultKind::HoldReply});
        ASSERT_TRUE(user::WaitFor([&] { return sim.HoldsAReply(); }, "a pass's reply held"));
        bool waited = false;
        SetLineWaitHook([&] {
            if (!std::exchange(waited, true)) inTheWait();
        });
        const bool ended =
            user::ClickTool(*tools, CommandWindowId(tool)) &&
            RunLoopFor([&] { return !view->IsMonitoring() && s.dialogs.Pending() == 0; }, user::kPatience);
        KeepWindowsDuringLineWaits();
        const user::ActiveWindow active = user::Active();
        ASSERT_TRUE(ended) << "the watch " << (view->IsMonitoring() ? "still runs" : "ended") << ", "
                           << s.dialogs.Pending() << " dialog answers pending, the active window \""
                           << active.title << "\"" << (active.found ? "" : " (none)");
        EXPECT_TRUE(waited) << "the tool did not wait for the pass";
    }

public:
    void QuitWhileAPassFails(bool driveGoes, const std::string& told);

protected:
    // The texts told that begin with `text`.
    size_t Told(const std::string& text) const {
        return static_cast<size_t>(
            std::count_if(s.dialogs.texts.begin(), s.dialogs.texts.end(),
                          [&](const std::string& t) { return t.rfind(text, 0) == 0; }));
    }
};

// Quit clicked while a pass waits for its reply, which fails as the watch
// ends: the pass's result goes with the passes, but not its failure: it is
// told once, and the link closes as after any lost drive.
void LadderEndByUser::QuitWhileAPassFails(bool driveGoes, const std::string& told) {
    StartWatch();
    if (HasFatalFailure()) return;
    s.dialogs.texts.clear();
    s.dialogs.Expect(AnswerErrorDialog());
    ClickWhileAPassWaits(ladder::QuitMonitor, [&] {
        if (driveGoes) sim.Stop();
    });
    if (HasFatalFailure()) return;
    EXPECT_EQ(s.dialogs.texts.size(), 1u) << testing::PrintToString(s.dialogs.texts);
    EXPECT_EQ(Told(told), 1u) << testing::PrintToString(s.dialogs.texts);
    EXPECT_FALSE(s.Frame().Drive().connected);
    EXPECT_EQ(StatusPane(s, 3), " Not connected");
    sim.ReleaseReply();
}

// The drive stays silent until the reply time-out.
TEST_P(LadderEndByUser, QuitTellsTheTimeOutOfThePassInFlightOnce) {
    QuitWhileAPassFails(false, "Communication time-out!");
}

// The drive goes while the quit waits for the pass.
TEST_P(LadderEndByUser, QuitTellsTheLossOfTheDriveInThePassInFlightOnce) {
    QuitWhileAPassFails(true, "The connection to the drive was closed.");
}

// The PLC stop clicked while watching a drive that answers reads but not
// writes: the watch's stop of the PLC fails, and the command ends with that
// one message.
TEST_P(LadderEndByUser, ThePlcStopOnADriveThatDoesNotAnswerItIsToldOnce) {
    StartWatch();
    sim.InjectFault({.kind = drivesim::FaultKind::Silence,
                     .times = -1,
                     .when = [](const std::vector<uint8_t>& request) { return request[1] == 0x06; }});
    s.dialogs.texts.clear();
    s.dialogs.Expect(AnswerErrorDialog());
    wxAuiToolBar* tools = ToolbarWith(s.Frame(), CommandWindowId(ladder::StopPlc));
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(user::ClickTool(*tools, CommandWindowId(ladder::StopPlc)));
    ASSERT_TRUE(
        RunLoopFor([&] { return !view->IsMonitoring() && s.dialogs.Pending() == 0; }, user::kPatience));
    // Whatever else the command might tell comes before the tool returns.
    user::HandleEventsSent();
    EXPECT_EQ(s.dialogs.texts, std::vector<std::string>{"The drive did not answer correctly."});
    EXPECT_EQ(sim.GetRegister(0xA600), 1) << "the drive took no write";
    // The status bar says what the drive holds: its PLC runs.
    const std::string pane = StatusPane(s, 2);
    EXPECT_NE(pane.find("Running"), std::string::npos) << pane;
}

INSTANTIATE_TEST_SUITE_P(Lines, LadderEndByUser, ::testing::Values(kLines[1]),
                         [](const ::testing::TestParamInfo<LineCase>& line) {
                             return std::string(line.param.name);
                         });

}  // namespace

namespace {

// The watch on a link that is lost. Exchanges that the drive answers wait
// patiently; one it withholds times out briefly, unless its request was on
// its way when the fault came (see LoseThePassesReply).
class LadderWatchLostLink : public LadderWatchByUser {
protected:
    void SetUp() override {
        LadderWatchByUser::SetUp();
        WaitBrieflyOnlyForFaults(sim, s.App().Transport());
    }
    // Links again through the connection dialog, to the same drive.
    void Reconnect() {
        wxAuiToolBar* tools = ToolbarWith(s.Frame(), CommandWindowId(cmd::Connect));
        ASSERT_NE(tools, nullptr);
        s.dialogs.Expect(ActAndPress(
            [this](wxDialog& d) {
                auto& dlg = dynamic_cast<CConnectDlg&>(d);
                dlg.m_port->SetValue(Wx(port));
                dlg.m_baud->SetSelection(4);
                // 8 bits, no parity, 1 stop bit, as a write of the parameters may have changed them
                dlg.m_dataBits->SetSelection(1);
                dlg.m_parity->SetSelection(2);
                dlg.m_stopBits->SetSelection(0);
                dlg.m_stations->SetValue("1");
            },
            wxID_OK));
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));  // linked
        ASSERT_TRUE(user::ClickTool(*tools, CommandWindowId(cmd::Connect)));
        ASSERT_TRUE(RunLoopFor([&] { return s.Frame().Drive().connected && s.dialogs.Pending() == 0; },
                               user::kPatience));
    }

public:
    void LoseThePassesReply();
    void LoseTheDriveAfterTheWriteRestartedTheWatch();
};

// A pass whose reply comes once its time-out has been told. The drive holds
// the reply to the first request it takes after the fault: the passes run
// meanwhile, and that request may have gone out before the fault with the
// patient wait, into which a reply let go after a set time would still
// come. So the reply is let go only once the time-out has been told.
void LadderWatchLostLink::LoseThePassesReply() {
    StartWatch();
    if (HasFatalFailure()) return;
    s.dialogs.Expect(PressButton(wxID_CANCEL));  // the time-out, told once
    sim.InjectFault({.kind = drivesim::FaultKind::HoldReply});
    ASSERT_TRUE(user::WaitFor([&] { return sim.HoldsAReply(); }, "a pass's reply held"));
    ASSERT_TRUE(RunLoopFor([&] { return s.dialogs.Pending() == 0; }, user::kPatience)) << "no time-out told";
    sim.ReleaseReply();
    ASSERT_TRUE(RunLoopFor([&] { return !sim.HoldsAReply(); }, user::kPatience)) << "the held reply not gone";
}

// Write (program and parameters) downloads the program, restarts the PLC and
// with it the watch; the drive falls silent just after, as the write reads
// 00-02 for 00-01. The write tells the time-out and closes the link.
void LadderWatchLostLink::LoseTheDriveAfterTheWriteRestartedTheWatch() {
    sim.SetRegister(0xA600, 1);  // the PLC runs: the download stops it
    ProjectSetValue(s.Frame(), 0, 2) = "3";
    wxAuiToolBar* tools = ToolbarWith(s.Frame(), CommandWindowId(cmd::WriteToDrive));
    ASSERT_NE(tools, nullptr);
    s.dialogs.Expect(PressButton(wxID_OK));  // the station
    s.dialogs.Expect(ActOnScreen([](wxDialog* d) {
        auto* choice = dynamic_cast<CProgramSelectDlg*>(d);
        ASSERT_NE(choice, nullptr);
        ASSERT_TRUE(user::Click(*choice->m_parameters));  // the parameters too
        ASSERT_TRUE(user::WaitFor([&] { return choice->m_parameters->GetValue(); }, "the parameters ticked"));
        ClickButton(*choice, wxID_OK);
    }));
    s.dialogs.Expect(PressButton(wxID_OK));  // stop the PLC to write?
    s.dialogs.Expect(PressButton(wxID_OK));  // write?
    s.dialogs.Expect(PressButton(wxID_OK));  // start the PLC again?
    // Read from the drive before watching? No; the drive answers the
    // write that starts its PLC (and the closing read before it), then
    // falls silent.
    s.dialogs.Expect([this](wxDialog* d) {
        sim.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = 2, .times = -1});
        return PressButton(wxID_CANCEL)(d);
    });
    s.dialogs.Expect(PressButton(wxID_CANCEL));  // the time-out, told once
    ASSERT_TRUE(user::ClickTool(*tools, CommandWindowId(cmd::WriteToDrive)));
    ASSERT_TRUE(RunLoopFor([&] { return s.dialogs.Pending() == 0 && !s.Frame().Shell().writeBusy; },
                           user::kPatience));
    EXPECT_EQ(sim.GetRegister(0xA600), 1) << "the write started the PLC again";
}

struct LossCase {
    const char* name;
    void (LadderWatchLostLink::*lose)();
    const char* told;  // the one message, as its first line
};

TEST_P(LadderWatchLostLink, ALostLinkEndsTheWatchWithOneMessageAndTheWatchStartsAgainOnceLinked) {
    const LossCase cases[] = {
        {"a pass's reply after the time-out", &LadderWatchLostLink::LoseThePassesReply,
         "Communication time-out!"},
        {"the write that restarted the watch",
         &LadderWatchLostLink::LoseTheDriveAfterTheWriteRestartedTheWatch,
         "The parameter are writed successfu except for00-01."},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.name);
        sim.ClearFaults();
        s.dialogs.texts.clear();
        (this->*c.lose)();
        if (HasFatalFailure()) return;
        // Ended at once, as the link closed: no pass has to find it gone.
        EXPECT_FALSE(view->IsMonitoring());
        EXPECT_FALSE(s.Frame().Drive().connected);
        EXPECT_EQ(StatusPane(s, 3), " Not connected");
        const std::vector<std::string> told = s.dialogs.texts;
        // Nothing more comes, also once the watch's passes would have run.
        sim.ClearFaults();
        RunLoopFor([] { return false; }, std::chrono::seconds(2));
        EXPECT_EQ(s.dialogs.texts, told);
        const auto errors = std::count_if(
            told.begin(), told.end(), [&](const std::string& text) { return text.rfind(c.told, 0) == 0; });
        EXPECT_EQ(errors, 1) << testing::PrintToString(told);
        // Linked again, the watch starts and reads.
        Reconnect();
        if (HasFatalFailure()) return;
        StartWatch();
        if (HasFatalFailure()) return;
        EXPECT_TRUE(view->IsMonitoring());
        ASSERT_TRUE(RunLoopFor([&] { return sim.RequestLog().size() >= 6; }, user::kPatience));
        s.Command(ladder::QuitMonitor);
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, LadderWatchLostLink, ::testing::Values(kLines[1]),
                         [](const ::testing::TestParamInfo<LineCase>& line) {
                             return std::string(line.param.name);
                         });
}  // namespace
