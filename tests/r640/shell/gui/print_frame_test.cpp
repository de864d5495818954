// The R640 main frame's print, exchange and new-project commands as the user
// meets them: the frame made as the program makes it, its menu commands
// sent, the dialogs they open filled and pressed.
#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/time.h>

#include <filesystem>

#include "answer_files.h"
#include "dialog_host.h"
#include "r640/shell/command_table.h"
#include "r640/shell/drive_commands.h"
#include "r640/shell/ui/configurator_app.h"
#include "r640/shell/ui/frame_hooks.h"
#include "r640/shell/ui/main_frame.h"
#include "r640/shell/ui/model_select_dlg.h"
#include "r640/shell/ui/print_title_dlg.h"
#include "r640/shell/ui/r640_view.h"
#include "shared/base/program_folder.h"
#include "shared/base/recent_files.h"
#include "shared/base/ui_services.h"
#include "shared/link/transport_holder.h"
#include "shared/ui/exchange_format_dlg.h"
#include "shared/ui/wx_text.h"
#include "support/gui/user_input.h"
#include "support/test_folder.h"

using namespace r640;

namespace {

// Builds a real main frame for each test around services owned by the fixture. The frame is handed
// addresses of these members, so it has to be gone before they are destroyed.
class R640PrintFrame : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(LoadShellBundle(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/", &error)) << error;
        InstallUiServices(&ui);
        // The program's folder holds the model list and the data files.
        SetProgramFolder(FERROWEN_SOURCE_DIR "/resources/r640/data/");
        FrameServices services;
        services.transport = &transport;
        services.linkSettings = &settings;
        services.recentFiles = &recent;
        services.programFolder = ProgramFolder();
        // Allocated with new and never deleted here, because a wxWidgets top-level window is
        // released through Destroy().
        frame = new CMainFrame(std::move(services), MakeFrameHooks());
        ASSERT_TRUE(frame->OnCreate());
        frame->SetSize(1500, 950);
        frame->Show();
    }
    void TearDown() override {
        // Destroy() only schedules the deletion. The wxYield after it lets the frame go while the
        // transport, settings and recent files still exist.
        frame->Destroy();
        wxYield();
        InstallUiServices(nullptr);
    }
    // Delivers the menu event straight to the frame and returns when its handler does. A command
    // that opens a modal dialog therefore needs its ActOnNextDialog set up beforehand, and the
    // command's enabled state is not looked at.
    void Command(int command) {
        wxCommandEvent event(wxEVT_MENU, CommandWindowId(command));
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
    }
    // Asks the frame's update handlers as an open menu would. If no handler sets a state,
    // GetSetEnabled() is false and the command counts as enabled, which is how a menu item behaves
    // by default.
    bool Enabled(int command) {
        wxUpdateUIEvent event(CommandWindowId(command));
        event.SetEventObject(frame);
        frame->ProcessWindowEvent(event);
        return !event.GetSetEnabled() || event.GetEnabled();
    }
    // New through the menu, choosing a model and a base frequency, once the
    // frame is on screen as the user meets it.
    void NewProject(const char* model, int frequency) {
        ASSERT_TRUE(user_input::WaitFor(
            [this] {
                const user_input::WindowOnScreen shown = user_input::Observe(*frame);
                return shown.mapped && shown.placed;
            },
            "the main frame on screen"));
        ActOnNextDialog user([&](wxDialog& shown) {
            auto& dialog = static_cast<CModelSelectDlg&>(shown);
            dialog.m_model->SetStringSelection(model);
            dialog.m_frequency->SetSelection(frequency);
            EXPECT_TRUE(Press(dialog, wxID_OK));
        });
        Command(cmd::FileNew);
        // Shows that the model dialog really opened and was handled.
        ASSERT_TRUE(user.Done());
    }
    std::string LastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back(); }

    HeadlessUiServices ui;
    CTransportHolder transport;
    PortSettings settings = R640DefaultPortSettings();
    RecentFileList recent;
    CMainFrame* frame = nullptr;
    TestFolder files;
};

// The frame keeps its menu bar hidden while the toolkit puts its first show
// off (a menu bar asked to fit the frame's provisional two pixels makes GTK
// complain, which fails the test); once the frame is on screen the menus are back.
TEST_F(R640PrintFrame, MenusComeBackOnceTheFrameIsOnScreen) {
    wxMenuBar* menus = frame->GetMenuBar();
    ASSERT_NE(menus, nullptr);
    // The toolkit reports the show once the window manager has answered.
    bool mapped = false;
    frame->Bind(wxEVT_SHOW, [&mapped](wxShowEvent& event) {
        // Passes the event on, so that the frame's own handling of its show still runs.
        event.Skip();
        // Once true it stays true, even if a later event reports the frame hidden.
        mapped = mapped || event.IsShown();
    });
    // Five seconds in milliseconds, so a window manager that never answers fails the test instead
    // of hanging it.
    const wxLongLong deadline = wxGetLocalTimeMillis() + 5000;
    const auto placed = [&] {
        // SetUp asks for a height of 950; more than 600 of client area tells the real size from
        // the provisional one and leaves room for bars and borders.
        return mapped && menus->IsShown() && frame->GetClientSize().GetHeight() > 600;
    };
    while (!placed() && wxGetLocalTimeMillis() < deadline) {
        wxYield();
    }
    // The wait may have run out of time, so each condition is checked again and a failure names
    // the one that was missing.
    EXPECT_TRUE(mapped);
    EXPECT_TRUE(menus->IsShown());
    EXPECT_GT(frame->GetClientSize().GetHeight(), 600);
}

TEST_F(R640PrintFrame, CommandsWaitForAProject) {
    for (int command : {cmd::Print, cmd::PrintPreview, cmd::PrintTitle, cmd::Export, cmd::Import})
        EXPECT_FALSE(Enabled(command)) << command;
    // Printer setup doesn't depend on a document, so it is open from the start.
    EXPECT_TRUE(Enabled(cmd::PrintSetup));
    NewProject("R640-2P5-Hxx", 0);
    ASSERT_NE(frame->Document(), nullptr);
    for (int command :
         {cmd::Print, cmd::PrintPreview, cmd::PrintDirect, cmd::PrintTitle, cmd::Export, cmd::Import})
        EXPECT_TRUE(Enabled(command)) << command;
}

TEST_F(R640PrintFrame, NewAsksForTheModelAndItsBaseFrequency) {
    NewProject("M7-6300-E2P5", 1);
    ASSERT_NE(frame->Document(), nullptr);
    EXPECT_EQ(frame->Document()->Project().m_strModel, "M7-6300-E2P5");
    EXPECT_EQ(frame->Document()->Project().m_nBaseFreq, 1);
    // The entry count has to match the table as well, which shows that the groups were built for
    // the chosen model and not just its name stored.
    EXPECT_EQ(frame->Document()->Groups()[1].m_entries.size(), static_cast<size_t>(kFamily2Entries[1]));
    Screenshot(*frame, "r640_frame_new_project");
}

TEST_F(R640PrintFrame, PrintTitleThenPreview) {
    NewProject("R640-2P5-Hxx", 0);
    ActOnNextDialog title([](wxDialog& shown) {
        auto& dialog = static_cast<CPrintTitleDlg&>(shown);
        dialog.m_title->ChangeValue("Line 3 pumps");
        EXPECT_TRUE(Press(dialog, wxID_OK));
    });
    Command(cmd::PrintTitle);
    ASSERT_TRUE(title.Done());
    EXPECT_EQ(frame->Document()->Project().m_strTitle, "Line 3 pumps");

    Command(cmd::PrintPreview);
    wxPreviewFrame* preview = nullptr;
    // The preview is a window of its own that the command doesn't return, so it is looked for
    // among the top-level windows.
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* found = dynamic_cast<wxPreviewFrame*>(window)) preview = found;
    if (!preview) {
        // A machine without a printer says so.
        EXPECT_EQ(LastMessage(), "Please install printer before printing!");
        return;
    }
    Screenshot(*preview, "r640_print_preview");
    // The forced close can't be vetoed; the wxYield then lets the preview's deletion finish before
    // TearDown destroys the main frame.
    preview->Close(true);
    wxYield();
}

TEST_F(R640PrintFrame, ExportThenImportRefillsTheList) {
    NewProject("R640-2P5-Hxx", 0);
    // Already ends in ".csv", and the file is expected under exactly this name, so the export must
    // not add the extension twice.
    const std::string path = files.File("list.csv");
    {
        // Scoped to the export, so that the import below has an answer object of its own.
        AnswerFiles answer(path);
        ActOnNextDialog format([](wxDialog& shown) {
            auto& dialog = static_cast<CExchangeFormatDlg&>(shown);
            dialog.m_csv->SetValue(true);
            EXPECT_TRUE(Press(dialog, wxID_OK));
        });
        Command(cmd::Export);
        ASSERT_TRUE(format.Done());
    }
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(LastMessage(), "Export success.");
    CR640Doc& document = *frame->Document();
    const std::string exported = document.Groups()[0].m_entries[3].m_strSet;
    document.Groups()[0].m_entries[3].m_strSet = "changed";
    // Cleared so that the modified state checked at the end can only come from the import.
    document.SetModifiedFlag(false);
    {
        AnswerFiles answer(path);
        Command(cmd::Import);
    }
    EXPECT_EQ(LastMessage(), "Import success.");
    // Fetched from the frame again instead of through the earlier reference, so the check looks at
    // the document the frame holds after the import.
    EXPECT_EQ(frame->Document()->Groups()[0].m_entries[3].m_strSet, exported);
    EXPECT_TRUE(frame->Document()->IsModified());
    // Panes count from 0, so this is the fourth; it has to name the project's model after the
    // import too.
    EXPECT_EQ(Std(frame->StatusPaneText(3)).find("R640-2P5-Hxx") != std::string::npos, true);
    Screenshot(*frame, "r640_frame_after_import");
}

}  // namespace
