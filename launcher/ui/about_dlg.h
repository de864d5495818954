// The launcher's About box (dialog 100).
#pragma once

#include <wx/dialog.h>

namespace launcher {

class CAboutDlg : public wxDialog {
public:
    static constexpr const char* kResource = "IDD_ABOUTBOX";
    explicit CAboutDlg(wxWindow* parent);
};

}  // namespace launcher
