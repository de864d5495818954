/*
 * Moves a ladder program between the document and the drive's PLC, and starts the PLC. Sending
 * goes from the password to the checked register image, the user's consent and the stop of a
 * running PLC, and only then to the download command and the image. Reading decodes the lines into
 * a scratch program first, because they decide which function-block records are fetched; a
 * separate step copies the scratch into the document. ReadWord, WriteWord and ReadData show their
 * own failures, while DownloadPlcProgram leaves its text in the drive state's lastError for the
 * caller to show.
 */
#include "q730/link/ladder_transfer.h"

#include <algorithm>
#include <cstdio>

#include "portwire/exchange.h"
#include "portwire/framing.h"
#include "q730/document/q730_doc.h"
#include "q730/ladder/ladder_checks.h"
#include "q730/ladder/ladder_lines.h"
#include "q730/ladder/operand_text.h"
#include "q730/link/drive_command_strings.h"
#include "q730/link/drive_session.h"
#include "q730/link/ladder_link_strings.h"
#include "q730/link/link_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/link/modbus_exceptions.h"
#include "shared/link/write_fate.h"

namespace q730 {

namespace {

// Firmware below this is not asked for its lock flag; 1.5 itself is.
constexpr float kLockedFirmware = 1.5f;

void ShowError(const std::string& text) {
    Ui().ShowMessage(text, MessageKind::Error);
}

// The typed password as a register value; none when it is no number up to 65535.
std::optional<uint16_t> PasswordValue(const std::string& typed) {
    // Five digits at most keep std::stol within range, and the digit test turns away signs and
    // blanks, which it would otherwise accept. "65535" passes, "65536" falls to the check below.
    if (typed.empty() || typed.size() > 5 ||
        !std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const long value = std::stol(typed);
    return value <= 0xFFFF ? std::optional<uint16_t>(static_cast<uint16_t>(value)) : std::nullopt;
}

// Reads one register; shows what the link found of a failed exchange, or
// 61593 for a wrong reply.
bool ReadWord(DriveSession& session, int station, uint16_t reg, int& value) {
    uint16_t word = 0;
    // A one-register read answers with 7 bytes: station, function, byte count, two data bytes and
    // two CRC bytes.
    uint8_t reply[7];
    const int kind = session.ExchangeRead(station, reg, {&word, 1}, reply);
    if (kind != ErrTypeReply) {
        ShowError(session.FailureText(kind));
        return false;
    }
    // ErrTypeReply says only that an answer came. An exception answer carries the function code
    // with 0x80 added, so it is caught here and `value` stays as it was.
    if (reply[1] != kFnReadRegisters) {
        ShowError(LoadString(kStrReadFailed));
        return false;
    }
    value = word;
    return true;
}

// 61593 for a failed exchange, unless the link found its cause (a busy
// line, another device heard, the connection closed).
std::string ReadFailedText(const DriveSession& session, int kind) {
    const int cause = LinkCauseText(kind, session.LastExchange());
    return LoadString(cause ? cause : kStrReadFailed);
}

// Writes one register; a failure shows what the link found of the exchange, or 61593.
bool WriteWord(DriveSession& session, int station, uint16_t reg, uint16_t value, bool transportAsReadFailed,
               const std::string& afterText = {}) {
    uint8_t reply[8];
    const int kind = session.ExchangeWriteOne(station, reg, value, reply);
    // Success needs both an answer and the plain write function code in it.
    if (kind == ErrTypeReply && reply[1] == kFnWriteRegister) return true;
    // An answer with the wrong function code takes the read-failed text in either case; the flag
    // matters only when no proper answer came.
    const std::string text = kind == ErrTypeReply || transportAsReadFailed ? ReadFailedText(session, kind)
                                                                           : session.FailureText(kind);
    ShowError(text + afterText);
    return false;
}

std::string StoppedNote(bool stopped) {
    // Starts with a line break so that it can be added straight to an error text, and is empty
    // when the PLC was not stopped.
    return stopped ? "\n" + LoadString(kStrPlcLeftStopped) : std::string();
}

// The checks of the program before anything is sent: duplicate block coils,
// elements the image cannot carry, records that name what the drive does not know.
bool BuildCheckedImage(const LadderProgram& program, std::vector<ImageWrite>& image) {
    // A failed program check returns with no further message from here; the two later checks share
    // the one below, filled with what they found.
    if (!CheckLadderProgram(program)) return false;
    std::string problem;
    if (const std::optional<BadElement> bad = FindBadElement(program)) {
        problem = FillText(LoadString(kStrElementOfLine), {std::to_string(bad->displayLine + 1), bad->text});
    } else if (BuildLadderImage(program, image, &problem)) {
        return true;
    }
    ShowError(FillText(LoadString(kStrCannotSend), {problem}));
    return false;
}

// Both questions come before the write, so a No leaves the PLC running. `plcWasRunning` is set
// only once the stop has been answered properly, and stays set if a later step fails.
bool StopRunningPlc(DriveSession& session, int station, bool running, bool& plcWasRunning) {
    if (running && !Ui().AskYesNo(LoadString(kStrStopPlcForDownload), true)) return false;
    if (!Ui().AskYesNo(LoadString(kStrConfirmWrite), true)) return false;
    if (!running) return true;
    if (!WriteWord(session, station, kRegPlcRun, 0, false)) return false;
    plcWasRunning = true;
    return true;
}

}  // namespace

// True means the program may be accessed: old firmware, no lock, or a password the drive took. A
// missing prompt or a cancelled one gives false without a message.
bool EnterPlcPassword(DriveSession& session, int station, const PlcPasswordPrompt& askPassword) {
    if (session.State().firmware < kLockedFirmware) return true;
    int locked = 0;
    // Read through DecidingReads, like the run state before a download, because the result decides
    // whether a write follows.
    if (!session.DecidingReads([&] { return session.ReadPlcFlag(station, locked); })) return false;
    if (!locked) return true;
    const std::optional<std::string> typed = askPassword ? askPassword() : std::nullopt;
    if (!typed) return false;
    const std::optional<uint16_t> password = PasswordValue(*typed);
    if (!password) {
        ShowError(LoadString(kStrPasswordRange));
        return false;
    }
    uint8_t reply[8];
    const int kind = session.ExchangeWriteOne(station, kRegPlcPassword, *password, reply);
    if (kind != ErrTypeReply) {
        ShowError(session.FailureText(kind));
        return false;
    }
    if (reply[1] == kFnWriteRegister) return true;
    // Drives refuse a wrong password with exception 3 or with 0x55 in that place.
    const bool refused = reply[1] == (kFnWriteRegister | 0x80) && (reply[2] == 0x03 || reply[2] == 0x55);
    ShowError(LoadString(refused ? kStrPasswordRefused : kStrReadFailed));
    return false;
}

// The order protects the drive: the image is built and checked before the PLC is stopped, so a
// program that cannot be sent does not interrupt a running one.
bool DownloadPlcProgramSteps(DriveSession& session, int station, const PlcPasswordPrompt& askPassword,
                             bool& plcWasRunning) {
    CQ730Doc* document = session.Document();
    if (!document) {
        ShowError(LoadString(kStrNoProject));
        return false;
    }
    if (!EnterPlcPassword(session, station, askPassword)) return false;
    std::vector<ImageWrite> image;
    if (!BuildCheckedImage(document->Ladder(), image)) return false;
    int running = 0;
    if (!session.DecidingReads([&] { return ReadWord(session, station, kRegPlcRun, running); })) return false;
    const bool stopping = running == 1;
    if (!StopRunningPlc(session, station, stopping, plcWasRunning)) return false;
    // From here on a failure may leave the PLC stopped, so the error texts carry the note when
    // this call stopped it.
    if (!WriteWord(session, station, kRegPlcDownload, 1, true, StoppedNote(stopping))) return false;
    if (DownloadPlcProgram(session, station, image)) return true;
    // A position of -1 ends the progress display before the error is shown.
    Ui().ReportProgress({}, -1, 0);
    ShowError(session.State().lastError + StoppedNote(stopping));
    return false;
}

// Stops at the first write that fails; the writes before it stay in the drive. An empty image
// counts as sent.
bool DownloadPlcProgram(DriveSession& session, int station, const std::vector<ImageWrite>& image) {
    DriveState& state = session.State();
    for (const ImageWrite& write : image) {
        Ui().ReportProgress(LoadString(write.progressText), write.position, write.total);
        const std::vector<int64_t> values(write.words.begin(), write.words.end());
        uint8_t reply[8];
        const int kind = session.ExchangeWrite(station, write.first, values, reply);
        if (kind == ErrTypeReply && reply[1] == kFnWriteRegisters) continue;
        // Three causes: no proper answer, an exception whose code is in byte 2, or some other
        // function code.
        const std::string why = kind != ErrTypeReply                ? session.FailureText(kind)
                                : reply[1] == (kFnWriteRegisters | 0x80) ? ModbusExceptionText(reply[2])
                                                                    : LoadString(kStrCommError);
        state.lastError =
            FillText(LoadString(kStrWriteStoppedAt), {std::to_string(station), write.what, why});
        return false;
    }
    // Cleared only after the last write, so a broken download leaves the flag as it was.
    state.ladderReload = false;
    return true;
}

namespace {

// Reads registers into data bytes; shows 61593 on any failure whose cause
// the link did not find.
bool ReadData(DriveSession& session, int station, uint16_t first, int count, std::vector<uint8_t>& data) {
    std::vector<uint16_t> words(static_cast<size_t>(count));
    // Five bytes of frame around two for each register. `data` is replaced only after a good
    // answer.
    std::vector<uint8_t> reply(5 + 2 * words.size());
    const int kind = session.ExchangeRead(station, first, words, reply.data());
    if (kind != ErrTypeReply || reply[1] != kFnReadRegisters) {
        ShowError(ReadFailedText(session, kind));
        return false;
    }
    data = BytesOf(words);
    return true;
}

// Always gives false, so that a caller can show the reason and leave in one statement.
bool RefuseProgramRead(const std::string& what) {
    ShowError(FillText(LoadString(kStrCannotReadProgram), {what}));
    return false;
}

bool ReadLines(DriveSession& session, int station, LadderProgram& scratch) {
    auto text = scratch.Range(LadderProgram::LineRecordsStart, LadderProgram::LineRegionSize);
    auto map = scratch.Range(LadderProgram::LinkMapStart, LadderProgram::LineRegionSize);
    // Both regions are emptied first, so nothing the scratch held before can remain in places the
    // decoders do not write.
    std::fill(text.begin(), text.end(), uint8_t{0});
    std::fill(map.begin(), map.end(), uint8_t{0});
    for (int k = 0; k < kLineBlockCount; ++k) {
        Ui().ReportProgress(LoadString(kStrReadingLines), k, kLineBlockCount);
        std::vector<uint8_t> data;
        if (!ReadData(session, station, static_cast<uint16_t>(kRegLineBlocks + kLineBlockRegisters * k),
                      kLineBlockRegisters, data)) {
            return false;
        }
        LineBlockImage image;
        std::copy(data.begin(), data.end(), image.begin());
        if (!DecodeLineBlock(image, scratch, 4 * k))
            return RefuseProgramRead(FillText(LoadString(kStrLineBlock), {std::to_string(k + 1)}));
        for (int c = 0; c < 3; ++c)
            DecodeLinkNibble(scratch, static_cast<uint8_t>(image[16 + static_cast<size_t>(c)] >> 4), 4 * k,
                             c);
    }
    return true;
}

bool ReadBlocks(DriveSession& session, int station, LadderProgram& scratch) {
    int mask = 0;
    // Works from the lines just decoded, so ReadLines must have run on the same scratch. Records
    // of unused blocks are not fetched and keep the scratch's bytes.
    const UsedBlocks used = MarkUsedBlocks(scratch);
    std::vector<uint8_t> data;
    if (!ReadData(session, station, kRegTimerMask, 1, data)) return false;
    // The low byte of the register, with one bit for each timer.
    mask = data[1];
    for (const BlockTable& table : BlockTables()) {
        for (int n = 1; n <= table.count; ++n) {
            if (!IsBlockUsed(used, table.kind, n)) continue;
            Ui().ReportProgress(LoadString(table.uploadText), n - 1, table.count);
            // Timer 3 is read from 0xA200 + 5 * 2 = 0xA20A.
            const auto first = static_cast<uint16_t>(table.firstRegister + table.stride * (n - 1));
            if (!ReadData(session, station, first, table.readCount, data)) return false;
            // Timer 3 has bit 2 of the mask; the other kinds have no such bit and get false.
            const bool maskBit = table.kind == BlockKind::Timer && ((mask >> (n - 1)) & 1);
            if (!DecodeBlock(table.kind, data, maskBit,
                             scratch.Range(RecordStart(table, n), table.recordSize))) {
                return RefuseProgramRead(HexNamed(table.name, n));
            }
        }
    }
    return true;
}

}  // namespace

bool ReadPlcProgram(DriveSession& session, int station, const PlcPasswordPrompt& askPassword,
                    LadderProgram& scratch) {
    if (!EnterPlcPassword(session, station, askPassword)) return false;
    // On a failure the scratch may be partly filled and must not be taken over; the document has
    // not been touched.
    if (ReadLines(session, station, scratch) && ReadBlocks(session, station, scratch)) return true;
    Ui().ReportProgress({}, -1, 0);
    return false;
}

// Needs a session with a document, and a scratch from a ReadPlcProgram that returned true.
void TakePlcProgram(DriveSession& session, const LadderProgram& scratch) {
    CQ730Doc& document = *session.Document();
    document.Ladder() = scratch;
    if (session.State().ladderReload) {
        document.Notes().RemoveAll();
        ClearProgram(document);
    }
}

// Writes 1 to the same register that StopRunningPlc sets to 0.
bool StartDrivePlc(DriveSession& session, int station) {
    return session.WriteRegisterChecked(station, kRegPlcRun, 1);
}

}  // namespace q730
