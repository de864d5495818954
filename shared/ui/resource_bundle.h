// The resource bundle "Uiskin" beside the program: the numbered strings, the
// XRC dialogs and menus, the bitmaps and the help pages.
#pragma once

#include <wx/bitmap.h>

#include <string>
#include <vector>

// The bundle folder of the running program: ProgramFolder() + "Uiskin/".
std::string BundleFolder();

// A menu item's name in the XRC files and the window id its command takes.
struct BundleCommandName {
    const char* name;
    int windowId;
};

// Loads the strings and every XRC file of the folder and gives the program's
// command numbers their names. False, with the reason, when the folder, a string table
// or an XRC file is missing or damaged; the program cannot run then.
bool LoadResourceBundle(const std::string& folder, const std::vector<BundleCommandName>& commands,
                        std::string* error);

// A bitmap of the bundle's bitmaps/ folder ("190.png"); invalid when missing.
wxBitmap LoadBundleBitmap(const std::string& name);
// A strip of button pictures cut into buttons of the given width, the mask
// colour RGB(254, 254, 254) made transparent. Empty when the bitmap is missing.
std::vector<wxBitmap> LoadBitmapStrip(const std::string& name, int buttonWidth);

// A dialog of the bundle and the controls the code looks up in it, so a test
// can check that the bundle has every one of them.
struct BundleDialog {
    const char* resource;
    std::vector<const char*> controls;
};
// The dialogs of this library (error, message and progress dialogs); each
// program adds its own.
std::vector<BundleDialog> SharedBundleDialogs();
