#include "r640_drive.h"

#include <gtest/gtest.h>

#include "shared/base/string_table.h"
#include "support/frame_text.h"
#include "support/loopback.h"

namespace {

drivesim::Options OptionsOf(const R640Setup& setup) {
    drivesim::Options options;
    options.series = drivesim::DriveSeries::R640;
    options.stations = setup.stations;
    return options;
}

}  // namespace

std::vector<ParamGroup> EmptyTable(int family) {
    std::vector<ParamGroup> table(kGroupCount);
    for (size_t g = 0; g < table.size(); ++g)
        table[g].m_entries.resize(static_cast<size_t>(EntryCountsOf(family)[g]));
    return table;
}

R640Drive::R640Drive(const R640Setup& setup)
    : sim(OptionsOf(setup)), table(EmptyTable(FamilyOf(setup.modelCode))) {
    LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-link.txt");
    fields.m_nModelCode = setup.modelCode;
    session.SetFirmware(setup.firmware);
    session.SetReadTarget(&table);
    transport.SetReplyTimeout(150);
    std::string port = "TCPIP";
    if (setup.pty) {
        port = sim.StartPty();
    } else {
        transport.m_remoteAddress = Loopback(sim.StartTcp());
    }
    if (!transport.InitComm(port.c_str(), 9600, 8, 0, 1.0f, 2048, 2048)) {
        ADD_FAILURE() << "cannot link to the simulated drive: " << transport.LastOpenError();
    }
}

R640Drive::~R640Drive() {
    transport.Close();
    sim.Stop();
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
    for (size_t i = 0; i < entries.size(); ++i) values[i] = entries[i].m_strSet;
    return values;
}

void R640Drive::SetTexts(int group, const std::vector<std::string>& texts) {
    std::vector<ParamEntry>& entries = table.at(static_cast<size_t>(group)).m_entries;
    for (size_t i = 0; i < texts.size() && i < entries.size(); ++i) entries[i].m_strSet = texts[i];
}
