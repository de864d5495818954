/*
 * Builds the simulated drive the link tests talk to and joins it to a session over TCP or a
 * pseudo-terminal. The constructor turns the set-up into simulator options, sizes the table for
 * the model's family, starts the simulator and only then opens the transport. Factory values go
 * straight into the simulator's registers, not over the link, so they leave no write frames
 * behind. The tests then run transfers through the session and check both ends: the simulator's
 * request log and the texts in the table.
 */
#include "r640_drive.h"

#include <gtest/gtest.h>

#include "r640/document/definition_file.h"
#include "shared/base/string_table.h"
#include "shared/link/modbus_frames.h"
#include "support/frame_text.h"
#include "support/loopback.h"
#include "support/prompt_read.h"

namespace {

drivesim::Options OptionsOf(const R640Setup& setup) {
    drivesim::Options options = drivesim::R640Options(FamilyOf(setup.modelCode), setup.stations);
    // A password of 0 means no guard at all, so 0 cannot be tested as a real password.
    options.passwords = setup.parameterPassword != 0;
    options.parameterPassword = setup.parameterPassword;
    options.sparseMap = setup.sparseMap;
    return options;
}

}  // namespace

bool FactoryWord(const std::string& text, uint16_t& value) {
    // The sign is skipped here and applied to the finished number, so -0.5 keeps its sign although
    // its whole part is 0.
    size_t at = text.starts_with('-') ? 1 : 0;
    const size_t point = text.find('.');
    std::string digits = text.substr(at, point == std::string::npos ? std::string::npos : point - at);
    if (point != std::string::npos) digits += text.substr(point + 1);
    // Only the first point was removed, so 1.2.3 leaves 12.3 and is refused for its point. The
    // limit of six digits keeps stol from overflowing, and the empty check keeps it from throwing
    // on "-" or "".
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const long number = std::stol(digits) * (at == 1 ? -1 : 1);
    // The range covers signed and unsigned registers together: -1.5 becomes -15 and is stored as
    // 0xFFF1, while 65535 is stored as it is. On refusal the caller's value stays untouched.
    if (number < -32768 || number > 65535) return false;
    value = static_cast<uint16_t>(number);
    return true;
}

std::vector<std::string> FillFactoryGroups(drivesim::DriveSim& sim, int family) {
    std::vector<ParamGroup> groups;
    std::string error;
    const std::string path = std::string(FERROWEN_SOURCE_DIR "/resources/r640/data/") +
                             DefinitionFileOf(family == 2 ? kFirstFamilyLastCode + 1 : 1);
    // An empty result also means that no code was refused, so a file that fails to load is told
    // apart only by the test failure added here.
    if (!LoadParamDefinitions(path, family, groups, error)) {
        ADD_FAILURE() << error;
        return {};
    }
    std::vector<std::string> refused;
    for (const ParamGroup& group : groups) {
        for (const ParamEntry& entry : group.m_entries) {
            const std::string code = entry.m_strText.substr(0, 5);
            uint16_t word = 0;
            // 13-00 and 13-01 are the drive code and firmware of the options.
            if (code == "13-00" || code == "13-01") continue;
            // The length is checked first because code[2] needs it.
            if (code.size() < 5 || code[2] != '-' || !FactoryWord(entry.m_strFactory, word)) {
                refused.push_back(code);
                continue;
            }
            // The code's two decimal halves form the address: 08-11 gives 8 x 256 + 11 = 2059,
            // which is 0x080B.
            sim.SetRegister(
                static_cast<uint16_t>(std::stoi(code.substr(0, 2)) * 256 + std::stoi(code.substr(3))), word);
        }
    }
    return refused;
}

// The transfer refuses a table whose entry counts belong to the other family, so the sizes must
// follow the model.
std::vector<ParamGroup> EmptyTable(int family) {
    std::vector<ParamGroup> table(kGroupCount);
    for (size_t g = 0; g < table.size(); ++g)
        table[g].m_entries.resize(static_cast<size_t>(EntryCountsOf(family)[g]));
    return table;
}

R640Drive::R640Drive(const R640Setup& setup)
    : sim(OptionsOf(setup)), table(EmptyTable(FamilyOf(setup.modelCode))) {
    LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-link.txt");
    LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-writes.txt");
    fields.m_nModelCode = setup.modelCode;
    session.SetFirmware(setup.firmware);
    session.SetReadTarget(&table);
    transport.SetReplyTimeout(kReplyPatienceMs);
    std::string port = "TCPIP";
    if (setup.pty) {
        port = sim.StartPty();
    } else {
        // The address must be in place before InitComm opens the link. A pseudo-terminal needs
        // none, as its port name says where to connect.
        transport.m_remoteAddress = Loopback(sim.StartTcp());
    }
    if (setup.factory) FillFactoryGroups(sim, FamilyOf(setup.modelCode));
    if (!transport.InitComm(port.c_str(), 9600, 8, 0, 1.0f, 2048, 2048)) {
        // A constructor cannot use the ASSERT macros, which return from the function, so the
        // failure is recorded and the test body still runs.
        ADD_FAILURE() << "cannot link to the simulated drive: " << transport.LastOpenError();
    }
}

R640Drive::~R640Drive() {
    // The link is closed while the simulator still runs, so the transport never outlives its peer
    // with an open connection.
    transport.Close();
    sim.Stop();
}

void R640Drive::KnowThePromptDrive(uint16_t reg, uint16_t count) {
    EXPECT_TRUE(TimeAPromptRead(transport, 1, reg, count));
    ClearLog();
}

std::vector<std::string> R640Drive::Frames() const {
    std::vector<std::string> out;
    for (const drivesim::LoggedRequest& request : sim.RequestLog()) out.push_back(FrameText(request.bytes));
    return out;
}

std::vector<std::string> R640Drive::ReadValues(int group) const {
    std::vector<std::string> out;
    for (const ParamEntry& entry : table.at(static_cast<size_t>(group)).m_entries)
        out.push_back(entry.m_strRead);
    return out;
}

GroupValues R640Drive::SetValues(int group) const {
    GroupValues values;
    const std::vector<ParamEntry>& entries = table.at(static_cast<size_t>(group)).m_entries;
    // The index is the entry's position, not its register number: in group 00 of the first family,
    // entry 0 is register 0001.
    for (size_t i = 0; i < entries.size(); ++i) values[i] = entries[i].m_strSet;
    return values;
}

void R640Drive::SetTexts(int group, const std::vector<std::string>& texts) {
    std::vector<ParamEntry>& entries = table.at(static_cast<size_t>(group)).m_entries;
    // The shorter of the two lists sets the end: surplus texts are dropped, and entries without a
    // text keep their set value.
    for (size_t i = 0; i < texts.size() && i < entries.size(); ++i) entries[i].m_strSet = texts[i];
}
