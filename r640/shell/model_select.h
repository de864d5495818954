// The model list of the Model Select dialog: the models of the model list
// file M7-6300.SPE in file order, each with its description.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace r640 {

inline constexpr int kStrModelLine = 61456;  // "TYPE:", the start of a model line
inline constexpr const char* kModelListFile = "M7-6300.SPE";

struct ModelList {
    std::vector<std::string> m_models;
    // One per model, same index: its description lines, each followed by
    // "\r\n"; empty for a model the file gives no line for.
    std::vector<std::string> m_descriptions;
};

// Lines end at a line feed and are trimmed of blanks; lines of 4 characters
// or fewer are skipped. "TYPE:" + name + one closing character names a
// model; every other line adds to the latest model's description (lines
// before the first model belong to none and are dropped).
ModelList ParseModelList(std::string_view text);
// The file's models; an empty list when it cannot be read.
ModelList ReadModelFile(const std::string& path);

// The entry the dialog opens on: the first model that begins with `name` in
// any case, searched from the second entry on and wrapping to the first; 0
// when none does (so an empty name picks the second entry).
int FindModelIndex(const std::vector<std::string>& models, const std::string& name);

// The description of a model; empty outside the list.
std::string DescriptionOf(const ModelList& list, int index);

}  // namespace r640
