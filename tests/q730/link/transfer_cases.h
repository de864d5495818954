// Cases of the group read and write tests, shared by the files that list them
// group by group: each file instantiates the same parameterised tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "link_test_support.h"

struct ReadCase {
    const char* name;
    int group;
    DriveSetup setup;
    std::vector<std::pair<uint16_t, uint16_t>> registers;  // drive values besides the factory ones
    std::vector<std::string> requests;
    std::vector<std::pair<int, std::string>> texts;  // read values by position; "set<p>" is a copy
    int highFrequency = 0;
};

inline void PrintTo(const ReadCase& c, std::ostream* out) {
    *out << c.name;
}

// Reads the group with "set<p>" as the set value of each entry p; the read
// values then tell the copies from the texts of the drive's registers.
class Q730LinkGroupRead : public ::testing::TestWithParam<ReadCase> {};

struct WriteCase {
    const char* name;
    int group;
    DriveSetup setup;
    std::vector<std::pair<uint16_t, uint16_t>> registers;  // drive values before the write
    std::vector<std::pair<int, std::string>> values;       // texts over the project's set values
    std::vector<std::string> requests;
    std::vector<std::pair<uint16_t, uint16_t>> written;  // drive registers afterwards
    std::vector<std::string> unwritten = {};
    int lower = 0;
    int upper = 65535;
    int p0102 = 600;  // the drive state's 01-02 value when the write starts
};

inline void PrintTo(const WriteCase& c, std::ostream* out) {
    *out << c.name;
}

// Writes the group from the project's set values (as write-all converts them)
// with the case's texts over them.
struct WriteRun {
    explicit WriteRun(const WriteCase& c) : link(c.setup) {
        for (auto [reg, value] : c.registers) link.sim.SetRegister(reg, value);
        link.state.p0102 = c.p0102;
        link.state.lowerLimit = c.lower;
        link.state.upperLimit = c.upper;
        values = link.ValuesOf(c.group);
        for (const auto& [position, text] : c.values) values[static_cast<size_t>(position)] = text;
        link.ClearLog();
        result = WriteGroup(link.transfer, c.group, values);
    }
    LinkedDrive link;
    GroupValues values;
    bool result = false;
};

class Q730LinkGroupWrite : public ::testing::TestWithParam<WriteCase> {};

inline std::vector<std::string> Without(std::vector<std::string> requests, const std::string& request) {
    std::erase(requests, request);
    return requests;
}

// "W rrrr 1" for every register from `from` to `to`.
inline std::vector<std::string> Singles(int from, int to) {
    std::vector<std::string> out;
    char text[16];
    for (int reg = from; reg <= to; ++reg) {
        std::snprintf(text, sizeof text, "W %04X 1", reg);
        out.emplace_back(text);
    }
    return out;
}

inline std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}
