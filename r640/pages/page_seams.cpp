/*
 * Connects the shared page engine to an R640 link and project: one class talks to the drive, the
 * other reads and stores document entries. Checks and reads that exchange with the drive pass
 * through EachStation, which asks one station or, for a broadcast, the session's stations in turn;
 * ReadAgreed also demands equal values. Row writes go through SendRowWrite, group writes through
 * CParamTransfer with a journal of what went in. Some results wait for later calls: RunningRefusal
 * needs a preceding ReadRunState, while LastError and ReportUnwritten follow WriteGroup.
 * Transport, session, transfer and document are held by reference and must outlive the drive.
 */
#include "r640/pages/page_seams.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "portwire/serial.h"
#include "r640/document/r640_doc.h"
#include "r640/link/drive_session.h"
#include "r640/link/link_texts.h"
#include "r640/link/param_transfer.h"
#include "r640/link/write_stations.h"
#include "r640/pages/page_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/modbus_exceptions.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"
#include "shared/link/write_fate.h"
#include "shared/pages/row_send.h"

namespace r640 {

namespace {

// The pages of group 02 send without the pause of the paced path.
bool SendsDirect(int reg) {
    // A register carries its group in the high byte and its number in the low one: 0x0203 gives 2
    // and goes direct, 0x0103 gives 1 and is paced.
    return (reg >> 8) == 0x02;
}

// The first page of group 03 calls a reply that is no echo a communication error.
bool EchoFaultIsCommError(int reg) {
    // Covers 03-00 to 03-11, both ends included. WriteRow asks this too, so the wording and the
    // kind of message box change together.
    return reg >= 0x0300 && reg <= 0x030B;
}

// A failed row write in the words of the R640's texts.
constexpr RowSendTexts kRowSendTexts{.station = kStrStation,
                                     .crc = kStrCrcParity,
                                     .timeout = kStrTimeOut,
                                     .comm = kStrCommunication,
                                     .exceptions = kR640Exceptions,
                                     .echoFaultIsCommError = EchoFaultIsCommError};

PageFacts FactsOf(bool linked, int modelCode, float firmware) {
    PageFacts facts;
    facts.connected = linked;
    facts.modelCode = modelCode;
    facts.variant = FamilyOf(modelCode) == 2 ? 1 : 0;
    facts.firmware = firmware;
    return facts;
}

}  // namespace

FactsDrive R640FactsDrive(const CR640Doc& project) {
    FactsDrive drive(FactsOf(false, project.Project().m_nModelCode, project.m_fFirmwareVersion));
    drive.SetSetting(kSetting0002, LinkFields().m_nRunSource);
    return drive;
}

R640PageDrive::R640PageDrive(CTransportHolder& transport, DriveSession& session, CParamTransfer& transfer,
                             CR640Doc& document, PageLinkHooks hooks)
    : m_transport(transport),
      m_session(session),
      m_helpers(transport, session.Fields()),
      m_transfer(transfer),
      m_document(document),
      m_hooks(std::move(hooks)) {
    // Reads the member, not the parameter: `hooks` was moved from in the initializer list.
    m_helpers.SetLineFailureNote(m_hooks.lineFailureNote);
}

R640PageDrive& R640DriveOf(PageDrive& drive) {
    // The reference form of dynamic_cast throws std::bad_cast for any other kind of drive; there
    // is no null result to test.
    return dynamic_cast<R640PageDrive&>(drive);
}

PageFacts R640PageDrive::Facts() const {
    const LinkFields& fields = m_session.Fields();
    // Link state and model come from the session, but the firmware comes from the document, where
    // ReadFirmware puts it.
    return FactsOf(fields.m_bLinked != 0, fields.m_nModelCode, m_document.m_fFirmwareVersion);
}

bool R640PageDrive::SelectStation(int& station) {
    // The link may have gone since the dialog opened: a write needs it now.
    if (m_session.Fields().m_bLinked == 0) {
        Ui().ShowMessage(LoadString(kStrNotConnected), MessageKind::Warning);
        return false;
    }
    if (m_hooks.selectStation) return m_hooks.selectStation(station);
    station = m_session.Fields().m_nStation;
    return true;
}

// ---- Station 0 ----

std::vector<int> R640PageDrive::AskedStations(int station) const {
    if (station != kBroadcastStation) return {station};
    return m_session.Fields().m_stations;
}

void R640PageDrive::ShowNamed(const std::string& text, int kind) const {
    // The prefix appears only while EachStation has a broadcast's station set; for a single
    // station m_namedStation is -1 and the text stands alone.
    const std::string prefix =
        m_namedStation >= 0 ? FormatString(kStrStation, m_namedStation) : std::string();
    Ui().ShowMessage(WithLineFailureNote(prefix + text, kind, m_hooks.lineFailureNote), MessageKind::Error);
}

template <typename Check>
bool R640PageDrive::EachStation(int station, Check check) {
    // A single station is checked without naming it. A broadcast stops at the first station that
    // fails; with an empty station list it returns true without running `check`, so outputs keep
    // the caller's initial values.
    if (station != kBroadcastStation) return check(station);
    // AskedStations returns a copy, so the loop stays valid even if the session's list changes
    // during a check.
    for (int asked : AskedStations(station)) {
        m_namedStation = asked;
        m_helpers.NameStation(true);
        const bool passed = check(asked);
        // Both names are reset before the result is looked at, so the early return below cannot
        // leave a station prefix on later messages.
        m_namedStation = -1;
        m_helpers.NameStation(false);
        if (!passed) return false;
    }
    return true;
}

template <typename T, typename Read>
bool R640PageDrive::ReadAgreed(int station, const std::string& code, T& value, Read read) {
    // Each reading is compared with the first one. If stations 1, 2 and 3 give 5, 5 and 7, station
    // 3 fails and the message names 3, the code and 1. `value` then still holds 5, so callers may
    // use it only after true.
    std::optional<T> first;
    int firstStation = 0;
    return EachStation(station, [&](int asked) {
        T reading{};
        if (!read(asked, reading)) return false;
        if (first && !(reading == *first)) {
            Ui().ShowMessage(FillText(LoadString(kStrStationsDiffer),
                                      {std::to_string(asked), code, std::to_string(firstStation)}),
                             MessageKind::Warning);
            return false;
        }
        if (!first) {
            first = reading;
            firstStation = asked;
        }
        value = reading;
        return true;
    });
}

// ---- Checks before a row write ----

bool R640PageDrive::Unlock(int station) {
    return EachStation(station, [this](int asked) { return UnlockOne(asked); });
}

bool R640PageDrive::UnlockOne(int station) {
    bool locked = false;
    // `locked` counts only once Decide has succeeded; a failed read ends the check as a refusal,
    // not as an unlocked drive.
    if (!m_helpers.Decide(station, [&] { return m_helpers.ReadLockState(station, locked); })) return false;
    if (!locked) return true;
    // This text names the station itself, so it does not go through ShowNamed, which would name it
    // twice in a broadcast.
    Ui().ShowMessage(FormatString(kStrStationLocked, station), MessageKind::Warning);
    return false;
}

bool R640PageDrive::ReadControlMode(int, int& mode) {
    // Succeeds with mode 0 without any exchange.
    mode = 0;
    return true;
}

bool R640PageDrive::ReadRegister(int station, int reg, int& value) {
    // The split gives the code for the message about differing stations: 0x0105 becomes group 1,
    // number 5. Decide wraps each station's read separately, inside the comparison.
    return ReadAgreed(station, ParamCodeText(reg >> 8, reg & 0xFF), value, [this, reg](int asked, int& read) {
        return m_helpers.Decide(asked, [&] { return ReadRegisterOne(asked, reg, read); });
    });
}

bool R640PageDrive::ReadRegisterOne(int station, int reg, int& value) {
    switch (reg) {
        case 0x0002:
            return m_helpers.ReadParam0002(station, value);
        case 0x0003:
            return m_helpers.ReadParam0003(station, value);
        case 0x0005:
            return m_helpers.ReadParam0005(station, value);
        case 0x0006:
            return m_helpers.ReadParam0006(station, value);
        case 0x0100: {
            // 01-00 directly; a reply that is no read shows the station's exception text.
            uint16_t word = 0;
            uint8_t reply[8] = {};
            const int kind = m_session.ExchangeRead(station, 0x0100, {&word, 1}, reply);
            // A valid Modbus read echoes function 0x03. An exception reply has the high bit set
            // (0x83) and carries its exception code in the third byte, which the branch below
            // passes on.
            if (kind == ErrTypeReply && reply[1] == 0x03) {
                value = word;
                return true;
            }
            if (kind == ErrTypeReply) {
                ShowStationException(reply[2], station, kR640Exceptions);
            } else {
                ShowNamed(TransportFailureText(kind), kind);
            }
            return false;
        }
        default:
            if (m_session.ReadParamWord(station, static_cast<uint16_t>(reg), value)) return true;
            // ReadParamWord returns only a bool, so the failure kind is fetched from the session's
            // last exchange; another exchange in between would replace it.
            ShowNamed(LoadString(kStrCommunication), m_session.LastExchange().errType);
            return false;
    }
}

bool R640PageDrive::ReadRunState(int station, bool& running) {
    // Cleared first so that a failed read cannot leave stations of an earlier one for
    // RunningRefusal.
    m_runningStations.clear();
    const bool read = EachStation(station, [this](int asked) {
        bool runs = false;
        if (!m_helpers.Decide(asked, [&] { return m_helpers.ReadRunState(asked, runs); })) return false;
        // A running station does not end the loop; only a failed read does. With 1 and 3 running
        // out of 1, 2 and 3, the list ends as 1 and 3, and the refusal can name both.
        if (runs) m_runningStations.push_back(asked);
        return true;
    });
    running = !m_runningStations.empty();
    return read;
}

std::string R640PageDrive::RunningRefusal(int station, const std::string& text) const {
    // Only a broadcast gets the station list in front, taken from the last ReadRunState; a single
    // station's text is returned unchanged.
    if (station != kBroadcastStation || m_runningStations.empty()) return text;
    return FormatStations(kStrStation, m_runningStations) + text;
}

bool R640PageDrive::ReadFirmware(int station) {
    float version = 0.0f;
    if (!ReadAgreed(station, ParamCodeText(13, 1), version, [this](int asked, float& read) {
            return m_helpers.Decide(asked, [&] { return m_helpers.ReadFirmwareVersion(asked, read); });
        }))
        return false;
    // Reached only when the asked stations agree. Document and session are set together, since
    // Facts takes the version from the document.
    m_document.m_fFirmwareVersion = version;
    m_session.SetFirmware(version);
    return true;
}

bool R640PageDrive::ReadModelCode(int) {
    return true;
}

bool R640PageDrive::ReadDriveCode(int, int& code) {
    // Answered from the model code the link already holds, without an exchange.
    code = m_session.Fields().m_nModelCode;
    return true;
}

bool R640PageDrive::Refresh0102(int) {
    return true;
}

std::string R640PageDrive::LastError() const {
    // The text of a failed group write goes before the session's error and stays in force until
    // the next WriteGroup clears it.
    return m_groupFailure.empty() ? m_session.Fields().m_strLastError : m_groupFailure;
}

std::shared_ptr<void> R640PageDrive::HoldLink() {
    // Without the hook the result is null and nothing is held.
    return m_hooks.holdLink ? m_hooks.holdLink() : nullptr;
}

bool R640PageDrive::ReadRunSource(int station) {
    int value = 0;
    // Calls the helper directly, whereas ReadRegister wraps the same read of 00-02 in Decide.
    if (!ReadAgreed(station, ParamCodeText(0, 2), value,
                    [this](int asked, int& read) { return m_helpers.ReadParam0002(asked, read); }))
        return false;
    // Stored only after agreement; Setting(kSetting0002) returns this same field.
    m_session.Fields().m_nRunSource = value;
    return true;
}

bool R640PageDrive::ReadParamText(int station, int number, int& value, bool wrongReplyIsCommError) {
    return ReadAgreed(station, ParamCodeText(number >> 8, number & 0xFF), value, [&](int asked, int& read) {
        return ReadParamTextOne(asked, number, read, wrongReplyIsCommError);
    });
}

bool R640PageDrive::ReadParamTextOne(int station, int number, int& value, bool wrongReplyIsCommError) {
    uint8_t request[8];
    BuildReadRegistersFrame(static_cast<uint8_t>(station & 0xFF), static_cast<uint16_t>(number), 1, request);
    uint8_t reply[8] = {};
    // A Modbus RTU reply for one register has 7 bytes: station, function, byte count, two data
    // bytes and two of CRC.
    const int kind = m_transport.SendPaced(request, sizeof request, reply, 7);
    if (kind == ErrTypeReply && reply[1] == 0x03) {
        // The register arrives high byte first: 0x01 and 0xF4 give 1 * 256 + 244 = 500.
        value = reply[3] * 256 + reply[4];
        return true;
    }
    // With `wrongReplyIsCommError` set, such a reply matches neither this branch nor the CRC and
    // timeout one, and so ends in the communication error below.
    if (kind == ErrTypeReply && !wrongReplyIsCommError) {
        ShowStationException(reply[2], station, kR640Exceptions);
    } else if (kind == ErrTypeCrc || kind == ErrTypeTimeout) {
        ShowNamed(LoadString(kind == ErrTypeCrc ? kStrCrcParity : kStrTimeOut), kind);
    } else {
        // Any other failure of the exchange is still a failure the user is told of.
        ShowNamed(LoadString(kStrCommunication), kind);
    }
    return false;
}

bool R640PageDrive::WriteRow(int station, int reg, uint16_t value) {
    const RowSendResult result =
        SendRowWrite(m_transport, station, static_cast<uint16_t>(reg), value,
                     SendsDirect(reg) ? SendPath::Direct : SendPath::Paced, m_hooks.pause);
    if (result.Succeeded()) return true;
    const std::string text = RowSendMessage(result, station, reg, kRowSendTexts);
    // An answer from the station is shown without the error kind, except for 0x0300 to 0x030B:
    // there it counts as a communication error and falls to the branches below.
    if (result.kind == ErrTypeReply && !EchoFaultIsCommError(reg)) {
        Ui().ShowMessage(text);  // the station's exception text, as every exception reply shows it
    } else if (station == kBroadcastStation) {
        // A broadcast failure is shown without asking lineFailureNote, so it starts no check of
        // the linked stations.
        Ui().ShowMessage(text, MessageKind::Error);
    } else {
        // Results beyond the transport's own end the press with a message too.
        Ui().ShowMessage(WithLineFailureNote(text, result.kind, m_hooks.lineFailureNote), MessageKind::Error);
    }
    return false;
}

bool R640PageDrive::WriteRowPair(int, int, uint32_t) {
    // Reports failure without sending anything or showing a message.
    return false;
}

bool R640PageDrive::IsParamAvailable(int) const {
    return true;
}

bool R640PageDrive::WriteGroup(int groupNumber, const GroupTexts& texts, int station,
                               WrittenEntries& written) {
    std::vector<std::pair<int, int>> journal;
    // The session keeps a pointer to this local vector, so it must be set back to null before the
    // function returns; otherwise later writes would go to a dead object.
    m_session.SetWriteJournal(&journal);
    m_groupFailure.clear();
    // Group 13 has a page writer of its own; other groups share the general one.
    const bool ok = groupNumber == 13 ? m_transfer.WriteGroup13Page(texts, station)
                                      : m_transfer.WriteGroup(groupNumber, texts, station);
    m_session.SetWriteJournal(nullptr);
    // Appended on failure as well, so the caller learns of entries that went in before the stop.
    // What `written` already held is kept.
    for (const auto& entry : journal) written.push_back(entry);
    // Emptied before the result is tested, so after a failed write ReportUnwritten shows nothing
    // left from an earlier one.
    m_unwritten.clear();
    if (ok) {
        m_transfer.NoteUnsent(groupNumber, texts, journal, m_document.Groups(), m_unwritten, true);
        return true;
    }
    // Only stored here, not shown; LastError hands it to the caller.
    m_groupFailure = WithLineFailureNote(StoppedGroupText(groupNumber, texts, journal),
                                         m_session.LastExchange().errType, m_hooks.lineFailureNote);
    return false;
}

// A group that stopped part-way says what went in and what was left: a
// refusal once part of it went out as every refusal does, any other failure
// with what went in, what may have (the drive's answer to it lost and not
// read back) and the rest of the group's entries that were not sent. A group
// that stopped on a lost drive says so with the stations then dropped.
std::string R640PageDrive::StoppedGroupText(int groupNumber, const GroupTexts& texts,
                                            const std::vector<std::pair<int, int>>& journal) const {
    // Turns (group, position) pairs into codes by taking the first five characters of the entry
    // text, such as "03-05". Both numbers index the document directly, without a bounds check.
    const auto codesOf = [this](const std::vector<std::pair<int, int>>& entries) {
        std::vector<std::string> codes;
        for (const auto& [group, position] : entries) {
            codes.push_back(m_document.Groups()[static_cast<size_t>(group)]
                                .m_entries[static_cast<size_t>(position)]
                                .m_strText.substr(0, 5));
        }
        return codes;
    };
    const std::string& error = m_session.Fields().m_strLastError;
    const std::vector<std::string> wentOut = codesOf(journal);
    const std::string refused = StoppedWriteText(error, wentOut);
    // A changed text means StoppedWriteText has already worded the whole message; an unchanged one
    // means the account must be built below.
    if (refused != error) return refused;
    // The session's doubtful entries count only while the fate of the last write is unknown;
    // otherwise the list stays empty.
    const std::vector<std::string> inDoubt = m_session.LastWriteFate() == WriteFate::Unknown
                                                 ? codesOf(m_session.InDoubt())
                                                 : std::vector<std::string>{};
    // Nothing went in and nothing is in doubt, so the plain error says it all.
    if (wentOut.empty() && inDoubt.empty()) return error;
    std::vector<std::string> unsent;
    m_transfer.NoteUnsent(groupNumber, texts, journal, m_document.Groups(), unsent, true);
    std::vector<std::string> left;
    for (const std::string& code : unsent) {
        // Keeps a code from being listed both as doubtful and as not sent: with 03-05 in doubt and
        // 03-05 and 03-06 noted as unsent, only 03-06 is left.
        if (std::find(inDoubt.begin(), inDoubt.end(), code) == inDoubt.end()) left.push_back(code);
    }
    return error + "\n" + StoppedWriteAccount(wentOut, inDoubt, left, false);
}

void R640PageDrive::ReportUnwritten() const {
    if (!m_unwritten.empty()) Ui().ShowMessage(UnwrittenParametersText(m_unwritten), MessageKind::Warning);
}

int R640PageDrive::Setting(int id) const {
    // Only the run source is kept; other ids read as 0, and SetSetting ignores them.
    return id == kSetting0002 ? m_session.Fields().m_nRunSource : 0;
}

void R640PageDrive::SetSetting(int id, int value) {
    if (id == kSetting0002) m_session.Fields().m_nRunSource = value;
}

// ---- Document ----

R640PageDocument::R640PageDocument(CR640Doc& document, std::function<void(int)> rowsChanged,
                                   std::function<void(int)> repaint)
    : ListedPageDocument(std::move(rowsChanged), std::move(repaint)), m_document(document) {}

int R640PageDocument::EntryCount(int groupIndex) const {
    const auto& groups = m_document.Groups();
    // An index outside the groups counts as an empty group, so ParamIndex finds nothing there. The
    // accessors below use at() instead and throw std::out_of_range.
    if (groupIndex < 0 || static_cast<size_t>(groupIndex) >= groups.size()) return 0;
    return static_cast<int>(groups[size_t(groupIndex)].m_entries.size());
}

std::string R640PageDocument::GroupName(int groupIndex) const {
    return m_document.Groups().at(size_t(groupIndex)).m_strName;
}

std::string R640PageDocument::Code(int groupIndex, int position) const {
    return m_document.Groups().at(size_t(groupIndex)).m_entries.at(size_t(position)).m_strText;
}

std::string R640PageDocument::Value(int groupIndex, int position) const {
    return m_document.Groups().at(size_t(groupIndex)).m_entries.at(size_t(position)).m_strSet;
}

void R640PageDocument::StoreValue(int groupIndex, int position, const std::string& text) {
    m_document.Groups().at(size_t(groupIndex)).m_entries.at(size_t(position)).m_strSet = text;
}

bool R640PageDocument::Modified(int groupIndex, int position) const {
    // The flags lie in one flat array with 100 places a group: group 3, position 5 is 305. A
    // position of 100 or more would land in the next group's places.
    return m_document.m_paramChanged.at(size_t(groupIndex * 100 + position)) != 0;
}

void R640PageDocument::StoreModified(int groupIndex, int position, bool modified) {
    m_document.m_paramChanged.at(size_t(groupIndex * 100 + position)) = modified ? 1 : 0;
}

// Entries are bound by position; a code is found by the code its entry text starts with.
int R640PageDocument::ParamIndex(int groupNumber, int number) const {
    // Two two-digit numbers make five characters plus the terminator, as in "03-05". The group
    // number also serves as the group's index.
    char code[8];
    std::snprintf(code, sizeof code, "%02d-%02d", groupNumber, number);
    const int count = EntryCount(groupNumber);
    for (int position = 0; position < count; ++position) {
        // rfind with position 0 tests only the start of the text, so a code quoted later in an
        // entry does not match.
        if (Code(groupNumber, position).rfind(code, 0) == 0) return position;
    }
    return -1;
}

bool R640PageDocument::IsParameterPresent(int code) const {
    // Codes here are decimal, unlike registers: 305 means 03-05, while register 0x0305 splits by
    // bytes.
    return ParamIndex(code / 100, code % 100) >= 0;
}

void R640PageDocument::MarkProjectChanged() {
    m_document.SetModifiedFlag(true);
}

}  // namespace r640
