// Texts between the core (UTF-8 std::string) and wx (wxString).
#pragma once

#include <wx/string.h>

#include <string>

#include "shared/base/string_table.h"
#include "shared/base/utf8_text.h"

// Bytes that are not UTF-8 (a file in another encoding) show as U+FFFD: wx
// would turn the whole text into an empty string, and a message box or a
// cell would lose what the rest of the text says.
inline wxString Wx(const std::string& text) {
    wxString converted = wxString::FromUTF8(text.c_str(), text.size());
    if (converted.empty() && !text.empty()) {
        const std::string valid = ValidUtf8(text);
        converted = wxString::FromUTF8(valid.c_str(), valid.size());
    }
    return converted;
}

inline std::string Std(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// A numbered text of the resource bundle.
inline wxString BundleText(int id) {
    return Wx(LoadString(id));
}
