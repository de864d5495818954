// The parameter definition file PARAM.DAT: entry lines
// "code text@factory$set value*rest", closed group by group by a line holding
// "#" followed by the group's name.
#include <algorithm>
#include <climits>
#include <sstream>

#include "q730/document/document_strings.h"
#include "q730/document/q730_doc.h"
#include "shared/base/atomic_file.h"
#include "shared/base/text_lines.h"

namespace q730 {

namespace {

long FindFrom(const std::string& line, char c, long from) {
    size_t pos = line.find(c, static_cast<size_t>(std::max(from, 0L)));
    return pos == std::string::npos ? -1 : static_cast<long>(pos);
}

// Every "!" becomes "$" when the first "!" does not stand at position 0.
void ReplaceBangs(std::string& text) {
    size_t first = text.find('!');
    if (first != std::string::npos && first != 0) {
        std::replace(text.begin(), text.end(), '!', '$');
    }
}

ParamEntry CutEntryLine(const std::string& line) {
    long a = FindFrom(line, '@', 0);
    long d = FindFrom(line, '$', a);
    long s = FindFrom(line, '*', 0);
    ParamEntry entry;
    entry.code = Mid(line, 0, a);
    entry.factory = Mid(line, a + 1, d - a - 1);
    entry.setValue = Mid(line, d + 1, s - d - 1);
    entry.rest = Mid(line, s + 1, LONG_MAX);
    ReplaceBangs(entry.code);
    ReplaceBangs(entry.rest);
    return entry;
}

// The number that the leading decimal digits of a two-character field give (0 without digits).
int LeadingNumber(const std::string& field) {
    int value = 0;
    for (char c : field) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// A code text "GG-NN" followed by a separator and a name marks GG-NN present.
// Group numbers outside the table (25 to 99) mark nothing.
void MarkPresence(const std::string& code, CQ730Doc::FlagTable& presence) {
    if (code.find('-') != 2 || code.size() <= 5) {
        return;
    }
    int group = LeadingNumber(code.substr(0, 2));
    int number = LeadingNumber(code.substr(3, 2));
    if (group < static_cast<int>(presence.size())) {
        presence[static_cast<size_t>(group)][static_cast<size_t>(number)] = 1;
    }
}

// Cuts the whole file into groups; 0 or the number of the text that says why not.
int ParseParamTable(std::istream& in, std::vector<ParamGroup>& groups, CQ730Doc::FlagTable& presence) {
    std::vector<ParamEntry> entries;
    std::string line;
    while (ReadTextLine(in, line)) {
        if (line.size() >= kMaxDataLineLength) {
            return kStrDataLineTooLong;
        }
        size_t hash = line.find('#');
        if (hash != std::string::npos) {
            groups.push_back(ParamGroup{line.substr(hash + 1), std::move(entries), 0});
            entries.clear();
            continue;
        }
        entries.push_back(CutEntryLine(line));
        MarkPresence(entries.back().code, presence);
    }
    // Entries after the last group line belong to no group.
    return in.bad() ? kStrDefinitionUnreadable : 0;
}

}  // namespace

bool CQ730Doc::LoadParamTable(const std::string& path) {
    std::string text;
    if (!ReadFileText(path, kMaxDataFileBytes, text, nullptr)) {
        ShowFileProblem(kStrDefinitionUnreadable, path);
        return false;
    }
    std::istringstream in(std::move(text));
    return LoadParamTableFrom(in, path);
}

bool CQ730Doc::LoadParamTableFrom(std::istream& in, const std::string& sourceName) {
    std::vector<ParamGroup> groups;
    FlagTable presence{};
    if (int problem = ParseParamTable(in, groups, presence)) {
        ShowFileProblem(problem, sourceName);
        return false;
    }
    m_groups = std::move(groups);
    m_presence = presence;
    return true;
}

}  // namespace q730
