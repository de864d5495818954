// Opens web addresses and the help pages with the user's default browser. It
// is one function object so that tests can see what would be opened instead.
#pragma once

#include <wx/string.h>

#include <functional>

// True when a program took the address. The default one shows nothing itself:
// the caller tells the user what is missing.
std::function<bool(const wxString&)>& UrlOpener();
