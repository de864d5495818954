// The lists and views that paint their rows themselves as a screen reader
// reads them: the row the user moves to in the parameter list (its code and
// name and its values), in the comparison's list of differences and in the
// project tree, and the ladder's element at the cell cursor, read as the user
// clicks and moves with the keys.
#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "by_user.h"
#include "gui_session.h"
#include "q730/document/q730_doc.h"
#include "q730/ladder/ladder_geometry.h"
#include "q730/ladder/ui/plc_canvas.h"
#include "q730/ladder/ui/plc_view.h"
#include "q730/shell/command_table.h"
#include "q730/shell/project_tree.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/model_select_dlg.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/param_compare.h"
#include "shared/base/param_list_model.h"
#include "shared/ui/compare_dlg.h"
#include "shared/ui/parameter_list_ctrl.h"
#include "shared/ui/project_bar.h"
#include "support/gui/accessibility_bus.h"
#include "support/gui/covered_readers.h"
#include "support/gui/user_input.h"
#include "support/ladder_samples.h"

using namespace q730;
namespace user = user_input;

namespace {

class ListsWithScreenReader : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.Running());
        ASSERT_TRUE(s.StartWithProject(33));
        ASSERT_NE(s.Frame().GetParamView(), nullptr);
        ASSERT_TRUE(user::WaitUntilReady(s.Frame()));
    }
    CQ730Doc& Doc() { return s.Frame().Document()->Core(); }

    // Started before the program, whose toolkit looks for it as it starts.
    AccessibilityBus bus;
    GuiSession s;
};

// The middle of a row of the parameter list, in its rows window.
wxPoint RowPoint(const CParameterListCtrl& list, int row) {
    wxRect cell;
    EXPECT_TRUE(list.GetSubItemRect(row, 1, cell));
    return {cell.x + cell.width / 2, cell.y + cell.height / 2};
}

// A parameter row clicked, then the keys: each row the user moves to is read
// with its code and name, factory value and set value; a group's header row
// by the group's name. A set value changed meanwhile is read as it now is.
TEST_F(ListsWithScreenReader, TheParameterListsRowIsReadWithItsCodeNameAndValues) {
    CParameterListCtrl& list = *s.Frame().GetParamView()->List();
    const ParamEntry& first = Doc().Groups()[0].entries[0];
    ASSERT_TRUE(user::ClickAt(*list.RowsWindow(), RowPoint(list, 1)));
    ASSERT_TRUE(user::WaitFor([&] { return list.GetFirstSelectedItem() == 1; }, "the clicked row selected"));
    FocusReader reader;
    const std::string read = reader.Read();
    EXPECT_EQ(read, RowToRead(*list.Model(), 1, list.GetColumnCount()));
    for (const std::string& part : {first.code.substr(0, 5), first.factory, first.setValue})
        EXPECT_NE(read.find(part), std::string::npos) << "\"" << part << "\" not read in \"" << read << "\"";

    const struct {
        int key;
        int row;
    } steps[] = {{WXK_DOWN, 2}, {WXK_DOWN, 3}, {WXK_UP, 2}, {WXK_HOME, 0}};
    for (const auto& step : steps) {
        SCOPED_TRACE("row " + std::to_string(step.row));
        ASSERT_TRUE(user::PressKey(s.Frame(), step.key));
        ASSERT_TRUE(user::WaitFor([&] { return list.GetFirstSelectedItem() == step.row; },
                                  "the key to move the row"));
        EXPECT_EQ(reader.Read(), RowToRead(*list.Model(), step.row, list.GetColumnCount()));
    }
    EXPECT_EQ(reader.Read(), RowToRead({Doc().Groups()[0].name}));

    // The selected row's set value changes, as a read from the drive changes it.
    ASSERT_TRUE(user::PressKey(s.Frame(), WXK_DOWN));
    ASSERT_TRUE(user::WaitFor([&] { return list.GetFirstSelectedItem() == 1; }, "the key to move the row"));
    Doc().Groups()[0].entries[0].setValue = "12345";
    list.RedrawCell(1, -1);
    const std::string changed = reader.Read();
    EXPECT_NE(changed.find("12345"), std::string::npos) << changed;
}

// The comparison's list: the first difference clicked, then Down: each row
// is read with the parameter's code, name and both values compared.
TEST_F(ListsWithScreenReader, TheComparisonsRowsAreReadWithTheirValues) {
    Doc().Groups()[0].entries[1].setValue = "7";
    Doc().Groups()[1].entries[0].setValue = "9";
    FromMenu<CCompareChoiceDlg>(s, "Parameter", "Compare...", [&](CCompareChoiceDlg& choice) {
        wxRadioButton& button = *choice.m_buttons[0];
        ASSERT_TRUE(user::Click(button));
        ASSERT_TRUE(user::WaitFor([&] { return button.GetValue(); }, "the clicked kind"));
        ASSERT_TRUE(user::PressKey(choice, WXK_RETURN));
        user::WaitFor([&] { return !choice.IsModal(); }, "Return to close the choice");
    });
    auto* result = user::WaitForWindowOf<CCompareDlg>("the list of differences");
    ASSERT_NE(result, nullptr);
    const std::vector<CompareRow> rows = CompareRows(result->Differences());
    ASSERT_GE(rows.size(), 2u);
    wxListCtrl& table = *result->m_list;
    wxRect first;
    ASSERT_TRUE(table.GetItemRect(0, first));
    ASSERT_TRUE(user::ClickAt(table, first.GetPosition() + wxPoint(first.width / 4, first.height / 2)));
    FocusReader reader;
    for (size_t row = 0; row < rows.size(); ++row) {
        SCOPED_TRACE("row " + std::to_string(row));
        if (row > 0) {
            ASSERT_TRUE(user::PressKey(*result, WXK_DOWN));
        }
        ASSERT_TRUE(user::WaitFor(
            [&] { return table.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_FOCUSED) == long(row); },
            "the row the user moved to"));
        const std::string read = reader.Read();
        for (const std::string& part : {rows[row].code, rows[row].name, rows[row].a, rows[row].b})
            EXPECT_NE(read.find(part), std::string::npos)
                << "\"" << part << "\" not read in \"" << read << "\"";
    }
    ASSERT_TRUE(user::PressEscape(*result));
    EXPECT_TRUE(user::WaitUntilGone(*result));
}

// The project tree: its first item clicked, then Down: the item the user
// moves to is read by its text.
TEST_F(ListsWithScreenReader, TheProjectTreesItemIsReadByItsText) {
    CCJTreeCtrl& tree = *s.Frame().ProjectTree();
    const wxTreeItemId root = tree.GetRootItem();
    ASSERT_TRUE(root.IsOk());
    wxRect place;
    ASSERT_TRUE(tree.GetBoundingRect(root, place, true));
    ASSERT_TRUE(user::ClickAt(tree, place.GetPosition() + wxPoint(place.width / 2, place.height / 2)));
    ASSERT_TRUE(user::WaitFor([&] { return tree.GetSelection() == root; }, "the clicked item selected"));
    FocusReader reader;
    EXPECT_EQ(reader.Read(), Std(tree.GetItemText(root)));
    const wxTreeItemId next = tree.GetNextVisible(root);
    ASSERT_TRUE(next.IsOk());
    ASSERT_TRUE(user::PressKey(s.Frame(), WXK_DOWN));
    ASSERT_TRUE(user::WaitFor([&] { return tree.GetSelection() == next; }, "Down to move to the next item"));
    EXPECT_EQ(reader.Read(), Std(tree.GetItemText(next)));
}

// The project tree as a screen reader finds it in the main window: a tree
// whose items are read by their texts in the order shown, the selected one,
// and those with items under them expanded.
TEST_F(ListsWithScreenReader, TheProjectTreeAndItsItemsAreOnTheBus) {
    CCJTreeCtrl& tree = *s.Frame().ProjectTree();
    AccessiblePresser reader;
    ASSERT_TRUE(reader.FindRole("tree"));
    const std::vector<AccessiblePresser::ReadChild> read = reader.Children();
    const std::vector<ProjectTreeItem> items = ProjectTreeItems();
    ASSERT_EQ(read.size(), items.size());
    const std::string selected = Std(tree.GetItemText(tree.GetSelection()));
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].text);
        EXPECT_EQ(read[i].name, items[i].text);
        EXPECT_EQ(read[i].selected, items[i].text == selected);
        const bool hasItems = std::any_of(items.begin(), items.end(), [&](const ProjectTreeItem& item) {
            return item.parentData == items[i].data;
        });
        EXPECT_EQ(read[i].expandable, hasItems);
        EXPECT_EQ(read[i].expanded, hasItems && IsExpandedTreeItem(items[i].data));
    }
    EXPECT_TRUE(read.front().showing);
}

// A screen reader's user chooses groups in the project tree: the tree's
// selection of a group's item, or the item's own action, does what a click on
// the item does: the list shows that group. While the "Save Project" question
// covers the main window both are refused, as the pointer's clicks are, and
// answered so.
TEST_F(ListsWithScreenReader, AReadersChoiceOfAGroupInTheProjectTreeShowsItUnlessABoxCoversIt) {
    CCJTreeCtrl& tree = *s.Frame().ProjectTree();
    const std::vector<ProjectTreeItem> items = ProjectTreeItems();
    const auto place = [&](const char* text) {
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&](const ProjectTreeItem& item) { return item.text == text; });
        EXPECT_NE(found, items.end()) << text;
        return static_cast<int>(found - items.begin());
    };
    const struct {
        const char* item;
        int group;
        bool byAction;  // the item's action, else the tree's selection
    } choices[] = {{"05-XX", 5, false}, {"07-XX", 7, true}};
    AccessiblePresser reader;
    // Covered: the question open over the main window.
    const int shown = s.Frame().Shell().groupShown;
    const wxTreeItemId selected = tree.GetSelection();
    s.Frame().Document()->Modify(true);
    s.dialogs.Expect(ActOnScreen([&](wxDialog* question) {
        ASSERT_TRUE(reader.Within(Std(s.Frame().GetTitle())));
        for (const auto& choice : choices) {
            SCOPED_TRACE(choice.item);
            ASSERT_TRUE(choice.byAction ? reader.FindField(choice.item) : reader.FindRole("tree"));
            ASSERT_TRUE(choice.byAction ? reader.Press() : reader.Select(place(choice.item)));
            EXPECT_EQ(covered_readers::AnswerOf(reader), "refused");
        }
        user::HandleEventsSent();
        EXPECT_TRUE(user::PressEscape(*question));
    }));
    ASSERT_TRUE(user::ChooseFromMenu(s.Frame(), "File", "New"));
    ASSERT_TRUE(user::WaitFor([&] { return s.dialogs.Pending() == 0; }, "the question, answered"));
    user::HandleEventsSent();
    EXPECT_EQ(s.Frame().Shell().groupShown, shown);
    EXPECT_TRUE(tree.GetSelection() == selected) << "the tree's selection moved";
    // Uncovered.
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.item);
        ASSERT_TRUE(choice.byAction ? reader.FindField(choice.item) : reader.FindRole("tree"));
        ASSERT_TRUE(choice.byAction ? reader.Press() : reader.Select(place(choice.item)));
        EXPECT_EQ(covered_readers::AnswerOf(reader), choice.byAction ? "pressed" : "done");
        EXPECT_TRUE(user::WaitFor([&] { return s.Frame().Shell().groupShown == choice.group; },
                                  "the list to show the group"));
        EXPECT_EQ(Std(tree.GetItemText(tree.GetSelection())), choice.item);
        ASSERT_TRUE(reader.FindRole("tree"));
        const std::vector<AccessiblePresser::ReadChild> read = reader.Children();
        ASSERT_GT(read.size(), size_t(place(choice.item)));
        EXPECT_TRUE(read[size_t(place(choice.item))].selected) << "read as the selected item";
    }
}

// The ladder view of a new ladder project holding the sample program: a
// click on an element's cell, then Down: the element at the cell cursor is
// read by the label the diagram shows for it and its note.
class LadderWithScreenReader : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.Running());
        ASSERT_TRUE(s.Start());
        s.dialogs.Expect(AnswerModelSelect(0, CModelSelectDlg::kLadderProject));
        s.Command(cmd::FileNew);
        ASSERT_NE(s.Frame().GetPlcView(), nullptr);
        ASSERT_TRUE(user::WaitUntilReady(s.Frame()));
    }

    AccessibilityBus bus;
    GuiSession s;
};

TEST_F(LadderWithScreenReader, TheElementAtTheCellCursorIsReadByItsLabelAndNote) {
    CPlcView& view = *s.Frame().GetPlcView();
    CQ730Doc& doc = s.Frame().Document()->Core();
    FillSampleLadder(doc.Ladder());
    doc.Notes().AddList(NoteKindI)->SetText(0, "Start");
    view.ProgramChanged();
    CPlcCanvas& canvas = *view.Canvas();
    const LadderPoint cell = CellPoint({0, 0}, canvas.Origin());
    ASSERT_TRUE(user::ClickAt(canvas, canvas.CalcScrolledPosition(wxPoint(cell.x, cell.y))));
    ASSERT_TRUE(user::WaitFor(
        [&] {
            return view.Editor().Cursor() == LadderCellPos{0, 0};
        },
        "the clicked cell"));
    FocusReader reader;
    EXPECT_EQ(reader.Read(), "I01, Start");
    ASSERT_TRUE(user::PressKey(s.Frame(), WXK_DOWN));
    ASSERT_TRUE(user::WaitFor([&] { return view.Editor().Cursor() == LadderCellPos{0, 1}; }, "Down to move"));
    EXPECT_EQ(reader.Read(), "m0F");
}

}  // namespace
