// The main window and the shell's dialogs as they appear: layout, the
// bundle's dialogs and controls, the message dialogs fitting their text,
// help, the About box's link, and the core's user-interface services.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/xrc/xmlres.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "gui_session.h"
#include "q730/document/q730_doc.h"
#include "q730/ladder/ui/plc_canvas.h"
#include "q730/ladder/ui/plc_view.h"
#include "q730/shell/command_table.h"
#include "q730/shell/shell_strings.h"
#include "q730/shell/status_panes.h"
#include "q730/shell/ui/about_dlg.h"
#include "q730/shell/ui/configurator_app.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/model_select_dlg.h"
#include "q730/shell/ui/shell_bundle.h"
#include "shared/base/hyperlink_errors.h"
#include "shared/base/ui_services.h"
#include "shared/ui/hyperlink.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/url_opener.h"
#include "shared/ui/wx_text.h"
#include "support/gui/user_input.h"

using namespace q730;

namespace fs = std::filesystem;

namespace {

class ShellWindow : public ::testing::Test {
protected:
    void SetUp() override {
        UrlOpener() = [this](const wxString& url) {
            opened.push_back(Std(url));
            return openSucceeds;
        };
    }
    std::string MakeProject(const std::string& name) {
        ProjectFrameState frame;
        frame.modelCode = 33;
        CQ730Doc doc(frame);
        const std::string path = s.Work().File(name);
        EXPECT_TRUE(doc.SaveProject(path));
        return path;
    }

    GuiSession s;
    std::vector<std::string> opened;
    bool openSucceeds = true;
};

TEST_F(ShellWindow, MainWindowLayoutWithAProject) {
    ASSERT_TRUE(s.Start({MakeProject("pump station 3.qpc")}));
    s.Pump(20);
    CMainFrame& f = s.Frame();
    EXPECT_TRUE(f.IsProjectBarShown());
    // Every pane shows its whole text.
    wxStatusBar* bar = f.GetStatusBar();
    wxClientDC dc(bar);
    dc.SetFont(bar->GetFont());
    for (int pane = 0; pane < bar->GetFieldsCount(); ++pane) {
        wxRect field;
        ASSERT_TRUE(bar->GetFieldRect(pane, field));
        EXPECT_LE(dc.GetTextExtent(bar->GetStatusText(pane)).GetWidth(), field.GetWidth())
            << "pane " << pane << ": " << Std(bar->GetStatusText(pane));
    }
    // The bars and the client area do not overlap.
    std::vector<std::pair<std::string, wxRect>> parts;
    for (wxWindow* child : f.GetChildren()) {
        if (child->IsShown() && !child->IsTopLevel() && child->GetSize().GetWidth() > 0)
            parts.emplace_back(Std(child->GetClassInfo()->GetClassName()), child->GetScreenRect());
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(parts[i].second.Intersects(parts[j].second))
                << parts[i].first << " / " << parts[j].first;
    }
    // The toolbar's commands that need no link are enabled.
    wxAuiToolBar* toolbar = nullptr;
    for (wxWindow* child : f.GetChildren()) {
        auto* tools = dynamic_cast<wxAuiToolBar*>(child);
        if (tools && tools->FindTool(CommandWindowId(cmd::FileNew))) toolbar = tools;
    }
    ASSERT_NE(toolbar, nullptr);
    for (int command : {cmd::FileNew, cmd::FileOpen, cmd::FileSave, cmd::PlcMode, cmd::Help, cmd::Connect,
                        cmd::Print, cmd::PrintPreview})
        EXPECT_TRUE(toolbar->GetToolEnabled(CommandWindowId(command))) << command;
    // Read needs a link.
    for (int command : {cmd::ReadFromDrive, cmd::InvMode})
        EXPECT_FALSE(toolbar->GetToolEnabled(CommandWindowId(command))) << command;
    // A picture of the window for a person to look at.
    EXPECT_TRUE(GuiSession::SaveScreenshot(ScreenshotPath("main-window")));
}

// A window of 1024 x 600 keeps all six status panes, each wide enough for
// its label, and every toolbar whole inside the window.
TEST_F(ShellWindow, SmallWindowKeepsEveryPaneAndToolbar) {
    ASSERT_TRUE(s.Start({MakeProject("pump station 3.qpc")}));
    CMainFrame& f = s.Frame();
    // The window manager restores the window first, then takes the new size:
    // on the way the window may show its restored size, bars and all.
    const wxSize small(1024, 600);
    f.Maximize(false);
    ASSERT_TRUE(user_input::WaitFor([&f] { return !f.IsMaximized(); }, "the window restored"));
    f.SetSize(0, 0, small.x, small.y);
    wxStatusBar* bar = f.GetStatusBar();
    // Laid out at that size once the X server shows it so, the program
    // knows it, and the bars have followed. A window manager still restoring
    // the window may give it its restored size back after the new one was
    // asked: then the size is asked again, as a user would drag it again.
    ASSERT_TRUE(user_input::WaitFor(
        [&f, bar, small] {
            const user_input::WindowOnScreen seen = user_input::Observe(f);
            if (seen.mapped && seen.frame.GetSize() == small && f.GetSize() == small &&
                bar->GetSize().GetWidth() == f.GetClientSize().GetWidth())
                return true;
            if (seen.mapped && seen.frame.GetSize() != small && f.GetSize() != small)
                f.SetSize(0, 0, small.x, small.y);
            return false;
        },
        "the window at 1024 x 600"));
    s.Pump(20);
    ASSERT_EQ(f.GetSize(), small);
    wxClientDC dc(bar);
    dc.SetFont(bar->GetFont());
    for (int pane = 0; pane < bar->GetFieldsCount(); ++pane) {
        wxRect field;
        ASSERT_TRUE(bar->GetFieldRect(pane, field));
        EXPECT_LE(field.GetRight(), bar->GetClientSize().GetWidth()) << "pane " << pane;
        const std::string label = PaneLabel(LoadString(kStrPaneProject + pane));
        EXPECT_GE(field.GetWidth(), dc.GetTextExtent(Wx(label.empty() ? "x" : label)).GetWidth())
            << "pane " << pane << ": " << label;
    }
    const wxRect client(f.GetClientAreaOrigin(), f.GetClientSize());
    for (wxWindow* child : f.GetChildren()) {
        auto* tools = dynamic_cast<wxAuiToolBar*>(child);
        if (!tools || !tools->IsShown()) continue;
        EXPECT_TRUE(client.Contains(tools->GetRect())) << "toolbar at " << tools->GetPosition().x;
        EXPECT_GE(tools->GetSize().GetWidth(), tools->GetMinSize().GetWidth());
    }
    EXPECT_TRUE(GuiSession::SaveScreenshot(ScreenshotPath("main-window-1024x600")));
}

// The runs of blue text along one row band of a picture, left to right, from
// column `from` on: [first, last] columns, runs more than `gap` blank columns
// apart.
std::vector<std::pair<int, int>> BlueRuns(const wxImage& band, int from, int gap) {
    std::vector<std::pair<int, int>> runs;
    for (int x = std::max(0, from); x < band.GetWidth(); ++x) {
        bool blue = false;
        for (int y = 0; y < band.GetHeight() && !blue; ++y)
            blue = band.GetBlue(x, y) >= 160 && band.GetRed(x, y) <= 110 && band.GetGreen(x, y) <= 110;
        if (!blue) continue;
        if (runs.empty() || x - runs.back().second > gap + 1)
            runs.emplace_back(x, x);
        else
            runs.back().second = x;
    }
    return runs;
}

// In the maximised window of a small screen (1024 x 768) as of a large one,
// the link pane shows its text whole, either state fits it, and the ladder
// view's status band shows "Mode:" and the mode beside it inside the window.
// The main window, shown maximised, un-maximised by a double click on its
// title bar as a user does it: the window manager gives it back a usable
// size (half the work area at least each way, whole on the screen), not the
// sliver of its first show, its menus, list and status bar within it.
TEST_F(ShellWindow, UnmaximisedByItsTitleBarItKeepsAUsableSize) {
    ASSERT_TRUE(s.Start({MakeProject("pump station 3.qpc")}));
    CMainFrame& f = s.Frame();
    ASSERT_TRUE(user_input::WaitFor([&f] { return f.IsMaximized(); }, "the window maximised"));
    const wxRect area = wxDisplay(0u).GetClientArea();
    const wxRect title = user_input::TitleBarOf(f);
    ASSERT_FALSE(title.IsEmpty());
    const wxPoint at(title.x + title.width / 3, title.y + title.height / 2);
    ASSERT_TRUE(user_input::ClickOnScreen(f, at));
    ASSERT_TRUE(user_input::ClickOnScreen(f, at));
    ASSERT_TRUE(user_input::WaitFor([&f] { return !f.IsMaximized(); }, "the window restored"));
    // As the X server shows it and as the program laid it out.
    wxRect shown;
    EXPECT_TRUE(user_input::WaitFor(
        [&] {
            const user_input::WindowOnScreen seen = user_input::Observe(f);
            shown = seen.frame;
            return seen.mapped && seen.placed && shown.width * 2 >= area.width &&
                   shown.height * 2 >= area.height;
        },
        "a usable size"))
        << "the window restored at " << shown.width << " x " << shown.height;
    s.Pump(20);
    EXPECT_TRUE(user_input::WholeOnScreen(f));
    // Its menus, its list and its status bar within it.
    ASSERT_NE(f.GetMenuBar(), nullptr);
    EXPECT_TRUE(f.GetMenuBar()->IsShown());
    ASSERT_NE(f.GetParamView(), nullptr);
    const wxWindow* parts[] = {f.GetStatusBar(), f.GetParamView()->List()};
    for (const wxWindow* part : parts) {
        ASSERT_NE(part, nullptr);
        const wxRect inside = user_input::ScreenRectOf(*part);
        EXPECT_TRUE(!inside.IsEmpty() && shown.Contains(inside)) << Std(part->GetClassInfo()->GetClassName());
    }
    EXPECT_TRUE(
        GuiSession::SaveScreenshot(ScreenshotPath("main-window-restored-" + user_input::ScreenSizeText())));
}

TEST_F(ShellWindow, TheLinkPaneAndTheLadderModeShowWhole) {
    ASSERT_TRUE(s.StartWithLadder());
    CMainFrame& f = s.Frame();
    ASSERT_TRUE(user_input::WaitUntilReady(f));
    wxStatusBar* bar = f.GetStatusBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(StatusPane(s, kLinkPane).find(LoadString(kStrNotConnected)), std::string::npos);
    // The toolkit shortens a text that does not fit its pane as it paints it.
    bar->Refresh();
    bar->Update();
    user_input::HandleEventsSent();
    EXPECT_FALSE(bar->GetField(kLinkPane).IsEllipsized()) << bar->GetField(kLinkPane).GetText();
    // Either state as the program puts it there once a link was tried fits
    // inside the pane's margins.
    wxRect pane;
    ASSERT_TRUE(bar->GetFieldRect(kLinkPane, pane));
    for (int state : {kStrConnected, kStrNotConnected}) {
        const wxString text = Wx(PaneText(kLinkPane, LoadString(state), "").value_or(""));
        EXPECT_LE(bar->GetTextExtent(text).x, pane.width - 4) << text << " in " << pane.width << " pixels";
    }
    // The longest model name of the list, as a new project or a link puts
    // it there: the model pane makes room for it, and every other pane
    // keeps its text whole.
    f.UpdateStatusPanes(4, "M7-Н4100-075H");
    bar->Refresh();
    bar->Update();
    user_input::HandleEventsSent();
    for (int number = 1; number < bar->GetFieldsCount(); ++number)
        EXPECT_FALSE(bar->GetField(number).IsEllipsized())
            << number << ": " << bar->GetField(number).GetText();

    CPlcView* view = f.GetPlcView();
    ASSERT_NE(view, nullptr);
    CPlcCanvas* canvas = view->Canvas();
    const wxSize client = canvas->GetClientSize();
    // The band's blue texts right of the free-cell count, once the view is
    // on screen: "Mode:" and the mode.
    const wxRect band(canvas->ClientToScreen(wxPoint(0, 0)), wxSize(client.x, 20));
    std::vector<std::pair<int, int>> runs;
    ASSERT_TRUE(user_input::WaitFor(
        [&] {
            runs = BlueRuns(user_input::ScreenImage(band), canvas->Origin() + 200, 6);
            return !runs.empty();
        },
        "the ladder view's status band"));
    ASSERT_EQ(runs.size(), 2u) << "window " << client.x << " wide";
    EXPECT_LT(runs[1].second, client.x - 2) << "the mode runs to the window's edge";
    EXPECT_GT(runs[1].second - runs[1].first, runs[0].second - runs[0].first) << "\"Editing\" is cut";
    EXPECT_TRUE(GuiSession::SaveScreenshot(ScreenshotPath("ladder-window-status")));
}

TEST_F(ShellWindow, EveryDialogHasTheControlsTheCodeUses) {
    ASSERT_TRUE(s.Start());
    for (const BundleDialog& dialog : ShellBundleDialogs()) {
        wxDialog* window = wxXmlResource::Get()->LoadDialog(&s.Frame(), dialog.resource);
        ASSERT_NE(window, nullptr) << dialog.resource;
        for (const char* control : dialog.controls)
            EXPECT_NE(window->FindWindow(XRCID(control)), nullptr) << dialog.resource << ": " << control;
        window->Destroy();
    }
    EXPECT_NE(wxXmlResource::Get()->LoadMenuBar("IDR_MAINFRAME"), nullptr);
}

TEST_F(ShellWindow, ModelSelectListsTheModelsWithChineseKinds) {
    ASSERT_TRUE(s.Start());
    CModelSelectDlg dlg(&s.Frame());
    EXPECT_EQ(dlg.m_model->GetCount(), 44u);
    EXPECT_EQ(Std(dlg.m_model->GetString(0)), "Q730-2001-H");
    EXPECT_EQ(Std(dlg.m_kind->GetString(0)), "变频器参数");
    EXPECT_EQ(Std(dlg.m_kind->GetString(1)), "PLC程序");
    EXPECT_EQ(dlg.m_strDescription.rfind("Voltage class: 200 V\r\n", 0), 0u);
    dlg.m_model->SetSelection(43);
    wxCommandEvent change(wxEVT_CHOICE, dlg.m_model->GetId());
    change.SetInt(43);
    dlg.m_model->ProcessWindowEvent(change);
    EXPECT_NE(dlg.m_strDescription.find("400 V"), std::string::npos) << dlg.m_strDescription;
    dlg.m_kind->SetSelection(1);
    dlg.Show();
    s.Pump(10);
    EXPECT_TRUE(GuiSession::SaveScreenshot(ScreenshotPath("model-select"), &dlg));
    dlg.StoreChoice();
    EXPECT_EQ(dlg.m_nProjectKind, 1);
    dlg.Hide();
}

TEST_F(ShellWindow, ErrorDialogFitsItsText) {
    ASSERT_TRUE(s.Start());
    CErrorDlg small;
    small.m_strText = "Short";
    const wxSize templateSize = small.GetSize();
    small.InitDialog();
    EXPECT_EQ(small.GetSize(), templateSize);
    CErrorDlg big;
    big.m_strText =
        "A line that is a good deal wider than the dialog's template is\nand\nmore\nlines\nbelow it";
    big.m_strCaption = "Caption";
    big.InitDialog();
    EXPECT_EQ(Std(big.GetTitle()), "Caption");
    EXPECT_GT(big.GetSize().GetWidth(), templateSize.GetWidth());
    EXPECT_GT(big.GetSize().GetHeight(), templateSize.GetHeight());
    const wxRect button = big.FindWindow(wxID_CANCEL)->GetRect();
    wxRect text;
    for (const wxWindow* child : big.GetChildren())
        if (const auto* label = dynamic_cast<const wxStaticText*>(child);
            label && label->GetLabelText() == big.m_strShown)
            text = label->GetRect();
    ASSERT_FALSE(text.IsEmpty()) << "the box shows no text";
    EXPECT_GT(button.GetTop(), text.GetBottom()) << "the button stays below the text";
    EXPECT_LE(button.GetRight(), big.GetClientSize().GetWidth());
    EXPECT_NEAR(button.GetLeft() + button.GetWidth() / 2, big.GetClientSize().GetWidth() / 2, 1);
    big.Show();
    s.Pump();
    EXPECT_TRUE(GuiSession::SaveScreenshot(ScreenshotPath("error-dialog"), &big));
    big.Hide();
}

TEST_F(ShellWindow, HelpOpensTheWholeHelpOrSaysItIsMissing) {
    ASSERT_TRUE(s.Start());
    s.Command(cmd::Help);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("/Uiskin/Q730Help/index.htm"), std::string::npos) << opened[0];
    EXPECT_EQ(opened[0].rfind("file://", 0), 0u);
    // Nothing took the pages: one message names what is missing.
    openSucceeds = false;
    s.dialogs.Expect(AnswerErrorDialog());
    s.Command(cmd::Help);
    ASSERT_EQ(s.dialogs.texts.size(), 1u);
    EXPECT_EQ(s.dialogs.texts[0], std::string("The help cannot be shown.\n") + kNoBrowserText);
}

// A variable of the environment for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = getenv(name)) m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Help that cannot be shown, as a user meets it: F1 brings one message over
// the main window, in the program's own error dialog, with its button, and
// nothing from the toolkit (the session fails on a toolkit box or warning).
struct HelpFailure {
    const char* name;
    bool pagesInstalled;
    std::string message;
};

void PrintTo(const HelpFailure& c, std::ostream* out) {
    *out << c.name;
}

class HelpThatCannotBeShown : public ::testing::TestWithParam<HelpFailure> {};

TEST_P(HelpThatCannotBeShown, SaysWhatIsMissing) {
    GuiSession s;
    if (!GetParam().pagesInstalled) {
        // The bundle without its help pages.
        const std::string bundle = s.ProgramFolder().File("Uiskin");
        fs::remove(bundle);
        fs::create_directory(bundle);
        for (const auto& entry : fs::directory_iterator(StagedProgramFolder() + "Uiskin")) {
            if (entry.path().filename() != "Q730Help")
                fs::create_symlink(entry.path(), bundle + "/" + entry.path().filename().string());
        }
    }
    if (GAppInfo* browser = g_app_info_get_default_for_type("text/html", FALSE)) {
        g_object_unref(browser);
        GTEST_SKIP() << "a web browser is installed on this machine";
    }
    ASSERT_TRUE(s.Start());
    // No program to open web pages: nothing to run on the search path either.
    TestFolder nothing;
    ScopedEnv path("PATH", nothing.Path());
    ScopedEnv browser("BROWSER", "");
    s.dialogs.Expect(PressButton(wxID_CANCEL, std::string("help-") + GetParam().name));
    s.Command(cmd::Help);
    EXPECT_EQ(s.dialogs.Pending(), 0u);
    ASSERT_EQ(s.dialogs.texts.size(), 1u);
    EXPECT_EQ(s.dialogs.texts[0], GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Cases, HelpThatCannotBeShown,
                         testing::Values(HelpFailure{"NoBrowser", true,
                                                     std::string("The help cannot be shown.\n") +
                                                         kNoBrowserText},
                                         HelpFailure{"NoPages", false, "The help pages cannot be found."}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(ShellWindow, AboutLinkOpensItsAddress) {
    ASSERT_TRUE(s.Start());
    CAboutDlg about(&s.Frame());
    ASSERT_NE(about.m_link, nullptr);
    about.Show();
    // The link is clicked in the box the window manager made active, as a
    // user's click makes it.
    ASSERT_TRUE(s.PumpUntil([&about] { return about.IsActive(); }));
    EXPECT_TRUE(GuiSession::SaveScreenshot(ScreenshotPath("about"), &about));
    wxMouseEvent click(wxEVT_LEFT_UP);
    click.SetEventObject(about.m_link);
    about.m_link->ProcessWindowEvent(click);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], Std(about.m_link->GetURL()));
    EXPECT_TRUE(about.m_link->IsVisited());
    // No program took it: one box of ours, over the About box, with the
    // program's name as its caption, says what is missing.
    openSucceeds = false;
    s.dialogs.Expect([&about](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        EXPECT_NE(box, nullptr) << "expected a message box";
        if (!box) return static_cast<int>(wxID_CANCEL);
        EXPECT_EQ(Std(box->GetCaption()), "M7-H4100 Ferrowen");
        EXPECT_EQ(box->GetParent(), &about);
        EXPECT_EQ(Std(box->GetMessage()), HyperlinkErrorText(kHyperlinkNoBrowser));
        return static_cast<int>(wxID_OK);
    });
    about.m_link->ProcessWindowEvent(click);
    EXPECT_EQ(s.dialogs.Pending(), 0u);
}

TEST_F(ShellWindow, CoreTalksThroughTheProgramsDialogs) {
    ASSERT_TRUE(s.Start());
    s.dialogs.Expect([](wxDialog* dialog) {
        EXPECT_NE(dynamic_cast<CMessageDlg*>(dialog), nullptr);
        return static_cast<int>(wxID_OK);
    });
    EXPECT_TRUE(Ui().AskYesNo("Write?", true));
    // From a worker: the question waits for the user-interface thread.
    s.dialogs.Expect(CancelDialog());
    std::atomic<int> answer{-1};
    std::thread worker([&answer] { answer = Ui().AskYesNo("Again?", true) ? 1 : 0; });
    while (answer < 0) s.Pump(1);
    worker.join();
    EXPECT_EQ(answer, 0);
    s.dialogs.Expect(AnswerErrorDialog());
    Ui().ShowMessage("Station Num 3 \nAddress Error ", MessageKind::Error);
    EXPECT_EQ(s.dialogs.texts.back(), "Station Num 3 \nAddress Error ");
    // The progress window shows while a transfer runs and goes at its end.
    CProgressDlg& progress = s.Frame().Progress();
    Ui().ReportProgress("Reading group 00", 0, 24);
    EXPECT_TRUE(progress.IsShown());
    EXPECT_EQ(progress.m_ctlProgress->GetRange(), 24);
    Ui().ReportProgress("Reading group 05", 5, 24);
    EXPECT_EQ(progress.m_ctlProgress->GetValue(), 5);
    Ui().ReportProgress("", 24, 24);
    EXPECT_FALSE(progress.IsShown());
}

}  // namespace
