/*
 * Wires a document, a session and a TCP transport to a drive simulator on the loopback address, so
 * that link tests exchange frames without hardware. The constructor installs the UI services,
 * builds the document, loads the simulator from it, then starts the server and connects to the
 * port it returned. The destructor takes this down again. What went over the link is read back
 * from the simulator's request log, as short texts or as hex bytes, and group values come from the
 * document.
 */
#include "tests/q730_link/link_test_support.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <mutex>

#include "shared/program_folder.h"
#include "shared/string_table.h"

void LoadLinkStrings() {
    // The flag lasts for the whole process, so a table that fails to load is reported once, in the
    // test that came first.
    static std::once_flag once;
    std::call_once(once, [] {
        const std::string folder = FERROWEN_SOURCE_DIR "/resources/q730/Uiskin/";
        for (const char* file : {"strings.txt", "strings-link.txt"}) {
            std::string error;
            if (!LoadStringTable(folder + file, &error)) ADD_FAILURE() << file << ": " << error;
        }
    });
}

void UseShippedDataFolder() {
    SetProgramFolder(FERROWEN_SOURCE_DIR "/resources/q730/data/");
}

uint16_t FirmwareWordOf(float firmware) {
    // Rounding matters because the float may lie just below its decimal: 9.9f times 1000 is about
    // 9899.9996, which a plain cast would turn into 9899 instead of 9900.
    return static_cast<uint16_t>(std::lround(static_cast<double>(firmware) * 1000.0));
}

LinkedDrive::LinkedDrive(const DriveSetup& setup) {
    LoadLinkStrings();
    UseShippedDataFolder();
    InstallUiServices(&ui);
    document = std::make_unique<CQ730Doc>(state.frame);
    document->SetModelVariant(setup.variant);
    session.SetDocument(document.get());
    state.firmware = setup.firmware;
    state.controlMode = setup.controlMode;
    state.frame.modelCode = setup.modelCode;

    const DriveIdentity identity{setup.modelCode, FirmwareWordOf(setup.firmware),
                                 static_cast<uint16_t>(setup.variant == 1 ? 0x0420 : 0x0400)};
    const std::vector<std::string> unconverted = LoadDriveSim(sim, *document, identity, setup.controlMode);
    const uint16_t port = sim.StartTcp();
    transport.m_remoteAddress.sin_family = AF_INET;
    transport.m_remoteAddress.sin_port = htons(port);
    transport.m_remoteAddress.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    transport.SetReplyTimeout(150);
    if (!transport.InitComm("TCPIP", 9600, 8, 0, 1.0f, 2048, 2048)) {
        ADD_FAILURE() << "cannot link to the simulated drive: " << transport.LastOpenError();
    }
    state.connected = true;
    state.station = 1;
    // Taken from the simulator directly, not through the transport, so the state agrees with the
    // register the drive holds.
    state.p0102 = sim.GetRegister(0x0102);
    state.highFrequency = HighFrequencyOf(state.p0102);
}

LinkedDrive::~LinkedDrive() {
    // The client end closes while the server still runs; the services pointer is cleared because
    // `ui` dies with this object.
    transport.Close();
    sim.Stop();
    InstallUiServices(nullptr);
}

std::vector<std::string> LinkedDrive::Requests() const {
    std::vector<std::string> out;
    for (const drivesim::LoggedRequest& request : sim.RequestLog()) {
        const std::vector<uint8_t>& b = request.bytes;
        // Shorter frames lack a full register and count, so this list can have fewer entries than
        // Frames().
        if (b.size() < 6) continue;
        char text[32];
        // Both fields are high byte first: 01 03 0D 00 00 02 gives "R 0D00 2".
        const unsigned reg = (b[2] << 8) | b[3];
        const unsigned count = (b[4] << 8) | b[5];
        // Function 06 carries a value where the others have a count, so only the register is
        // printed.
        if (b[1] == 0x06) {
            std::snprintf(text, sizeof text, "S %04X", reg);
        } else {
            std::snprintf(text, sizeof text, "%c %04X %u", b[1] == 0x03 ? 'R' : 'W', reg, count);
        }
        out.emplace_back(text);
    }
    return out;
}

std::vector<std::string> LinkedDrive::Frames() const {
    std::vector<std::string> out;
    for (const drivesim::LoggedRequest& request : sim.RequestLog()) {
        std::string text;
        for (uint8_t byte : request.bytes) {
            // Exactly room for a space, two digits and the terminator.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%s%02X", text.empty() ? "" : " ", byte);
            text += hex;
        }
        out.push_back(text);
    }
    return out;
}

ParamGroup& LinkedDrive::Group(int groupNumber) {
    return document->Groups().at(static_cast<size_t>(GroupIndexOf(groupNumber)));
}

GroupValues LinkedDrive::ValuesOf(int groupNumber) {
    GroupValues values;
    const ParamGroup& group = Group(groupNumber);
    for (size_t p = 0; p < group.entries.size() && p < values.size(); ++p)
        values[p] = group.entries[p].setValue;
    if (groupNumber == 3) {
        // These entries hold binary digits and are passed on in decimal: "101" goes 1, 2, 5 and
        // becomes "5"; an empty text becomes "0".
        for (size_t p : {7u, 8u, 17u}) {
            int number = 0;
            for (char c : values[p]) number = number * 2 + (c - '0');
            values[p] = std::to_string(number);
        }
    }
    return values;
}

std::vector<std::string> LinkedDrive::ReadValues(int groupNumber) {
    std::vector<std::string> out;
    for (const ParamEntry& entry : Group(groupNumber).entries) out.push_back(entry.readValue);
    return out;
}
