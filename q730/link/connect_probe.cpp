/*
 * Vets the stations one after the other with close-style reads of the session, so when a read
 * fails its message has been shown and the link closed before false comes back. The first station
 * that fails ends the walk, and those behind it are not asked.
 */
#include "q730/link/connect_probe.h"

#include "q730/document/q730_doc.h"
#include "q730/link/drive_command_strings.h"
#include "q730/link/drive_session.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"

namespace q730 {

namespace {

constexpr int kRegFirmware = 0x0D01;
constexpr int kRegModelCode = 0x0D00;
constexpr int kRegSeriesCode = 0x252F;
constexpr int kQ730Series = 0x04;

// The firmware word is stored before the model and series checks, so after a false `versionWords`
// can end with the word of the station that failed.
bool ProbeStation(DriveSession& session, int station, std::vector<int>& versionWords) {
    int word = 0;
    if (!session.ReadRegisterOrClose(station, kRegFirmware, word)) return false;
    versionWords.push_back(word);
    int code = 0;
    if (!session.ReadRegisterOrClose(station, kRegModelCode, code)) return false;
    if (code != session.State().frame.modelCode && !Ui().AskYesNo(LoadString(kStrOtherModel), true)) {
        session.CloseLink();
        return false;
    }
    int series = 0;
    if (!session.ReadRegisterOrClose(station, kRegSeriesCode, series)) return false;
    session.State().seriesCode = series;
    // The low byte is free: 0x0420 >> 8 is 0x04 and passes, 0x0520 gives 0x05 and ends the
    // connection.
    if ((series >> 8) != kQ730Series) {
        Ui().ShowMessage(LoadString(kStrNotQ730), MessageKind::Error);
        session.CloseLink();
        return false;
    }
    if (CQ730Doc* document = session.Document(); document && (series == 0x0400 || series == 0x0420))
        document->SetModelVariant(series == 0x0420 ? 1 : 0);
    return true;
}

}  // namespace

bool ProbeStations(DriveSession& session, const StationList& stations, std::vector<int>& versionWords) {
    for (int station : stations) {
        if (!ProbeStation(session, station, versionWords)) return false;
    }
    return true;
}

}  // namespace q730
