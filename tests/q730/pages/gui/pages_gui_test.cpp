// The group parameter dialog in the real program, as a user meets it: opened
// at a parameter of the list, values typed, row buttons and OK, Cancel and the
// transmit button pressed, against a simulated drive on 127.0.0.1; and every
// control that the pages of groups 00 to 04 list, by id, kind and state.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

#include "../../shell/gui/gui_session.h"
#include "drivesim/drive_sim.h"
#include "q730/document/q730_doc.h"
#include "q730/link/drive_session.h"
#include "q730/link/link_strings.h"
#include "q730/pages/group_tables.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"
#include "q730/pages/ui/para_group_dlg.h"
#include "q730/shell/ui/main_frame.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"
#include "shared/pages/ui/color_label.h"
#include "shared/pages/ui/para_page.h"
#include "shared/pages/ui/validated_edit.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"
#include "support/drive_sim_loader.h"
#include "support/frame_text.h"
#include "support/gui/user_input.h"
#include "support/reply_timeouts.h"

using namespace q730;

namespace {

// The closing list of a write that left out parameters the drive does not take.
std::string Unwritten(const char* codes) {
    return FillText(LoadString(kStrUnwrittenParameters), {codes});
}

// The dialog's own area of the screen as a PNG, read from the X server (a wx
// screen context of GTK 3 can show stale pixels).
bool SaveWindowShot(wxWindow* window, const std::string& path) {
    window->Raise();
    window->Refresh();
    user_input::SettleForPicture(window);
    return user_input::SaveScreen(path, window->GetScreenRect());
}

void Press(wxWindow* button) {
    ASSERT_NE(button, nullptr);
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

template <class Control>
Control* Find(CParaPage* page, int id) {
    auto* control = dynamic_cast<Control*>(page->FindWindow(id));
    EXPECT_NE(control, nullptr) << page->GetName() << " " << id;
    return control;
}

class PagesGui : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(s.Start());
        document = std::make_unique<CQ730Doc>(state.frame);
        session.SetDocument(document.get());
        LoadDriveSim(sim, *document, DriveIdentity{}, 0);
        transport.SetReplyTimeout(kReplyPatienceMs);
        transport.m_remoteAddress.sin_family = AF_INET;
        transport.m_remoteAddress.sin_port = htons(sim.StartTcp());
        transport.m_remoteAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_NE(transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048), 0);
        state.connected = true;
        state.station = 1;
        state.p0102 = 600;
    }
    void TearDown() override {
        transport.Close();
        sim.Stop();
    }

    ParaGroupContext Context() {
        PageLinkHooks link;
        link.selectStation = [this](int& station) {
            ++stationQuestions;
            station = 1;
            return true;
        };
        return {*document, session, link, [this](int group) { changed.push_back(group); },
                [this](int) { ++repaints; }};
    }

    // Runs `steps` in the modal loop of the group dialog once it shows, then
    // ends the dialog with Cancel unless the steps ended it.
    void WhileShown(std::function<void(CParaGroupDlg&)> steps) {
        s.dialogs.Expect([steps](wxDialog* dialog) {
            auto* group = dynamic_cast<CParaGroupDlg*>(dialog);
            EXPECT_NE(group, nullptr) << "expected the group dialog";
            if (!group) return static_cast<int>(wxID_CANCEL);
            wxTheApp->CallAfter([group, steps] {
                steps(*group);
                if (group->IsModal()) group->EndModal(wxID_CANCEL);
            });
            return static_cast<int>(wxID_NONE);
        });
    }

    // Opens each group, checks every tab and takes its picture.
    void CheckEveryPageOf(std::initializer_list<int> groups);

    std::string& SetValue(int group, int position) {
        return document->Groups().at(size_t(group)).entries.at(size_t(position)).setValue;
    }

    std::vector<std::string> Frames() const {
        std::vector<std::string> out;
        for (const drivesim::LoggedRequest& request : sim.RequestLog())
            out.push_back(FrameText(request.bytes));
        return out;
    }

    GuiSession s;
    drivesim::DriveSim sim;
    CTransportHolder transport;
    DriveState state;
    std::unique_ptr<CQ730Doc> document;
    DriveSession session{transport, state};
    int stationQuestions = 0;
    std::vector<int> changed;
    int repaints = 0;
};

TEST_F(PagesGui, ADoubleClickOn0018OpensItsTabAndItsRowIsWritten) {
    WhileShown([this](CParaGroupDlg& dialog) {
        EXPECT_EQ(dialog.Tabs()->GetSelection(), 1);
        CParaPage* page = dialog.Page(1);
        EXPECT_EQ(page->Label(8)->Flag(), 1);
        EXPECT_EQ(page->Label(7)->Flag(), 0);
        EXPECT_TRUE(dialog.TransmitButton()->IsEnabled());
        EXPECT_FALSE(dialog.KeypadButton()->IsShown());
        EXPECT_EQ(Std(dialog.GetTitle()), LoadString(kStrGroupDialogCaption));
        EXPECT_TRUE(SaveWindowShot(&dialog, ScreenshotPath("group00-start-0018")));
        Find<wxTextCtrl>(page, 1077)->SetValue("45.00");
        sim.ClearLog();
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        Press(page->FindWindow(1153));
        EXPECT_EQ(stationQuestions, 1);
        ASSERT_FALSE(Frames().empty());
        EXPECT_EQ(Frames().back(), "01 06 00 12 11 94 24 30");
        Press(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), 0, 18));
    ASSERT_EQ(s.dialogs.texts.size(), 1u);
    EXPECT_EQ(s.dialogs.texts[0], LoadString(kStrWritten));
    // Cancel after the row write: the project holds what the drive holds, unflagged,
    // and asks to be saved.
    EXPECT_EQ(SetValue(0, 18), "45.00");
    EXPECT_FALSE(document->IsParamChanged(0, 18));
    EXPECT_TRUE(document->IsModified());
}

TEST_F(PagesGui, OkWithABadValueShowsItsTabAndAGoodOneCommits) {
    SetValue(0, 20) = "900.0";
    WhileShown([this](CParaGroupDlg& dialog) {
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        Press(dialog.FindWindow(wxID_OK));
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_EQ(dialog.Tabs()->GetSelection(), 2);
        EXPECT_EQ(SetValue(0, 20), "900.0");
        auto* edit = Find<wxTextCtrl>(dialog.Page(2), 1079);
        EXPECT_EQ(edit->GetStringSelection(), edit->GetValue()) << "the bad value is selected";
        edit->ChangeValue("");
        edit->SetValue("9");
        Press(dialog.FindWindow(wxID_OK));
    });
    EXPECT_TRUE(OpenParaGroupDialog(&s.Frame(), Context(), 0, 0));
    EXPECT_EQ(s.dialogs.texts,
              std::vector<std::string>{"The value of parameter 00-20 is out of range: it takes 0.1~600.0."});
    EXPECT_EQ(SetValue(0, 20), "9.0");
    EXPECT_TRUE(document->IsParamChanged(0, 20));
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(changed, std::vector<int>{0});
}

TEST_F(PagesGui, TransmitWritesGroup03AndClearsWhatWentOut) {
    document->SetParamChanged(3, 11);
    document->SetParamChanged(3, document->ParamIndex(3, 50));
    WhileShown([this](CParaGroupDlg& dialog) {
        sim.ClearLog();
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));  // what the drive's version left out
        Press(dialog.TransmitButton());
        EXPECT_TRUE(dialog.IsModal()) << "a transmit never closes the dialog";
    });
    EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), 3, 0));
    EXPECT_EQ(s.dialogs.texts,
              (std::vector<std::string>{LoadString(kStrWritten), Unwritten("03-50,03-51,03-52")}));
    EXPECT_FALSE(document->IsParamChanged(3, 11));
    EXPECT_TRUE(document->IsParamChanged(3, document->ParamIndex(3, 50)));
    int groupWrites = 0;
    for (const drivesim::LoggedRequest& request : sim.RequestLog())
        groupWrites += request.bytes[1] == 0x10 ? 1 : 0;
    EXPECT_GE(groupWrites, 2);
    EXPECT_GE(repaints, 1);
}

TEST_F(PagesGui, EnterAndEscapeDoNothing) {
    WhileShown([](CParaGroupDlg& dialog) {
        auto* edit = Find<wxTextCtrl>(dialog.Page(0), 1071);
        dialog.ShowTab(0);
        auto* list = Find<wxChoice>(dialog.Page(0), 1002);
        list->SetFocus();
        wxYield();
        for (int key : {WXK_RETURN, WXK_ESCAPE, WXK_NUMPAD_ENTER}) {
            wxKeyEvent hook(wxEVT_CHAR_HOOK);
            hook.m_keyCode = key;
            hook.SetEventObject(list);
            list->GetEventHandler()->ProcessEvent(hook);
            wxYield();
            EXPECT_TRUE(dialog.IsModal()) << key;
        }
        EXPECT_FALSE(edit->IsEnabled()) << "00-08 is shown only";
    });
    EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), 0, 0));
}

TEST_F(PagesGui, ACodeFieldTakesItsShapeAsItIsTyped) {
    WhileShown([](CParaGroupDlg& dialog) {
        dialog.ShowTab(3);
        auto* code = Find<CPatternEdit>(dialog.Page(3), 1077);
        ASSERT_NE(code, nullptr);
        code->ChangeValue("");
        code->SetFocus();
        const auto type = [code](const std::wstring& keys) {
            for (wchar_t c : keys) {
                wxKeyEvent key(wxEVT_CHAR);
                key.m_uniChar = c;
                key.m_keyCode = c;
                key.SetEventObject(code);
                code->GetEventHandler()->ProcessEvent(key);
            }
            return Std(code->GetValue());
        };
        EXPECT_EQ(type(L"240"), "24-0") << "the hyphen takes its place";
        EXPECT_EQ(type(L"9"), "24-0") << "24-09 names no parameter: undone as it is typed";
        EXPECT_EQ(type(L"8"), "24-08");
        EXPECT_EQ(type(L"x7"), "24-08") << "nothing past the mask";
        EXPECT_EQ(dialog.Page(3)->Core().Values().Text(1077), "24-08");
    });
    EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), 0, 33));
}

TEST_F(PagesGui, NotConnectedTheTransmitButtonIsDisabledAndTheRowsSaySo) {
    state.connected = false;
    WhileShown([this](CParaGroupDlg& dialog) {
        EXPECT_FALSE(dialog.TransmitButton()->IsEnabled());
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        Press(dialog.Page(0)->FindWindow(1145));
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        Press(dialog.Page(0)->FindWindow(1153));  // 00-08 answers before the link test
    });
    EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), 4, 0));
    EXPECT_EQ(s.dialogs.texts,
              (std::vector<std::string>{LoadString(kStrNotConnected), LoadString(kStrNotConnected)}));
}

TEST_F(PagesGui, AGroupShorterThanItsPagesDoesNotOpen) {
    document->Groups()[1].entries.resize(12);
    s.dialogs.Expect(AnswerErrorDialog());
    EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), 1, 0));
    EXPECT_EQ(s.dialogs.texts,
              std::vector<std::string>{FillText(LoadString(kStrGroupLacksEntry), {"01", "12"})});
    // The last page of group 06 needs entries up to 06-47.
    s.dialogs.texts.clear();
    document->Groups()[6].entries.resize(45);
    s.dialogs.Expect(AnswerErrorDialog());
    EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), 6, 0));
    EXPECT_EQ(s.dialogs.texts,
              std::vector<std::string>{FillText(LoadString(kStrGroupLacksEntry), {"06", "45"})});
}

// Every control of every page of groups 00 to 04 by its id, kind and state,
// inside the tab area; a picture of each page for a person to look at.
void CheckPage(CParaGroupDlg& dialog, int tab) {
    CParaPage* page = dialog.Page(tab);
    const ParaPageCore& core = page->Core();
    SCOPED_TRACE(core.Table().name);
    EXPECT_EQ(Std(dialog.Tabs()->GetPageText(size_t(tab))),
              Std(Wx(dialog.Core().TabLabel(tab)).Strip(wxString::both)));
    const wxRect area(wxPoint(0, 0), page->GetClientSize());
    for (int row = 0; row < core.RowCount(); ++row) {
        const RowSpec& spec = core.Row(row);
        std::vector<wxWindow*> windows = {page->FindWindow(core.ButtonId(row)),
                                          page->FindWindow(core.LabelId(row))};
        for (int d = 0; d < std::max(1, spec.DigitCount()); ++d) {
            const int id = spec.controls[size_t(d)];
            wxWindow* control = page->FindWindow(id);
            ASSERT_NE(control, nullptr) << id;
            const bool list = spec.kind == ControlKind::Combo || spec.kind == ControlKind::Digits;
            EXPECT_EQ(dynamic_cast<wxChoice*>(control) != nullptr, list) << id;
            EXPECT_EQ(dynamic_cast<wxTextCtrl*>(control) != nullptr, !list) << id;
            const bool enabled = core.Values().Enabled(id).value_or(!spec.disabled && d >= spec.fixedDigits);
            EXPECT_EQ(control->IsEnabled(), enabled) << id;
            // A list is as wide as its longest entry needs, however small the screen.
            if (list) {
                EXPECT_GE(control->GetSize().GetWidth(), control->GetBestSize().GetWidth()) << id;
            }
            windows.push_back(control);
        }
        for (wxWindow* window : windows) {
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(area.Contains(window->GetRect())) << window->GetId();
        }
        auto* label = dynamic_cast<CColorLabel*>(windows[1]);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(Std(label->GetLabel()), core.LabelOf(row));
        EXPECT_GE(label->GetSize().GetWidth(), label->GetBestSize().GetWidth());
    }
    EXPECT_EQ(page->FindWindow(core.ButtonId(core.RowCount())), nullptr);
}

// Under a window manager the dialog gets its final size only once it is on
// screen: wait for that before measuring what fits.
void WaitUntilPlaced(wxDialog& dialog) {
    const auto until = std::chrono::steady_clock::now() + user_input::kPatience;
    wxSize last;
    int steady = 0;
    while (steady < 5 && std::chrono::steady_clock::now() < until) {
        wxTheApp->Yield(true);
        const wxSize now = dialog.GetClientSize();
        steady =
            dialog.IsShownOnScreen() && user_input::Observe(dialog).placed && now == last ? steady + 1 : 0;
        last = now;
        wxMilliSleep(10);
    }
}

void PagesGui::CheckEveryPageOf(std::initializer_list<int> groups) {
    for (int group : groups) {
        WhileShown([](CParaGroupDlg& dialog) {
            WaitUntilPlaced(dialog);
            EXPECT_LE(dialog.GetSize().GetWidth(), 1600);
            EXPECT_LE(dialog.GetSize().GetHeight(), 1000);
            // Whole on the screen, however small (the tests run at 1024 x 768 too).
            EXPECT_TRUE(user_input::WholeOnScreen(dialog));
            for (int tab = 0; tab < dialog.PageCount(); ++tab) {
                dialog.ShowTab(tab);
                CheckPage(dialog, tab);
                const std::string name = "page-" + std::string(dialog.Page(tab)->Core().Table().name);
                EXPECT_TRUE(SaveWindowShot(&dialog, ScreenshotPath(name)));
            }
        });
        EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), group, 0));
    }
}

TEST_F(PagesGui, EveryControlOfThePagesIsThereAndFits) {
    document->Groups()[3].entries[8].setValue = "0011";
    CheckEveryPageOf({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
}

// Groups 12 to 22 and 24 (one walk of every group outlasts a test's time under load).
TEST_F(PagesGui, EveryControlOfGroups12To24IsThereAndFits) {
    CheckEveryPageOf({12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 23});
}

// The seven tabs of group 23 on their own (the walk above is long enough).
TEST_F(PagesGui, EveryControlOfGroup23IsThereAndFits) {
    CheckEveryPageOf({22});
}

// Group 12 as the user meets it: the display items named as the digits
// change, 12-00 written as one 32-bit value, and a transmit of the group.
TEST_F(PagesGui, Group12WritesItsDisplaySelectionAndTransmits) {
    WhileShown([this](CParaGroupDlg& dialog) {
        WaitUntilPlaced(dialog);
        CParaPage* page = dialog.Page(0);
        for (int id = 1002; id <= 1006; ++id) Find<wxChoice>(page, id)->SetSelection(7);
        wxCommandEvent change(wxEVT_CHOICE, 1004);
        change.SetEventObject(page->FindWindow(1004));
        page->FindWindow(1004)->ProcessWindowEvent(change);
        EXPECT_EQ(Std(Find<wxStaticText>(page, 1059)->GetLabel()), "AI2 Value");
        EXPECT_TRUE(SaveWindowShot(&dialog, ScreenshotPath("group12-display-item")));
        sim.ClearLog();
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        Press(page->FindWindow(1145));
        ASSERT_FALSE(Frames().empty());
        EXPECT_EQ(Frames().back(), "01 10 25 10 00 02 04 00 01 2F D1 D9 9E");
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        Press(dialog.TransmitButton());
        EXPECT_EQ(sim.GetRegister(0x2511), 0x2FD1);
        Press(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), 12, 0));
}

TEST_F(PagesGui, Group18WritesItsSignedRowAndGroup21IsTransmitted) {
    sim.SetRegister(0x0000, 2);  // SLV
    WhileShown([this](CParaGroupDlg& dialog) {
        CParaPage* page = dialog.Page(0);
        Find<wxTextCtrl>(page, 1072)->SetValue("-1.00");
        sim.ClearLog();
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        Press(page->FindWindow(1146));
        ASSERT_FALSE(Frames().empty());
        EXPECT_EQ(Frames().back(), "01 06 12 01 FF 9C 9C EB");
    });
    EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), 18, 1));
    EXPECT_EQ(SetValue(18, 1), "-1.00");

    s.dialogs.texts.clear();
    document->SetParamChanged(20, 3);
    WhileShown([this](CParaGroupDlg& dialog) {
        Find<wxTextCtrl>(dialog.Page(0), 1074)->SetValue("150");
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        Press(dialog.TransmitButton());
    });
    EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), 20, 0));
    EXPECT_EQ(s.dialogs.texts, std::vector<std::string>{LoadString(kStrWritten)});
    EXPECT_EQ(sim.GetRegister(0x1508), 150);
    EXPECT_FALSE(document->IsParamChanged(20, 3));
}

// A multi-speed frequency written from its row button (scaled by the drive's
// 01-02) and the automatic program transmitted with a changed direction.
TEST_F(PagesGui, Group05WritesAFrequencyAndGroup06IsTransmitted) {
    sim.SetRegister(0x0102, 3000);
    WhileShown([this](CParaGroupDlg& dialog) {
        Find<wxTextCtrl>(dialog.Page(0), 1071)->SetValue("12.34");
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        Press(dialog.Page(0)->FindWindow(1146));
    });
    EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), 5, 1));
    EXPECT_EQ(sim.GetRegister(0x0501), 1234);
    EXPECT_EQ(SetValue(5, 1), "12.34");

    s.dialogs.texts.clear();
    sim.SetRegister(0x000D, 0);
    WhileShown([this](CParaGroupDlg& dialog) {
        WaitUntilPlaced(dialog);
        Find<wxChoice>(dialog.Page(4), 1023)->SetSelection(2);
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        Press(dialog.TransmitButton());
        EXPECT_TRUE(SaveWindowShot(&dialog, ScreenshotPath("group06-transmitted")));
    });
    EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), 6, 47));
    EXPECT_EQ(s.dialogs.texts, std::vector<std::string>{LoadString(kStrWritten)});
    EXPECT_EQ(sim.GetRegister(0x062F), 2);
}

// 11-30 opened from the list: refused while the drive's 11-01 is not 0,
// written once it is, and the group transmitted.
TEST_F(PagesGui, Group11Writes1130OnlyWhileTheCarrierFollowsTheFrequency) {
    sim.SetRegister(0x0B01, 5);
    WhileShown([this](CParaGroupDlg& dialog) {
        WaitUntilPlaced(dialog);
        CParaPage* page = dialog.Page(2);
        EXPECT_EQ(dialog.Tabs()->GetSelection(), 2) << "opened at 11-30";
        Find<wxTextCtrl>(page, 1073)->SetValue("6");
        sim.ClearLog();
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        Press(page->FindWindow(1148));
        for (const std::string& frame : Frames()) EXPECT_NE(frame.substr(0, 5), "01 06") << frame;
        sim.SetRegister(0x0B01, 0);
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        Press(page->FindWindow(1148));
        std::vector<uint8_t> frame(8);
        BuildWriteRegisterFrame(1, 0x0B1E, 6, frame.data());
        ASSERT_FALSE(Frames().empty());
        EXPECT_EQ(Frames().back(), FrameText(frame));
        EXPECT_TRUE(SaveWindowShot(&dialog, ScreenshotPath("group11-carrier-row")));
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        Press(dialog.TransmitButton());
        Press(dialog.FindWindow(wxID_CANCEL));
    });
    EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), 11, 23));
    EXPECT_EQ(s.dialogs.texts,
              (std::vector<std::string>{LoadString(kStrNeeds1101Zero), LoadString(kStrWritten),
                                        LoadString(kStrWritten),
                                        Unwritten("11-28,11-33,11-34,11-35,11-64,11-65,11-66")}));
    EXPECT_EQ(sim.GetRegister(0x0B1E), 6);
}

// 24-00 can be chosen only when the drive's flags, read as the page opens, allow it.
TEST_F(PagesGui, ThePumpModeListFollowsTheDriveFlags) {
    for (const bool allowed : {false, true}) {
        sim.SetRegister(0x0D0C, allowed ? 8 : 0);
        WhileShown([allowed](CParaGroupDlg& dialog) {
            EXPECT_EQ(dialog.Page(0)->FindWindow(1002)->IsEnabled(), allowed);
        });
        EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), 23, 0));
    }
}

// Runs the dialog's events until `done` holds or the user's patience ran out.
bool RunUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + user_input::kPatience;
    while (!done() && std::chrono::steady_clock::now() < until) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return done();
}

// 23-20 switched to percentages on the third tab: the first tab follows with
// a whole percentage and its bounds while the dialog is open; Cancel leaves
// the drive state's choice. Then 23-22 written from its row (scaled by the
// drive's 01-02) and the group transmitted.
TEST_F(PagesGui, Group23FollowsThePercentageChoiceAndIsWritten) {
    SetValue(22, 9) = "650.00";
    WhileShown([this](CParaGroupDlg& dialog) {
        WaitUntilPlaced(dialog);
        EXPECT_EQ(dialog.Tabs()->GetSelection(), 2) << "opened at 23-20";
        auto* unit = Find<wxChoice>(dialog.Page(2), 1002);
        unit->SetSelection(1);
        wxCommandEvent chosen(wxEVT_CHOICE, 1002);
        chosen.SetEventObject(unit);
        chosen.SetInt(1);
        unit->ProcessWindowEvent(chosen);
        auto* value = Find<wxTextCtrl>(dialog.Page(0), 1076);
        auto* caption = dynamic_cast<wxStaticText*>(dialog.Page(0)->FindWindow(1019));
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(RunUntil([&] { return value->GetValue() == "100" && caption->GetLabel() == "1~100"; }));
        dialog.ShowTab(0);
        EXPECT_TRUE(SaveWindowShot(&dialog, ScreenshotPath("group23-percentage")));
    });
    EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), 22, 20));
    EXPECT_EQ(state.value2320, 0);
    EXPECT_EQ(SetValue(22, 9), "650.00");

    sim.SetRegister(0x0102, 3001);
    WhileShown([this](CParaGroupDlg& dialog) {
        Find<wxTextCtrl>(dialog.Page(2), 1071)->SetValue("150.00");
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        Press(dialog.Page(2)->FindWindow(1146));
        EXPECT_EQ(sim.GetRegister(0x1716), 1500);
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        s.dialogs.Expect(AnswerMessageBox(wxID_OK));
        Press(dialog.TransmitButton());
    });
    EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), 22, 21));
    EXPECT_EQ(s.dialogs.texts, (std::vector<std::string>{LoadString(kStrWritten), LoadString(kStrWritten),
                                                         Unwritten("23-20,23-36,23-60,23-72,23-73")}));
    EXPECT_EQ(SetValue(22, 21), "150.00");
    // The transmit scales by the drive's 01-02 as well: above 300.0 Hz, tenths.
    EXPECT_EQ(sim.GetRegister(0x1716), 1500);
    EXPECT_EQ(sim.GetRegister(0x1709), 65000);
}

}  // namespace

namespace {

// Columns of pixels, left to right, on which the list shows something dark
// (its text or its arrow) in the middle third of its height.
std::vector<bool> DarkColumns(const wxImage& image) {
    std::vector<bool> dark(size_t(image.GetWidth()), false);
    for (int x = 0; x < image.GetWidth(); ++x)
        for (int y = image.GetHeight() / 3; y < image.GetHeight() * 2 / 3; ++y)
            if (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 110)
                dark[size_t(x)] = true;
    return dark;
}

// What the list shows of its entry, in columns: from its first dark column
// to the last before the arrow (the last dark run), and the blank columns
// between that text and the arrow. A text cut or shortened with an ellipsis
// shows narrower than the text is.
struct ShownEntry {
    int textWidth = 0;
    int gap = 0;
};

ShownEntry EntryBeforeArrow(const wxImage& image) {
    const std::vector<bool> dark = DarkColumns(image);
    int x = static_cast<int>(dark.size()) - 1;
    while (x >= 0 && !dark[size_t(x)]) --x;  // the frame's right side
    while (x >= 0 && dark[size_t(x)]) --x;   // the arrow
    ShownEntry shown;
    for (; x >= 0 && !dark[size_t(x)]; --x) ++shown.gap;
    const auto first = std::find(dark.begin(), dark.end(), true);
    shown.textWidth = x - static_cast<int>(first - dark.begin()) + 1;
    return shown;
}

// Each list of group 00, showing its longest entry, shows it whole with room
// to spare before its arrow, as the screen shows it (at 1024 x 768 too).
TEST_F(PagesGui, EveryListOfGroup00ShowsItsLongestEntryApartFromItsArrow) {
    WhileShown([](CParaGroupDlg& dialog) {
        WaitUntilPlaced(dialog);
        for (int tab = 0; tab < dialog.PageCount(); ++tab) {
            dialog.ShowTab(tab);
            CParaPage* page = dialog.Page(tab);
            for (wxWindow* child : page->GetChildren()) {
                auto* list = dynamic_cast<wxChoice*>(child);
                if (list == nullptr || list->GetCount() < 2) continue;
                unsigned longest = 0;
                for (unsigned i = 1; i < list->GetCount(); ++i)
                    if (list->GetTextExtent(list->GetString(i)).x >
                        list->GetTextExtent(list->GetString(longest)).x)
                        longest = i;
                // Only shown: nothing of the page reads the list meanwhile.
                list->SetSelection(static_cast<int>(longest));
                user_input::SettleForPicture(&dialog);
                const wxImage shown = user_input::ScreenImage(list->GetScreenRect());
                ASSERT_TRUE(shown.IsOk());
                const ShownEntry entry = EntryBeforeArrow(shown);
                SCOPED_TRACE(Std(list->GetString(longest)) + " in list " + std::to_string(list->GetId()) +
                             " of " + page->Core().Table().name);
                // Whole (the glyphs' own side bearings may stay blank) and apart from the arrow.
                EXPECT_GE(entry.textWidth, list->GetTextExtent(list->GetString(longest)).x - 4);
                EXPECT_GE(entry.gap, 4);
            }
            EXPECT_TRUE(
                SaveWindowShot(&dialog, ScreenshotPath("longest-" + std::string(page->Core().Table().name))));
        }
    });
    EXPECT_FALSE(OpenParaGroupDialog(&s.Frame(), Context(), 0, 0));
}

}  // namespace
