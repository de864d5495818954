// The ladder view's printout rendered to PostScript and PDF, its print and
// title dialogs opened from their commands, and the find and replace dialogs
// driven as a user drives them.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/print.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstring>

#include "gui_session.h"
#include "pdf_printing.h"
#include "q730/document/q730_doc.h"
#include "q730/ladder/ladder_lines.h"
#include "q730/ladder/ui/find_replace_dlgs.h"
#include "q730/ladder/ui/ladder_print_dlgs.h"
#include "q730/ladder/ui/ladder_printout.h"
#include "q730/ladder/ui/plc_view.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/model_select_dlg.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/string_table.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"
#include "support/ladder_samples.h"

using namespace q730;

namespace {

// Yes to the program's question.
ScriptedDialogs::Answer AnswerYes() {
    return [](wxDialog* dialog) {
        EXPECT_NE(dynamic_cast<CMessageDlg*>(dialog), nullptr) << "expected a question";
        return static_cast<int>(wxID_OK);
    };
}

class LadderPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.Start());
        s.dialogs.Expect(AnswerModelSelect(0, CModelSelectDlg::kLadderProject));
        s.Command(cmd::FileNew);
        ASSERT_NE(View(), nullptr);
    }
    CPlcView* View() { return s.Frame().GetPlcView(); }
    CQ730Doc& Doc() { return s.Frame().Document()->Core(); }
    std::string Text(int line) {
        const auto bytes = Doc().Ladder().LineBytes(line);
        return std::string(bytes.begin(), bytes.end());
    }
    // Thirty lines of the sample and the full program, a comment line, notes and a title.
    void FillProgram() {
        LadderProgram sample;
        sample.Blank();
        FillFullLadder(sample);
        for (int line = 0; line < 30; ++line) {
            Doc().Ladder().SetLine(line, sample.Line(line));
            std::ranges::copy(sample.LinkMapBytes(line), Doc().Ladder().LinkMapBytes(line).begin());
        }
        InsertCommentLine(Doc(), 2,
                          {"Pump 2 starts when the level is high", "泵 2 在液位高时启动", "Насос 2", ""});
        Doc().Notes().AddList(NoteKindI)->SetText(0, "Start");
        Doc().PrintTitle().SetText(PrintTitleBlock::Title, "Conveyor 3");
        Doc().PrintTitle().SetText(PrintTitleBlock::Company, "Ferrowen");
        View()->ProgramChanged();
    }
    template <class Dialog>
    static Dialog* Find() {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* found = dynamic_cast<Dialog*>(window)) return found;
        }
        return nullptr;
    }
    static void SetControl(wxWindow& dialog, const char* name, const std::string& text) {
        auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(XRCID(name)));
        ASSERT_NE(edit, nullptr) << name;
        edit->SetValue(Wx(text));
    }
    static void Choose(wxWindow& dialog, const char* name) {
        auto* radio = dynamic_cast<wxRadioButton*>(dialog.FindWindow(XRCID(name)));
        ASSERT_NE(radio, nullptr) << name;
        radio->SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
        event.SetEventObject(radio);
        radio->ProcessWindowEvent(event);
    }

    GuiSession s;
};

TEST_F(LadderPrinting, TheProgramPrintsWithTitleNotesAndBlockPages) {
    FillProgram();
    CLadderPrintout printout(PrepareLadderSheet(Doc(), Doc().PrintTitle(), View()->PrintSettings()), {});
    const std::string pdf = PrintToPdf(printout, s.Work(), "ladder");
    ASSERT_FALSE(pdf.empty()) << "PostScript and ps2pdf (ghostscript) are needed";
    // 31 display lines: 12, 12 and 7 rows, then the two block pages.
    EXPECT_EQ(PdfPages(pdf), 5);
    const std::string first = PdfPageText(pdf, 1);
    for (const char* text : {"Conveyor 3", "Ferrowen", "1/5", "001", "012", "Start", "Pump 2 starts"})
        EXPECT_NE(first.find(text), std::string::npos) << text << "\n" << first;
    const std::string second = PdfPageText(pdf, 2);
    EXPECT_NE(second.find("2/5"), std::string::npos) << second;
    EXPECT_NE(second.find("024"), std::string::npos);
    EXPECT_EQ(second.find("025"), std::string::npos);
    EXPECT_NE(PdfPageText(pdf, 5).find("5/5"), std::string::npos);
    // On the block pages each word stands apart from every other, the
    // section titles from the blocks beside them among them.
    for (const int page : {4, 5}) {
        const std::vector<PdfWord> words = PdfPageWords(pdf, page);
        for (const char* text : {page == 4 ? "Comparators" : "control", page == 4 ? "G1" : "F1"})
            EXPECT_TRUE(std::ranges::any_of(words, [&](const PdfWord& w) { return w.text == text; }))
                << "page " << page << ": " << text;
        for (size_t i = 0; i < words.size(); ++i) {
            for (size_t j = i + 1; j < words.size(); ++j)
                EXPECT_FALSE(words[i].Meets(words[j]))
                    << "page " << page << ": \"" << words[i].text << "\" meets \"" << words[j].text << "\"";
        }
    }
    PdfPageImage(pdf, "LadderPrinting.page1", 1, 90);
    PdfPageImage(pdf, "LadderPrinting.page3", 3, 90);
    PdfPageImage(pdf, "LadderPrinting.page4", 4, 90);
    PdfPageImage(pdf, "LadderPrinting.page5", 5, 90);
}

TEST_F(LadderPrinting, APrinterThatCannotBeOpenedEndsTheJobBeforeDrawing) {
    FillProgram();
    bool printing = false;
    CLadderPrintout printout(PrepareLadderSheet(Doc(), Doc().PrintTitle(), View()->PrintSettings()),
                             [&printing](bool on) { printing = on; });
    printout.OnPreparePrinting();
    printout.OnBeginPrinting();
    EXPECT_TRUE(printing);
    // No page device: the document does not start and no page is drawn.
    EXPECT_FALSE(printout.OnBeginDocument(1, 5));
    EXPECT_FALSE(printout.OnPrintPage(1));
    printout.OnEndPrinting();
    EXPECT_FALSE(printing);
    EXPECT_EQ(Text(0).substr(0, 3), "I01");
}

TEST_F(LadderPrinting, ThePrintDialogStoresTheRangeAndItsPrintButtonOpensThePreview) {
    FillProgram();
    s.dialogs.Expect(ActAndPress(
        [](wxDialog& dialog) {
            SetControl(dialog, CLadderPrintDlg::kFromControl, "0");
            SetControl(dialog, CLadderPrintDlg::kToControl, "25");
            auto* blocks =
                dynamic_cast<wxCheckBox*>(dialog.FindWindow(XRCID(CLadderPrintDlg::kBlocksControl)));
            ASSERT_NE(blocks, nullptr);
            blocks->SetValue(false);
            Screenshot("LadderPrinting.print-dialog", &dialog);
        },
        XRCID(CLadderPrintDlg::kPrintButton)));
    s.Command(cmd::Print);
    s.Pump(20);
    const LadderPrintSettings& settings = View()->PrintSettings();
    EXPECT_EQ(settings.fromLine, 1);
    EXPECT_EQ(settings.toLine, 25);
    EXPECT_TRUE(settings.rangeFixed);
    EXPECT_FALSE(settings.printBlockPages);
    wxPreviewFrame* preview = Find<wxPreviewFrame>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(s.Frame().Shell().printing);
    Screenshot("LadderPrinting.preview", preview);
    preview->Close(true);
    s.Pump();
    EXPECT_FALSE(s.Frame().Shell().printing);
    // Cancel changes nothing.
    s.dialogs.Expect(ActAndPress(
        [](wxDialog& dialog) { SetControl(dialog, CLadderPrintDlg::kToControl, "7"); }, wxID_CANCEL));
    s.Command(cmd::Print);
    EXPECT_EQ(View()->PrintSettings().toLine, 25);
}

TEST_F(LadderPrinting, TheTitleDialogWritesTheTitleBlockWithoutModifyingTheProject) {
    Doc().SetModifiedFlag(false);
    s.dialogs.Expect(ActAndPress(
        [](wxDialog& dialog) {
            SetControl(dialog, CLadderTitleDlg::kTextControls[PrintTitleBlock::Title], "Förderband 3 输送带");
            SetControl(dialog, CLadderTitleDlg::kTextControls[PrintTitleBlock::Date], "2026-12-13");
            Screenshot("LadderPrinting.title-dialog", &dialog);
        },
        wxID_OK));
    s.Command(ladder::PrintTitle);
    EXPECT_EQ(Doc().PrintTitle().Text(PrintTitleBlock::Title), "Förderband 3 输送带");
    EXPECT_EQ(Doc().PrintTitle().Text(PrintTitleBlock::Date), "2026-12-13");
    EXPECT_FALSE(Doc().IsModified());
}

TEST_F(LadderPrinting, FindMovesTheCursorAndFindAllListsTheCells) {
    FillProgram();
    s.Command(ladder::Find);
    s.Pump();
    CFindDlg* find = View()->FindDialog();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(find->IsShown());
    EXPECT_FALSE(find->ResultList()->IsShown()) << "small until find all";
    SetControl(*find, CFindDlg::kElementText, "I1");
    find->FindNext();
    const LadderCellPos first = View()->Editor().Cursor();
    EXPECT_EQ(Text(Doc().Ladder().ProgramLineOf(first.line)).substr(static_cast<size_t>(first.column) * 2, 3),
              "I01");
    Screenshot("LadderPrinting.find", find);
    find->FindAll();
    s.Pump();
    ASSERT_TRUE(find->ResultList()->IsShown());
    ASSERT_GT(find->ResultList()->GetItemCount(), 1);
    EXPECT_EQ(find->ResultList()->GetItemCount(), static_cast<int>(find->Results().size()));
    EXPECT_EQ(Std(find->ResultList()->GetItemText(0, 1)), "I01");
    Screenshot("LadderPrinting.find-all", find);
    // A click on the last row puts the cursor on its cell.
    const long last = find->ResultList()->GetItemCount() - 1;
    find->ResultList()->EnsureVisible(last);
    s.Pump();
    wxRect rect;
    ASSERT_TRUE(find->ResultList()->GetItemRect(last, rect));
    EXPECT_EQ(find->ResultList()->HitTestCell(rect.GetPosition() + wxPoint(2, 2)), last);
    find->GoToResult(last);
    EXPECT_EQ(View()->Editor().Cursor().line, find->Results().back().displayLine);
    // By symbol: the element whose note is the text.
    Choose(*find, CFindDlg::kBySymbol);
    EXPECT_FALSE(find->FindWindow(XRCID(CFindDlg::kElementText))->IsEnabled());
    SetControl(*find, CFindDlg::kSymbolText, "Start");
    View()->ShowCursorAt({6, 0});
    find->FindNext();
    EXPECT_EQ(View()->Editor().Cursor(), (LadderCellPos{0, 7})) << "I01 of program line 6";
    Choose(*find, CFindDlg::kByElement);
    // Nothing found: the message, and the cursor stays.
    const LadderCellPos before = View()->Editor().Cursor();
    s.dialogs.Expect(AnswerErrorDialog());
    SetControl(*find, CFindDlg::kElementText, "i6");
    find->FindNext();
    ASSERT_EQ(s.dialogs.texts.size(), 1u);
    EXPECT_NE(s.dialogs.texts[0].find("i6"), std::string::npos);
    EXPECT_EQ(View()->Editor().Cursor(), before);
}

TEST_F(LadderPrinting, ReplaceAsksAndRefusesAUsedCoil) {
    Doc().Ladder().SetLine(0, [] {
        LadderLine line = LadderLine::Fresh();
        std::memcpy(line.bytes.data(), "I01 I02     \x07T01", 16);
        return line;
    }());
    Doc().Ladder().SetLine(1, [] {
        LadderLine line = LadderLine::Fresh();
        std::memcpy(line.bytes.data(), "I01         \x07T02", 16);
        return line;
    }());
    View()->ProgramChanged();
    Doc().SetModifiedFlag(false);
    s.Command(ladder::Replace);
    s.Pump();
    auto* replace = Find<CReplaceDlg>();
    ASSERT_NE(replace, nullptr);
    SetControl(*replace, CReplaceDlg::kFindText, "T1");
    SetControl(*replace, CReplaceDlg::kNewText, "T2");
    Screenshot("LadderPrinting.replace", replace);
    // Replace T01 by T02? Yes; then the refusal: T02 is a coil already.
    std::vector<std::string> asked;
    const auto question = [&asked](const std::string& name) {
        return [&asked, name](wxDialog& dialog) {
            auto* message = dynamic_cast<CMessageDlg*>(&dialog);
            ASSERT_NE(message, nullptr) << "expected a question";
            asked.push_back(Std(message->m_strText));
            Screenshot(name, &dialog);
        };
    };
    s.dialogs.Expect(ActAndPress(question("LadderPrinting.replace-question"), wxID_OK));
    s.dialogs.Expect(ActAndPress(question("LadderPrinting.replace-refused"), wxID_CANCEL));
    replace->Next();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "Replace T1 with T2?");
    EXPECT_NE(asked[1].find("T02\nThis function-block coil"), std::string::npos) << asked[1];
    EXPECT_EQ(Text(0).substr(12), "\x07T01");
    EXPECT_FALSE(Doc().IsModified());
    // Every I01 to I03 in one go, with one question.
    SetControl(*replace, CReplaceDlg::kFindText, "I1");
    SetControl(*replace, CReplaceDlg::kNewText, "I03");
    Choose(*replace, CReplaceDlg::kAll);
    s.dialogs.Expect(AnswerYes());
    replace->ReplaceAll();
    EXPECT_EQ(Text(0).substr(0, 3), "I03");
    EXPECT_EQ(Text(1).substr(0, 3), "I03");
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(View()->Editor().CanUndo());
}

}  // namespace
