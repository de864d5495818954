// The R640 group parameter dialog as the user meets it: shown modally from
// the open function's dialog under X, each family's tabs looked at, a row
// written to the simulated drive, OK refused on a bad value, Enter and Escape
// inert, and the small keyboard typing into the edit clicked last.
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include "../../link/gui/dialog_host.h"
#include "../pages_fixture.h"
#include "r640/pages/ui/para_group_dlg.h"
#include "r640/pages/ui/small_keyboard_dlg.h"
#include "shared/pages/ui/para_page.h"
#include "support/gui/user_input.h"

namespace {

// Lets GTK deliver what the simulated user did, and the program handle it.
void Settle() {
    user_input::HandleEventsSent();
}

// A click on a control whose press ends in a message (a write done, a value
// refused), until the message is there: `said` messages in all; false (and
// a test failure) when the click or the message failed.
bool ClickUntilSaid(wxWindow& control, const std::vector<std::string>& messages, size_t said,
                    const std::string& what) {
    return user_input::Click(control) && user_input::WaitFor([&] { return messages.size() == said; }, what);
}

class PagesGui : public PagesFixture {
protected:
    void SetUp() override {
        PagesFixture::SetUp();
        static const bool loaded =
            wxXmlResource::Get()->Load(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/pages-dialogs.xrc");
        ASSERT_TRUE(loaded);
    }
    ParaGroupContext Context() {
        PageLinkHooks hooks;
        hooks.selectStation = [this](int& chosen) {
            chosen = station;
            return true;
        };
        return {*document, drive->transport, drive->session, hooks, {}, {}};
    }
    // The page's control of a row's value.
    template <class Control>
    static Control* ValueOf(CParaPage& page, int id) {
        return dynamic_cast<Control*>(page.Control(id));
    }
};

TEST_F(PagesGui, EveryDialogHasTheControlsTheCodeUses) {
    for (const BundleDialog& dialog : PagesBundleDialogs()) {
        wxDialog* window = wxXmlResource::Get()->LoadDialog(nullptr, dialog.resource);
        ASSERT_NE(window, nullptr) << dialog.resource;
        for (const char* control : dialog.controls)
            EXPECT_NE(window->FindWindow(XRCID(control)), nullptr) << dialog.resource << ": " << control;
        window->Destroy();
    }
}

TEST_F(PagesGui, GroupsWithoutPagesOrEntriesDoNotOpen) {
    Link();
    // A number past 13 names no group.
    EXPECT_FALSE(OpenParaGroupDialog(nullptr, Context(), 14, -1));
    EXPECT_TRUE(Messages().empty());
    // A project whose group 04 lacks an entry its pages show: a message names it.
    document->Groups()[4].m_entries.resize(12);
    EXPECT_FALSE(OpenParaGroupDialog(nullptr, Context(), 4, -1));
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrEntryMissing, {"04", "12"})});
}

TEST_F(PagesGui, EveryTabOfEachFamily) {
    for (int modelCode : {1205, kSecond1205}) {
        Link({.modelCode = modelCode});
        for (int number = 0; number <= 13; ++number) {
            if (!GroupPagesBuilt(*GroupTableOf(number), FamilyIndexOf(modelCode))) continue;
            SCOPED_TRACE(testing::Message() << "model " << modelCode << " group " << number);
            CParaGroupDlg dialog(nullptr, Context(), number, -1);
            ASSERT_TRUE(dialog.Built());
            EXPECT_EQ(dialog.GetTitle(), "R640 Parameter");
            EXPECT_TRUE(dialog.TransmitButton()->IsEnabled());
            RunModal(dialog, [&] {
                for (int tab = 0; tab < dialog.PageCount(); ++tab) {
                    dialog.ShowTab(tab);
                    Screenshot(dialog, "r640-group" + std::to_string(number) +
                                           (modelCode > 10000 ? "B" : "A") + "-tab" + std::to_string(tab));
                }
                ::Press(dialog, wxID_CANCEL);
            });
        }
    }
}

TEST_F(PagesGui, RowButtonWritesToTheDrive) {
    Link();
    CParaGroupDlg dialog(nullptr, Context(), 0, 13);
    ASSERT_TRUE(dialog.Built());
    RunModal(dialog, [&] {
        EXPECT_EQ(dialog.Tabs()->GetSelection(), 1);
        CParaPage& page = *dialog.Page(1);
        ValueOf<wxTextCtrl>(page, 1037)->SetValue("12.5");
        ASSERT_TRUE(ClickUntilSaid(*page.FindWindow(1008), Messages(), 1, "the row written"));
        Screenshot(dialog, "r640-group0A-row-written");
        ::Press(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrWritten)});
    EXPECT_EQ(drive->sim.GetRegister(0x000E), 125);
    EXPECT_EQ(Entry(0, 13).m_strSet, "12.5");
}

TEST_F(PagesGui, OkWithABadValueShowsItsTab) {
    Link({.modelCode = kSecond1205});
    Entry(1, 18).m_strSet = "6.00";  // 01-18 above 5.00, from the project
    CParaGroupDlg dialog(nullptr, Context(), 1, -1);
    ASSERT_TRUE(dialog.Built());
    const int result = RunModal(dialog, [&] {
        EXPECT_EQ(dialog.Tabs()->GetSelection(), 0);
        ASSERT_TRUE(ClickUntilSaid(*dialog.FindWindow(wxID_OK), Messages(), 1, "the value refused"));
        EXPECT_TRUE(dialog.IsShown());
        EXPECT_EQ(dialog.Tabs()->GetSelection(), 1);
        Screenshot(dialog, "r640-group1B-ok-refused");
        ::Press(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(Messages(), std::vector<std::string>{Text(kStrOutOfRange)});
    EXPECT_EQ(Entry(1, 18).m_strSet, "6.00");
}

TEST_F(PagesGui, EnterAndEscapeLeaveTheDialogOpen) {
    Link();
    CParaGroupDlg dialog(nullptr, Context(), 0, 10);
    ASSERT_TRUE(dialog.Built());
    RunModal(dialog, [&] {
        wxTextCtrl* edit = ValueOf<wxTextCtrl>(*dialog.Page(1), 1034);
        ASSERT_TRUE(user_input::Click(*edit));
        for (int key : {WXK_RETURN, WXK_ESCAPE, WXK_NUMPAD_ENTER}) {
            wxUIActionSimulator().Char(key);
            Settle();
            EXPECT_TRUE(dialog.IsShown()) << key;
        }
        ::Press(dialog, wxID_CANCEL);
    });
    EXPECT_TRUE(Messages().empty());
}

// A key the value box refuses leaves its text and its selection as they
// were: with the whole text chosen, the next digit replaces it.
TEST_F(PagesGui, ARefusedKeyKeepsTheSelection) {
    Link();
    CParaGroupDlg dialog(nullptr, Context(), 0, 10);
    ASSERT_TRUE(dialog.Built());
    RunModal(dialog, [&] {
        wxTextCtrl* edit = ValueOf<wxTextCtrl>(*dialog.Page(1), 1037);  // 00-14, one decimal, no sign
        ASSERT_NE(edit, nullptr);
        ASSERT_TRUE(user_input::Click(*edit));
        const wxString before = edit->GetValue();
        ASSERT_FALSE(before.empty());
        for (char refused : {'-', '.'}) {
            SCOPED_TRACE(refused);
            ASSERT_TRUE(user_input::PressKey(dialog, 'A', wxMOD_CONTROL));
            ASSERT_TRUE(user_input::TypeText(dialog, std::string(1, refused)));
            Settle();
            EXPECT_EQ(edit->GetValue(), before);
            long from = -1;
            long to = -1;
            edit->GetSelection(&from, &to);
            EXPECT_EQ(from, 0);
            EXPECT_EQ(to, static_cast<long>(before.length()));
        }
        ASSERT_TRUE(user_input::TypeText(dialog, "7"));
        EXPECT_TRUE(
            user_input::WaitFor([&] { return edit->GetValue() == "7"; }, "the digit in place of the text"));
        ::Press(dialog, wxID_CANCEL);
    });
}

TEST_F(PagesGui, SmallKeyboardTypesIntoTheEditClickedLast) {
    Link();
    CParaGroupDlg dialog(nullptr, Context(), 0, 10);
    ASSERT_TRUE(dialog.Built());
    RunModal(dialog, [&] {
        wxTextCtrl* edit = ValueOf<wxTextCtrl>(*dialog.Page(1), 1037);  // 00-14, one decimal
        ASSERT_TRUE(user_input::Click(*edit));
        ASSERT_TRUE(user_input::PressKey(dialog, 'A', wxMOD_CONTROL));  // the whole text chosen
        ASSERT_TRUE(user_input::Click(*dialog.FindWindow(1044)));
        auto* keyboard = user_input::WaitForWindowOf<CSmallKeyboardDlg>("the small keyboard");
        ASSERT_NE(keyboard, nullptr);
        EXPECT_EQ(dialog.Keyboard(), keyboard);
        EXPECT_EQ(keyboard->GetTitle(), "Small Keyboard'");
        // A second press opens no second keyboard.
        ::Press(dialog, 1044);
        EXPECT_EQ(dialog.Keyboard(), keyboard);
        // "3.5.1": the second point and the second decimal refused.
        for (int key : {1054, 1056, 1050, 1056, 1052})
            ASSERT_TRUE(user_input::Click(*keyboard->FindWindow(key)));
        EXPECT_TRUE(user_input::WaitFor([&] { return edit->GetValue() == "3.5"; }, "3.5 in the box"));
        // The box has the focus again: the keys go on typing into it.
        ASSERT_TRUE(user_input::PressKey(dialog, WXK_BACK));
        EXPECT_TRUE(user_input::WaitFor([&] { return edit->GetValue() == "3."; }, "Backspace in the box"));
        ASSERT_TRUE(user_input::Click(*keyboard->FindWindow(1055)));
        EXPECT_TRUE(user_input::WaitFor([&] { return edit->GetValue() == "3.0"; }, "0 in the box"));
        Screenshot(dialog, "r640-small-keyboard");
        ::Press(dialog, wxID_CANCEL);
        EXPECT_EQ(dialog.Keyboard(), nullptr);
    });
}

// Groups 05 to 13 as the user meets them: a row button and Transmit Group
// each write to the drive, for both families.
TEST_F(PagesGui, LaterGroupsWriteARowAndTheGroup) {
    struct Case {
        int group;
        int tab;
        int button;  // the row button pressed on that tab
    };
    const Case cases[] = {{5, 1, 1005},  {6, 0, 1006},  {7, 0, 1006},  {8, 0, 1006}, {9, 0, 1011},
                          {10, 2, 1006}, {11, 0, 1013}, {12, 0, 1006}, {13, 0, 1008}};
    for (int modelCode : {1205, kSecond1205}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "model " << modelCode << " group " << c.group);
            Link({.modelCode = modelCode});
            Entry(10, 1).m_strSet = "1";  // 10-01 apart from 10-00
            Messages().clear();
            drive->ClearLog();
            CParaGroupDlg dialog(nullptr, Context(), c.group, -1);
            ASSERT_TRUE(dialog.Built());
            RunModal(dialog, [&] {
                dialog.ShowTab(c.tab);
                Settle();
                // Each press is handled before the next: the second must
                // not land while the first write still holds the dialog.
                ASSERT_TRUE(ClickUntilSaid(*dialog.Page(c.tab)->FindWindow(c.button), Messages(), 1,
                                           "the row written"));
                ASSERT_TRUE(ClickUntilSaid(*dialog.TransmitButton(), Messages(), 2, "the group written"));
                ::Press(dialog, wxID_CANCEL);
            });
            EXPECT_EQ(Messages(), (std::vector<std::string>{Text(kStrWritten), Text(kStrWritten)}));
            EXPECT_GE(Writes().size(), 2u);
        }
    }
}

// The description beside the bit lists of 08-00 and 08-05 follows the list changed last.
TEST_F(PagesGui, BitListChangeIsDescribed) {
    Link({.modelCode = kSecond1205});
    CParaGroupDlg dialog(nullptr, Context(), 8, -1);
    ASSERT_TRUE(dialog.Built());
    RunModal(dialog, [&] {
        CParaPage& page = *dialog.Page(0);
        for (int id : {1031, 1039}) {
            auto* list = ValueOf<wxChoice>(page, id);
            ASSERT_NE(list, nullptr);
            list->SetSelection(1);
            wxCommandEvent event(wxEVT_CHOICE, id);
            event.SetEventObject(list);
            event.SetInt(1);
            list->ProcessWindowEvent(event);
        }
        Settle();
        EXPECT_EQ(page.FindWindow(1102)->GetLabel(), "Disable over voltage Prevention in Run Mode ");
        EXPECT_EQ(page.FindWindow(1103)->GetLabel(), "Motor Overload Hot Start");
        Screenshot(dialog, "r640-group8B-bits-described");
        ::Press(dialog, wxID_CANCEL);
    });
}

}  // namespace
