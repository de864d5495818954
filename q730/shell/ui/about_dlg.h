// The About box (dialog 100): the program's icon and version, a line about it
// and a link to its web page.
#pragma once

#include <wx/dialog.h>

class CHyperLink;

namespace q730 {

class CAboutDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_ABOUTBOX";
    static constexpr const char* kLinkControl = "IDC_HYPERLINK";

    explicit CAboutDlg(wxWindow* parent);

    CHyperLink* m_link = nullptr;
};

}  // namespace q730
