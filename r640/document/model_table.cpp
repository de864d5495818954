/*
 * Two constant tables and linear searches over them turn model codes into names and capacity
 * texts, names back into codes, and fault codes into texts. Each search stops at the first match
 * and writes its outputs only then, so a caller's variables keep their values on a miss. The
 * voltage class comes from the code's number alone, without the table, so adding a model means
 * checking both.
 */
#include "r640/document/model_table.h"

#include <array>

#include "r640/document/param_types.h"

namespace r640 {

namespace {

// Second-family names of the reseller's edition: "M7-6300-" and a suffix of
// ours, "E" and the capacity text, so that every name differs.
constexpr std::array<ModelRecord, 30> kModels{{
    {1102, "R640-1P2-Hxx", "1P2"},      {1105, "R640-1P5-Hxx", "1P5"},
    {101, "R640-101-Hxx", "101"},       {1202, "R640-2P2-Hxx", "2P2"},
    {1205, "R640-2P5-Hxx", "2P5"},      {201, "R640-201-Hxx", "201"},
    {202, "R640-202-Hxx", "202"},       {203, "R640-203-Hxx", "203"},
    {401, "R640-401-Hxx", "401"},       {402, "R640-402-Hxx", "402"},
    {403, "R640-403-Hxx", "403"},       {17826894, "R640-1P2-SHxx", "1P2"},
    {17826897, "R640-1P5-SHxx", "1P5"}, {17825893, "R640-101-SHxx", "101"},
    {17826994, "M7-6300-E2P2", "2P2"},  {17826997, "M7-6300-E2P5", "2P5"},
    {17826999, "R640-2P7-SHxx", "2P7"}, {17825993, "M7-6300-E201", "201"},
    {17825994, "M7-6300-E202", "202"},  {17825995, "M7-6300-E203", "203"},
    {17825997, "R640-205-SHxx", "205"}, {17826000, "R640-208-SHxx", "208"},
    {17826002, "R640-210-SHxx", "210"}, {17826193, "M7-6300-E401", "401"},
    {17826194, "M7-6300-E402", "402"},  {17826195, "M7-6300-E403", "403"},
    {17826197, "M7-6300-E405", "405"},  {17826200, "M7-6300-E408", "408"},
    {17826202, "M7-6300-E410", "410"},  {17826207, "M7-6300-E415", "415"},
}};

struct FaultRecord {
    int code;
    const char* shortCode;
    const char* description;
};

// The codes have gaps, 5 and 7 among them, so a row is found by comparing codes and not by index.
// The row count is part of the type and must grow with a new row.
constexpr std::array<FaultRecord, 27> kFaults{{
    {0, "-", ""},
    {1, "oH", "The inverter is overheated when stopped"},
    {2, "OC", "Over-current during stop"},
    {3, "LV", "Voltage too low when stopped"},
    {4, "oV", "Voltage too high when stopped"},
    {6, "b.b.", "External base block"},
    {8, "PdEr", "PID feedback loss"},
    {9, "EPr", "EEPROM problem"},
    {12, "oL2", "Inverter overload"},
    {13, "oL1", "Motor overload"},
    {14, "EFO", "Communication external fault"},
    {15, "E.S", "External rapid stop"},
    {16, "LoC", "Parameter locked"},
    {18, "oC-C", "Over-current at fixed speed"},
    {19, "oC-A", "Over-current at acceleration"},
    {20, "oC-d", "Over-current at deceleration"},
    {21, "oC-S", "Over-currrent at start"},
    {23, "LV-C", "Voltage too low during operation"},
    {24, "oV-C", "Excessive voltage during operation/deceleration"},
    {26, "StP0", "Zero speed at stop"},
    {27, "StP1", "Fail to start directly on power up"},
    {28, "StP2", "Keypad emergency stop operated"},
    {29, "Err1", "Keypad operation error"},
    {30, "Err2", "Parameter setting error"},
    {32, "Err5", "Modification of parameter is not vailable in communication"},
    {33, "Err6", "Communication failed"},
    {34, "Err7", "Parameter conflict"},
}};

}  // namespace

std::span<const ModelRecord> ModelTable() {
    return kModels;
}

std::string LookupModelName(int modelCode, std::string& capacity) {
    for (const ModelRecord& model : kModels) {
        if (model.code != modelCode) continue;
        capacity = model.capacity;
        return model.name;
    }
    return {};
}

// ChangeModel and LoadProject ignore the result and rely on the untouched outputs: an unknown name
// leaves the project's former code in place.
bool LookupModelCode(const std::string& name, int& modelCode, std::string& capacity) {
    for (const ModelRecord& model : kModels) {
        if (name != model.name) continue;
        modelCode = model.code;
        capacity = model.capacity;
        return true;
    }
    return false;
}

// Code 0 has a row with an empty description, so an empty result alone does not mark an unknown
// code; shortCode becomes "-" for 0.
std::string LookupFaultText(int faultCode, std::string& shortCode) {
    for (const FaultRecord& fault : kFaults) {
        if (fault.code != faultCode) continue;
        shortCode = fault.shortCode;
        return fault.description;
    }
    return {};
}

// Example: 1205 is not below 400 but is listed, so it gives 100; 17826193 is the offset 17825792
// plus 401 and in neither list, so it gives 400, as does any other unlisted code from 400 up.
int ModelClassOf(int modelCode) {
    if (modelCode < 400) return 100;
    for (int code : {1102, 1105, 1202, 1205}) {
        if (modelCode == code) return 100;
    }
    // The offset lifts even the low codes far above 400, so the second family needs them spelled
    // out here.
    for (int code : {101, 201, 202, 203, 205, 208, 210, 1102, 1105, 1202, 1205, 1207}) {
        if (modelCode == kSecondFamilyOffset + code) return 100;
    }
    return 400;
}

}  // namespace r640
