// A screen reader's user at the R640 program while a modal box covers the
// window the reader acts on: Control under the box that tells a refused RUN,
// the main window under the question whether to save the project and under
// Control (which greys it while it runs). The
// reader's presses, text changes and moves are refused there as the
// pointer's clicks are (tests/support/gui/covered_readers.h).
#include "support/gui/covered_readers.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include "linked_program.h"
#include "r640/monitor/ui/monitor_control_dlg.h"

using namespace r640;
namespace user = user_input;

namespace {

class CoveredReaders : public WithAccessibilityBus, public LinkedProgram {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.Running());
        StartLinked({1});
        // The frequency limits (00-12 upper, 00-13 lower) hold 12.5 Hz.
        sim.SetRegisters(0x000C, {5000, 0});
        ASSERT_TRUE(user::WaitUntilReady(session.Frame()));
    }
    // New and Write of the main tool bar.
    static std::vector<covered_readers::Tool> MainTools() {
        return {{CommandTip(cmd::FileNew), cmd::FileNew}, {CommandTip(cmd::Write), cmd::Write}};
    }
};

TEST_F(CoveredReaders, ControlUnderABoxRefusesTheReader) {
    UserOpens<CMonitorControlDlg>(
        [&] { return user::ChooseFromMenu(session.Frame(), "INV", "Control"); },
        [&](CMonitorControlDlg& control) {
            auto* frequency = XRCCTRL(control, CMonitorControlDlg::kFrequencyControl, wxTextCtrl);
            wxWindow* set = control.FindWindow(XRCID(CMonitorControlDlg::kSetButton));
            wxWindow* run = control.FindWindow(XRCID("IDC_RUN"));
            ASSERT_TRUE(frequency && set && run);
            covered_readers::ReaderUnderABoxOverControl({control, *frequency, *set, *run}, sim,
                                                        session.dialogs);
            EXPECT_TRUE(user::CloseModal(control, control.FindWindow(wxID_CANCEL)));
        });
}

TEST_F(CoveredReaders, TheMainWindowUnderControlRefusesTheReader) {
    UserOpens<CMonitorControlDlg>([&] { return user::ChooseFromMenu(session.Frame(), "INV", "Control"); },
                                  [&](CMonitorControlDlg& control) {
                                      covered_readers::ReaderBesideALiveWindow(session.Frame(), MainTools());
                                      EXPECT_TRUE(user::CloseModal(control, control.FindWindow(wxID_CANCEL)));
                                  });
}

TEST_F(CoveredReaders, TheMainWindowUnderTheSaveQuestionRefusesTheReader) {
    session.Frame().Project()->SetModified(true);
    covered_readers::ReaderUnderTheSaveQuestion(session.Frame(), session.dialogs, MainTools(), [&] {
        return user::ChooseFromMenu(session.Frame(), "File", "New");
    });
}

}  // namespace
