#include "shared/ui/file_dialog.h"

#include "shared/ui/wx_text.h"

wxString BundleFilter(int id, std::initializer_list<wxString> patterns) {
    wxString text = BundleText(id);
    for (const wxString& pattern : patterns) {
        const int at = text.Find("%s");
        if (at == wxNOT_FOUND) break;
        text.replace(static_cast<size_t>(at), 2, pattern);
    }
    while (text.EndsWith("|")) text.RemoveLast();
    return text;
}
