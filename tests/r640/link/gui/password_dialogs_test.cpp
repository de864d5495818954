// The R640 password dialogs as the user meets them: shown modally from a
// test host with the R640 bundle's dialogs, typed into, refused with the
// R640 texts, accepted; a picture of each lands in <build>/test-screenshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_host.h"
#include "r640/link/password_rules.h"
#include "shared/base/ui_services.h"
#include "shared/ui/password_dlgs.h"

using r640::R640PasswordRules;

namespace {

// Each test drives its dialogs through RunModal: the act fills the controls and presses buttons
// inside the modal loop, then the test checks the result, the stored strings and the messages
// raised. Messages collect in ui, which is installed before a dialog is made. An act that leaves
// its dialog open yields wxID_ABORT and fails the result check.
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
        // The refusal leaves the dialog open with the old password still in it, so just the two
        // new fields are typed again.
        dialog.m_new->SetValue("00123");
        dialog.m_confirm->SetValue("00123");
        EXPECT_TRUE(Press(dialog, wxID_OK));
    });
    EXPECT_EQ(result, wxID_OK);
    // Comparing the whole list shows that 65536 raised one message and 00123 none.
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Beyond the range!"});
    EXPECT_EQ(dialog.m_strOld, "12");
    // Kept as the text typed; passing through a number would drop the leading zeros.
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
                           // Press returns true once the click is sent, even if the entry is
                           // refused, so Cancel is what ends this dialog.
                           EXPECT_TRUE(Press(input, wxID_CANCEL));
                       }),
              wxID_CANCEL);
    // The list covers both dialogs, so 12345 raised nothing in the first.
    EXPECT_EQ(ui.messages, std::vector<std::string>{"The password must be the DEC value!!"});
}

}  // namespace
