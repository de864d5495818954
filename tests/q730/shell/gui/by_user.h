// Steps of a user at the windows the Q730 program opens from other windows,
// the pointer and the keys going through the X server: a modal dialog opened
// and worked, the toolkit's file chooser answered with a typed path, and the
// print preview paged and closed.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <vector>

#include "gui_session.h"
#include "q730/pages/ui/para_group_dlg.h"
#include "q730/shell/ui/main_frame.h"
#include "shared/ui/wx_text.h"
#include "support/gui/user_input.h"

class wxAuiToolBar;

// `open` is what the user does to open a modal dialog of kind Dialog; `act`
// works it once it is ready and must close it. The dialogs that follow are
// answered by `then`.
template <class Dialog>
void WorkDialog(GuiSession& s, const std::function<bool()>& open, const std::function<void(Dialog&)>& act,
                std::vector<ScriptedDialogs::Answer> then = {}) {
    bool acted = false;
    s.dialogs.Expect(user_input::ActOnModal(
        [&](wxDialog& shown) {
            auto* dialog = dynamic_cast<Dialog*>(&shown);
            ASSERT_NE(dialog, nullptr) << "opened instead: " << Std(shown.GetTitle());
            act(*dialog);
        },
        &acted));
    for (auto& answer : then) s.dialogs.Expect(std::move(answer));
    ASSERT_TRUE(open());
    EXPECT_TRUE(user_input::WaitFor([&] { return acted; }, "the dialog to be worked"));
    EXPECT_TRUE(user_input::WaitFor([&] { return s.dialogs.Pending() == 0u; }, "the dialogs' end"));
}

// The same, the dialog opened by a command of the main window's menu.
template <class Dialog>
void FromMenu(GuiSession& s, const char* menu, const char* item, const std::function<void(Dialog&)>& act,
              std::vector<ScriptedDialogs::Answer> then = {}) {
    WorkDialog<Dialog>(
        s, [&] { return user_input::ChooseFromMenu(s.Frame(), menu, item); }, act, std::move(then));
}

// The toolbar among the frame's windows (not inside its own top-level
// windows) that holds the tool `toolId`; null when none does.
wxAuiToolBar* ToolbarWith(wxWindow& frame, int toolId);

// Double-clicks the row of 00-NN in the main window's list; `act` works the
// group dialog it opens and must close it.
void OpenGroup00At(GuiSession& s, int number, const std::function<void(q730::CParaGroupDlg&)>& act);

// A picture of the screen among the test screenshots, once the toolkit has
// painted what changed last: two pictures in a row, the program's events
// handled between them, alike.
bool SaveSettledScreen(const std::string& name);

// The file chooser answered as a user does: the whole path typed and Return.
ScriptedDialogs::Answer TypePath(const std::string& path, const std::string& screenshot = {});

// The print preview a command opened: whole on the screen; Next page,
// clicked, shows the second page; Escape closes it.
void WorkThePreview(const std::string& screenshot);
