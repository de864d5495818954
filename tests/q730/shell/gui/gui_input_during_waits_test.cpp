// What the user presses while a write of the Q730 group dialog waits for the
// drive (the simulated drive on 127.0.0.1 holding a reply): keys and clicks
// sent through the X server meanwhile are dropped, so the write's message is
// still up when the user comes to it and nothing goes to the drive twice; a
// close of the main window asked meanwhile comes once the dialog is closed.
// No handler runs inside a wait on the user's behalf: not that of a click
// pressed before the wait and let go during it, nor that of a screen reader's
// press.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "by_user.h"
#include "drivesim/drive_sim.h"
#include "gui_session.h"
#include "linked_drive.h"
#include "q730/document/list_rows.h"
#include "q730/pages/ui/para_group_dlg.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/main_frame.h"
#include "shared/link/modbus_frames.h"
#include "shared/pages/ui/para_page.h"
#include "shared/ui/parameter_list_ctrl.h"
#include "shared/ui/top_windows.h"
#include "shared/ui/wx_text.h"
#include "support/frame_text.h"
#include "support/gui/accessibility_bus.h"
#include "support/gui/input_while_held.h"

using namespace q730;
namespace user = user_input;

namespace {

// A read of the drive's status on the window thread from a timer, as a live
// window's tick makes it: the window thread waits on the line until the
// drive answers.
class TickOnTheLine : public wxTimer {
public:
    explicit TickOnTheLine(CTransportHolder& transport) : m_transport(transport) { StartOnce(1); }
    bool Done() const { return m_done; }
    int Result() const { return m_result; }
    void Notify() override {
        uint8_t request[8];
        BuildReadRegistersFrame(1, 0x000C, 2, request);
        uint8_t reply[16] = {};
        m_result = m_transport.CommandSend(request, sizeof request, reply, 9);
        m_done = true;
    }

private:
    CTransportHolder& m_transport;
    bool m_done = false;
    int m_result = -1;
};

// Whether the toolkit lets the user reach each control of the window (its
// own sensitivity and its parents'), read through GTK's own function.
std::vector<bool> Reachable(wxWindow& window) {
    using IsSensitive = int (*)(void*);
    static const auto isSensitive =
        reinterpret_cast<IsSensitive>(dlsym(RTLD_DEFAULT, "gtk_widget_is_sensitive"));
    std::vector<bool> reachable{isSensitive && window.GetHandle() && isSensitive(window.GetHandle()) != 0};
    for (wxWindow* child : window.GetChildren()) {
        const std::vector<bool> below = Reachable(*child);
        reachable.insert(reachable.end(), below.begin(), below.end());
    }
    return reachable;
}

class GroupWritesHeld : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartLinkedToSimulatedDrive(s, sim)); }
    void TearDown() override {
        if (s.App().MainFrame()) s.App().Transport().Close();
    }

    // Double-clicks the row of 00-15 in the list; `act` works the group
    // dialog it opens and must close it.
    void OpenGroup00(const std::function<void(CParaGroupDlg&)>& act) { OpenGroup00At(s, 15, act); }
    // The write button of 00-15's row and the group's transmit button.
    struct Write {
        const char* name;
        wxWindow* button;
    };
    static std::vector<Write> Writes(CParaGroupDlg& dialog) {
        CParaPage& page = *dialog.Page(1);
        return {{"row write", page.FindWindow(page.Core().ButtonId(5))},
                {"transmit", dialog.TransmitButton()}};
    }
    // Runs the program's loop until the dialogs the test expects have come
    // and gone, the group dialog left modal.
    bool Answered() {
        return RunLoopUntil([&] { return s.dialogs.Pending() == 0 && !OtherModalShown(); },
                            "the write's dialogs to be answered");
    }
    static bool OtherModalShown() {
        for (wxTopLevelWindow* window : user::ShownTopLevelWindows())
            if (auto* dialog = dynamic_cast<wxDialog*>(window);
                dialog && dialog->IsModal() && !dynamic_cast<CParaGroupDlg*>(dialog))
                return true;
        return false;
    }
    // A read of the drive's status on the window thread from a timer, as a
    // live window's tick makes it, the drive holding its reply until `input`
    // has gone during the wait and the program has `received` it (when given).
    void TickWhile(InputWhileHeld input, std::function<bool()> received = {}) {
        sim.ClearLog();
        sim.InjectFault({.kind = drivesim::FaultKind::HoldReply});
        SendWhileHeld send(
            std::move(input), [&] { return !sim.RequestLog().empty(); }, [&] { sim.ReleaseReply(); },
            std::move(received));
        TickOnTheLine tick(s.App().Transport());
        EXPECT_TRUE(RunLoopUntil([&] { return tick.Done(); }, "the tick's read"));
        user::HandleEventsSent();
        EXPECT_TRUE(send.Sent());
        EXPECT_EQ(tick.Result(), 0);
    }
    // The drive's requests: every write as it went out, and how many reads
    // there were. The read that proves the reads before a write may start at
    // another register once the drive has answered more of its map, so only
    // the writes and the number of requests are the same run after run.
    struct Requests {
        std::vector<std::string> writes;
        size_t count = 0;
        bool operator==(const Requests&) const = default;
        friend void PrintTo(const Requests& requests, std::ostream* out) {
            *out << requests.count << " requests, writes " << testing::PrintToString(requests.writes);
        }
    };
    Requests Frames() const {
        Requests requests;
        for (const auto& request : sim.RequestLog()) {
            ++requests.count;
            const uint8_t function = request.bytes.size() > 1 ? request.bytes[1] : 0;
            if (function == 0x06 || function == 0x10) requests.writes.push_back(FrameText(request.bytes));
        }
        return requests;
    }

    GuiSession s;
    drivesim::DriveSim sim{drivesim::Options{.modelCode = 33}};
};

// The row write and the transmit, the drive holding the first reply; during
// the wait nothing, Return, Escape, space (each also with a frame of the
// dialog under way as the wait ends), a click on the write's own button or on
// the dialog's Cancel: the write's message (as with nothing pressed) is
// still up when the user comes to it, the dialog stays, and the drive gets
// the same requests as with nothing pressed.
TEST_F(GroupWritesHeld, TheWritesMessageStaysWhateverWasPressedDuringTheWait) {
    OpenGroup00([&](CParaGroupDlg& dialog) {
        ASSERT_TRUE(user::WaitUntilReady(dialog));
        ASSERT_EQ(dialog.Tabs()->GetSelection(), 1);
        for (const Write& write : Writes(dialog)) {
            ASSERT_NE(write.button, nullptr);
            std::vector<InputWhileHeld> inputs{{"nothing", [] { return true; }}};
            // Each key also with a frame of the dialog under way as the wait
            // ends, which holds the key in the program's queue until after it.
            std::deque<FrameUnderWay> frames;
            for (InputWhileHeld& key : KeysWhileHeld()) {
                inputs.push_back(WithFrameUnderWay(key, frames.emplace_back(), dialog));
                inputs.push_back(std::move(key));
            }
            inputs.push_back({"Return sent to the window by another program",
                              [&] { return user::SendKeyEvents(dialog, WXK_RETURN); }});
            inputs.push_back(ClickWhileHeld("a click on its button", [&] { return write.button; }));
            inputs.push_back(
                ClickWhileHeld("a click on Cancel", [&] { return dialog.FindWindow(wxID_CANCEL); }));
            std::vector<std::string> said;
            Requests sent;
            for (const InputWhileHeld& input : inputs) {
                SCOPED_TRACE(std::string(write.name) + ", " + input.name);
                sim.ClearFaults();
                sim.ClearLog();
                sim.InjectFault({.kind = drivesim::FaultKind::HoldReply});
                s.dialogs.texts.clear();
                bool stayed = false;
                s.dialogs.Expect(PressButton(wxID_OK));
                s.dialogs.Expect(
                    PressKey(WXK_RETURN,
                             input.name == "Return"
                                 ? std::string("q730-input-dropped-") +
                                       (write.button == dialog.TransmitButton() ? "transmit" : "row-write")
                                 : "",
                             &stayed));
                SendWhileHeld send(
                    input, [&] { return !sim.RequestLog().empty(); }, [&] { sim.ReleaseReply(); });
                ASSERT_TRUE(user::Click(*write.button));
                EXPECT_TRUE(Answered());
                user::HandleEventsSent();
                EXPECT_TRUE(send.Sent());
                EXPECT_TRUE(stayed) << "the message was answered before the user came to it";
                EXPECT_TRUE(dialog.IsModal()) << "the group dialog was closed";
                if (said.empty()) {
                    said = s.dialogs.texts;
                    sent = Frames();
                    EXPECT_EQ(said.size(), 2u) << "the station and the write's message";
                }
                EXPECT_EQ(s.dialogs.texts, said);
                EXPECT_EQ(Frames(), sent);
                if (!dialog.IsModal()) return;
            }
        }
        EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
    });
}

// The window manager's close request for the main window while the transmit
// waits (a modal dialog is up, so the toolkit gives the main window no close):
// the
// close is kept, and it comes once the user has closed the group dialog, with
// the question whether to save the modified project.
TEST_F(GroupWritesHeld, AMainWindowCloseAskedDuringTheTransmitComesAfterTheDialog) {
    s.Frame().Document()->Modify(true);
    OpenGroup00([&](CParaGroupDlg& dialog) {
        ASSERT_TRUE(user::WaitUntilReady(dialog));
        sim.InjectFault({.kind = drivesim::FaultKind::HoldReply});
        s.dialogs.Expect(PressButton(wxID_OK));
        s.dialogs.Expect(PressKey(WXK_RETURN));
        SendWhileHeld send(
            {"a close of the main window", [&] { return user::SendCloseRequest(s.Frame()); }},
            [&] { return !sim.RequestLog().empty(); }, [&] { sim.ReleaseReply(); }, &user::InProgramQueue);
        ASSERT_TRUE(user::Click(*dialog.TransmitButton()));
        EXPECT_TRUE(Answered());
        EXPECT_TRUE(send.Sent());
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_NE(s.App().MainFrame(), nullptr) << "closed under the group dialog";
        s.dialogs.Expect(AnswerMessageBox(wxID_NO));  // save the project?
        EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
    });
    EXPECT_TRUE(s.PumpUntil([&] { return s.App().MainFrame() == nullptr; }));
    EXPECT_EQ(s.dialogs.Pending(), 0u) << "the save question was not asked";
}

// A click on the dialog's Cancel pressed just before a wait on the line (a
// live window's tick, say) and let go during it: it does not click, inside
// the wait or after it; the dialog stays, every control as reachable as
// before (one the program had disabled stays so), the focus where it was,
// and it takes the next click.
TEST_F(GroupWritesHeld, AClickPressedBeforeAWaitAndLetGoDuringItDoesNotClick) {
    OpenGroup00([&](CParaGroupDlg& dialog) {
        ASSERT_TRUE(user::WaitUntilReady(dialog));
        wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
        ASSERT_NE(cancel, nullptr);
        Writes(dialog).front().button->Disable();
        const std::vector<bool> reachable = Reachable(dialog);
        CommandWatch watch(*cancel, wxEVT_BUTTON);
        ASSERT_TRUE(user::PressAndHold(*cancel));
        user::HandleEventsSent();
        const wxWindow* focused = wxWindow::FindFocus();
        TickWhile({"the button let go", &user::LetGo}, &user::InProgramQueue);
        EXPECT_EQ(watch.inWait, 0) << "the click ran inside the wait";
        EXPECT_EQ(watch.acted - watch.inWait, 0) << "the click came after the wait";
        ASSERT_TRUE(dialog.IsModal());
        EXPECT_EQ(Reachable(dialog), reachable);
        EXPECT_EQ(wxWindow::FindFocus(), focused) << "the focus moved";
        EXPECT_TRUE(user::CloseModal(dialog, cancel));
    });
}

// A user who answers the box a wait's timer shows, from within the box's own
// loop (a test's wait would run a loop of its own, which the program's does
// not): once the box is the focused window on top, Return through the X
// server, again every half second while it stays; after the user's patience
// the box is ended and the test fails.
class AnswerBoxInItsLoop : public wxTimer {
public:
    explicit AnswerBoxInItsLoop(const wxDialog& beneath) : m_beneath(beneath) { Start(20); }
    bool answered = false;  // the box went by the user's key

    void Notify() override {
        wxDialog* box = ModalBox();
        if (!box) return;
        const auto now = std::chrono::steady_clock::now();
        if (now > m_patience) {
            ADD_FAILURE() << "the box took no key";
            box->EndModal(wxID_CANCEL);
            return;
        }
        const user::WindowOnScreen seen = user::Observe(*box);
        if (!seen.focused || !seen.topmost || now < m_next) return;
        m_next = now + std::chrono::milliseconds(500);
        answered = user::PressKeyInActive(WXK_RETURN);
    }

private:
    wxDialog* ModalBox() const {
        for (wxTopLevelWindow* window : user::ShownTopLevelWindows())
            if (auto* dialog = dynamic_cast<wxDialog*>(window);
                dialog && dialog != &m_beneath && dialog->IsModal())
                return dialog;
        return nullptr;
    }
    const wxDialog& m_beneath;
    std::chrono::steady_clock::time_point m_patience = std::chrono::steady_clock::now() + user::kPatience;
    std::chrono::steady_clock::time_point m_next;
};

// A box that a timer shows while the window thread waits on the line (a live
// window's message, say) takes the user's key in its own loop: the input
// dropped for the wait is not dropped for it. The wait goes on after it, and
// the dialog takes input once the wait is over.
TEST_F(GroupWritesHeld, ABoxShownDuringAWaitTakesItsAnswer) {
    OpenGroup00([&](CParaGroupDlg& dialog) {
        ASSERT_TRUE(user::WaitUntilReady(dialog));
        bool answered = false;
        s.dialogs.Expect([](wxDialog*) { return static_cast<int>(wxID_NONE); });  // shown, answered below
        TickWhile({"a box shown", [&] {
                       AnswerBoxInItsLoop user(dialog);
                       ShowMessageBox("A message that came during the wait", wxOK | wxICON_INFORMATION,
                                      &dialog);
                       answered = user.answered;
                       return true;
                   }});
        EXPECT_TRUE(answered);
        ASSERT_TRUE(dialog.IsModal());
        EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
    });
}

class MainWindowWithScreenReader : public WithAccessibilityBus, public GroupWritesHeld {};

class GroupWithScreenReader : public WithAccessibilityBus, public GroupWritesHeld {
protected:
    // The group dialog open, a screen reader on its Cancel; `act` works them
    // and closes the dialog.
    void AtCancel(const std::function<void(CParaGroupDlg&, wxWindow& cancel, AccessiblePresser&)>& act) {
        ASSERT_TRUE(bus.Running());
        OpenGroup00([&](CParaGroupDlg& dialog) {
            ASSERT_TRUE(user::WaitUntilReady(dialog));
            wxWindow* cancel = dialog.FindWindow(wxID_CANCEL);
            ASSERT_NE(cancel, nullptr);
            AccessiblePresser reader;
            ASSERT_TRUE(reader.Find(Std(wxStripMenuCodes(cancel->GetLabel()))));
            act(dialog, *cancel, reader);
        });
    }
};

// A screen reader's press of the dialog's Cancel during a wait on the line
// does nothing and is answered so: its handler does not run, inside the wait
// or after it. Once the wait is over the reader's press works.
TEST_F(GroupWithScreenReader, AScreenReadersPressDuringAWaitIsRefused) {
    AtCancel([&](CParaGroupDlg& dialog, wxWindow& cancel, AccessiblePresser& reader) {
        CommandWatch watch(cancel, wxEVT_BUTTON);
        std::string answer;
        TickWhile({"a screen reader's press", [&] { return reader.Press(); }},
                  [&] { return !(answer = reader.Answer()).empty(); });
        EXPECT_EQ(answer, "refused");
        EXPECT_EQ(watch.inWait, 0) << "the press ran inside the wait";
        EXPECT_EQ(watch.acted - watch.inWait, 0) << "the press came after the wait";
        if (!dialog.IsModal()) return;
        ASSERT_TRUE(reader.Press());
        EXPECT_TRUE(RunLoopUntil([&] { return !dialog.IsModal(); }, "the dialog to close"));
    });
}

// A screen reader's request to move the focus to the dialog's Cancel during
// a wait on the line is refused: the focus stays where it was. Once the wait
// is over the reader's request moves it.
TEST_F(GroupWithScreenReader, AScreenReadersFocusRequestDuringAWaitIsRefused) {
    AtCancel([&](CParaGroupDlg& dialog, wxWindow& cancel, AccessiblePresser& reader) {
        const wxWindow* focused = wxWindow::FindFocus();
        ASSERT_NE(focused, &cancel);
        std::string answer;
        TickWhile({"a screen reader's focus request", [&] { return reader.Focus(); }},
                  [&] { return !(answer = reader.Answer()).empty(); });
        EXPECT_EQ(answer, "refused");
        EXPECT_EQ(wxWindow::FindFocus(), focused) << "the focus moved";
        ASSERT_TRUE(reader.Focus());
        EXPECT_TRUE(RunLoopUntil([&] { return wxWindow::FindFocus() == &cancel; }, "the focus to move"));
        EXPECT_TRUE(user::CloseModal(dialog, &cancel));
    });
}

// A value field of the group's pages, named as a screen reader reads it: by
// its parameter (the code and name its row's write button shows).
struct PageField {
    wxWindow* window = nullptr;
    int tab = 0;
    std::string name;
};

// The first enabled field of a row of kind `kind` on the group's pages
// (`tab` and `row` when given).
PageField FieldOfKind(CParaGroupDlg& dialog, ControlKind kind, int tab = -1, int row = -1) {
    for (int t = 0; t < dialog.PageCount(); ++t) {
        const CParaPage& page = *dialog.Page(t);
        for (int r = 0; r < page.Core().RowCount(); ++r) {
            wxWindow* field = page.Control(page.Core().Row(r).Control());
            if ((tab >= 0 && t != tab) || (row >= 0 && r != row) || page.Core().Row(r).kind != kind ||
                !field || !field->IsEnabled())
                continue;
            return {field, t, Std(page.FindWindow(page.Core().ButtonId(r))->GetToolTipText())};
        }
    }
    return {};
}

// A screen reader's change of a field during a wait on the line is refused
// and answered so: the text of 00-15's box, the selection of a list of the
// group's pages. The field's handler does not run, inside the wait or after
// it, and the field shows what it showed. Once the wait is over the reader's
// change works.
TEST_F(GroupWithScreenReader, AScreenReadersChangeOfAFieldDuringAWaitIsRefused) {
    struct Change {
        const char* what;
        wxEventType event;
        std::function<PageField(CParaGroupDlg&)> field;
        std::function<bool(AccessiblePresser&)> ask;
        std::function<std::string(wxWindow&)> shown;
        std::string changed;  // what the field shows once changed
    };
    const Change changes[] = {
        {"the text of a box", wxEVT_TEXT,
         [](CParaGroupDlg& dialog) { return FieldOfKind(dialog, ControlKind::Edit, 1, 5); },
         [](AccessiblePresser& reader) { return reader.SetText("33.3"); },
         [](wxWindow& box) { return Std(dynamic_cast<wxTextCtrl&>(box).GetValue()); }, "33.3"},
        {"the selection of a list", wxEVT_CHOICE,
         [](CParaGroupDlg& dialog) { return FieldOfKind(dialog, ControlKind::Combo); },
         [](AccessiblePresser& reader) { return reader.Select(0); },
         [](wxWindow& list) { return std::to_string(dynamic_cast<wxChoice&>(list).GetSelection()); }, "0"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        OpenGroup00([&](CParaGroupDlg& dialog) {
            ASSERT_TRUE(user::WaitUntilReady(dialog));
            const PageField field = change.field(dialog);
            ASSERT_NE(field.window, nullptr);
            dialog.ShowTab(field.tab);
            ASSERT_TRUE(user::WaitFor([&] { return field.window->IsShownOnScreen(); }, "the field's page"));
            if (change.event == wxEVT_CHOICE) dynamic_cast<wxChoice&>(*field.window).SetSelection(1);
            const std::string before = change.shown(*field.window);
            ASSERT_NE(before, change.changed);
            AccessiblePresser reader;
            ASSERT_TRUE(reader.FindField(field.name));
            CommandWatch watch(*field.window, wxEventTypeTag<wxCommandEvent>(change.event));
            std::string answer;
            TickWhile({std::string("a screen reader's change of ") + change.what,
                       [&] { return change.ask(reader); }},
                      [&] { return !(answer = reader.Answer()).empty(); });
            EXPECT_EQ(answer, "refused");
            EXPECT_EQ(watch.inWait, 0) << "the change ran inside the wait";
            user::HandleEventsSent();
            EXPECT_EQ(watch.acted, 0) << "the change came after the wait";
            EXPECT_EQ(change.shown(*field.window), before);
            ASSERT_TRUE(change.ask(reader));
            EXPECT_TRUE(
                RunLoopUntil([&] { return !(answer = reader.Answer()).empty(); }, "the reader's answer"));
            EXPECT_EQ(answer, "done");
            EXPECT_TRUE(RunLoopUntil([&] { return change.shown(*field.window) == change.changed; },
                                     "the change after the wait"));
            EXPECT_GT(watch.acted, 0);
            EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
        });
    }
}

// A screen reader's move and resize of the group dialog, and its move of the
// caret and its selection of text in 00-15's box, during a wait on the line:
// each is refused (answered so), the dialog stays where the X server had it,
// the box's caret and selection stay. Once the wait is over each works.
TEST_F(GroupWithScreenReader, AScreenReadersMoveCaretAndTextSelectionDuringAWaitAreRefused) {
    struct Request {
        const char* what;
        bool onWindow;  // the dialog itself, else 00-15's box
        std::function<bool(AccessiblePresser&, CParaGroupDlg&)> ask;
        std::function<std::string(CParaGroupDlg&, wxTextCtrl&)> shown;
    };
    const auto selection = [](wxTextCtrl& box) {
        long from = 0;
        long to = 0;
        box.GetSelection(&from, &to);
        return std::to_string(from) + "-" + std::to_string(to);
    };
    const Request requests[] = {
        {"the dialog moved and sized", true,
         [](AccessiblePresser& reader, CParaGroupDlg& dialog) {
             wxRect moved = dialog.GetScreenRect();
             moved.Offset(40, 40);
             moved.width -= 20;
             return reader.SetExtents(moved);
         },
         [](CParaGroupDlg& dialog, wxTextCtrl&) {
             const wxRect frame = user::Observe(dialog).frame;
             return std::to_string(frame.x) + "," + std::to_string(frame.y) + " " +
                    std::to_string(frame.width) + "x" + std::to_string(frame.height);
         }},
        {"the box's caret", false,
         [](AccessiblePresser& reader, CParaGroupDlg&) { return reader.SetCaret(0); },
         [](CParaGroupDlg&, wxTextCtrl& box) { return std::to_string(box.GetInsertionPoint()); }},
        {"text of the box selected", false,
         [](AccessiblePresser& reader, CParaGroupDlg&) { return reader.SelectText(0, 1); },
         [&](CParaGroupDlg&, wxTextCtrl& box) { return selection(box); }},
    };
    for (const Request& request : requests) {
        SCOPED_TRACE(request.what);
        OpenGroup00([&](CParaGroupDlg& dialog) {
            ASSERT_TRUE(user::WaitUntilReady(dialog));
            const PageField field = FieldOfKind(dialog, ControlKind::Edit, 1, 5);
            auto* box = dynamic_cast<wxTextCtrl*>(field.window);
            ASSERT_NE(box, nullptr);
            dialog.ShowTab(field.tab);
            ASSERT_TRUE(user::WaitFor([&] { return box->IsShownOnScreen(); }, "the box's page"));
            box->SetInsertionPointEnd();
            AccessiblePresser reader;
            ASSERT_TRUE(request.onWindow ? reader.FindWindow() : reader.FindField(field.name));
            const std::string before = request.shown(dialog, *box);
            std::string answer;
            TickWhile({std::string("a screen reader's request: ") + request.what,
                       [&] { return request.ask(reader, dialog); }},
                      [&] { return !(answer = reader.Answer()).empty(); });
            EXPECT_EQ(answer, "refused");
            user::HandleEventsSent();
            EXPECT_EQ(request.shown(dialog, *box), before);
            ASSERT_TRUE(request.ask(reader, dialog));
            EXPECT_TRUE(
                RunLoopUntil([&] { return !(answer = reader.Answer()).empty(); }, "the reader's answer"));
            EXPECT_EQ(answer, "done");
            EXPECT_TRUE(RunLoopUntil([&] { return request.shown(dialog, *box) != before; },
                                     "the request after the wait"));
            EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
        });
    }
}

// A screen reader that first finds the group dialog's tabs during a wait on
// the line, as a reader that comes while the program waits does, and turns
// them to another page: refused, the page stays. Once the wait is over the
// reader's turn works. The tabs' kind of object is one the toolkit had made
// none of before the dialog opened, new to the program: the reader's first
// look makes it, in the wait; or, when the window manager is slow to focus
// the new dialog (a busy machine), the toolkit's own focus tracking makes it
// as the dialog opens, telling of the tabs whose page was just set as focused.
TEST_F(GroupWithScreenReader, ATabTurnedByAScreenReaderNewToTheTabsDuringAWaitIsRefused) {
    ASSERT_FALSE(AccessibleClassMade("GtkNotebookAccessible"))
        << "the tabs' kind of object was made before the dialog opened";
    OpenGroup00([&](CParaGroupDlg& dialog) {
        ASSERT_TRUE(user::WaitUntilReady(dialog));
        const int page = dialog.Tabs()->GetSelection();
        const int other = page == 0 ? 1 : 0;
        AccessiblePresser reader;
        std::vector<std::string> answers;
        const auto answered = [&] {
            for (std::string answer; !(answer = reader.Answer()).empty();) answers.push_back(answer);
            return answers.size() >= 2;
        };
        TickWhile({"a screen reader finding the tabs and turning them",
                   [&] { return reader.FindRoleLater("page tab list") && reader.Select(other); }},
                  answered);
        EXPECT_EQ(answers, (std::vector<std::string>{"found", "refused"}));
        user::HandleEventsSent();
        EXPECT_EQ(dialog.Tabs()->GetSelection(), page);
        ASSERT_TRUE(reader.Select(other));
        EXPECT_TRUE(RunLoopUntil([&] { return dialog.Tabs()->GetSelection() == other; }, "the tab to turn"));
        EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
    });
}

// A screen reader's action on an item of the project tree, "07-XX", during a
// wait on the line (a tick's read on the window thread) is refused and
// answered so: the list goes on showing its group, inside the wait and after
// it. Once the wait is over the reader's action shows group 07, as a click
// on the item does.
TEST_F(MainWindowWithScreenReader, AProjectTreeItemActedOnDuringAWaitIsRefused) {
    ASSERT_TRUE(bus.Running());
    const int shown = s.Frame().Shell().groupShown;
    ASSERT_NE(shown, 7);
    AccessiblePresser reader;
    ASSERT_TRUE(reader.Within(Std(s.Frame().GetTitle())));
    ASSERT_TRUE(reader.FindField("07-XX"));
    std::string answer;
    TickWhile({"a screen reader's action on the tree's item", [&] { return reader.Press(); }},
              [&] { return !(answer = reader.Answer()).empty(); });
    EXPECT_EQ(answer, "refused");
    user::HandleEventsSent();
    EXPECT_EQ(s.Frame().Shell().groupShown, shown);
    ASSERT_TRUE(reader.Press());
    EXPECT_TRUE(RunLoopUntil([&] { return !(answer = reader.Answer()).empty(); }, "the reader's answer"));
    EXPECT_EQ(answer, "pressed");
    EXPECT_TRUE(RunLoopUntil([&] { return s.Frame().Shell().groupShown == 7; }, "the list to show group 07"));
}

}  // namespace
