// What the main frame takes from a project's parameters when the project is
// created or opened, and the small texts of the project commands.
#pragma once

#include <optional>
#include <string>

namespace q730 {

class CQ730Doc;

// 1 when 01-02 is above 300.0 Hz: the value text in tenths, exactly, truncated
// toward zero, 3001 or more. The text is read as far as it is a number; a text
// without one counts as 0.
int HighFrequencyFromText(const std::string& setValue);

// The set value of the entry at a position of a group (group number, not
// index); nothing when the table has no such entry.
std::optional<std::string> SetValueAt(const CQ730Doc& doc, int groupNumber, int position);

// The frame values a project sets. A value the table cannot give is left out,
// and the frame keeps what it had.
struct ProjectValues {
    std::optional<int> highFrequency;
    std::optional<int> value2320;
    std::optional<int> value1034;
    std::optional<int> value0330;
};

enum class ProjectValuesFor {
    NewProject,   // 23-20, 10-34, 03-30 by their positions
    OpenCommand,  // and the high-frequency flag
    OpenByPath,   // the same, 23-20 taken from position 20 of group 23
};
ProjectValues ReadProjectValues(const CQ730Doc& doc, ProjectValuesFor use);

// The part of a project path after its last '/'; empty when there is none.
std::string ProjectFileTitle(const std::string& path);

// The model code of a model name as the model select dialog gives it, blanks
// at both ends ignored; 0 when no model of the table has that name.
int ModelCodeOfChoice(const std::string& chosenName);

// A project path from the command line: a trailing "/dde" is cut.
std::string ProjectPathFromArgument(const std::string& argument);

}  // namespace q730
