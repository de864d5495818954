// The Q730 drive models: model code (as the drive reports it in register
// 0x0D00 and the project file stores it) and model name.
#pragma once

#include <span>
#include <string>

namespace q730 {

struct ModelRow {
    int code;
    const char* name;
};

// The 44 rows in search order: codes 1 to 18 (200 V), 33 to 46 (M7 series),
// 47 to 58 (400 V).
std::span<const ModelRow> ModelTable();

// The name of the first row with the code; empty when no row has it.
std::string ModelNameFromCode(int code);
// The code of the first row whose name equals the text exactly; 0 when none.
int ModelCodeFromName(const std::string& name);

}  // namespace q730
