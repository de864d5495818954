#include "q730/shell/ui/about_dlg.h"

#include <wx/xrc/xmlres.h>

#include "shared/ui/hyperlink.h"

namespace q730 {

CAboutDlg::CAboutDlg(wxWindow* parent) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_link = XRCCTRL(*this, kLinkControl, CHyperLink);
    Fit();
    CentreOnParent();
}

}  // namespace q730
