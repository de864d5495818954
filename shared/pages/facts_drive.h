// A drive seam with no drive behind it: the facts the rules of the pages look
// at (the project's model, the drive as last known, the program's settings)
// and nothing to ask. A check of values that must not touch a link (an
// import's) runs the pages on it.
#pragma once

#include <map>
#include <string>

#include "shared/pages/page_seams.h"

class FactsDrive final : public PageDrive {
public:
    explicit FactsDrive(const PageFacts& facts) : m_facts(facts) {}

    PageFacts Facts() const override { return m_facts; }

    // No drive answers: every read and write fails without a message.
    bool SelectStation(int& station) override;
    bool Unlock(int station) override;
    bool ReadControlMode(int station, int& mode) override;
    bool ReadRegister(int station, int reg, int& value) override;
    bool ReadRunState(int station, bool& running) override;
    bool ReadFirmware(int station) override;
    bool ReadModelCode(int station) override;
    bool ReadDriveCode(int station, int& code) override;
    bool Refresh0102(int station) override;
    std::string LastError() const override { return {}; }
    bool WriteRow(int station, int reg, uint16_t value) override;
    bool WriteRowPair(int station, int reg, uint32_t value) override;
    bool WriteGroup(int groupNumber, const GroupTexts& texts, int station, WrittenEntries& written) override;

    // No drive limits the codes: the project's definition alone decides.
    bool IsParamAvailable(int code) const override;

    // Settings as given (0 for one never set); pages may change them.
    int Setting(int id) const override;
    void SetSetting(int id, int value) override { m_settings[id] = value; }

private:
    PageFacts m_facts;
    std::map<int, int> m_settings;
};
