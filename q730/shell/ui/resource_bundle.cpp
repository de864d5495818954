/*
 * Loads the program's texts, dialogs and menus from the bundle folder, and its toolbar pictures as
 * bitmaps. LoadResourceBundle works in a fixed order, folder, strings, handlers and command
 * numbers, then the XRC files, and the first failure ends it with false. The two bitmap loaders
 * find their files through BundleFolder and need a PNG handler, which PrepareXrc registers when
 * there is none; they report failure only by an empty result.
 */
#include "q730/shell/ui/resource_bundle.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/xrc/xmlres.h>

#include "q730/shell/command_table.h"
#include "q730/shell/ui/about_dlg.h"
#include "q730/shell/ui/hyperlink.h"
#include "q730/shell/ui/message_dialogs.h"
#include "q730/shell/ui/model_select_dlg.h"
#include "q730/shell/ui/wx_text.h"
#include "shared/program_folder.h"

namespace {

// One step below pure white, so pixels of 255, 255, 255 in a picture stay opaque.
constexpr unsigned char kMaskRed = 254, kMaskGreen = 254, kMaskBlue = 254;

// GetXRCID takes the given number only for a name that has no id yet, so this must run before
// anything looks up a command by name; otherwise the name keeps a generated id.
void PrepareXrc() {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxXmlResource* xrc = wxXmlResource::Get();
    xrc->InitAllHandlers();
    xrc->AddHandler(new CHyperLinkXmlHandler);
    // The menus name their items; the items take the command numbers of the table.
    for (const ShellCommand& command : ShellCommands())
        wxXmlResource::GetXRCID(command.name, CommandWindowId(command.id));
}

bool LoadXrcFiles(const wxString& folder, std::string* error) {
    wxArrayString files;
    wxDir::GetAllFiles(folder, &files, "*.xrc", wxDIR_FILES);
    if (files.empty()) {
        if (error) *error = "no dialog or menu resources in " + Std(folder);
        return false;
    }
    // Sorted so that the load order does not depend on how the file system lists the folder.
    files.Sort();
    for (const wxString& file : files) {
        if (!wxXmlResource::Get()->LoadFile(wxFileName(file))) {
            if (error) *error = "damaged resource file " + Std(file);
            return false;
        }
    }
    return true;
}

}  // namespace

std::string BundleFolder() {
    return ProgramFile("Uiskin/");
}

bool LoadResourceBundle(const std::string& folder, std::string* error) {
    if (!wxDirExists(Wx(folder))) {
        if (error) *error = "resource bundle " + folder + " is missing";
        return false;
    }
    if (!LoadStringBundle(folder, error)) return false;
    PrepareXrc();
    return LoadXrcFiles(Wx(folder), error);
}

wxBitmap LoadBundleBitmap(const std::string& name) {
    const wxString path = Wx(BundleFolder() + "bitmaps/" + name);
    // Tested first because wxImage would log an error for a missing file; the caller gets an
    // invalid bitmap instead.
    if (!wxFileExists(path)) return wxBitmap();
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG)) return wxBitmap();
    return wxBitmap(image);
}

std::vector<wxBitmap> LoadBitmapStrip(const std::string& name, int buttonWidth) {
    std::vector<wxBitmap> buttons;
    const wxString path = Wx(BundleFolder() + "bitmaps/" + name);
    wxImage strip;
    if (buttonWidth <= 0 || !wxFileExists(path) || !strip.LoadFile(path, wxBITMAP_TYPE_PNG)) return buttons;
    strip.SetMaskColour(kMaskRed, kMaskGreen, kMaskBlue);
    // Only whole buttons are cut: a strip 50 wide with buttons of 16 gives three, at 0, 16 and 32,
    // and the last 2 columns are dropped.
    for (int x = 0; x + buttonWidth <= strip.GetWidth(); x += buttonWidth) {
        wxImage button = strip.GetSubImage(wxRect(x, 0, buttonWidth, strip.GetHeight()));
        button.InitAlpha();  // the mask becomes transparency, which every toolbar draws
        buttons.emplace_back(button);
    }
    return buttons;
}

std::vector<BundleDialog> ShellBundleDialogs() {
    return {
        {CErrorDlg::kResource, {"wxID_CANCEL"}},
        {CMessageDlg::kResource, {"wxID_OK", "wxID_CANCEL"}},
        {CProgressDlg::kResource, {CProgressDlg::kTextControl, CProgressDlg::kBarControl}},
        {CModelSelectDlg::kResource,
         {CModelSelectDlg::kModelControl, CModelSelectDlg::kKindControl, CModelSelectDlg::kDescriptionControl,
          "wxID_OK", "wxID_CANCEL"}},
        {CAboutDlg::kResource, {CAboutDlg::kLinkControl, "wxID_OK"}},
    };
}
