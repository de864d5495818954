/*
 * Turns model list text into two parallel vectors. ReadModelList loads the file into memory and
 * hands it to ParseModelList, where a model line opens an entry and the lines after it extend its
 * description.
 */
#include "q730/document/model_list_file.h"

#include <sstream>

#include "q730/document/document_strings.h"
#include "shared/base/atomic_file.h"
#include "shared/base/string_table.h"

namespace q730 {

namespace {

// Lines this short carry nothing.
constexpr size_t kMinLineLength = 5;

std::string Trimmed(const std::string& line) {
    const char* blanks = " \t\r";
    size_t first = line.find_first_not_of(blanks);
    // A line of blanks must leave here, since substr would throw for a start of npos.
    if (first == std::string::npos) {
        return {};
    }
    return line.substr(first, line.find_last_not_of(blanks) - first + 1);
}

}  // namespace

ModelList ParseModelList(std::istream& in) {
    ModelList list;
    const std::string mark = LoadString(kStrModelLineMark);
    std::string line;
    while (std::getline(in, line)) {
        line = Trimmed(line);
        // The length is taken after trimming, so a description line such as "200V" (4 characters)
        // is dropped too.
        if (line.size() < kMinLineLength) {
            continue;
        }
        if (line.compare(0, mark.size(), mark) == 0) {
            // The model line's last character closes the name and is dropped.
            size_t nameLength = line.size() > mark.size() ? line.size() - mark.size() - 1 : 0;
            // With a 5-character mark, a 12-character line gives 12 - 5 - 1 = 6 name characters;
            // the mark alone gives an empty name.
            list.names.push_back(line.substr(mark.size(), nameLength));
            list.descriptions.emplace_back();
        } else if (!list.descriptions.empty()) {
            // Description lines before the first model line belong to no model.
            list.descriptions.back() += line + "\r\n";
        }
    }
    return list;
}

bool ReadModelList(const std::string& path, ModelList& list) {
    std::string text;
    if (!ReadFileText(path, kMaxDataFileBytes, text, nullptr)) {
        list = ModelList{};
        return false;
    }
    std::istringstream in(std::move(text));
    list = ParseModelList(in);
    return true;
}

}  // namespace q730
