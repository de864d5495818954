// The R640 link as the transfer routines and register helpers use it: the
// transport, the frame's link fields, the table that reads fill and the
// firmware version their gates compare. The reply checks set the last-error
// text; a group write's block failures are prefixed with its station and group.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "portwire/exchange.h"
#include "r640/document/param_types.h"
#include "r640/link/link_fields.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/write_fate.h"

class CSerial;

namespace r640 {

class DriveSession {
public:
    DriveSession(CSerial& transport, LinkFields& fields);

    CSerial& Transport() { return *m_transport; }
    LinkFields& Fields() { return *m_fields; }
    const LinkFields& Fields() const { return *m_fields; }

    // The table that reads fill (a document's groups, or a scratch copy).
    void SetReadTarget(std::vector<ParamGroup>* groups) { m_groups = groups; }
    std::vector<ParamGroup>* ReadGroups() const { return m_groups; }
    // The document's firmware version (13-01 x 0.001), compared by the gates.
    void SetFirmware(float version) { m_firmware = version; }
    float Firmware() const { return m_firmware; }

    // While a group write runs, block failures read "Station Num <s>:write
    // parameter group <g> <reason>"; -1 after it.
    void BeginGroupWrite(int group, int station);
    void EndGroupWrite() { m_writeGroup = -1; }
    int WriteStation() const { return m_writeStation; }
    // The run source a group-00 write read before its first block: which
    // blocks it sends (the frame's value changes once 00-02 went out).
    void SetWriteRunSource(int value) { m_writeRunSource = value; }
    int WriteRunSource() const { return m_writeRunSource; }

    // While *stop is set, an exchange sends nothing and fails at once: a
    // worker's pass gives the link up between two exchanges when a command
    // asks for it. TakeStopped tells whether an exchange was refused so since
    // it was last asked.
    void SetStopFlag(const std::atomic<bool>* stop) { m_stop = stop; }
    bool TakeStopped() { return std::exchange(m_stopped, false); }

    // ---- One exchange each; the result kind of CSerial::CommandSend. ----
    RegisterSend Sender();
    int ExchangeRead(int station, uint16_t firstRegister, std::span<uint16_t> values, uint8_t* reply);
    int ExchangeWrite(int station, uint16_t firstRegister, std::span<const int64_t> values, uint8_t reply[8]);
    const ExchangeResult& LastExchange() const { return m_lastExchange; }
    // What became of the last write request: a write whose answer was lost
    // is read back (SendWriteJudged), and one the drive holds counts as done.
    WriteFate LastWriteFate() const { return m_lastWriteFate; }
    // The entries (group, position) of the last write request when the drive
    // could not be read back after its answer was lost: they may be in the
    // drive. Every write request sent clears them.
    void NoteInDoubt(int group, std::span<const int> positions);
    const std::vector<std::pair<int, int>>& InDoubt() const { return m_inDoubt; }

    // ---- Reply checks of the shared walk. ----
    // An exception reply is a communication error.
    bool CheckReply(int kind, int replyFunction, int expectedFunction);
    // An exception reply leaves the R640 exception text of its code.
    bool CheckWriteReply(int kind, int replyFunction, int exceptionCode, int expectedFunction);
    bool ReportMissingEntry(int group, int position);
    // While a journal is set, every entry that a group write sent is noted
    // there (group, position), so that only those lose their modified flags.
    void SetWriteJournal(std::vector<std::pair<int, int>>* journal) { m_journal = journal; }
    void NoteWritten(int group, int position) {
        if (m_journal) m_journal->emplace_back(group, position);
    }

    // ---- Register helpers (one register, function 0x03, no pause). ----
    // Silent: false on any failure, the last-error text untouched.
    bool ReadParamWord(int station, uint16_t reg, int& value);
    // 00-02 into the fields' run-source value; a failure leaves "Communication
    // error!" as the last error (the caller shows it), or, when the other end
    // closed the connection, the text that says so.
    bool ReadRunSource(int station);
    // ReadParamWord for a value that decides what a write does next, beyond
    // doubt: read once more when input came that no request asked for.
    // False with the last-error text of ReadRunSource's failure, or, in
    // doubt, the refusal's text: nothing of what it decides was written.
    bool ReadDecidingWord(int station, uint16_t reg, int& value);

private:
    void Fail(const std::string& reason);
    // What a failed register read leaves as the last error.
    std::string ReadFailureText() const;
    bool StopAsked();

    CSerial* m_transport;
    LinkFields* m_fields;
    std::vector<ParamGroup>* m_groups = nullptr;
    float m_firmware = 0.0f;
    int m_writeGroup = -1;
    int m_writeStation = 0;
    int m_writeRunSource = 0;
    ExchangeResult m_lastExchange;
    WriteFate m_lastWriteFate = WriteFate::Answered;
    std::vector<std::pair<int, int>> m_inDoubt;
    std::vector<std::pair<int, int>>* m_journal = nullptr;
    const std::atomic<bool>* m_stop = nullptr;
    bool m_stopped = false;
};

// The R640 text of a transport failure kind.
std::string TransportFailureText(int kind);
// The same of the exchange that failed so, which may tell more: a connection
// the other end closed, another device on the line (LineTroubleText), or
// one heard while the reads of a write refused for doubt were made
// (RefusedWriteText).
std::string TransportFailureText(int kind, const ExchangeResult& failed);

}  // namespace r640
