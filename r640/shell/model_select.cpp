/*
 * Turns the text of a model list into two parallel vectors, names and descriptions, and looks
 * entries up in them. ParseModelList hands each trimmed line to TakeLine, which either starts a
 * new model or extends the latest one, so the order of the lines decides which description belongs
 * to which model.
 */
#include "r640/shell/model_select.h"

#include <cctype>
#include <sstream>

#include "shared/base/atomic_file.h"
#include "shared/base/string_table.h"

namespace r640 {

namespace {

constexpr size_t kMaxModelFileBytes = 1u << 20;

std::string_view Trimmed(std::string_view line) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!line.empty() && blank(line.front())) line.remove_prefix(1);
    while (!line.empty() && blank(line.back())) line.remove_suffix(1);
    return line;
}

bool StartsWithNoCase(const std::string& text, const std::string& start) {
    if (text.size() < start.size()) return false;
    for (size_t i = 0; i < start.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(start[i])))
            return false;
    }
    return true;
}

void TakeLine(std::string_view line, const std::string& modelMark, ModelList& list) {
    if (line.size() <= 4) return;
    if (line.substr(0, 5) == modelMark) {
        const std::string_view name = line.substr(modelMark.size());
        // The mark and the closing character are cut off: "TYPE:ABC;" gives "ABC", and a bare
        // "TYPE:" gives an empty name. Names and descriptions grow together here, which keeps
        // their indexes equal.
        list.m_models.emplace_back(name.substr(0, name.empty() ? 0 : name.size() - 1));
        list.m_descriptions.emplace_back();
        return;
    }
    if (list.m_descriptions.empty()) return;
    list.m_descriptions.back().append(line).append("\r\n");
}

}  // namespace

ModelList ParseModelList(std::string_view text) {
    ModelList list;
    const std::string modelMark = LoadString(kStrModelLine).substr(0, 5);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        TakeLine(Trimmed(text.substr(0, end)), modelMark, list);
        // The last line may end without a line feed; npos + 1 would wrap to 0, remove nothing and
        // keep the loop running forever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return list;
}

ModelList ReadModelFile(const std::string& path) {
    std::string text;
    if (!ReadFileText(path, kMaxModelFileBytes, text, nullptr)) return {};
    return ParseModelList(text);
}

int FindModelIndex(const std::vector<std::string>& models, const std::string& name) {
    const size_t count = models.size();
    // Three models are tried in the order 1, 2, 0 and a single one at 0. An empty list skips the
    // loop, so the modulo never sees a count of 0.
    for (size_t step = 1; step <= count; ++step) {
        const size_t at = step % count;
        if (StartsWithNoCase(models[at], name)) return static_cast<int>(at);
    }
    return 0;
}

std::string DescriptionOf(const ModelList& list, int index) {
    if (index < 0 || static_cast<size_t>(index) >= list.m_descriptions.size()) return {};
    return list.m_descriptions[static_cast<size_t>(index)];
}

}  // namespace r640
