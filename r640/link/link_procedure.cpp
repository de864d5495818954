/*
 * Walks the station list and gathers what identifies each drive, using the session for most reads
 * and a hand-built frame on the transport for the firmware word. The first failed series, drive
 * code or run source read ends the procedure at once, while a station without a firmware word is
 * only noted and the loop goes on. Failures and a refused model mismatch leave through Unlink, so
 * the port is closed before the caller sees false. The linked flag is set last, after the whole
 * list has passed.
 */
#include "r640/link/link_procedure.h"

#include <string>

#include "r640/document/model_table.h"
#include "r640/document/param_types.h"
#include "r640/link/link_texts.h"
#include "shared/base/ui_services.h"
#include "shared/link/modbus_exceptions.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"

namespace r640 {

namespace {

constexpr uint16_t kRegSeriesCode = 0x252F;
constexpr uint16_t kRegDriveCode = 0x0D00;
constexpr uint16_t kRegFirmware = 0x0D01;
constexpr int kFirstSeries = 0x0100;
constexpr int kSecondSeries = 0x0110;
constexpr const char* kTextTypeMismatch = "Inverter's type may be not match you select type.Continue ?";
constexpr const char* kTextStationsFailed = "The station num connect failure :";

// Returns false so that a failing step can close, unlink and leave in one return statement. The
// station lists keep what was gathered so far; m_bLinked alone tells that they don't count.
bool Unlink(DriveSession& session, CTransportHolder& transport) {
    transport.Close();
    session.Fields().m_bLinked = 0;
    return false;
}

// A project of one family linked to a drive of the other asks first; a
// project model code of exactly 10000 is never questioned.
bool FamilyAccepted(int projectCode, int series) {
    // Project code 1205 expects series 0x0100, so a drive answering 0x0110, or any other series,
    // is a mismatch. Code 10000 meets neither comparison.
    const bool mismatch = (projectCode < kFirstFamilyLastCode && series != kFirstSeries) ||
                          (projectCode > kFirstFamilyLastCode && series != kSecondSeries);
    return !mismatch || Ui().AskYesNo(kTextTypeMismatch, true);
}

// The firmware word by the paced exchange; false when the station did not answer it.
bool ReadFirmwareWord(CTransportHolder& transport, int station, int& word) {
    uint8_t request[8];
    uint8_t reply[7] = {};
    BuildReadRegistersFrame(static_cast<uint8_t>(station & 0xFF), kRegFirmware, 1, request);
    // An exception reply also arrives as ErrTypeReply, but its function byte is not 0x03, so both
    // tests are needed before the data bytes are used.
    if (transport.SendPaced(request, sizeof request, reply, sizeof reply) != ErrTypeReply || reply[1] != 0x03)
        return false;
    // The high byte comes first: bytes 0x04 and 0x10 give 1040.
    word = (reply[3] << 8) | reply[4];
    return true;
}

}  // namespace

bool ReadLeavingError(DriveSession& session, int station, uint16_t reg, int& value) {
    uint16_t word = 0;
    uint8_t reply[7];
    const int kind = session.ExchangeRead(station, reg, {&word, 1}, reply);
    if (kind == ErrTypeReply && reply[1] == 0x03) {
        value = word;
        return true;
    }
    // In an exception reply the third byte is the exception code; without a reply the text comes
    // from the kind of transport failure instead.
    session.Fields().m_strLastError = kind == ErrTypeReply ? ModbusExceptionText(reply[2], kR640Exceptions)
                                                           : std::string(TransportFailureText(kind));
    return false;
}

bool ReadShown(DriveSession& session, int station, uint16_t reg, int& value) {
    if (ReadLeavingError(session, station, reg, value)) return true;
    Ui().ShowMessage(session.Fields().m_strLastError, MessageKind::Error);
    return false;
}

bool LinkStations(DriveSession& session, CTransportHolder& transport) {
    LinkFields& fields = session.Fields();
    // Both lists are filled by appending, so a second link would otherwise add to the stations of
    // the first.
    fields.m_stationVersions.clear();
    fields.m_stationModelCodes.clear();
    std::string failed;
    // Starting from the stored code keeps the drive model unchanged when the station list is
    // empty.
    int driveCode = fields.m_nDriveModelCode;
    for (int station : fields.m_stations) {
        int series = 0;
        if (!ReadShown(session, station, kRegSeriesCode, series)) return Unlink(session, transport);
        if (!FamilyAccepted(fields.m_nModelCode, series)) return Unlink(session, transport);
        if (!ReadShown(session, station, kRegDriveCode, driveCode)) return Unlink(session, transport);
        if (series == kSecondSeries) driveCode += kSecondFamilyOffset;
        if (!session.ReadRunSource(station)) {
            Ui().ShowMessage(fields.m_strLastError, MessageKind::Error);
            return Unlink(session, transport);
        }
        int word = 0;
        if (!ReadFirmwareWord(transport, station, word)) {
            failed += (failed.empty() ? "" : ",") + std::to_string(station);
            // Skipping both appends keeps the two lists the same length, entry for entry.
            continue;
        }
        fields.m_stationVersions.push_back(word);
        fields.m_stationModelCodes.push_back(driveCode);
    }
    std::string capacity;
    // After the loop driveCode holds the last station's code, family offset included, and that one
    // names the model.
    fields.m_strDriveModelName = LookupModelName(driveCode, capacity);
    fields.m_nDriveModelCode = driveCode;
    if (!failed.empty()) {
        Ui().ShowMessage(kTextStationsFailed + failed + "!", MessageKind::Error);
        return Unlink(session, transport);
    }
    fields.m_bLinked = 1;
    return true;
}

}  // namespace r640
