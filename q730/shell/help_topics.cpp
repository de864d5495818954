/*
 * Resolves a ladder cell to a help page in stages: HelpElementAt names the element,
 * HelpTopicForElement finds its topic, and HelpPageForTopic splits that into file and anchor. An
 * empty string means no specific help and travels through the stages to end as index.htm. FileUrl
 * escapes a page's path for use in a URL.
 */
#include "q730/shell/help_topics.h"

#include <cstdio>
#include <utility>

#include "q730/ladder/ladder_program.h"

namespace q730 {

namespace {

constexpr std::pair<const char*, const char*> kTopics[] = {
    {"I", "::/LadderToolsBar.htm#I"},  {"Q", "::/LadderToolsBar.htm#Q"}, {"M", "::/LadderToolsBar.htm#M"},
    {"D", "::/LadderToolsBar.htm#D"},  {"T", "::/FunctionBlock.htm#T"},  {"C", "::/FunctionBlock.htm#C"},
    {"G", "::/FunctionBlock.htm#G"},   {"F", "::/FunctionBlock.htm#F"},  {"AS", "::/FunctionBlock.htm#AS"},
    {"MD", "::/FunctionBlock.htm#MD"},
};

constexpr int kCoilColumn = 6;

}  // namespace

std::string HelpElementAt(const LadderProgram& program, const LadderCell& cell) {
    if (cell.displayLine < 0 || cell.displayLine >= MaxDisplayLines ||
        program.IsCommentLine(cell.displayLine))
        return {};
    const int line = program.ProgramLineOf(cell.displayLine);
    // The program line is numbered apart from the display line, so it needs its own range check
    // before Line() is called.
    if (line < 0 || line >= LadderProgram::LineRecordCount) return {};
    const LadderLine record = program.Line(line);
    if (cell.column == kCoilColumn) {
        const char letter = record.CoilLetter();
        const uint8_t prefix = record.CoilModifier();
        if (letter == 'S' && prefix == 'A') return "AS";
        if (letter == 'D' && prefix == 'M') return "MD";
        return std::string(1, letter);
    }
    // Contacts 0, 1 and 2 sit in columns 0, 2 and 4; an odd column falls through to the empty
    // result.
    if (cell.column >= 0 && cell.column < kCoilColumn && cell.column % 2 == 0)
        return std::string(1, record.ContactLetter(cell.column / 2));
    return {};
}

std::string HelpTopicForElement(const std::string& element) {
    for (const auto& [name, topic] : kTopics) {
        if (element == name) return topic;
    }
    return {};
}

std::string HelpFolder(const std::string& programFolder, const std::string& helpName) {
    return programFolder + "Uiskin/" + helpName + "/";
}

HelpPage HelpPageForTopic(const std::string& topic) {
    // "::/FunctionBlock.htm#MD" splits into "FunctionBlock.htm" and "MD"; an empty topic fails
    // this prefix test.
    if (topic.rfind("::/", 0) != 0) return {"index.htm", {}};
    const std::string rest = topic.substr(3);
    const size_t hash = rest.find('#');
    if (hash == std::string::npos) return {rest, {}};
    return {rest.substr(0, hash), rest.substr(hash + 1)};
}

std::string FileUrl(const std::string& path, const std::string& anchor) {
    std::string url = "file://";
    // Unsigned bytes keep values from 0x80 up within two hex digits, which the four-byte buffer
    // below depends on; a blank becomes %20.
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    if (!anchor.empty()) url += "#" + anchor;
    return url;
}

}  // namespace q730
