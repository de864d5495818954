/*
 * Loads a resource folder at start and reads its pictures on request. LoadResourceBundle works in
 * a fixed order (folder, strings, XRC handlers and command ids, XRC files) and stops at the first
 * failure, leaving the reason in `error`. The PNG handler that the bitmap functions need is
 * registered on the way, so they are to be called afterwards. They read the file again on each
 * call and report failure by an empty result.
 */
#include "shared/ui/resource_bundle.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/xrc/xmlres.h>

#include "shared/base/program_folder.h"
#include "shared/ui/hyperlink.h"
#include "shared/ui/message_dialogs.h"
#include "shared/ui/wx_text.h"

namespace {

constexpr unsigned char kMaskRed = 254, kMaskGreen = 254, kMaskBlue = 254;

// GetXRCID gives a name the passed number only if the name has none yet, so this must run before
// any menu is created from the files. The handlers passed with `new` then belong to wxWidgets.
void PrepareXrc(const std::vector<BundleCommandName>& commands) {
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxXmlResource* xrc = wxXmlResource::Get();
    xrc->InitAllHandlers();
    xrc->AddHandler(new CHyperLinkXmlHandler);
    // The menus name their items; the items take the program's command numbers.
    for (const BundleCommandName& command : commands) wxXmlResource::GetXRCID(command.name, command.windowId);
}

bool LoadXrcFiles(const wxString& folder, std::string* error) {
    wxArrayString files;
    // With wxDIR_FILES alone, subfolders are not searched.
    wxDir::GetAllFiles(folder, &files, "*.xrc", wxDIR_FILES);
    if (files.empty()) {
        if (error) *error = "no dialog or menu resources in " + Std(folder);
        return false;
    }
    // A directory lists its files in no fixed order; sorting makes the load order, and the damaged
    // file that is named first, the same on each run.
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

bool LoadResourceBundle(const std::string& folder, const std::vector<BundleCommandName>& commands,
                        std::string* error) {
    if (!wxDirExists(Wx(folder))) {
        if (error) *error = "resource bundle " + folder + " is missing";
        return false;
    }
    if (!LoadStringBundle(folder, error)) return false;
    PrepareXrc(commands);
    return LoadXrcFiles(Wx(folder), error);
}

wxBitmap LoadBundleBitmap(const std::string& name) {
    const wxString path = Wx(BundleFolder() + "bitmaps/" + name);
    // Checked first because LoadFile would log an error for a file that is not there.
    if (!wxFileExists(path)) return wxBitmap();
    wxImage image;
    if (!image.LoadFile(path, wxBITMAP_TYPE_PNG)) return wxBitmap();
    return wxBitmap(image);
}

std::vector<wxBitmap> LoadBitmapStrip(const std::string& name, int buttonWidth) {
    std::vector<wxBitmap> buttons;
    const wxString path = Wx(BundleFolder() + "bitmaps/" + name);
    wxImage strip;
    // A width of zero would keep the loop below from ever ending.
    if (buttonWidth <= 0 || !wxFileExists(path) || !strip.LoadFile(path, wxBITMAP_TYPE_PNG)) return buttons;
    // Set before the strip is cut, because GetSubImage passes the mask on to each piece.
    strip.SetMaskColour(kMaskRed, kMaskGreen, kMaskBlue);
    // Only whole buttons are cut: a strip 100 pixels wide with buttons of 24 gives four, at 0, 24,
    // 48 and 72, and the last 4 pixels are dropped.
    for (int x = 0; x + buttonWidth <= strip.GetWidth(); x += buttonWidth) {
        wxImage button = strip.GetSubImage(wxRect(x, 0, buttonWidth, strip.GetHeight()));
        button.InitAlpha();  // the mask becomes transparency, which every toolbar draws
        buttons.emplace_back(button);
    }
    return buttons;
}

std::vector<BundleDialog> SharedBundleDialogs() {
    return {
        {CErrorDlg::kResource, {"wxID_CANCEL"}},
        {CMessageDlg::kResource, {"wxID_OK", "wxID_CANCEL"}},
        {CProgressDlg::kResource, {CProgressDlg::kTextControl, CProgressDlg::kBarControl}},
    };
}
