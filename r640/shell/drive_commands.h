// The R640 shell's drive commands without a window: Read, Write, the
// parameter password commands, the link watchdog, the first link of a
// hand-over and the auto-refresh pass. Each runs over the frame's link
// fields, its drive session and the project document, and talks to the user
// only through Ui().
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "r640/document/model_table.h"
#include "r640/document/r640_doc.h"
#include "r640/link/param_transfer.h"
#include "r640/link/register_helpers.h"
#include "r640/link/write_stations.h"
#include "shared/base/handover_file.h"
#include "shared/base/port_settings.h"
#include "shared/link/transport_holder.h"

namespace r640 {

// The program's link: the frame's fields, its session and the transport.
struct ShellLink {
    DriveSession& session;
    CParamTransfer& transfer;
    CTransportHolder& transport;
    // Checks the linked stations at once after a command stopped on a
    // time-out or a failed line, and gives the text of the stations it dropped (empty: none),
    // which the command's one message ends with. Unset: no check.
    std::function<std::string()> checkStations{};
    LinkFields& Fields() { return session.Fields(); }
    // The register helpers over this link (they report their own failures;
    // one that may have lost the drive names the stations then dropped).
    RegisterHelpers Registers() {
        RegisterHelpers helpers(transport, session.Fields());
        helpers.SetLineFailureNote(checkStations);
        return helpers;
    }
};

// The progress window's text at a group of Read (caption kStrReading) or
// Write (kStrWriting): the caption, "GG-XX --" (Write: "GG-XX -- ") and the station.
std::string GroupStepText(int caption, int group, int station);

// ---- Read: identifies the drive, reloads the definitions of its model and
// reads every group, all into a scratch copy of the document; the document,
// the project's model and the fields' model take it only after all 14 groups,
// and only when no input came that no request asked for (else it reads once
// more; in doubt again, it stops with the message that says so).
// False after the one message that says why (with the stations dropped when a
// group read timed out), the project unchanged. The
// caller shows the success message once the list shows the values.
bool ReadProject(ShellLink& link, CR640Doc& document, int station);

// ---- Write ----
// The texts of every group in entry order; 03 position 8 and 08 position 0
// from five base-2 digits, 12 position 0 from five base-8 digits, and in the
// second model family 08 position 5 from its five base-2 digits. Nothing,
// with *message naming the parameter, for a digit text over five characters
// or with a character that is no digit.
std::optional<std::vector<GroupValues>> CollectWriteValues(const std::vector<ParamGroup>& groups, int family,
                                                           std::string* message);
// The number a text of up to five digits stands for in `base` (missing
// digits at the end count 0); nothing for a longer text or a non-digit.
std::optional<int> DigitsValue(const std::string& text, int base);
// Lock, run state, firmware, then every group. The changed flags of the
// entries that reached the drive are cleared. False after the one message; when
// a group failed, it also says up to which group the drive was written, and
// after a time-out which stations were dropped. `unwritten` gets the codes of
// the parameters that the command writes to a drive of this model at some
// version but that this write did not send (NoteUnwritten's rule).
bool WriteProject(ShellLink& link, CR640Doc& document, int station,
                  std::vector<std::string>* unwritten = nullptr);

// The Write command: WriteProject, then "Write successful!" and, when the
// write left parameters out, a second message naming them.
bool WriteProjectTold(ShellLink& link, CR640Doc& document, int station);

// ---- Passwords (after the lock was read and the dialog answered). ----
// Unlocks with the old value, checks the lock is gone, writes the new one twice.
bool ChangePassword(ShellLink& link, int station, int oldValue, int newValue);
// Writes the value twice.
bool SetPassword(ShellLink& link, int station, int value);
// Writes the value once and checks the lock is gone.
bool ClearPassword(ShellLink& link, int station, int value);

// ---- Watchdog: one tick over the linked stations. ----
struct WatchdogTick {
    std::vector<int> dropped;  // stations that did not answer, in list order
    bool unlinked = false;     // none left: port closed, fields unlinked
    bool stopRefresh = false;  // the auto-refresh station was dropped
};
// Reads 0x2501 of every linked station; a station that does not answer is
// dropped. Shows nothing: the caller shows the messages after the walk.
WatchdogTick RunWatchdogTick(ShellLink& link);
// The two halves of a tick, for a tick whose exchanges run on another thread
// than the one that owns the link fields. SilentStations reads 0x2501 of each
// station over `session` and gives those that did not answer, in list order;
// it touches nothing but the session. DropStations takes them off the link as
// a tick does (refresh stopped with its station, the port closed when none is
// left).
std::vector<int> SilentStations(DriveSession& session, const StationList& stations);
WatchdogTick DropStations(ShellLink& link, const std::vector<int>& silent);
// The one message of the stations a tick dropped: "The station num 1,2,3
// communcation error!".
std::string DroppedStationsText(const std::vector<int>& stations);

// ---- Hand-over ----
// The R640's link settings before any file: COM1 at 19200, 8 bits, no
// parity, 2 stop bits.
PortSettings R640DefaultPortSettings();
// The text of rcomfile.ini read into the settings; a value outside the
// R640's lists keeps its setting.
void ParseR640PortSettings(const std::string& text, PortSettings& settings);
inline constexpr const char* kR640PortSettingsFile = "rcomfile.ini";
// A hand-over link's raw values mapped to the settings' indexes: baud 4800,
// 9600, 38400 to 0, 1, 3 and any other to 2; data bits 7, 8 to 0, 1; parity
// 0, 1, 2 to 2, 1, 0; stop bits 1, 2 to 0, 1; other digits keep the index.
void ApplyHandoverLink(const HandoverLink& handed, PortSettings& settings);
// The first link of a hand-over: run source, series, then drive code and
// firmware word in one paced request. Fills the fields' model and the
// firmware list; false after the message.
bool ProbeDrive(ShellLink& link, int station);

// The first link of hand-over mode 2: the settings take the handed values
// (saved through `save`), the port opens with the raw values (data bits,
// parity code, stop bits as handed), then ProbeDrive. True when the drive
// answered: the fields are linked to the handed station. A port that does not
// open, or a drive that does not answer, leaves no link (messages shown).
bool RunHandoverLink(ShellLink& link, const HandoverLink& handed, PortSettings& settings,
                     const std::function<void()>& save);

// ---- Auto-refresh ----
// A table with the entries of `groups`, empty texts: what a pass reads into.
std::vector<ParamGroup> ShapeOf(const std::vector<ParamGroup>& groups);
// One pass: every group of the station into `scratch`; false with the
// session's last-error text. A pass in doubt runs again, as ReadAllGroups.
bool PollPass(CParamTransfer& transfer, DriveSession& session, std::vector<ParamGroup>& scratch, int station);
// The pass's values become the document's read and set values and every
// changed flag is cleared; false (nothing taken) when the table's shape changed.
bool CommitPoll(CR640Doc& document, const std::vector<ParamGroup>& scratch);

}  // namespace r640
