// What the user presses while an R640 command waits for the drive: keys and
// clicks sent through the X server while the drive holds a reply are
// dropped. The command's last message stays up until the user presses it
// afterwards, a question asked after the wait waits for its answer, and no
// command runs again.
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "linked_program.h"
#include "r640/link/ui/connect_dlg.h"
#include "shared/base/command_texts.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"
#include "support/gui/accessibility_bus.h"
#include "support/gui/input_while_held.h"

using namespace r640;
namespace user = user_input;

namespace {

class InputDuringWaits : public LinkedProgram {
protected:
    explicit InputDuringWaits(int family = 1) : LinkedProgram({1}, family) {}

    wxAuiToolBar* Toolbar() {
        for (wxWindow* child : session.Frame().GetChildren())
            if (auto* bar = dynamic_cast<wxAuiToolBar*>(child)) return bar;
        ADD_FAILURE() << "the main window has no toolbar";
        return nullptr;
    }
    // A click on a tool of the main window's toolbar, sent at once.
    InputWhileHeld ClickOnTool(const std::string& name, int command) {
        return ClickWhileHeld(
            name, [this] { return static_cast<wxWindow*>(Toolbar()); },
            Toolbar()->GetToolRect(CommandWindowId(command)));
    }
    // The drive holds the reply to the command's second request; the station
    // is taken with OK, and the command's message answered by Return once the
    // user comes to it (`stayed` tells that it was still up then).
    void HoldSecondReply(const std::string& screenshot, bool* stayed) {
        sim.ClearFaults();
        sim.ClearLog();
        sim.InjectFault({.kind = drivesim::FaultKind::HoldReply, .skip = 1});
        session.dialogs.texts.clear();
        session.dialogs.Expect(PressButton(wxID_OK));
        session.dialogs.Expect(PressKey(WXK_RETURN, screenshot, stayed));
    }
    // Waits until the dialogs the test expects have come and gone.
    bool AllAnswered() {
        return RunLoopUntil(
            [&] {
                for (wxTopLevelWindow* window : user::ShownTopLevelWindows())
                    if (auto* dialog = dynamic_cast<wxDialog*>(window); dialog && dialog->IsModal())
                        return false;
                return session.dialogs.Pending() == 0;
            },
            "the expected dialogs to be answered");
    }
};

// Read and Write from the toolbar, the drive holding the second reply; during
// the wait nothing, Return, Escape, space (each also with a frame of the main
// window under way as the wait ends), a click on the command's own tool
// or on the other command's: the command's message (the same as with nothing
// pressed) is still up when the user comes to it, and the drive gets the same
// requests as without input.
TEST_F(InputDuringWaits, ReadAndWriteEndWithTheirMessageUpWhateverWasPressedDuringTheWait) {
    StartLinked({1});
    ASSERT_TRUE(user::WaitUntilReady(session.Frame()));
    const struct {
        const char* name;
        int command;
        int other;
    } commands[] = {{"write", cmd::Write, cmd::Read}, {"read", cmd::Read, cmd::Write}};
    for (const auto& c : commands) {
        std::vector<InputWhileHeld> inputs{{"nothing", [] { return true; }}};
        // Each key also with a frame of the main window under way as the wait
        // ends, which holds the key in the program's queue until after it.
        std::deque<FrameUnderWay> frames;
        for (InputWhileHeld& key : KeysWhileHeld()) {
            inputs.push_back(WithFrameUnderWay(key, frames.emplace_back(), session.Frame()));
            inputs.push_back(std::move(key));
        }
        inputs.push_back(ClickOnTool("a click on its tool", c.command));
        inputs.push_back(ClickOnTool("a click on the other tool", c.other));
        // What the command said and sent with nothing pressed.
        std::vector<std::string> said;
        std::vector<std::string> sent;
        for (const InputWhileHeld& input : inputs) {
            SCOPED_TRACE(std::string(c.name) + ", " + input.name);
            bool stayed = false;
            HoldSecondReply(input.name == "Return" ? std::string("r640-input-dropped-") + c.name : "",
                            &stayed);
            SendWhileHeld send(
                input, [&] { return sim.RequestLog().size() >= 2; }, [&] { sim.ReleaseReply(); });
            ASSERT_TRUE(user::ClickTool(*Toolbar(), CommandWindowId(c.command)));
            EXPECT_TRUE(AllAnswered());
            user::HandleEventsSent();
            EXPECT_TRUE(send.Sent());
            EXPECT_TRUE(stayed) << "the message was answered before the user came to it";
            if (said.empty()) {
                said = session.dialogs.texts;
                sent = Frames();
                EXPECT_EQ(said.size(), 2u) << "the station and the command's message";
            }
            EXPECT_EQ(session.dialogs.texts, said);
            EXPECT_EQ(Frames(), sent);
        }
    }
}

class InputDuringWaitsWithScreenReader : public WithAccessibilityBus, public InputDuringWaits {};

// Read and Write from the toolbar, the drive holding the second reply; during
// the wait a screen reader acts on a menu item of the main window (listed
// without opening its menu) or presses a tool of its toolbar (which the bar
// paints itself, read as a button): refused and answered so, the item or tool
// does nothing, inside the wait or after it, and the command ends with its
// message up. Once the
// command is over, the same action runs the item's or tool's command, as a
// click does.
TEST_F(InputDuringWaitsWithScreenReader, AMenuItemOrToolActedOnDuringReadOrWriteDoesNothing) {
    ASSERT_TRUE(bus.Running());
    StartLinked({1});
    ASSERT_TRUE(user::WaitUntilReady(session.Frame()));
    const struct {
        const char* name;
        int command;
    } commands[] = {{"write", cmd::Write}, {"read", cmd::Read}};
    const struct {
        std::string name;
        int command;
        bool tool;
    } items[] = {{"Compare...", cmd::Compare, false},
                 {"About M7-6300 Ferrowen...", cmd::About, false},
                 {CommandTip(cmd::About), cmd::About, true}};
    for (const auto& item : items) {
        AccessiblePresser reader;
        ASSERT_TRUE(item.tool ? reader.Find(item.name) : reader.FindMenuItem(item.name));
        for (const auto& c : commands) {
            SCOPED_TRACE(std::string(c.name) + ", " + item.name + (item.tool ? " (tool)" : ""));
            bool stayed = false;
            HoldSecondReply("", &stayed);
            CommandWatch watch(session.Frame(), wxEVT_MENU, CommandWindowId(item.command));
            std::string answer;
            SendWhileHeld send(
                {"a screen reader's action on the menu item or tool", [&] { return reader.Press(); }},
                [&] { return sim.RequestLog().size() >= 2; }, [&] { sim.ReleaseReply(); },
                [&] { return !(answer = reader.Answer()).empty(); });
            ASSERT_TRUE(user::ClickTool(*Toolbar(), CommandWindowId(c.command)));
            EXPECT_TRUE(AllAnswered());
            user::HandleEventsSent();
            EXPECT_TRUE(send.Sent());
            EXPECT_EQ(answer, "refused");
            EXPECT_TRUE(stayed) << "the message was answered before the user came to it";
            EXPECT_EQ(watch.inWait, 0) << "the item acted inside the wait";
            EXPECT_EQ(watch.acted - watch.inWait, 0) << "the item acted after the wait";
            EXPECT_EQ(session.dialogs.texts.size(), 2u) << "the station and the command's message";

            // The item works again once the command is over: its dialog comes.
            session.dialogs.Expect(CancelDialog());
            ASSERT_TRUE(reader.Press());
            answer.clear();
            EXPECT_TRUE(RunLoopUntil(
                [&] {
                    if (answer.empty()) answer = reader.Answer();
                    return !answer.empty() && watch.acted == 1 && session.dialogs.Pending() == 0;
                },
                "the item's dialog"));
            EXPECT_EQ(answer, "pressed");
        }
    }
}

// Read from the toolbar, the drive holding the second reply; during the wait
// a screen reader acts on an item of the project tree, "05-XX": refused and
// answered so, the list goes on showing its group, inside the wait and after
// it, and the command ends with its message up. Once the command is over the
// same action shows group 05, as a click on the item does.
TEST_F(InputDuringWaitsWithScreenReader, AProjectTreeItemActedOnDuringReadIsRefused) {
    ASSERT_TRUE(bus.Running());
    StartLinked({1});
    ASSERT_TRUE(user::WaitUntilReady(session.Frame()));
    const int shown = session.Frame().ShownGroup();
    ASSERT_NE(shown, 5);
    AccessiblePresser reader;
    ASSERT_TRUE(reader.FindField("05-XX"));
    bool stayed = false;
    HoldSecondReply("", &stayed);
    std::string answer;
    SendWhileHeld send(
        {"a screen reader's action on the tree's item", [&] { return reader.Press(); }},
        [&] { return sim.RequestLog().size() >= 2; }, [&] { sim.ReleaseReply(); },
        [&] { return !(answer = reader.Answer()).empty(); });
    ASSERT_TRUE(user::ClickTool(*Toolbar(), CommandWindowId(cmd::Read)));
    EXPECT_TRUE(AllAnswered());
    user::HandleEventsSent();
    EXPECT_TRUE(send.Sent());
    EXPECT_EQ(answer, "refused");
    EXPECT_TRUE(stayed) << "the message was answered before the user came to it";
    EXPECT_EQ(session.Frame().ShownGroup(), shown);

    ASSERT_TRUE(reader.Press());
    EXPECT_TRUE(RunLoopUntil([&] { return !(answer = reader.Answer()).empty(); }, "the reader's answer"));
    EXPECT_EQ(answer, "pressed");
    EXPECT_TRUE(RunLoopUntil([&] { return session.Frame().ShownGroup() == 5; }, "the list to show group 05"));
}

constexpr const char* kFamilyQuestion = "Inverter's type may be not match you select type.Continue ?";

// The text of a message or question, whichever kind of box shows it.
std::string TextOf(wxDialog& shown) {
    if (auto* box = dynamic_cast<CMessageDlg*>(&shown)) return Std(box->m_strText);
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(&shown)) return Std(box->GetMessage());
    if (auto* box = dynamic_cast<CErrorDlg*>(&shown)) return Std(box->m_strText);
    return "a dialog titled " + Std(shown.GetTitle());
}

class AnotherFamily : public InputDuringWaits {
protected:
    AnotherFamily() : InputDuringWaits(2) {}
};

// Connect to a drive of the other model family, the drive holding its first
// reply: Return, Escape or space pressed during the wait does not answer the
// question that follows; it waits, and the user's No leaves the program
// unlinked. So too when a frame of the main window is under way as the wait
// ends, which holds the key in the program's queue until the question's loop
// has begun.
TEST_F(AnotherFamily, TheFamilyQuestionWaitsForTheUsersAnswer) {
    const std::string port = sim.StartPty();
    ASSERT_TRUE(session.Start());
    session.Command(cmd::FileNew);
    std::vector<std::pair<InputWhileHeld, bool>> cases;
    for (const bool framed : {false, true})
        for (InputWhileHeld& key : KeysWhileHeld()) cases.emplace_back(std::move(key), framed);
    for (const auto& [key, framed] : cases) {
        FrameUnderWay frame;
        const InputWhileHeld input = framed ? WithFrameUnderWay(key, frame, session.Frame()) : key;
        SCOPED_TRACE(input.name);
        sim.ClearFaults();
        sim.ClearLog();
        sim.InjectFault({.kind = drivesim::FaultKind::HoldReply});
        session.dialogs.texts.clear();
        bool stayed = false;
        bool linkedWithoutTheUser = false;
        std::string asked;
        SendWhileHeld send(
            input, [&] { return !sim.RequestLog().empty(); }, [&] { sim.ReleaseReply(); });
        bool acted = false;
        session.dialogs.Expect(user::ActOnModalOf<CConnectDlg>(
            [&](CConnectDlg& dialog) {
                dialog.m_port->SetValue(port);
                dialog.m_stations->SetValue("1");
                // No, by Escape, once the question is on screen.
                session.dialogs.Expect(ActOnScreen(
                    [&](wxDialog* question) {
                        asked = TextOf(*question);
                        EXPECT_EQ(asked, kFamilyQuestion) << "came where the family question was waited for";
                        stayed = true;
                        user::PressKeyInActive(WXK_ESCAPE);
                    },
                    input.name == "Return" ? "r640-input-dropped-question" : ""));
                ASSERT_TRUE(user::Click(*dialog.FindWindow(wxID_OK)));
                RunLoopUntil([&] { return session.dialogs.Pending() == 0 && !sim.RequestLog().empty(); },
                             "the question");
                // The user's No leaves the dialog open. A link made without
                // the question (or with it answered by a key pressed in the
                // wait) ends it inside the loop above, which leaves the
                // dialog's own loop running: it is ended here, so that the
                // test ends at the failure.
                if (!dialog.IsModal()) {
                    linkedWithoutTheUser = true;
                    ADD_FAILURE() << "waited for the family question and the user's No; the connect dialog "
                                     "closed without them, and the program linked";
                    wxEventLoopBase::GetActive()->Exit();
                    return;
                }
                EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
            },
            &acted));
        ASSERT_TRUE(user::ClickTool(*Toolbar(), CommandWindowId(cmd::Connect)));
        EXPECT_TRUE(AllAnswered());
        EXPECT_TRUE(acted);
        // The program is linked: the next cases would meet another program.
        ASSERT_FALSE(linkedWithoutTheUser);
        user::HandleEventsSent();
        EXPECT_TRUE(send.Sent());
        EXPECT_TRUE(stayed) << "the question was answered before it was shown";
        EXPECT_EQ(asked, kFamilyQuestion);
        EXPECT_EQ(session.Frame().Fields().m_bLinked, 0);
        EXPECT_EQ(frame.Ended(), framed);
    }
}

}  // namespace
