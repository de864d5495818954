// The test host of the R640 link's dialogs: wx started once for the test
// program on an X server of its own with a window manager, the R640 bundle's
// link dialogs and texts loaded; helpers that show a dialog modally as the
// user meets it, act on it once it is on screen and keep a picture of it.
#pragma once

#include <wx/dialog.h>

#include <functional>
#include <string>
#include <vector>

#include "shared/ui/resource_bundle.h"

// Keeps a picture of the screen with the dialog on it in
// <build>/test-screenshots/<name>.png.
void Screenshot(wxTopLevelWindow& dialog, const std::string& name);

// Every dialog of the list is in the loaded bundle with every control the
// code looks up in it.
void ExpectBundleDialogs(const std::vector<BundleDialog>& dialogs);

// Presses a button of the dialog as a click does; false when it is missing or disabled.
bool Press(wxDialog& dialog, int id);

// Shows the dialog modally and runs `act` once it has been on screen for a few
// timer ticks; a dialog the act leaves open is ended with wxID_ABORT, so the
// test fails instead of waiting. The dialog's result.
int RunModal(wxDialog& dialog, std::function<void()> act);

// Acts on the next dialog of the program that comes on screen while the
// caller waits in a modal loop (a dialog that a button of another dialog
// opens): `act` gets it once it has been shown for a few timer ticks.
class ActOnNextDialog {
public:
    explicit ActOnNextDialog(std::function<void(wxDialog&)> act);
    ~ActOnNextDialog();
    ActOnNextDialog(const ActOnNextDialog&) = delete;
    ActOnNextDialog& operator=(const ActOnNextDialog&) = delete;
    // True once the act ran.
    bool Done() const;

private:
    struct Watch;
    Watch* m_watch;
};
