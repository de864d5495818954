// Printouts of the parameter list and of the comparison, rendered to
// PostScript and PDF and read back with poppler's tools, and the preview as
// the user opens it.
#include <gtest/gtest.h>
#include <wx/print.h>

#include <filesystem>
#include <memory>

#include "gui_session.h"
#include "pdf_printing.h"
#include "q730/document/list_print.h"
#include "q730/document/list_strings.h"
#include "q730/document/q730_doc.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/list_commands.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/string_table.h"
#include "shared/ui/compare_dlg.h"
#include "shared/ui/sheet_printout.h"
#include "shared/ui/wx_text.h"

using namespace q730;

namespace {

// Prints what a real session shows and checks the paper result instead of the drawing calls. Each
// test starts its own session on project 33, brings the list or the comparison into a known state,
// renders a printout to PDF and reads back its page count, text or word boxes. The last two tests
// go through the print preview command instead and look at the window or message it brings up. The
// session and its parameter view are shared by the helpers; a failed assertion in the set-up keeps
// the test body from running with a null view.
class Printing : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.StartWithProject(33));
        view = s.Frame().GetParamView();
        ASSERT_NE(view, nullptr);
    }
    std::string PrintToPdf(wxPrintout& printout, const std::string& name) {
        // The leading :: is needed: inside the class the plain name finds this two-argument member
        // and the call would not compile.
        return ::PrintToPdf(printout, s.Work(), name);
    }
    static int Pages(const std::string& pdf) { return PdfPages(pdf); }
    static std::string PageText(const std::string& pdf, int page) { return PdfPageText(pdf, page); }
    static void PageImage(const std::string& pdf, const std::string& name) { PdfPageImage(pdf, name); }

    GuiSession s;
    CParameterView* view = nullptr;
};

TEST_F(Printing, TheListPrintsEveryRowOnA4Pages) {
    std::unique_ptr<wxPrintout> printout(view->OnCreatePrintout());
    const std::string pdf = PrintToPdf(*printout, "list");
    ASSERT_FALSE(pdf.empty()) << "PostScript and ps2pdf (ghostscript) are needed";
    // 16 full pages take 784 rows, so the remaining 41 go on page 17.
    EXPECT_EQ(Pages(pdf), 17) << "825 rows, 49 a page";
    const std::string first = PageText(pdf, 1);
    EXPECT_NE(first.find(LoadString(kStrPrintTitle)), std::string::npos) << first;
    EXPECT_NE(first.find("[00 Basic Parameters]"), std::string::npos) << first;
    EXPECT_NE(first.find("00-00 Control mode"), std::string::npos);
    EXPECT_NE(first.find(FormatString(kStrPageLine, 1)), std::string::npos);
    const std::string last = PageText(pdf, 17);
    EXPECT_NE(last.find(FormatString(kStrPageLine, 17)), std::string::npos) << last;
    EXPECT_NE(last.find("24-08"), std::string::npos) << "the last row of the list";
    PageImage(pdf, "Printing.list-page1");
}

// Group 12's terminal states ("0000 00000000", in both value columns) print
// whole: no word of the page runs past the page's right edge, and the set
// values stand clear of the factory values.
TEST_F(Printing, TheWidestValuesPrintWholeOnThePage) {
    CQ730Doc& doc = s.Frame().Document()->Core();
    int widest = 0;
    // Counted from the data after the set values are filled in, so each of the three terminal
    // states adds two, one per value column.
    int expected = 0;  // the words "00000000" of the group's values: of the terminal states and others
    for (ParamEntry& entry : doc.Groups()[12].entries) {
        if (entry.factory == "0000 00000000") {
            entry.setValue = entry.factory;
            ++widest;
        }
        expected += (entry.factory.find("00000000") != std::string::npos) +
                    (entry.setValue.find("00000000") != std::string::npos);
    }
    // Without this check the test could pass on data that no longer holds the widest values.
    ASSERT_EQ(widest, 3) << "12-05, 12-50 and 12-59";
    // The expected count covers the whole group but only page 1 is read, so the group has to be
    // shown alone.
    view->ShowGroup(12);
    std::unique_ptr<wxPrintout> printout(view->OnCreatePrintout());
    const std::string pdf = PrintToPdf(*printout, "group12");
    ASSERT_FALSE(pdf.empty());
    PdfPageImage(pdf, "Printing.group12-page1", 1, 100);
    const std::vector<PdfWord> words = PdfPageWords(pdf, 1);
    int terminals = 0;
    // 210 mm is 595.28 points; rounding down makes the limit slightly strict.
    const double right = 595.0;  // A4's width in points
    for (const PdfWord& word : words) {
        EXPECT_LE(word.xMax, right) << word.text << " runs past the page";
        if (word.text == "00000000") ++terminals;
    }
    EXPECT_EQ(terminals, expected) << "every terminal state whole, factory and set";
    // Starting b after a compares each pair once and no word with itself.
    for (size_t a = 0; a < words.size(); ++a)
        for (size_t b = a + 1; b < words.size(); ++b)
            EXPECT_FALSE(words[a].Meets(words[b])) << words[a].text << " meets " << words[b].text;
}

TEST_F(Printing, AFoldedGroupPrintsItsHeaderOnly) {
    view->ToggleGroup(0);
    std::unique_ptr<wxPrintout> printout(view->OnCreatePrintout());
    const std::string pdf = PrintToPdf(*printout, "folded");
    ASSERT_FALSE(pdf.empty());
    // Folding hides the group's 49 entries and keeps its header: 825 - 49 = 776 rows, which is 15
    // full pages and 41 rows more.
    EXPECT_EQ(Pages(pdf), 16) << "776 rows";
    const std::string first = PageText(pdf, 1);
    // Unfolded, group 0 takes 50 rows and fills the 49 of page 1, so the next group's header can
    // only appear here once the fold is honoured.
    EXPECT_NE(first.find("[01 V/F Control]"), std::string::npos) << first;
    EXPECT_EQ(first.find("00-00 Control mode"), std::string::npos);
}

TEST_F(Printing, FortyOneDifferencesPrintOnTwoPages) {
    CQ730Doc& doc = s.Frame().Document()->Core();
    DifferenceList differences = {{"05 Multi-speed", {}}};
    // 41 entries are one more than page 1 holds: index 39 is the last there and index 40 stands on
    // page 2.
    for (int k = 0; k < 41; ++k)
        differences[0].entries.push_back(
            {doc.Groups()[5].entries[static_cast<size_t>(k)].code, "1.0", "1.00"});
    CCompareDlg dialog(&s.Frame(), kCompareStrings, nullptr);
    dialog.ShowDifferences(differences, CompareKind::FactoryAgainstSet);
    // The callback keeps a reference to the dialog, so the dialog is declared first and outlives
    // the printout.
    CSheetPrintout printout("pdoc", 300, [&dialog](PrintArea area) { return dialog.Printout(area); });
    const std::string pdf = PrintToPdf(printout, "compare");
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(Pages(pdf), 2);
    const std::string second = PageText(pdf, 2);
    EXPECT_NE(second.find(FormatString(kStrPageLine, 2)), std::string::npos) << second;
    EXPECT_NE(second.find(LoadString(kStrPrintTitle)), std::string::npos);
    EXPECT_NE(second.find(doc.Groups()[5].entries[40].code.substr(0, 5)), std::string::npos);
    EXPECT_EQ(second.find(doc.Groups()[5].entries[39].code.substr(0, 5) + " "), std::string::npos);
    PageImage(pdf, "Printing.compare-page1");
}

TEST_F(Printing, PreviewOpensFromItsCommand) {
    s.Command(cmd::PrintPreview);
    s.Pump(20);
    wxPreviewFrame* preview = nullptr;
    // The command hands back no window, so the preview is found by its type among wxWidgets' open
    // top-level windows.
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* frame = dynamic_cast<wxPreviewFrame*>(window)) preview = frame;
    }
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->IsShown());
    Screenshot("Printing.preview", preview);
    preview->Close(true);
    // wxWidgets deletes a closed frame later, from the event loop, so events are run before the
    // session ends.
    s.Pump();
}

TEST_F(Printing, WithoutAPrinterThePreviewSaysSo) {
    // Replacing the probe makes the outcome independent of the printers set up on the machine.
    s.Frame().ParameterListCommands().SetPrinterProbe([] { return false; });
    // The answer is queued before the command, because a modal message would otherwise wait for a
    // user.
    s.dialogs.Expect(AnswerErrorDialog());
    s.Command(cmd::PrintPreview);
    ASSERT_EQ(s.dialogs.texts.size(), 1u);
    EXPECT_EQ(s.dialogs.texts[0], LoadString(kStrNoPrinter));
}

}  // namespace
