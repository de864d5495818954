// The parameter list as the user meets it: every group listed and painted,
// folding with the mouse, the keys, the double click that opens a group's
// pages, and the list following the main frame's group choice.
#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "gui_session.h"
#include "q730/document/list_rows.h"
#include "q730/document/q730_doc.h"
#include "q730/pages/ui/para_group_dlg.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/pages/ui/para_page.h"
#include "shared/ui/parameter_list_ctrl.h"
#include "shared/ui/wx_text.h"
#include "support/gui/user_input.h"

using namespace q730;

namespace {

class ParameterList : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.StartWithProject(33));
        s.Frame().SetSize(1200, 800);
        s.Pump(20);
        view = s.Frame().GetParamView();
        ASSERT_NE(view, nullptr);
        list = view->List();
    }
    CQ730Doc& Doc() { return s.Frame().Document()->Core(); }
    int Header(int group) { return GroupHeaderRow(Doc().Groups(), s.Frame().Shell().groupShown, group); }
    // The screen point of a cell's middle (or of the given offset into it).
    wxPoint CellPoint(int row, int column, int dx = -1) {
        wxRect cell;
        EXPECT_TRUE(list->GetSubItemRect(row, column, cell));
        const wxPoint at(cell.x + (dx < 0 ? cell.width / 2 : dx), cell.y + cell.height / 2);
        return list->RowsWindow()->ClientToScreen(at);
    }
    // Each press is handled by the program before the test looks at what it did.
    void Click(const wxPoint& point, bool twice = false) {
        wxUIActionSimulator mouse;
        mouse.MouseMove(point);
        user_input::HandleEventsSent();
        if (twice)
            mouse.MouseDblClick();
        else
            mouse.MouseClick();
        user_input::HandleEventsSent();
    }
    void Key(int code) {
        wxUIActionSimulator keys;
        keys.Char(code);
        user_input::HandleEventsSent();
    }

    GuiSession s;
    CParameterView* view = nullptr;
    CParameterListCtrl* list = nullptr;
};

TEST_F(ParameterList, EveryGroupIsListedAndPainted) {
    EXPECT_EQ(list->GetItemCount(), 825);
    EXPECT_EQ(list->GetFirstSelectedItem(), 0);
    EXPECT_EQ(list->GetColumnCount(), 4);
    Doc().SetParamChanged(0, 1);
    Doc().SetParamChanged(0, 3);
    Doc().Groups()[0].entries[3].setValue = "a long value that the set value column cuts off at its end";
    view->UpdateGroupRows(0);
    view->SelectRow(4);
    view->FocusList();
    s.Pump(20);
    Screenshot("ParameterList.all-groups");
    // The set value column and the factory column are in sight.
    wxRect set;
    ASSERT_TRUE(list->GetSubItemRect(1, kSetColumn, set));
    EXPECT_LE(set.GetRight(), list->RowsWindow()->GetClientSize().x);
    // Every factory setting shows whole (12-50's bit fields the longest): its
    // text and the margins either side fit its column.
    wxClientDC dc(list->RowsWindow());
    dc.SetFont(list->RowsWindow()->GetFont());
    const auto& groups = Doc().Groups();
    for (size_t g = 0; g < groups.size(); ++g) {
        for (size_t k = 0; k < groups[g].entries.size(); ++k) {
            const std::string text = CellText(groups, {int(g), int(k)}, kFactoryColumn);
            EXPECT_LE(dc.GetTextExtent(Wx(text)).x + 8, list->GetColumnWidth(kFactoryColumn))
                << groups[g].entries[k].code;
        }
    }
    view->SelectRow(Header(12) + 1 + Doc().ParamIndex(12, 50));
    s.Pump(20);
    Screenshot("ParameterList.factory-12-50");
}

TEST_F(ParameterList, FoldingWithTheMouse) {
    view->FocusList();
    const int rows = list->GetItemCount();
    const int entries = static_cast<int>(Doc().Groups()[0].entries.size());
    view->SelectRow(10);
    Click(list->RowsWindow()->ClientToScreen(list->GlyphRect(0).GetPosition() + wxPoint(7, 7)));
    EXPECT_EQ(Doc().Groups()[0].collapsed, 1);
    EXPECT_EQ(list->GetItemCount(), rows - entries);
    EXPECT_EQ(Header(1), 1);
    EXPECT_EQ(list->GetFirstSelectedItem(), 0) << "the selection among the folded rows goes to the header";
    Screenshot("ParameterList.folded");
    Click(list->RowsWindow()->ClientToScreen(list->GlyphRect(0).GetPosition() + wxPoint(7, 7)));
    EXPECT_EQ(Doc().Groups()[0].collapsed, 0);
    EXPECT_EQ(list->GetItemCount(), rows);
    EXPECT_EQ(list->GetFirstSelectedItem(), 0) << "a selection above the group stays";
    // A click beside the glyph selects the header row and folds nothing.
    view->SelectRow(5);
    Click(CellPoint(0, kCodeColumn));
    EXPECT_EQ(Doc().Groups()[0].collapsed, 0);
    EXPECT_EQ(list->GetFirstSelectedItem(), 0);
}

TEST_F(ParameterList, ArrowAndPageKeysMoveTheSelectionLettersDoNot) {
    view->FocusList();
    s.Pump();
    // The selection a step expects: `selected`, plus the rows per page (as the
    // page key saw them: a busy machine may still be settling the window) times `pages`.
    const struct {
        int key;
        int selected;
        int pages;
    } steps[] = {
        {WXK_DOWN, 1, 0},  {WXK_DOWN, 2, 0}, {'A', 2, 0},      {WXK_PAGEDOWN, 2, 1}, {WXK_UP, 1, 1},
        {WXK_END, 824, 0}, {'Z', 824, 0},    {WXK_HOME, 0, 0}, {WXK_UP, 0, 0},
    };
    int page = list->GetCountPerPage();
    for (const auto& step : steps) {
        if (step.key == WXK_PAGEDOWN) page = list->GetCountPerPage();
        Key(step.key);
        EXPECT_EQ(list->GetFirstSelectedItem(), step.selected + step.pages * page) << "key " << step.key;
    }
    Key(WXK_END);
    EXPECT_GE(list->GetTopItem() + list->GetCountPerPage(), 825) << "the last row is in view";
}

TEST_F(ParameterList, DoubleClickOpensTheGroupPageOfAParameter) {
    std::vector<std::pair<int, int>> opened;
    view->SetGroupPageOpener([&](int group, int startRow) {
        opened.emplace_back(group, startRow);
        return true;
    });
    Doc().SetModifiedFlag(false);
    const int third = Header(5) + 3;
    view->SelectRow(third);
    view->FocusList();
    s.Pump(10);
    Click(CellPoint(third, kCodeColumn), true);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], std::make_pair(5, 2));
    EXPECT_TRUE(s.Frame().Document()->IsModified());
    Click(CellPoint(Header(5), kCodeColumn), true);
    Click(CellPoint(third, kGlyphColumn), true);
    EXPECT_EQ(opened.size(), 1u) << "nothing from a header row or the glyph column";
}

// A refused OK shows where: the user double-clicks 00-20 in the list, types
// a value below its range on the group dialog's third tab, shows the first
// tab, presses OK with the pointer and Enter on the message; the cursor is
// then in that box, on its tab, with its text selected, so that the next
// value typed replaces it.
TEST_F(ParameterList, ARefusedOkPutsTheCursorInTheRefusedBox) {
    namespace user = user_input;
    const int row = Header(0) + 21;
    view->SelectRow(row);
    view->FocusList();
    s.Pump(10);
    s.dialogs.Expect([&](wxDialog* shown) {
        auto* dialog = dynamic_cast<CParaGroupDlg*>(shown);
        EXPECT_NE(dialog, nullptr) << "expected the group dialog";
        if (!dialog) return static_cast<int>(wxID_CANCEL);
        // The user's steps; a step that fails leaves the dialog to Cancel.
        const auto steps = [&, dialog] {
            ASSERT_TRUE(user::WaitUntilReady(*dialog));
            EXPECT_EQ(dialog->Tabs()->GetSelection(), 2);
            auto* edit = dynamic_cast<wxTextCtrl*>(dialog->Page(2)->Control(1079));
            ASSERT_NE(edit, nullptr);
            const auto typed = [&](const char* text) {
                return user::TypeText(*dialog, text) &&
                       user::WaitFor([&] { return Std(edit->GetValue()) == text; },
                                     "the typed value in 00-20");
            };
            // The value of 00-20 selected and one below its range typed over it.
            ASSERT_TRUE(user::TypeInto(*edit, "0"));
            // The first tab shown: the refused box is out of sight when OK is pressed.
            ASSERT_TRUE(user::ClickAt(*dialog->Tabs(), wxPoint(40, 12)));
            ASSERT_TRUE(user::WaitFor([&] { return dialog->Tabs()->GetSelection() == 0; }, "the first tab"));
            s.dialogs.Expect(PressButton(wxID_OK, "ParameterList.refused-ok-message"));
            wxWindow& ok = *dialog->FindWindow(wxID_OK);
            ASSERT_TRUE(user::Click(ok));
            EXPECT_TRUE(
                user::WaitFor([&] { return s.dialogs.Pending() == 0 && wxWindow::FindFocus() == edit; },
                              "the cursor in the refused box"));
            EXPECT_TRUE(dialog->IsModal());
            EXPECT_EQ(dialog->Tabs()->GetSelection(), 2);
            EXPECT_EQ(Std(edit->GetStringSelection()), "0") << "its text selected";
            Screenshot("ParameterList.refused-ok-cursor");
            ASSERT_TRUE(typed("9"));
            ASSERT_TRUE(user::Click(ok));
            user::WaitFor([&] { return !dialog->IsModal(); }, "the group dialog closed by OK");
        };
        dialog->CallAfter([steps, dialog] {
            steps();
            if (dialog->IsModal()) dialog->EndModal(wxID_CANCEL);
        });
        return static_cast<int>(wxID_NONE);
    });
    Click(CellPoint(row, kCodeColumn), true);
    EXPECT_TRUE(user::WaitFor([&] { return s.dialogs.Pending() == 0; }, "the group dialog's end"));
    EXPECT_EQ(Doc().Groups()[0].entries[20].setValue, "9.0");
    ASSERT_EQ(s.dialogs.texts.size(), 1u);
    EXPECT_NE(s.dialogs.texts[0].find("00-20"), std::string::npos) << s.dialogs.texts[0];
    EXPECT_NE(s.dialogs.texts[0].find("0.1~600.0"), std::string::npos) << s.dialogs.texts[0];
}

TEST_F(ParameterList, OneGroupFromTheProjectTree) {
    CMainFrame& f = s.Frame();
    f.Shell().groupShown = 7;
    view->ShowGroup(7);
    view->SelectRow(0);
    s.Pump();
    EXPECT_EQ(list->GetItemCount(), 1 + static_cast<int>(Doc().Groups()[7].entries.size()));
    EXPECT_EQ(list->Model()->HeaderGroup(0), 7);
    view->ToggleGroup(7);
    EXPECT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetFirstSelectedItem(), 0);
    view->ToggleGroup(7);
    f.Shell().groupShown = kAllGroups;
    view->FillList();
    EXPECT_EQ(list->GetItemCount(), 825);
}

}  // namespace
