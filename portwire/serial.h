// CSerial: one Modbus RTU link to a drive, over a serial port or over TCP.
//
// What it promises its callers:
//
// - One request, one reply. Every exchange is one request handed whole to
//   CommandSend, which sends it and waits for the reply that belongs to it
//   (framing.h: CheckReplyProgress). A reply ends at its expected length or at
//   the length of an exception reply; nothing waits out the time-out once the
//   drive has answered. Exchanges from several threads are serialised; before
//   each request a thread with a turn gate lets a stop go first (line_turns.h),
//   and again once the line has kept that request back.
// - A clean line before each request. After an exchange that did not end on
//   a whole reply the line settles first, dropping a late reply that would
//   otherwise answer the next request (but after a write that went out,
//   whose read-back takes that reply for the write's); then the request goes
//   out in the line's first lull, whatever came before. On a serial line every request
//   keeps RTU's silence between frames (LineSettle, LinkBackend).
// - Replies that answer their own requests, as far as the line can show.
//   Whole frames nobody asked for are counted (StrayInput, UnrequestedInput).
//   No write request goes out for a proof context whose reads since its last
//   proof are not proved in order by a closing read (ReadProof); a write so
//   refused sends nothing. A read watch proves a caller's reads when they end.
// - The line's echo judged by its latest evidence, never by a frame heard
//   long ago (LineEvidence): a line may start or stop hearing itself.
// - Every write judged, whoever sends it. A write whose answer was lost is
//   read back at once, and its caller learns what became of it
//   (ExchangeResult::writeFate, WriteJudgement). A refusal, which names no
//   register, that a write of one register takes while an earlier one's may
//   still come is judged by the write's own answer behind it, read for at
//   once, where the line sets it apart from the drive's own answer (bytes
//   behind it, or far later than the drive answers); a clean line's refusal
//   costs nothing more. What comes behind a command's writes belongs to that
//   command (CommandWrites) and ends with it.
// - Every wait ends. A frame that began is waited for while its bytes keep
//   coming within the link's frame stall; a line that keeps one coming before
//   a request for the whole reply time-out fails that request, unsent, as
//   LineBusy. At the reply's deadline the bytes in hand are judged as the line
//   leaves them: a reply whole there is taken. An exchange whose reply did not
//   come through while bytes that made no frame were heard as it awaited a
//   reply tells that another device was on the line
//   (ExchangeResult::otherTalker); bytes on the idle line tell nothing. So
//   does a write refused as its reads are in doubt when such bytes came
//   while those reads were made.
//
// Who does what. Each part keeps its own state behind its own operations,
// each rule is changed in the part that owns it, and the parts depend one
// way: a part knows only the parts below it; a part that needs something of
// the link above asks through an interface of its own that CSerial
// implements (JudgedLine, CommandLine).
//
//   CSerial (serial.cpp)     the lock and a stop's turn (line_turns.h); runs
//                            each exchange through the parts below, and is
//                            the only part that knows them all
//   CommandWrites            a command's writes followed past their
//                            exchanges; asks its line through CommandLine
//   WriteJudgement, ReadBack one write judged, read back where its answer
//                            was lost; ask their line through JudgedLine
//   ReadProof                each context's reads and their proof
//   LineSettle               when a request waits for the late reply's
//                            time, and the first lull before it
//   StrayInput               input nobody asked for, counted
//   LineEvidence             what the line has shown of its echo
//   FollowedWrite, framing   one write looked for; CRC, when a reply is
//                            whole, what a frame answers
//   LinkBackend              bytes and the line's timing (serial_link.cpp,
//                            tcp_link.cpp); its waits are cut for windows
//                            (line_wait.h)
#pragma once

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "portwire/command_writes.h"
#include "portwire/exchange.h"
#include "portwire/line_evidence.h"
#include "portwire/line_settle.h"
#include "portwire/line_wait.h"
#include "portwire/read_proof.h"
#include "portwire/serial_link.h"
#include "portwire/stray_input.h"
#include "portwire/write_judgement.h"

class LinkBackend;

// The queue sizes the programs give InitComm.
inline constexpr uint32_t kPortQueueSize = 2048;

class CSerial : private JudgedLine, public CommandLine {
public:
    CSerial();
    virtual ~CSerial();

    CSerial(const CSerial&) = delete;
    CSerial& operator=(const CSerial&) = delete;

    // Opens a serial port (a device path such as /dev/ttyUSB0) or, for the port
    // name "TCPIP", a TCP connection to m_remoteAddress. Parity: 0 none, 1 odd,
    // 2 even. Stop bits 1.0 or 2.0. The two queue sizes are accepted for the
    // callers' sake; the system sizes its own buffers. Nonzero when the link is
    // open; on 0, LastOpenError() says why in plain words. An open link is closed
    // first.
    virtual int InitComm(const char* portName, uint32_t baud, uint8_t dataBits, uint8_t parity,
                         float stopBits, uint32_t inQueue, uint32_t outQueue);

    // Sends one request and waits for its reply; returns an ErrType. The reply
    // buffer must hold max(expectedLength, 5) bytes: an exception reply (5 bytes)
    // also returns 0. A write request (0x06, 0x10) of a context whose reads are
    // not proved first proves them (see ReadProof); when that fails it
    // sends nothing and returns the refusal: the closing read's own ErrType
    // when it failed, else ErrTypeUnproven. A write that went out and whose
    // answer was lost is read back (see WriteJudgement): one the drive
    // holds returns 0 with the reply the drive would have sent.
    virtual int CommandSend(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                            uint32_t expectedLength);
    // The same, also telling why an exchange failed and, for a write, what
    // became of it (ExchangeResult::writeFate).
    int CommandSend(const uint8_t* request, uint32_t requestLength, uint8_t* reply, uint32_t expectedLength,
                    ExchangeResult& result);

    // Closes the link. 0 when a link was closed, 1 when none was open.
    virtual uint32_t Close();

    // Sends bytes and waits for no reply (broadcast writes). 0 on success, else
    // an ErrType: ErrTypeComm when the link is not open or failed, and for a
    // write request whose caller's reads could not be proved, with nothing
    // sent, the ErrType with which CommandSend refuses it.
    virtual uint32_t Write(const uint8_t* bytes, uint32_t length, uint32_t* written, void* overlapped,
                           uint32_t timeoutMs);
    // The same, also telling why a write request was not sent: for one
    // refused on its reads, whether another device was heard while they were
    // made (ExchangeResult::otherTalker).
    uint32_t Write(const uint8_t* bytes, uint32_t length, uint32_t* written, uint32_t timeoutMs,
                   ExchangeResult& result);

    // Reads what arrives within timeoutMs, up to count bytes. 0 on success (the
    // count read may be 0), nonzero when the link failed or is not open.
    virtual uint32_t Read(uint8_t* buffer, uint32_t count, uint32_t* countRead, void* overlapped,
                          uint32_t timeoutMs);

    // Checks the CRC of a whole reply frame (its last two bytes, low byte first).
    virtual bool CheckReplyCrc(const uint8_t* bytes, uint32_t length);

    // Asks an Ethernet option module (MAC "aa-bb-cc-dd-ee-ff") to take a new IP
    // address, by a broadcast on the modules' port (AssignModuleAddress).
    // Nonzero when the module confirmed it within a second.
    virtual int setIPAddress(const char* newIp, const char* mac);

    // Discards input that is waiting on the link.
    void PurgeInput();

    // How many whole frames came that no request asked for: found before a
    // request or following a taken reply, or dropped during an exchange as
    // not the reply. A caller compares it before and after its exchanges:
    // when it changed, the replies taken in between may answer other
    // requests than theirs.
    uint64_t UnrequestedInput() const { return m_stray.Count(); }
    // How many times bytes came that made no frame: another device sending
    // on the line (or damage). A caller compares it before and after its
    // exchanges: when it changed, another device was heard meanwhile.
    uint64_t NoiseHeard() const { return m_stray.NoiseCount(); }

    // Starts watching the calling context's reads (function 03) that follow;
    // watches opened within one share it, and it ends when the outermost one
    // ends. Each context has its own watch.
    void BeginReadWatch();
    // Ends a watch after its reads went through. The outermost watch proves
    // the calling context's reads not yet proved: it sends one closing read to
    // the station the context last took a reply from, of a register count no
    // read since the first of them used (any context's), within registers the
    // station answered. True when the closing read was answered by a reply of
    // its own shape (or an exception no such read drew) and no unrequested
    // input came since the first of the reads, or when there was nothing to
    // prove; false when the reads are in doubt, after which the next write
    // needs no closing read for them, or when the closing read failed, after
    // which they are still to be proved.
    bool CloseReadWatch();
    // Ends a watch whose reads failed, sending nothing. The outermost one
    // drops the reads made within it: they decide no write. Reads of the
    // context from before it still wait for their proof.
    void DropReadWatch();

    bool IsOpen() const;
    bool IsTcp() const;
    std::string PortName() const;
    std::string LastOpenError() const;
    // After an open that succeeded: what of the line settings the port does
    // not show when read back, in plain words, or nothing. A program that
    // hands the settings on to another checks it: that one's open would be
    // refused.
    std::string SettingsNotTaken() const;

    // Time allowed for a reply to complete after the request has gone out, and
    // for a TCP connect.
    void SetReplyTimeout(uint32_t ms) { m_replyTimeoutMs = ms; }
    uint32_t ReplyTimeout() const { return m_replyTimeoutMs; }
    void SetConnectTimeout(uint32_t ms) { m_connectTimeoutMs = ms; }

    // How long input is dropped as a late reply, after an exchange that did
    // not end on a whole reply, before the next request goes out in the
    // line's first lull (see LineSettle). 0 turns the settling off.
    void SetSettleTime(uint32_t ms) { m_settle.SetSettleTime(ms); }
    uint32_t SettleTime() const { return m_settle.SettleTime(); }
    static constexpr uint32_t kDefaultSettleMs = LineSettle::kDefaultSettleMs;

    // Line timing of serial links opened from now on: by port (none on a pseudo
    // terminal), or always, for a pseudo terminal whose peer plays a line.
    void SetLineTiming(LineTiming timing) { m_lineTiming = timing; }
    // The latency of the serial adapter of links opened from now on, where
    // the system does not tell it (an adapter whose driver shows no latency
    // timer but hands over in parcels): a line-timed link waits that much
    // longer for a frame that began. Negative: as the system tells it.
    void SetAdapterLatency(int ms) { m_adapterLatencyMs = ms; }

    // Registers whose reads do not show what a write put there (a password
    // register that reads the lock state): a write of one of them whose
    // answer was lost is never judged by what a read of it gives, and is
    // Unknown unless the drive's own answer to it comes.
    void SetRegistersNotReadBack(std::vector<uint16_t> registers);

    // Remote address of a TCP link, stored before InitComm("TCPIP", ...).
    sockaddr_in m_remoteAddress{};

protected:
    // How long input may pause inside a frame before its bytes are noise:
    // the link's own (LinkBackend::FrameStallNs).
    virtual int64_t FrameStallNs() const;

private:
    int Exchange(const uint8_t* request, uint32_t requestLength, uint8_t* reply, uint32_t expectedLength,
                 ExchangeResult& result, FollowedWrite* write = nullptr);
    bool LinkUsable(ExchangeResult& result) const;
    bool ReadyToSend(FollowedWrite* write, ExchangeResult& result, bool& waited);
    [[gnu::cold]] bool JudgeWaitingInput(FollowedWrite* write, ExchangeResult& result, bool& waited, bool purged);
    int Finish(const uint8_t* frame, size_t length, uint8_t* reply, ExchangeResult& result);
    int ExchangeJudged(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                       uint32_t expectedLength, ExchangeResult& result);
    bool TakeWriteAnswer(FollowedWrite* write, const uint8_t* bytes, size_t length);
    bool RefusalSetApart(size_t bytesBehind, int64_t replyNs) const;
    FollowedWrite* FollowedPast();
    void JudgeRefusalBehind();
    // What a command's writes ask of the line (see CommandLine).
    bool BeginCommand(CommandWrites& command) override;
    void EndCommand(CommandWrites& command) override;
    std::optional<CommandRefusal> TakeCommandRefusal(bool conclude) override;
    // What judging a write asks of the link (see WriteJudgement).
    void SendReadBack(const uint8_t* request, uint32_t requestLength, uint8_t* reply, uint32_t expectedLength,
                      ExchangeResult& read, FollowedWrite& write) override;
    void DropReadBackWatch() override { m_proof.DropWatch(); }
    bool ProveReadBack(bool aBoundary) override;
    void TurnBoundary() override;
    uint64_t UnrequestedFrames() const override { return m_stray.Count(); }
    void NoteUnrequestedFrame() override { m_stray.Note(); }
    int TakeFrame(const uint8_t* frame, size_t length, uint8_t* reply, ExchangeResult& result) override {
        return Finish(frame, length, reply, result);
    }
    bool ReadsBack(uint16_t first, uint16_t count) const override;
    void FollowPast(const FollowedWrite& write) override;
    bool EchoesNow() const override { return m_evidence.EchoesNow(); }
    bool EverEchoed() const override { return m_evidence.EverEchoed(); }
    void HeardEcho() override { m_evidence.HeardEcho(); }
    void ReadBackFoundClean() override { m_evidence.ReadBackFoundClean(); }
    void EchoFoundBehind() override { m_evidence.EchoFoundBehind(); }
    void NoteEnding(ExchangeReason reason) override { m_settle.NoteEnding(reason); }
    bool OfferRefusalBehind(const uint8_t* frame, size_t length, uint16_t reg) override;
    void WithdrawRefusalBehind() override;
    void NoteEchoAtTimeOut(const uint8_t* request, size_t requestLength, std::vector<uint8_t>& received,
                           bool heard, bool echoHeard, ExchangeReason skipped, FollowedWrite* write);
    ExchangeResult ProveCallerReads(bool closingAWatch);
    bool GateWrite(const uint8_t* request, uint32_t requestLength, ExchangeResult& result);
    ExchangeResult LinkFailure(ExchangeReason reason) const;
    void CloseLocked();

    // Taken again by its own thread only when a wait's hook asks for a value:
    // what would change the link is then refused.
    mutable LineMutex m_mutex;
    std::unique_ptr<LinkBackend> m_link;
    std::string m_portName;
    std::string m_lastOpenError;
    std::string m_settingsNotTaken;
    // Settings that another thread may change while an exchange runs.
    std::atomic<uint32_t> m_replyTimeoutMs{1000};
    std::atomic<uint32_t> m_connectTimeoutMs{3000};
    // Whether the line must settle before the next request.
    LineSettle m_settle{m_replyTimeoutMs};
    std::atomic<LineTiming> m_lineTiming{LineTiming::ByPort};
    std::atomic<int> m_adapterLatencyMs{-1};
    // Requests that went out whole since the link was made.
    uint64_t m_requestsSent = 0;
    // What the line has shown of its echo.
    LineEvidence m_evidence;
    // Frames nobody asked for, and bytes kept from behind the last reply.
    StrayInput m_stray;
    // The bytes an exchange has received (see Exchange).
    std::vector<uint8_t> m_received;
    // Whether the drive's last reply, a refusal aside, was a write of one
    // register's taken on its image: a refusal the next write of one
    // register takes may then be doubted (RefusalSetApart, WriteJudgement).
    bool m_imageLastTaken = false;
    std::vector<uint16_t> m_notReadBack;
    // The command whose writes taken on their image are followed past their
    // exchanges (see CommandWrites); none outside a command.
    CommandWrites* m_command = nullptr;
    // Each proof context's reads and watches, and what of them is proved.
    ReadProof m_proof;
};

// The address assignment of an Ethernet option module: the request for the
// module of MAC "aa-bb-cc-dd-ee-ff" to take `newIp`, sent to `target` (the
// broadcast address on the modules' port, or where the program's settings
// send it), and the wait of up to `answerMs` for that module's answer. 1 when
// the module confirmed it, else 0.
int AssignModuleAddress(const sockaddr_in& target, uint32_t answerMs, const char* newIp, const char* mac);
