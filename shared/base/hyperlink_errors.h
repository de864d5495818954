// The message of a link that could not be opened.
#pragma once

#include <string>

// "Unable to open hyperlink:\n\n" and the text of a failure code (the shell's
// codes: 2 file not found, 31 no associated application ...; and ours,
// kHyperlinkNoBrowser).
std::string HyperlinkErrorText(int code);

// What is missing when no program takes a web address or a page: a browser.
inline constexpr const char* kNoBrowserText =
    "No program to open web pages was found\n(no web browser is installed).";

// The code reported when no program took a link's address; its text is kNoBrowserText.
inline constexpr int kHyperlinkNoBrowser = -1;
