/*
 * Passes the framework's document calls on to the shared core project; until SetCore has supplied
 * one, the document counts as unmodified and changes to the flag are dropped.
 */
#include "q730/shell/ui/q730_wx_doc.h"

#include "q730/shell/shell_strings.h"
#include "shared/ui/wx_text.h"

namespace q730 {

wxIMPLEMENT_DYNAMIC_CLASS(CQ730WxDoc, wxDocument);

CQ730WxDoc::~CQ730WxDoc() = default;

bool CQ730WxDoc::OnNewDocument() {
    SetTitle(BundleText(kStrPaneProject));
    if (m_core) m_core->OnNewDocument();
    return true;
}

bool CQ730WxDoc::IsModified() const {
    return m_core && m_core->IsModified();
}

void CQ730WxDoc::Modify(bool modified) {
    if (m_core) m_core->SetModifiedFlag(modified);
}

bool CQ730WxDoc::OnCreate(const wxString&, long) {
    return true;
}

}  // namespace q730
