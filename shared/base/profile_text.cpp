#include "shared/base/profile_text.h"

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "shared/base/utf8_text.h"

namespace {

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Valid UTF-8 in which no character is one of `refused`.
bool IsUtf8Without(std::string_view line, bool (*refused)(unsigned char)) {
    for (size_t at = 0; at < line.size();) {
        if (refused(static_cast<unsigned char>(line[at]))) return false;
        const size_t length = Utf8SequenceLength(line, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

// The reader's text ends at a NUL, and a carriage return ends its line where
// this filter sees none. Every other control character (an escape, a delete)
// is one the toolkit writes in a value as it stands and reads back.
bool EndsReaderLine(unsigned char c) {
    return c == '\0' || c == '\r';
}

bool IsControlByte(unsigned char c) {
    return (c < 0x20 && c != '\t') || c == 0x7F;
}

// An entry or comment line the reader takes as this filter reads it.
bool IsPlainText(std::string_view line) {
    return IsUtf8Without(line, EndsReaderLine);
}

// A group line: after its ']' the reader takes only blanks and tabs before a
// comment, so a group line holds no control character but the tab.
bool IsPlainGroupLine(std::string_view line) {
    return IsUtf8Without(line, IsControlByte);
}

// What the reader skips as blanks before a name and around an '=': the
// vertical tab and the form feed too, which a line may now hold.
constexpr std::string_view kBlanks = " \t\v\f";

std::string_view TrimmedLeft(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A name as the toolkit writes it, each character that is no letter or digit
// possibly escaped by a backslash: the name itself; none when a backslash
// ends it or one of `unescapedBad` stands unescaped.
std::optional<std::string> Unescaped(std::string_view raw, std::string_view unescapedBad) {
    std::string name;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\') {
            if (++i == raw.size()) return std::nullopt;
        } else if (unescapedBad.find(raw[i]) != std::string_view::npos) {
            return std::nullopt;
        }
        name.push_back(raw[i]);
    }
    return name;
}

bool IsPrintableAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

// A group path "a/b": printable ASCII, parts neither empty nor "." or "..".
bool IsGroupPath(std::string_view path) {
    if (path.empty() || !IsPrintableAscii(path)) return false;
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == path.size()) return true;
        start = end + 1;
    }
}

// An entry name the toolkit reads and writes back under the same name: not
// empty, printable ASCII, no '/' (a path to another group) and no '!' first
// (the mark of an entry the program may not change).
bool IsEntryKey(std::string_view key) {
    return !key.empty() && key.front() != '!' && IsPrintableAscii(key) && key.find('/') == std::string::npos;
}

// Where the first unescaped c stands in text; npos without one.
size_t FindUnescaped(std::string_view text, char c) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == c)
            return i;
    }
    return std::string_view::npos;
}

// A value the reader takes without a warning: no backslash alone at its end
// and, in a value that starts with a quote, no unescaped quote but the one
// that ends it. A quote in a value that does not start with one is a
// character of the value, as the toolkit writes it ("Pump "A" speed").
bool IsEntryValue(std::string_view value) {
    const bool quoted = value.starts_with('"');
    for (size_t i = quoted ? 1 : 0; i < value.size(); ++i) {
        if (value[i] == '\\') {
            if (++i == value.size()) return false;
        } else if (quoted && value[i] == '"' && i + 1 != value.size()) {
            return false;
        }
    }
    return true;
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

class ProfileFilter {
public:
    // True when the line is kept.
    bool Keep(std::string_view line) {
        // The reader takes a value up to the line's end, blanks and all.
        const std::string_view text = TrimmedLeft(line);
        // A damaged group line takes its entries along.
        if (!text.empty() && text.front() == '[')
            return KeepGroup(IsPlainGroupLine(line) ? Trimmed(text) : std::string_view());
        if (!IsPlainText(line)) return false;
        if (text.empty() || text.front() == '#' || text.front() == ';') return true;
        return m_groupKept && KeepEntry(text);
    }

private:
    bool KeepGroup(std::string_view text) {
        m_groupKept = false;
        m_keys.clear();
        if (text.size() < 2 || text.back() != ']') return false;
        const auto path = Unescaped(text.substr(1, text.size() - 2), "[]\"");
        m_groupKept = path && IsGroupPath(*path) && m_groups.insert(LowerAscii(*path)).second;
        return m_groupKept;
    }

    bool KeepEntry(std::string_view text) {
        const size_t equals = FindUnescaped(text, '=');
        if (equals == std::string_view::npos) return false;
        const auto key = Unescaped(Trimmed(text.substr(0, equals)), "");
        return key && IsEntryKey(*key) && IsEntryValue(TrimmedLeft(text.substr(equals + 1))) &&
               m_keys.insert(LowerAscii(*key)).second;
    }

    bool m_groupKept = true;  // entries before the first group belong to the root
    std::set<std::string> m_groups;
    std::set<std::string> m_keys;
};

}  // namespace

std::string SanitiseProfileText(std::string_view text) {
    // A byte-order mark is no part of the first line.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    ProfileFilter filter;
    std::string kept;
    for (const std::string_view line : SplitLines(text)) {
        if (!filter.Keep(line)) continue;
        kept.append(line).push_back('\n');
    }
    return kept;
}
