#include "r640/shell/drive_commands.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "r640/document/model_table.h"
#include "r640/link/link_procedure.h"
#include "r640/link/link_texts.h"
#include "r640/shell/shell_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/base/unwritten_codes.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/line_doubt.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/write_fate.h"

namespace r640 {

namespace {

// The parameter password's code, as a stopped write's message names it.
constexpr const char* kPasswordCode = "13-07";

void ShowError(const std::string& text) {
    Ui().ShowMessage(text, MessageKind::Error);
}

// The one message of a command that stopped: why and, when its last exchange
// timed out or the line failed, the stations that a check made at once found
// gone, so that the watchdog does not report the same event later in a second
// message.
void ShowStopped(ShellLink& link, const std::string& message, int kind) {
    ShowError(WithLineFailureNote(message, kind, link.checkStations));
}

void ShowStopped(ShellLink& link, const std::string& message) {
    ShowStopped(link, message, link.session.LastExchange().errType);
}

// Clears the write flag of the fields on every way out.
struct WritingMark {
    explicit WritingMark(LinkFields& fields) : m_fields(fields) { m_fields.m_bWriting = 1; }
    ~WritingMark() { m_fields.m_bWriting = 0; }
    LinkFields& m_fields;
};

// The password write of 13-07; true when the drive echoed function 0x06.
// A transport failure shows its text and gives nothing. With `lost`, a write
// that went out and whose answer was lost shows nothing and puts its result
// kind there: 13-07 reads the lock, not the value written, so the lock read
// after it tells. Without, the drive cannot show whether it took the
// password: the message says that it may have, after what went in before it
// (`wentOut`: "13-07" when an earlier write of the command went in).
std::optional<bool> WritePassword(ShellLink& link, int station, int value, int* lost = nullptr,
                                  const std::vector<std::string>& wentOut = {}) {
    uint8_t request[8];
    uint8_t reply[8] = {};
    BuildWriteRegisterFrame(static_cast<uint8_t>(station & 0xFF), kRegParamPassword,
                            static_cast<uint16_t>(value), request);
    ExchangeResult result;
    const int kind = link.transport.SendPaced(request, sizeof request, reply, sizeof reply, result);
    if (kind != ErrTypeReply) {
        const bool answerLost =
            result.writeFate == WriteFate::NotHeld || result.writeFate == WriteFate::Unknown;
        if (lost && answerLost) {
            *lost = kind;
            return std::nullopt;
        }
        std::string text = StoppedWriteText(TransportFailureText(kind, result), wentOut);
        if (result.writeFate == WriteFate::Unknown) {
            text += "\n" + StoppedWriteAccount(wentOut, {kPasswordCode}, {}, false);
        } else if (!wentOut.empty() && kind != ErrTypeUnproven) {
            text += "\n" + StoppedWriteAccount(wentOut, {}, {}, false);
        }
        ShowStopped(link, text, kind);
        return std::nullopt;
    }
    return reply[1] == 0x06;
}

// The new password, twice; `unlocked`: the old one went in before it.
bool WriteTwice(ShellLink& link, int station, int value, bool unlocked = false) {
    std::vector<std::string> wentOut;
    if (unlocked) wentOut.push_back(kPasswordCode);
    for (int i = 0; i < 2; ++i) {
        const auto echoed = WritePassword(link, station, value, nullptr, wentOut);
        if (!echoed) return false;
        if (!*echoed) {
            ShowError(LoadString(kStrSetPasswordFailure));
            return false;
        }
        if (wentOut.empty()) wentOut.push_back(kPasswordCode);
    }
    return true;
}

}  // namespace

std::string GroupStepText(int caption, int group, int station) {
    // Write's step keeps a blank before the station, Read's does not.
    char label[16];
    std::snprintf(label, sizeof label, caption == kStrWriting ? "%02d-XX -- " : "%02d-XX --", group);
    return LoadString(caption) + "  " + label + LoadString(kStrPaneStation) + std::to_string(station);
}

// ---------------------------------------------------------------- Read

namespace {

bool ReadEveryGroup(ShellLink& link, int station, int caption) {
    for (int g = 0; g < kGroupCount; ++g) {
        Ui().ReportProgress(GroupStepText(caption, g, station), g, kGroupCount);
        if (!link.transfer.ReadGroup(g, station)) {
            Ui().ReportProgress({}, -1, kGroupCount);
            return false;
        }
    }
    Ui().ReportProgress(GroupStepText(caption, kGroupCount - 1, station), kGroupCount, kGroupCount);
    return true;
}

std::string InitialValuesPath(CR640Doc& document) {
    return document.Project().m_strProgramFolder + "IntialParam.DAT";
}

void TakeReadValues(std::vector<ParamGroup>& groups) {
    for (ParamGroup& group : groups) {
        for (ParamEntry& entry : group.m_entries) entry.m_strSet = entry.m_strRead;
    }
}

// What one round of Read fetched: the drive's identity and a scratch
// document of its model holding every group. The scratch document keeps a
// reference to its project values, so they live as long as it does.
struct ReadRound {
    int modelCode = 0;
    float firmware = 0.0f;
    std::string modelName;
    ProjectValues values;
    std::unique_ptr<CR640Doc> scratch;
};

// One round of Read. `shown`: a failure that has shown its own message (the
// identity reads, the model's definitions); the group reads leave theirs in
// the last-error text.
bool ReadIntoScratch(ShellLink& link, CR640Doc& document, int station, ReadRound& round, bool& shown) {
    RegisterHelpers registers = link.Registers();
    round = {};
    if (!registers.ReadFullModelCode(station, round.modelCode) ||
        !registers.ReadFirmwareVersion(station, round.firmware)) {
        return !(shown = true);
    }
    std::string capacity;
    round.modelName = LookupModelName(round.modelCode, capacity);
    round.values = document.Project();
    round.values.m_nModelCode = round.modelCode;
    round.values.m_strModel = round.modelName;
    // The scratch document reads the model's definitions as it is made; the
    // initial values follow, then the base-frequency settings.
    round.scratch = std::make_unique<CR640Doc>(round.values);
    CR640Doc& scratch = *round.scratch;
    if (!scratch.LastError().empty() || !scratch.LoadInitialValues(InitialValuesPath(document))) {
        ShowError(scratch.LastError());
        return !(shown = true);
    }
    scratch.ApplyBaseDefaults();
    std::vector<ParamGroup>* target = link.session.ReadGroups();
    link.session.SetReadTarget(&scratch.Groups());
    link.session.SetFirmware(round.firmware);
    link.Fields().m_nModelCode = round.modelCode;
    const bool read = ReadEveryGroup(link, station, kStrReading);
    link.session.SetReadTarget(target);
    return read;
}

}  // namespace

bool ReadProject(ShellLink& link, CR640Doc& document, int station) {
    const float oldFirmware = link.session.Firmware();
    const int oldModel = link.Fields().m_nModelCode;
    ReadRound round;
    bool shown = false;
    const ReadCheck check = ReadBeyondDoubt(
        link.transport, [&](int) { return ReadIntoScratch(link, document, station, round, shown); });
    if (check != ReadCheck::Clean) {
        link.session.SetFirmware(oldFirmware);
        link.Fields().m_nModelCode = oldModel;
        if (!shown)
            ShowStopped(link,
                        check == ReadCheck::InDoubt ? kTextRepliesInDoubt : link.Fields().m_strLastError);
        return false;
    }
    CR640Doc& scratch = *round.scratch;
    const int modelCode = round.modelCode;
    const float firmware = round.firmware;
    const std::string& modelName = round.modelName;
    TakeReadValues(scratch.Groups());
    // The initial values reach the factory settings only now; the records
    // were read from IntialParam.DAT above.
    scratch.m_bInitSetValues = 0;
    scratch.ApplyInitialValues();

    document.Groups() = std::move(scratch.Groups());
    document.m_initialRecords = std::move(scratch.m_initialRecords);
    document.m_bInitSetValues = 0;
    document.m_paramChanged.fill(0);
    document.m_fFirmwareVersion = firmware;
    document.Project().m_nModelCode = modelCode;
    document.Project().m_strModel = modelName;
    link.Fields().m_strModelName = modelName;
    link.Fields().m_strDriveModelName = modelName;
    return true;
}

// ---------------------------------------------------------------- Write

std::optional<int> DigitsValue(const std::string& text, int base) {
    if (text.size() > 5) return std::nullopt;
    int value = 0;
    for (size_t i = 0; i < 5; ++i) {
        int digit = 0;
        if (i < text.size()) {
            if (text[i] < '0' || text[i] > '9') return std::nullopt;
            digit = text[i] - '0';
        }
        value = value * base + digit;
    }
    return value;
}

std::optional<std::vector<GroupValues>> CollectWriteValues(const std::vector<ParamGroup>& groups, int family,
                                                           std::string* message) {
    struct DigitSlot {
        int group, position, base;
    };
    const DigitSlot slots[] = {{3, 8, 2}, {8, 0, 2}, {12, 0, 8}, {8, 5, family == 2 ? 2 : 0}};
    std::vector<GroupValues> values(kGroupCount);
    for (size_t g = 0; g < groups.size() && g < values.size(); ++g) {
        const auto& entries = groups[g].m_entries;
        for (size_t e = 0; e < entries.size() && e < values[g].size(); ++e)
            values[g][e] = entries[e].m_strSet;
    }
    for (const DigitSlot& slot : slots) {
        if (slot.base == 0 || static_cast<size_t>(slot.group) >= groups.size()) continue;
        const auto& entries = groups[static_cast<size_t>(slot.group)].m_entries;
        if (static_cast<size_t>(slot.position) >= entries.size()) continue;
        const ParamEntry& entry = entries[static_cast<size_t>(slot.position)];
        const auto number = DigitsValue(entry.m_strSet, slot.base);
        if (!number) {
            if (message) *message = ValueRefusedText(entry.m_strSet, entry.m_strText.substr(0, 5));
            return std::nullopt;
        }
        values[static_cast<size_t>(slot.group)][static_cast<size_t>(slot.position)] = std::to_string(*number);
    }
    return values;
}

namespace {

bool CheckBeforeWrite(ShellLink& link, CR640Doc& document, int station) {
    float firmware = 0.0f;
    if (!link.Registers().CheckBeforeWrite(station, true, firmware)) return false;
    document.m_fFirmwareVersion = firmware;
    link.session.SetFirmware(firmware);
    return true;
}

// Only what went out matches the drive now.
void ClearSentFlags(CR640Doc& document, const std::vector<std::pair<int, int>>& sent) {
    for (const auto& [group, position] : sent)
        document.m_paramChanged[static_cast<size_t>(group * 100 + position)] = 0;
}

// The codes of entries (group, position) of the document.
std::vector<std::string> CodesOf(const CR640Doc& document, const std::vector<std::pair<int, int>>& entries) {
    std::vector<std::string> codes;
    for (const auto& [group, position] : entries)
        codes.push_back(document.Groups()[static_cast<size_t>(group)]
                            .m_entries[static_cast<size_t>(position)]
                            .m_strText.substr(0, 5));
    return codes;
}

// What a write stopped in group `group` had sent: the groups before it whole,
// then the codes of the entries of that group that went out.
std::vector<std::string> WentOut(const CR640Doc& document, int group,
                                 const std::vector<std::pair<int, int>>& sent) {
    std::vector<std::string> items;
    for (int g = 0; g < group; ++g) items.push_back(WholeGroupCode(g));
    for (std::string& code : CodesOf(document, sent)) items.push_back(std::move(code));
    return items;
}

// The message of a write stopped in group `g`: a refusal once part of the
// write went out names what went out; any other failure names what went in
// (the groups before `g` whole, then what of group `g` went in) and what may
// have (a request whose answer was lost and the drive not read back).
std::string StoppedText(const DriveSession& session, const std::string& error, const CR640Doc& document,
                        int g, const std::vector<std::pair<int, int>>& sent) {
    const std::vector<std::string> inDoubt = session.LastWriteFate() == WriteFate::Unknown
                                                 ? CodesOf(document, session.InDoubt())
                                                 : std::vector<std::string>{};
    return StoppedGroupText(error, WentOut(document, g, sent), inDoubt);
}

bool WriteGroups(ShellLink& link, CR640Doc& document, int station, std::vector<std::string>* unwritten) {
    if (!CheckBeforeWrite(link, document, station)) return false;
    std::string refused;
    const auto values = CollectWriteValues(document.Groups(), FamilyOf(link.Fields().m_nModelCode), &refused);
    if (!values) {
        ShowError(refused);
        return false;
    }
    WritingMark mark(link.Fields());
    for (int g = 0; g < kGroupCount; ++g) {
        Ui().ReportProgress(GroupStepText(kStrWriting, g, station), g, kGroupCount);
        std::vector<std::pair<int, int>> sent;
        link.session.SetWriteJournal(&sent);
        const bool written = link.transfer.WriteGroup(g, (*values)[static_cast<size_t>(g)], station);
        link.session.SetWriteJournal(nullptr);
        ClearSentFlags(document, sent);
        if (!written) {
            Ui().ReportProgress({}, -1, kGroupCount);
            ShowStopped(link, StoppedText(link.session, link.Fields().m_strLastError, document, g, sent));
            return false;
        }
        if (unwritten)
            link.transfer.NoteUnsent(g, (*values)[static_cast<size_t>(g)], sent, document.Groups(),
                                     *unwritten);
    }
    Ui().ReportProgress(GroupStepText(kStrWriting, kGroupCount - 1, station), kGroupCount, kGroupCount);
    return true;
}

}  // namespace

// One command of the link: it writes on its own reads, and nothing a command
// before it left decides it. Its groups go out by function 0x10, each
// answered by a reply unlike its request, so none is taken on its image.
bool WriteProject(ShellLink& link, CR640Doc& document, int station, std::vector<std::string>* unwritten) {
    return RunAsOneCommand(
        link.transport, [&] { return WriteGroups(link, document, station, unwritten); },
        [&link, station](uint8_t code) {
            ShowStopped(link, StationExceptionMessage(code, station, kR640Exceptions));
        });
}

bool WriteProjectTold(ShellLink& link, CR640Doc& document, int station) {
    std::vector<std::string> unwritten;
    if (!WriteProject(link, document, station, &unwritten)) return false;
    Ui().ShowMessage(LoadString(kStrWriteDone), MessageKind::Information);
    if (unwritten.empty()) return true;
    Ui().ShowMessage(UnwrittenParametersText(unwritten), MessageKind::Warning);
    return true;
}

// ---------------------------------------------------------------- Passwords

namespace {

// Writes an unlocking value and reads the lock again; a reply other than the
// echo shows `wrongReply`, a drive still locked "Disable password error !".
// A write whose answer was lost is judged by that lock read: the drive may
// have taken it. Still locked, the write's own failure is told. A lock read
// that failed is told with what the drive holds of the write: it went in
// (answered), or whether it did is not known (its answer lost).
bool Unlock(ShellLink& link, int station, int value, int wrongReply) {
    int lost = ErrTypeReply;
    const auto echoed = WritePassword(link, station, value, &lost);
    if (!echoed && lost == ErrTypeReply) return false;
    if (echoed && !*echoed) {
        ShowError(LoadString(wrongReply));
        return false;
    }
    const std::vector<std::string> written{kPasswordCode};
    const std::string account = echoed ? StoppedWriteAccount(written, {}, {}, false)
                                       : StoppedWriteAccount({}, written, {}, false);
    bool locked = false;
    if (!link.Registers().ReadLockState(station, locked, account)) return false;
    if (locked && lost != ErrTypeReply) ShowStopped(link, TransportFailureText(lost), lost);
    if (locked && lost == ErrTypeReply) ShowError(LoadString(kStrDisablePasswordError));
    return !locked;
}

// Runs a password command as one command of the link: a write of it that
// the drive refused behind the frame its exchange took is told, as a
// refusal in time is, before the command tells its end.
bool AsOneCommand(ShellLink& link, int refusedText, const std::function<bool()>& command) {
    return RunAsOneCommand(link.transport, command,
                           [refusedText](uint8_t) { ShowError(LoadString(refusedText)); });
}

}  // namespace

bool ChangePassword(ShellLink& link, int station, int oldValue, int newValue) {
    return AsOneCommand(link, kStrSetPasswordFailure, [&] {
        return Unlock(link, station, oldValue, kStrDisablePasswordError) &&
               WriteTwice(link, station, newValue, true);
    });
}

bool SetPassword(ShellLink& link, int station, int value) {
    return AsOneCommand(link, kStrSetPasswordFailure, [&] { return WriteTwice(link, station, value); });
}

bool ClearPassword(ShellLink& link, int station, int value) {
    return AsOneCommand(link, kStrSetPasswordFailure,
                        [&] { return Unlock(link, station, value, kStrSetPasswordFailure); });
}

// ---------------------------------------------------------------- Watchdog

WatchdogTick RunWatchdogTick(ShellLink& link) {
    if (!link.Fields().m_bLinked) return {};
    return DropStations(link, SilentStations(link.session, link.Fields().m_stations));
}

std::vector<int> SilentStations(DriveSession& session, const StationList& stations) {
    std::vector<int> silent;
    for (int station : stations) {
        // Any reply, an exception reply too, shows the station is there.
        uint16_t word = 0;
        uint8_t reply[7] = {};
        if (session.ExchangeRead(station, kRegLiveness, {&word, 1}, reply) != ErrTypeReply)
            silent.push_back(station);
    }
    return silent;
}

WatchdogTick DropStations(ShellLink& link, const std::vector<int>& silent) {
    WatchdogTick tick;
    LinkFields& fields = link.Fields();
    if (!fields.m_bLinked) return tick;
    StationList alive;
    for (int station : fields.m_stations) {
        if (std::find(silent.begin(), silent.end(), station) == silent.end()) {
            alive.push_back(station);
            continue;
        }
        tick.dropped.push_back(station);
        if (station == fields.m_nRefreshStation) {
            fields.m_bAutoRefresh = 0;
            tick.stopRefresh = true;
        }
    }
    fields.m_stations = alive;
    if (fields.m_stations.empty()) {
        link.transport.Close();
        fields.m_bLinked = 0;
        tick.unlinked = true;
    }
    return tick;
}

std::string DroppedStationsText(const std::vector<int>& stations) {
    return FormatStations(kStrStationSilent, stations);
}

// ---------------------------------------------------------------- Hand-over

PortSettings R640DefaultPortSettings() {
    PortSettings settings;
    settings.portName = "/dev/ttyS0";
    settings.baudIndex = 2;
    settings.dataBitsIndex = 1;
    settings.parityIndex = 2;
    settings.stopBitsIndex = 1;
    return settings;
}

void ParseR640PortSettings(const std::string& text, PortSettings& settings) {
    const int baud = settings.baudIndex;
    ParsePortSettings(text, settings);
    if (settings.baudIndex < 0 || settings.baudIndex > 3) settings.baudIndex = baud;
}

void ApplyHandoverLink(const HandoverLink& handed, PortSettings& settings) {
    settings.portName = handed.portText;
    switch (handed.baud) {
        case 4800:
            settings.baudIndex = 0;
            break;
        case 9600:
            settings.baudIndex = 1;
            break;
        case 38400:
            settings.baudIndex = 3;
            break;
        default:
            settings.baudIndex = 2;
            break;
    }
    if (handed.dataBitsDigit == 7 || handed.dataBitsDigit == 8)
        settings.dataBitsIndex = handed.dataBitsDigit - 7;
    if (handed.parityDigit >= 0 && handed.parityDigit <= 2) settings.parityIndex = 2 - handed.parityDigit;
    if (handed.stopBitsDigit == 1 || handed.stopBitsDigit == 2)
        settings.stopBitsIndex = handed.stopBitsDigit - 1;
    settings.stationText = handed.stationText;
}

bool ProbeDrive(ShellLink& link, int station) {
    LinkFields& fields = link.Fields();
    if (!link.session.ReadRunSource(station)) {
        ShowError(fields.m_strLastError);
        return false;
    }
    int series = 0;
    if (!link.Registers().ReadModelCode(station, series)) return false;
    uint8_t request[8];
    uint8_t reply[9] = {};
    BuildReadRegistersFrame(static_cast<uint8_t>(station & 0xFF), kRegDriveCode, 2, request);
    const int kind = link.transport.SendPaced(request, sizeof request, reply, sizeof reply);
    if (kind != ErrTypeReply || reply[1] != 0x03) {
        ShowError(kTextCommError);
        return false;
    }
    int code = reply[3] * 256 + reply[4];
    if (series == kSecondFamilySeries) code += kSecondFamilyOffset;
    std::string capacity;
    fields.m_nModelCode = code;
    fields.m_strModelName = LookupModelName(code, capacity);
    fields.m_stationVersions.push_back(reply[5] * 256 + reply[6]);
    return true;
}

bool RunHandoverLink(ShellLink& link, const HandoverLink& handed, PortSettings& settings,
                     const std::function<void()>& save) {
    ApplyHandoverLink(handed, settings);
    LinkFields& fields = link.Fields();
    fields.m_stations.push_back(handed.station);
    if (save) save();
    if (!link.transport.InitComm(handed.portText.c_str(), handed.baud, handed.dataBitsDigit,
                                 handed.parityDigit, static_cast<float>(handed.stopBitsDigit), 2048, 2048)) {
        ShowError(LoadString(kStrCannotOpenPort) + "\n" + link.transport.LastOpenError());
        return false;
    }
    if (!ProbeDrive(link, handed.station)) {
        link.transport.Close();
        return false;
    }
    fields.m_bLinked = 1;
    fields.m_nStation = handed.station;
    return true;
}

// ---------------------------------------------------------------- Auto-refresh

std::vector<ParamGroup> ShapeOf(const std::vector<ParamGroup>& groups) {
    std::vector<ParamGroup> shape(groups.size());
    for (size_t g = 0; g < groups.size(); ++g) shape[g].m_entries.resize(groups[g].m_entries.size());
    return shape;
}

bool PollPass(CParamTransfer& transfer, DriveSession& session, std::vector<ParamGroup>& scratch,
              int station) {
    session.SetReadTarget(&scratch);
    const ReadCheck check = ReadBeyondDoubt(session.Transport(), [&](int) {
        for (int g = 0; g < kGroupCount; ++g) {
            if (!transfer.ReadGroup(g, station)) return false;
        }
        return true;
    });
    if (check == ReadCheck::InDoubt) session.Fields().m_strLastError = kTextRepliesInDoubt;
    return check == ReadCheck::Clean;
}

bool CommitPoll(CR640Doc& document, const std::vector<ParamGroup>& scratch) {
    auto& groups = document.Groups();
    if (groups.size() != scratch.size()) return false;
    for (size_t g = 0; g < groups.size(); ++g) {
        if (groups[g].m_entries.size() != scratch[g].m_entries.size()) return false;
    }
    for (size_t g = 0; g < groups.size(); ++g) {
        for (size_t e = 0; e < groups[g].m_entries.size(); ++e) {
            groups[g].m_entries[e].m_strRead = scratch[g].m_entries[e].m_strRead;
            groups[g].m_entries[e].m_strSet = scratch[g].m_entries[e].m_strRead;
        }
    }
    document.m_paramChanged.fill(0);
    return true;
}

}  // namespace r640
