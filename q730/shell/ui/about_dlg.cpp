#include "q730/shell/ui/about_dlg.h"

#include <wx/xrc/xmlres.h>

#include "shared/ui/hyperlink.h"

CAboutDlg::CAboutDlg(wxWindow* parent) {
    wxXmlResource::Get()->LoadDialog(this, parent, kResource);
    m_link = XRCCTRL(*this, kLinkControl, CHyperLink);
    Fit();
    CentreOnParent();
}
