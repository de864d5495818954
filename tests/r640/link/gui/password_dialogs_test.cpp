// The R640 password dialogs as the user meets them: shown modally from a
// test host with the R640 bundle's dialogs, typed into, refused with the
// R640 texts, accepted; a picture of each lands in <build>/test-screenshots.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "r640/link/password_rules.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/ui/password_dlgs.h"

using r640::R640PasswordRules;

namespace {

// wx started once for the test program, the R640 bundle's link dialogs and texts loaded.
class WxHost : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "r640_link_gui_tests";
        static char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp());
        ASSERT_TRUE(wxEntryStart(argc, argv));
        ASSERT_TRUE(wxTheApp->CallOnInit());
        wxInitAllImageHandlers();
        wxXmlResource::Get()->InitAllHandlers();
        ASSERT_TRUE(
            wxXmlResource::Get()->Load(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/link-dialogs.xrc"));
        ASSERT_TRUE(LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-link.txt"));
    }
    void TearDown() override { wxEntryCleanup(); }
};
testing::Environment* const kHost = testing::AddGlobalTestEnvironment(new WxHost);

// The screen with the dialog on it. GTK paints on its frame clock: a few
// ticks first let it show the last changes.
void Screenshot(wxDialog& dialog, const std::string& name) {
    dialog.Raise();
    for (int i = 0; i < 10; ++i) {
        wxYield();
        wxMilliSleep(10);
    }
    const std::string folder = FERROWEN_BINARY_DIR "/test-screenshots";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name + ".png";
    // The X server's own picture when ImageMagick is there: wx's screen DC
    // keeps showing its first picture of the screen under GTK 3.
    if (std::system("command -v import > /dev/null") == 0) {
        EXPECT_EQ(std::system(("import -window root '" + path + "'").c_str()), 0);
        return;
    }
    wxScreenDC screen;
    const wxSize size = screen.GetSize();
    wxBitmap bitmap(size);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, size.GetWidth(), size.GetHeight(), &screen, 0, 0);
    memory.SelectObject(wxNullBitmap);
    EXPECT_TRUE(bitmap.ConvertToImage().SaveFile(path, wxBITMAP_TYPE_PNG));
}

// Presses a button of the dialog as a click does; false when it is missing or disabled.
bool Press(wxDialog& dialog, int id) {
    auto* button = dynamic_cast<wxButton*>(dialog.FindWindow(id));
    if (!button || !button->IsEnabled()) return false;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    return true;
}

// Acts on a modal dialog once it has been on screen for a few timer ticks;
// a dialog the act leaves open is ended with wxID_ABORT, so the test fails
// instead of waiting.
class ActWhenShown : public wxTimer {
public:
    ActWhenShown(wxDialog& dialog, std::function<void()> act) : m_dialog(dialog), m_act(std::move(act)) {
        Start(20);
    }
    void Notify() override {
        m_ticks = m_dialog.IsShownOnScreen() ? m_ticks + 1 : 0;
        if (m_ticks < 5) return;
        Stop();
        m_act();
        if (m_dialog.IsShown()) m_dialog.EndModal(wxID_ABORT);
    }

private:
    wxDialog& m_dialog;
    std::function<void()> m_act;
    int m_ticks = 0;
};

int RunModal(wxDialog& dialog, std::function<void()> act) {
    ActWhenShown user(dialog, std::move(act));
    return dialog.ShowModal();
}

class R640PasswordDialogs : public testing::Test {
protected:
    void SetUp() override { InstallUiServices(&ui); }
    void TearDown() override { InstallUiServices(nullptr); }
    HeadlessUiServices ui;
};

TEST_F(R640PasswordDialogs, ChangeRefusesThenTakesTheNewPassword) {
    CPasswordChangeDlg dialog(nullptr, R640PasswordRules());
    const int result = RunModal(dialog, [&] {
        ASSERT_TRUE(dialog.m_old && dialog.m_new && dialog.m_confirm);
        EXPECT_TRUE(dialog.IsShown());
        dialog.m_old->SetValue("12");
        dialog.m_new->SetValue("65536");
        dialog.m_confirm->SetValue("65536");
        Screenshot(dialog, "r640_password_change");
        EXPECT_TRUE(Press(dialog, wxID_OK));
        EXPECT_TRUE(dialog.IsShown());
        dialog.m_new->SetValue("00123");
        dialog.m_confirm->SetValue("00123");
        EXPECT_TRUE(Press(dialog, wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Beyond the range!"});
    EXPECT_EQ(dialog.m_strOld, "12");
    EXPECT_EQ(dialog.m_strNew, "00123");
}

TEST_F(R640PasswordDialogs, SetAndInputCheckTheirEntries) {
    CPasswordSetDlg set(nullptr, R640PasswordRules());
    EXPECT_EQ(RunModal(set,
                       [&] {
                           set.m_password->SetValue("12345");
                           set.m_confirm->SetValue("12345");
                           Screenshot(set, "r640_password_set");
                           EXPECT_TRUE(Press(set, wxID_OK));
                       }),
              wxID_OK);
    EXPECT_EQ(set.m_strPassword, "12345");

    CPasswordInputDlg input(nullptr, R640PasswordRules());
    EXPECT_EQ(RunModal(input,
                       [&] {
                           input.m_password->SetValue("4a");
                           Screenshot(input, "r640_password_input");
                           EXPECT_TRUE(Press(input, wxID_OK));
                           EXPECT_TRUE(Press(input, wxID_CANCEL));
                       }),
              wxID_CANCEL);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"The password must be the DEC value!!"});
}

}  // namespace
