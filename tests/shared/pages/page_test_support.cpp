/*
 * Stands in for the document and the drive in page tests. The document keeps its groups in memory,
 * filled by `AddGroup` before the other methods look them up. The drive notes each call as text in
 * `calls` before it decides the outcome, so refused and failed calls are in the list too, in
 * order. Its answers come from fields the test sets beforehand, and only `WriteRow` can go on to a
 * real transport.
 */
#include "page_test_support.h"

#include <cstdio>

#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/link/transport_holder.h"

void FakeDocument::AddGroup(int index, const std::string& name, int groupNumber,
                            const std::vector<std::string>& values) {
    std::vector<FakeEntry> entries;
    for (size_t n = 0; n < values.size(); ++n) {
        // The position in `values` gives the number within the group: group 3 with n = 5 is
        // formatted from 305. More than 100 values would run into the next group's numbers.
        const std::string code = FormatParamCode(groupNumber * 100 + static_cast<int>(n));
        entries.push_back({code + " Parameter " + code, values[n], false});
    }
    // Adding at an index already in use replaces that group whole.
    groups[index] = {name, entries};
}

int FakeDocument::EntryCount(int groupIndex) const {
    // An unknown group counts as empty here, whereas the accessors below use `at` and throw for a
    // group or position that isn't there.
    const auto found = groups.find(groupIndex);
    return found == groups.end() ? 0 : static_cast<int>(found->second.second.size());
}

std::string FakeDocument::GroupName(int groupIndex) const {
    return groups.at(groupIndex).first;
}

std::string FakeDocument::Code(int groupIndex, int position) const {
    return groups.at(groupIndex).second.at(size_t(position)).code;
}

std::string FakeDocument::Value(int groupIndex, int position) const {
    return groups.at(groupIndex).second.at(size_t(position)).value;
}

void FakeDocument::SetValue(int groupIndex, int position, const std::string& text) {
    groups.at(groupIndex).second.at(size_t(position)).value = text;
}

bool FakeDocument::Modified(int groupIndex, int position) const {
    return groups.at(groupIndex).second.at(size_t(position)).modified;
}

void FakeDocument::SetModified(int groupIndex, int position, bool modified) {
    groups.at(groupIndex).second.at(size_t(position)).modified = modified;
}

// With five entries, number 4 gives 4 and number 5 gives -1; an unknown group has no entries and
// so gives -1 as well.
int FakeDocument::ParamIndex(int groupNumber, int number) const {
    // Group numbers and indexes agree in the tests; every number is present.
    return EntryCount(groupNumber) > number ? number : -1;
}

// A negative `station` makes the choice fail and leaves `chosen` untouched.
bool ScriptedDrive::SelectStation(int& chosen) {
    calls.push_back("station");
    if (station < 0) return false;
    chosen = station;
    return true;
}

bool ScriptedDrive::Unlock(int at) {
    calls.push_back("unlock " + std::to_string(at));
    if (!locked) return true;
    Ui().ShowMessage(FormatString(61534, at));
    return false;
}

bool ScriptedDrive::ReadControlMode(int at, int& mode) {
    calls.push_back("mode " + std::to_string(at));
    mode = controlMode;
    return true;
}

bool ScriptedDrive::ReadRegister(int at, int reg, int& value) {
    char text[32];
    std::snprintf(text, sizeof text, "read %d 0x%04X", at, reg);
    calls.push_back(text);
    const auto found = registers.find(reg);
    // A register the test did not set plays a failed read: a message is shown and `value` keeps
    // what it had.
    if (found == registers.end()) {
        Ui().ShowMessage("read failed");
        return false;
    }
    value = found->second;
    return true;
}

bool ScriptedDrive::ReadRunState(int at, bool& isRunning) {
    calls.push_back("run " + std::to_string(at));
    isRunning = running;
    return true;
}

// The answer lands in `facts`, not in a parameter, so `facts.firmware` changes only once this has
// been called.
bool ScriptedDrive::ReadFirmware(int at) {
    calls.push_back("firmware " + std::to_string(at));
    facts.firmware = driveFirmware;
    return true;
}

bool ScriptedDrive::ReadModelCode(int at) {
    calls.push_back("model " + std::to_string(at));
    return true;
}

bool ScriptedDrive::ReadDriveCode(int at, int& code) {
    calls.push_back("code " + std::to_string(at));
    code = driveCode;
    return true;
}

bool ScriptedDrive::Refresh0102(int at) {
    calls.push_back("0102 " + std::to_string(at));
    return true;
}

// Without a transport the write succeeds once noted. In neither case does it change `registers`,
// so a later `ReadRegister` still gives the scripted value. The note has the register in hex and
// the value in decimal, as in "write 1 0x2501 18".
bool ScriptedDrive::WriteRow(int at, int reg, uint16_t value) {
    char text[48];
    std::snprintf(text, sizeof text, "write %d 0x%04X %u", at, reg, unsigned{value});
    calls.push_back(text);
    if (!transport) return true;
    const RowSendResult result = SendRowWrite(*transport, at, static_cast<uint16_t>(reg), value, path);
    if (result.Succeeded()) return true;
    Ui().ShowMessage(
        RowSendMessage(result, at, reg, {.station = 61480, .crc = 61477, .timeout = 61478, .comm = 61479}),
        MessageKind::Error);
    return false;
}

bool ScriptedDrive::WriteRowPair(int at, int reg, uint32_t value) {
    char text[48];
    std::snprintf(text, sizeof text, "pair %d 0x%04X %u", at, reg, unsigned{value});
    calls.push_back(text);
    return true;
}

bool ScriptedDrive::WriteGroup(int groupNumber, const GroupTexts& texts, int at, WrittenEntries& written) {
    calls.push_back("group " + std::to_string(groupNumber) + " " + std::to_string(at));
    // Kept before the failure check, so a test can look at the texts of a failed write too.
    lastGroup = texts;
    // Plays a write that breaks off partway: position 0 is reported as written, whatever its text,
    // and the call still fails.
    if (groupWriteFails) {
        written.emplace_back(groupNumber, 0);
        lastError = "the group write failed";
        return false;
    }
    for (int position = 0; position < 100; ++position) {
        // Empty texts are passed over, so texts at 2 and 7 alone add just those two positions.
        // Entries are appended; what `written` held before stays.
        if (!texts[size_t(position)].empty()) written.emplace_back(groupNumber, position);
    }
    return true;
}
