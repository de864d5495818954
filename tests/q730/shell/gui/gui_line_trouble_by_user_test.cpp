// Another device on the line while a user writes the project to the drive,
// through the X server against a simulated drive on a pseudo terminal that
// plays a line of 9600 baud: the one box that ends the write says that
// another device was sending on the line, not a bare CRC error or time-out.
#include <gtest/gtest.h>
#include <wx/dialog.h>

#include <chrono>
#include <string>

#include "by_user.h"
#include "drivesim/drive_sim.h"
#include "gui_session.h"
#include "linked_drive.h"
#include "q730/shell/ui/program_select_dlg.h"
#include "shared/base/string_table.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/write_fate.h"
#include "support/gui/user_input.h"

using namespace q730;
namespace user = user_input;

namespace {

// Whether the box says that another device was heard on the line: where no
// whole reply came through while it sent, or (on a line of its own below the
// refusal) while the values read before a write could not be confirmed.
// Which of the two the write meets depends on where the talker's bytes fall,
// which the machine's load moves.
bool SaysAnotherDeviceWasHeard(const std::string& box) {
    const std::string duringReads = "\n" + LoadString(kStrTalkerDuringReads);
    return box.find(LoadString(kStrOtherTalker)) != std::string::npos || box.ends_with(duringReads);
}

// Write to Drive chosen from the menu; once the user has said yes to writing
// the parameters, another device sends a byte of 0x01 every 15 ms. The
// requests go out in the line's lulls and the talker's bytes fall into the
// drive's replies (8 ms for a write's) or around the reads that decide a
// write, so the write stops where no whole reply came through or where those
// reads could not be confirmed. The box says that another device was heard;
// the drive's log shows requests after the talker began.
TEST(LineTroubleByUser, AWriteIntoWhichAnotherDeviceSendsSaysSo) {
    GuiSession s;
    drivesim::DriveSim sim({.lineBaud = 9600});
    ASSERT_TRUE(StartLinkedToSimulatedDrive(s, sim, 9600));
    size_t beforeTalker = 0;
    s.dialogs.Expect(PressButton(wxID_OK));  // the station
    s.dialogs.Expect(ActAndPress(
        [](wxDialog& d) { static_cast<CProgramSelectDlg&>(d).m_program->SetValue(false); }, wxID_OK));
    s.dialogs.Expect(ActAndPress(
        [&](wxDialog&) {
            beforeTalker = sim.RequestLog().size();
            sim.StartChatter({.bytes = {0x01}, .every = std::chrono::milliseconds(15)});
        },
        wxID_OK));  // write the parameters?
    s.dialogs.Expect(PressKey(WXK_RETURN, "LineTroubleByUser.AWriteIntoWhichAnotherDeviceSendsSaysSo"));
    ASSERT_TRUE(user::ChooseFromMenu(s.Frame(), "Drive", "Write to Drive..."));
    ASSERT_TRUE(user::WaitFor([&] { return s.dialogs.Pending() == 0; }, "the write's dialogs"));
    sim.StopChatter();
    ASSERT_FALSE(s.dialogs.texts.empty());
    const std::string& box = s.dialogs.texts.back();
    EXPECT_TRUE(SaysAnotherDeviceWasHeard(box)) << box;
    EXPECT_GT(sim.RequestLog().size(), beforeTalker + 1) << "requests went out while the talker talked";
    s.App().Transport().Close();
}

}  // namespace
