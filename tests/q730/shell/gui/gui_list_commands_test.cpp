// The parameter list's commands as the user meets them: the comparison with
// its choice and result dialogs (without a link, and against the simulated
// drive over TCP on 127.0.0.1), and export and import through the format
// choice and the file dialogs.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <wx/xrc/xmlres.h>

#include <filesystem>
#include <functional>

#include "gui_session.h"
#include "q730/document/list_print.h"
#include "q730/document/list_strings.h"
#include "q730/document/q730_doc.h"
#include "q730/link/param_transfer.h"
#include "q730/link/read_all.h"
#include "q730/shell/command_table.h"
#include "q730/shell/ui/child_frames.h"
#include "q730/shell/ui/configurator_app.h"
#include "q730/shell/ui/list_commands.h"
#include "q730/shell/ui/main_frame.h"
#include "q730/shell/ui/q730_wx_doc.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_compare.h"
#include "shared/base/string_table.h"
#include "shared/ui/compare_dlg.h"
#include "shared/ui/exchange_format_dlg.h"
#include "shared/ui/station_select_dlg.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"
#include "support/drive_sim_loader.h"
#include "support/reply_timeouts.h"

using namespace q730;

namespace {

// Answers a modal dialog once it is on screen: `act` runs from its own event
// loop and ends it by pressing a button.
ScriptedDialogs::Answer WhileShown(std::function<void(wxDialog*)> act) {
    // `act` is copied into the answer, but what it captures by reference is not, so a test's
    // locals must live until the dialog has closed. The answer returns at once with wxID_NONE,
    // which names no button; `act` has to press one or the dialog stays up.
    return [act](wxDialog* dialog) {
        dialog->CallAfter([dialog, act] { act(dialog); });
        return static_cast<int>(wxID_NONE);
    };
}

// The made-up click is handled before Press returns, so what the button does, such as the file
// written by Save, can be checked right after. A failed ASSERT leaves just this helper, not the
// test.
void Press(wxWindow* parent, int id) {
    wxWindow* button = parent->FindWindow(id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

class ListCommandsTest : public ::testing::Test {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so the tests use `view`
    // without checking it.
    void SetUp() override {
        ASSERT_TRUE(s.StartWithProject(33));
        view = s.Frame().GetParamView();
        ASSERT_NE(view, nullptr);
    }
    CQ730Doc& Doc() { return s.Frame().Document()->Core(); }
    CCompareDlg* CompareDialog() { return static_cast<CCompareDlg*>(view->CompareDialog()); }
    // Runs Compare with the kind chosen in the shown choice dialog; a
    // comparison with the drive then asks for the station.
    void CompareKind(int kind, const std::string& screenshot = {}, ScriptedDialogs::Answer station = {}) {
        // Answers are queued in the order in which the dialogs appear: the choice first, then the
        // station. `kind` is an index into m_buttons, 0 for factory against set values and 2 for
        // the drive. The screenshot comes before SetValue, so it shows the choice as the dialog
        // opened.
        s.dialogs.Expect(WhileShown([kind, screenshot](wxDialog* dialog) {
            auto* choice = dynamic_cast<CCompareChoiceDlg*>(dialog);
            ASSERT_NE(choice, nullptr);
            if (!screenshot.empty()) Screenshot(screenshot, dialog);
            choice->m_buttons[kind]->SetValue(true);
            Press(dialog, wxID_OK);
        }));
        // An empty answer counts as false and queues nothing. Queuing one for a comparison that
        // asks for no station would leave it unused, and the Pending check below would fail.
        if (station) s.dialogs.Expect(std::move(station));
        s.Command(cmd::Compare);
        ASSERT_EQ(s.dialogs.Pending(), 0u);
    }
    std::vector<std::string> SetValues() {
        std::vector<std::string> values;
        for (const ParamGroup& group : Doc().Groups())
            for (const ParamEntry& entry : group.entries) values.push_back(entry.setValue);
        return values;
    }
    // Appending a digit makes each string differ from what it was, even an empty one: "50" becomes
    // "509" and "" becomes "9". An import that leaves out an entry therefore shows up against an
    // earlier snapshot.
    void ChangeEverySetValue() {
        for (ParamGroup& group : Doc().Groups())
            for (ParamEntry& entry : group.entries) entry.setValue += "9";
    }

    GuiSession s;
    CParameterView* view = nullptr;
};

TEST_F(ListCommandsTest, CompareWithoutALinkListsFactoryAgainstSetValues) {
    bool checked = false;
    s.dialogs.Expect(WhileShown([&](wxDialog* dialog) {
        auto* choice = dynamic_cast<CCompareChoiceDlg*>(dialog);
        ASSERT_NE(choice, nullptr);
        Screenshot("ListCommands.compare-choice", dialog);
        EXPECT_TRUE(choice->m_buttons[0]->GetValue()) << "no link: factory against set values";
        EXPECT_FALSE(choice->m_buttons[1]->IsEnabled());
        EXPECT_FALSE(choice->m_buttons[2]->IsEnabled());
        checked = true;
        Press(dialog, wxID_OK);
    }));
    s.Command(cmd::Compare);
    ASSERT_TRUE(checked);
    CCompareDlg* dialog = CompareDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    // The expected rows come from the same document through CompareDocument and CompareRows, so
    // the checks below concern how the window shows them: column 0 holds the code, column 3 the
    // second value `b`. The minimum count also guards rows[0].
    const auto rows = CompareRows(CompareDocument(Doc().Groups(), CompareKind::FactoryAgainstSet));
    ASSERT_GT(rows.size(), 5u);
    ASSERT_EQ(dialog->m_list->GetItemCount(), static_cast<int>(rows.size()));
    EXPECT_EQ(Std(dialog->m_list->GetItemText(0, 0)), rows[0].code);
    EXPECT_EQ(Std(dialog->m_list->GetItemText(0, 3)), rows[0].b);
    wxListItem heading;
    heading.SetMask(wxLIST_MASK_TEXT);
    ASSERT_TRUE(dialog->m_list->GetColumn(3, heading));
    EXPECT_EQ(Std(heading.GetText()), LoadString(kStrColumnEdited));
    Screenshot("ListCommands.compare-result", dialog);

    // Save: a name without extension gets .txt; the file is the list's text.
    s.dialogs.Expect(AnswerFileDialog(s.Work().File("diff")));
    Press(dialog, XRCID(CCompareDlg::kSaveControl));
    EXPECT_EQ(s.Work().Read("diff.txt"), CompareText(dialog->Differences()));
    // The test does not make the folder `gone`, so the write fails and an error dialog follows the
    // file dialog. The rfind from position 0 tests for a prefix: the message must begin with the
    // text, the path and a line break, and what comes after is left open.
    const std::string gone = s.Work().File("gone/diff.txt");
    s.dialogs.Expect(AnswerFileDialog(gone));
    s.dialogs.Expect(AnswerErrorDialog());
    Press(dialog, XRCID(CCompareDlg::kSaveControl));
    ASSERT_FALSE(s.dialogs.texts.empty());
    EXPECT_EQ(s.dialogs.texts.back().rfind(LoadString(kStrFileNotWritten) + "\n" + gone + "\n", 0), 0u);

    // Close hides the window; the next comparison fills it again.
    Press(dialog, wxID_CANCEL);
    EXPECT_FALSE(dialog->IsShown());
    // The count below expects one row more, which holds only if this entry equalled its factory
    // value before: 12 rows would become 13.
    Doc().Groups()[0].entries[0].setValue = "changed";
    CompareKind(0);
    EXPECT_EQ(CompareDialog(), dialog);
    EXPECT_EQ(dialog->m_list->GetItemCount(), static_cast<int>(rows.size()) + 1);
}

// The station dialog as the user meets it: it lists the link's stations; the
// user picks one and presses OK with the pointer.
ScriptedDialogs::Answer PickStation(const std::string& station, std::vector<std::string>& listed,
                                    const std::string& screenshot = {}) {
    return [station, &listed, screenshot](wxDialog* dialog) {
        auto* stations = dynamic_cast<CStationSelectDlg*>(dialog);
        // ASSERT cannot stand in a lambda that returns a value, so a wrong dialog is reported by
        // EXPECT and then answered with wxID_CANCEL, without touching the null pointer.
        EXPECT_NE(stations, nullptr);
        if (!stations) return static_cast<int>(wxID_CANCEL);
        listed.clear();
        for (unsigned i = 0; i < stations->m_station->GetCount(); ++i)
            listed.push_back(Std(stations->m_station->GetString(i)));
        stations->m_station->SetStringSelection(Wx(station));
        return PressButton(wxID_OK, screenshot)(dialog);
    };
}

TEST_F(ListCommandsTest, CompareWithTheDriveReadsTheChosenStation) {
    drivesim::DriveSim sim(drivesim::Options{.stations = {3, 5, 7}});
    LoadDriveSim(sim, Doc(), DriveIdentity{33, 1440, 0x0400}, 0);
    CTransportHolder& transport = s.App().Transport();
    transport.SetReplyTimeout(kReplyPatienceMs);
    transport.m_remoteAddress.sin_family = AF_INET;
    // sockaddr_in wants port and address in network byte order, hence htons and htonl. StartTcp
    // gives the port to connect to, so it must run before InitComm.
    transport.m_remoteAddress.sin_port = htons(sim.StartTcp());
    transport.m_remoteAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_TRUE(transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048));
    CMainFrame& f = s.Frame();
    f.Drive().connected = true;
    f.Shell().stations = {3, 5, 7};
    {
        // Reading station 5 first makes the set values equal to that station's, so the first
        // comparison can expect no rows and the second just the one changed register.
        CParamTransfer transfer(f.Session());
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        ASSERT_TRUE(ReadFromDrive(f.Session(), transfer, {.station = 5})) << f.Drive().lastError;
    }
    // Drops the requests of that read. They concerned station 5 too and could otherwise satisfy
    // the count and station checks below even if the comparison sent none.
    sim.ClearLog();
    std::vector<std::string> listed;
    CompareKind(2, "ListCommands.compare-choice-linked", PickStation("5", listed, "ListCommands.compare-station"));
    EXPECT_EQ(listed, (std::vector<std::string>{"3", "5", "7"}));
    ASSERT_NE(CompareDialog(), nullptr);
    EXPECT_EQ(CompareDialog()->m_list->GetItemCount(), 0) << "the project holds what the drive holds";
    // Every request of the comparison went to the chosen station.
    ASSERT_GT(sim.RequestLog().size(), 10u);
    for (const drivesim::LoggedRequest& request : sim.RequestLog()) EXPECT_EQ(request.bytes.at(0), 5);

    const ParamEntry& entry = Doc().Groups()[5].entries[1];
    const std::string before = entry.setValue;
    // Register 0x0501 belongs to entry 1 of group 5, shown as 05-01: the high byte is the group,
    // the low byte the entry. The last argument is the station, so the change is made where the
    // comparison reads. The sum is an int and is cast back to 16 bits, where 65535 + 7 wraps to 6.
    sim.SetRegister(0x0501, static_cast<uint16_t>(sim.GetRegister(0x0501, 5) + 7), 5);
    CompareKind(2, {}, PickStation("5", listed));
    ASSERT_EQ(CompareDialog()->m_list->GetItemCount(), 1);
    EXPECT_EQ(Std(CompareDialog()->m_list->GetItemText(0, 0)), "05-01");
    EXPECT_EQ(Std(CompareDialog()->m_list->GetItemText(0, 2)), before);
    EXPECT_EQ(Std(CompareDialog()->m_list->GetItemText(0, 3)), entry.readValue);
    EXPECT_NE(entry.readValue, before);
    EXPECT_EQ(entry.setValue, before) << "a comparison changes no set value";
    // Closed while `sim` still exists: it is a local and goes at the end of this body, before the
    // fixture's session.
    transport.Close();
}

TEST_F(ListCommandsTest, ExportAndImportGiveBackTheSetValues) {
    // A model of the 220 V class, whose pages take the shipped values (the 400 V class's refuse its
    // voltages).
    s.Frame().Drive().frame.modelCode = 1;
    const auto before = SetValues();
    const struct {
        int format;
        const char* typed;  // the name typed into the file dialog
        const char* file;   // the file the export writes
        int imported;
    } cases[] = {{CExchangeFormatDlg::kCsv, "list", "list.csv", kStrCsvImported},
                 {CExchangeFormatDlg::kWorkbook, "list", "list.xlsx", kStrWorkbookImported},
                 {CExchangeFormatDlg::kWorkbook, "params.csv", "params.xlsx", kStrWorkbookImported}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        s.dialogs.Expect(WhileShown([&](wxDialog* dialog) {
            auto* format = dynamic_cast<CExchangeFormatDlg*>(dialog);
            ASSERT_NE(format, nullptr);
            if (c.format == CExchangeFormatDlg::kCsv) Screenshot("ListCommands.exchange-format", dialog);
            // Checked in each pass: the passes after the CSV one show that the dialog does not
            // keep the last choice.
            EXPECT_TRUE(format->m_excel->GetValue()) << "the workbook comes first";
            (c.format == CExchangeFormatDlg::kCsv ? format->m_csv : format->m_excel)->SetValue(true);
            Press(dialog, wxID_OK);
        }));
        s.dialogs.Expect(AnswerFileDialog(s.Work().File(c.typed)));
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        s.Command(cmd::Export);
        ASSERT_TRUE(std::filesystem::exists(s.Work().File(c.file)));
        EXPECT_FALSE(std::filesystem::exists(s.Work().File("params.csv"))) << "no workbook under a CSV name";
        EXPECT_EQ(s.dialogs.texts.back(), LoadString(kStrExported));

        ChangeEverySetValue();
        // Cleared after the changes, so that the modified flag checked at the end of the pass
        // comes from the import.
        Doc().SetModifiedFlag(false);
        s.dialogs.Expect(AnswerFileDialog(s.Work().File(c.file)));
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        s.Command(cmd::Import);
        EXPECT_EQ(s.dialogs.texts.back(), LoadString(c.imported));
        EXPECT_EQ(SetValues(), before);
        EXPECT_TRUE(s.Frame().Document()->IsModified());
    }
}

TEST_F(ListCommandsTest, AWorkbookTypedAsCsvAsksBeforeReplacingTheWorkbookOfItsName) {
    s.Work().Write("params.xlsx", "kept");
    // The question's OK says yes, its Cancel no.
    for (const int answer : {wxID_CANCEL, wxID_OK}) {
        const bool replace = answer == wxID_OK;
        SCOPED_TRACE(replace ? "Yes" : "No");
        s.dialogs.Expect(
            WhileShown([](wxDialog* dialog) { Press(dialog, wxID_OK); }));  // the workbook format
        s.dialogs.Expect(AnswerFileDialog(s.Work().File("params.csv")));
        const std::string question = FillText(LoadString(kStrReplaceFile), {s.Work().File("params.xlsx")});
        s.dialogs.Expect(WhileShown([&](wxDialog* dialog) {
            auto* box = dynamic_cast<CMessageDlg*>(dialog);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(Std(box->m_strText), question);
            if (!replace) Screenshot("ListCommands.replace-question", dialog);
            Press(dialog, answer);
        }));
        if (replace) s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        s.Command(cmd::Export);
        ASSERT_TRUE(s.PumpUntil([&] { return s.dialogs.Pending() == 0u; }));
        // One comparison covers both passes: after No the file still reads "kept", true == true;
        // after Yes it does not, false == false.
        EXPECT_EQ(s.Work().Read("params.xlsx") == "kept", !replace);
        EXPECT_FALSE(std::filesystem::exists(s.Work().File("params.csv")));
    }
}

TEST_F(ListCommandsTest, ARefusedImportShowsOneMessageAndChangesNothing) {
    // Three heading lines, then two rows. The message must quote the second; the row before it
    // lets the test notice an import that stores values before the whole file is accepted.
    s.Work().Write("bad.csv", "Model\r\nTitles\r\nDate\r\n00-00 Control mode,1\r\n00-02 Run,2\r\n");
    Doc().SetModifiedFlag(false);
    const auto before = SetValues();
    s.dialogs.Expect(AnswerFileDialog(s.Work().File("bad.csv")));
    s.dialogs.Expect(AnswerErrorDialog());
    s.Command(cmd::Import);
    ASSERT_EQ(s.dialogs.texts.size(), 1u);
    EXPECT_NE(s.dialogs.texts[0].find("00-02 Run,2"), std::string::npos) << s.dialogs.texts[0];
    EXPECT_EQ(SetValues(), before);
    EXPECT_FALSE(s.Frame().Document()->IsModified());
}

TEST_F(ListCommandsTest, EscapeCancelsTheFormatChoice) {
    s.dialogs.Expect(WhileShown([](wxDialog* dialog) {
        // The key as the dialog's window gets it first.
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(dialog);
        dialog->ProcessWindowEvent(escape);
        // Lets the dialog act on the key before IsModal is asked. If it is still open, OK ends it,
        // so the test does not hang in the modal loop.
        wxYield();
        if (dialog->IsModal()) Press(dialog, wxID_OK);  // only when Escape did nothing
    }));
    s.Command(cmd::Export);
    EXPECT_EQ(s.dialogs.Pending(), 0u) << "no file dialog follows";
    EXPECT_FALSE(std::filesystem::exists(s.Work().File("list.xlsx")));
}

}  // namespace
