/*
 * Holds one process-wide map from numbers to texts, which LoadString and FormatString read. A load
 * first parses into a local map, from one file or from all the matching files of a folder, and
 * Commit merges it into the shared map only when every line was accepted. A refused file thus
 * leaves the loaded texts as they were. The mutex covers the merge and the lookup, not the reading
 * of files.
 */
#include "shared/base/string_table.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include "shared/base/atomic_file.h"

namespace {

std::mutex g_stringsMutex;
std::map<int, std::string> g_strings;

// Reads the quoted text of an entry, undoing C escapes. Nothing when malformed.
std::optional<std::string> Unquote(const std::string& line, size_t start) {
    if (start >= line.size() || line[start] != '"') return std::nullopt;
    std::string text;
    for (size_t i = start + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            // Only blanks may follow the closing quote: 5 "a" b is refused as a whole.
            return line.find_first_not_of(" \t\r", i + 1) == std::string::npos ? std::optional(text)
                                                                               : std::nullopt;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash at the end of the line has nothing to escape.
        if (++i == line.size()) return std::nullopt;
        switch (line[i]) {
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            case '"':
                text += '"';
                break;
            case '\\':
                text += '\\';
                break;
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

bool ParseEntry(const std::string& line, int* id, std::string* text) {
    size_t pos = 0;
    int value = 0;
    bool digits = false;
    // The bound keeps the number from overflowing: a digit is added only to a value below
    // 10'000'000, so the result is at most 99'999'999. In 123456789 the 9 stays unread, and the
    // line is refused below because no blank follows the number read.
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && value < 10'000'000) {
        value = value * 10 + (line[pos++] - '0');
        digits = true;
    }
    const size_t quote = line.find_first_not_of(" \t", pos);
    // When quote equals pos, no blank parts the number from the text, so 12"a" is refused.
    if (!digits || quote == pos || quote == std::string::npos) return false;
    auto unquoted = Unquote(line, quote);
    if (!unquoted) return false;
    *id = value;
    *text = std::move(*unquoted);
    return true;
}

bool ReadStringFile(const std::string& path, std::map<int, std::string>& loaded, std::string* error) {
    std::string content;
    std::string reason;
    if (!ReadFileText(path, kMaxDataFileBytes, content, &reason)) {
        if (error) *error = "cannot read " + path + ": " + reason;
        return false;
    }
    std::istringstream in(std::move(content));
    std::string line;
    // Blank and comment lines are counted too, so that an error names the line as an editor shows
    // it.
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        int id = 0;
        std::string text;
        if (!ParseEntry(line.substr(first), &id, &text)) {
            if (error) *error = path + ":" + std::to_string(lineNo) + ": not a string entry";
            return false;
        }
        // A bundle passes the same map for each of its files, so a number repeated in another file
        // is caught here as well. Numbers already in the shared map are not looked at; Commit
        // replaces their texts.
        if (!loaded.emplace(id, std::move(text)).second) {
            if (error)
                *error =
                    path + ":" + std::to_string(lineNo) + ": string " + std::to_string(id) + " given twice";
            return false;
        }
    }
    return true;
}

void Commit(std::map<int, std::string>& loaded) {
    std::lock_guard lock(g_stringsMutex);
    // Numbers that were not loaded now keep their texts. The texts are moved out, so the caller's
    // map is of no use afterwards.
    for (auto& [id, text] : loaded) g_strings[id] = std::move(text);
}

}  // namespace

bool LoadStringTable(const std::string& path, std::string* error) {
    std::map<int, std::string> loaded;
    if (!ReadStringFile(path, loaded, error)) return false;
    Commit(loaded);
    return true;
}

bool LoadStringBundle(const std::string& folder, std::string* error) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    // A folder that cannot be opened gives an empty loop, and is then reported as having no string
    // table.
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("strings", 0) == 0 && entry.path().extension() == ".txt")
            files.push_back(entry.path().string());
    }
    if (files.empty()) {
        if (error) *error = "no string table in " + folder;
        return false;
    }
    // Directory order is unspecified; sorting makes the same file come first, and the same error
    // appear, on each run.
    std::sort(files.begin(), files.end());
    std::map<int, std::string> loaded;
    for (const auto& file : files) {
        if (!ReadStringFile(file, loaded, error)) return false;
    }
    Commit(loaded);
    return true;
}

std::string LoadString(int id) {
    // The text is returned as a copy, since a later Commit may replace the stored one once the
    // lock is released.
    std::lock_guard lock(g_stringsMutex);
    const auto found = g_strings.find(id);
    return found != g_strings.end() ? found->second : "#" + std::to_string(id);
}

std::string FormatString(int id, int value) {
    const std::string format = LoadString(id);
    // Only %d is allowed in a table text that takes a number: the text comes from
    // a file, and any other conversion would read an argument that is not there.
    std::string out;
    bool used = false;
    // Only the first %d takes the value and %% gives one percent sign; anything else is copied as
    // it stands. With 7, "%d%% of %d" becomes "7% of %d".
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size()) {
            if (format[i + 1] == 'd' && !used) {
                out += std::to_string(value);
                used = true;
                ++i;
                continue;
            }
            if (format[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
        }
        out += format[i];
    }
    return out;
}
