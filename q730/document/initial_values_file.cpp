// The initial-value file IntialParam.DAT: one record a line, "key:v1,v2,...",
// up to a line "END". Record r holds the model-dependent factory values of
// target r; value column k belongs to model code k + 1 (k <= 17) or k + 15.
#include <array>
#include <optional>
#include <sstream>

#include "q730/document/document_strings.h"
#include "q730/document/q730_doc.h"
#include "shared/base/atomic_file.h"
#include "shared/base/string_table.h"
#include "shared/base/text_lines.h"
#include "shared/base/ui_services.h"

namespace q730 {

namespace {

// The counts in kTargets add up to this and cover records 0 to 53 without a gap or an overlap.
// ApplyInitialRecords relies on that: it writes through one pointer per record, and a record that
// no run covers would leave its pointer null.
constexpr size_t kTargetRecords = 54;

// A run of records that fills consecutive entries of one group, from a fixed
// position or from the position of a parameter number.
struct InitialTarget {
    int firstRecord;
    int count;
    int groupNumber;
    int fromParameter;  // -1: start at `position`
    int position;
};

// Two runs traced: {13, 2, 1, -1, 12} sends records 13 and 14 to positions 12 and 13 of group 1,
// while {4, 6, 0, 19, 0} sends records 4 to 9 to the six entries of group 0 that begin at
// parameter 19.
constexpr std::array<InitialTarget, 24> kTargets = {{
    {0, 4, 0, 14, 0},   {4, 6, 0, 19, 0},   {10, 1, 1, -1, 2},  {11, 1, 1, -1, 6},   {12, 1, 1, -1, 8},
    {13, 2, 1, -1, 12}, {15, 5, 2, -1, 0},  {20, 10, 2, -1, 7}, {30, 1, 7, -1, 9},   {31, 1, 7, -1, 13},
    {32, 1, 7, -1, 18}, {33, 1, 8, -1, 2},  {34, 1, 11, -1, 1}, {35, 1, 11, -1, 20}, {36, 2, 11, -1, 23},
    {38, 2, 11, 38, 0}, {40, 1, 11, 48, 0}, {41, 1, 11, 65, 0}, {42, 1, 13, -1, 0},  {43, 3, 17, -1, 1},
    {46, 1, 17, 5, 0},  {47, 2, 17, 8, 0},  {49, 3, 22, -1, 0}, {52, 2, 23, 26, 0},
}};

// The two code ranges join into one unbroken run of columns: code 18 gives 17, code 33 gives 18
// and code 58 gives 43. Codes 19 to 32 have no column.
std::optional<size_t> ValueIndexOfModel(int modelCode) {
    if (modelCode >= 1 && modelCode <= 18) {
        return static_cast<size_t>(modelCode - 1);
    }
    if (modelCode >= 33 && modelCode <= 58) {
        return static_cast<size_t>(modelCode - 15);
    }
    return std::nullopt;
}

// Only leading white space is skipped; what follows must be exactly "END". A blank line is no end
// line, so it becomes a record without values and still takes a record number.
bool IsEndLine(const std::string& line) {
    size_t first = line.find_first_not_of(" \t\r\n\v\f");
    return first != std::string::npos && line.compare(first, std::string::npos, "END") == 0;
}

// Reads the records up to "END"; 0 or the number of the text that says why not.
int ReadInitialRecords(std::istream& in, std::vector<InitialValueRecord>& records) {
    std::string line;
    std::string key;
    // The end of the stream ends the records as well. A file that stops too early is caught later,
    // when ApplyInitialRecords finds a record or a column short.
    while (ReadTextLine(in, line) && !IsEndLine(line)) {
        if (line.size() > kMaxDataLineLength) {
            return kStrDataLineTooLong;
        }
        // The key of the line before is handed on, so a line without a colon keeps it.
        InitialValueRecord record{key, {}};
        CQ730Doc::SplitInitialLine(line, record);
        key = record.key;
        records.push_back(std::move(record));
    }
    return in.bad() ? kStrFileUnreadable : 0;
}

}  // namespace

// "A:1,,2" gives the key "A" and the values "1", "" and "2". An empty value between commas is
// kept, because a value's place in the line is its column.
void CQ730Doc::SplitInitialLine(const std::string& line, InitialValueRecord& record) {
    record.values.clear();
    std::string collected;
    for (char c : line) {
        if (c == ':') {
            record.key = collected;
            collected.clear();
        } else if (c == ',') {
            record.values.push_back(collected);
            collected.clear();
        } else {
            collected += c;
        }
    }
    // The last value has no comma behind it and is added here; a line that ends in a comma gets no
    // extra empty value.
    if (!collected.empty()) {
        record.values.push_back(collected);
    }
}

bool CQ730Doc::LoadInitialParams(const std::string& path) {
    std::string text;
    if (!ReadFileText(path, kMaxDataFileBytes, text, nullptr)) {
        ShowFileProblem(kStrFileUnreadable, path);
        return false;
    }
    std::istringstream in(std::move(text));
    return LoadInitialParamsFrom(in, path);
}

bool CQ730Doc::LoadInitialParamsFrom(std::istream& in, const std::string& sourceName) {
    // Work goes on in a copy, so a read or apply that fails leaves the member's records as they
    // were.
    std::vector<InitialValueRecord> records = m_initialRecords;
    if (int problem = ReadInitialRecords(in, records)) {
        ShowFileProblem(problem, sourceName);
        return false;
    }
    if (!ApplyInitialRecords(records)) {
        return false;
    }
    m_initialRecords = std::move(records);
    return true;
}

// Applies the records already held once more, for the model code the frame has now. With no
// records held it fails and changes nothing.
bool CQ730Doc::ApplyInitialParams() {
    return ApplyInitialRecords(m_initialRecords);
}

bool CQ730Doc::ApplyInitialRecords(const std::vector<InitialValueRecord>& records) {
    std::optional<size_t> column = ValueIndexOfModel(m_pFrame->modelCode);
    if (!column) {
        Ui().ShowMessage(FormatString(kStrNoInitialValuesForModel, m_pFrame->modelCode), MessageKind::Error);
        return false;
    }
    // Every target is looked up before anything is written, so a file or table
    // that falls short changes nothing.
    std::array<ParamEntry*, kTargetRecords> entries{};
    for (const InitialTarget& target : kTargets) {
        // A negative index turns into a huge size_t here and for `position` below, so the one
        // upper bound check rejects it too.
        size_t groupIndex = static_cast<size_t>(GroupIndexOf(target.groupNumber));
        int first =
            target.fromParameter < 0 ? target.position : ParamIndex(target.groupNumber, target.fromParameter);
        for (int k = 0; k < target.count; ++k) {
            size_t record = static_cast<size_t>(target.firstRecord + k);
            size_t position = static_cast<size_t>(first + k);
            if (groupIndex >= m_groups.size() || position >= m_groups[groupIndex].entries.size()) {
                Ui().ShowMessage(LoadString(kStrDefinitionLacksTargets), MessageKind::Error);
                return false;
            }
            if (record >= records.size() || *column >= records[record].values.size()) {
                Ui().ShowMessage(LoadString(kStrInitialValuesIncomplete), MessageKind::Error);
                return false;
            }
            // The pointers stay good until the write loop because nothing in between adds or
            // removes groups or entries.
            entries[record] = &m_groups[groupIndex].entries[position];
        }
    }
    for (size_t record = 0; record < kTargetRecords; ++record) {
        const std::string& value = records[record].values[*column];
        entries[record]->setValue = value;
        entries[record]->factory = value;
    }
    return true;
}

// Sets the entries that depend on the voltage class: codes below 33 take the low value, all others
// the high one. For group 1, position 2, code 18 gives "220.0" and code 33 gives "440.0". The code
// itself is not checked, and a failure is returned without a message.
bool CQ730Doc::ApplyVoltageClassDefaults(int modelCode) {
    struct Target {
        int groupNumber;
        // An index into the group's entries, not a parameter number.
        size_t position;
        const char* low;
        const char* high;
    };
    static constexpr std::array<Target, 12> kVoltageTargets = {{
        {1, 2, "220.0", "440.0"},
        {1, 4, "0.0", "0.0"},
        {1, 6, "14.0", "28.0"},
        {1, 8, "7.5", "15.0"},
        {1, 12, "220.0", "440.0"},
        {1, 13, "220.0", "440.0"},
        {2, 3, "220.0", "440.0"},
        {7, 9, "190", "380"},
        {8, 2, "395", "790"},
        {11, 41, "200", "400"},
        {17, 3, "220.0", "440.0"},
        {22, 1, "220.0", "440.0"},
    }};
    // A first pass only checks that each target exists, so that a false return leaves the table
    // untouched and the second pass can index without checks.
    for (const Target& t : kVoltageTargets) {
        size_t groupIndex = static_cast<size_t>(GroupIndexOf(t.groupNumber));
        if (groupIndex >= m_groups.size() || t.position >= m_groups[groupIndex].entries.size()) {
            return false;
        }
    }
    for (const Target& t : kVoltageTargets) {
        ParamEntry& entry = m_groups[static_cast<size_t>(GroupIndexOf(t.groupNumber))].entries[t.position];
        entry.factory = entry.setValue = modelCode < 33 ? t.low : t.high;
    }
    return true;
}

}  // namespace q730
