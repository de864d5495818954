// The element editor as the user meets it: opened from the ladder view on a
// coil, its pages filled and checked, OK storing into the program.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <cstring>

#include "gui_session.h"
#include "q730/document/q730_doc.h"
#include "q730/ladder/block_live_values.h"
#include "q730/ladder/elem_note.h"
#include "q730/ladder/ladder_geometry.h"
#include "q730/ladder/ui/block_pages.h"
#include "q730/ladder/ui/element_edit_dlg.h"
#include "q730/ladder/ui/element_pages.h"
#include "q730/ladder/ui/ladder_dialogs.h"
#include "q730/ladder/ui/plc_canvas.h"
#include "q730/ladder/ui/plc_view.h"
#include "q730/ladder/ui/symbol_list_dlg.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/model_select_dlg.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/pages/ui/validated_edit.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"
#include "support/gui/user_input.h"
#include "support/ladder_samples.h"

using namespace q730;

namespace {

// The message box of a refused OK: its title is kept, OK pressed.
ScriptedDialogs::Answer AnswerMessage(std::vector<std::string>& said) {
    // The answer keeps a reference to the vector, so the vector has to outlive the queued answer.
    return [&said](wxDialog* dialog) {
        said.push_back(Std(dialog->GetTitle()));
        return static_cast<int>(wxID_OK);
    };
}

// Each test starts the program with a blank ladder project, writes ladder lines straight into it,
// and opens the element editor by a double-click on a coil. The steps given to EditCoil run inside
// the modal editor, where they work the controls of the current page; after it has closed, the
// tests read the program's bytes and block records to see what OK stored.
class ElementEditor : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.Start());
        // The answer is queued first because the command opens the model dialog and goes on only
        // after that is answered.
        s.dialogs.Expect(AnswerModelSelect(0, CModelSelectDlg::kLadderProject));
        s.Command(cmd::FileNew);
        ASSERT_NE(View(), nullptr);
    }
    CPlcView* View() { return s.Frame().GetPlcView(); }
    LadderProgram& Program() { return s.Frame().Document()->Core().Ladder(); }
    // The array type accepts exactly 16 characters and the terminator, so a line of the wrong
    // length does not compile. The bytes go in behind the view's back, hence the call to
    // ProgramChanged.
    void SetLine(int line, const char (&text)[17]) {
        std::memcpy(Program().LineBytes(line).data(), text, LadderLine::Size);
        View()->ProgramChanged();
    }
    std::string Coil(int line) {
        // The coil is the end of the line, from byte 12: one byte for its type and three for the
        // element, as in 0x07 and Q01, or four letters such as AS01.
        const auto bytes = Program().LineBytes(line);
        return std::string(bytes.begin() + 12, bytes.end());
    }
    // The user double-clicks the coil of a line; the editor runs `act` once
    // it is on screen, then the button is pressed.
    // `then` answers the dialogs that the editor opens in turn.
    void EditCoil(int line, std::function<void(CElementEditDlg&)> act, int button = wxID_OK,
                  std::vector<ScriptedDialogs::Answer> then = {}) {
        // Everything is queued before the double-click, the editor's answer first, because the
        // editor is modal and the dialogs it opens come up while its steps still run.
        s.dialogs.Expect(ActAndPress(
            [act](wxDialog& dialog) {
                auto* editor = dynamic_cast<CElementEditDlg*>(&dialog);
                ASSERT_NE(editor, nullptr) << "expected the element editor";
                act(*editor);
            },
            button));
        for (auto& answer : then) s.dialogs.Expect(std::move(answer));
        DoubleClickCoil(line);
        // An answer left in the queue means that an expected dialog never opened.
        EXPECT_EQ(s.dialogs.Pending(), 0u);
    }
    void DoubleClickCoil(int line) {
        CPlcCanvas& canvas = *View()->Canvas();
        const LadderPoint point = CellPoint({kCoilColumn, line}, canvas.Origin());
        wxMouseEvent click(wxEVT_LEFT_DCLICK);
        // CellPoint gives a place in the whole drawing, while a mouse event carries a place in the
        // window, so the scroll offset is taken off.
        click.SetPosition(canvas.CalcScrolledPosition(wxPoint(point.x, point.y)));
        click.SetEventObject(&canvas);
        canvas.ProcessWindowEvent(click);
        s.Pump(3);
    }
    static void Choose(wxChoice* list, int index) {
        // SetSelection sends no event, so the choice event is sent by hand; without it the page
        // would not react as it does to a user's choice.
        list->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, list->GetId());
        event.SetInt(index);
        event.SetEventObject(list);
        list->ProcessWindowEvent(event);
    }
    // Typing into an edit: its text and caret as after the key.
    static void Type(wxTextCtrl* edit, const wxString& text, long caret = -1) {
        // SetValue sends a text event of its own, but with the caret not yet placed. The event
        // sent below lets the page's check see the text with the caret where the key would have
        // left it. A caret of -1 leaves it alone.
        edit->SetValue(text);
        if (caret >= 0) edit->SetInsertionPoint(caret);
        wxCommandEvent event(wxEVT_TEXT, edit->GetId());
        event.SetEventObject(edit);
        edit->ProcessWindowEvent(event);
    }
    void Shot(const std::string& name, wxWindow& dialog) {
        s.Pump(5);
        Screenshot("ElementEditor." + name, &dialog);
    }

    GuiSession s;
};

TEST_F(ElementEditor, OutputPageStoresNumberAndTheCoilTypeClickedLast) {
    SetLine(0, "I01-        \x07Q01");
    EditCoil(0, [this](CElementEditDlg& dlg) {
        EXPECT_EQ(dlg.m_tab->GetSelection(), 0);
        auto* page = dynamic_cast<CCoilOutputPage*>(dlg.CurrentPage());
        ASSERT_NE(page, nullptr);
        Shot("q-page", dlg);
        Choose(page->NumberList(), 1);
        // The coil type is clicked after the number: OK still takes it.
        XRCCTRL(*page, "IDC_COIL_SET", wxRadioButton)->SetValue(true);
    });
    // List item 1 is the second output, Q02, and the type byte has gone from 0x07 to 0xE2.
    EXPECT_EQ(Coil(0), "\xE2Q02");
}

TEST_F(ElementEditor, RelayPageAndTheEmptyTab) {
    SetLine(0, "I01-        PM0C");
    SetLine(1, "I02-        \x07M01");
    EditCoil(0, [this](CElementEditDlg& dlg) {
        auto* page = dynamic_cast<CCoilTypePage*>(dlg.CurrentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Std(page->NumberList()->GetStringSelection()), "0C");
        EXPECT_TRUE(XRCCTRL(*page, "IDC_COIL_PULSE", wxRadioButton)->GetValue());
        Shot("m-page", dlg);
    });
    // OK without an edit writes the same four bytes back, with the relay number still in
    // hexadecimal.
    EXPECT_EQ(Coil(0), "PM0C");
    EditCoil(1, [this](CElementEditDlg& dlg) {
        // Tab 8 has no page behind it. OK on it clears the coil, so the four bytes of M01 become
        // spaces.
        dlg.SelectTab(8);
        EXPECT_EQ(dlg.CurrentPage(), nullptr);
        Shot("empty-tab", dlg);
    });
    EXPECT_EQ(Coil(1), "    ");
}

TEST_F(ElementEditor, AsPageEditsOperandsAndRefusesABlockInUse) {
    SetLine(0, "I01-        AS01");
    SetLine(1, "I02-        AS02");
    std::vector<std::string> said;
    EditCoil(0,
             [this](CElementEditDlg& dlg) {
                 auto* page = dynamic_cast<CAsBlockDlg*>(dlg.CurrentPage());
                 ASSERT_NE(page, nullptr);
                 auto& v1 = page->m_operands[0];
                 auto& v2 = page->m_operands[1];
                 // AS02 belongs to another line: OK names it and the editor stays.
                 Choose(page->NumberList(), 1);
                 Type(v1.value, "00123");
                 ClickButton(dlg, wxID_OK);
                 // The refused OK has shown its message, answered from the queue, and left the
                 // editor open for the steps that follow.
                 EXPECT_TRUE(dlg.IsModal());
                 // Back to AS01: the edits made on AS02 are gone.
                 Choose(page->NumberList(), 0);
                 // "T" for V2: element 1, its phase radios enabled.
                 Choose(v2.type, 1);
                 s.Pump(2);
                 EXPECT_EQ(Std(v2.number->GetValue()), "01");
                 EXPECT_TRUE(v2.on->IsEnabled());
                 // The caret stands after the typed digit, as it would for a user. 9 is refused
                 // and the field goes back to 01, while 5 is taken below.
                 Type(v2.number, "9", 1);
                 EXPECT_EQ(Std(v2.number->GetValue()), "01");
                 Type(v2.number, "5", 1);
                 // 70000 is more than the 65535 that the constant can hold, so the field falls
                 // back to zero; 65535 itself is taken.
                 Type(v1.value, "70000");
                 EXPECT_EQ(Std(v1.value->GetValue()), "00000");
                 Type(v1.value, "65535");
                 Choose(page->m_outputKind, 1);
                 EXPECT_EQ(Std(page->m_outputNumber->GetValue()), "01");
                 Shot("as-page", dlg);
             },
             wxID_OK, {AnswerMessage(said)});
    // The message's text (naming AS02) is the core's; here it is shown once.
    ASSERT_EQ(said.size(), 1u);
    const AsBlock as1 = Program().As(1);
    // The operand's type is in x, 0x20 for T, and the number of the timer in y.
    EXPECT_EQ(as1.V2().x, 0x20);
    EXPECT_EQ(as1.V2().y, 5);
    EXPECT_EQ(as1.V1().ConstantValue(), 65535);
    EXPECT_EQ(as1.OutputKind(), 1);
    EXPECT_EQ(as1.OutputNumber(), 1);
    // The 123 typed while AS02 was selected has not reached block 2, which still holds zero.
    EXPECT_EQ(Program().As(2).V1().ConstantValue(), 0);
    EXPECT_EQ(Coil(0), "AS01");
}

TEST_F(ElementEditor, MdPageRefusesADivisorOfZeroAndEscapeStoresNothing) {
    SetLine(0, "I01-        MD04");
    EditCoil(0, [this](CElementEditDlg& dlg) {
        auto* page = dynamic_cast<CMdBlockPage*>(dlg.CurrentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Std(page->NumberList()->GetStringSelection()), "04");
        // The page corrects a zero divisor to 1 as soon as it is typed, so OK has nothing to
        // refuse and V3 is stored as 1.
        Type(page->m_operands[2].value, "0");
        EXPECT_EQ(Std(page->m_operands[2].value->GetValue()), "00001");
        Type(page->m_operands[0].value, "00250");
        Shot("md-page", dlg);
    });
    EXPECT_EQ(Program().Md(4).V1().ConstantValue(), 250);
    EXPECT_EQ(Program().Md(4).V3().ConstantValue(), 1);
    // Escape from a page cancels the editor: nothing is stored.
    EditCoil(0, [](CElementEditDlg& dlg) {
        auto* page = dynamic_cast<CMdBlockPage*>(dlg.CurrentPage());
        ASSERT_NE(page, nullptr);
        Type(page->m_operands[0].value, "00999");
        // The key is sent to the edit, not to the dialog, because that is where the focus would be
        // when a user presses Escape in a field.
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(page->m_operands[0].value);
        page->m_operands[0].value->ProcessWindowEvent(escape);
        EXPECT_FALSE(dlg.IsModal());
    });
    EXPECT_EQ(Program().Md(4).V1().ConstantValue(), 250);
}

}  // namespace

namespace {

// Sends the key straight to the window's handlers. No character is typed by it, so texts are set
// separately with SetValue.
void PressOn(wxWindow* window, int code) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = code;
    key.SetEventObject(window);
    window->ProcessWindowEvent(key);
}

TEST_F(ElementEditor, SymbolListShowsNotesMarksAndStoresEditedNotes) {
    // The line uses the closed contact M03, the input I02 and the coil M05; these are the rows
    // that the list should mark with a star.
    SetLine(0, "m03-I02-    \x07M05");
    // Notes count from 0, so number 1 belongs to I02 and appears in row 1 of the list.
    s.Frame().Document()->Core().Notes().AddList(NoteKindI)->SetText(1, "Pump");
    s.Command(ladder::SymbolList);
    CSymbolListDlg* list = View()->SymbolList();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsShown());
    EXPECT_EQ(list->m_list->GetItemCount(), 6);
    EXPECT_EQ(Std(list->m_list->GetItemText(1, 2)), "Pump");
    EXPECT_EQ(Std(list->m_list->GetItemText(1, 3)), "*");
    Shot("symbol-list-i", *list);
    // The M relays: the closed contact M03 and the coil M05 are used.
    Choose(list->m_kind, 2);
    // The relays run from M01 to M0F in hexadecimal, which makes 15 rows. Row 14 is M0F, rows 2
    // and 4 are the used M03 and M05, and row 3 is the unused M04.
    ASSERT_EQ(list->m_list->GetItemCount(), 15);
    EXPECT_EQ(Std(list->m_list->GetItemText(14, 1)), "M0F");
    EXPECT_EQ(Std(list->m_list->GetItemText(2, 3)), "*");
    EXPECT_EQ(Std(list->m_list->GetItemText(4, 3)), "*");
    EXPECT_EQ(Std(list->m_list->GetItemText(3, 3)), "");
    Shot("symbol-list-m", *list);
    // A note typed and entered; Down moves the editor; Escape keeps the cell.
    CCellEdit* cell = list->m_list->BeginEdit(0, 2);
    ASSERT_NE(cell, nullptr);
    // Column 2 holds the notes and can be edited; column 1 holds the element names and opens no
    // editor.
    EXPECT_EQ(list->m_list->BeginEdit(0, 1), nullptr);
    cell = list->m_list->Editor();
    cell->SetValue("Start");
    PressOn(cell, WXK_RETURN);
    EXPECT_EQ(Std(list->m_list->GetItemText(0, 2)), "Start");
    // The column is made narrow so that the long text further down has room to widen the editor.
    list->m_list->SetColumnWidth(2, 40);
    PressOn(cell, WXK_DOWN);
    // The editor moves once the list has handled the key and the old editor's end.
    s.PumpUntil([&] { return list->m_list->Editor() && list->m_list->Editor()->Row() == 1; });
    cell = list->m_list->Editor();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Row(), 1);
    // A text wider than the cell widens the editor, never past the list.
    const int narrow = cell->GetSize().x;
    // As many letters as the note may have, and wide ones, so that the text cannot fit in the 40
    // pixels of the column.
    cell->SetValue(wxString('W', static_cast<size_t>(list->m_list->m_nLimit)));
    EXPECT_GT(cell->GetSize().x, narrow);
    EXPECT_LE(cell->GetPosition().x + cell->GetSize().x, list->m_list->GetClientSize().x);
    cell->SetValue("lost");
    PressOn(cell, WXK_ESCAPE);
    s.Pump(2);
    // Escape drops the typed text, so the cell of row 1 is as empty as before.
    EXPECT_EQ(Std(list->m_list->GetItemText(1, 2)), "");
    // Scrolling the list ends an open editor with its text in the cell.
    cell = list->m_list->BeginEdit(2, 2);
    ASSERT_NE(cell, nullptr);
    cell->SetValue("kept");
    wxScrollWinEvent scroll(wxEVT_SCROLLWIN_LINEDOWN, 0, wxVERTICAL);
    scroll.SetEventObject(list->m_list);
    list->m_list->ProcessWindowEvent(scroll);
    s.Pump(3);
    EXPECT_EQ(list->m_list->Editor(), nullptr);
    EXPECT_EQ(Std(list->m_list->GetItemText(2, 2)), "kept");
    // Confirm with symbols chosen: the notes are stored and the view shows notes only.
    list->m_notes->SetValue(true);
    ClickButton(*list, XRCID(CSymbolListDlg::kConfirmControl));
    s.Pump(2);
    EXPECT_FALSE(list->IsShown());
    // Row 0 of the relays is M01. The note typed there reaches the document only now, with
    // Confirm.
    EXPECT_EQ(s.Frame().Document()->Core().Notes().GetNoteText("M01"), "Start");
    EXPECT_FALSE(View()->Options().elementNames);
    EXPECT_TRUE(View()->Options().elementNotes);
    // Shown again: the choice of the view is checked; the command hides it.
    s.Command(ladder::SymbolList);
    EXPECT_TRUE(list->m_notes->GetValue());
    // On screen before the command hides it: the toolkit takes a window's late
    // map as shown again.
    EXPECT_TRUE(
        user_input::WaitFor([&] { return user_input::Observe(*list).mapped; }, "the symbol list to show"));
    user_input::HandleEventsSent();
    s.Command(ladder::SymbolList);
    EXPECT_FALSE(list->IsShown());
}

}  // namespace

namespace {

TEST_F(ElementEditor, CounterPageModePresetAndContacts) {
    // The literal is in two parts because a hexadecimal escape takes in every hex digit that
    // follows it: joined, the C, 0 and 1 would become part of the escape. Names that begin with Q,
    // M, G or T need no such split.
    SetLine(0,
            "I01-        \x07"
            "C01");
    EditCoil(0, [this](CElementEditDlg& dlg) {
        auto* page = dynamic_cast<CCounterBlockDlg*>(dlg.CurrentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_mode->GetSelection(), 0);
        EXPECT_FALSE(page->m_contacts[1].number->IsEnabled());
        // The mode comes first, since the reset contact is disabled in the mode the page opens
        // with. Item 2 of this list is stored as mode 3.
        Choose(page->m_mode, 2);
        auto& preset = page->m_operands[0];
        Choose(preset.type, 4);  // AS
        s.Pump(2);
        EXPECT_EQ(Std(preset.number->GetValue()), "01");
        Type(preset.number, "5", 1);
        EXPECT_EQ(Std(preset.number->GetValue()), "01");
        Type(preset.number, "3", 1);
        auto& reset = page->m_contacts[1];
        Choose(reset.letter, 3);  // M
        EXPECT_EQ(Std(reset.number->GetValue()), "01");
        // Relay numbers are hexadecimal: 10 would be 16, past the last relay 0F, so the field goes
        // back to 01. 0F is taken and stored as 15.
        Type(reset.number, "10", 2);
        EXPECT_EQ(Std(reset.number->GetValue()), "01");
        Type(reset.number, "0F", 2);
        Shot("c-page", dlg);
    });
    const CounterBlock c = Program().Counter(1);
    EXPECT_EQ(c.Mode(), 3);
    // For an AS operand the typed 3 goes into z, and y holds 1. This differs from a T operand,
    // whose number is stored in y.
    EXPECT_EQ(c.Preset().x, 0xA0);
    EXPECT_EQ(c.Preset().y, 1);
    EXPECT_EQ(c.Preset().z, 3);
    EXPECT_EQ(c.ResetContact().letter, 'M');
    EXPECT_EQ(c.ResetContact().number, 15);
}

TEST_F(ElementEditor, DriveControlPageFrequenciesTimesAndAnalogValues) {
    // Split for the same reason as the counter's line: F is a hex digit too.
    SetLine(0,
            "I01-        \x07"
            "F02");
    EditCoil(0, [this](CElementEditDlg& dlg) {
        auto* page = dynamic_cast<CInverterBlockDlg*>(dlg.CurrentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(Std(page->NumberList()->GetStringSelection()), "02");
        auto& f1 = page->m_operands[0];
        // The highest frequency is 650.00. One hundredth more sends the field back to zero, while
        // 650.00 is stored in hundredths as 65000, which still fits in 16 bits.
        Type(f1.value, "650.01");
        EXPECT_EQ(Std(f1.value->GetValue()), "000.00");
        Type(f1.value, "650.00");
        auto& f2 = page->m_operands[1];
        Choose(f2.type, 1);  // V: V3
        s.Pump(2);
        EXPECT_EQ(Std(f2.number->GetValue()), "03");
        // 06 is refused and the field returns to its starting 03; 08 is taken. The register number
        // is the low digit of the stored type byte, so V8 gives 0xD8.
        Type(f2.number, "06", 2);
        EXPECT_EQ(Std(f2.number->GetValue()), "03");
        Type(f2.number, "08", 2);
        auto& accel = page->m_constants[0];
        // An acceleration time of zero is refused and goes back to 5.0. Times are stored in
        // tenths: 3600.0 becomes 36000, and the untouched deceleration time of 5.0 reads 50.
        Type(accel.value, "0000.0");
        EXPECT_EQ(Std(accel.value->GetValue()), "0005.0");
        Type(accel.value, "3600.0");
        Shot("f-page", dlg);
    });
    const InverterBlock f = Program().Inverter(2);
    EXPECT_EQ(f.Frequency1().ConstantValue(), 65000);
    EXPECT_EQ(f.Frequency2().x, 0xD8);
    EXPECT_EQ(f.AccelTime(), 36000);
    EXPECT_EQ(f.DecelTime(), 50);
}

TEST_F(ElementEditor, ComparatorPageLimitsFollowTheMode) {
    SetLine(0, "I01-        \x07G01");
    EditCoil(0, [this](CElementEditDlg& dlg) {
        auto* page = dynamic_cast<CComparatorBlockDlg*>(dlg.CurrentPage());
        ASSERT_NE(page, nullptr);
        auto& upper = page->m_operands[1];
        auto& lower = page->m_operands[2];
        // Mode 1 compares with the lower limit only.
        EXPECT_FALSE(upper.value->IsEnabled());
        EXPECT_TRUE(lower.value->IsEnabled());
        // Item 2 is stored as mode 3, in which both limits are used and so both can be edited.
        Choose(page->m_mode, 2);
        EXPECT_TRUE(upper.value->IsEnabled());
        // The two limits have ranges one hundredth apart. The upper one takes 650.00 and falls
        // back to 000.01, the lower one stops at 649.99 and falls back to 000.00.
        Type(upper.value, "650.01");
        EXPECT_EQ(Std(upper.value->GetValue()), "000.01");
        Type(upper.value, "650.00");
        Type(lower.value, "650.00");
        EXPECT_EQ(Std(lower.value->GetValue()), "000.00");
        Type(lower.value, "649.99");
        auto& value = page->m_operands[0];
        Choose(value.type, 2);  // V
        s.Pump(2);
        // V8 is refused here, although the drive control page takes it. V7 is the number that
        // passes, stored as 0xD7.
        Type(value.number, "08", 2);
        EXPECT_EQ(Std(value.number->GetValue()), "01");
        Type(value.number, "07", 2);
        Shot("g-page", dlg);
    });
    const ComparatorBlock g = Program().Comparator(1);
    EXPECT_EQ(g.Mode(), 3);
    EXPECT_EQ(g.UpperLimit().ConstantValue(), 65000);
    EXPECT_EQ(g.LowerLimit().ConstantValue(), 64999);
    EXPECT_EQ(g.CompareValue().x, 0xD7);
}

}  // namespace

namespace {

TEST_F(ElementEditor, TimerPageModesBasesAndPresets) {
    SetLine(0, "I01-        \x07T02");
    EditCoil(0, [this](CElementEditDlg& dlg) {
        auto* page = dynamic_cast<CFunctionBlockPage*>(dlg.CurrentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->m_mode->GetSelection(), 1);
        EXPECT_FALSE(page->m_contacts[0].letter->IsEnabled());
        auto& preset1 = page->m_operands[0];
        // Base 0.1 s: the preset counts tenths.
        Type(preset1.value, "12.5");
        // The list position is the stored mode here, so item 7 gives mode 7, unlike on the counter
        // and comparator pages, where item 2 gives mode 3.
        Choose(page->m_mode, 7);
        EXPECT_TRUE(page->m_base2->IsShown());
        Choose(page->m_base2, 2);
        // Each preset and current value carries the unit of its time base.
        const auto unit = [page](const char* name) {
            auto* label = dynamic_cast<wxStaticText*>(page->FindWindow(name));
            return label ? Std(label->GetLabel()) : std::string("(none)");
        };
        EXPECT_EQ(unit("IDC_PRESET1_UNIT"), "SEC");
        EXPECT_EQ(unit("IDC_CURRENT_UNIT"), "SEC");
        EXPECT_EQ(unit("IDC_PRESET2_UNIT"), "MIN");
        EXPECT_EQ(unit("IDC_CURRENT2_UNIT"), "MIN");
        Shot("t-page-mode7", dlg);
        EXPECT_EQ(Std(preset1.value->GetValue()), "012.5");
    });
    const TimerBlock t2 = Program().Timer(2);
    EXPECT_EQ(t2.Mode(), 7);
    // The preset is stored as decimal digits, two to a byte: 12.5 seconds are 125 tenths, written
    // 01 25.
    EXPECT_EQ(t2.bytes[2], 0x01);
    EXPECT_EQ(t2.bytes[3], 0x25);
    EXPECT_EQ(t2.bytes[7], 0x73);
    SetLine(1, "I02-        \x07T03");
    EditCoil(1, [this](CElementEditDlg& dlg) {
        auto* page = dynamic_cast<CFunctionBlockPage*>(dlg.CurrentPage());
        ASSERT_NE(page, nullptr);
        auto& preset1 = page->m_operands[0];
        Choose(preset1.type, 4);  // AS: AS1
        s.Pump(2);
        Type(preset1.number, "5", 1);
        EXPECT_EQ(Std(preset1.number->GetValue()), "01");
        Type(preset1.number, "3", 1);
        Choose(page->m_mode, 2);
        EXPECT_TRUE(page->m_contacts[0].letter->IsEnabled());
        Shot("t-page-reset", dlg);
    });
    const TimerBlock t3 = Program().Timer(3);
    EXPECT_EQ(t3.bytes[2], 0xA0);
    EXPECT_EQ(t3.bytes[3], 0x01);
    // The number of an AS preset has a byte of its own, 6, apart from the type in byte 2 and the
    // 01 in byte 3.
    EXPECT_EQ(t3.bytes[6], 3);
    EXPECT_EQ(t3.Mode(), 2);
}

}  // namespace

namespace {

// A running program's values as the scan engine would give them.
class RunningValues : public BlockLiveValues {
public:
    bool IsRunning() const override { return true; }
    TimerValues Timer(int) const override { return {123, 0}; }
    int Counter(int) const override { return 42; }
    ComparatorValues Comparator(int) const override { return {1234, 65000, 0}; }
    InverterValues Inverter(int) const override { return {1234, 5000}; }
    AsMdValues As(int) const override { return {7, 1, 2, 3}; }
    AsMdValues Md(int) const override { return {8, 4, 5, 6}; }
    bool ElementOn(int, int number) const override { return number == 2; }
};

TEST(ElementEditorRunning, PagesShowLiveValuesAndTakeNoInput) {
    GuiSession s;
    ASSERT_TRUE(s.Start());
    LadderProgram program;
    program.Blank();
    RunningValues live;
    struct Case {
        int page;
        const char* control;
        const char* shown;
    };
    // Each page puts the point where its unit needs it: the comparator's 1234 reads 012.34, the
    // timer's 123 reads 012.3, and the counter and AS values are padded to five digits. An empty
    // control name skips this check.
    const Case cases[] = {{ToolG, "IDC_CURRENT", "012.34"}, {ToolC, "IDC_CURRENT", "00042"},
                          {ToolAs, "IDC_CURRENT", "00007"}, {ToolF, "", ""},
                          {ToolT, "IDC_CURRENT", "012.3"},  {ToolQ, "", ""}};
    for (const Case& c : cases) {
        // The dialog is shown without being modal, so the loop can look at its controls and go on
        // to the next page.
        CElementEditDlg dlg(&s.Frame(), program, &live);
        dlg.m_edit.page = c.page;
        const auto blocks = program.Range(LadderProgram::BlockRegionStart, LadderProgram::BlockRegionSize);
        // The editor works on its own copy of the block region. The copy and the page number have
        // to be in place before Show, which fills the page from them.
        std::copy(blocks.begin(), blocks.end(), dlg.m_edit.blocks.begin());
        dlg.Show();
        s.Pump(5);
        CElementPage* page = dlg.CurrentPage();
        ASSERT_NE(page, nullptr) << c.page;
        EXPECT_FALSE(page->NumberList()->IsEnabled()) << c.page;
        if (*c.control) {
            auto* value = Named<wxTextCtrl>(*page, c.control);
            ASSERT_NE(value, nullptr) << c.page;
            EXPECT_EQ(Std(value->GetValue()), c.shown) << c.page;
        }
        if (auto* block = dynamic_cast<CBlockPage*>(page)) {
            for (auto& row : block->m_operands) {
                // Not every operand row has a value field, but each has a type list.
                if (row.value) {
                    EXPECT_FALSE(row.value->IsEnabled()) << c.page;
                }
                EXPECT_FALSE(row.type->IsEnabled()) << c.page;
            }
        }
        if (c.page == ToolF) {
            auto* f = dynamic_cast<CInverterBlockDlg*>(page);
            EXPECT_EQ(Std(f->m_operands[0].value->GetValue()), "012.34");
            Screenshot("ElementEditor.f-page-running", &dlg);
        }
        dlg.Hide();
    }
}

}  // namespace

namespace {

TEST(ElementEditorRecords, OddRecordsAreShownAndLeftAsTheyAre) {
    GuiSession s;
    ASSERT_TRUE(s.Start());
    LadderProgram program;
    program.Blank();
    // Mode 9 and base 5, an unknown reset letter, a reference to T0; a counter
    // mode 0 with a contact letter 'Z'; an AS operand of kind 9; a comparator mode 7.
    SetRecordBytes(program, BlockRecordStart<TimerBlock>(1) + 1, {0x95, 0xB0, 0x00, 'Z', 3});
    SetRecordBytes(program, BlockRecordStart<CounterBlock>(1) + 1, {0x00, 0x01, 0x23, 0x45, 'Z', 9});
    SetRecordBytes(program, BlockRecordStart<AsBlock>(1) + 1, {0x90, 0x01, 0x00});
    SetRecordBytes(program, BlockRecordStart<ComparatorBlock>(1) + 1, {0x70});
    for (int page : {ToolT, ToolC, ToolAs, ToolG, ToolF, ToolMd}) {
        CElementEditDlg dlg(&s.Frame(), program, nullptr);
        dlg.m_edit.page = page;
        const auto blocks = program.Range(LadderProgram::BlockRegionStart, LadderProgram::BlockRegionSize);
        std::copy(blocks.begin(), blocks.end(), dlg.m_edit.blocks.begin());
        // The copy is taken before Show, so a change made while a page merely fills its controls
        // is caught as well as one made by storing.
        const auto before = dlg.m_edit.blocks;
        dlg.Show();
        s.Pump(3);
        ASSERT_NE(dlg.CurrentPage(), nullptr) << page;
        ASSERT_TRUE(dlg.CheckAndStore()) << page;
        // The whole region is compared, not just the record on the page, so a byte that strays
        // into another block also fails the test.
        EXPECT_TRUE(dlg.m_edit.blocks == before) << page;
        dlg.Hide();
    }
}

}  // namespace
