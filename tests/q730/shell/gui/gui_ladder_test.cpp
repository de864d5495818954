// The ladder view in the running program: drawing, editing by keys and mouse
// with its dialogs, the line clipboard across view switches, the toolbars and
// the ladder steps of Write and Read against the simulated drive.
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "drivesim/drive_sim.h"
#include "gui_session.h"
#include "q730/document/q730_doc.h"
#include "q730/ladder/ladder_lines.h"
#include "q730/ladder/ui/ladder_dialogs.h"
#include "q730/ladder/ui/plc_canvas.h"
#include "q730/ladder/ui/plc_painter.h"
#include "q730/ladder/ui/plc_view.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/configurator_app.h"
#include "q730/shell/ui/ladder_commands.h"
#include "q730/shell/ui/link_commands.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/model_select_dlg.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/password_dlgs.h"
#include "shared/ui/url_opener.h"
#include "shared/ui/wx_text.h"
#include "support/ladder_samples.h"

using namespace q730;

namespace {

// The contact dialog as it opens, changed by `act`, then OK.
ScriptedDialogs::Answer AnswerContact(std::function<void(CEditContactDlg&)> act) {
    return [act](wxDialog* dialog) {
        auto* contact = dynamic_cast<CEditContactDlg*>(dialog);
        EXPECT_NE(contact, nullptr) << "expected the contact dialog";
        if (!contact) return static_cast<int>(wxID_CANCEL);
        contact->InitDialog();
        act(*contact);
        contact->StoreChoice();
        return static_cast<int>(wxID_OK);
    };
}

ScriptedDialogs::Answer AnswerComment(std::array<std::string, 4> lines) {
    return [lines](wxDialog* dialog) {
        auto* comment = dynamic_cast<CCommentDlg*>(dialog);
        EXPECT_NE(comment, nullptr) << "expected the comment dialog";
        if (!comment) return static_cast<int>(wxID_CANCEL);
        comment->InitDialog();
        for (size_t i = 0; i < lines.size(); ++i) comment->m_edits[i]->SetValue(Wx(lines[i]));
        comment->StoreLines();
        return static_cast<int>(wxID_OK);
    };
}

// The message dialog of a Yes/No question, answered.
ScriptedDialogs::Answer AnswerQuestion(std::vector<std::string>& asked, int id) {
    return [&asked, id](wxDialog* dialog) {
        auto* message = dynamic_cast<CMessageDlg*>(dialog);
        EXPECT_NE(message, nullptr) << "expected a question";
        if (message) asked.push_back(Std(message->m_strText));
        return id;
    };
}

// Which pixels a text drawn as the diagram draws it (black on white, no
// smoothing) inks, row by row.
std::vector<std::string> Inked(const wxFont& font, const wxString& text) {
    wxBitmap bitmap(48, 24, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(dc));
        gc->SetAntialiasMode(wxANTIALIAS_NONE);
        gc->SetFont(gc->CreateFont(font, *wxBLACK));
        gc->DrawText(text, 2, 2);
    }
    const wxImage image = bitmap.ConvertToImage();
    std::vector<std::string> rows;
    for (int y = 0; y < image.GetHeight(); ++y) {
        std::string row;
        for (int x = 0; x < image.GetWidth(); ++x) row += image.GetRed(x, y) < 128 ? '#' : '.';
        if (row.find('#') != std::string::npos) rows.push_back(row);
    }
    return rows;
}

// How many pixels two inked texts differ in (rows aligned at the top of the ink).
int PixelsApart(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    int apart = 0;
    for (size_t y = 0; y < std::max(a.size(), b.size()); ++y) {
        const std::string empty(48, '.');
        const std::string& ra = y < a.size() ? a[y] : empty;
        const std::string& rb = y < b.size() ? b[y] : empty;
        for (size_t x = 0; x < ra.size(); ++x) apart += ra[x] != rb[x];
    }
    return apart;
}

std::string Picture(const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& row : rows) out += row.substr(0, 30) + "\n";
    return out;
}

void SetText(LadderProgram& program, int line, const char (&text)[17]) {
    SetLineText(program, line, text);
}

class LadderView : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.Start());
        s.dialogs.Expect(AnswerModelSelect(0, CModelSelectDlg::kLadderProject));
        s.Command(cmd::FileNew);
        ASSERT_NE(View(), nullptr);
    }
    CMainFrame& Frame() { return s.Frame(); }
    CPlcView* View() { return s.Frame().GetPlcView(); }
    CPlcCanvas& Canvas() { return *View()->Canvas(); }
    CQ730Doc& Doc() { return s.Frame().Document()->Core(); }
    LadderProgram& Program() { return Doc().Ladder(); }
    std::string Text(int line) {
        const auto bytes = Program().LineBytes(line);
        return std::string(bytes.begin(), bytes.end());
    }
    // A key pressed on the ladder canvas.
    void Key(int code, int modifiers = wxMOD_NONE) {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = code;
        down.SetEventObject(&Canvas());
        down.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
        down.m_shiftDown = (modifiers & wxMOD_SHIFT) != 0;
        Canvas().ProcessWindowEvent(down);
        wxKeyEvent up(wxEVT_KEY_UP);
        up.m_keyCode = code;
        Canvas().ProcessWindowEvent(up);
        s.Pump(2);
    }
    // A click of the left button on a cell of the diagram.
    void Click(int column, int line, wxEventType type = wxEVT_LEFT_DOWN) {
        const LadderPoint point = CellPoint({column, line}, Canvas().Origin());
        const wxPoint client = Canvas().CalcScrolledPosition(wxPoint(point.x, point.y));
        wxMouseEvent event(type);
        event.SetPosition(client);
        event.SetEventObject(&Canvas());
        Canvas().ProcessWindowEvent(event);
        if (type == wxEVT_LEFT_DOWN) {
            wxMouseEvent up(wxEVT_LEFT_UP);
            up.SetPosition(client);
            Canvas().ProcessWindowEvent(up);
        }
        s.Pump(2);
    }
    bool Enabled(int command) {
        wxUpdateUIEvent update(CommandWindowId(command));
        update.SetEventObject(&Frame());
        Frame().ProcessWindowEvent(update);
        return !update.GetSetEnabled() || update.GetEnabled();
    }
    // The sample program with a comment line and notes.
    void FillProgram() {
        FillSampleLadder(Program());
        InsertCommentLine(Doc(), 4,
                          {"Pump 2 starts when the level is high", "泵 2 在液位高时启动", "Насос 2", ""});
        Doc().Notes().AddList(NoteKindI)->SetText(0, "Start");
        Doc().Notes().AddList(NoteKindT)->SetText(0, "Delay");
        View()->ProgramChanged();
    }

    GuiSession s;
};

TEST_F(LadderView, DrawsTheProgram) {
    FillProgram();
    LadderEditor& editor = View()->Editor();
    for (int line : {2, 5, 7, 9}) Click(6, line);
    editor.SetCursor({2, 0});
    View()->AfterEdit();
    s.Pump(10);
    EXPECT_TRUE(GuiSession::SaveScreenshot(ScreenshotPath("ladder-view")));
}

// The diagram's font keeps every letter and digit of the element names apart
// at the size the diagram and the usage table draw them: "T01" never reads
// as "I01" (a T has no foot, an I has one).
TEST_F(LadderView, ElementNamesDrawEveryLetterApart) {
    const LadderPainter painter;
    const wxFont& font = painter.DiagramFont();
    EXPECT_TRUE(font.IsFixedWidth());
    const std::vector<std::string> timer = Inked(font, "T01");
    const std::vector<std::string> input = Inked(font, "I01");
    EXPECT_GE(PixelsApart(timer, input), 6) << "T01:\n" << Picture(timer) << "I01:\n" << Picture(input);
    // The letter's own foot: the last inked row of the first letter's cell.
    const auto foot = [](const std::vector<std::string>& rows) {
        const std::string& last = rows.back();
        return std::count(last.begin(), last.begin() + 8, '#');
    };
    EXPECT_LE(foot(Inked(font, "T")), 2) << Picture(Inked(font, "T"));
    EXPECT_GE(foot(Inked(font, "I")), 4) << Picture(Inked(font, "I"));
    // Letters of the element kinds and blocks apart from each other, and the
    // hexadecimal digits of their numbers apart from each other (3 pixels:
    // C and G differ by the bar of the G).
    for (const std::string glyphs : {"IQMTCGFDASP", "0123456789ABCDEF"})
        for (size_t i = 0; i < glyphs.size(); ++i)
            for (size_t j = i + 1; j < glyphs.size(); ++j)
                EXPECT_GE(PixelsApart(Inked(font, wxString(glyphs[i])), Inked(font, wxString(glyphs[j]))), 3)
                    << glyphs[i] << " and " << glyphs[j] << " look alike";
}

TEST_F(LadderView, KeysAndMouseEditTheProgram) {
    Frame().Ladder().SetCoilEditor([](CoilEdit& edit) {
        EXPECT_EQ(edit.page, ToolQ);
        return true;
    });
    // I on the first cell: the contact dialog on an input, number 3 chosen.
    s.dialogs.Expect(AnswerContact([](CEditContactDlg& dlg) {
        EXPECT_EQ(dlg.m_tab->GetSelection(), 0);
        EXPECT_TRUE(dlg.m_open->GetValue());
        EXPECT_EQ(Std(dlg.m_number->GetStringSelection()), "01");
        dlg.m_number->SetSelection(2);
    }));
    Key('I');
    EXPECT_EQ(Text(0).substr(0, 4), "I03-");
    EXPECT_EQ(View()->Editor().Cursor(), (LadderCellPos{2, 0}));
    // Shift+T: a normally-closed timer contact.
    s.dialogs.Expect(AnswerContact([](CEditContactDlg& dlg) { EXPECT_TRUE(dlg.m_closed->GetValue()); }));
    Key('T', wxMOD_SHIFT);
    EXPECT_EQ(Text(0).substr(4, 4), "t01-");
    // End, then Q on the coil column: the element editor writes the coil.
    Key(WXK_END);
    Key('Q');
    EXPECT_EQ(Text(0).substr(12), "\x07Q01");
    EXPECT_EQ(View()->Editor().Cursor(), (LadderCellPos{0, 1}));
    // Space on a connector links the line to the one above it.
    Key(WXK_RIGHT);
    Key(WXK_SPACE);
    EXPECT_EQ(Text(0)[3], LadderLine::LinkDown);
    EXPECT_EQ(Text(1)[3], LadderLine::LinkUp);
    // W adds a comment line; a click and a picked tool draw a wire.
    Click(0, 3);
    s.dialogs.Expect(AnswerComment({"Tank 1", "", "", ""}));
    Key('W');
    EXPECT_TRUE(Program().IsCommentLine(3));
    EXPECT_EQ(Doc().LineCount(), 81);
    s.Command(ladder::ToolWire);
    Click(2, 5);
    EXPECT_EQ(Text(4).substr(4, 4), "----");
    Key(WXK_ESCAPE);
    EXPECT_EQ(View()->Editor().Tool(), ToolAfterKey);
    // Delete clears the slot under the cursor; undo brings it back.
    Click(0, 0);
    Key(WXK_DELETE);
    EXPECT_EQ(Text(0).substr(0, 3), "   ");
    ASSERT_TRUE(Enabled(ladder::Undo));
    s.Command(ladder::Undo);
    EXPECT_EQ(Text(0).substr(0, 3), "I03");
    EXPECT_TRUE(Enabled(ladder::Redo));
    EXPECT_EQ(s.dialogs.Pending(), 0u);
    EXPECT_TRUE(GuiSession::SaveScreenshot(ScreenshotPath("ladder-edited")));
}

TEST_F(LadderView, TheLineClipboardOutlivesTheView) {
    SetText(Program(), 1, "I01-            ");
    SetText(Program(), 2, "I02-            ");
    View()->ProgramChanged();
    EXPECT_FALSE(Enabled(ladder::Copy));
    // Dragging from line 1 to line 2 selects them.
    Click(0, 1);
    const LadderPoint to = CellPoint({0, 2}, Canvas().Origin());
    wxMouseEvent drag(wxEVT_MOTION);
    drag.SetPosition(Canvas().CalcScrolledPosition(wxPoint(to.x, to.y)));
    drag.m_leftDown = true;
    Canvas().ProcessWindowEvent(drag);
    Canvas().ProcessWindowEvent(drag);
    EXPECT_TRUE(Enabled(ladder::Copy));
    s.Command(ladder::Copy);
    EXPECT_TRUE(Enabled(ladder::Paste));
    // The parameter view replaces the ladder view; the copy stays.
    s.Command(cmd::InvMode);
    EXPECT_EQ(View(), nullptr);
    EXPECT_FALSE(Enabled(ladder::Paste));
    s.Command(cmd::PlcMode);
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(Enabled(ladder::Paste));
    Click(0, 10);
    s.Command(ladder::Paste);
    EXPECT_EQ(Text(10).substr(0, 3), "I01");
    EXPECT_EQ(Text(11).substr(0, 3), "I02");
    // A paste that does not fit is refused with the limits.
    for (int n = 12; n < BaseLineCount; ++n) SetText(Program(), n, "M01-            ");
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    s.Command(ladder::Paste);
    ASSERT_EQ(s.dialogs.texts.size(), 1u);
    EXPECT_EQ(s.dialogs.texts[0], LoadString(61543));
}

TEST_F(LadderView, ToolsFollowTheModeAndTheRunState) {
    wxAuiToolBar* elements = nullptr;
    for (wxWindow* child : Frame().GetChildren()) {
        auto* bar = dynamic_cast<wxAuiToolBar*>(child);
        if (bar && bar->FindTool(CommandWindowId(ladder::ToolI))) elements = bar;
    }
    ASSERT_NE(elements, nullptr);
    EXPECT_TRUE(elements->IsEnabled());
    for (int command : {ladder::ToolI, ladder::ToolMd, ladder::ToolWire, ladder::ToolComment})
        EXPECT_TRUE(Enabled(command)) << command;
    for (int command : {ladder::Copy, ladder::Undo, ladder::Monitor})
        EXPECT_FALSE(Enabled(command)) << command;
    // Without a link the program runs on the PC.
    for (int command : {ladder::Run, ladder::Simulate}) EXPECT_TRUE(Enabled(command)) << command;
    // The context menu's items are the view's commands, enabled as they are.
    std::unique_ptr<wxMenu> menu(wxXmlResource::Get()->LoadMenu("IDR_LADDER_MENU"));
    ASSERT_NE(menu, nullptr);
    menu->UpdateUI(Frame().GetEventHandler());
    for (int command : {ladder::SelectStart, ladder::SelectEnd, ladder::Copy, ladder::Cut, ladder::Paste}) {
        const wxMenuItem* item = menu->FindItem(CommandWindowId(command));
        ASSERT_NE(item, nullptr) << command;
        EXPECT_EQ(item->IsEnabled(), command == ladder::SelectStart || command == ladder::SelectEnd)
            << command;
    }
    s.Command(ladder::ToolT);
    EXPECT_EQ(View()->Editor().Tool(), ToolT);
    // The delete command deletes a selection, without one it picks the tool.
    s.Command(ladder::ToolDelete);
    EXPECT_EQ(View()->Editor().Tool(), ToolDelete);
    s.Command(cmd::InvMode);
    EXPECT_FALSE(elements->IsEnabled());
    EXPECT_FALSE(Enabled(ladder::ToolI));
}

// Find and Replace search the ladder program: the parameter view has nothing
// of theirs to find, and there they are greyed, as the menu shows them.
TEST_F(LadderView, FindAndReplaceAreGreyInTheParameterView) {
    const struct {
        const char* view;
        int mode;  // the command that shows the view
        bool enabled;
    } cases[] = {{"ladder", cmd::PlcMode, true},
                 {"parameters", cmd::InvMode, false},
                 {"ladder again", cmd::PlcMode, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        s.Command(c.mode);
        for (int command : {ladder::Find, ladder::Replace}) EXPECT_EQ(Enabled(command), c.enabled) << command;
    }
}

TEST_F(LadderView, SaveRefusesABlockCoilUsedTwice) {
    SetText(Program(), 3, "            \x07T03");
    SetText(Program(), 9, "            \x07T03");
    Doc().SetModifiedFlag(true);
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    s.Command(cmd::FileSave);
    ASSERT_EQ(s.dialogs.texts.size(), 1u);
    EXPECT_EQ(s.dialogs.texts[0].rfind(" T03\n", 0), 0u) << s.dialogs.texts[0];
    EXPECT_TRUE(Frame().Shell().projectPath.empty());
}

TEST_F(LadderView, HelpExplainsTheElementUnderTheCursor) {
    std::vector<std::string> opened;
    UrlOpener() = [&opened](const wxString& url) {
        opened.push_back(Std(url));
        return true;
    };
    SetText(Program(), 0, "            \x07T02");
    View()->Editor().SetCursor({6, 0});
    s.Command(cmd::Help);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("FunctionBlock.htm#T"), std::string::npos) << opened[0];
}

TEST(LadderDialogs, ContactDialogShowsAndWritesEachKind) {
    GuiSession s;
    ASSERT_TRUE(s.Start());
    struct Case {
        std::string slot;
        bool shift;
        int tab;
        int chooseTab;  // -1: keep
        bool closed;
        std::string result;
    };
    const Case cases[] = {
        {"i03-", false, 0, -1, true, "i03-"},
        {"----", false, CEditContactDlg::kWireTab, -1, false, "----"},
        {"I01-", false, 0, 1, false, "Q01-"},
        {"T02-", false, 3, CEditContactDlg::kEdgeTab, true, "d---"},
        {"M0F-", true, 2, CEditContactDlg::kEmptyTab, false, std::string("   \0", 4)},
    };
    for (const Case& c : cases) {
        CEditContactDlg dlg(&s.Frame());
        std::copy(c.slot.begin(), c.slot.end(), dlg.m_slot.begin());
        dlg.m_bShift = c.shift;
        dlg.InitDialog();
        EXPECT_EQ(dlg.m_tab->GetSelection(), c.tab) << c.slot;
        const bool element = c.tab <= CEditContactDlg::kEdgeTab;
        EXPECT_EQ(dlg.m_open->IsEnabled(), element) << c.slot;
        EXPECT_EQ(dlg.m_number->IsEnabled(), element && c.tab != CEditContactDlg::kEdgeTab) << c.slot;
        if (c.chooseTab >= 0) {
            dlg.m_tab->SetSelection(static_cast<size_t>(c.chooseTab));
            s.Pump(2);
            if (c.chooseTab == 1) {
                EXPECT_EQ(dlg.m_number->GetCount(), 3u);
                EXPECT_EQ(dlg.m_number->GetSelection(), 0);
            }
        }
        if (c.closed) dlg.m_closed->SetValue(true);
        dlg.StoreChoice();
        EXPECT_EQ(std::string(dlg.m_slot.begin(), dlg.m_slot.end()), c.result) << c.slot;
    }
    // Number keys on the list: one digit, or two right after each other.
    CEditContactDlg keys(&s.Frame());
    keys.m_slot = {'M', '0', '1', '-'};
    keys.InitDialog();
    keys.TypeDigit(0xC);
    EXPECT_EQ(Std(keys.m_number->GetStringSelection()), "0C");
    keys.TypeDigit(1);  // 0xC1 is no relay: the second digit alone
    EXPECT_EQ(Std(keys.m_number->GetStringSelection()), "01");
    keys.TypeDigit(1);
    keys.TypeDigit(2);  // no number 0x12 either
    EXPECT_EQ(Std(keys.m_number->GetStringSelection()), "02");
}

TEST(LadderDialogs, CommentLinesKeepTheirStoredSize) {
    GuiSession s;
    ASSERT_TRUE(s.Start());
    CCommentDlg dlg(&s.Frame());
    dlg.m_lines = {"Level high", "水位高", "", ""};
    dlg.InitDialog();
    dlg.m_edits[1]->SetValue(wxString(wxT('x'), 60));
    EXPECT_EQ(Std(dlg.m_edits[1]->GetValue()), "水位高");
    dlg.m_edits[2]->SetValue(wxString(wxT('y'), 51));
    dlg.StoreLines();
    EXPECT_EQ(dlg.m_lines[2].size(), 51u);
    EXPECT_EQ(dlg.m_lines[1], "水位高");
}

// Every static text of a window shows its whole label.
void ExpectTextsFit(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        auto* text = dynamic_cast<wxStaticText*>(child);
        if (!text || !text->IsShown()) continue;
        EXPECT_LE(text->GetTextExtent(text->GetLabel()).GetWidth(), text->GetSize().GetWidth())
            << Std(text->GetLabel());
    }
}

TEST(LadderDialogs, TheContactDialogAsTheUserSeesIt) {
    GuiSession s;
    ASSERT_TRUE(s.Start());
    CEditContactDlg contact(&s.Frame());
    contact.m_slot = {'i', '0', '3', '-'};
    contact.Show();
    s.Pump(10);
    ExpectTextsFit(&contact);
    EXPECT_EQ(Std(contact.GetTitle()), "编辑接点");
    EXPECT_TRUE(GuiSession::SaveScreenshot(ScreenshotPath("ladder-contact-dialog"), &contact));
}

TEST(LadderDialogs, TheCommentDialogAsTheUserSeesIt) {
    GuiSession s;
    ASSERT_TRUE(s.Start());
    CCommentDlg comment(&s.Frame());
    comment.m_lines = {"Pump 2 starts when the level is high", "泵 2 在液位高时启动", "Насос 2 включается",
                       ""};
    comment.Show();
    s.Pump(10);
    ExpectTextsFit(&comment);
    EXPECT_EQ(Std(comment.GetTitle()), "编辑注释");
    EXPECT_TRUE(GuiSession::SaveScreenshot(ScreenshotPath("ladder-comment-dialog"), &comment));
}

TEST(LadderDialogs, NotifyListTellsItsPageAfterTheChange) {
    GuiSession s;
    ASSERT_TRUE(s.Start());
    wxPanel page(&s.Frame());
    std::vector<int> told;
    page.Bind(EVT_NOTIFY_SELECTION, [&told](wxCommandEvent& event) { told.push_back(event.GetInt()); });
    auto* list = new CNotifyComboBox(&page, wxID_ANY);
    list->Append("a");
    list->Append("b");
    for (int mode : {3, 0}) {
        const size_t before = told.size();
        list->SetMode(mode);
        wxCommandEvent change(wxEVT_CHOICE, list->GetId());
        change.SetEventObject(list);
        list->ProcessWindowEvent(change);
        EXPECT_EQ(told.size(), before) << "not before the list is done";
        s.Pump(3);
    }
    EXPECT_EQ(told, std::vector<int>{1076});
}

// Linked to a simulated drive through the hand-over file.
class LadderOnADrive : public ::testing::Test {
protected:
    LadderOnADrive() = default;
    explicit LadderOnADrive(const drivesim::Options& options) : sim(options) {}
    void SetUp() override {
        port = sim.StartPty();
        s.RunFolder().Write("curfile.ini", "2\n" + port + "\n9600\n812\n1\n0\n");
        ASSERT_TRUE(s.Start());
        ASSERT_NE(s.Frame().GetPlcView(), nullptr);
    }
    LadderProgram& Program() { return s.Frame().Document()->Core().Ladder(); }

    drivesim::DriveSim sim;
    std::string port;
    GuiSession s;
};

TEST_F(LadderOnADrive, WriteDownloadsAndReadUploadsTheProgram) {
    CMainFrame& f = s.Frame();
    SetText(Program(), 0, "I01-        \x07T01");
    f.GetPlcView()->ProgramChanged();
    std::vector<std::string> asked;
    // The drive's PLC runs: both questions come before it is stopped.
    sim.SetRegister(0xA600, 1);
    s.dialogs.Expect(AnswerQuestion(asked, wxID_OK));
    s.dialogs.Expect(AnswerQuestion(asked, wxID_OK));
    bool wasRunning = false;
    const WriteHooks hooks = f.Ladder().WriteToDriveHooks();
    ASSERT_TRUE(hooks.downloadLadder(1, wasRunning));
    EXPECT_TRUE(wasRunning);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(sim.GetRegister(0xA600), 0);
    EXPECT_EQ(sim.GetRegister(0xA000), 0x1000);
    // The view starts the PLC again and watches it; nothing is read first.
    ASSERT_TRUE(hooks.startPlc);
    sim.SetRegister(0x0002, 3);
    s.dialogs.Expect(AnswerQuestion(asked, wxID_NO));
    EXPECT_TRUE(hooks.startPlc(1));
    EXPECT_EQ(sim.GetRegister(0xA600), 1);
    EXPECT_TRUE(f.GetPlcView()->IsMonitoring());
    // Quitting the watch leaves the PLC running.
    f.GetPlcView()->OnQuitMonitor();
    EXPECT_FALSE(f.GetPlcView()->IsMonitoring());
    EXPECT_EQ(sim.GetRegister(0xA600), 1);
    // The program comes back from the drive into a changed project.
    SetText(Program(), 0, "M01-            ");
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));
    EXPECT_TRUE(ReadFromDrive(f.Session(), f.Link().Transfer(), {.station = 1, .program = true, .parameters = false},
                              f.Ladder().ReadFromDriveHook()));
    const auto line = Program().LineBytes(0);
    EXPECT_EQ(std::string(line.begin(), line.begin() + 3), "I01");
    EXPECT_EQ(f.GetPlcView()->Editor().Usage().freeCells, 318);
    EXPECT_EQ(s.dialogs.Pending(), 0u);
}

// A drive of firmware 1.5 whose ladder program is locked by a password.
class LockedLadderOnADrive : public LadderOnADrive {
protected:
    LockedLadderOnADrive() : LadderOnADrive(drivesim::Options{.firmwareWord = 1500}) { sim.SetPlcPassword(4321); }
};

// Points at the middle of a window and clicks, as a user does.
void ClickInto(wxUIActionSimulator& user, wxWindow* window) {
    ASSERT_NE(window, nullptr);
    user.MouseMove(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
    user.MouseClick();
}

// The password dialog (779) as the user meets it: a click into its entry,
// the password typed on the keyboard, OK pressed with the pointer.
ScriptedDialogs::Answer TypePassword(const std::string& password, bool& asked, const std::string& screenshot) {
    return [password, &asked, screenshot](wxDialog* dialog) {
        asked = dynamic_cast<CPasswordInputDlg*>(dialog) != nullptr;
        EXPECT_TRUE(asked) << "expected the password dialog";
        if (!asked) return static_cast<int>(wxID_CANCEL);
        ScriptedDialogs::Current()->ActAsUser(
            dialog,
            [password](wxDialog* shown) {
                wxUIActionSimulator user;
                ClickInto(user, static_cast<CPasswordInputDlg*>(shown)->m_password);
                user.Text(password.c_str());
                ClickInto(user, shown->FindWindow(wxID_OK));
            },
            screenshot);
        return static_cast<int>(wxID_NONE);
    };
}

TEST_F(LockedLadderOnADrive, WriteAsksThePlcPasswordInItsDialogAndDownloads) {
    CMainFrame& f = s.Frame();
    SetText(Program(), 0, "I01-        \x07T01");
    f.GetPlcView()->ProgramChanged();
    ASSERT_EQ(sim.GetRegister(0xAA03), 1) << "the program is locked";
    bool asked = false;
    std::vector<std::string> questions;
    s.dialogs.Expect(PressButton(wxID_OK));  // the station
    s.dialogs.Expect(PressButton(wxID_OK));  // the ladder program only
    s.dialogs.Expect(TypePassword("4321", asked, "ladder-plc-password"));
    s.dialogs.Expect(AnswerQuestion(questions, wxID_OK));  // write?
    s.dialogs.Expect(AnswerMessageBox(wxID_OK));          // written
    s.Command(cmd::WriteToDrive);
    ASSERT_TRUE(s.PumpUntil([&] { return s.dialogs.Pending() == 0; }))
        << ::testing::PrintToString(s.dialogs.texts);
    EXPECT_TRUE(asked);
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_EQ(sim.GetRegister(0xAA02), 4321) << "the typed password reached the drive";
    EXPECT_EQ(sim.GetRegister(0xA000), 0x1000);
}

}  // namespace
