// A screen reader's user at the R640 program while a modal box covers the
// window the reader acts on: Control under the box that tells a refused RUN,
// the main window under the question whether to save the project and under
// Control (which greys it while it runs). The
// reader's presses, text changes and moves are refused there as the
// pointer's clicks are, and answered so (tests/support/gui/covered_readers.h). Uncovered, the
// reader's choice of a group in the project tree shows it as a click does.
#include "support/gui/covered_readers.h"

#include <gtest/gtest.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>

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
    // Group 05's item of the project tree.
    covered_readers::TreeItem Group05() {
        return {"05-XX", 5, [this] { return session.Frame().ShownGroup(); }};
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
                                      covered_readers::ReaderBesideALiveWindow(session.Frame(), MainTools(),
                                                                               Group05());
                                      EXPECT_TRUE(user::CloseModal(control, control.FindWindow(wxID_CANCEL)));
                                  });
}

TEST_F(CoveredReaders, TheMainWindowUnderTheSaveQuestionRefusesTheReader) {
    session.Frame().Project()->SetModified(true);
    covered_readers::ReaderUnderTheSaveQuestion(
        session.Frame(), session.dialogs, MainTools(), Group05(),
        [&] { return user::ChooseFromMenu(session.Frame(), "File", "New"); });
}

// The project tree on the bus: a screen reader finds it with the items of the
// groups, and its selection of "05-XX" does what a click does: the list shows
// group 05, and the item is read as the selected one.
TEST_F(CoveredReaders, AReadersChoiceInTheProjectTreeShowsTheGroup) {
    AccessiblePresser reader;
    ASSERT_TRUE(reader.FindRole("tree"));
    const auto place = [&] {
        const std::vector<AccessiblePresser::ReadChild> read = reader.Children();
        const auto found =
            std::find_if(read.begin(), read.end(), [](const auto& item) { return item.name == "05-XX"; });
        return found == read.end() ? -1 : static_cast<int>(found - read.begin());
    };
    const int item = place();
    ASSERT_GE(item, 0) << "no item 05-XX read";
    ASSERT_NE(session.Frame().ShownGroup(), 5);
    ASSERT_TRUE(reader.Select(item));
    EXPECT_EQ(covered_readers::AnswerOf(reader), "done");
    EXPECT_TRUE(
        user::WaitFor([&] { return session.Frame().ShownGroup() == 5; }, "the list to show group 05"));
    ASSERT_TRUE(reader.FindRole("tree"));
    const std::vector<AccessiblePresser::ReadChild> read = reader.Children();
    ASSERT_GT(read.size(), size_t(item));
    EXPECT_TRUE(read[size_t(item)].selected);
}

}  // namespace
