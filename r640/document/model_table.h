// The R640 model and fault tables: model codes to model names and capacity
// texts, fault codes to their short codes and descriptions.
#pragma once

#include <span>
#include <string>

namespace r640 {

struct ModelRecord {
    int code;
    const char* name;
    const char* capacity;
};

// The 30 models in search order.
std::span<const ModelRecord> ModelTable();

// The name of the first model with the code, its capacity text in `capacity`;
// the empty text (and `capacity` unchanged) for a code not in the table.
std::string LookupModelName(int modelCode, std::string& capacity);
// The code and capacity of the first model whose name is exactly `name`;
// false (outputs unchanged) when none is.
bool LookupModelCode(const std::string& name, int& modelCode, std::string& capacity);

// The description of the first fault with the code, its short code in
// `shortCode`; the empty text (and `shortCode` unchanged) for other codes.
std::string LookupFaultText(int faultCode, std::string& shortCode);

// 100 or 400: the voltage class of a model code (100 for the small models
// of either family, 400 for the others).
int ModelClassOf(int modelCode);

}  // namespace r640
