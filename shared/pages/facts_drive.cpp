/*
 * Answers as a drive that is not there: reads, writes and station selection fail at once and leave
 * their output arguments as the caller set them, while parameters count as available and settings
 * come from a map.
 */
#include "shared/pages/facts_drive.h"

bool FactsDrive::SelectStation(int&) {
    return false;
}

bool FactsDrive::Unlock(int) {
    return false;
}

bool FactsDrive::ReadControlMode(int, int&) {
    return false;
}

bool FactsDrive::ReadRegister(int, int, int&) {
    return false;
}

bool FactsDrive::ReadRunState(int, bool&) {
    return false;
}

bool FactsDrive::ReadFirmware(int) {
    return false;
}

bool FactsDrive::ReadModelCode(int) {
    return false;
}

bool FactsDrive::ReadDriveCode(int, int&) {
    return false;
}

bool FactsDrive::Refresh0102(int) {
    return false;
}

bool FactsDrive::WriteRow(int, int, uint16_t) {
    return false;
}

bool FactsDrive::WriteRowPair(int, int, uint32_t) {
    return false;
}

bool FactsDrive::WriteGroup(int, const GroupTexts&, int, WrittenEntries&) {
    return false;
}

bool FactsDrive::IsParamAvailable(int) const {
    return true;
}

int FactsDrive::Setting(int id) const {
    // find adds no entry for an unknown id, so the lookup can stay const.
    const auto found = m_settings.find(id);
    return found == m_settings.end() ? 0 : found->second;
}
