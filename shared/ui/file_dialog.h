// File dialogs of the programs, and their filters from the bundle's texts.
#pragma once

#include <wx/filedlg.h>

#include <initializer_list>

#include "shared/ui/top_windows.h"

// A file dialog whose path, once set, is the answer when nobody changes it:
// GTK's chooser gives nothing back until it has been on screen. It belongs to
// the window DialogParent(parent) gives (top_windows.h).
class CFileDialog : public wxFileDialog {
public:
    CFileDialog(wxWindow* parent, const wxString& filter, long style,
                const wxString& defaultName = wxEmptyString, const wxString& title = wxFileSelectorPromptStr,
                const wxString& folder = wxEmptyString)
        : wxFileDialog(DialogParent(parent), title, folder, defaultName, filter, style) {}
    void SetPath(const wxString& path) override {
        m_preset = path;
        wxFileDialog::SetPath(path);
    }
    wxString GetPath() const override {
        const wxString chosen = wxFileDialog::GetPath();
        return chosen.empty() ? m_preset : chosen;
    }

private:
    wxString m_preset;
};

// A filter text of the bundle ("Text File(%s)|%s||") with its "%s" places
// filled in order and without the empty entries at its end.
wxString BundleFilter(int id, std::initializer_list<wxString> patterns);
