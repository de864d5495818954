/*
 * Loads the About box from its XRC resource, then prepares, fits and centres it.
 */
#include "launcher/ui/about_dlg.h"

#include <wx/xrc/xmlres.h>

#include "shared/ui/top_windows.h"

namespace launcher {

CAboutDlg::CAboutDlg(wxWindow* parent) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    PrepareDialog(this);
    Fit();
    CentreDialog(this);
}

}  // namespace launcher
