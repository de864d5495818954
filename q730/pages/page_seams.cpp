/*
 * Connects the page engine's drive and document interfaces to the Q730 session, the group writers
 * and the project. Reads from the drive leave their results in the session's state, from which
 * Facts() builds a new snapshot at each call, so a page sees a refreshed firmware or 01-02 only if
 * it asks for the facts after the read. A command first takes HoldLink() and keeps the object; row
 * and group writes then also ask whether the drive refused one of that command's writes
 * afterwards. The document class works directly on the project by group index and position.
 */
#include "q730/pages/page_seams.h"

#include <vector>

#include "portwire/command_writes.h"
#include "q730/document/q730_doc.h"
#include "q730/link/drive_session.h"
#include "q730/link/link_strings.h"
#include "q730/link/param_transfer.h"
#include "q730/link/password_commands.h"
#include "q730/link/write_all.h"
#include "q730/pages/page_strings.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/write_fate.h"

namespace q730 {

namespace {

using GroupWriter = bool (CParamTransfer::*)(const GroupValues& values, int station);

// Groups 14, 15 and 19 and numbers above 24 have no writer and give null, which WriteGroup must
// test before it calls through the pointer.
GroupWriter WriterOf(int groupNumber) {
    switch (groupNumber) {
        case 0:
            return &CParamTransfer::WriteGroup00;
        case 1:
            return &CParamTransfer::WriteGroup01;
        case 2:
            return &CParamTransfer::WriteGroup02;
        case 3:
            return &CParamTransfer::WriteGroup03;
        case 4:
            return &CParamTransfer::WriteGroup04;
        case 5:
            return &CParamTransfer::WriteGroup05;
        case 6:
            return &CParamTransfer::WriteGroup06;
        case 7:
            return &CParamTransfer::WriteGroup07;
        case 8:
            return &CParamTransfer::WriteGroup08;
        case 9:
            return &CParamTransfer::WriteGroup09;
        case 10:
            return &CParamTransfer::WriteGroup10;
        case 11:
            return &CParamTransfer::WriteGroup11;
        case 12:
            return &CParamTransfer::WriteGroup12;
        case 13:
            // The group's page writes its settings one register a request; 13-06 follows on its own.
            return &CParamTransfer::WriteBlock;
        case 16:
            return &CParamTransfer::WriteGroup16;
        case 17:
            return &CParamTransfer::WriteGroup17;
        case 18:
            return &CParamTransfer::WriteGroup18;
        case 20:
            return &CParamTransfer::WriteGroup20;
        case 21:
            return &CParamTransfer::WriteGroup21;
        case 22:
            return &CParamTransfer::WriteGroup22;
        case 23:
            return &CParamTransfer::WriteGroup23;
        case 24:
            return &CParamTransfer::WriteGroup24;
        default:
            return nullptr;
    }
}

// The drive state's value of a page setting; null for an id the Q730 lacks.
int* SettingField(DriveState& state, int id) {
    switch (id) {
        case kSetting0330:
            return &state.value0330;
        case kSetting1034:
            return &state.value1034;
        case kSetting2320:
            return &state.value2320;
        default:
            return nullptr;
    }
}

PageFacts FactsOf(const DriveState& state, const CQ730Doc* document) {
    // The values are matched to the fields of PageFacts by position, so two of the same type could
    // be swapped without a compile error.
    return {state.connected,     DriveSession::VariantOf(document),
            state.firmware,      state.frame.modelCode,
            state.highFrequency, state.p0102};
}

}  // namespace

FactsDrive Q730FactsDrive(const DriveState& state, const CQ730Doc& project) {
    // Works on a copy, so that clearing the connected flag does not touch the session's own state.
    DriveState offline = state;
    offline.connected = false;
    FactsDrive drive(FactsOf(offline, &project));
    // Each id listed here must have a case in SettingField: the result is dereferenced without a
    // test for null.
    for (const int id : {kSetting0330, kSetting1034, kSetting2320})
        drive.SetSetting(id, *SettingField(offline, id));
    return drive;
}

Q730PageDrive::Q730PageDrive(DriveSession& session, CParamTransfer& transfer, PageLinkHooks hooks)
    : m_session(session), m_transfer(transfer), m_hooks(std::move(hooks)) {}

Q730PageDrive& Q730DriveOf(PageDrive& drive) {
    // A reference cast throws std::bad_cast when the drive is of another kind, such as a
    // FactsDrive; there is no null result to test.
    return dynamic_cast<Q730PageDrive&>(drive);
}

PageFacts Q730PageDrive::Facts() const {
    return FactsOf(m_session.State(), m_session.Document());
}

bool Q730PageDrive::SelectStation(int& station) {
    // A given hook decides alone, including the cancel. Without one the current station is taken
    // and the call cannot fail.
    if (m_hooks.selectStation) return m_hooks.selectStation(station);
    station = m_session.State().station;
    return true;
}

bool Q730PageDrive::Unlock(int station) {
    // With a hook the lock is not read here at all. Without one the lock is only read, not opened:
    // any value but 0 shows the message and refuses.
    if (m_hooks.unlockParameters) return m_hooks.unlockParameters(station);
    int locked = 0;
    if (!ReadParametersLocked(m_session, station, locked)) return false;
    if (locked == 0) return true;
    Ui().ShowMessage(FormatString(kStrParametersLocked, station), MessageKind::Warning);
    return false;
}

bool Q730PageDrive::ReadControlMode(int station, int& mode) {
    return m_session.DecidingReads([&] { return m_session.ReadParam0000(station, mode); });
}

bool Q730PageDrive::ReadRegister(int station, int reg, int& value) {
    return m_session.DecidingReads([&] { return ReadRegisterOnce(station, reg, value); });
}

bool Q730PageDrive::ReadRegisterOnce(int station, int reg, int& value) {
    // The high byte is the group and the low byte the number, both in hexadecimal: 0x0B00 is
    // 11-00. The registers listed have their own session reads; others take the general read,
    // whose error is shown here.
    switch (reg) {
        case 0x0002:
            return m_session.ReadParam0002(station, value);
        case 0x0003:
            return m_session.ReadParam0003(station, value);
        case 0x0005:
            return m_session.ReadParam0005(station, value);
        case 0x0006:
            return m_session.ReadParam0006(station, value);
        case 0x0100:
            return m_session.ReadParam0100(station, value);
        case 0x0B00:
            return m_session.ReadParam1100(station, value);
        default:
            if (m_session.ReadRegister(station, reg, value)) return true;
            Ui().ShowMessage(m_session.State().lastError, MessageKind::Error);
            return false;
    }
}

bool Q730PageDrive::ReadRunState(int station, bool& running) {
    int state = 0;
    if (!m_session.DecidingReads([&] { return m_session.ReadRunState(station, state); })) return false;
    // Any state other than 0 counts as running. After a failed read the caller's flag keeps its
    // former value.
    running = state != 0;
    return true;
}

bool Q730PageDrive::ReadFirmware(int station) {
    // Read into a local first, so a failed read leaves the last known firmware in the state for
    // the range rules.
    float version = 0.0f;
    if (!m_session.DecidingReads([&] { return m_session.ReadFirmwareVersion(station, version); }))
        return false;
    m_session.State().firmware = version;
    return true;
}

bool Q730PageDrive::ReadModelCode(int station) {
    // A variant read in doubt leaves the project's as it was.
    const int variant = DriveSession::VariantOf(m_session.Document());
    if (m_session.DecidingReads([&] { return m_session.ReadModelCode(station); })) return true;
    if (CQ730Doc* document = m_session.Document()) document->SetModelVariant(variant);
    return false;
}

bool Q730PageDrive::ReadDriveCode(int station, int& code) {
    return m_session.DecidingReads([&] { return m_session.ReadDriveCode(station, code); });
}

bool Q730PageDrive::Refresh0102(int station) {
    int value = 0;
    if (!m_session.GetParam0102(station, value)) return false;
    // Facts() hands this value on, and Convert1137 compares it with 3000 to choose the scale. A
    // failed read keeps the former value.
    m_session.State().p0102 = value;
    return true;
}

std::string Q730PageDrive::LastError() const {
    return m_session.State().lastError;
}

std::shared_ptr<void> Q730PageDrive::HoldLink() {
    auto command = std::make_shared<CommandWrites>(m_session.Transport());
    // Only a weak reference is kept: the caller owns the command, and it ends when the caller lets
    // go of the returned object. A later call replaces the command remembered here.
    m_command = command;
    return command;
}

bool Q730PageDrive::RefusedBehind(int station, bool show) {
    const std::shared_ptr<CommandWrites> command = m_command.lock();
    // Without a live command there is nothing to ask, and the answer is false, meaning no refusal
    // is known.
    return command && m_session.ToldRefusedBehind(*command, station, show);
}

bool Q730PageDrive::WriteRow(int station, int reg, uint16_t value) {
    // The later refusal is asked about only when the write itself succeeded, so a failed write
    // keeps its own error.
    return m_session.WriteRegister(station, reg, value) && !RefusedBehind(station, true);
}

bool Q730PageDrive::WriteRowPair(int station, int reg, uint32_t value) {
    return m_session.WriteRegisterPair(station, reg, value);
}

bool Q730PageDrive::IsParamAvailable(int code) const {
    return m_session.IsParamAvailable(code);
}

bool Q730PageDrive::WriteGroup(int groupNumber, const GroupTexts& texts, int station,
                               WrittenEntries& written) {
    const GroupWriter writer = WriterOf(groupNumber);
    if (!writer) return m_session.ReportNoProject();
    std::vector<EntryRef> journal;
    // Cleared before each write, so that the report after the transmit names only what this group
    // left out.
    m_session.State().unwrittenParameters.clear();
    m_session.State().unwrittenPumpCardUnread.clear();
    m_session.State().pumpCardUnreadReason.clear();
    // The session holds the address of a local vector from here on. It must be taken back before
    // this method returns, or later writes would be recorded into a dead object.
    m_session.SetWriteJournal(&journal);
    const bool ok = (m_transfer.*writer)(texts, station);
    m_session.SetWriteJournal(nullptr);
    // Done whether or not the write succeeded, so the caller also learns of entries that went out
    // before a stop. The journal names a group by number; the caller gets its index.
    for (const EntryRef& entry : journal) written.emplace_back(GroupIndexOf(entry.group), entry.position);
    // A write that stopped once part of the group went out names what went
    // in, and what may have (its answer lost, not read back).
    std::string& error = m_session.State().lastError;
    if (!ok) {
        // Codes are listed as in doubt only when the fate of the last write is unknown; otherwise
        // the list stays empty. The document is dereferenced here, so a failed write needs an open
        // project.
        const std::vector<std::string> inDoubt = m_session.LastWriteFate() == WriteFate::Unknown
                                                     ? SentCodes(*m_session.Document(), m_session.InDoubt())
                                                     : std::vector<std::string>{};
        // The former error text is an input to the new one, so the assignment must come after the
        // text is built from it.
        error = StoppedGroupText(error, SentCodes(*m_session.Document(), journal), inDoubt);
    }
    // A refusal found here is not shown but left in the last error for the caller.
    return ok && !RefusedBehind(station, false);
}

int Q730PageDrive::Setting(int id) const {
    const int* field = SettingField(m_session.State(), id);
    // An id without a field reads as 0, and SetSetting ignores it, so neither call reports an
    // unknown id.
    return field ? *field : 0;
}

void Q730PageDrive::SetSetting(int id, int value) {
    if (int* field = SettingField(m_session.State(), id)) *field = value;
}

// ---- Document ----

Q730PageDocument::Q730PageDocument(CQ730Doc& document, std::function<void(int)> rowsChanged,
                                   std::function<void(int)> repaint)
    : ListedPageDocument(std::move(rowsChanged), std::move(repaint)), m_document(document) {}

int Q730PageDocument::EntryCount(int groupIndex) const {
    const auto& groups = m_document.Groups();
    // Only this count accepts a bad group index and answers 0. The accessors below use at(), which
    // throws; an index of -1 becomes a huge size_t and is refused the same way.
    if (groupIndex < 0 || static_cast<size_t>(groupIndex) >= groups.size()) return 0;
    return static_cast<int>(groups[size_t(groupIndex)].entries.size());
}

std::string Q730PageDocument::GroupName(int groupIndex) const {
    return m_document.Groups().at(size_t(groupIndex)).name;
}

std::string Q730PageDocument::Code(int groupIndex, int position) const {
    return m_document.Groups().at(size_t(groupIndex)).entries.at(size_t(position)).code;
}

std::string Q730PageDocument::Value(int groupIndex, int position) const {
    return m_document.Groups().at(size_t(groupIndex)).entries.at(size_t(position)).setValue;
}

void Q730PageDocument::StoreValue(int groupIndex, int position, const std::string& text) {
    m_document.Groups().at(size_t(groupIndex)).entries.at(size_t(position)).setValue = text;
}

bool Q730PageDocument::Modified(int groupIndex, int position) const {
    return m_document.IsParamChanged(groupIndex, position);
}

void Q730PageDocument::StoreModified(int groupIndex, int position, bool modified) {
    m_document.SetParamChanged(groupIndex, position, modified);
}

int Q730PageDocument::ParamIndex(int groupNumber, int number) const {
    // The presence test comes first, so a parameter the project lacks gives -1 instead of a
    // lookup.
    return m_document.IsPresent(groupNumber, number) ? m_document.ParamIndex(groupNumber, number) : -1;
}

bool Q730PageDocument::IsParameterPresent(int code) const {
    // Code 2320 splits into group 23 and number 20. Groups above 24 are not looked up in the
    // project and count as present, so 2501 gives true.
    const int group = code / 100;
    return group > 24 || m_document.IsPresent(group, code % 100);
}

void Q730PageDocument::MarkProjectChanged() {
    m_document.SetModifiedFlag(true);
}

}  // namespace q730
