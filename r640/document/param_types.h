// The R640 parameter table: groups 00 to 13 of entries, each entry the five
// texts of one parameter.
#pragma once

#include <string>
#include <vector>

namespace r640 {

struct ParamEntry {
    std::string m_strText;     // the code GG-NN, a blank and the name
    std::string m_strFactory;  // factory setting
    std::string m_strSet;      // set value
    std::string m_strRead;     // the value last read from the drive
    std::string m_strRest;     // the rest of the definition line
};

struct ParamGroup {
    std::string m_strName;
    std::vector<ParamEntry> m_entries;
};

// Model codes above this belong to the second family (PARAMS.DAT).
inline constexpr int kFirstFamilyLastCode = 10000;
// Second-family model codes are the drive code plus this.
inline constexpr int kSecondFamilyOffset = 0x1100000;

inline int FamilyOf(int modelCode) {
    return modelCode > kFirstFamilyLastCode ? 2 : 1;
}

inline constexpr int kGroupCount = 14;
// The entries of groups 00 to 13 that each family's transfer addresses: a
// definition file must give every group at least these.
inline constexpr int kFamily1Entries[kGroupCount] = {20, 12, 5, 17, 16, 25, 24, 10, 12, 10, 23, 12, 6, 9};
inline constexpr int kFamily2Entries[kGroupCount] = {21, 19, 17, 19, 16, 25, 24, 10, 19, 11, 23, 20, 6, 9};
inline const int* EntryCountsOf(int family) {
    return family == 1 ? kFamily1Entries : kFamily2Entries;
}

}  // namespace r640
