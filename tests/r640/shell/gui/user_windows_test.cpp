// The windows a user opens from the R640 main window, opened and worked as
// the user does: menus chosen with the keys, the toolbar and the parameter
// list clicked, controls pressed with the pointer, keys typed, file choosers
// answered by typing a path, all through the X server. Each test looks for
// the effect in the project, on the drive or in the window, and keeps a
// picture of the window as the user saw it in <build>/test-screenshots.
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/notebook.h>
#include <wx/print.h>
#include <wx/stdpaths.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "linked_program.h"
#include "r640/link/register_helpers.h"
#include "r640/link/ui/connect_dlg.h"
#include "r640/pages/ui/para_group_dlg.h"
#include "r640/shell/ui/model_select_dlg.h"
#include "r640/shell/ui/print_title_dlg.h"
#include "r640/shell/ui/r640_view.h"
#include "shared/base/field_value.h"
#include "shared/base/recent_files.h"
#include "shared/base/string_table.h"
#include "shared/pages/ui/para_page.h"
#include "shared/ui/compare_dlg.h"
#include "shared/ui/exchange_format_dlg.h"
#include "shared/ui/parameter_list_ctrl.h"
#include "shared/ui/password_dlgs.h"
#include "shared/ui/wx_text.h"
#include "support/gui/emptied_field.h"

using namespace r640;
namespace user = user_input;

namespace {

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void SaveScreen(const std::string& name) {
    EXPECT_TRUE(user::SaveScreen(ScreenshotPath(name)));
}

// Ends a modal dialog with a key and waits until it has closed.
bool CloseWithKey(wxDialog& dialog, int key) {
    return user::PressKey(dialog, key) &&
           user::WaitFor([&] { return !dialog.IsModal(); }, "the dialog to close");
}

class UserWindows : public LinkedProgram {
protected:
    void StartWithProject() {
        ASSERT_TRUE(session.Start());
        session.Command(cmd::FileNew);
        ASSERT_NE(session.Frame().Document(), nullptr);
    }
    // The position of a parameter in its group ("00-14").
    size_t EntryOf(int group, const std::string& code) {
        const auto& entries = session.Frame().Document()->Groups()[static_cast<size_t>(group)].m_entries;
        for (size_t e = 0; e < entries.size(); ++e)
            if (entries[e].m_strText.rfind(code, 0) == 0) return e;
        ADD_FAILURE() << "no parameter " << code;
        return 0;
    }
    // Double-clicks parameter 00-NN ("00-14") in the list; `act` works the
    // group dialog it opens and must close it.
    void OpenGroupAt(const std::string& code, const std::function<void(CParaGroupDlg&)>& act) {
        CParameterListCtrl& list = *session.Frame().View()->List();
        const int row = static_cast<int>(EntryOf(0, code)) + 1;  // after group 00's heading
        wxRect cell;
        ASSERT_TRUE(list.GetSubItemRect(row, 1, cell));
        UserOpens<CParaGroupDlg>(
            [&] {
                return user::ClickAt(*list.RowsWindow(), cell.GetPosition() + wxPoint(20, cell.height / 2),
                                     2);
            },
            act);
    }
    wxAuiToolBar* Toolbar() {
        for (wxWindow* child : session.Frame().GetChildren())
            if (auto* bar = dynamic_cast<wxAuiToolBar*>(child)) return bar;
        ADD_FAILURE() << "the main window has no toolbar";
        return nullptr;
    }
    bool Choose(const char* menu, std::vector<wxString> path) {
        return user::ChooseFromMenu(session.Frame(), menu, path);
    }
    // Waits until the modal dialogs the test expects have come and gone.
    bool AllAnswered() {
        const auto modalShown = [] {
            for (wxTopLevelWindow* window : user::ShownTopLevelWindows()) {
                auto* dialog = dynamic_cast<wxDialog*>(window);
                if (dialog && dialog->IsModal()) return true;
            }
            return false;
        };
        return user::WaitFor([&] { return session.dialogs.Pending() == 0 && !modalShown(); },
                             "the expected dialogs to be answered");
    }
};

// A refused OK shows where: the user double-clicks 00-14 in the list, types a
// value below its range on the group dialog's second tab, shows the first
// tab, presses OK with the pointer and OK on the message; the cursor is then
// in that box, on its tab, its text selected, so that the value typed next
// replaces it and OK takes it.
TEST_F(UserWindows, ARefusedOkPutsTheCursorInTheRefusedBox) {
    ASSERT_NO_FATAL_FAILURE(StartWithProject());
    const size_t entry = EntryOf(0, "00-14");
    OpenGroupAt("00-14", [&](CParaGroupDlg& dialog) {
        EXPECT_EQ(dialog.m_nGroup, 0);
        EXPECT_EQ(dialog.Tabs()->GetSelection(), 1);
        auto* edit = dynamic_cast<wxTextCtrl*>(dialog.Page(1)->Control(1037));
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(user::TypeInto(*edit, "0"));
        // The first tab shown: the refused box is out of sight when OK is pressed.
        ASSERT_TRUE(user::ClickAt(*dialog.Tabs(), wxPoint(30, 12)));
        ASSERT_TRUE(user::WaitFor([&] { return dialog.Tabs()->GetSelection() == 0; }, "the first tab"));
        session.dialogs.Expect(PressButton(wxID_OK, "r640-refused-ok-message"));
        wxWindow& ok = *dialog.FindWindow(wxID_OK);
        ASSERT_TRUE(user::Click(ok));
        EXPECT_TRUE(
            user::WaitFor([&] { return session.dialogs.Pending() == 0 && wxWindow::FindFocus() == edit; },
                          "the cursor in the refused box"));
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_EQ(dialog.Tabs()->GetSelection(), 1);
        EXPECT_EQ(Std(edit->GetStringSelection()), "0") << "its text selected";
        SaveScreen("r640-refused-ok-cursor");
        // Typed over the selection.
        ASSERT_TRUE(user::TypeText(dialog, "12.5"));
        ASSERT_TRUE(user::WaitFor([&] { return edit->GetValue() == "12.5"; }, "12.5 in the box"));
        EXPECT_TRUE(user::CloseModal(dialog, &ok));
    });
    EXPECT_EQ(SetValue(0, static_cast<int>(entry)), "12.5");
    EXPECT_TRUE(session.Frame().Document()->IsModified());
    ASSERT_EQ(session.dialogs.texts.size(), 1u);
    EXPECT_EQ(session.dialogs.texts[0], "Beyond the range!");
    session.Frame().Document()->SetModifiedFlag(false);
}

// A locked drive: from the group dialog opened at 00-14, its row write and
// its transmit each ask for the station and then say that the station is
// locked; each dialog opens above the group dialog with the focus, and the
// pointer and Return answer it there. Nothing is written.
TEST_F(UserWindows, TheLockedStationsMessagesComeAboveTheGroupDialog) {
    StartLinked();
    sim.SetRegister(kRegParamPassword, kLockedReading);
    OpenGroupAt("00-14", [&](CParaGroupDlg& dialog) {
        ASSERT_TRUE(user::WaitUntilReady(dialog));
        CParaPage& page = *dialog.Page(1);
        const struct {
            const char* name;
            wxWindow* button;
        } writes[] = {
            {"r640-locked-row-write", page.FindWindow(page.Core().ButtonId(page.Core().RowOfControl(1037)))},
            {"r640-locked-transmit", dialog.TransmitButton()}};
        for (const auto& write : writes) {
            SCOPED_TRACE(write.name);
            sim.ClearLog();
            session.dialogs.Expect(PressButton(wxID_OK, std::string(write.name) + "-station"));
            session.dialogs.Expect(PressKey(WXK_RETURN, std::string(write.name) + "-locked"));
            ASSERT_NE(write.button, nullptr);
            ASSERT_TRUE(user::Click(*write.button));
            EXPECT_TRUE(
                user::WaitFor([&] { return session.dialogs.Pending() == 0u; }, "the write's dialogs"));
            const std::vector<std::string> functions = Functions();
            EXPECT_EQ(std::count(functions.begin(), functions.end(), "06"), 0) << "nothing written";
        }
        EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
    });
    ASSERT_TRUE(AllAnswered());
    // Station, message; station, message: both messages say that a password guards station 1.
    ASSERT_EQ(session.dialogs.texts.size(), 4u);
    EXPECT_NE(session.dialogs.texts[1].find("station num 1 has exist password"), std::string::npos)
        << session.dialogs.texts[1];
    EXPECT_EQ(session.dialogs.texts[3], session.dialogs.texts[1]);
}

// An empty field is no value: 00-11, which takes 0.00, emptied by the keys,
// then its row write, the transmit and OK (whose range check would take it as
// 0.00), each pressed with the pointer: each says that the field is empty with
// the cursor back in it on its tab, asks for no station, writes nothing to the
// drive, stores nothing in the project and keeps the other field typed. Once
// the dialog is cancelled, Write all sends the project's 2.00.
TEST_F(UserWindows, AnEmptyFieldIsToldAndNothingIsWritten) {
    StartLinked();
    std::string& project = SetValue(0, static_cast<int>(EntryOf(0, "00-11")));
    project = "2.00";
    OpenGroupAt("00-11", [&](CParaGroupDlg& dialog) {
        ASSERT_TRUE(user::WaitUntilReady(dialog));
        CParaPage& page = *dialog.Page(1);
        auto* edit = dynamic_cast<wxTextCtrl*>(page.Control(1034));
        auto* other = dynamic_cast<wxTextCtrl*>(page.Control(1037));
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(other, nullptr);
        dialog.ShowTab(1);
        ASSERT_TRUE(user::TypeInto(*other, "5"));
        const struct {
            const char* name;
            wxWindow* button;
            int shownTab;  // the tab shown at the press: the transmit's button is on every tab
        } presses[] = {{"r640-empty-row-write",
                        page.FindWindow(page.Core().ButtonId(page.Core().RowOfControl(1034))), 1},
                       {"r640-empty-transmit", dialog.TransmitButton(), 0},
                       {"r640-empty-ok", dialog.FindWindow(wxID_OK), 0}};
        for (const auto& press : presses) {
            SCOPED_TRACE(press.name);
            ASSERT_NE(press.button, nullptr);
            ASSERT_NO_FATAL_FAILURE(
                user_input::EmptyFieldThenShow(dialog, *edit, 1, *press.button, press.shownTab));
            sim.ClearLog();
            const size_t told = session.dialogs.texts.size();
            session.dialogs.Expect(PressKey(WXK_RETURN, press.name));
            ASSERT_TRUE(user::Click(*press.button));
            ASSERT_TRUE(user::WaitFor(
                [&] {
                    return (session.dialogs.texts.size() > told && session.dialogs.Pending() == 0u) ||
                           !dialog.IsModal();
                },
                "the message, answered"));
            ASSERT_TRUE(dialog.IsModal()) << "the dialog closed, the project's 00-11 now " << project;
            EXPECT_EQ(session.dialogs.texts.size(), told + 1) << "the station is not asked for";
            EXPECT_EQ(session.dialogs.texts.back(), LoadString(kStrFieldEmpty));
            EXPECT_TRUE(
                user::WaitFor([&] { return wxWindow::FindFocus() == edit; }, "the cursor in the field"));
            EXPECT_EQ(dialog.Tabs()->GetSelection(), 1) << "the field's tab shown";
            const std::vector<std::string> functions = Functions();
            EXPECT_EQ(std::count(functions.begin(), functions.end(), "06") +
                          std::count(functions.begin(), functions.end(), "10"),
                      0)
                << "nothing written";
            EXPECT_EQ(Std(other->GetValue()), "5") << "the other field kept";
            EXPECT_EQ(project, "2.00") << "nothing stored";
        }
        EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
    });
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(project, "2.00");
    HoldValuesWriteChecksPass();
    session.dialogs.Expect(PressButton(wxID_OK));  // the station
    session.dialogs.Expect(AnswerMessageBox(wxID_OK));
    ASSERT_TRUE(Choose("INV", {"Write"}));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(session.dialogs.texts.back(), "Write successful!");
    EXPECT_EQ(sim.GetRegister(0x000B), 200) << "the project's 2.00 written";
}

// Export: the format dialog's CSV clicked and Return pressed, the chooser
// answered with a typed path, the message with Return. Import of that file
// through the chooser takes the exported value back.
TEST_F(UserWindows, ExportAndImportThroughTheFileChooser) {
    ASSERT_NO_FATAL_FAILURE(StartWithProject());
    const std::string path = session.Work().File("exported.csv");
    UserOpens<CExchangeFormatDlg>(
        [&] { return Choose("File", {"Export..."}); },
        [&](CExchangeFormatDlg& dialog) {
            ASSERT_TRUE(user::Click(*dialog.m_csv));
            ASSERT_TRUE(user::WaitFor([&] { return dialog.m_csv->GetValue(); }, "CSV"));
            SaveScreen("r640-export-format");
            session.dialogs.Expect(user::AnswerFileChooser(path));
            session.dialogs.Expect(::PressKey(WXK_RETURN, "r640-export-done"));
            EXPECT_TRUE(CloseWithKey(dialog, WXK_RETURN));
        });
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(session.dialogs.texts, std::vector<std::string>{"Export success."});
    ASSERT_NE(FileText(path).find("00-14"), std::string::npos);

    const int entry = static_cast<int>(EntryOf(0, "00-14"));
    const std::string exported = SetValue(0, entry);
    SetValue(0, entry) = "99.9";
    session.Frame().Document()->SetModifiedFlag(false);
    session.dialogs.Expect(user::AnswerFileChooser(path));
    session.dialogs.Expect(PressButton(wxID_OK, "r640-import-done"));
    ASSERT_TRUE(Choose("File", {"Import..."}));
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(session.dialogs.texts.back(), "Import success.");
    EXPECT_EQ(SetValue(0, entry), exported);
    session.Frame().Document()->SetModifiedFlag(false);
}

// The file choosers of File > Open, Save As, Export and Import, chosen from
// the menus with the keys, and that of the comparison list's Save button:
// for a project never saved (and no project used before) they start in the
// user's documents folder; once the project is saved, where it lies. Never in
// the program's working folder.
TEST_F(UserWindows, TheFileChoosersStartWhereTheProjectLies) {
    ASSERT_NO_FATAL_FAILURE(StartWithProject());
    ASSERT_TRUE(session.Frame().Services().recentFiles->Entries().empty());
    const std::string documents = Std(wxStandardPaths::Get().GetDocumentsDir());
    const std::string site = session.Work().File("site");
    std::filesystem::create_directory(site);
    ASSERT_NE(Std(wxGetCwd()), documents) << "the test would not tell the two apart";
    ASSERT_NE(Std(wxGetCwd()), site);
    const auto folderOf = [&](const char* item, bool format) {
        std::string folder;
        bool left = false;
        auto leave = user::LeaveFileChooser(&folder, &left, [&] {
            if (format) SaveScreen(std::string("r640-export-chooser-") + (folder == site ? "site" : "new"));
        });
        session.Frame().Document()->SetModifiedFlag(false);
        if (format) {
            UserOpens<CExchangeFormatDlg>([&] { return Choose("File", {item}); },
                                          [&](CExchangeFormatDlg& dialog) {
                                              session.dialogs.Expect(std::move(leave));
                                              EXPECT_TRUE(CloseWithKey(dialog, WXK_RETURN));
                                          });
        } else {
            session.dialogs.Expect(std::move(leave));
            EXPECT_TRUE(Choose("File", {item}));
        }
        EXPECT_TRUE(user::WaitFor([&] { return left; }, std::string("the chooser of ") + item + " to go"));
        EXPECT_TRUE(AllAnswered());
        return folder;
    };
    const struct {
        const char* item;
        bool format;  // the format is chosen first
    } choosers[] = {{"Open...", false}, {"Save As...", false}, {"Export...", true}, {"Import...", false}};
    // Compare offline (the factory against the set values), then the list's Save clicked.
    const auto compareFolder = [&] {
        std::string folder;
        bool left = false;
        UserOpens<CCompareChoiceDlg>(
            [&] { return Choose("INV", {"Compare..."}); },
            [&](CCompareChoiceDlg& choice) { EXPECT_TRUE(CloseWithKey(choice, WXK_RETURN)); });
        auto* compared = user::WaitForWindowOf<CCompareDlg>("the list of differences");
        if (!compared) return folder;
        session.dialogs.Expect(user::LeaveFileChooser(&folder, &left));
        EXPECT_TRUE(user::Click(*compared->FindWindow(XRCID(CCompareDlg::kSaveControl))));
        EXPECT_TRUE(user::WaitFor([&] { return left; }, "the chooser of the comparison's Save to go"));
        EXPECT_TRUE(AllAnswered());
        EXPECT_TRUE(user::PressEscape(*compared));
        EXPECT_TRUE(user::WaitUntilGone(*compared));
        return folder;
    };
    for (const auto& c : choosers) EXPECT_EQ(folderOf(c.item, c.format), documents) << c.item;
    EXPECT_EQ(compareFolder(), documents) << "the comparison's Save";

    session.dialogs.Expect(user::AnswerFileChooser(site + "/pump.rf7"));
    ASSERT_TRUE(Choose("File", {"Save As..."}));
    ASSERT_TRUE(AllAnswered());
    ASSERT_EQ(session.Frame().ProjectPath(), site + "/pump.rf7");
    for (const auto& c : choosers) EXPECT_EQ(folderOf(c.item, c.format), site) << c.item;
    EXPECT_EQ(compareFolder(), site) << "the comparison's Save";
}

// Compare from the menu: set against read values chosen with the pointer and
// Return, the station taken with OK; the differences listed beside the main
// window, saved through the chooser, and Escape hides the list.
TEST_F(UserWindows, CompareListsTheDrivesOtherValueSavesItAndEscapeHidesIt) {
    StartLinked();
    sim.SetRegister(0x000E, 300);  // 00-14 at 30.0 in the drive
    const std::string path = session.Work().File("differences.txt");
    UserOpens<CCompareChoiceDlg>(
        [&] { return Choose("INV", {"Compare..."}); },
        [&](CCompareChoiceDlg& choice) {
            ASSERT_TRUE(user::Click(*choice.m_buttons[1]));
            ASSERT_TRUE(
                user::WaitFor([&] { return choice.m_buttons[1]->GetValue(); }, "factory against read"));
            ASSERT_TRUE(user::Click(*choice.m_buttons[2]));
            ASSERT_TRUE(user::WaitFor([&] { return choice.m_buttons[2]->GetValue(); }, "set against read"));
            SaveScreen("r640-compare-choice");
            session.dialogs.Expect(PressButton(wxID_OK, "r640-compare-station"));
            EXPECT_TRUE(CloseWithKey(choice, WXK_RETURN));
        });
    auto* compared = user::WaitForWindowOf<CCompareDlg>("the list of differences");
    ASSERT_NE(compared, nullptr);
    ASSERT_TRUE(AllAnswered());
    long row = compared->m_list->FindItem(-1, "00-14");
    ASSERT_NE(row, -1);
    EXPECT_EQ(Std(compared->m_list->GetItemText(row, 3)), "30.0");
    SaveScreen("r640-compare-list");

    session.dialogs.Expect(user::AnswerFileChooser(path));
    ASSERT_TRUE(user::Click(*compared->FindWindow(XRCID(CCompareDlg::kSaveControl))));
    ASSERT_TRUE(AllAnswered());
    ASSERT_TRUE(
        user::WaitFor([&] { return FileText(path).find("30.0") != std::string::npos; }, "the saved list"));
    EXPECT_NE(FileText(path).find("00-14"), std::string::npos);
    ASSERT_TRUE(user::PressEscape(*compared));
    EXPECT_TRUE(user::WaitUntilGone(*compared));
    EXPECT_TRUE(session.Frame().IsShown());
}

// The password commands of the INV menu's submenu: the station taken with
// the pointer, the password typed and Tab between the boxes; Set writes it
// twice, Clear unlocks the drive with it.
TEST_F(UserWindows, PasswordDialogsFromTheSubmenuTakeTheTypedPassword) {
    StartLinked();
    session.dialogs.Expect(PressButton(wxID_OK, "r640-password-station"));
    UserOpens<CPasswordSetDlg>(
        [&] {
            return Choose("INV", {"Parameter Password", "Set or Change..."});
        },
        [&](CPasswordSetDlg& set) {
            ASSERT_TRUE(user::TypeInto(*set.m_password, "1234"));
            ASSERT_TRUE(user::PressKey(set, WXK_TAB));
            ASSERT_TRUE(user::TypeText(set, "1234"));
            ASSERT_TRUE(
                user::WaitFor([&] { return set.m_confirm->GetValue() == "1234"; }, "the password confirmed"));
            SaveScreen("r640-password-set");
            EXPECT_TRUE(user::CloseModal(set, set.FindWindow(wxID_OK)));
        });
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(sim.GetRegister(kRegParamPassword), 1234);
    // The lock read, its closing read before the writes, the two writes.
    EXPECT_EQ(Functions(), (std::vector<std::string>{"03", "03", "06", "06"}));
}

// Connect from the toolbar: the pseudo terminal's path typed into the port
// box, Connect pressed with the pointer, the message answered with Return.
TEST_F(UserWindows, ConnectFromTheToolbarLinksOverTheTypedPort) {
    const std::string port = sim.StartPty();
    ASSERT_NO_FATAL_FAILURE(StartWithProject());
    wxAuiToolBar* toolbar = Toolbar();
    ASSERT_NE(toolbar, nullptr);
    UserOpens<CConnectDlg>([&] { return user::ClickTool(*toolbar, CommandWindowId(cmd::Connect)); },
                           [&](CConnectDlg& dialog) {
                               ASSERT_TRUE(user::TypeInto(*dialog.m_port, port));
                               ASSERT_TRUE(user::TypeInto(*dialog.m_stations, "1"));
                               SaveScreen("r640-connect-typed");
                               session.dialogs.Expect(::PressKey(WXK_RETURN, "r640-connect-linked"));
                               EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_OK)));
                           });
    ASSERT_TRUE(AllAnswered());
    EXPECT_EQ(session.dialogs.texts, std::vector<std::string>{"Link successful!"});
    EXPECT_EQ(session.Frame().Fields().m_bLinked, 1);
    EXPECT_EQ(StatusPane(session, 4), "Online");
}

// Print Setup from the menu: GTK's own page setup dialog, whose controls wx
// does not know, worked with the keys (Tab to the orientation, Down to
// Landscape, Return); the preview from the toolbar shows landscape pages,
// its next page button turns a page and Escape closes it, giving the main
// window back.
TEST_F(UserWindows, PageSetupTurnsThePagesThePreviewShows) {
    ASSERT_NO_FATAL_FAILURE(StartWithProject());
    bool setUp = false;
    session.dialogs.Expect([&](wxDialog* dialog) {
        // Within the toolkit dialog's own loop, once it runs.
        dialog->CallAfter([&] {
            if (!user::WaitUntilActive("Page Setup")) return;
            for (int key : {WXK_TAB, WXK_TAB, WXK_DOWN}) user::PressKeyInActive(key);
            SaveScreen("r640-page-setup");
            setUp = user::PressKeyInActive(WXK_RETURN);
        });
        return static_cast<int>(wxID_NONE);
    });
    ASSERT_TRUE(Choose("File", {"Print Setup..."}));
    ASSERT_TRUE(
        user::WaitFor([&] { return setUp && user::Active().title != "Page Setup"; }, "the page setup"));

    ASSERT_TRUE(user::ClickTool(*Toolbar(), CommandWindowId(cmd::PrintPreview)));
    auto* preview = user::WaitForWindowOf<wxPreviewFrame>("the print preview");
    ASSERT_NE(preview, nullptr);
    wxWindow* next = preview->FindWindow(wxID_PREVIEW_NEXT);
    ASSERT_NE(next, nullptr);
    wxPrintPreviewBase& pages = *dynamic_cast<wxPreviewControlBar&>(*next->GetParent()).GetPrintPreview();
    EXPECT_EQ(pages.GetPrintDialogData().GetPrintData().GetOrientation(), wxLANDSCAPE);
    EXPECT_FALSE(session.Frame().IsEnabled()) << "the preview keeps the main window";
    ASSERT_TRUE(user::Click(*next));
    EXPECT_TRUE(user::WaitFor([&] { return pages.GetCurrentPage() == 2; }, "the second page"));
    EXPECT_TRUE(user::WaitUntilReady(*preview));  // painted meanwhile
    SaveScreen("r640-print-preview-page-2");
    ASSERT_TRUE(user::PressEscape(*preview));
    EXPECT_TRUE(user::WaitUntilGone(*preview));
    EXPECT_TRUE(user::WaitUntilReady(session.Frame()));
    EXPECT_TRUE(session.Frame().IsEnabled());
}

// Print Title from the menu: the title clicked and typed over, Return takes it.
TEST_F(UserWindows, PrintTitleTakesTheTypedTitleOnReturn) {
    ASSERT_NO_FATAL_FAILURE(StartWithProject());
    UserOpens<CPrintTitleDlg>([&] { return Choose("File", {"Print Title..."}); },
                              [&](CPrintTitleDlg& dialog) {
                                  ASSERT_TRUE(user::TypeInto(*dialog.m_title, "Line 3 pumps"));
                                  SaveScreen("r640-print-title");
                                  EXPECT_TRUE(CloseWithKey(dialog, WXK_RETURN));
                              });
    EXPECT_EQ(session.Frame().Document()->Project().m_strTitle, "Line 3 pumps");
}

// About from the Help menu: closed by its OK with the pointer, then by Escape,
// each time giving the main window back.
TEST_F(UserWindows, AboutClosesByThePointerAndByEscape) {
    ASSERT_TRUE(session.Start());
    for (bool byPointer : {true, false}) {
        UserOpens<wxDialog>(
            [&] { return Choose("Help", {"About M7-6300 Ferrowen..."}); },
            [&](wxDialog& about) {
                if (byPointer) SaveScreen("r640-about-from-menu");
                EXPECT_TRUE(user::CloseModal(about, byPointer ? about.FindWindow(wxID_OK) : nullptr));
            });
        EXPECT_TRUE(user::WaitUntilReady(session.Frame()));
    }
}

// New by its key (Ctrl+N) asks for the model: the model box's list opened
// with the pointer, the next model chosen with Down and Return, OK pressed
// with the pointer.
TEST_F(UserWindows, NewByItsKeyTakesTheModelChosenWithTheKeys) {
    ASSERT_TRUE(session.Start());
    session.Frame().Hooks().selectModel = SelectModel;
    std::string chosen;
    UserOpens<CModelSelectDlg>(
        [&] { return user::PressKey(session.Frame(), 'N', wxMOD_CONTROL); },
        [&](CModelSelectDlg& dialog) {
            const int first = dialog.m_model->GetSelection();
            const int popups = user::PopupsShown();
            ASSERT_TRUE(user::Click(*dialog.m_model));
            ASSERT_TRUE(user::WaitForPopup(popups));
            ASSERT_TRUE(user::PressKeyInActive(WXK_DOWN));
            ASSERT_TRUE(user::PressKeyInActive(WXK_RETURN));
            ASSERT_TRUE(
                user::WaitFor([&] { return dialog.m_model->GetSelection() == first + 1; }, "the next model"));
            chosen = Std(dialog.m_model->GetStringSelection());
            SaveScreen("r640-model-select");
            EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_OK)));
        });
    ASSERT_NE(session.Frame().Document(), nullptr);
    EXPECT_EQ(session.Frame().Values().m_strModel, chosen);
}

}  // namespace
