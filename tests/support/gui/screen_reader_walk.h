// A user's everyday steps through a configurator while a screen reader reads
// every window, late as a busy reader does (AccessibleWalker): Connect to
// the drive and Disconnect, twice; the file chooser of Open and that of
// Export opened and cancelled; the comparison's list shown, the chooser of
// its Save button opened and cancelled, and the list closed. The user works each window once the reader
// has read it. The scroll bars of each chooser are held as the reader holds
// them and asked for their values once the chooser has gone, as the reader
// asks them. The toolkit has nothing to complain of, which
// the error output's watch of every GUI test checks (a Gtk-CRITICAL or a
// Gtk-WARNING fails the test). Program-neutral: each program's GUI tests run
// it with its own menus, on an accessibility bus started before the program.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <memory>
#include <string>

#include "shared/ui/compare_dlg.h"
#include "shared/ui/connect_dlg_base.h"
#include "shared/ui/exchange_format_dlg.h"
#include "support/gui/accessibility_bus.h"
#include "support/gui/scripted_dialogs.h"
#include "support/gui/user_input.h"

namespace screen_reader_walk {

// Where the program keeps what the walk uses.
struct Program {
    wxFrame& frame;
    ScriptedDialogs& dialogs;
    const char* connectMenu;   // the menu that holds "Connect..."
    const char* exchangeMenu;  // the menu that holds "Export..."
    const char* compareMenu;   // the menu that holds "Compare..."
    std::function<bool()> linked;
    AccessibleWalker* reader;  // the user's screen reader; none when only others come and go

    // Whether the user's screen reader has read what the windows told it.
    bool CaughtUp() const { return !reader || reader->CaughtUp(); }
};

// Opens the connection dialog from the menu; `act` works it and closes it.
inline void WorkConnectDialog(const Program& program, const std::function<void(CConnectDlgBase&)>& act) {
    bool acted = false;
    program.dialogs.Expect(user_input::ActOnModalOf<CConnectDlgBase>(act, &acted));
    ASSERT_TRUE(user_input::ChooseFromMenu(program.frame, program.connectMenu, "Connect..."));
    ASSERT_TRUE(user_input::WaitFor([&] { return acted && program.dialogs.Pending() == 0; },
                                    "the connection dialog to be worked"));
}

// The port and station typed, Connect pressed with the pointer, the message
// of the link answered by Return.
inline void Connect(const Program& program, const std::string& port) {
    WorkConnectDialog(program, [&](CConnectDlgBase& dialog) {
        ASSERT_TRUE(program.CaughtUp());
        ASSERT_TRUE(user_input::TypeInto(*dialog.m_port, port));
        ASSERT_TRUE(user_input::TypeInto(*dialog.m_stations, "1"));
        program.dialogs.Expect(PressKey(WXK_RETURN));
        EXPECT_TRUE(user_input::CloseModal(dialog, dialog.FindWindow(wxID_OK)));
    });
    EXPECT_TRUE(program.linked()) << testing::PrintToString(program.dialogs.texts);
}

// Disconnect pressed with the pointer; the dialog closed with Close where it stays.
inline void Disconnect(const Program& program) {
    WorkConnectDialog(program, [&](CConnectDlgBase& dialog) {
        ASSERT_TRUE(program.CaughtUp());
        ASSERT_TRUE(user_input::Click(*dialog.m_disconnect));
        ASSERT_TRUE(user_input::WaitFor([&] { return !program.linked(); }, "the link to close"));
        if (dialog.IsModal()) {
            EXPECT_TRUE(user_input::CloseModal(dialog, dialog.FindWindow(wxID_CANCEL)));
        }
    });
    EXPECT_FALSE(program.linked());
}

// An answer for the file chooser as a user gives it who changes their mind:
// once the chooser is on top with the focus and the screen reader has read
// it, Escape; its scroll bars go on in `held`.
inline ScriptedDialogs::Answer CancelFileChooser(const Program& program,
                                                 std::unique_ptr<HeldScrollBars>& held) {
    return [&program, &held](wxDialog* dialog) {
        auto* chooser = dynamic_cast<wxFileDialog*>(dialog);
        if (!chooser) {
            ADD_FAILURE() << "\"" << dialog->GetTitle().utf8_string() << "\" is no file chooser";
            return static_cast<int>(wxID_CANCEL);
        }
        // Within the chooser's own loop, once it runs.
        chooser->CallAfter([chooser, &program, &held] {
            const wxString title = chooser->GetMessage();
            // The reader's questions keep the main loop busy, so the user
            // waits for the reader rather than for a quiet loop.
            if (user_input::WaitUntilActive(title)) {
                EXPECT_TRUE(program.CaughtUp());
                held = std::make_unique<HeldScrollBars>(*chooser);
                user_input::EscapeFileChooser(*chooser);
            }
            if (chooser->IsModal()) {
                ADD_FAILURE() << "the file chooser is still open";
                chooser->EndModal(wxID_CANCEL);
            }
        });
        return static_cast<int>(wxID_NONE);
    };
}

// Waits until the command's file chooser has gone, then asks its held
// scroll bars for their values.
inline void AskGoneScrollBars(const std::unique_ptr<HeldScrollBars>& held) {
    EXPECT_TRUE(user_input::WaitFor(
        [] {
            for (wxWindow* window : wxTopLevelWindows)
                if (dynamic_cast<wxFileDialog*>(window)) return false;
            return true;
        },
        "the file chooser to go"));
    ASSERT_TRUE(held);
    EXPECT_GT(held->Count(), 0u) << "the file chooser showed no scroll bar";
    held->AskValues();
}

inline void OpenAndCancel(const Program& program) {
    std::unique_ptr<HeldScrollBars> held;
    program.dialogs.Expect(CancelFileChooser(program, held));
    ASSERT_TRUE(user_input::ChooseFromMenu(program.frame, "File", "Open..."));
    EXPECT_TRUE(user_input::WaitFor([&] { return program.dialogs.Pending() == 0; }, "the chooser of Open"));
    AskGoneScrollBars(held);
}

// Export: the format taken with Return, the chooser cancelled.
inline void ExportAndCancel(const Program& program) {
    program.dialogs.Expect(user_input::ActOnModalOf<CExchangeFormatDlg>([](CExchangeFormatDlg& format) {
        EXPECT_TRUE(user_input::PressKey(format, WXK_RETURN));
        user_input::WaitFor([&] { return !format.IsModal(); }, "Return to close the format choice");
    }));
    std::unique_ptr<HeldScrollBars> held;
    program.dialogs.Expect(CancelFileChooser(program, held));
    ASSERT_TRUE(user_input::ChooseFromMenu(program.frame, program.exchangeMenu, "Export..."));
    EXPECT_TRUE(user_input::WaitFor([&] { return program.dialogs.Pending() == 0; }, "the chooser of Export"));
    AskGoneScrollBars(held);
}

// Compare offline (the factory against the set values, taken with Return);
// in the list, Save pressed with the pointer and its chooser cancelled; the
// list closed with Escape.
inline void CompareSaveAndCancel(const Program& program) {
    program.dialogs.Expect(user_input::ActOnModalOf<CCompareChoiceDlg>([&](CCompareChoiceDlg& choice) {
        ASSERT_TRUE(program.CaughtUp());
        EXPECT_TRUE(user_input::PressKey(choice, WXK_RETURN));
        user_input::WaitFor([&] { return !choice.IsModal(); }, "Return to close the comparison's choice");
    }));
    ASSERT_TRUE(user_input::ChooseFromMenu(program.frame, program.compareMenu, "Compare..."));
    auto* compared = user_input::WaitForWindowOf<CCompareDlg>("the list of differences");
    ASSERT_NE(compared, nullptr);
    ASSERT_TRUE(program.CaughtUp());
    std::unique_ptr<HeldScrollBars> held;
    program.dialogs.Expect(CancelFileChooser(program, held));
    ASSERT_TRUE(user_input::Click(*compared->FindWindow(XRCID(CCompareDlg::kSaveControl))));
    EXPECT_TRUE(user_input::WaitFor([&] { return program.dialogs.Pending() == 0; }, "the chooser of Save"));
    AskGoneScrollBars(held);
    ASSERT_TRUE(program.CaughtUp());
    EXPECT_TRUE(user_input::PressEscape(*compared));
    EXPECT_TRUE(user_input::WaitUntilGone(*compared));
}

// The whole walk; the reader has read what each window told it before the
// test ends.
inline void Walk(const Program& program, const std::string& port) {
    for (int cycle = 0; cycle < 2; ++cycle) {
        SCOPED_TRACE("connection " + std::to_string(cycle + 1));
        ASSERT_NO_FATAL_FAILURE(Connect(program, port));
        ASSERT_NO_FATAL_FAILURE(Disconnect(program));
    }
    ASSERT_NO_FATAL_FAILURE(OpenAndCancel(program));
    ASSERT_NO_FATAL_FAILURE(ExportAndCancel(program));
    ASSERT_NO_FATAL_FAILURE(CompareSaveAndCancel(program));
    EXPECT_TRUE(program.CaughtUp());
}

}  // namespace screen_reader_walk
