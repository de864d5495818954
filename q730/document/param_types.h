// The parameter table of a Q730 project: groups of parameters, each parameter
// held as texts.
#pragma once

#include <string>
#include <vector>

namespace q730 {

// One parameter as five texts.
struct ParamEntry {
    // The code GG-NN, one separating character and the name, as the definition
    // file gives it: the first five characters are the code, the name starts at
    // the seventh.
    std::string code;
    // The factory setting (the definition file's, or the model's initial value).
    std::string factory;
    // The value the project holds and writes send.
    std::string setValue;
    // The value last read from the drive; empty until then.
    std::string readValue;
    // The rest of the definition line.
    std::string rest;
};

struct ParamGroup {
    std::string name;
    std::vector<ParamEntry> entries;
    // 0: the parameter list shows the entries, otherwise only the header row.
    int collapsed = 0;
};

// One line of the initial-value file: a key and value texts. Only the record's
// place in the file matters; the key is kept but not used.
struct InitialValueRecord {
    std::string key;
    std::vector<std::string> values;
};

// The group table holds groups 00 to 18 and 20 to 24 in that order.
inline constexpr int GroupCount = 24;
// Index in the group table of group number n (there is no group 19).
constexpr int GroupIndexOf(int groupNumber) {
    return groupNumber <= 18 ? groupNumber : groupNumber - 1;
}

}  // namespace q730
