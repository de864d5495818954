/*
 * Looks up a command's string and cuts it at its first line break; later breaks stay in the tip.
 */
#include "shared/base/command_texts.h"

#include "shared/base/string_table.h"

namespace {

std::string Half(int id, bool second) {
    const std::string text = LoadString(id);
    const size_t br = text.find('\n');
    if (br == std::string::npos) return text;
    return second ? text.substr(br + 1) : text.substr(0, br);
}

}  // namespace

std::string CommandPrompt(int id) {
    return Half(id, false);
}

std::string CommandTip(int id) {
    return Half(id, true);
}
