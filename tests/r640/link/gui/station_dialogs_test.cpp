// The R640 station and module address dialogs as the user meets them: shown
// modally from the test host with the R640 bundle, filled, refused with the
// R640 texts, accepted; a picture of each lands in <build>/test-screenshots.
#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <vector>

#include "dialog_host.h"
#include "r640/link/ui/link_bundle.h"
#include "r640/link/ui/station_dlgs.h"
#include "shared/base/ui_services.h"
#include "shared/ui/ip_dlgs.h"
#include "shared/ui/station_select_dlg.h"
#include "shared/ui/wx_text.h"
#include "support/gui/user_input.h"

using namespace r640;

namespace {

// Checks the dialogs from opening to stored result: RunModal shows one, the act works its
// controls, and the test compares the return code, the station or address members and the messages
// collected in ui. Input takes two routes. Press and Click send wx events straight to a control's
// handler, while the user_input helpers go through the X server and need waits, because the
// program handles that input later. An act that leaves its dialog open makes RunModal return
// wxID_ABORT.
class R640StationDialogs : public testing::Test {
protected:
    void SetUp() override { InstallUiServices(&ui); }
    void TearDown() override { InstallUiServices(nullptr); }
    HeadlessUiServices ui;
};

TEST_F(R640StationDialogs, EveryDialogHasTheControlsTheCodeUses) {
    ExpectBundleDialogs(LinkBundleDialogs());
}

// The station list opened with the pointer, a station chosen with Down
// and Return, OK pressed with the pointer, as a user chooses: a list that
// looks like a text box would wait for digits it never takes.
void ChooseWithTheKeys(wxDialog& dialog, wxChoice& stations, int downs, const std::string& picture) {
    // The target is worked out before the list opens, while the selection is still the starting
    // one: from index 0 with two downs it is index 2. The caller must keep it within the list.
    const int chosen = stations.GetSelection() + downs;
    // Counted before the click, so that a popup already on screen is not taken for the station
    // list.
    const int popups = user_input::PopupsShown();
    ASSERT_TRUE(user_input::Click(stations));
    ASSERT_TRUE(user_input::WaitForPopup(popups));
    for (int k = 0; k < downs; ++k) ASSERT_TRUE(user_input::PressKeyInActive(WXK_DOWN));
    ASSERT_TRUE(user_input::PressKeyInActive(WXK_RETURN));
    // The keys reach the choice through the event loop, so the selection may change after
    // PressKeyInActive returns. Pressing OK sooner could store the station chosen before.
    ASSERT_TRUE(user_input::WaitFor([&] { return stations.GetSelection() == chosen; }, "the station chosen"));
    Screenshot(dialog, picture);
    EXPECT_TRUE(user_input::CloseModal(dialog, dialog.FindWindow(wxID_OK)));
}

TEST_F(R640StationDialogs, ReadOffersTheLinkedStationsInLinkOrder) {
    // The numbers are deliberately unsorted: 3 must stay at index 0 and 12 at index 2, which a
    // sorted list would break at index 0.
    CReadStationDlg dialog(nullptr, {3, 1, 12});
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           // Stops the act on a wrong count, before the indexes 0 and 2 are read.
                           ASSERT_EQ(dialog.m_station->GetCount(), 3u);
                           EXPECT_EQ(Std(dialog.m_station->GetString(0)), "3");
                           EXPECT_EQ(Std(dialog.m_station->GetString(2)), "12");
                           EXPECT_EQ(dialog.m_station->GetSelection(), 0);
                           Screenshot(dialog, "r640_read_station");
                           ChooseWithTheKeys(dialog, *dialog.m_station, 2, "r640_read_station_chosen");
                       }),
              wxID_OK);
    // The result is the station number, not its index: index 2 of {3, 1, 12} gives 12.
    EXPECT_EQ(dialog.m_nStation, 12);
}

// Both dialogs open with the focus on the station choice. Enter, pressed at
// once through the X server, presses OK with the first station, as in every
// other dialog; the choice's list does not open.
TEST_F(R640StationDialogs, EnterOnTheStationChoicePressesOk) {
    CReadStationDlg read(nullptr, {3, 1});
    CStationSelectDlg select(nullptr, {4, 2}, kStrStationNotChosen);
    struct Case {
        const char* name;
        wxDialog& dialog;
        wxWindow* choice;
        // A reference, because the dialog stores its station when OK is taken, long after this
        // table is built.
        const int& station;
        int expected;
    };
    // The two dialogs order their stations differently. The read dialog keeps link order, so {3,
    // 1} starts at 3; the select dialog starts {4, 2} at 2.
    const Case cases[] = {
        {"read", read, read.m_station, read.m_nStation, 3},
        {"station select", select, select.m_station, select.m_nStation, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.choice, nullptr);
        int popups = 0;
        EXPECT_EQ(
            RunModal(c.dialog,
                     [&] {
                         ASSERT_TRUE(user_input::WaitUntilReady(c.dialog));
                         // Taken once the dialog is ready and before the key, and kept outside the
                         // lambda for the comparison after the dialog has closed.
                         popups = user_input::PopupsShown();
                         ASSERT_TRUE(user_input::PressKey(c.dialog, WXK_RETURN));
                         // The result of the wait is not checked here: if Enter does not close the
                         // dialog, RunModal ends it with wxID_ABORT and the comparison with
                         // wxID_OK fails.
                         user_input::WaitFor([&] { return !c.dialog.IsModal(); }, "the dialog to close");
                     }),
            wxID_OK);
        // Handles events still on their way, so that a list opening late is counted too.
        user_input::HandleEventsSent();
        EXPECT_EQ(user_input::PopupsShown(), popups) << "the station list opened";
        EXPECT_EQ(c.station, c.expected);
    }
    EXPECT_TRUE(ui.messages.empty());
}

// Simulates a click on a radio button of the dialog.
void Click(wxRadioButton* radio) {
    ASSERT_NE(radio, nullptr);
    // SetValue changes the button without sending an event, so the event is sent by hand below;
    // without it the dialog's handler would not run.
    radio->SetValue(true);
    wxCommandEvent click(wxEVT_RADIOBUTTON, radio->GetId());
    click.SetEventObject(radio);
    radio->GetEventHandler()->ProcessEvent(click);
}

TEST_F(R640StationDialogs, WriteRefusesAStationOutsideTheLinkAndTakesALinkedOne) {
    CWriteStationsDlg dialog(nullptr, {1, 3}, "1,3");
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           EXPECT_EQ(Std(dialog.m_stationEdit->GetValue()), "1,3");
                           dialog.m_stationEdit->SetValue("2");
                           EXPECT_TRUE(Press(dialog, wxID_OK));
                           ASSERT_TRUE(dialog.IsShown());
                           long from = 0, to = 0;
                           dialog.m_stationEdit->GetSelection(&from, &to);
                           // The refused text is selected whole, from 0 to 1 for the single
                           // character 2, so the next typing replaces it.
                           EXPECT_EQ(from, 0);
                           EXPECT_EQ(to, 1);
                           // A letter puts the text back as it was before the key.
                           dialog.m_stationEdit->SetValue("3");
                           dialog.m_stationEdit->AppendText("x");
                           EXPECT_EQ(Std(dialog.m_stationEdit->GetValue()), "3");
                           Screenshot(dialog, "r640_write_stations");
                           EXPECT_TRUE(Press(dialog, wxID_OK));
                       }),
              wxID_OK);
    // One message for station 2; neither the rejected letter nor the accepted 3 adds another.
    EXPECT_EQ(ui.messages, std::vector<std::string>{"The Station Number 2 hasn't exist!!"});
    EXPECT_EQ(dialog.m_stations, StationList{3});
}

TEST_F(R640StationDialogs, WriteToAllInvertersIsTheBroadcastStation) {
    CWriteStationsDlg dialog(nullptr, {1, 3}, "1,3");
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           // With the text empty, OK can succeed just through the choice of all
                           // inverters, not through leftover station numbers.
                           dialog.m_stationEdit->SetValue("");
                           Click(dialog.m_all);
                           EXPECT_FALSE(dialog.m_stationEdit->IsEnabled());
                           Screenshot(dialog, "r640_write_all");
                           // Switching back and forth shows that the edit field follows the radio
                           // buttons in both directions.
                           Click(dialog.m_single);
                           EXPECT_TRUE(dialog.m_stationEdit->IsEnabled());
                           Click(dialog.m_all);
                           EXPECT_TRUE(Press(dialog, wxID_OK));
                       }),
              wxID_OK);
    EXPECT_TRUE(ui.messages.empty());
    // Station 0 alone stands for all inverters; the linked stations 1 and 3 are not listed.
    EXPECT_EQ(dialog.m_stations, StationList{0});
}

TEST_F(R640StationDialogs, StationChoiceTakesTheFirstLinkedStation) {
    CStationSelectDlg dialog(nullptr, {4, 2}, kStrStationNotChosen);
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           EXPECT_EQ(Std(dialog.GetTitle()), "Station Select");
                           Screenshot(dialog, "r640_station_select");
                           EXPECT_TRUE(Press(dialog, wxID_OK));
                       }),
              wxID_OK);
    EXPECT_EQ(dialog.m_nStation, 2);

    CStationSelectDlg chosen(nullptr, {4, 2}, kStrStationNotChosen);
    // The cast fails the test if the bundle supplies another kind of control, such as a text box,
    // which ChooseWithTheKeys could not work.
    auto* stations = dynamic_cast<wxChoice*>(chosen.m_station);
    ASSERT_NE(stations, nullptr) << "a choice of the linked stations";
    // One Down moves from the preselected 2 to 4, so the list runs 2, 4 although the link was
    // given as {4, 2}.
    EXPECT_EQ(
        RunModal(chosen, [&] { ChooseWithTheKeys(chosen, *stations, 1, "r640_station_select_chosen"); }),
        wxID_OK);
    EXPECT_EQ(chosen.m_nStation, 4);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(R640StationDialogs, AddressDialogsRefuseWhatIsNoAddress) {
    CSetIpDlg set(nullptr, "192.168.1.20", "Pump hall", kStrNotAnIpAddress);
    EXPECT_EQ(RunModal(set,
                       [&] {
                           EXPECT_EQ(Std(set.m_name->GetValue()), "Pump hall");
                           // 300 is above 255, the most one part of an IPv4 address can hold, so
                           // this OK is refused and the dialog stays open for the next entry.
                           set.m_ip->SetValue("192.168.1.300");
                           Screenshot(set, "r640_set_ip");
                           EXPECT_TRUE(Press(set, wxID_OK));
                           set.m_ip->SetValue("192.168.1.30");
                           EXPECT_TRUE(Press(set, wxID_OK));
                       }),
              wxID_OK);
    EXPECT_EQ(set.m_strIp, "192.168.1.30");
    // Stops the test before ui.messages[0] is read from an empty list, and shows that the
    // corrected address raised no second message.
    ASSERT_EQ(ui.messages.size(), 1u);
    // rfind with position 0 finds the text just at the start, so this compares the beginning of
    // the message.
    EXPECT_EQ(ui.messages[0].rfind("Type the IP address", 0), 0u);

    CAssignIpDlg assign(nullptr, kStrNotAnIpAddress);
    EXPECT_EQ(RunModal(assign,
                       [&] {
                           assign.m_mac->SetValue("00-20-4a-14-01-18");
                           assign.m_ip->SetValue("10.0.0.7");
                           Screenshot(assign, "r640_assign_ip");
                           EXPECT_TRUE(Press(assign, wxID_OK));
                       }),
              wxID_OK);
    EXPECT_EQ(assign.m_strMac, "00-20-4a-14-01-18");
    EXPECT_EQ(assign.m_strIp, "10.0.0.7");
}

}  // namespace
