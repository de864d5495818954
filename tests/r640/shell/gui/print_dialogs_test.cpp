// The R640 list's print title, model select and exchange format dialogs as
// the user meets them: shown modally from the test host with the R640
// bundle, filled, refused, accepted and cancelled; the export and import
// commands with their file answered; the printout on a PostScript printer
// read back from PDF. Pictures land in <build>/test-screenshots.
#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <fstream>

#include "answer_files.h"
#include "dialog_host.h"
#include "pdf_printing.h"
#include "r640/document/r640_doc.h"
#include "r640/shell/exchange_list.h"
#include "r640/shell/print_layout.h"
#include "r640/shell/ui/exchange_files.h"
#include "r640/shell/ui/model_select_dlg.h"
#include "r640/shell/ui/print_bundle.h"
#include "r640/shell/ui/print_list.h"
#include "r640/shell/ui/print_title_dlg.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/exchange_format_dlg.h"
#include "shared/ui/wx_text.h"

using namespace r640;

// Kept outside the anonymous namespace, so it has external linkage and other sources of the test
// program can link to it. The name comes without an extension: "r640_print_title" gives
// <build>/test-screenshots/r640_print_title.png.
std::string ScreenshotPath(const std::string& name) {
    const std::string folder = FERROWEN_BINARY_DIR "/test-screenshots/";
    // An existing folder is no error here, so each call may repeat this; a folder that can't be
    // made throws.
    std::filesystem::create_directories(folder);
    return folder + name + ".png";
}

namespace {

// The closing slash matters, because file names are appended to this string directly.
const std::string kBundle = FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/";

// Gives each test its own project and document, so a test may change either freely. Members are
// destroyed in reverse order, so doc goes before the project it was made from.
class R640PrintDialogs : public testing::Test {
protected:
    // Runs once for all tests of the suite, since the resources are loaded into the one global
    // wxXmlResource object.
    static void SetUpTestSuite() {
        ASSERT_TRUE(wxXmlResource::Get()->Load(kBundle + "print-dialogs.xrc"));
        ASSERT_TRUE(LoadStringBundle(kBundle));
    }
    void SetUp() override {
        // Installed before the document is made, so that ui is already in place for whatever its
        // construction reports.
        InstallUiServices(&ui);
        project.m_strProgramFolder = FERROWEN_SOURCE_DIR "/resources/r640/data/";
        project.m_strModel = "R640-2P5-Hxx";
        project.m_strTitle = "Parameter Setting List";
        project.m_strDepartment = "Works";
        project.m_strName = "Lee";
        doc = std::make_unique<CR640Doc>(project);
    }
    // The installed pointer leads to a member of this fixture, so it is taken back before the
    // fixture is destroyed.
    void TearDown() override { InstallUiServices(nullptr); }
    // With nothing reported this gives an empty string, so a comparison fails normally instead of
    // calling back() on an empty vector, which is undefined.
    std::string LastMessage() const { return ui.messages.empty() ? std::string() : ui.messages.back(); }

    HeadlessUiServices ui;
    ProjectValues project;
    std::unique_ptr<CR640Doc> doc;
    TestFolder files;
};

TEST_F(R640PrintDialogs, EveryDialogHasTheControlsTheCodeUses) {
    ExpectBundleDialogs(PrintBundleDialogs());
}

TEST_F(R640PrintDialogs, PrintTitleShowsTheProjectsTextsAndTakesTheEdited) {
    // Set as the handler's last step; the check after the dialog then proves that the handler ran
    // to its end.
    bool done = false;
    ActOnNextDialog user([&](wxDialog& shown) {
        auto& dialog = static_cast<CPrintTitleDlg&>(shown);
        EXPECT_EQ(Std(dialog.m_title->GetValue()), "Parameter Setting List");
        EXPECT_EQ(Std(dialog.m_department->GetValue()), "Works");
        EXPECT_EQ(Std(dialog.m_name->GetValue()), "Lee");
        // Typing stops at each edit's limit.
        const std::pair<wxTextCtrl*, size_t> edits[] = {
            {dialog.m_title, 30}, {dialog.m_department, 40}, {dialog.m_name, 25}};
        for (auto [edit, limit] : edits) {
            // The project's text would count towards the limit, so the edit is emptied first.
            edit->Clear();
            // Typed one character after the other.
            for (size_t n = 0; n < limit + 5; ++n) edit->WriteText("x");
            // For the title, 35 characters are typed and 30 stay.
            EXPECT_EQ(edit->GetValue().length(), limit);
        }
        // Replaces the typed title only; the other edits keep their 40 and 25 x's for the checks
        // below. The text has 19 characters but 28 bytes in UTF-8, so FromUTF8 is needed to read
        // it independently of the locale.
        dialog.m_title->ChangeValue(wxString::FromUTF8("Pumpe Nord 泵站 Насос"));
        Screenshot(dialog, "r640_print_title");
        EXPECT_TRUE(Press(dialog, wxID_OK));
        done = true;
    });
    EXPECT_TRUE(OpenPrintTitleDlg(nullptr, project));
    EXPECT_TRUE(done);
    EXPECT_EQ(project.m_strTitle, "Pumpe Nord 泵站 Насос");
    EXPECT_EQ(project.m_strDepartment, std::string(40, 'x'));
    EXPECT_EQ(project.m_strName, std::string(25, 'x'));
}

TEST_F(R640PrintDialogs, PrintTitleRefusesALongTextAndCancelChangesNothing) {
    // 45 characters are more than the 40 that can be typed into this edit.
    project.m_strDepartment = std::string(45, 'd');
    {
        // Made directly and not through OpenPrintTitleDlg, so that its members can still be read
        // after the modal loop has ended.
        CPrintTitleDlg dialog(nullptr, project);
        EXPECT_EQ(RunModal(dialog,
                           [&] {
                               // A text that came longer from the project stays whole.
                               EXPECT_EQ(dialog.m_department->GetValue().length(), 45u);
                               EXPECT_TRUE(Press(dialog, wxID_OK));
                               // Press gives true for the refused OK as well, so only the dialog
                               // still being shown tells a refusal from an acceptance.
                               EXPECT_TRUE(dialog.IsShown());
                               EXPECT_EQ(LastMessage(), "Title or name can't be more than 20 bytes!");
                               dialog.m_department->ChangeValue("Works");
                               EXPECT_TRUE(Press(dialog, wxID_OK));
                           }),
                  wxID_OK);
        EXPECT_EQ(dialog.m_strDepartment, "Works");
    }
    // A copy, so that anything the cancelled dialog wrote into project would show as a difference.
    const ProjectValues before = project;
    ActOnNextDialog user([](wxDialog& shown) {
        // The edit is changed before cancelling; otherwise a dialog that stored its texts on
        // Cancel would go unnoticed.
        static_cast<CPrintTitleDlg&>(shown).m_title->ChangeValue("changed");
        shown.EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(OpenPrintTitleDlg(nullptr, project));
    EXPECT_EQ(project.m_strTitle, before.m_strTitle);
    EXPECT_EQ(project.m_strDepartment, before.m_strDepartment);
}

TEST_F(R640PrintDialogs, ModelSelectOpensOnTheProjectsModelAt50Hz) {
    project.m_nBaseFreq = 1;
    // A failed ASSERT in the handler leaves only the handler, not the test. The flag then stays
    // false and is reported after the dialog.
    bool done = false;
    ActOnNextDialog user([&](wxDialog& shown) {
        auto& dialog = static_cast<CModelSelectDlg&>(shown);
        ASSERT_EQ(dialog.m_model->GetCount(), 30u);
        EXPECT_EQ(Std(dialog.m_model->GetStringSelection()), "R640-2P5-Hxx");
        // The project holds the base frequency as the position in this choice: 1 selects "50.00".
        EXPECT_EQ(Std(dialog.m_frequency->GetStringSelection()), "50.00");
        EXPECT_EQ(Std(dialog.m_description->GetLabelText()), "Capacity: 2P5\n");
        // Choosing another model shows its description.
        dialog.m_model->SetStringSelection("M7-6300-E401");
        // Selecting from code sends no event in wxWidgets, so the event a user's choice would
        // cause is made by hand; the description is refreshed in response to it.
        wxCommandEvent change(wxEVT_CHOICE, dialog.m_model->GetId());
        change.SetEventObject(dialog.m_model);
        dialog.m_model->GetEventHandler()->ProcessEvent(change);
        EXPECT_EQ(Std(dialog.m_description->GetLabelText()), "Capacity: 401\n");
        dialog.m_frequency->SetSelection(1);
        Screenshot(dialog, "r640_model_select");
        EXPECT_TRUE(Press(dialog, wxID_OK));
        done = true;
    });
    EXPECT_TRUE(OpenModelSelectDlg(nullptr, project));
    EXPECT_TRUE(done);
    EXPECT_EQ(project.m_strModel, "M7-6300-E401");
    EXPECT_EQ(project.m_nBaseFreq, 1);
}

TEST_F(R640PrintDialogs, ModelSelectCancelledOrWithoutAList) {
    project.m_strModel = "";
    ActOnNextDialog cancel([](wxDialog& shown) {
        // An empty model name opens on the second entry.
        EXPECT_EQ(static_cast<CModelSelectDlg&>(shown).m_model->GetSelection(), 1);
        shown.EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(OpenModelSelectDlg(nullptr, project));
    EXPECT_EQ(project.m_strModel, "");

    // The test's own empty folder has no model list in it, which leaves the choice without
    // entries.
    project.m_strProgramFolder = files.Path() + "/";
    ActOnNextDialog empty([](wxDialog& shown) {
        auto& dialog = static_cast<CModelSelectDlg&>(shown);
        EXPECT_EQ(dialog.m_model->GetCount(), 0u);
        EXPECT_TRUE(Press(dialog, wxID_OK));
    });
    // True means that OK was pressed, not that a model was chosen: the name stays empty.
    EXPECT_TRUE(OpenModelSelectDlg(nullptr, project));
    EXPECT_EQ(project.m_strModel, "");
}

TEST_F(R640PrintDialogs, ExportAsCsvThenImportIt) {
    // A new project of the model: values its pages take, so the import takes them again.
    ASSERT_TRUE(doc->OnNewDocument()) << doc->LastError();
    // Given without an extension; choosing CSV makes the export write to this path plus ".csv".
    const std::string path = files.File("list");
    AnswerFiles answer(path);
    ActOnNextDialog user([](wxDialog& shown) {
        auto& dialog = static_cast<CExchangeFormatDlg&>(shown);
        EXPECT_EQ(Std(dialog.GetTitle()), "Export/Import Format");
        EXPECT_TRUE(dialog.m_excel->GetValue());
        // The radio buttons exclude each other, so turning this one on turns the preset workbook
        // format off.
        dialog.m_csv->SetValue(true);
        Screenshot(dialog, "r640_exchange_format");
        EXPECT_TRUE(Press(dialog, wxID_OK));
    });
    ASSERT_TRUE(ExportParameterList(nullptr, *doc, wxString()));
    EXPECT_EQ(LastMessage(), "Export success.");
    ASSERT_TRUE(std::filesystem::exists(path + ".csv"));

    const std::string exported = doc->Groups()[4].m_entries[2].m_strSet;
    // Overwritten so that the value can only come back through the import.
    doc->Groups()[4].m_entries[2].m_strSet = "changed";
    AnswerFiles again(path + ".csv");
    EXPECT_TRUE(ImportParameterList(nullptr, *doc, wxString()));
    // Both answer objects are alive during the import, so the sum is checked: one file question
    // for the export and one for the import.
    EXPECT_EQ(answer.asked + again.asked, 2);
    EXPECT_EQ(doc->Groups()[4].m_entries[2].m_strSet, exported);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(R640PrintDialogs, ExportAsWorkbookAndTheFormatDialogClosed) {
    AnswerFiles answer(files.File("book"));
    {
        // Scoped so that this handler is gone before the one for the second export is set up.
        ActOnNextDialog user([](wxDialog& shown) { EXPECT_TRUE(Press(shown, wxID_OK)); });
        ASSERT_TRUE(ExportParameterList(nullptr, *doc, wxString()));
    }
    EXPECT_TRUE(std::filesystem::exists(files.File("book.xlsx")));
    ActOnNextDialog closed([](wxDialog& shown) { shown.Close(); });
    EXPECT_FALSE(ExportParameterList(nullptr, *doc, wxString()));
    // Still one question: the second export ended at the format dialog, before a file was asked
    // for.
    EXPECT_EQ(answer.asked, 1);
}

TEST_F(R640PrintDialogs, ThePrintoutOnAnA4Printer) {
    doc->Groups()[0].m_entries[0].m_strSet = "42";
    std::unique_ptr<wxPrintout> printout(MakeListPrintout(*doc));
    const std::string pdf = PrintToPdf(*printout, files, "list");
    ASSERT_FALSE(pdf.empty());
    const int rows = PrintRowCount(doc->Groups());
    // Fatal on a mismatch, because the page numbers used below depend on this count.
    ASSERT_EQ(PdfPages(pdf), PrintPageCount(rows));
    const std::string first = PdfPageText(pdf, 1);
    // "Date:20" matches just the start of the year, which keeps the check independent of the day
    // it runs.
    for (const std::string& text :
         {std::string("Parameter Setting List"), std::string("Department:Works"), std::string("Name:Lee"),
          std::string("Parameter Name"), std::string("Default"), std::string("Set Value"),
          "[" + doc->Groups()[0].m_strName + "]", std::string("Page:"), std::string("Date:20")})
        EXPECT_NE(first.find(text), std::string::npos) << text << "\n" << first;
    // Looking for the first five bytes only still finds a parameter text that is cut or wrapped
    // further on.
    EXPECT_NE(first.find(doc->Groups()[0].m_entries[0].m_strText.substr(0, 5)), std::string::npos);
    const std::string last = PdfPageText(pdf, PrintPageCount(rows));
    EXPECT_NE(last.find(doc->Groups()[13].m_entries.back().m_strText.substr(0, 5)), std::string::npos)
        << last;
    // The first page must contain this same text, so the test needs a list that fills more than
    // one page.
    EXPECT_EQ(last.find("Department:"), std::string::npos);
    PdfPageImage(pdf, "r640_list_printout_page1", 1);
    PdfPageImage(pdf, "r640_list_printout_page2", 2);
}

TEST_F(R640PrintDialogs, PreviewWithoutAPrinterSaysSo) {
    wxPrintDialogData data;
    // The callback answers false, so the refusal is reached even on a machine that has a printer.
    EXPECT_FALSE(PreviewParameterList(nullptr, *doc, data, [] { return false; }));
    EXPECT_EQ(LastMessage(), "Please install printer before printing!");
}

}  // namespace
