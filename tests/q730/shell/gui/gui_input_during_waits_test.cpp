// What the user presses while a write of the Q730 group dialog waits for the
// drive (the simulated drive on 127.0.0.1 holding a reply): keys and clicks
// sent through the X server meanwhile are dropped, so the write's message is
// still up when the user comes to it and nothing goes to the drive twice; a
// close of the main window asked meanwhile comes once the dialog is closed.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <string>
#include <vector>

#include "by_user.h"
#include "drivesim/drive_sim.h"
#include "gui_session.h"
#include "linked_drive.h"
#include "q730/document/list_rows.h"
#include "q730/pages/ui/para_group_dlg.h"
#include "q730/shell/ui/child_frames.h"
#include "shared/pages/ui/para_page.h"
#include "shared/ui/line_wait_ui.h"
#include "shared/ui/parameter_list_ctrl.h"
#include "support/frame_text.h"
#include "support/gui/input_while_held.h"

using namespace q730;
namespace user = user_input;

namespace {

class GroupWritesHeld : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.StartWithProject(33));
        ASSERT_TRUE(user::WaitUntilReady(s.Frame()));
        ASSERT_TRUE(LinkToSimulatedDrive(s, sim));
        s.Frame().Drive().station = 1;
    }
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
    std::vector<std::string> Frames() const {
        std::vector<std::string> frames;
        for (const auto& request : sim.RequestLog()) frames.push_back(FrameText(request.bytes));
        return frames;
    }

    GuiSession s;
    drivesim::DriveSim sim{drivesim::Options{.modelCode = 33}};
};

// The row write and the transmit, the drive holding the first reply; during
// the wait nothing, Return, Escape, space, a click on the write's own button
// or on the dialog's Cancel: the write's message (as with nothing pressed) is
// still up when the user comes to it, the dialog stays, and the drive gets
// the same requests as with nothing pressed.
TEST_F(GroupWritesHeld, TheWritesMessageStaysWhateverWasPressedDuringTheWait) {
    OpenGroup00([&](CParaGroupDlg& dialog) {
        ASSERT_TRUE(user::WaitUntilReady(dialog));
        ASSERT_EQ(dialog.Tabs()->GetSelection(), 1);
        for (const Write& write : Writes(dialog)) {
            ASSERT_NE(write.button, nullptr);
            std::vector<InputWhileHeld> inputs{{"nothing", [] { return true; }}};
            for (InputWhileHeld& key : KeysWhileHeld()) inputs.push_back(std::move(key));
            inputs.push_back(ClickWhileHeld("a click on its button", [&] { return write.button; }));
            inputs.push_back(
                ClickWhileHeld("a click on Cancel", [&] { return dialog.FindWindow(wxID_CANCEL); }));
            std::vector<std::string> said;
            std::vector<std::string> sent;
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
            [&] { return !sim.RequestLog().empty(); }, [&] { sim.ReleaseReply(); },
            [&] { return CloseIsPending(s.Frame()); });
        ASSERT_TRUE(user::Click(*dialog.TransmitButton()));
        EXPECT_TRUE(Answered());
        EXPECT_TRUE(send.Sent());
        EXPECT_TRUE(CloseIsPending(s.Frame()));
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_NE(s.App().MainFrame(), nullptr) << "closed under the group dialog";
        s.dialogs.Expect(AnswerMessageBox(wxID_NO));  // save the project?
        EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
    });
    EXPECT_TRUE(s.PumpUntil([&] { return s.App().MainFrame() == nullptr; }));
    EXPECT_EQ(s.dialogs.Pending(), 0u) << "the save question was not asked";
}

}  // namespace
