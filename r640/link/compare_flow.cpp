/*
 * Compares two value columns of the parameter table, refreshing the read values from the drive
 * first unless only factory and set values are compared. The session's firmware version is
 * replaced during the read, and the document's only after the whole read has succeeded.
 */
#include "r640/link/compare_flow.h"

#include "r640/document/compare_source.h"
#include "r640/link/link_procedure.h"
#include "r640/link/link_texts.h"
#include "r640/link/read_all.h"
#include "r640/link/register_helpers.h"
#include "shared/base/atomic_file.h"
#include "shared/link/deciding_reads.h"

namespace r640 {

bool RunCompare(CR640Doc& document, DriveSession& session, CParamTransfer& transfer, CompareKind kind,
                int station, DifferenceList& differences) {
    if (kind != CompareKind::FactoryAgainstSet) {
        // Kept because the callback overwrites the session's version before the groups are read; a
        // later failure must put it back.
        const float previous = session.Firmware();
        // The firmware decides how the groups are read: it is read and
        // checked with them.
        const auto firmware = [&] {
            int word = 0;
            if (!ReadLeavingError(session, station, 0x0D01, word)) return false;
            session.SetFirmware(FirmwareVersionOf(word));
            return true;
        };
        const bool read = ReadAllGroups(transfer, session, document.Groups(), station, firmware);
        if (!read) {
            session.SetFirmware(previous);
            return false;
        }
        document.m_fFirmwareVersion = session.Firmware();
    }
    differences = BuildDifferences(TableCompareSource(document.Groups()), kind);
    return true;
}

bool SaveCompareText(const std::string& path, const DifferenceList& differences, std::string& reason) {
    const std::string text = CompareText(differences, 0);
    // The byte view borrows text, which lives until the write returns; its size leaves out the
    // terminating zero.
    return WriteFileAtomically(path, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, &reason);
}

}  // namespace r640
