/*
 * Turns a definition file into parameter groups and checks that they suffice for the model family.
 * LoadParamDefinitions asks a cache for the parsed file; on a miss the cache runs
 * ParseDefinitionFile, which rejects overlong lines before ParseParamDefinitions splits the text.
 * The family check runs on each load, since the cached result does not depend on the family.
 */
#include "r640/document/definition_file.h"

#include <cstdio>
#include <memory>
#include <sstream>

#include "r640/document/data_file_cache.h"
#include "shared/base/text_lines.h"

namespace r640 {

namespace {

// Gives -1 instead of npos so that EntryOf can do signed arithmetic with the positions.
long Find(const std::string& line, char c) {
    const size_t at = line.find(c);
    return at == std::string::npos ? -1 : static_cast<long>(at);
}

ParamEntry EntryOf(const std::string& line) {
    const long a = Find(line, '@');
    const long d = Find(line, '$');
    const long s = Find(line, '*');
    ParamEntry entry;
    entry.m_strText = Mid(line, 0, a);
    entry.m_strFactory = Mid(line, a + 1, d - a - 1);
    entry.m_strSet = Mid(line, d + 1, s - d - 1);
    entry.m_strRest = Mid(line, s + 1, static_cast<long>(line.size()));
    return entry;
}

// The name of the file at the end of a path, for messages.
std::string FileNameOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ShortGroupMessage(const std::string& file, size_t group, size_t have, int need) {
    char text[200];
    std::snprintf(text, sizeof text, "%s: group %02zu has %zu parameters, the drive link needs %d.",
                  file.c_str(), group, have, need);
    return text;
}

}  // namespace

const char* DefinitionFileOf(int modelCode) {
    return FamilyOf(modelCode) == 2 ? "PARAMS.DAT" : "PARAM.DAT";
}

std::vector<ParamGroup> ParseParamDefinitions(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<ParamGroup> groups;
    std::vector<ParamEntry> pending;
    std::string line;
    while (ReadTextLine(in, line)) {
        const size_t hash = line.find('#');
        // A "#" anywhere makes the line a group end, and what stands before it is ignored.
        if (hash == std::string::npos) {
            pending.push_back(EntryOf(line));
            continue;
        }
        groups.push_back({line.substr(hash + 1), std::move(pending)});
        // A moved-from vector has no promised content, so it is cleared before the next group
        // collects entries.
        pending.clear();
    }
    return groups;
}

namespace {

// A definition file as parsed: its groups, or that a line is too long.
struct ParsedDefinitions {
    std::vector<ParamGroup> groups;
    bool lineTooLong = false;
};

ParsedDefinitions ParseDefinitionFile(std::string_view text) {
    for (std::string_view rest = text; !rest.empty();) {
        const size_t end = rest.find('\n');
        // The length leaves out the newline but counts a carriage return. One overlong line
        // discards the whole file's groups.
        if ((end == std::string_view::npos ? rest.size() : end) > kMaxDataLineLength) return {{}, true};
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return {ParseParamDefinitions(text), false};
}

// The parsed definition files of the program, kept between Reads.
StampedFileCache<ParsedDefinitions>& DefinitionFiles() {
    // Made on the first call and kept until the program ends, so all loads share one cache.
    static StampedFileCache<ParsedDefinitions> files(ParseDefinitionFile);
    return files;
}

}  // namespace

bool LoadParamDefinitions(const std::string& path, int family, std::vector<ParamGroup>& groups,
                          std::string& error) {
    const std::string file = FileNameOf(path);
    const std::shared_ptr<const ParsedDefinitions> parsed = DefinitionFiles().Get(path);
    if (!parsed) {
        error = file + ": the file cannot be opened.";
        return false;
    }
    if (parsed->lineTooLong) {
        error = file + ": a line is too long.";
        return false;
    }
    const std::vector<ParamGroup>& read = parsed->groups;
    const int* need = EntryCountsOf(family);
    for (size_t g = 0; g < kGroupCount; ++g) {
        // A missing group counts as having 0 entries. Surplus groups and entries are accepted, as
        // only too few is an error.
        const size_t have = g < read.size() ? read[g].m_entries.size() : 0;
        if (have < static_cast<size_t>(need[g])) {
            error = ShortGroupMessage(file, g, have, need[g]);
            return false;
        }
    }
    // Copied because the cached groups are shared and constant; the caller may edit its own copy.
    groups = read;
    return true;
}

}  // namespace r640
