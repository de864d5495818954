// Texts between the core (UTF-8 std::string) and wx (wxString).
#pragma once

#include <wx/string.h>

#include <string>

#include "shared/base/string_table.h"

inline wxString Wx(const std::string& text) {
    return wxString::FromUTF8(text.c_str(), text.size());
}

inline std::string Std(const wxString& text) {
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

// A numbered text of the resource bundle.
inline wxString BundleText(int id) {
    return Wx(LoadString(id));
}
