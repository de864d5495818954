/*
 * Holds the model rows in a constant table and translates between code and name by scanning it
 * from the top. Codes and names are each unique in it, so the name found for a code leads back to
 * the same code.
 */
#include "q730/document/model_table.h"

#include <array>

namespace q730 {

namespace {

// "M7-Н4100" begins with the Cyrillic letter En (U+041D), not a Latin H.
constexpr std::array<ModelRow, 44> kModels = {{
    {1, "Q730-2001-H"},         {2, "Q730-2002-H"},         {3, "Q730-2003-H"},
    {4, "Q730-2005-H3"},        {5, "Q730-2008-H3"},        {6, "Q730-2010-H3"},
    {7, "Q730-2015-H3"},        {8, "Q730-2020-H3"},        {9, "Q730-2025-H3"},
    {10, "Q730-2030-H3"},       {11, "Q730-2040-H3"},       {12, "Q730-2050-H3"},
    {13, "Q730-2060-H3"},       {14, "Q730-2075-H3"},       {15, "Q730-2100-H3"},
    {16, "Q730-2125-H3"},       {17, "Q730-2150-H3"},       {18, "Q730-2175-H3"},
    {33, "M7-\u041D4100-001H"}, {34, "M7-\u041D4100-002H"}, {35, "M7-\u041D4100-003H"},
    {36, "M7-\u041D4100-005H"}, {37, "M7-\u041D4100-007H"}, {38, "M7-\u041D4100-010H"},
    {39, "M7-\u041D4100-015H"}, {40, "M7-\u041D4100-020H"}, {41, "M7-\u041D4100-025H"},
    {42, "M7-\u041D4100-030H"}, {43, "M7-\u041D4100-040H"}, {44, "M7-\u041D4100-050H"},
    {45, "M7-\u041D4100-060H"}, {46, "M7-\u041D4100-075H"}, {47, "Q730-4100-H3"},
    {48, "Q730-4125-H3"},       {49, "Q730-4150-H3"},       {50, "Q730-4175-H3"},
    {51, "Q730-4215-H3"},       {52, "Q730-4250-H3"},       {53, "Q730-4300-H3"},
    {54, "Q730-4375-H3"},       {55, "Q730-4425-H3"},       {56, "Q730-4535-H3"},
    {57, "Q730-4670-H3"},       {58, "Q730-4800-H3"},
}};

}  // namespace

// The span points into the constant table, so it stays valid for the whole run.
std::span<const ModelRow> ModelTable() {
    return kModels;
}

// The codes skip 19 to 32, so a code cannot serve as an index: code 33 stands at index 18.
std::string ModelNameFromCode(int code) {
    for (const ModelRow& row : kModels) {
        if (row.code == code) {
            return row.name;
        }
    }
    return {};
}

// No row has code 0, so 0 can only mean not found. An M7 name typed with a Latin H for the
// Cyrillic letter does not match.
int ModelCodeFromName(const std::string& name) {
    for (const ModelRow& row : kModels) {
        if (name == row.name) {
            return row.code;
        }
    }
    return 0;
}

}  // namespace q730
