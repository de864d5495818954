// The message of a link that could not be opened.
#pragma once

#include <string>

// "Unable to open hyperlink:\n\n" and the text of a failure code (the shell's
// codes: 2 file not found, 31 no associated application ...).
std::string HyperlinkErrorText(int code);

// The code reported when no program could be found to open a link.
inline constexpr int kHyperlinkNoAssociation = 31;
