// A screen reader's user at the Q730 program while a modal box covers the
// window the reader acts on: monitor control under the box that tells a
// refused RUN, the main window under the "Save Project" question and under
// monitor control (which greys it while it runs). The
// reader's presses, text changes and moves are refused there as the
// pointer's clicks are, and answered so (tests/support/gui/covered_readers.h).
#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "gui_session.h"
#include "linked_drive.h"
#include "q730/monitor/ui/monitor_control_dlg.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "support/gui/covered_readers.h"

using namespace q730;
namespace user = user_input;

namespace {

class CoveredReaders : public WithAccessibilityBus, public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.Running());
        ASSERT_TRUE(StartLinkedToSimulatedDrive(s, sim));
    }
    void TearDown() override {
        if (s.App().MainFrame()) s.App().Transport().Close();
    }

    // New and Write of the main tool bar.
    static std::vector<covered_readers::Tool> MainTools() {
        return {{CommandTip(cmd::FileNew), cmd::FileNew}, {CommandTip(cmd::WriteToDrive), cmd::WriteToDrive}};
    }
    // Group 05's item of the project tree.
    covered_readers::TreeItem Group05() {
        return {"05-XX", 5, [this] { return s.Frame().Shell().groupShown; }};
    }

    GuiSession s;
    drivesim::DriveSim sim{drivesim::Options{.modelCode = 33}};
};

TEST_F(CoveredReaders, MonitorControlUnderABoxRefusesTheReader) {
    bool acted = false;
    s.dialogs.Expect(user::ActOnModalOf<CMonitorControlDlg>(
        [&](CMonitorControlDlg& control) {
            auto* frequency = XRCCTRL(control, "IDC_FREQUENCY", wxTextCtrl);
            wxWindow* set = control.FindWindow(XRCID("IDC_SET_FREQUENCY"));
            wxWindow* run = control.FindWindow(XRCID("IDC_RUN"));
            ASSERT_TRUE(frequency && set && run);
            covered_readers::ReaderUnderABoxOverControl({control, *frequency, *set, *run}, sim, s.dialogs);
            EXPECT_TRUE(user::CloseModal(control, control.FindWindow(wxID_CANCEL)));
        },
        &acted));
    ASSERT_TRUE(user::ChooseFromMenu(s.Frame(), "Parameter", "Monitor Control..."));
    EXPECT_TRUE(user::WaitFor([&] { return acted; }, "monitor control"));
}

TEST_F(CoveredReaders, TheMainWindowUnderMonitorControlRefusesTheReader) {
    bool acted = false;
    s.dialogs.Expect(user::ActOnModalOf<CMonitorControlDlg>(
        [&](CMonitorControlDlg& control) {
            covered_readers::ReaderBesideALiveWindow(s.Frame(), MainTools(), Group05());
            EXPECT_TRUE(user::CloseModal(control, control.FindWindow(wxID_CANCEL)));
        },
        &acted));
    ASSERT_TRUE(user::ChooseFromMenu(s.Frame(), "Parameter", "Monitor Control..."));
    EXPECT_TRUE(user::WaitFor([&] { return acted; }, "monitor control"));
}

TEST_F(CoveredReaders, TheMainWindowUnderTheSaveQuestionRefusesTheReader) {
    s.Frame().Document()->Modify(true);
    covered_readers::ReaderUnderTheSaveQuestion(s.Frame(), s.dialogs, MainTools(), Group05(), [&] {
        return user::ChooseFromMenu(s.Frame(), "File", "New");
    });
}

}  // namespace
