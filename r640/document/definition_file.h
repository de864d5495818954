// The R640 parameter definition files PARAM.DAT (first family) and PARAMS.DAT
// (second family): one parameter a line, "text@factory$set*rest"; a line
// holding "#" closes the entries since the previous such line into a group
// named by the text after the "#".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "r640/document/param_types.h"

namespace r640 {

// The definition file of a model code's family.
const char* DefinitionFileOf(int modelCode);

// The groups of a definition text; entries after the last "#" line are dropped.
std::vector<ParamGroup> ParseParamDefinitions(std::string_view text);

// Reads a definition file into `groups` (replaced only on success). False,
// with `error` naming the file and what is wrong, when it cannot be read, a
// line is too long, or it lacks a group or entries the family's transfer
// addresses. A file is parsed once and kept while its size and modification
// time stay the same.
bool LoadParamDefinitions(const std::string& path, int family, std::vector<ParamGroup>& groups,
                          std::string& error);

}  // namespace r640
