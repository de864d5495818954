// The questions a window raises open above it, active and taking the keys,
// as the user meets them through the X server: the simulated drive (on
// 127.0.0.1) guards its parameters with a password; from the group dialog
// opened at a row of the list, a row write and the transmit button ask for the
// station, whether to unlock and the password, each dialog on top with the
// focus, the password typed with the keys.
#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include <string>

#include "by_user.h"
#include "drivesim/drive_sim.h"
#include "gui_session.h"
#include "linked_drive.h"
#include "q730/document/list_rows.h"
#include "q730/pages/ui/para_group_dlg.h"
#include "q730/shell/ui/child_frames.h"
#include "shared/pages/ui/para_page.h"
#include "shared/ui/parameter_list_ctrl.h"
#include "shared/ui/password_dlgs.h"
#include "support/gui/user_input.h"

using namespace q730;
namespace user = user_input;

namespace {

constexpr uint16_t kPassword = 1234;
constexpr uint16_t kLockRegister = 0x0D07;  // 2 while the parameters are locked

class QuestionsByUser : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.StartWithProject(33));
        ASSERT_TRUE(user::WaitUntilReady(s.Frame()));
        ASSERT_TRUE(LinkToSimulatedDrive(s, sim));
        // Loaded with the project's values, the drive locks as it starts up.
        sim.LockPasswords();
        s.Frame().Drive().station = 1;
    }
    void TearDown() override { s.App().Transport().Close(); }

    void OpenGroup00At(int number, const std::function<void(CParaGroupDlg&)>& act) {
        ::OpenGroup00At(s, number, act);
    }

    // The dialogs of a write to the locked drive, each answered by the user
    // only once it is on top with the focus: the station confirmed by the
    // pointer, the question answered by Return (Yes), the password typed and
    // Return, then the message that the write is complete.
    void ExpectUnlockingWrite(const std::string& name) {
        s.dialogs.Expect(PressButton(wxID_OK, name + "-station"));
        s.dialogs.Expect(PressKey(WXK_RETURN, name + "-unlock-question"));
        s.dialogs.Expect(ActOnScreen(
            [](wxDialog* dialog) {
                EXPECT_NE(dynamic_cast<CPasswordInputDlg*>(dialog), nullptr) << "the password dialog";
                ASSERT_TRUE(user::TypeText(*dialog, std::to_string(kPassword)));
                ASSERT_TRUE(user::PressKey(*dialog, WXK_RETURN));
            },
            name + "-password"));
        s.dialogs.Expect(PressKey(WXK_RETURN, name + "-written"));
    }

    GuiSession s;
    drivesim::DriveSim sim{
        drivesim::Options{.modelCode = 33, .passwords = true, .parameterPassword = kPassword}};
};

// 00-15 changed in the group dialog; its row write button, then (the drive
// locked again) the transmit button: every question opens above the group
// dialog and takes the keys, and the drive ends unlocked with the value.
TEST_F(QuestionsByUser, TheUnlockQuestionsOfARowWriteAndATransmitTakeTheTypedPassword) {
    ASSERT_EQ(sim.GetRegister(kLockRegister), 2) << "the drive starts locked";
    OpenGroup00At(15, [&](CParaGroupDlg& dialog) {
        ASSERT_TRUE(user::WaitUntilReady(dialog));
        ASSERT_EQ(dialog.Tabs()->GetSelection(), 1);
        CParaPage& page = *dialog.Page(1);
        auto* edit = dynamic_cast<wxTextCtrl*>(page.Control(1074));
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(user::TypeInto(*edit, "234.5"));

        const struct {
            const char* name;
            wxWindow* button;
        } writes[] = {{"QuestionsByUser.row-write", page.FindWindow(page.Core().ButtonId(5))},
                      {"QuestionsByUser.transmit", dialog.TransmitButton()}};
        for (const auto& write : writes) {
            SCOPED_TRACE(write.name);
            sim.LockPasswords();
            sim.SetRegister(0x000F, 0);
            ExpectUnlockingWrite(write.name);
            ASSERT_NE(write.button, nullptr);
            ASSERT_TRUE(user::Click(*write.button));
            EXPECT_TRUE(user::WaitFor([&] { return s.dialogs.Pending() == 0u; }, "the write's dialogs"));
            EXPECT_EQ(sim.GetRegister(kLockRegister), 1) << "unlocked by the typed password";
            EXPECT_EQ(sim.GetRegister(0x000F), 2345) << "00-15 written";
        }
        EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
    });
}

}  // namespace
