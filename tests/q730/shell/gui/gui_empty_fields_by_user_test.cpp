// A field of the group dialog left empty by the user, then a press that would
// write or store it, through the X server against a simulated drive on
// 127.0.0.1: the user is told that the field is empty, the cursor is back in
// it, the dialog keeps the user's other edits, the project keeps its value and
// the drive's log shows that nothing was written, whether the press was the
// row's own write button, the transmit of the whole group or OK.
#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <string>

#include "by_user.h"
#include "drivesim/drive_sim.h"
#include "gui_session.h"
#include "linked_drive.h"
#include "q730/pages/ui/para_group_dlg.h"
#include "q730/shell/ui/program_select_dlg.h"
#include "shared/base/field_value.h"
#include "shared/base/string_table.h"
#include "shared/pages/ui/para_page.h"
#include "support/gui/emptied_field.h"
#include "support/gui/user_input.h"

using namespace q730;
namespace user = user_input;

namespace {

class EmptyFieldsByUser : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(StartLinkedToSimulatedDrive(s, sim)); }
    void TearDown() override { s.App().Transport().Close(); }

    // The requests of the drive's log that write (functions 0x06 and 0x10).
    int Writes() const {
        int writes = 0;
        for (const drivesim::LoggedRequest& request : sim.RequestLog())
            writes += request.bytes.size() > 1 && (request.bytes[1] == 0x06 || request.bytes[1] == 0x10);
        return writes;
    }

    GuiSession s;
    drivesim::DriveSim sim;
};

// 00-13, which takes 0.0, emptied on its tab; its row write, the transmit,
// then OK, whose range check would take the empty field as 0.0. 00-12 typed
// before stays as typed. Once the dialog is cancelled, Write all sends the
// project's 2.0, not the 0 of the empty field.
TEST_F(EmptyFieldsByUser, AnEmptyFieldIsToldAndNothingIsWritten) {
    CMainFrame& frame = s.Frame();
    const std::string before = ProjectSetValue(frame, 0, 13) = "2.0";
    OpenGroup00At(s, 13, [&](CParaGroupDlg& dialog) {
        ASSERT_TRUE(user::WaitUntilReady(dialog));
        CParaPage& page = *dialog.Page(1);
        auto* edit = dynamic_cast<wxTextCtrl*>(page.Control(1072));
        auto* other = dynamic_cast<wxTextCtrl*>(page.Control(1071));
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(other, nullptr);
        dialog.ShowTab(1);
        ASSERT_TRUE(user::TypeInto(*other, "5"));
        const struct {
            const char* name;
            wxWindow* button;
            int shownTab;  // the tab shown at the press: the transmit's button is on every tab
        } presses[] = {
            {"row-write", page.FindWindow(page.Core().ButtonId(page.Core().RowOfControl(1072))), 1},
            {"transmit", dialog.TransmitButton(), 0},
            {"ok", dialog.FindWindow(wxID_OK), 0}};
        for (const auto& press : presses) {
            SCOPED_TRACE(press.name);
            ASSERT_NE(press.button, nullptr);
            ASSERT_NO_FATAL_FAILURE(
                user_input::EmptyFieldThenShow(dialog, *edit, 1, *press.button, press.shownTab));
            sim.ClearLog();
            const size_t told = s.dialogs.texts.size();
            s.dialogs.Expect(PressKey(WXK_RETURN, std::string("EmptyFieldsByUser.") + press.name));
            ASSERT_TRUE(user::Click(*press.button));
            ASSERT_TRUE(user::WaitFor(
                [&] {
                    return (s.dialogs.texts.size() > told && s.dialogs.Pending() == 0) || !dialog.IsModal();
                },
                "the message, answered"));
            ASSERT_TRUE(dialog.IsModal())
                << "the dialog closed, the project's 00-13 now " << ProjectSetValue(frame, 0, 13);
            EXPECT_EQ(s.dialogs.texts.size(), told + 1) << "the station is not asked for";
            EXPECT_EQ(s.dialogs.texts.back(), LoadString(kStrFieldEmpty));
            EXPECT_TRUE(
                user::WaitFor([&] { return wxWindow::FindFocus() == edit; }, "the cursor in the field"));
            EXPECT_EQ(dialog.Tabs()->GetSelection(), 1) << "the field's tab shown";
            EXPECT_EQ(Writes(), 0) << "nothing was written";
            EXPECT_EQ(Std(other->GetValue()), "5") << "the other edit kept";
            EXPECT_EQ(ProjectSetValue(frame, 0, 13), before) << "nothing stored";
        }
        EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(ProjectSetValue(frame, 0, 13), before);
    const auto anyOk = [](wxDialog*) { return static_cast<int>(wxID_OK); };
    s.dialogs.Expect(PressButton(wxID_OK));  // the station
    s.dialogs.Expect(ActAndPress(
        [](wxDialog& d) { static_cast<CProgramSelectDlg&>(d).m_program->SetValue(false); }, wxID_OK));
    // Write the parameters?, its end, the frequencies and the parameters this
    // drive does not take.
    for (int i = 0; i < 4; ++i) s.dialogs.Expect(anyOk);
    ASSERT_TRUE(user::ChooseFromMenu(frame, "Drive", "Write to Drive..."));
    ASSERT_TRUE(user::WaitFor([&] { return s.dialogs.Pending() == 0; }, "the write's dialogs"));
    EXPECT_EQ(sim.GetRegister(0x000D), 20) << "the project's 2.0 written";
}

}  // namespace
