/*
 * Builds the About box from its XRC resource, then fits it to its contents and centres it.
 */
#include "q730/shell/ui/about_dlg.h"

#include <wx/xrc/xmlres.h>

#include "shared/ui/hyperlink.h"
#include "shared/ui/top_windows.h"

namespace q730 {

CAboutDlg::CAboutDlg(wxWindow* parent) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    PrepareDialog(this);
    m_link = XRCCTRL(*this, kLinkControl, CHyperLink);
    Fit();
    CentreDialog(this);
}

}  // namespace q730
