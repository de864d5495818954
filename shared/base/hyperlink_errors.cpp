/*
 * Builds the message for a link that failed to open from a fixed heading and a table of texts by
 * code. The table is searched from the top and the first match is returned; a code without an
 * entry is printed as a number, so the user always gets a message.
 */
#include "shared/base/hyperlink_errors.h"

#include <utility>

namespace {

constexpr std::pair<int, const char*> kTexts[] = {
    {0, "The operating system is out\nof memory or resources."},
    {2, "The specified file was not found."},
    {3, "The specified path was not found."},
    {5, "The operating system denied\naccess to the specified file."},
    {8, "There was not enough memory to complete the operation."},
    {11, "The .EXE file is invalid\n(non-Win32 .EXE or error in .EXE image)."},
    {26, "A sharing violation occurred. "},
    {27, "The filename association is\nincomplete or invalid."},
    {28, "The DDE transaction could not\nbe completed because the request timed out."},
    {29, "The DDE transaction failed."},
    {30, "The DDE transaction could not\nbe completed because other DDE transactions\nwere being processed."},
    {31, "There is no application associated\nwith the given filename extension."},
    {32, "The specified dynamic-link library was not found."},
    {kHyperlinkNoBrowser, kNoBrowserText},
};

}  // namespace

std::string HyperlinkErrorText(int code) {
    std::string text = "Unable to open hyperlink:\n\n";
    for (const auto& [known, message] : kTexts) {
        if (known == code) return text + message;
    }
    // Code 7 has no entry and ends the message with "Unknown Error (7) occurred."
    return text + "Unknown Error (" + std::to_string(code) + ") occurred.";
}
