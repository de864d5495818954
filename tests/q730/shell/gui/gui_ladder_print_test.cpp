// The ladder view's printout rendered to PostScript and PDF, its print and
// title dialogs opened from their commands, and the find and replace dialogs
// driven as a user drives them.
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/listctrl.h>
#include <wx/print.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>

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
#include "support/gui/user_input.h"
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

// A sheet of one page: the texts of a page of `sheet`, its lines and
// ellipses, or nothing, each where the page has it.
enum class PagePart { Texts, Rules, Nothing };
PrintSheet PartOfPage(const PrintSheet& sheet, size_t page, PagePart part) {
    PrintSheet one = sheet;
    one.pages.assign(1, PrintPage{});
    for (const PrintItem& item : sheet.pages[page].items) {
        const bool text = item.kind == PrintItem::Kind::Text;
        if ((part == PagePart::Texts && text) || (part == PagePart::Rules && !text))
            one.pages[0].items.push_back(item);
    }
    return one;
}

// What the preview canvas shows of a one-page sheet at a zoom, drawn by the
// preview as the program's preview draws it (A4 portrait).
wxImage PreviewPicture(const PrintSheet& sheet, int zoom) {
    wxPrintDialogData data;
    data.GetPrintData().SetPaperId(wxPAPER_A4);
    data.GetPrintData().SetOrientation(wxPORTRAIT);
    auto* preview = new wxPrintPreview(new CLadderPrintout(sheet, {}), nullptr, &data);
    auto* frame = new wxPreviewFrame(preview, nullptr, "page", wxDefaultPosition, wxSize(800, 600));
    frame->Initialize();
    preview->SetZoom(zoom);
    preview->UpdatePageRendering();
    wxBitmap picture(1600, 2000);
    {
        wxMemoryDC dc(picture);
        preview->PaintPage(preview->GetCanvas(), dc);
    }
    frame->Destroy();
    return picture.ConvertToImage();
}

// The pixels where a picture differs from the blank one by more than a
// quarter of full ink in some colour.
std::vector<bool> InkOver(const wxImage& picture, const wxImage& blank) {
    const size_t count = static_cast<size_t>(picture.GetWidth()) * static_cast<size_t>(picture.GetHeight());
    std::vector<bool> ink(count);
    const unsigned char* a = picture.GetData();
    const unsigned char* b = blank.GetData();
    for (size_t i = 0; i < count; ++i)
        for (size_t c = 0; c < 3; ++c) ink[i] = ink[i] || std::abs(a[3 * i + c] - b[3 * i + c]) > 64;
    return ink;
}

// Each text pixel with a rule pixel beside it on its pixel row, `gap` pixels
// away or nearer, as "(x, y)": a text that crosses a rule or lies against its
// side.
std::vector<std::string> TextsBesideRules(const wxImage& texts, const wxImage& rules, const wxImage& blank,
                                          int gap) {
    const std::vector<bool> text = InkOver(texts, blank);
    const std::vector<bool> rule = InkOver(rules, blank);
    const int w = blank.GetWidth(), h = blank.GetHeight();
    const auto at = [w](int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(w) + x; };
    std::vector<std::string> beside;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            bool close = false;
            for (int dx = -gap; dx <= gap && text[at(x, y)] && !close; ++dx)
                close = x + dx >= 0 && x + dx < w && rule[at(x + dx, y)];
            if (close) beside.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ")");
        }
    }
    return beside;
}

// The printed page of a one-page sheet as a picture at 150 dpi: PostScript
// turned into PDF, as a printer gets it.
wxImage PrintedPicture(const PrintSheet& sheet, const TestFolder& folder, const std::string& name) {
    CLadderPrintout printout(sheet, {});
    const std::string pdf = PrintToPdf(printout, folder, name);
    if (pdf.empty()) return {};
    PdfPageImage(pdf, name, 1, 150);
    return wxImage(Wx(ScreenshotPath(name)), wxBITMAP_TYPE_PNG);
}

// The block pages with the title block, as the preview shows them at its zoom
// levels (70 % when it opens) and as they print: the preview's screen font
// has its letters rounded to whole pixels, wider than on paper, and still no
// text crosses a rule or comes within two pixels of one beside it.
//
// One rendering a case, each in a process of its own: the four together
// (each page part drawn, and compared pixel by pixel) take longer than a
// test may on a busy machine of two cores. 0 is the printed page, any other
// number the preview at that zoom.
class TextsClearOfRules : public LadderPrinting, public ::testing::WithParamInterface<int> {};

TEST_P(TextsClearOfRules, OnTheBlockPages) {
    const int zoom = GetParam();
    FillProgram();
    const PrintSheet sheet = PrepareLadderSheet(Doc(), Doc().PrintTitle(), View()->PrintSettings());
    ASSERT_EQ(sheet.pages.size(), 5u);
    const std::string what = zoom ? "the preview at " + std::to_string(zoom) + " %" : "the printed page";
    const auto render = [&](const PrintSheet& part, const std::string& name) {
        return zoom ? PreviewPicture(part, zoom)
                    : PrintedPicture(part, s.Work(), "LadderPrinting.printed-" + name);
    };
    const wxImage blank = render(PartOfPage(sheet, 0, PagePart::Nothing), "blank");
    ASSERT_TRUE(blank.IsOk()) << what << ": PostScript and ps2pdf (ghostscript) are needed";
    for (const size_t page : {3u, 4u}) {
        const std::string n = std::to_string(page + 1);
        const wxImage texts = render(PartOfPage(sheet, page, PagePart::Texts), "texts" + n);
        const wxImage rules = render(PartOfPage(sheet, page, PagePart::Rules), "rules" + n);
        const std::vector<std::string> near = TextsBesideRules(texts, rules, blank, 2);
        std::ostringstream first;
        for (size_t i = 0; i < std::min<size_t>(near.size(), 8); ++i) first << " " << near[i];
        EXPECT_TRUE(near.empty()) << "page " << n << ", " << what << ": " << near.size()
                                  << " text pixels beside a rule:" << first.str();
    }
}

INSTANTIATE_TEST_SUITE_P(Renderings, TextsClearOfRules, ::testing::Values(70, 100, 120, 0),
                         [](const ::testing::TestParamInfo<int>& rendering) {
                             return rendering.param ? "PreviewAt" + std::to_string(rendering.param)
                                                    : std::string("Printed");
                         });

// The program's own preview of the drive-control page at each zoom, for the eye.
TEST_F(LadderPrinting, ThePreviewOpensAt70PercentAndShowsTheBlockPagesAtEachZoom) {
    FillProgram();
    s.Command(cmd::PrintPreview);
    s.Pump();
    wxPreviewFrame* frame = Find<wxPreviewFrame>();
    ASSERT_NE(frame, nullptr);
    wxPreviewControlBar* bar = nullptr;
    for (wxWindow* child : frame->GetChildren())
        if (auto* found = dynamic_cast<wxPreviewControlBar*>(child)) bar = found;
    ASSERT_NE(bar, nullptr);
    wxPrintPreviewBase* preview = bar->GetPrintPreview();
    EXPECT_EQ(preview->GetZoom(), 70) << "the zoom the preview opens with";
    preview->SetCurrentPage(5);
    for (const int zoom : {70, 100, 120}) {
        bar->SetZoomControl(zoom);
        preview->SetZoom(zoom);
        s.Pump();
        Screenshot("LadderPrinting.preview-page5-" + std::to_string(zoom), frame);
    }
    frame->Close(true);
    s.Pump();
}

// The preview's Print tool, clicked through the X server, prints through
// the print dialog as the Print command does.
TEST_F(LadderPrinting, ThePreviewsPrintToolOpensThePrintDialog) {
    FillProgram();
    s.Command(cmd::PrintPreview);
    s.Pump();
    wxPreviewFrame* frame = Find<wxPreviewFrame>();
    ASSERT_NE(frame, nullptr);
    wxWindow* print = nullptr;
    for (wxWindow* child : frame->GetChildren())
        if (auto* bar = dynamic_cast<wxPreviewControlBar*>(child))
            print = bar->FindWindow(wxID_PREVIEW_PRINT);
    ASSERT_NE(print, nullptr);
    ASSERT_TRUE(user_input::WaitUntilReady(*frame));
    std::string asked;
    s.dialogs.Expect([&](wxDialog* dialog) {
        asked = Std(wxString(dialog->GetClassInfo()->GetClassName()));
        return static_cast<int>(wxID_CANCEL);
    });
    ASSERT_TRUE(user_input::Click(*print));
    EXPECT_TRUE(user_input::WaitFor([&] { return !asked.empty(); }, "the print dialog"));
    EXPECT_EQ(s.dialogs.Pending(), 0u);
    EXPECT_EQ(asked, "wxGtkPrintDialog");
    frame->Close(true);
    s.Pump();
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
