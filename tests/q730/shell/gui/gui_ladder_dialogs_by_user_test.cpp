// The ladder editor's dialogs as a user works them, the pointer and the keys
// going through the X server: the contact dialog opened by a letter key on a
// contact cell, the element editor opened by a double click on a coil, the
// comment dialog opened by the comment tool of the toolbar, and the print
// and title dialogs of the File menu. Each one takes a press of the pointer
// and a key, and what it stores shows in the program.
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <string>

#include "by_user.h"
#include "gui_session.h"
#include "q730/document/q730_doc.h"
#include "q730/ladder/element_edit.h"
#include "q730/ladder/ladder_editor.h"
#include "q730/ladder/ladder_geometry.h"
#include "q730/ladder/ladder_lines.h"
#include "q730/ladder/ladder_print.h"
#include "q730/ladder/print_title.h"
#include "q730/ladder/ui/element_edit_dlg.h"
#include "q730/ladder/ui/element_pages.h"
#include "q730/ladder/ui/ladder_dialogs.h"
#include "q730/ladder/ui/ladder_print_dlgs.h"
#include "q730/ladder/ui/plc_canvas.h"
#include "q730/ladder/ui/plc_view.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/ui/wx_text.h"
#include "support/gui/user_input.h"
#include "support/ladder_samples.h"

using namespace q730;
namespace user = user_input;

namespace {

class LadderDialogsByUser : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.StartWithLadder());
        ASSERT_TRUE(user::WaitUntilReady(s.Frame()));
    }
    CPlcView* View() { return s.Frame().GetPlcView(); }
    CQ730Doc& Doc() { return s.Frame().Document()->Core(); }
    CPlcCanvas& Canvas() { return *View()->Canvas(); }
    LadderProgram& Program() { return s.Frame().Document()->Core().Ladder(); }
    void SetLine(int line, const char (&text)[17]) {
        SetLineText(Program(), line, text);
        View()->ProgramChanged();
    }
    std::string Text(int line) {
        const auto bytes = Program().LineBytes(line);
        return std::string(bytes.begin(), bytes.end());
    }
    // Where a cell of the diagram is in the canvas's client area.
    wxPoint CellOnCanvas(int column, int line) {
        const LadderPoint point = CellPoint({column, line}, Canvas().Origin());
        return Canvas().CalcScrolledPosition(wxPoint(point.x, point.y));
    }
    // The user clicks a cell of the diagram, or clicks it twice in a row.
    // A double click sends both clicks at once: a second click sent after
    // the first was handled can come later than the toolkit's double-click
    // time on a loaded machine, and make two single clicks.
    bool ClickCell(int column, int line, bool twice = false) {
        return user::ClickAt(Canvas(), CellOnCanvas(column, line), twice ? 2 : 1);
    }
    GuiSession s;
};

// A letter key on a contact cell opens the contact dialog on that kind (with
// Shift the normally-closed contact chosen); the user clicks the other
// contact type and presses Return: the slot holds the kind, number 01 and
// the type clicked.
TEST_F(LadderDialogsByUser, ALetterKeyOpensTheContactDialogWhichTakesTheClickedType) {
    const struct {
        int key;
        int modifiers;
        const char* clicked;  // the type the user clicks
        const char* slot;     // what the slot holds then
    } cases[] = {
        {'I', wxMOD_NONE, CEditContactDlg::kClosedControl, "i01-"},
        {'Q', wxMOD_SHIFT, CEditContactDlg::kOpenControl, "Q01-"},
        {'M', wxMOD_NONE, CEditContactDlg::kClosedControl, "m01-"},
        {'T', wxMOD_SHIFT, CEditContactDlg::kOpenControl, "T01-"},
        {'C', wxMOD_NONE, CEditContactDlg::kClosedControl, "c01-"},
        {'G', wxMOD_SHIFT, CEditContactDlg::kOpenControl, "G01-"},
        {'F', wxMOD_NONE, CEditContactDlg::kClosedControl, "f01-"},
        {'D', wxMOD_SHIFT, CEditContactDlg::kOpenControl, "D---"},
    };
    int line = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.key)) + (c.modifiers ? " with Shift" : ""));
        ASSERT_TRUE(ClickCell(0, line));
        WorkDialog<CEditContactDlg>(
            s, [&] { return user::PressKey(s.Frame(), c.key, c.modifiers); },
            [&](CEditContactDlg& dialog) {
                EXPECT_EQ(std::string(1, static_cast<char>(dialog.m_slot[0])),
                          std::string(1, static_cast<char>(c.key)));
                EXPECT_EQ(dialog.m_closed->GetValue(), c.modifiers == wxMOD_SHIFT) << "Shift presets STR NOT";
                if (c.key == 'T') {
                    EXPECT_TRUE(SaveSettledScreen("LadderDialogsByUser.contact"));
                }
                auto* type = XRCCTRL(dialog, c.clicked, wxRadioButton);
                ASSERT_NE(type, nullptr);
                ASSERT_TRUE(user::Click(*type));
                ASSERT_TRUE(user::WaitFor([&] { return type->GetValue(); }, "the clicked type chosen"));
                ASSERT_TRUE(user::PressKey(dialog, WXK_RETURN));
                user::WaitFor([&] { return !dialog.IsModal(); }, "Return to close the contact dialog");
            });
        EXPECT_EQ(Text(line).substr(0, 4), c.slot);
        ++line;
    }
}

// A double click on a coil opens the element editor on the page of the
// coil's kind; a digit key typed on its number list chooses that number and
// OK, clicked, stores it in the coil. Escape leaves the coil as it was.
TEST_F(LadderDialogsByUser, ADoubleClickedCoilOpensItsPageWhichTakesANumberKey) {
    const struct {
        const char line[17];
        int page;
        const char* coil;  // after the digit 2 and OK
    } cases[] = {
        {"I01-        \x07Q01", ToolQ, "\x07Q02"},
        {"I01-        \x07M01", ToolM, "\x07M02"},
        {"I01-        \x07T01", ToolT, "\x07T02"},
        {"I01-        \x07"
         "C01",
         ToolC,
         "\x07"
         "C02"},
        {"I01-        \x07G01", ToolG, "\x07G02"},
        {"I01-        \x07"
         "F01",
         ToolF,
         "\x07"
         "F02"},
        {"I01-        AS01", ToolAs, "AS02"},
        {"I01-        MD01", ToolMd, "MD02"},
    };
    int line = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line + 12);
        SetLine(line, c.line);
        WorkDialog<CElementEditDlg>(
            s, [&] { return ClickCell(kCoilColumn, line, true); },
            [&](CElementEditDlg& dialog) {
                EXPECT_EQ(dialog.CurrentPageKind(), c.page);
                CElementPage* page = dialog.CurrentPage();
                ASSERT_NE(page, nullptr);
                wxChoice* number = page->NumberList();
                ASSERT_NE(number, nullptr);
                ASSERT_TRUE(user::PressKey(dialog, '2'));
                ASSERT_TRUE(user::WaitFor([&] { return Std(number->GetStringSelection()) == "02"; },
                                          "the number 02 chosen by its key"));
                if (c.page == ToolT) {
                    EXPECT_TRUE(SaveSettledScreen("LadderDialogsByUser.element-editor-t"));
                }
                ASSERT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_OK)));
            });
        EXPECT_EQ(Text(line).substr(12), c.coil);
        // Escape after a number key stores nothing.
        WorkDialog<CElementEditDlg>(
            s, [&] { return ClickCell(kCoilColumn, line, true); },
            [&](CElementEditDlg& dialog) {
                ASSERT_TRUE(user::PressKey(dialog, '1'));
                ASSERT_TRUE(user::WaitFor(
                    [&] { return Std(dialog.CurrentPage()->NumberList()->GetStringSelection()) == "01"; },
                    "the number 01 chosen by its key"));
                ASSERT_TRUE(user::CloseModal(dialog));
            });
        EXPECT_EQ(Text(line).substr(12), c.coil);
        ++line;
    }
}

// The comment tool of the toolbar, then a click on a line: the comment
// dialog opens; the text typed and OK clicked make a comment line above it.
TEST_F(LadderDialogsByUser, TheCommentToolOpensTheCommentDialogWhichTakesTypedText) {
    SetLine(0, "I01-        \x07Q01");
    wxAuiToolBar* bar = ToolbarWith(s.Frame(), CommandWindowId(ladder::ToolComment));
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(user::ClickTool(*bar, CommandWindowId(ladder::ToolComment)));
    ASSERT_TRUE(user::WaitFor([&] { return View()->Editor().Tool() == ToolComment; }, "the comment tool"));
    WorkDialog<CCommentDlg>(
        s, [&] { return ClickCell(0, 0); },
        [&](CCommentDlg& dialog) {
            ASSERT_TRUE(user::TypeInto(*dialog.m_edits[0], "Pump 2 on"));
            EXPECT_TRUE(SaveSettledScreen("LadderDialogsByUser.comment"));
            ASSERT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_OK)));
        });
    ASSERT_TRUE(Program().IsCommentLine(0));
    EXPECT_EQ(CommentTexts(Program(), 0)[0], "Pump 2 on");
    EXPECT_FALSE(Program().IsCommentLine(1)) << "the program line shows below the comment";
}

// File > Print in the ladder view: the block pages' box clicked off, the
// last line typed, and the dialog's Print button opens the preview of what
// was chosen; the settings are kept.
TEST_F(LadderDialogsByUser, ThePrintDialogTakesTheRangeAndOpensThePreview) {
    FromMenu<CLadderPrintDlg>(s, "File", "Print...", [&](CLadderPrintDlg& dialog) {
        auto* blocks = XRCCTRL(dialog, CLadderPrintDlg::kBlocksControl, wxCheckBox);
        auto* to = XRCCTRL(dialog, CLadderPrintDlg::kToControl, wxTextCtrl);
        ASSERT_NE(blocks, nullptr);
        ASSERT_NE(to, nullptr);
        ASSERT_TRUE(blocks->GetValue());
        ASSERT_TRUE(user::Click(*blocks));
        ASSERT_TRUE(user::WaitFor([&] { return !blocks->GetValue(); }, "the block pages' box off"));
        ASSERT_TRUE(user::TypeInto(*to, "25"));
        EXPECT_TRUE(SaveSettledScreen("LadderDialogsByUser.print-dialog"));
        ASSERT_TRUE(user::CloseModal(dialog, dialog.FindWindow(XRCID(CLadderPrintDlg::kPrintButton))));
    });
    const LadderPrintSettings& settings = View()->PrintSettings();
    EXPECT_EQ(settings.toLine, 25);
    EXPECT_TRUE(settings.rangeFixed);
    EXPECT_FALSE(settings.printBlockPages);
    WorkThePreview("LadderDialogsByUser.preview");
    EXPECT_TRUE(user::WaitFor([&] { return !s.Frame().Shell().printing; }, "the printing state to end"));
}

// File > Print Title: the title typed into its box and Return store it in
// the title block.
TEST_F(LadderDialogsByUser, TheTitleDialogTakesTheTypedTitle) {
    FromMenu<CLadderTitleDlg>(s, "File", "Print Title...", [&](CLadderTitleDlg& dialog) {
        auto* title = XRCCTRL(dialog, CLadderTitleDlg::kTextControls[PrintTitleBlock::Title], wxTextCtrl);
        ASSERT_NE(title, nullptr);
        ASSERT_TRUE(user::TypeInto(*title, "Conveyor 3"));
        EXPECT_TRUE(SaveSettledScreen("LadderDialogsByUser.title-dialog"));
        ASSERT_TRUE(user::PressKey(dialog, WXK_RETURN));
        user::WaitFor([&] { return !dialog.IsModal(); }, "Return to close the title dialog");
    });
    EXPECT_EQ(Doc().PrintTitle().Text(PrintTitleBlock::Title), "Conveyor 3");
}

}  // namespace
