// The R640 drive register helpers: small synchronous reads of one holding
// register of one station (function 0x03, one register) that the commands,
// pages and monitor windows make before they write or show something. Each
// helper reports its own failure as its row of the table in the .cpp says and
// returns false with its out value untouched; the caller then stops without a
// further message. No helper retries, closes the port or changes the link.
#pragma once

#include <functional>
#include <string>

#include "r640/link/link_fields.h"

class CTransportHolder;

namespace r640 {

// Texts of the helpers and of the checks before a write (strings-registers.txt).
inline constexpr int kStrCrcParity = 61477;      // "CRC parity error!"
inline constexpr int kStrTimeOut = 61478;        // "TimeOut!"
inline constexpr int kStrCommunication = 61479;  // "Communication error!"
inline constexpr int kStrReadPassword = 61520;   // "Read parameter password error!"
inline constexpr int kStrStationLocked = 61534;  // "The station num %d has exist password, ..."
inline constexpr int kStrDriveRunning = 61571;   // "INV is running,please stop it first."

// Drive registers the helpers read.
inline constexpr uint16_t kRegDriveCode = 0x0D00;
inline constexpr uint16_t kRegFirmwareVersion = 0x0D01;
inline constexpr uint16_t kRegParamPassword = 0x0D07;
inline constexpr uint16_t kRegStatusWord = 0x2520;
inline constexpr uint16_t kRegLiveness = 0x2501;
inline constexpr uint16_t kRegSeries = 0x252F;
// The series code of the second model family.
inline constexpr int kSecondFamilySeries = 0x0110;
// 13-07 reads this while a parameter password is in force.
inline constexpr int kLockedReading = 2;

// The firmware version a 13-01 word stands for: word x 0.001, scaled in
// double and then held in single precision, so that 1310 gives the float
// nearest 1.31 and a drive at a threshold has reached it.
float FirmwareVersionOf(int word);

// A result kind after which the drive may be gone: a time-out, or a line that
// failed (closed, not open, a send or read that failed).
bool DriveMayBeGone(int kind);
// The one message of a failure of result `kind`: `message`, and when the
// drive may be gone, what `note` then gives (the stations a check of the
// link dropped) on a line of its own, so that the stations found gone are
// told with the failure and not in a second message later. An empty note,
// or none, adds nothing.
std::string WithLineFailureNote(std::string message, int kind, const std::function<std::string()>& note);

class RegisterHelpers {
public:
    // The frame's transport and link fields (ReadRunSource keeps its value there).
    RegisterHelpers(CTransportHolder& transport, LinkFields& fields);

    // 13-07 after the 10 ms pause: locked when it reads exactly 2. A failure's
    // report is followed by `afterFailure` on a line of its own, where given
    // (what a command's writes before the read had done).
    bool ReadLockState(int station, bool& locked, const std::string& afterFailure = {});
    // Bit 0 of the status word 0x2520.
    bool ReadRunState(int station, bool& running);
    // 00-02 into the fields' m_nRunSource.
    bool ReadRunSource(int station);
    bool ReadParam0002(int station, int& value);
    bool ReadParam0003(int station, int& value);
    bool ReadParam0005(int station, int& value);
    bool ReadParam0006(int station, int& value);
    // 13-01 x 0.001.
    bool ReadFirmwareVersion(int station, float& version);
    // 13-00, the drive's model and capacity code.
    bool ReadDriveCode(int station, int& code);
    // The series code 0x252F (0x0110: second model family).
    bool ReadModelCode(int station, int& series);
    // Silent helpers: their callers report "Communication error!" themselves.
    bool ReadParam0200(int station, int& value);
    bool ReadParam0201(int station, int& value);
    // 01-04 to 01-09 (number 4 to 9).
    bool ReadParam01(int station, int number, int& value);

    // The model code of the model table: the drive code, plus the family
    // offset when the series code marks the second family. Reports as
    // ReadModelCode and ReadDriveCode do.
    bool ReadFullModelCode(int station, int& modelCode);
    // The checks before a write, in their order: a station whose parameter
    // password is in force is refused (61534), then, when `refuseRunning`, a
    // running drive (61571), then the firmware version is read into
    // `firmware`. The reads are one check beyond doubt, closed once before
    // a refusal or the write. Each refusal or failure is shown once.
    bool CheckBeforeWrite(int station, bool refuseRunning, float& firmware);

    // Runs `reads` (helpers of this object, each showing its own failure)
    // beyond doubt: they decide what a command does next, a write. In doubt a
    // second time, shows that nothing was written. False when the command must end.
    bool Decide(int station, const std::function<bool()>& reads);

    // While set, every report starts with "Station Num <station>": the
    // checks a broadcast makes of each station of the link name it.
    void NameStation(bool name) { m_nameStation = name; }
    // After a report of an exchange that may have lost the drive, `note`
    // gives what the same message ends with on a line of its own (the
    // stations a check then dropped); empty: nothing. Unset: no note.
    void SetLineFailureNote(std::function<std::string()> note) { m_lineFailureNote = std::move(note); }

private:
    std::string Prefix(int station) const;

    CTransportHolder* m_transport;
    LinkFields* m_fields;
    bool m_nameStation = false;
    std::function<std::string()> m_lineFailureNote;
};

}  // namespace r640
