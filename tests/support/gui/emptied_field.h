// A field emptied as a user does, then the button of the press about to be
// made brought on screen: the steps a test of an empty field takes before it
// presses, in either program's group dialog.
#pragma once

#include <gtest/gtest.h>
#include <wx/textctrl.h>

#include "support/gui/user_input.h"

namespace user_input {

// `fieldTab`: the tab holding `edit`; `shownTab`: the tab shown at the press.
// Checks with ASSERT: call it under ASSERT_NO_FATAL_FAILURE.
template <class GroupDialog>
void EmptyFieldThenShow(GroupDialog& dialog, wxTextCtrl& edit, int fieldTab, wxWindow& button, int shownTab) {
    dialog.ShowTab(fieldTab);
    // Something typed, then taken out again as a user does.
    ASSERT_TRUE(TypeInto(edit, "1"));
    ASSERT_TRUE(PressKey(dialog, 'A', wxMOD_CONTROL));
    ASSERT_TRUE(PressKey(dialog, WXK_BACK));
    ASSERT_TRUE(WaitFor([&] { return edit.IsEmpty(); }, "the field emptied"));
    dialog.ShowTab(shownTab);
    ASSERT_TRUE(WaitFor([&] { return button.IsShownOnScreen(); }, "the button on screen"));
}

}  // namespace user_input
