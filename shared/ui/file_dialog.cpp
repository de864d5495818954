/*
 * Builds file dialogs with a start folder and a window to belong to, finds a project's folder and
 * fills in filter texts.
 */
#include "shared/ui/file_dialog.h"

#include <wx/filename.h>
#include <wx/stdpaths.h>

#include "shared/base/recent_files.h"
#include "shared/ui/wx_text.h"

CFileDialog::CFileDialog(wxWindow* parent, const wxString& filter, long style, const wxString& defaultName,
                         const wxString& title, const wxString& folder)
    : wxFileDialog(DialogParent(parent), title,
                   folder.empty() ? wxStandardPaths::Get().GetDocumentsDir() : folder, defaultName, filter,
                   style) {}

wxString ProjectFolder(const std::string& projectPath, const RecentFileList* recent) {
    std::string path = projectPath;
    // Only an empty project path falls back to the recent files.
    if (path.empty() && recent && !recent->Entries().empty()) path = recent->Entries().front();
    return path.empty() ? wxString() : wxFileName(Wx(path)).GetPath();
}

wxString BundleFilter(int id, std::initializer_list<wxString> patterns) {
    wxString text = BundleText(id);
    for (const wxString& pattern : patterns) {
        const int at = text.Find("%s");
        if (at == wxNOT_FOUND) break;
        // "Text File(%s)|%s||" with "*.txt" given twice becomes "Text File(*.txt)|*.txt||", and
        // the loop below drops both end bars. Patterns beyond the last "%s" are ignored.
        text.replace(static_cast<size_t>(at), 2, pattern);
    }
    while (text.EndsWith("|")) text.RemoveLast();
    return text;
}
