/*
 * Carries register reads and writes from the typed helpers down to one exchange on the transport,
 * and turns the outcome into a value, a message or a closed link. The helpers go through the
 * Exchange functions or SendWriteOne to Send, which keeps the result in m_lastExchange. Failure
 * texts are made from that stored result, so they have to be asked for before the next exchange
 * replaces it. Reads share ReadHelper, whose style decides whether a failure is shown, also closes
 * the link, or only sets the last error. Without a connection, 01-02 comes from the project
 * instead.
 */
#include "q730/link/drive_session.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <vector>

#include "portwire/framing.h"
#include "portwire/serial.h"
#include "q730/document/q730_doc.h"
#include "q730/link/link_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/deciding_reads.h"
#include "shared/link/modbus_exceptions.h"
#include "shared/link/modbus_frames.h"

namespace q730 {

namespace {


// Saturates instead of wrapping when a 64-bit result does not fit an int.
int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

}  // namespace

int TransportErrorString(int kind) {
    return WriteFailureText(kind, kind == ErrTypeCrc       ? kStrCrcError
                                  : kind == ErrTypeTimeout ? kStrTimeout
                                                           : kStrCommError);
}

int TransportErrorString(int kind, const ExchangeResult& failed) {
    // A cause found in the exchange itself wins; 0 means it told nothing more, and the text then
    // follows from `kind` alone.
    if (const int cause = LinkCauseText(kind, failed)) return cause;
    return TransportErrorString(kind);
}

std::string TransportErrorText(int kind, const ExchangeResult& failed) {
    // This case must come first, because its text is composed from the exchange and has no single
    // string number that the line below could load.
    if (kind == ErrTypeUnproven) return RefusedWriteText(failed);
    return LoadString(TransportErrorString(kind, failed));
}

// Only the addresses are kept, so the transport and the state must outlive the session.
DriveSession::DriveSession(CSerial& transport, DriveState& state)
    : m_transport(&transport), m_state(&state) {}

int DriveSession::VariantOf(const CQ730Doc* document) {
    return document ? document->ModelVariant() : 0;
}

// The table is not copied: the caller must set null groups again before its scratch table goes
// away. `variant` counts only while groups are set, since ReadVariant otherwise asks the current
// document.
void DriveSession::SetReadTarget(std::vector<ParamGroup>* groups, int variant) {
    m_readGroups = groups;
    m_readVariant = variant;
}

std::vector<ParamGroup>* DriveSession::ReadGroups() const {
    if (m_readGroups) return m_readGroups;
    CQ730Doc* document = CurrentDocument();
    return document ? &document->Groups() : nullptr;
}

int DriveSession::ReadVariant() const {
    return m_readGroups ? m_readVariant : VariantOf(CurrentDocument());
}

void DriveSession::NoteWritten(int group, int position) {
    if (m_writeJournal) m_writeJournal->push_back({group, position});
}

void DriveSession::NoteInDoubt(int group, std::span<const int> positions) {
    // The list describes one request, so older entries go first. Send also clears it for each
    // register write, which means the entries must be noted after the write they belong to.
    m_inDoubt.clear();
    for (int position : positions) m_inDoubt.push_back({group, position});
}

void DriveSession::NoteRead(int group, int position) {
    if (m_readJournal) m_readJournal->push_back({group, position});
}

bool DriveSession::CheckReply(int kind, int replyFunction, int expectedFunction) {
    // ErrTypeReply only says that a frame came back. An exception reply is such a frame too, with
    // the high bit set in its function code (0x83 for a read with 0x03), so the function has to be
    // compared as well.
    if (kind == ErrTypeReply && replyFunction == expectedFunction) return true;
    m_state->lastError = kind == ErrTypeReply ? LoadString(kStrCommError) : FailureText(kind);
    return false;
}

bool DriveSession::CheckWriteReply(int kind, int replyFunction, int exceptionCode, int expectedFunction) {
    // Differs from CheckReply in this one case: a reply of another function is told by its
    // exception code instead of as a general communication error.
    if (kind == ErrTypeReply && replyFunction != expectedFunction) {
        m_state->lastError = ModbusExceptionText(exceptionCode);
        return false;
    }
    return CheckReply(kind, replyFunction, expectedFunction);
}

int DriveSession::Send(const uint8_t* request, uint32_t length, uint8_t* reply, uint32_t expected) {
    ExchangeResult result;
    // Byte 1 of a Modbus frame is the function code, hence the length test before it is read. Only
    // writes clear the doubtful entries; reads leave them for the caller to inspect.
    if (length >= 2 && (request[1] == kFnWriteRegister || request[1] == kFnWriteRegisters)) m_inDoubt.clear();
    const int kind = SendWriteJudged(*m_transport, request, length, reply, expected, result, m_lastWriteFate);
    // Stored before a possible CloseLink, so the handler called there already finds the result of
    // this exchange in LastExchange.
    m_lastExchange = result;
    // A link the transport found gone stays gone: the program is no longer linked.
    if (result.reason == ExchangeReason::LinkClosed) CloseLink();
    return kind;
}

void DriveSession::CloseLink() {
    // The state is changed before the handler runs, so the handler sees a session that is no
    // longer connected. It can be called twice for one failure: Send closes a link that is gone,
    // and a close-style helper then closes again.
    m_transport->Close();
    m_state->connected = false;
    m_state->tcpLink = false;
    m_state->ladderReload = true;
    if (m_linkClosed) m_linkClosed();
}

RegisterSend DriveSession::Sender() {
    // The returned function captures this session by pointer and must not be kept longer than the
    // session lives.
    return [this](const uint8_t* request, uint32_t length, uint8_t* reply, uint32_t expected) {
        return Send(request, length, reply, expected);
    };
}

int DriveSession::ExchangeRead(int station, uint16_t firstRegister, std::span<uint16_t> values,
                               uint8_t* reply) {
    return ExchangeReadRegisters(Sender(), station, firstRegister, values, reply);
}

int DriveSession::ExchangeWrite(int station, uint16_t firstRegister, std::span<const int64_t> values,
                                uint8_t reply[8]) {
    return ExchangeWriteRegisters(Sender(), station, firstRegister, values, reply);
}

int DriveSession::ExchangeWriteOne(int station, uint16_t reg, uint16_t value, uint8_t reply[8]) {
    return ExchangeWriteRegister(Sender(), station, reg, value, reply);
}

// ---- Register helpers ----

void DriveSession::ShowBoxFailure(int kind, int wrongReplyString) {
    // The last-error text is not touched here, so after a box or close-style failure the reason is
    // found only in the dialog.
    Ui().ShowMessage(kind == ErrTypeReply ? LoadString(wrongReplyString) : FailureText(kind),
                     MessageKind::Error);
}

void DriveSession::CloseAfterFailure() {
    Ui().ShowMessage(LoadString(kStrReadFailed), MessageKind::Error);
    CloseLink();
}

bool DriveSession::ReadHelper(int station, uint16_t reg, std::span<uint16_t> values, FailureStyle style) {
    // Room for the largest read: station, function, byte count and two CRC bytes make 5, plus two
    // per register. `values` must therefore hold no more than kMaxReadRegisters.
    uint8_t reply[5 + 2 * kMaxReadRegisters];
    const int kind = ExchangeRead(station, reg, values, reply);
    if (kind == ErrTypeReply && reply[1] == kFnReadRegisters) return true;
    switch (style) {
        case FailureStyle::Box:
            ShowBoxFailure(kind, kStrReadFailed);
            break;
        case FailureStyle::Close:
            // A drive that stays silent or a connection closed is told as what
            // it is; a wrong answer as one.
            ShowBoxFailure(kind, kStrReadFailed);
            CloseLink();
            break;
        case FailureStyle::Silent:
            CheckReply(kind, reply[1], kFnReadRegisters);
            break;
    }
    return false;
}

bool DriveSession::ReadOne(int station, uint16_t reg, int& value, FailureStyle style) {
    uint16_t word = 0;
    // On failure `value` keeps what the caller had in it. On success it is 0 to 65535, as the word
    // is unsigned and never turns negative.
    if (!ReadHelper(station, reg, {&word, 1}, style)) return false;
    value = word;
    return true;
}

bool DriveSession::ReadRunState(int station, int& running) {
    int word = 0;
    if (!ReadOne(station, 0x2520, word, FailureStyle::Box)) return false;
    // Only bit 0 counts: a word of 6 gives 0, a word of 7 gives 1.
    running = word & 1;
    return true;
}

bool DriveSession::ReadParam0000(int station, int& value) {
    return ReadOne(station, 0x0000, value, FailureStyle::Box);
}

bool DriveSession::ReadParam0100(int station, int& value) {
    return ReadOne(station, 0x0100, value, FailureStyle::Box);
}

bool DriveSession::ReadLockState(int station, int& locked) {
    int word = 0;
    if (!ReadOne(station, 0x0D07, word, FailureStyle::Box)) return false;
    // Exactly 2 means locked; 0, 1 and 3 all give 0. ReadPlcFlag, in contrast, takes any nonzero
    // word as locked.
    locked = word == 2 ? 1 : 0;
    return true;
}

bool DriveSession::ReadPlcFlag(int station, int& locked) {
    int word = 0;
    if (!ReadOne(station, 0xAA03, word, FailureStyle::Box)) return false;
    locked = word != 0 ? 1 : 0;
    return true;
}

bool DriveSession::ReadParam1034(int station) {
    // The register holds the group in its high byte and the number in its low byte: 10-34 is
    // 0x0A22, 11-00 is 0x0B00. The value goes straight into the shared state, which keeps its old
    // value when the read fails.
    return ReadOne(station, 0x0A22, m_state->value1034, FailureStyle::Box);
}

bool DriveSession::ReadParam0002(int station, int& value) {
    return ReadOne(station, 0x0002, value, FailureStyle::Close);
}

bool DriveSession::ReadParam0003(int station, int& value) {
    return ReadOne(station, 0x0003, value, FailureStyle::Close);
}

bool DriveSession::ReadParam0005(int station, int& value) {
    return ReadOne(station, 0x0005, value, FailureStyle::Close);
}

bool DriveSession::ReadParam0006(int station, int& value) {
    return ReadOne(station, 0x0006, value, FailureStyle::Close);
}

bool DriveSession::ReadParam1100(int station, int& value) {
    return ReadOne(station, 0x0B00, value, FailureStyle::Close);
}

bool DriveSession::ReadParam1101(int station, int& value) {
    return ReadOne(station, 0x0B01, value, FailureStyle::Silent);
}

bool DriveSession::GetParam0102(int station, int& value) {
    if (m_state->connected) return ReadOne(station, 0x0102, value, FailureStyle::Silent);
    const CQ730Doc* document = Document();
    const int position = ParamIndex(1, 2);
    if (!document) return ReportNoProject();
    // Both sizes are tested before the entry is touched, as a project may hold a shorter table. A
    // negative position would become a huge size_t and be reported as missing too.
    if (document->Groups().size() < 2 ||
        document->Groups()[1].entries.size() <= static_cast<size_t>(position)) {
        return ReportMissingEntry(1, position);
    }
    const std::string& text = document->Groups()[1].entries[static_cast<size_t>(position)].setValue;
    const std::optional<DecimalNumber> number = ParseDecimal(text);
    const std::optional<int64_t> tenths = number ? ScaleAndTruncate(*number, 1) : std::nullopt;
    // The result has to fit a 16-bit register, as it would when read from the drive. A set value
    // of 60.0 gives 600; text that is no number, a negative value or one above 6553.5 is refused.
    if (!tenths || *tenths < 0 || *tenths > 0xFFFF) {
        m_state->lastError = FillText(LoadString(kStrValueRefused), {text, "01-02"});
        return false;
    }
    value = static_cast<int>(*tenths);
    return true;
}

bool DriveSession::ReadScaledPair(int station, int& upper, int& lower) {
    uint16_t limits[2] = {0, 0};
    uint16_t maximum = 0;
    // One request fetches 00-12 and 00-13 together, from 0x000C and 0x000D. The outputs are
    // assigned only after the second read has worked too, so a failure leaves both unchanged.
    if (!ReadHelper(station, 0x000C, limits, FailureStyle::Silent)) return false;
    if (!ReadHelper(station, 0x0102, {&maximum, 1}, FailureStyle::Silent)) return false;
    // The product is formed in 64 bits because 65535 x 65535 exceeds an int. With limits 110 and
    // 50 and a maximum of 600 the results are 660 and 300; fractions are cut off.
    upper = ClampToInt(int64_t{limits[0]} * maximum / 100);
    lower = ClampToInt(int64_t{limits[1]} * maximum / 100);
    return true;
}

bool DriveSession::ReadDriveFlags(int station, int& flag) {
    flag = 0;
    int a = 0;
    int b = 0;
    int c = 0;
    if (!ReadOne(station, 0x0A03, a, FailureStyle::Silent)) return false;
    if (!ReadOne(station, 0x1807, b, FailureStyle::Silent)) return false;
    // The flag is raised by bit 0 of 0x0A03 together with 0x1807 equal to 1, or by bit 3 of 0x0D0C
    // alone. If the last read fails, the flag from the first two stays although false is returned.
    if ((a & 1) != 0 && b == 1) flag = 1;
    if (!ReadOne(station, 0x0D0C, c, FailureStyle::Silent)) return false;
    if ((c & 8) != 0) flag = 1;
    return true;
}

int DriveSession::SendWriteOne(int station, int reg, int value, uint8_t reply[8]) {
    uint8_t request[8];
    // Callers look at reply[1] even when nothing arrived, so it must hold a defined value that
    // matches no function.
    std::fill(reply, reply + 8, uint8_t{0});
    // Only the low 16 bits travel: -1 is sent as 0xFFFF, 65536 as 0.
    BuildWriteRegisterFrame(static_cast<uint8_t>(station & 0xFF), static_cast<uint16_t>(reg),
                            static_cast<uint16_t>(value & 0xFFFF), request);
    return Send(request, sizeof request, reply, 8);
}

bool DriveSession::WriteRegister(int station, int reg, int value) {
    uint8_t reply[8];
    const int kind = SendWriteOne(station, reg, value, reply);
    return WriteAnswered(kind, reply, kFnWriteRegister, station);
}

bool DriveSession::WriteRegisterPair(int station, int reg, uint32_t value) {
    // High word first: 0x00012345 puts 0x0001 at `reg` and 0x2345 at the next register. Both go in
    // one request, not as two separate writes.
    const int64_t words[] = {static_cast<int64_t>(value >> 16), static_cast<int64_t>(value & 0xFFFF)};
    uint8_t reply[8] = {};
    const int kind = ExchangeWrite(station, static_cast<uint16_t>(reg), words, reply);
    return WriteAnswered(kind, reply, kFnWriteRegisters, station);
}

bool DriveSession::WriteAnswered(int kind, const uint8_t reply[8], uint8_t function, int station) {
    if (kind == ErrTypeReply && reply[1] == function) return true;
    if (kind != ErrTypeReply) {
        m_state->lastError = FailureText(kind);
        Ui().ShowMessage(m_state->lastError, MessageKind::Error);
    } else {
        // In an exception reply byte 2 is the exception code. A reply of any other function is
        // read the same way.
        m_state->lastError = StationExceptionMessage(reply[2], station);
        ShowStationException(reply[2], station);
    }
    return false;
}

bool DriveSession::ToldRefusedBehind(CommandWrites& writes, int station, bool show) {
    const std::optional<CommandWrites::Refusal> refusal = writes.Conclude();
    if (!refusal) return false;
    const uint8_t code = refusal->exceptionCode;
    m_state->lastError =
        code == 0 ? LoadString(FailureString(ErrTypeTimeout)) : StationExceptionMessage(code, station);
    if (!show) return true;
    if (code == 0) {
        Ui().ShowMessage(m_state->lastError, MessageKind::Error);
    } else {
        ShowStationException(code, station);
    }
    return true;
}

bool DriveSession::WriteRegisterChecked(int station, int reg, int value) {
    uint8_t reply[8];
    const int kind = SendWriteOne(station, reg, value, reply);
    // Unlike WriteRegister, a refusal by the drive ends here as the communication error text,
    // without its exception code or station.
    return CheckReply(kind, reply[1], kFnWriteRegister);
}

bool DriveSession::WriteRegisterOrShow(int station, int reg, int value) {
    uint8_t reply[8];
    const int kind = SendWriteOne(station, reg, value, reply);
    if (kind == ErrTypeReply && reply[1] == kFnWriteRegister) return true;
    ShowBoxFailure(kind, kStrReadFailed);
    return false;
}

bool DriveSession::ReadRegister(int station, int reg, int& value) {
    return ReadOne(station, static_cast<uint16_t>(reg), value, FailureStyle::Silent);
}

bool DriveSession::ReadRegisterOrClose(int station, int reg, int& value) {
    return ReadOne(station, static_cast<uint16_t>(reg), value, FailureStyle::Close);
}

bool DriveSession::ReadRegisterOrShow(int station, int reg, int& value) {
    return ReadOne(station, static_cast<uint16_t>(reg), value, FailureStyle::Box);
}

bool DriveSession::DecidingReads(const std::function<bool()>& reads) {
    // `reads` may run twice, so it should overwrite its results and not append to them.
    return DecideBeyondDoubt(*m_transport, reads, [this](const std::string& text) {
        m_state->lastError = text;
        Ui().ShowMessage(text, MessageKind::Error);
    });
}

bool DriveSession::DecidingReadsSilently(const std::function<bool()>& reads) {
    return DecideBeyondDoubt(*m_transport, reads,
                             [this](const std::string& text) { m_state->lastError = text; });
}

// ---- Drive identity ----

bool DriveSession::ReadFirmwareVersion(int station, float& version) {
    uint16_t word = 0;
    uint8_t reply[7];
    const int kind = ExchangeRead(station, 0x0D01, {&word, 1}, reply);
    if (kind != ErrTypeReply || reply[1] != kFnReadRegisters) {
        ShowBoxFailure(kind, kStrCommError);
        return false;
    }
    const bool variant1 = VariantOf(Document()) == 1;
    // The number of digits sets the scale. Without the variant flag 12 is 1.2, 123 is 1.23 and
    // 1234 is 1.234; with it 12 is 0.12 and 123 is 0.123. The flag is taken from the main document
    // as it stands now, so ReadModelCode, which may change it, belongs before this call.
    double scale = 0.001;
    if (word < 100) {
        scale = variant1 ? 0.01 : 0.1;
    } else if (word < 1000) {
        scale = variant1 ? 0.001 : 0.01;
    }
    version = static_cast<float>(word * scale);
    return true;
}

bool DriveSession::ReadModelCode(int station) {
    uint16_t word = 0;
    uint8_t reply[7];
    // This is the series register, not the 0x0D00 that ReadDriveCode reads.
    const int kind = ExchangeRead(station, 0x252F, {&word, 1}, reply);
    if (kind != ErrTypeReply || reply[1] != kFnReadRegisters) {
        ShowBoxFailure(kind, kStrCommError);
        return false;
    }
    // Any other word leaves the flag as it was and still returns true, so true only says that the
    // read worked.
    if (CQ730Doc* document = Document(); document && (word == 0x0400 || word == 0x0420)) {
        document->SetModelVariant(word == 0x0420 ? 1 : 0);
    }
    return true;
}

bool DriveSession::ReadDriveCode(int station, int& code) {
    return ReadOne(station, 0x0D00, code, FailureStyle::Close);
}

bool DriveSession::ReportMissingEntry(int group, int position) {
    char groupText[8];
    // The group is padded to two digits, 1 becoming "01", while the position is written plain.
    std::snprintf(groupText, sizeof groupText, "%02d", group);
    m_state->lastError = FillText(LoadString(kStrEntryMissing), {std::to_string(position), groupText});
    return false;
}

bool DriveSession::ReportNoProject() {
    m_state->lastError = LoadString(kStrNoProject);
    return false;
}

}  // namespace q730
