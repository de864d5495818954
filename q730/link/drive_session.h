// The link to the drives as the main frame holds it: the transport, the drive
// state and the open documents, with the reply checks, the register helpers,
// the drive identity reads and the parameter rules that every drive exchange
// and every transfer routine goes through. The wx main frame owns one and
// forwards to it; headless code and tests use it directly.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "portwire/command_writes.h"
#include "portwire/exchange.h"
#include "portwire/serial.h"
#include "q730/document/param_types.h"
#include "q730/link/drive_state.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/write_fate.h"

class CSerial;

namespace q730 {

class CQ730Doc;

// An entry of the project: group number and entry position.
struct EntryRef {
    int group = 0;
    int position = 0;
    bool operator==(const EntryRef&) const = default;
};

// The text (string number) of a transport failure of result `kind`: CRC
// error, time-out, or communication error.
int TransportErrorString(int kind);
// The same of the exchange that failed so, which may tell more: a connection
// the other end closed, or another device on the line (LineTroubleText).
int TransportErrorString(int kind, const ExchangeResult& failed);
// Its text; a write the link refused for reads in doubt also says whether
// another device was heard while they were made (RefusedWriteText).
std::string TransportErrorText(int kind, const ExchangeResult& failed);

class DriveSession {
public:
    DriveSession(CSerial& transport, DriveState& state);

    CSerial& Transport() { return *m_transport; }
    DriveState& State() { return *m_state; }
    const DriveState& State() const { return *m_state; }

    // The main frame's document: write routines, the rules and 01-02 without a
    // link take it from here.
    void SetDocument(CQ730Doc* document) { m_document = document; }
    CQ730Doc* Document() const { return m_document; }
    // The document that read routines fill (set by Read, Compare and
    // auto-refresh before they read); the main frame's document when none is set.
    void SetCurrentDocument(CQ730Doc* document) { m_currentDocument = document; }
    CQ730Doc* CurrentDocument() const { return m_currentDocument ? m_currentDocument : m_document; }

    // Where read routines store their texts and which model variant their gates
    // see: a scratch copy of the group table while one is set (read-all and
    // auto-refresh commit it only when every group was read), else the current
    // document's table and flag. Null groups: back to the current document.
    void SetReadTarget(std::vector<ParamGroup>* groups, int variant = 0);
    std::vector<ParamGroup>* ReadGroups() const;
    int ReadVariant() const;

    // While a journal is set, write routines add every entry they sent to it,
    // and read routines every entry whose read value they stored.
    void SetWriteJournal(std::vector<EntryRef>* journal) { m_writeJournal = journal; }
    std::vector<EntryRef>* WriteJournal() const { return m_writeJournal; }
    void NoteWritten(int group, int position);
    // The entries of the last write request when the drive could not be read
    // back after its answer was lost (WriteFate::Unknown): they may be in the
    // drive. Every write request sent clears them.
    void NoteInDoubt(int group, std::span<const int> positions);
    const std::vector<EntryRef>& InDoubt() const { return m_inDoubt; }
    void SetReadJournal(std::vector<EntryRef>* journal) { m_readJournal = journal; }
    std::vector<EntryRef>* ReadJournal() const { return m_readJournal; }
    void NoteRead(int group, int position);

    // ---- The link closing. ----
    // Closes the transport and puts the drive state in the state of no link:
    // not connected, no TCP/IP link, the ladder program to be uploaded again;
    // then tells the handler (status panes, commands). Every close goes
    // through here: Disconnect, a close-style helper, a failed Connect, and an
    // exchange whose transport reported the link gone.
    void CloseLink();
    // Shows the failed-read message (61593) in the error dialog, then CloseLink.
    void CloseAfterFailure();
    void SetLinkClosedHandler(std::function<void()> handler) { m_linkClosed = std::move(handler); }

    // ---- Reply checks: they set the last-error text and show nothing. ----
    bool CheckReply(int kind, int replyFunction, int expectedFunction);
    bool CheckWriteReply(int kind, int replyFunction, int exceptionCode, int expectedFunction);

    // How the last exchange of this session ended, and why (the reason, the
    // exception code), so that a message can name why a link failed.
    const ExchangeResult& LastExchange() const { return m_lastExchange; }
    // What became of the last write request: a write whose answer was lost
    // is read back (SendWriteJudged), and one the drive holds counts as done.
    WriteFate LastWriteFate() const { return m_lastWriteFate; }
    // The text (string number) of the last exchange's failure of result `kind`.
    int FailureString(int kind) const { return TransportErrorString(kind, m_lastExchange); }
    // Its text (TransportErrorText).
    std::string FailureText(int kind) const { return TransportErrorText(kind, m_lastExchange); }

    // ---- One exchange each; the result kind of CSerial::CommandSend. ----
    // Function 0x03 of `values.size()` registers (at most 125). `reply` holds
    // at least 5 + 2 x count bytes.
    RegisterSend Sender();
    int ExchangeRead(int station, uint16_t firstRegister, std::span<uint16_t> values, uint8_t* reply);
    // Function 0x10 of the low 16 bits of `values` (at most 123).
    int ExchangeWrite(int station, uint16_t firstRegister, std::span<const int64_t> values, uint8_t reply[8]);
    // Function 0x06 of one register; the reply (8 bytes, or 5 of an exception) in `reply`.
    int ExchangeWriteOne(int station, uint16_t reg, uint16_t value, uint8_t reply[8]);

    // ---- Register helpers. Box: shows its message; close: shows its message
    // (61593 for a wrong answer, else the transport's reason) and closes the
    // link; silent: only sets the last-error text. ----
    bool ReadRunState(int station, int& running);  // box
    bool ReadParam0000(int station, int& value);   // box
    bool ReadParam0100(int station, int& value);   // box
    bool ReadLockState(int station, int& locked);  // box
    bool ReadPlcFlag(int station, int& locked);    // box
    bool ReadParam1034(int station);               // box
    bool ReadParam0002(int station, int& value);   // close
    bool ReadParam0003(int station, int& value);   // close
    bool ReadParam0005(int station, int& value);   // close
    bool ReadParam0006(int station, int& value);   // close
    bool ReadParam1100(int station, int& value);   // close
    bool ReadParam1101(int station, int& value);   // silent
    // 01-02 in tenths: read from the drive while connected, else from the set
    // value of 01-02 in the main frame's document. Silent.
    bool GetParam0102(int station, int& value);
    // upper := 00-12 x 01-02 / 100, lower := 00-13 x 01-02 / 100. Silent.
    bool ReadScaledPair(int station, int& upper, int& lower);
    // Silent; `flag` holds what the reads got to.
    bool ReadDriveFlags(int station, int& flag);
    // Function 0x06. Shows its own message (the exception with the station).
    bool WriteRegister(int station, int reg, int value);
    // Function 0x10 of two registers: the high word of `value` at `reg`, the
    // low word at reg + 1. Shows its own message, as WriteRegister.
    bool WriteRegisterPair(int station, int reg, uint32_t value);
    // Before a command that wrote tells its end: a write of it that the
    // drive refused behind the frame its exchange took (`writes`, the
    // command's) becomes the last error as WriteRegister tells a refusal,
    // shown with `show`, and true.
    bool ToldRefusedBehind(CommandWrites& writes, int station, bool show = true);
    // Function 0x06 tested by CheckReply. Silent.
    bool WriteRegisterChecked(int station, int reg, int value);
    // One register, function 0x03, tested by CheckReply. Silent.
    bool ReadRegister(int station, int reg, int& value);
    // One register, function 0x03. Close: a failure shows its reason and closes the link.
    bool ReadRegisterOrClose(int station, int reg, int& value);
    // One register, function 0x03. Box: shows its message; 61593 for a reply
    // of another function.
    bool ReadRegisterOrShow(int station, int reg, int& value);
    // Function 0x06. Box, as ReadRegisterOrShow.
    bool WriteRegisterOrShow(int station, int reg, int value);

    // ---- Reads that decide what a command does next. ----
    // Runs `reads` (helpers that show their own failures) beyond doubt: once
    // more when input came that no request asked for; in doubt a second time,
    // shows that nothing of the write they decide was written. False when the
    // command must end.
    bool DecidingReads(const std::function<bool()>& reads);
    // As DecidingReads, for silent reads in the middle of a write: in doubt,
    // the refusal's text becomes the last error, for the write's caller to
    // show as it shows the write's other failures.
    bool DecidingReadsSilently(const std::function<bool()>& reads);

    // ---- Drive identity. ----
    bool ReadFirmwareVersion(int station, float& version);  // box
    bool ReadModelCode(int station);                        // box; sets the model variant flag
    bool ReadDriveCode(int station, int& code);             // close

    // ---- Parameter availability and model rules. ----
    int ParamIndex(int group, int number) const;
    bool IsParamAvailable(int code) const;
    // False, with the last-error text set and nothing changed, when the
    // document lacks a parameter the rule writes.
    bool ApplyVoltageClassDefaults(int modelCode);
    bool ApplyFrequencyResolution();
    void MarkVariantParams(int previousFlag);
    bool ApplyGroup23Defaults(int setting);

    // The model variant flag of a document (0 without one).
    static int VariantOf(const CQ730Doc* document);
    // Set the last-error text and return false: the project lacks entry
    // `position` of the group, or there is no project.
    bool ReportMissingEntry(int group, int position);
    bool ReportNoProject();

private:
    enum class FailureStyle { Box, Close, Silent };
    // Every exchange of the session goes through here and is kept as the last.
    int Send(const uint8_t* request, uint32_t length, uint8_t* reply, uint32_t expected);
    // Reads `values.size()` registers and applies the helper's failure style.
    bool ReadHelper(int station, uint16_t reg, std::span<uint16_t> values, FailureStyle style);
    void ShowBoxFailure(int kind, int wrongReplyString);
    int SendWriteOne(int station, int reg, int value, uint8_t reply[8]);
    // Whether a write of `function`, whose exchange ended with `kind` and
    // `reply`, drew its answer; else the last error says why, shown: the
    // exception with the station, or the failure of the exchange as the link
    // found it (FailureText).
    bool WriteAnswered(int kind, const uint8_t reply[8], uint8_t function, int station);
    bool ReadOne(int station, uint16_t reg, int& value, FailureStyle style);
    bool FailTableIncomplete();

    CSerial* m_transport;
    ExchangeResult m_lastExchange;
    WriteFate m_lastWriteFate = WriteFate::Answered;
    DriveState* m_state;
    CQ730Doc* m_document = nullptr;
    CQ730Doc* m_currentDocument = nullptr;
    std::vector<ParamGroup>* m_readGroups = nullptr;
    int m_readVariant = 0;
    std::vector<EntryRef>* m_writeJournal = nullptr;
    std::vector<EntryRef>* m_readJournal = nullptr;
    std::vector<EntryRef> m_inDoubt;
    std::function<void()> m_linkClosed;
};

}  // namespace q730
