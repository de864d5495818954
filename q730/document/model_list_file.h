// The model list file M7-H4100.SPE that the model select dialog offers: model
// lines "TYPE:<name><one character>" each followed by its description lines.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace q730 {

struct ModelList {
    std::vector<std::string> names;
    // One per name: its description lines, each followed by "\r\n".
    std::vector<std::string> descriptions;
};

// Reads the file; an unreadable file gives empty lists and false.
bool ReadModelList(const std::string& path, ModelList& list);
ModelList ParseModelList(std::istream& in);

}  // namespace q730
