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
    bool SelectStation(int&) override { return false; }
    bool Unlock(int) override { return false; }
    bool ReadControlMode(int, int&) override { return false; }
    bool ReadRegister(int, int, int&) override { return false; }
    bool ReadRunState(int, bool&) override { return false; }
    bool ReadFirmware(int) override { return false; }
    bool ReadModelCode(int) override { return false; }
    bool ReadDriveCode(int, int&) override { return false; }
    bool Refresh0102(int) override { return false; }
    std::string LastError() const override { return {}; }
    bool WriteRow(int, int, uint16_t) override { return false; }
    bool WriteRowPair(int, int, uint32_t) override { return false; }
    bool WriteGroup(int, const GroupTexts&, int, WrittenEntries&) override { return false; }

    // No drive limits the codes: the project's definition alone decides.
    bool IsParamAvailable(int) const override { return true; }

    // Settings as given (0 for one never set); pages may change them.
    int Setting(int id) const override {
        const auto found = m_settings.find(id);
        return found == m_settings.end() ? 0 : found->second;
    }
    void SetSetting(int id, int value) override { m_settings[id] = value; }

private:
    PageFacts m_facts;
    std::map<int, int> m_settings;
};
