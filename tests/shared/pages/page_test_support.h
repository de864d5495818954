// A document and a drive for the page engine's tests: a few groups of entries
// in memory, and a drive that answers from a script and keeps every call,
// optionally sending its row writes to the simulated drive.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "shared/base/ui_services.h"
#include "shared/pages/page_seams.h"
#include "shared/pages/row_send.h"

class CTransportHolder;

struct FakeEntry {
    std::string code;  // "GG-NN name"
    std::string value;
    bool modified = false;
};

class FakeDocument : public PageDocument {
public:
    // Group `index`: entries GG-00.. with the given values, named "GG-NN".
    void AddGroup(int index, const std::string& name, int groupNumber,
                  const std::vector<std::string>& values);

    int EntryCount(int groupIndex) const override;
    std::string GroupName(int groupIndex) const override;
    std::string Code(int groupIndex, int position) const override;
    std::string Value(int groupIndex, int position) const override;
    void SetValue(int groupIndex, int position, const std::string& text) override;
    bool Modified(int groupIndex, int position) const override;
    void SetModified(int groupIndex, int position, bool modified) override;
    int ParamIndex(int groupNumber, int number) const override;
    bool IsParameterPresent(int code) const override { return code % 100 < 50; }
    void RowsChanged(int groupIndex) override { changed.push_back(groupIndex); }
    void Repaint() override { ++repaints; }

    std::map<int, std::pair<std::string, std::vector<FakeEntry>>> groups;
    std::vector<int> changed;
    int repaints = 0;
};

class ScriptedDrive : public PageDrive {
public:
    PageFacts Facts() const override { return facts; }
    bool SelectStation(int& station) override;
    bool Unlock(int station) override;
    bool ReadControlMode(int station, int& mode) override;
    bool ReadRegister(int station, int reg, int& value) override;
    bool ReadRunState(int station, bool& running) override;
    bool ReadFirmware(int station) override;
    bool ReadModelCode(int station) override;
    bool ReadDriveCode(int station, int& code) override;
    bool Refresh0102(int station) override;
    std::string LastError() const override { return lastError; }
    bool WriteRow(int station, int reg, uint16_t value) override;
    bool WriteRowPair(int station, int reg, uint32_t value) override;
    bool IsParamAvailable(int code) const override { return code % 100 < 40; }
    bool WriteGroup(int groupNumber, const GroupTexts& texts, int station, WrittenEntries& written) override;

    PageFacts facts{true, 0, 1.5f, 5, 0, 600};
    int station = 1;      // what the station question answers (-1: cancelled)
    bool locked = false;  // Unlock refuses (the lock word reads locked)
    bool running = false;
    int controlMode = 0;
    int driveCode = 5;
    float driveFirmware = 1.5f;    // ReadFirmware stores it
    std::map<int, int> registers;  // ReadRegister answers
    bool groupWriteFails = false;
    std::string lastError;
    // Row writes go to the simulated drive through this transport when set.
    CTransportHolder* transport = nullptr;
    SendPath path = SendPath::Direct;

    std::vector<std::string> calls;  // "station", "unlock 1", "run 1", "write 1 0x0201 125", ...
    GroupTexts lastGroup{};
};

// Messages and questions the engine shows, kept in order.
inline constexpr const char* kBits[] = {"0", "1"};

class RecordingUi : public HeadlessUiServices {
public:
    RecordingUi() { InstallUiServices(this); }
    ~RecordingUi() override { InstallUiServices(nullptr); }
};
