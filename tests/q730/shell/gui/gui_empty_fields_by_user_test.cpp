// A field of the group dialog left empty by the user, then a press that would
// write it, through the X server against a simulated drive on 127.0.0.1: the
// user is told that the field is empty, the cursor is back in it, and the
// drive's log shows that nothing was written, whether the press was the row's
// own write button or the transmit of the whole group.
#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <string>

#include "by_user.h"
#include "drivesim/drive_sim.h"
#include "gui_session.h"
#include "linked_drive.h"
#include "q730/pages/ui/para_group_dlg.h"
#include "shared/base/field_value.h"
#include "shared/base/string_table.h"
#include "shared/pages/ui/para_page.h"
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

// 00-13, which takes 0.0, emptied on its tab; its row write, then the
// transmit.
TEST_F(EmptyFieldsByUser, AnEmptyFieldIsToldAndNothingIsWritten) {
    OpenGroup00At(s, 13, [&](CParaGroupDlg& dialog) {
        ASSERT_TRUE(user::WaitUntilReady(dialog));
        CParaPage& page = *dialog.Page(1);
        auto* edit = dynamic_cast<wxTextCtrl*>(page.Control(1072));
        ASSERT_NE(edit, nullptr);
        const struct {
            const char* name;
            wxWindow* button;
            int shownTab;  // the tab shown at the press: the transmit's button is on every tab
        } presses[] = {
            {"row-write", page.FindWindow(page.Core().ButtonId(page.Core().RowOfControl(1072))), 1},
            {"transmit", dialog.TransmitButton(), 0}};
        for (const auto& press : presses) {
            SCOPED_TRACE(press.name);
            ASSERT_NE(press.button, nullptr);
            dialog.ShowTab(1);
            // Something typed, then taken out again as a user does.
            ASSERT_TRUE(user::TypeInto(*edit, "1"));
            ASSERT_TRUE(user::PressKey(dialog, 'A', wxMOD_CONTROL));
            ASSERT_TRUE(user::PressKey(dialog, WXK_BACK));
            ASSERT_TRUE(user::WaitFor([&] { return edit->IsEmpty(); }, "the field emptied"));
            dialog.ShowTab(press.shownTab);
            ASSERT_TRUE(
                user::WaitFor([&] { return press.button->IsShownOnScreen(); }, "the button on screen"));
            sim.ClearLog();
            const size_t told = s.dialogs.texts.size();
            s.dialogs.Expect(PressKey(WXK_RETURN, std::string("EmptyFieldsByUser.") + press.name));
            ASSERT_TRUE(user::Click(*press.button));
            ASSERT_TRUE(
                user::WaitFor([&] { return s.dialogs.texts.size() > told && s.dialogs.Pending() == 0; },
                              "the message, answered"));
            EXPECT_EQ(s.dialogs.texts.size(), told + 1) << "the station is not asked for";
            EXPECT_EQ(s.dialogs.texts.back(), LoadString(kStrFieldEmpty));
            EXPECT_TRUE(
                user::WaitFor([&] { return wxWindow::FindFocus() == edit; }, "the cursor in the field"));
            EXPECT_EQ(dialog.Tabs()->GetSelection(), 1) << "the field's tab shown";
            EXPECT_EQ(Writes(), 0) << "nothing was written";
        }
        EXPECT_TRUE(user::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
    });
}

}  // namespace
