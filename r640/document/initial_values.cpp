/*
 * Reads the initial-value file and writes its values, and those that depend on the base frequency,
 * into the parameter groups. A model's place in the model table selects its column, and the line
 * number selects the target entry through kInitialTargets. InitialValuesCover tells beforehand
 * whether the file has every value a known model needs, because ApplyInitialRecords passes over
 * gaps without a word. ApplyBaseFrequencyValues does not use the file's records; its values are
 * fixed here, apart from the capacity looked up by model text.
 */
#include "r640/document/initial_values.h"

#include <sstream>

#include "r640/document/data_file_cache.h"
#include "r640/document/model_table.h"
#include "shared/base/text_lines.h"

namespace r640 {

namespace {

// Both numbers count from 0, and the place in kInitialTargets is the file line, so reordering its
// rows would send values to the wrong parameters.
struct Target {
    size_t group;
    size_t position;
};

// Lines 0 to 20 of the initial-value file; lines from 8 on serve the second
// family only, lines from 9 on by the column less 11.
constexpr Target kInitialTargets[kInitialLinesFamily2] = {
    {1, 1}, {1, 5}, {1, 7},  {1, 9},  {2, 0},  {2, 1},  {2, 4}, {8, 4}, {11, 13}, {1, 14}, {2, 5},
    {2, 8}, {2, 9}, {2, 10}, {2, 13}, {3, 17}, {3, 18}, {7, 7}, {8, 1}, {8, 2},   {8, 3},
};
constexpr int kFirstSecondFamilyColumn = 11;

size_t LinesFor(int modelCode) {
    return modelCode >= kFirstFamilyLastCode ? kInitialLinesFamily2 : kInitialLinesFamily1;
}

int ColumnOfLine(size_t line, int column) {
    return line >= 9 ? column - kFirstSecondFamilyColumn : column;
}

ParamEntry* EntryAt(std::vector<ParamGroup>& groups, size_t group, size_t position) {
    if (group >= groups.size() || position >= groups[group].m_entries.size()) return nullptr;
    return &groups[group].m_entries[position];
}

// The factory value is always written, the set value only on request. A position the table does
// not have is skipped silently.
void Put(std::vector<ParamGroup>& groups, size_t group, size_t position, const std::string& value,
         bool withSet) {
    ParamEntry* entry = EntryAt(groups, group, position);
    if (!entry) return;
    if (withSet) entry->m_strSet = value;
    entry->m_strFactory = value;
}

// Group 02 position 3 of the second family by model.
const char* RatedSpeed(int modelCode, int baseFreq) {
    struct Speeds {
        int a, b;
        const char* hz50;
        const char* hz60;
    };
    constexpr Speeds kSpeeds[] = {
        {17825994, 17826194, "1430", "1715"}, {17825995, 17826195, "1455", "1735"},
        {17825997, 17826197, "1445", "1745"}, {17826000, 17826200, "1460", "1750"},
        {17826002, 17826202, "1465", "1750"}, {17826207, 17826207, "1465", "1760"},
    };
    // Code 17826195 with base frequency 1 gives "1735"; a code in no row gets the general value
    // below, "1710" at 60 Hz.
    for (const Speeds& s : kSpeeds) {
        if (modelCode == s.a || modelCode == s.b) return baseFreq == 0 ? s.hz50 : s.hz60;
    }
    return baseFreq == 0 ? "1430" : "1710";
}

}  // namespace

// "K:1,,3" gives the key "K" and the values "1", "" and "3"; the empty field is kept so that later
// columns do not shift. A trailing comma adds no value, as the remainder is stored only when not
// empty. NUL characters are dropped.
InitialRecord ParseInitialLine(std::string_view line) {
    InitialRecord record;
    std::string current;
    for (char c : line) {
        if (c == ':') {
            record.m_strKey = std::move(current);
            current.clear();
        } else if (c == ',') {
            record.m_values.push_back(std::move(current));
            current.clear();
        } else if (c != '\0') {
            current += c;
        }
    }
    if (!current.empty()) record.m_values.push_back(std::move(current));
    return record;
}

std::vector<InitialRecord> ParseInitialValues(std::string_view text) {
    std::istringstream in{std::string(text)};
    std::vector<InitialRecord> records;
    std::string line;
    while (ReadTextLine(in, line)) {
        const size_t first = line.find_first_not_of(' ');
        // Leading spaces are allowed before END, but anything after it makes the line an ordinary
        // record. Blank lines are not skipped here, since a record's index is its line number.
        if (first != std::string::npos && line.compare(first, std::string::npos, "END") == 0) break;
        records.push_back(ParseInitialLine(line));
    }
    return records;
}

bool ReadInitialValuesFile(const std::string& path, std::vector<InitialRecord>& records) {
    static StampedFileCache<std::vector<InitialRecord>> files(ParseInitialValues);
    const std::shared_ptr<const std::vector<InitialRecord>> parsed = files.Get(path);
    if (!parsed) return false;
    // The cached records are shared and constant, so the caller gets a copy; on failure its
    // records stay as they were.
    records = *parsed;
    return true;
}

// The index doubles as the file's column, so the order of the model table must match the order of
// the columns.
int InitialColumnOf(int modelCode) {
    const std::span<const ModelRecord> models = ModelTable();
    for (size_t i = 0; i < models.size(); ++i) {
        if (models[i].code == modelCode) return static_cast<int>(i);
    }
    return -1;
}

bool InitialValuesCover(const std::vector<InitialRecord>& records, int modelCode, std::string& reason) {
    const int column = InitialColumnOf(modelCode);
    const size_t lines = LinesFor(modelCode);
    if (records.size() < lines) {
        reason = "it has " + std::to_string(records.size()) + " lines, the model needs " +
                 std::to_string(lines) + ".";
        return false;
    }
    // An unknown model has column -1 and skips this loop, so for it only the number of lines is
    // checked. The message counts lines from 1.
    for (size_t line = 0; column >= 0 && line < lines; ++line) {
        const int at = ColumnOfLine(line, column);
        if (at < 0 || static_cast<size_t>(at) >= records[line].m_values.size()) {
            reason = "line " + std::to_string(line + 1) + " has no value for the model.";
            return false;
        }
    }
    return true;
}

void ApplyInitialRecords(const std::vector<InitialRecord>& records, int modelCode, bool toSet,
                         std::vector<ParamGroup>& groups) {
    const int column = InitialColumnOf(modelCode);
    if (column < 0) return;
    for (size_t line = 0; line < LinesFor(modelCode) && line < records.size(); ++line) {
        const int at = ColumnOfLine(line, column);
        // The sign is tested before the cast, which would turn a negative column into a huge
        // index.
        if (at < 0 || static_cast<size_t>(at) >= records[line].m_values.size()) continue;
        const Target& target = kInitialTargets[line];
        Put(groups, target.group, target.position, records[line].m_values[static_cast<size_t>(at)], toSet);
    }
}

void ApplyBaseFrequencyValues(int modelCode, const std::string& modelText, int baseFreq, bool withSet,
                              std::vector<ParamGroup>& groups) {
    // Any base frequency other than 0 (50 Hz) or 1 (60 Hz) leaves the groups untouched.
    if (baseFreq != 0 && baseFreq != 1) return;
    const bool hz50 = baseFreq == 0;
    const bool second = FamilyOf(modelCode) == 2;
    // In the second family the two frequency entries of group 0 sit one place later, at 11 and 12
    // instead of 10 and 11.
    const size_t shift = second ? 1 : 0;
    const char* frequency = hz50 ? "50.00" : "60.00";
    Put(groups, 0, 10 + shift, frequency, withSet);
    Put(groups, 0, 11 + shift, frequency, withSet);
    Put(groups, 1, 0, hz50 ? "1" : "4", withSet);
    Put(groups, 1, 2, frequency, withSet);
    // The families differ in value and not just in position here: at 60 Hz the second gets "3.00",
    // the first "30.00".
    Put(groups, 1, 4, second ? (hz50 ? "2.50" : "3.00") : (hz50 ? "25.00" : "30.00"), withSet);
    Put(groups, 1, 6, second ? (hz50 ? "2.50" : "3.00") : (hz50 ? "10.00" : "12.00"), withSet);
    Put(groups, 1, 8, second ? (hz50 ? "1.30" : "1.50") : (hz50 ? "0.50" : "0.60"), withSet);
    Put(groups, 2, 3, second ? RatedSpeed(modelCode, baseFreq) : (hz50 ? "1430" : "1680"), withSet);
    // Written together with the set values or not at all; without withSet even the factory value
    // stays.
    if (second && withSet) Put(groups, 2, 6, hz50 ? "50.0" : "60.0", true);
    Put(groups, 12, 3, hz50 ? "1500" : "1800", withSet);
    int code = 0;
    std::string capacity;
    // Only the capacity is used; the code is just the call's other output.
    LookupModelCode(modelText, code, capacity);
    Put(groups, 13, 0, capacity, withSet);
}

}  // namespace r640
