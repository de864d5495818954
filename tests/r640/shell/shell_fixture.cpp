/*
 * Builds the world a shell test runs in: string tables first, then the recording UI services, then
 * a project document, and last the simulated drive's identity registers. Tests change set values
 * through the document, run a command over the link, and collect the messages it showed.
 */
#include "shell_fixture.h"

#include "shared/base/string_table.h"

ShellFixture::ShellFixture(R640Setup setup) : drive(setup) {
    LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-shell.txt");
    LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-list.txt");
    LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-document.txt");
    LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-registers.txt");
    LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-writes.txt");
    InstallUiServices(&ui);
    values.m_strProgramFolder = FERROWEN_SOURCE_DIR "/resources/r640/data/";
    values.m_nModelCode = setup.modelCode;
    document = std::make_unique<CR640Doc>(values);
    EXPECT_TRUE(document->OnNewDocument()) << document->LastError();
    drive.session.SetReadTarget(&document->Groups());
    drive.transport.SetPacedPause(std::chrono::milliseconds(0));
    // The identity of an R640 drive of the first family.
    drive.sim.SetRegister(kRegSeries, 0x0100);
    // Registers hold 16 bits, so only the low word of the model code is stored.
    drive.sim.SetRegister(kRegDriveCode, static_cast<uint16_t>(setup.modelCode & 0xFFFF));
    drive.sim.SetRegister(kRegFirmwareVersion, 1500);
}

ShellFixture::~ShellFixture() {
    // Runs before the members are destroyed, so the installed pointer does not outlive ui.
    InstallUiServices(nullptr);
}

std::vector<std::string> ShellFixture::TakeMessages() {
    std::vector<std::string> out;
    // Swapping with an empty vector also clears the record, so a second call returns only newer
    // messages.
    out.swap(ui.messages);
    return out;
}

std::vector<std::string> ShellFixture::SetValues() const {
    std::vector<std::string> out;
    for (const ParamGroup& group : document->Groups())
        for (const ParamEntry& entry : group.m_entries) out.push_back(entry.m_strSet);
    return out;
}

void ShellFixture::MakeWritable() {
    // The second argument is a position, not a code: position 4 in group 0 is 00-05, yet position
    // 0 in group 2 is 02-00.
    SetText(0, 4, "0");  // 00-05 and 00-06 differ
    SetText(0, 5, "1");
    SetText(2, 0, "0.0");  // 02-00 below the drive's 02-01, 02-01 above its 02-00
    SetText(2, 1, "60.0");
    drive.sim.SetRegister(0x0201, 600);
    SetText(10, 0, "0");  // 10-00 and 10-01 differ
    SetText(10, 1, "1");
}
