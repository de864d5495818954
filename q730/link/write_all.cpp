#include "q730/link/write_all.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "portwire/command_writes.h"
#include "q730/document/q730_doc.h"
#include "q730/link/drive_session.h"
#include "q730/link/ladder_transfer.h"
#include "q730/link/link_strings.h"
#include "q730/link/param_transfer.h"
#include "q730/link/write_table.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/base/unwritten_codes.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/modbus_exceptions.h"

namespace q730 {

namespace {

using GroupWriter = bool (CParamTransfer::*)(const GroupValues& values, int station);

struct GroupStep {
    int group;
    GroupWriter writer;
};

// Groups 14 and 15 are read only; there is no group 19.
constexpr GroupStep kWriters[] = {
    {0, &CParamTransfer::WriteGroup00},  {1, &CParamTransfer::WriteGroup01},
    {2, &CParamTransfer::WriteGroup02},  {3, &CParamTransfer::WriteGroup03},
    {4, &CParamTransfer::WriteGroup04},  {5, &CParamTransfer::WriteGroup05},
    {6, &CParamTransfer::WriteGroup06},  {7, &CParamTransfer::WriteGroup07},
    {8, &CParamTransfer::WriteGroup08},  {9, &CParamTransfer::WriteGroup09},
    {10, &CParamTransfer::WriteGroup10}, {11, &CParamTransfer::WriteGroup11},
    {12, &CParamTransfer::WriteGroup12}, {13, &CParamTransfer::WriteGroup13},
    {16, &CParamTransfer::WriteGroup16}, {17, &CParamTransfer::WriteGroup17},
    {18, &CParamTransfer::WriteGroup18}, {20, &CParamTransfer::WriteGroup20},
    {21, &CParamTransfer::WriteGroup21}, {22, &CParamTransfer::WriteGroup22},
    {23, &CParamTransfer::WriteGroup23}, {24, &CParamTransfer::WriteGroup24},
};

int ProgressTextOf(int group) {
    return group <= 13 ? kStrWritingGroup00 + group : kStrWritingGroup16 + GroupIndexOf(group) - 16;
}

std::string Two(int number) {
    return number < 10 ? "0" + std::to_string(number) : std::to_string(number);
}

// What the write has sent so far, as its message names it: single
// parameters and the part of a group by their codes, groups whole as "05-XX".
using WentOut = std::vector<std::string>;

// The last-error text becomes: station, what was being written, why, and
// what the write had done: what went in before, what may have (the drive's
// answer to it was lost and it could not be read back: `inDoubt`), and that
// the rest was not written. A drive that refused the write (a locked drive, a
// value it does not take) says why in its exception code. A write refused
// once part of it went out says what went out instead.
bool Stopped(DriveSession& session, int station, const std::string& what, const WentOut& wentOut,
             const WentOut& inDoubt = {}, bool restLeft = true) {
    std::string& error = session.State().lastError;
    const std::string partWay = StoppedWriteText(error, wentOut);
    if (partWay != error) {
        error = partWay;
        return false;
    }
    const ExchangeResult& exchange = session.LastExchange();
    if (exchange.reason == ExchangeReason::Exception) error = ModbusExceptionText(exchange.exceptionCode);
    error = FillText(LoadString(kStrWriteStoppedAt), {std::to_string(station), what, error});
    const WentOut& unknown = session.LastWriteFate() == WriteFate::Unknown ? inDoubt : WentOut{};
    if (!wentOut.empty() || !unknown.empty())
        error += "\n" + StoppedWriteAccount(wentOut, unknown, {}, restLeft);
    return false;
}

std::string ParameterWhat(const char* code) {
    return FillText(LoadString(kStrWhatParameter), {code});
}

bool Refused(DriveSession& session, const std::string& text, const char* code) {
    session.State().lastError = FillText(LoadString(kStrValueRefused), {text, code});
    return false;
}

void ClearFlags(CQ730Doc& document, const std::vector<EntryRef>& written) {
    for (const EntryRef& entry : written)
        document.SetParamChanged(GroupIndexOf(entry.group), entry.position, false);
}

// One register by function 0x06, its modified flag cleared once it went in.
bool WriteSingle(DriveSession& session, int station, int reg, int value, const char* code, int group,
                 int position, WentOut& wentOut) {
    if (!session.WriteRegisterChecked(station, reg, value))
        return Stopped(session, station, ParameterWhat(code), wentOut, {code});
    session.Document()->SetParamChanged(GroupIndexOf(group), position, false);
    wentOut.push_back(code);
    return true;
}

std::optional<int> RegisterOf(const std::optional<int64_t>& value) {
    if (!value || *value < 0 || *value > 0xFFFF) return std::nullopt;
    return static_cast<int>(*value);
}

// 01-00 selects the V/F curve; a user curve (0x0F, 0xFF) outside control mode
// 5 also takes 01-02, whose register is written in tenths.
bool WriteCurve(DriveSession& session, int station, const WriteTable& table, WentOut& wentOut) {
    const std::string& curveText = table.Group(1)[0];
    const std::optional<int> curve = RegisterOf(ParseHexNumber(curveText));
    if (!curve) return Refused(session, curveText, "01-00");
    if (!WriteSingle(session, station, 0x0100, *curve, "01-00", 1, 0, wentOut)) return false;
    if (session.State().controlMode == 5 || (*curve != 0x0F && *curve != 0xFF)) return true;
    const std::string& maximumText = table.Group(1)[1];
    const std::optional<DecimalNumber> maximum = ParseDecimal(maximumText);
    const std::optional<int> tenths = RegisterOf(maximum ? ScaleAndTruncate(*maximum, 1) : std::nullopt);
    if (!tenths) return Refused(session, maximumText, "01-02");
    return WriteSingle(session, station, 0x0102, *tenths, "01-02", 1, 1, wentOut);
}

// 13-06 and 00-01 go alone after every group (WriteLock, WriteDirection), so
// their groups are whole only once they went in: until then the account names
// what of those groups went in by code.
bool WrittenAloneAfterTheGroups(int group) {
    return group == 0 || group == 13;
}

// A group goes into the account whole only when every request of it went in
// (answered, or read back held) and none of it is still to go; else by the
// codes whose own requests went in. A group that sent nothing (the drive's
// control mode writes none of it) is not named.
bool WriteGroup(DriveSession& session, CParamTransfer& transfer, const GroupStep& step,
                const WriteTable& table, int station, WentOut& wentOut) {
    std::vector<EntryRef> written;
    session.SetWriteJournal(&written);
    const bool ok = (transfer.*step.writer)(table.Group(step.group), station);
    session.SetWriteJournal(nullptr);
    ClearFlags(*session.Document(), written);
    if (ok && !written.empty() && !WrittenAloneAfterTheGroups(step.group)) {
        wentOut.push_back(WholeGroupCode(step.group));
        return true;
    }
    for (std::string& code : SentCodes(*session.Document(), written)) wentOut.push_back(std::move(code));
    if (ok) return true;
    return Stopped(session, station, FillText(LoadString(kStrWhatGroup), {Two(step.group)}), wentOut,
                   SentCodes(*session.Document(), session.InDoubt()));
}

// 13-06 (the parameter lock) goes last, so that it cannot lock out the
// groups; a failure of it is told as every other single write's is.
bool WriteLock(DriveSession& session, int station, const WriteTable& table, WentOut& wentOut) {
    const std::string& text = table.Group(13)[6];
    const std::optional<int> lock = RegisterOf(ParseWholeNumber(text));
    if (!lock) return Refused(session, text, "13-06");
    return WriteSingle(session, station, 0x0D06, *lock, "13-06", 13, 6, wentOut);
}

// Reads that decide the rest of a write once part of it went in (`wentOut`):
// in doubt a second time, the write stopped part-way, and its message names
// what went in, as a refusal does once part of a write went out. Before
// anything went in, nothing was written, and the session's own text says so.
bool DecidingReadsPartWay(DriveSession& session, const WentOut& wentOut, const std::function<bool()>& reads) {
    if (wentOut.empty()) return session.DecidingReads(reads);
    return DecideBeyondDoubt(session.Transport(), reads, [&](const std::string& refused) {
        session.State().lastError = StoppedWriteText(refused, wentOut);
        Ui().ShowMessage(session.State().lastError, MessageKind::Error);
    });
}

// The drive code, as the close-style helper reads it, but told by what
// happened: a drive that stays silent is a time-out, not a wrong answer.
bool ReadDriveCodeTold(DriveSession& session, int station, int& code) {
    if (session.ReadRegister(station, 0x0D00, code)) return true;
    Ui().ShowMessage(session.State().lastError, MessageKind::Error);
    session.CloseLink();
    return false;
}

// The drive code, the model variant and the firmware version, beyond doubt:
// they choose what the write sends. A read that cannot be trusted leaves the
// project's variant as it was.
bool IdentifyDrive(DriveSession& session, int station) {
    DriveState& state = session.State();
    CQ730Doc& document = *session.Document();
    const int variant = document.ModelVariant();
    int code = 0;
    float version = 0.0f;
    const bool read = session.DecidingReads([&] {
        // The model variant first: the firmware word's scale follows it.
        return ReadDriveCodeTold(session, station, code) && session.ReadModelCode(station) &&
               session.ReadFirmwareVersion(station, version);
    });
    if (!read) {
        document.SetModelVariant(variant);
        return false;
    }
    state.firmware = version;
    const int project = state.frame.modelCode;
    if (code == project) return true;
    const bool sameClass = (code <= 32) == (project <= 32);
    return Ui().AskYesNo(LoadString(sameClass ? kStrModelDiffers : kStrModelClassDiffers), false);
}

// After a download that stopped the drive's PLC: start it again when the user
// wants it and the drive's run command source (00-02) is the PLC.
bool RestartPlc(DriveSession& session, int station, const WriteHooks& hooks, const WentOut& wentOut) {
    if (!Ui().AskYesNo(LoadString(kStrRestartPlc), true)) return true;
    int source = 0;
    const bool read = DecidingReadsPartWay(session, wentOut, [&] {
        if (session.ReadRegister(station, 0x0002, source)) return true;
        Ui().ShowMessage(session.State().lastError, MessageKind::Error);
        return false;
    });
    if (!read) return false;
    if (source != 3) {
        Ui().ShowMessage(FormatString(kStrPlcNotRunSource, station), MessageKind::Error);
        return false;
    }
    const bool started = hooks.startPlc ? hooks.startPlc(station) : StartDrivePlc(session, station);
    if (!started && !hooks.startPlc) Ui().ShowMessage(session.State().lastError, MessageKind::Error);
    return started;
}

// The writes of one register that go alone, and the place in their group of
// the parameter whose modified flag a refusal of one sets again.
struct AloneWrite {
    uint16_t reg;
    int position;
};
constexpr AloneWrite kAloneWrites[] = {{0x0100, 0}, {0x0102, 1}, {0x0D06, 6}, {0x0001, 1}};

// A write of one register told done on a frame that was its own echo, and
// refused by the drive behind it: found by the exchanges after it, or, with
// `conclude`, asked for before the write tells its end (CommandWrites). The
// write stopped there, told as a refusal in time is: the last-error text
// names the parameter, why, what went in (`wentOut`, which it leaves) and,
// with `restLeft`, that the rest was not written. False when none came.
bool RefusedBehind(DriveSession& session, CommandWrites& writes, int station, WentOut& wentOut, bool conclude,
                   bool restLeft = true) {
    const std::optional<CommandWrites::Refusal> refusal = conclude ? writes.Conclude() : writes.TakeRefusal();
    if (!refusal) return false;
    const AloneWrite* alone = std::find_if(std::begin(kAloneWrites), std::end(kAloneWrites),
                                           [&](const AloneWrite& w) { return w.reg == refusal->reg; });
    const int group = refusal->reg >> 8;
    const std::string code = Two(group) + "-" + Two(refusal->reg & 0xFF);
    if (alone != std::end(kAloneWrites))
        session.Document()->SetParamChanged(GroupIndexOf(group), alone->position, true);
    std::erase(wentOut, code);
    const std::string why = refusal->exceptionCode != 0 ? ModbusExceptionText(refusal->exceptionCode)
                                                        : LoadString(TransportErrorString(ErrTypeTimeout));
    std::string& error = session.State().lastError;
    error = FillText(LoadString(kStrWriteStoppedAt), {std::to_string(station), ParameterWhat(code.c_str()), why});
    if (!wentOut.empty() || restLeft) error += "\n" + StoppedWriteAccount(wentOut, {}, {}, restLeft);
    return true;
}

// 00-01 (the motor direction) is written only while the drive's 00-02 and
// 11-00 are both 0. Every parameter but 00-01 went in by now (`wentOut`).
bool WriteDirection(DriveSession& session, CommandWrites& writes, int station, WentOut& wentOut) {
    int source = 0;
    int reverse = 0;
    // Every parameter but 00-01 is in the drive by now: a failure says so
    // with its own reason.
    const std::string allButDirection = LoadString(kStrWrittenExcept0001);
    if (!DecidingReadsPartWay(session, wentOut, [&] {
            if (session.ReadRegister(station, 0x0002, source) &&
                session.ReadRegister(station, 0x0B00, reverse))
                return true;
            Ui().ShowMessage(allButDirection + session.State().lastError, MessageKind::Error);
            session.CloseLink();
            return false;
        }))
        return false;
    if (RefusedBehind(session, writes, station, wentOut, false)) {
        Ui().ShowMessage(session.State().lastError, MessageKind::Error);
        return false;
    }
    if (source != 0 || reverse != 0) {
        Ui().ShowMessage(LoadString(kStrWrittenExcept0001) + LoadString(kStrCondition0001));
        return true;
    }
    CQ730Doc& document = *session.Document();
    const size_t position = 1;
    const std::string text = document.Groups().empty() || document.Groups()[0].entries.size() <= position
                                 ? std::string()
                                 : document.Groups()[0].entries[position].setValue;
    const std::optional<int> direction = RegisterOf(ParseWholeNumber(text));
    if (!direction) {
        Refused(session, text, "00-01");
        Ui().ShowMessage(session.State().lastError, MessageKind::Error);
        return false;
    }
    if (!session.WriteRegisterChecked(station, 0x0001, *direction)) {
        Stopped(session, station, ParameterWhat("00-01"), {}, {"00-01"}, false);
        Ui().ShowMessage(allButDirection + session.State().lastError, MessageKind::Error);
        return false;
    }
    document.SetParamChanged(0, 1, false);
    WentOut itself{"00-01"};
    if (RefusedBehind(session, writes, station, itself, true, false)) {
        Ui().ShowMessage(allButDirection + session.State().lastError, MessageKind::Error);
        return false;
    }
    Ui().ShowMessage(LoadString(kStrWritten), MessageKind::Information);
    return true;
}

void ReportUnwritten(const DriveState& state) {
    if (!state.unwrittenFrequencies.empty()) {
        Ui().ShowMessage(FillText(LoadString(kStrUnwrittenFrequencies),
                                  {JoinCodes(state.unwrittenFrequencies, CodeList::WriteFrequencies)}),
                         MessageKind::Warning);
    }
    ReportUnwrittenParameters(state);
}

// `wentOut` gets what went in, as the write goes. A write of one register
// refused behind its echo stops it as soon as the exchanges after it find
// the refusal.
bool WriteAll(DriveSession& session, CParamTransfer& transfer, int station, WentOut& wentOut) {
    CommandWrites writes(session.Transport());
    if (!session.Document()) return session.ReportNoProject();
    WriteTable table;
    if (!BuildWriteTable(session, table) || !CheckWriteTable(session, table)) return false;
    if (!WriteCurve(session, station, table, wentOut)) return false;
    if (RefusedBehind(session, writes, station, wentOut, false)) return false;
    // The steps are the groups written (14 and 15 are not), so the last one
    // ends the progress and its box goes before the write's closing message.
    const int total = static_cast<int>(std::size(kWriters));
    Ui().ReportProgress(LoadString(kStrWritingParameters), 0, total);
    for (size_t position = 0; position < std::size(kWriters); ++position) {
        const GroupStep& step = kWriters[position];
        Ui().ReportProgress(LoadString(ProgressTextOf(step.group)), static_cast<int>(position), total);
        if (!WriteGroup(session, transfer, step, table, station, wentOut)) return false;
        if (RefusedBehind(session, writes, station, wentOut, false)) return false;
    }
    Ui().ReportProgress(LoadString(kStrWritingParameters), total, total);
    return WriteLock(session, station, table, wentOut);
}

}  // namespace

std::vector<std::string> SentCodes(const CQ730Doc& document, const std::vector<EntryRef>& sent) {
    std::vector<std::string> codes;
    for (const EntryRef& entry : sent) {
        const auto& groups = document.Groups();
        const size_t index = static_cast<size_t>(GroupIndexOf(entry.group));
        if (index >= groups.size() || static_cast<size_t>(entry.position) >= groups[index].entries.size())
            continue;
        codes.push_back(groups[index].entries[static_cast<size_t>(entry.position)].code.substr(0, 5));
    }
    return codes;
}

bool WriteAllParameters(DriveSession& session, CParamTransfer& transfer, int station) {
    WentOut wentOut;
    return WriteAll(session, transfer, station, wentOut);
}

namespace {

bool WriteInvParameters(DriveSession& session, CParamTransfer& transfer, int station, bool withProgram,
                        WentOut& wentOut) {
    if (!session.Document()) return session.ReportNoProject();
    int running = 0;
    int mode = 0;
    // The run state and the control mode are one check, closed once.
    if (!session.DecidingReads([&] {
            return session.ReadRunState(station, running) &&
                   (running != 0 || session.ReadParam0000(station, mode));
        }))
        return false;
    if (running != 0) {
        Ui().ShowMessage(LoadString(kStrDriveRunning), MessageKind::Warning);
        return false;
    }
    session.State().controlMode = mode;
    if (!withProgram && !Ui().AskYesNo(LoadString(kStrConfirmWrite), true)) return false;
    if (WriteAll(session, transfer, station, wentOut)) return true;
    Ui().ShowMessage(session.State().lastError, MessageKind::Error);
    return false;
}

}  // namespace

bool WriteInvParameters(DriveSession& session, CParamTransfer& transfer, int station, bool withProgram) {
    // One command from its first read: the reads decide its writes.
    CommandWrites writes(session.Transport());
    WentOut wentOut;
    return WriteInvParameters(session, transfer, station, withProgram, wentOut);
}

bool WriteToDrive(DriveSession& session, CParamTransfer& transfer, const WriteRequest& request,
                  const WriteHooks& hooks) {
    DriveState& state = session.State();
    state.unwrittenFrequencies.clear();
    state.unwrittenParameters.clear();
    state.unwrittenPumpCardUnread.clear();
    state.pumpCardUnreadReason.clear();
    if (!session.Document()) return false;
    // The command's writes of one register are followed past their exchanges
    // until it ends.
    CommandWrites writes(session.Transport());
    if (!IdentifyDrive(session, request.station)) return false;
    // The download asks to confirm the write; without one the parameter half asks.
    const bool download = request.program && hooks.downloadLadder;
    bool plcWasRunning = false;
    if (download && !hooks.downloadLadder(request.station, plcWasRunning)) return false;
    WentOut wentOut;
    if (request.parameters && !WriteInvParameters(session, transfer, request.station, download, wentOut))
        return false;
    if (plcWasRunning && !RestartPlc(session, request.station, hooks, wentOut)) return false;
    if (request.parameters) {
        if (!WriteDirection(session, writes, request.station, wentOut)) return false;
    } else if (request.program) {
        Ui().ShowMessage(LoadString(kStrWritten), MessageKind::Information);
    }
    ReportUnwritten(state);
    return true;
}

void ReportUnwrittenParameters(const DriveState& state) {
    if (!state.unwrittenPumpCardUnread.empty()) {
        const std::string codes = JoinCodes(state.unwrittenPumpCardUnread);
        Ui().ShowMessage(state.pumpCardUnreadReason.empty()
                             ? FillText(LoadString(kStrPumpCardUnread), {codes})
                             : FillText(LoadString(kStrPumpCardFailed), {state.pumpCardUnreadReason, codes}),
                         MessageKind::Warning);
    }
    if (state.unwrittenParameters.empty()) return;
    Ui().ShowMessage(FillText(LoadString(kStrUnwrittenParameters), {JoinCodes(state.unwrittenParameters)}),
                     MessageKind::Warning);
}

}  // namespace q730
