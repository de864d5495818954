// The R640 Compare command as the user meets it: the choice of the compared
// values, the station to read, the list of differences shown again on the
// next Compare, and a failed drive read that changes nothing.
#include <gtest/gtest.h>
#include <wx/radiobut.h>

#include <optional>

#include "dialog_host.h"
#include "r640/link/r640_drive.h"
#include "r640/link/ui/compare_command.h"
#include "r640/link/ui/station_dlgs.h"
#include "shared/base/ui_services.h"
#include "shared/ui/compare_dlg.h"
#include "shared/ui/wx_text.h"

namespace {

// Drives the Compare command through its real dialogs: the choice of values, the station to read
// when linked, and the list of differences. Compare() arms a handler for each modal dialog before
// it starts the command, because the command does not return until those dialogs are closed. The
// list dialog outlives the command; its pointer stays in the fixture and is passed in again, so a
// second Compare can fill the same window.
class R640CompareCommand : public testing::Test {
protected:
    void SetUp() override {
        project.m_strProgramFolder = FERROWEN_SOURCE_DIR "/resources/r640/data/";
        project.m_strModel = "R640-2P5-Hxx";
        document.emplace(project);
        InstallUiServices(&ui);
        drive.transport.SetPacedPause(std::chrono::milliseconds(0));
    }
    void TearDown() override {
        // The list dialog stays open after the command, so it has to be destroyed here; a test
        // whose read failed has none.
        if (dialog) dialog->Destroy();
        InstallUiServices(nullptr);
    }
    // Runs the command; `choose` acts on dialog 188, `station` (when given)
    // on the Read dialog that follows its OK.
    bool Compare(std::function<void(CCompareChoiceDlg&)> choose, std::optional<int> station = {}) {
        // Declared outside the handler below because it has to live on after that handler returns:
        // the Read dialog opens once the choice dialog is closed.
        std::optional<ActOnNextDialog> readDialog;
        ActOnNextDialog choice([&](wxDialog& d) {
            // Armed before choose presses OK, so the handler is already waiting when the Read
            // dialog appears.
            if (station) {
                readDialog.emplace([&](wxDialog& r) {
                    auto& read = dynamic_cast<CReadStationDlg&>(r);
                    Screenshot(r, "r640_compare_read_station");
                    read.m_station->SetStringSelection(std::to_string(*station));
                    EXPECT_TRUE(Press(r, wxID_OK));
                });
            }
            choose(dynamic_cast<CCompareChoiceDlg&>(d));
        });
        const bool shown =
            RunCompareCommand(nullptr, *document, drive.session, drive.transfer, nullptr, dialog);
        EXPECT_TRUE(choice.Done());
        if (station) {
            // The optional is tested first, as it stays empty when the choice dialog never came
            // up.
            EXPECT_TRUE(readDialog && readDialog->Done());
        }
        return shown;
    }

    HeadlessUiServices ui;
    ProjectValues project;
    R640Drive drive{{.modelCode = 1205, .stations = {1, 4}}};
    std::optional<CR640Doc> document;  // after the project names its model
    // Null until the command makes the dialog; the command sets it through the reference it is
    // given.
    CCompareDlg* dialog = nullptr;
};

TEST_F(R640CompareCommand, OfflineComparesFactoryWithSetValuesAndFillsTheSameDialogAgain) {
    document->Groups()[3].m_entries[2].m_strSet = "9";
    EXPECT_TRUE(Compare([](CCompareChoiceDlg& choice) {
        // Without a link, factory against set is the one choice left, as the other two need values
        // read from a drive.
        EXPECT_TRUE(choice.m_buttons[0]->GetValue());
        EXPECT_FALSE(choice.m_buttons[1]->IsEnabled());
        EXPECT_FALSE(choice.m_buttons[2]->IsEnabled());
        Screenshot(choice, "r640_compare_choice_offline");
        EXPECT_TRUE(Press(choice, wxID_OK));
    }));
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    EXPECT_TRUE(drive.Frames().empty());
    ASSERT_EQ(dialog->m_list->GetItemCount(), 1);
    // Columns 2 and 3 hold the two compared values, here the factory setting and the set value.
    EXPECT_EQ(Std(dialog->m_list->GetItemText(0, 3)), "9");
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    dialog->m_list->GetColumn(2, heading);
    EXPECT_EQ(Std(heading.GetText()), "Default");
    Screenshot(*dialog, "r640_compare_list");

    CCompareDlg* first = dialog;
    document->Groups()[5].m_entries[0].m_strSet = "7";
    EXPECT_TRUE(Compare([](CCompareChoiceDlg& choice) { EXPECT_TRUE(Press(choice, wxID_OK)); }));
    // The same pointer shows that the window was filled again and not replaced. It now has two
    // rows: 03-02 from the first change and 05-00 from the second.
    EXPECT_EQ(dialog, first);
    EXPECT_EQ(dialog->m_list->GetItemCount(), 2);
}

TEST_F(R640CompareCommand, OnlineReadsTheChosenStationBeforeComparingSetWithRead) {
    drive.fields.m_bLinked = 1;
    drive.fields.m_stations = {1, 4};
    // The value 3 is set at station 4 alone, so finding it later proves that the chosen station
    // was read and not station 1.
    drive.sim.SetRegister(0x0400, 3, 4);
    EXPECT_TRUE(Compare(
        [](CCompareChoiceDlg& choice) {
            // With a link, set against read is the choice already selected.
            EXPECT_TRUE(choice.m_buttons[2]->GetValue());
            EXPECT_TRUE(choice.m_buttons[1]->IsEnabled());
            Screenshot(choice, "r640_compare_choice_online");
            EXPECT_TRUE(Press(choice, wxID_OK));
        },
        4));
    EXPECT_EQ(drive.fields.m_nStation, 4);
    EXPECT_EQ(document->Groups()[4].m_entries[0].m_strRead, "3");
    ASSERT_NE(dialog, nullptr);
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    dialog->m_list->GetColumn(3, heading);
    EXPECT_EQ(Std(heading.GetText()), "Read Value");
    bool found = false;
    // In the list the code has a column of its own, so it is compared whole, unlike the code field
    // of a Difference.
    for (int row = 0; row < dialog->m_list->GetItemCount(); ++row)
        found |= Std(dialog->m_list->GetItemText(row, 0)) == "04-00" &&
                 Std(dialog->m_list->GetItemText(row, 3)) == "3";
    EXPECT_TRUE(found);
}

TEST_F(R640CompareCommand, AFailedReadShowsOneMessageAndChangesNothing) {
    drive.fields.m_bLinked = 1;
    drive.fields.m_stations = {1, 4};
    drive.ExpectTimeouts();
    drive.sim.InjectFault({.kind = drivesim::FaultKind::Silence, .skip = 3});
    EXPECT_FALSE(Compare([](CCompareChoiceDlg& choice) { EXPECT_TRUE(Press(choice, wxID_OK)); }, 1));
    // The read comes before the list dialog is made, so a failed read must leave the pointer null.
    EXPECT_EQ(dialog, nullptr);
    // The whole vector is compared, so a second message would fail the test too.
    EXPECT_EQ(ui.messages, std::vector<std::string>{"TimeOut!"});
    for (const ParamGroup& group : document->Groups())
        for (const ParamEntry& entry : group.m_entries) EXPECT_EQ(entry.m_strRead, "");
}

}  // namespace
