// The windows a user opens from the menus of the parameter list and of the
// ladder view, worked by the pointer and the keys through the X server: the
// comparison's choice and result windows with the file chooser of its Save,
// the export and import through the format choice and the file chooser, the
// print preview of the list, and the ladder's print and title dialogs.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/print.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gui_session.h"
#include "q730/document/list_print.h"
#include "q730/document/list_strings.h"
#include "q730/document/q730_doc.h"
#include "q730/ladder/ladder_print.h"
#include "q730/ladder/print_title.h"
#include "q730/ladder/ui/ladder_print_dlgs.h"
#include "q730/ladder/ui/plc_view.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/model_select_dlg.h"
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

// Whole on the screen: inside the work area of its display.
::testing::AssertionResult WholeOnScreen(const wxTopLevelWindow& window) {
    const user::WindowOnScreen seen = user::Observe(window);
    const wxRect area = wxDisplay(0u).GetClientArea();
    if (area.Contains(seen.frame)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << Std(window.GetTitle()) << " at " << seen.frame.x << "," << seen.frame.y << " "
           << seen.frame.width << "x" << seen.frame.height << " leaves the screen " << area.width << "x"
           << area.height;
}

// Chooses a menu command as the user does; `act` works the modal dialog of
// kind Dialog that it opens, once that is ready, and must close it. Dialogs
// that follow are answered by what the test expected before.
template <class Dialog>
void FromMenu(GuiSession& s, const char* menu, const char* item, const std::function<void(Dialog&)>& act,
              std::vector<ScriptedDialogs::Answer> then = {}) {
    bool acted = false;
    s.dialogs.Expect(user::ActOnModal(
        [&](wxDialog& shown) {
            auto* dialog = dynamic_cast<Dialog*>(&shown);
            ASSERT_NE(dialog, nullptr) << "opened instead: " << Std(shown.GetTitle());
            act(*dialog);
        },
        &acted));
    for (auto& answer : then) s.dialogs.Expect(std::move(answer));
    ASSERT_TRUE(user::ChooseFromMenu(s.Frame(), menu, item));
    EXPECT_TRUE(user::WaitFor([&] { return acted; }, std::string("the dialog of ") + item));
    EXPECT_TRUE(user::WaitFor([&] { return s.dialogs.Pending() == 0u; }, std::string("the end of ") + item));
}

// The file chooser as a user answers it: once it is the active window, the
// whole path is typed over its name box (a path that starts with "/" in an
// open chooser opens its location box) and, once the chooser has taken it,
// Return pressed. The toolkit's chooser has no window of wx that follows it:
// the keys go to the window the window manager made active, under its title.
ScriptedDialogs::Answer TypePath(const std::string& path, const std::string& screenshot = {}) {
    return [path, screenshot](wxDialog* shown) {
        auto* chooser = dynamic_cast<wxFileDialog*>(shown);
        EXPECT_NE(chooser, nullptr) << "expected the file chooser";
        if (!chooser) return static_cast<int>(wxID_CANCEL);
        chooser->CallAfter([chooser, path, screenshot] {
            const wxString title = chooser->GetMessage();
            const auto type = [&] {
                if (chooser->GetWindowStyle() & wxFD_SAVE) {
                    ASSERT_TRUE(user::PressKeyInActive(title, 'A', wxMOD_CONTROL));
                }
                ASSERT_TRUE(user::TypeTextInActive(title, path));
                // What the chooser would give now (the program's own dialog
                // class answers with the preset path until then).
                ASSERT_TRUE(user::WaitFor([&] { return Std(chooser->wxFileDialog::GetPath()) == path; },
                                          "the chooser to take the typed path"));
                if (!screenshot.empty()) {
                    EXPECT_TRUE(user::SaveScreen(ScreenshotPath(screenshot)));
                }
                // The chooser checks a typed folder in the background and
                // takes Return only once it has: Return again while it stays.
                for (int press = 0; press < 20 && chooser->IsModal(); ++press) {
                    ASSERT_TRUE(user::PressKeyInActive(title, WXK_RETURN));
                    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                    while (chooser->IsModal() && std::chrono::steady_clock::now() < until) {
                        PumpEvents(1);
                        wxMilliSleep(5);
                    }
                }
                EXPECT_FALSE(chooser->IsModal()) << "Return did not close the file chooser";
            };
            type();
            if (chooser->IsModal()) chooser->EndModal(wxID_CANCEL);
        });
        return static_cast<int>(wxID_NONE);
    };
}

// The preview frame a print command opened: whole on the screen; Next page,
// clicked, shows the second page; Escape closes it.
void WorkThePreview(const std::string& screenshot) {
    auto* preview = user::WaitForWindowOf<wxPreviewFrame>("the print preview");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(WholeOnScreen(*preview));
    ASSERT_NE(preview->GetControlBar(), nullptr);
    wxPrintPreviewBase* pages = preview->GetControlBar()->GetPrintPreview();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->GetCurrentPage(), 1);
    wxWindow* next = preview->FindWindow(wxID_PREVIEW_NEXT);
    ASSERT_NE(next, nullptr) << "no Next page button";
    ASSERT_TRUE(user::Click(*next));
    EXPECT_TRUE(user::WaitFor([&] { return pages->GetCurrentPage() == 2; }, "the second page"));
    EXPECT_TRUE(user::SaveScreen(ScreenshotPath(screenshot)));
    ASSERT_TRUE(user::PressEscape(*preview));
    EXPECT_TRUE(user::WaitUntilGone(*preview));
}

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

    GuiSession s;
};

// Parameter > Compare: the choice, clicked and confirmed by Return, opens the
// list of differences beside the main window; its Save asks for a file in
// the file chooser and writes the list; Escape closes it.
TEST_F(ListDialogsByUser, CompareListsTheDifferencesSavesThemAndClosesByEscape) {
    Doc().Groups()[0].entries[1].setValue = "7";
    FromMenu<CCompareChoiceDlg>(s, "Parameter", "Compare...", [](CCompareChoiceDlg& choice) {
        EXPECT_TRUE(user::SaveScreen(ScreenshotPath("ListDialogsByUser.compare-choice")));
        ASSERT_TRUE(user::Click(*choice.m_buttons[0]));
        ASSERT_TRUE(user::WaitFor([&] { return choice.m_buttons[0]->GetValue(); }, "the clicked kind"));
        ASSERT_TRUE(user::PressKey(choice, WXK_RETURN));
        user::WaitFor([&] { return !choice.IsModal(); }, "Return to close the choice");
    });
    auto* result = user::WaitForWindowOf<CCompareDlg>("the list of differences");
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(WholeOnScreen(*result));
    const auto rows = CompareRows(CompareDocument(Doc().Groups(), CompareKind::FactoryAgainstSet));
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(result->m_list->GetItemCount(), static_cast<int>(rows.size()));
    EXPECT_TRUE(user::SaveScreen(ScreenshotPath("ListDialogsByUser.compare-result")));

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
                EXPECT_TRUE(user::SaveScreen(ScreenshotPath("ListDialogsByUser.exchange-format")));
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

// File > Print Preview of the list: the preview opens whole on the screen,
// takes the pointer on its Next page button and closes by Escape.
TEST_F(ListDialogsByUser, PrintPreviewOfTheListTurnsPagesAndClosesByEscape) {
    ASSERT_TRUE(user::ChooseFromMenu(s.Frame(), "File", "Print Preview"));
    WorkThePreview("ListDialogsByUser.list-preview");
}

class LadderPrintByUser : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.Start());
        s.dialogs.Expect(AnswerModelSelect(0, CModelSelectDlg::kLadderProject));
        s.Command(cmd::FileNew);
        ASSERT_NE(View(), nullptr);
        ASSERT_TRUE(user::WaitUntilReady(s.Frame()));
    }
    CPlcView* View() { return s.Frame().GetPlcView(); }
    CQ730Doc& Doc() { return s.Frame().Document()->Core(); }

    GuiSession s;
};

// File > Print in the ladder view: the block pages' box clicked off, the
// last line typed, and the dialog's Print button opens the preview of what
// was chosen; the settings are kept.
TEST_F(LadderPrintByUser, ThePrintDialogTakesTheRangeAndOpensThePreview) {
    FromMenu<CLadderPrintDlg>(s, "File", "Print...", [&](CLadderPrintDlg& dialog) {
        auto* blocks = XRCCTRL(dialog, CLadderPrintDlg::kBlocksControl, wxCheckBox);
        auto* to = XRCCTRL(dialog, CLadderPrintDlg::kToControl, wxTextCtrl);
        ASSERT_NE(blocks, nullptr);
        ASSERT_NE(to, nullptr);
        ASSERT_TRUE(blocks->GetValue());
        ASSERT_TRUE(user::Click(*blocks));
        ASSERT_TRUE(user::WaitFor([&] { return !blocks->GetValue(); }, "the block pages' box off"));
        ASSERT_TRUE(user::Click(*to));
        ASSERT_TRUE(user::PressKey(dialog, 'A', wxMOD_CONTROL));
        ASSERT_TRUE(user::TypeText(dialog, "25"));
        ASSERT_TRUE(user::WaitFor([&] { return Std(to->GetValue()) == "25"; }, "the typed last line"));
        EXPECT_TRUE(user::SaveScreen(ScreenshotPath("LadderPrintByUser.print-dialog")));
        ASSERT_TRUE(user::CloseModal(dialog, dialog.FindWindow(XRCID(CLadderPrintDlg::kPrintButton))));
    });
    const LadderPrintSettings& settings = View()->PrintSettings();
    EXPECT_EQ(settings.toLine, 25);
    EXPECT_TRUE(settings.rangeFixed);
    EXPECT_FALSE(settings.printBlockPages);
    WorkThePreview("LadderPrintByUser.preview");
    EXPECT_TRUE(user::WaitFor([&] { return !s.Frame().Shell().printing; }, "the printing state to end"));
}

// File > Print Title: the title typed into its box and Return store it in
// the title block.
TEST_F(LadderPrintByUser, TheTitleDialogTakesTheTypedTitle) {
    FromMenu<CLadderTitleDlg>(s, "File", "Print Title...", [&](CLadderTitleDlg& dialog) {
        auto* title = XRCCTRL(dialog, CLadderTitleDlg::kTextControls[PrintTitleBlock::Title], wxTextCtrl);
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(user::Click(*title));
        ASSERT_TRUE(user::PressKey(dialog, 'A', wxMOD_CONTROL));
        ASSERT_TRUE(user::TypeText(dialog, "Conveyor 3"));
        ASSERT_TRUE(user::WaitFor([&] { return Std(title->GetValue()) == "Conveyor 3"; }, "the typed title"));
        EXPECT_TRUE(user::SaveScreen(ScreenshotPath("LadderPrintByUser.title-dialog")));
        ASSERT_TRUE(user::PressKey(dialog, WXK_RETURN));
        user::WaitFor([&] { return !dialog.IsModal(); }, "Return to close the title dialog");
    });
    EXPECT_EQ(Doc().PrintTitle().Text(PrintTitleBlock::Title), "Conveyor 3");
}

}  // namespace
