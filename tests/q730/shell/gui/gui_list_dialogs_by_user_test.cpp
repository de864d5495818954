// The windows a user opens from the menus of the parameter list, worked by the
// pointer and the keys through the X server: the comparison's choice and
// result windows with the file chooser of its Save, the export and import
// through the format choice and the file chooser, and the list's print
// preview.
#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "by_user.h"
#include "gui_session.h"
#include "linked_drive.h"
#include "q730/document/list_print.h"
#include "q730/document/list_strings.h"
#include "q730/document/q730_doc.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/list_commands.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/param_compare.h"
#include "shared/base/string_table.h"
#include "shared/ui/compare_dlg.h"
#include "shared/ui/exchange_format_dlg.h"
#include "shared/ui/wx_text.h"
#include "support/gui/user_input.h"

using namespace q730;
namespace user = user_input;

namespace {

class ListDialogsByUser : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.StartWithProject(33));
        ASSERT_NE(s.Frame().GetParamView(), nullptr);
        ASSERT_TRUE(user::WaitUntilReady(s.Frame()));
    }
    CQ730Doc& Doc() { return s.Frame().Document()->Core(); }
    std::vector<std::string> SetValues() {
        std::vector<std::string> values;
        for (const ParamGroup& group : Doc().Groups())
            for (const ParamEntry& entry : group.entries) values.push_back(entry.setValue);
        return values;
    }

    // Parameter > Compare; the kind of comparison clicked and Return pressed.
    // The dialogs that follow are answered by `then`.
    void CompareByPointer(int kind, const std::string& screenshot,
                          std::vector<ScriptedDialogs::Answer> then = {}) {
        FromMenu<CCompareChoiceDlg>(
            s, "Parameter", "Compare...",
            [&](CCompareChoiceDlg& choice) {
                wxRadioButton& button = *choice.m_buttons[kind];
                ASSERT_TRUE(user::Click(button));
                ASSERT_TRUE(user::WaitFor([&] { return button.GetValue(); }, "the clicked kind"));
                EXPECT_TRUE(SaveSettledScreen(screenshot));
                ASSERT_TRUE(user::PressKey(choice, WXK_RETURN));
                user::WaitFor([&] { return !choice.IsModal(); }, "Return to close the choice");
            },
            std::move(then));
    }

    GuiSession s;
};

// Every item of a menu has a letter of its own, so that its letter chooses
// it: Alt+P, then C, opens Compare (not Monitor Control, whose letter it was
// too, which a shared letter only highlights).
TEST_F(ListDialogsByUser, EveryItemOfAMenuHasItsOwnLetter) {
    const wxMenuBar* bar = s.Frame().GetMenuBar();
    ASSERT_NE(bar, nullptr);
    const std::function<void(const wxMenu&, const std::string&)> check = [&](const wxMenu& menu,
                                                                             const std::string& title) {
        std::map<int, std::string> letters;
        for (const wxMenuItem* item : menu.GetMenuItems()) {
            if (item->IsSeparator()) continue;
            const std::string label = Std(item->GetItemLabel());
            if (const int letter = user::MnemonicOf(item->GetItemLabel())) {
                const auto [at, added] = letters.emplace(letter, label);
                EXPECT_TRUE(added) << title << ": " << label << " and " << at->second << " share a letter";
            }
            if (const wxMenu* sub = item->GetSubMenu()) check(*sub, label);
        }
    };
    for (size_t i = 0; i < bar->GetMenuCount(); ++i) check(*bar->GetMenu(i), Std(bar->GetMenuLabel(i)));
    bool chosen = false;
    s.dialogs.Expect(user::ActOnModalOf<CCompareChoiceDlg>(
        [&](CCompareChoiceDlg& choice) {
            EXPECT_TRUE(user::CloseModal(choice, choice.FindWindow(wxID_CANCEL)));
        },
        &chosen));
    const int popups = user::PopupsShown();
    ASSERT_TRUE(user::PressKey(s.Frame(), 'P', wxMOD_ALT));
    ASSERT_TRUE(user::WaitForPopup(popups)) << "the Parameter menu did not open";
    ASSERT_TRUE(user::PressKeyInActive('C'));
    EXPECT_TRUE(user::WaitFor([&] { return chosen; }, "Compare chosen by its letter"));
}

// Parameter > Compare: the choice, clicked and confirmed by Return, opens the
// list of differences beside the main window; its Save asks for a file in
// the file chooser and writes the list; Escape closes it.
TEST_F(ListDialogsByUser, CompareListsTheDifferencesSavesThemAndClosesByEscape) {
    Doc().Groups()[0].entries[1].setValue = "7";
    CompareByPointer(0, "ListDialogsByUser.compare-choice");
    auto* result = user::WaitForWindowOf<CCompareDlg>("the list of differences");
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(user::WholeOnScreen(*result));
    const auto rows = CompareRows(CompareDocument(Doc().Groups(), CompareKind::FactoryAgainstSet));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(result->m_list->GetItemCount(), static_cast<int>(rows.size()));
    EXPECT_TRUE(SaveSettledScreen("ListDialogsByUser.compare-result"));

    const std::string saved = s.Work().File("differences.txt");
    s.dialogs.Expect(TypePath(saved, "ListDialogsByUser.compare-save-chooser"));
    ASSERT_TRUE(user::Click(*result->FindWindow(XRCID(CCompareDlg::kSaveControl))));
    ASSERT_TRUE(user::WaitFor([&] { return s.dialogs.Pending() == 0u && std::filesystem::exists(saved); },
                              "the saved differences"));
    EXPECT_EQ(s.Work().Read("differences.txt"), CompareText(result->Differences()));

    ASSERT_TRUE(user::PressEscape(*result));
    EXPECT_TRUE(user::WaitUntilGone(*result));
    EXPECT_EQ(s.Frame().GetParamView()->CompareDialog(), result)
        << "Escape hides the list; it stays for the next";
}

// Parameter > Compare of a project whose set values all equal their factory
// values: under the empty table the window says in words that nothing
// differs; the next comparison, which finds a difference, lists it without
// those words.
TEST_F(ListDialogsByUser, CompareWithoutDifferencesSaysSo) {
    for (ParamGroup& group : Doc().Groups())
        for (ParamEntry& entry : group.entries) entry.setValue = entry.factory;
    ASSERT_TRUE(CompareRows(CompareDocument(Doc().Groups(), CompareKind::FactoryAgainstSet)).empty());
    CompareByPointer(0, "ListDialogsByUser.compare-choice-alike");
    auto* result = user::WaitForWindowOf<CCompareDlg>("the list of differences");
    ASSERT_NE(result, nullptr);
    wxWindow* none = result->FindWindow(XRCID(CCompareDlg::kNoneControl));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(result->m_list->GetItemCount(), 0);
    EXPECT_TRUE(user::WaitFor([&] { return none->IsShownOnScreen(); }, "the words that nothing differs"));
    EXPECT_FALSE(none->GetLabel().empty());
    EXPECT_TRUE(result->GetClientRect().Contains(none->GetRect())) << "the words show whole";
    EXPECT_TRUE(SaveSettledScreen("ListDialogsByUser.compare-alike"));
    ASSERT_TRUE(user::PressEscape(*result));
    EXPECT_TRUE(user::WaitUntilGone(*result));

    Doc().Groups()[0].entries[1].setValue = "7";
    CompareByPointer(0, "ListDialogsByUser.compare-choice");
    EXPECT_TRUE(user::WaitFor([&] { return result->IsShownOnScreen(); }, "the list of differences again"));
    EXPECT_GT(result->m_list->GetItemCount(), 0);
    EXPECT_FALSE(none->IsShown());
    ASSERT_TRUE(user::PressEscape(*result));
    EXPECT_TRUE(user::WaitUntilGone(*result));
}

// Parameter > Compare against a linked drive (the simulated drive over TCP on
// 127.0.0.1): the kind clicked, Return, the station confirmed by the pointer;
// the list shows the values the drive holds apart, the one changed there
// among them.
TEST_F(ListDialogsByUser, CompareWithTheDriveListsWhatTheDriveHoldsApart) {
    drivesim::DriveSim sim;
    ASSERT_TRUE(LinkToSimulatedDrive(s, sim));
    const ParamEntry& entry = Doc().Groups()[5].entries[1];
    sim.SetRegister(0x0501, static_cast<uint16_t>(sim.GetRegister(0x0501) + 7));
    CompareByPointer(2, "ListDialogsByUser.compare-choice-linked",
                     {PressButton(wxID_OK, "ListDialogsByUser.compare-station")});
    auto* result = user::WaitForWindowOf<CCompareDlg>("the list of differences");
    ASSERT_NE(result, nullptr);
    // The list shows what the read gave: among its rows 05-01 with the value
    // the drive holds.
    const auto rows = CompareRows(CompareDocument(Doc().Groups(), CompareKind::SetAgainstRead));
    ASSERT_EQ(result->m_list->GetItemCount(), static_cast<int>(rows.size()));
    int shown = -1;
    for (int row = 0; row < result->m_list->GetItemCount(); ++row)
        if (Std(result->m_list->GetItemText(row, 0)) == "05-01") shown = row;
    ASSERT_GE(shown, 0) << "05-01 is not listed";
    EXPECT_EQ(Std(result->m_list->GetItemText(shown, 2)), entry.setValue);
    EXPECT_EQ(Std(result->m_list->GetItemText(shown, 3)), entry.readValue);
    EXPECT_NE(entry.readValue, entry.setValue);
    EXPECT_TRUE(SaveSettledScreen("ListDialogsByUser.compare-result-linked"));
    ASSERT_TRUE(user::PressEscape(*result));
    EXPECT_TRUE(user::WaitUntilGone(*result));
    s.App().Transport().Close();
}

// Parameter > Export: the format clicked and confirmed by Return, the file
// named in the file chooser; Parameter > Import of that file gives the
// values back. Each message is answered by Return.
TEST_F(ListDialogsByUser, ExportAndImportThroughTheFormatChoiceAndTheFileChooser) {
    // A model of the 220 V class, whose pages take the shipped values.
    s.Frame().Drive().frame.modelCode = 1;
    const auto before = SetValues();
    const struct {
        const char* format;  // the format button clicked
        const char* file;
        int imported;
    } cases[] = {{CExchangeFormatDlg::kCsvControl, "list.csv", kStrCsvImported},
                 {CExchangeFormatDlg::kExcelControl, "list.xlsx", kStrWorkbookImported}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = s.Work().File(c.file);
        FromMenu<CExchangeFormatDlg>(
            s, "Parameter", "Export...",
            [&](CExchangeFormatDlg& format) {
                auto* button = XRCCTRL(format, c.format, wxRadioButton);
                ASSERT_NE(button, nullptr);
                ASSERT_TRUE(user::Click(*button));
                ASSERT_TRUE(user::WaitFor([&] { return button->GetValue(); }, "the clicked format"));
                EXPECT_TRUE(SaveSettledScreen("ListDialogsByUser.exchange-format"));
                ASSERT_TRUE(user::PressKey(format, WXK_RETURN));
                user::WaitFor([&] { return !format.IsModal(); }, "Return to close the format choice");
            },
            {TypePath(path, "ListDialogsByUser.export-chooser"), PressKey(WXK_RETURN)});
        ASSERT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(s.dialogs.texts.back(), LoadString(kStrExported));

        for (ParamGroup& group : Doc().Groups())
            for (ParamEntry& entry : group.entries) entry.setValue += "9";
        bool chosen = false;
        s.dialogs.Expect(TypePath(path, "ListDialogsByUser.import-chooser"));
        s.dialogs.Expect(PressKey(WXK_RETURN));
        ASSERT_TRUE(user::ChooseFromMenu(s.Frame(), "Parameter", "Import..."));
        chosen = user::WaitFor([&] { return s.dialogs.Pending() == 0u; }, "the import's dialogs");
        ASSERT_TRUE(chosen);
        EXPECT_EQ(s.dialogs.texts.back(), LoadString(c.imported));
        EXPECT_EQ(SetValues(), before);
    }
}

// The file choosers of File > Open and Save As and of Parameter > Export and
// Import, chosen from the menus with the keys, start in the folder where the
// project lies, not in the program's working folder.
TEST_F(ListDialogsByUser, TheFileChoosersStartWhereTheProjectLies) {
    s.Frame().Document()->Modify(false);
    ASSERT_NE(Std(wxGetCwd()), s.Work().Path()) << "the test would not tell the two apart";
    const struct {
        const char* menu;
        const char* item;
        bool format;  // the format is chosen first
    } choosers[] = {{"File", "Open...", false},
                    {"File", "Save As...", false},
                    {"Parameter", "Export...", true},
                    {"Parameter", "Import...", false}};
    for (const auto& c : choosers) {
        SCOPED_TRACE(c.item);
        std::string folder;
        bool left = false;
        auto leave = user::LeaveFileChooser(&folder, &left, [&] {
            if (c.format) {
                EXPECT_TRUE(SaveSettledScreen("ListDialogsByUser.export-chooser-folder"));
            }
        });
        if (c.format) {
            FromMenu<CExchangeFormatDlg>(s, c.menu, c.item,
                                         [&](CExchangeFormatDlg& format) {
                                             ASSERT_TRUE(user::PressKey(format, WXK_RETURN));
                                             user::WaitFor([&] { return !format.IsModal(); },
                                                           "Return to close the format choice");
                                         },
                                         {std::move(leave)});
        } else {
            s.dialogs.Expect(std::move(leave));
            ASSERT_TRUE(user::ChooseFromMenu(s.Frame(), c.menu, c.item));
            EXPECT_TRUE(user::WaitFor([&] { return s.dialogs.Pending() == 0u; }, "the file chooser"));
        }
        EXPECT_TRUE(user::WaitFor([&] { return left; }, "the chooser to go"));
        EXPECT_EQ(folder, s.Work().Path());
    }
}

// File > Print Preview of the list: the preview opens whole on the screen,
// takes the pointer on its Next page button and closes by Escape.
TEST_F(ListDialogsByUser, PrintPreviewOfTheListTurnsPagesAndClosesByEscape) {
    ASSERT_TRUE(user::ChooseFromMenu(s.Frame(), "File", "Print Preview"));
    WorkThePreview("ListDialogsByUser.list-preview");
}

// File > Print Setup: the toolkit's page set-up dialog takes the keys; the
// orientation chosen by them is kept for the list's printing. (The toolkit's
// dialog has no window of wx whose controls the pointer could be aimed at.)
TEST_F(ListDialogsByUser, PrintSetupTakesTheOrientationByTheKeys) {
    ASSERT_EQ(s.Frame().ParameterListCommands().PrintData().GetPrintData().GetOrientation(), wxPORTRAIT);
    bool acted = false;
    s.dialogs.Expect([&](wxDialog* dialog) {
        // The toolkit's dialog runs a loop of its own once this returns.
        dialog->CallAfter([&] {
            acted = true;
            const wxString title = "Page Setup";
            ASSERT_TRUE(user::WaitUntilActive(title));
            EXPECT_TRUE(SaveSettledScreen("ListDialogsByUser.page-setup"));
            // From the printer's box past the paper size to the orientation,
            // down from portrait to landscape, and Return for Apply.
            for (const int key : {WXK_TAB, WXK_TAB, WXK_DOWN, WXK_RETURN})
                ASSERT_TRUE(user::PressKeyInActive(title, key));
        });
        return static_cast<int>(wxID_NONE);
    });
    ASSERT_TRUE(user::ChooseFromMenu(s.Frame(), "File", "Print Setup..."));
    EXPECT_TRUE(user::WaitFor([&] { return acted && s.dialogs.Pending() == 0u; }, "the page set-up"));
    EXPECT_EQ(s.Frame().ParameterListCommands().PrintData().GetPrintData().GetOrientation(), wxLANDSCAPE);
}

}  // namespace
