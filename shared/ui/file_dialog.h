// File dialogs of the programs, and their filters from the bundle's texts.
#pragma once

#include <wx/filedlg.h>

#include <initializer_list>
#include <string>

#include "shared/ui/top_windows.h"

class RecentFileList;

// A file dialog whose path, once set, is the answer when nobody changes it:
// GTK's chooser gives nothing back until it has been on screen. It belongs to
// the window DialogParent(parent) gives (top_windows.h). It starts in
// `folder`, or in the user's documents folder when none is given, never in
// the process's working folder (the program's own, when a launcher started
// it).
class CFileDialog : public wxFileDialog {
public:
    CFileDialog(wxWindow* parent, const wxString& filter, long style,
                const wxString& defaultName = wxEmptyString, const wxString& title = wxFileSelectorPromptStr,
                const wxString& folder = wxEmptyString);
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

// The folder the programs' file choosers of a project start in (open, save,
// export, import): the project's own, else the last project's (the first of
// the recent files); empty (the documents folder) when neither is known.
wxString ProjectFolder(const std::string& projectPath, const RecentFileList* recent);

// A filter text of the bundle ("Text File(%s)|%s||") with its "%s" places
// filled in order and without the empty entries at its end.
wxString BundleFilter(int id, std::initializer_list<wxString> patterns);
