// CSerial: one Modbus RTU link to a drive, over a serial port or over TCP.
//
// Every exchange is one request handed whole to CommandSend, which sends it and
// waits for the reply that belongs to it. A reply ends at its expected length or
// at the length of an exception reply; nothing waits out the time-out once the
// drive has answered. Exchanges from several threads are serialised; before each
// request a thread with a turn gate lets a stop go first (portwire/line_turns.h).
//
// RTU frames carry no transaction id, so the line itself must be clean before a
// request: after an exchange that did not end on a whole reply (time-out, a
// reply cut short, only foreign frames, CRC error, failed send) the next request
// waits until input has stopped for the settle time, throwing away a late reply
// that would otherwise answer it. On a serial line every request also waits for
// RTU's silence between frames (3.5 character times) after the last byte seen:
// the reply's last byte once a whole reply has come (it proves the request has
// left the line), else the time the request's last byte left the wire. A
// pseudo terminal carries no line and gets no line timing (see LineTiming).
//
// A single reply cannot tell which request it answers: a relay that repeats a
// reply, or one that holds a reply back and lets it go as the next request
// goes out, makes a reply of the right shape answer the wrong request. The
// line tells by a whole frame (its CRC holds) that nobody asked for: found
// where the line should be silent (before a request, after a taken reply) or
// dropped during an exchange. Bytes that form no frame (a line driver
// turning off) are noise and tell nothing. The link counts such frames
// (UnrequestedInput). A closing read, of a shape no read before it used,
// proves reads in order: a line answers in order, so every reply still due
// arrives before its answer, each a whole frame of another shape, and is
// counted (see ReadProof). Each proof context (the owner of the values read:
// a live window's poller binds its own to whichever thread runs its jobs; a
// thread with none bound is its own) has its own proof: no write request
// goes out for a context whose reads since its last proof are not proved;
// the link first sends that context's closing read, and refuses the write
// when the proof fails: with the closing read's own result when it failed (a
// time-out, a CRC error, the link failed), else ErrTypeUnproven
// (ExchangeReason::ReadsInDoubt), and then every write of the context until
// one of its reads takes a reply. A read watch (BeginReadWatch,
// CloseReadWatch) proves a caller's reads when they end.
//
// A line that hears itself (an RS-485 adapter whose receiver stays on while
// it sends) puts every request back on the line ahead of its reply, and a
// line may start or stop doing so (a repeater, another master, an adapter
// switched). Whether the line echoes is judged by each exchange's own bytes
// and the line's latest evidence, never by a frame heard long ago. The
// request heard back is told from its reply by their lengths. Where the reply
// is the longer, a frame that begins as the request and can still become the
// whole reply is the reply when the reply's whole length holds a good CRC,
// else the request heard back. Where it is the shorter (a read of one
// register, a write of several), bytes that keep coming as the request are
// the request heard back once its whole length has come, and the reply only
// when the line falls quiet at the reply's length where no echo is due: a
// request's first bytes may hold a good CRC there, and are never its reply;
// followed by bytes that are not the rest of the request, they are the
// request heard back cut short or damaged, noise. So every read and
// every write of several registers shows whether the line echoes now (the
// proof's closing read before a write among them), and so does an exception
// or a line silent after a request. A write of one register heard back is
// byte for byte its reply: the latest evidence decides how the first such
// frame is taken, and the drive's own answer decides the write. The drive
// answers in order, so its answer to the write comes before its answer to
// anything asked after it. Where the line echoed when last seen, that frame
// is taken for the echo and the drive's answer behind it (a reply, an
// exception, or nothing) decides; should nothing follow it within the
// time-out, the echo may have stopped, and the write's read-back sent then
// (its own time-out bounding it) shows the line's echo and what the drive
// holds: a line that does not echo now, or a register that holds the value,
// makes that frame the reply and the write done. Where the line was clean
// when last seen but has echoed since the link opened (and since a
// read-back last found it clean), that frame is taken for the reply, and the
// same read-back is sent at once, unless the drive's answer already came
// behind it: a refusal or a reply that comes ahead of the read's own reply
// is the write's, and decides it. A line that has not echoed since sends
// nothing more: the frame is the reply. A write is so told done on the
// drive's reply and failed only when, as far as the line shows, the drive
// did not answer; a refusal is never told done where the line has shown its
// echo since it was last found clean. A refusal that comes behind a write
// taken on its image belongs to the command that sent the write, which
// follows its writes with a CommandWrites (portwire/command_writes.h); it
// is judged by what the drive holds, and nothing of it outlives that
// command.
//
// Every write request is judged here, whoever sends it (see WriteFate): a
// write that went out and drew no answer the link could take (a time-out, a
// reply spoilt, cut short or addressed elsewhere) is read back at once, one
// read of the registers it carries, in a watch of its own; the drive's late
// answer to the write coming ahead of that read's reply is the write's, and
// else the drive's registers decide. A write the drive holds is done: its
// caller gets the reply the drive would have sent. The read-back is the same
// one that tells a write's echo from its reply, so no write is read back
// twice.
//
// Every wait ends: a frame that began is waited for while its bytes keep
// coming within the link's frame stall (LinkBackend::FrameStallNs), and a
// line that keeps one coming before a request for the whole reply time-out
// fails that request, unsent, as LineBusy. At the reply's deadline the bytes
// in hand are judged as the line leaves them: a reply whole there is taken.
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
#include "portwire/line_wait.h"
#include "portwire/read_proof.h"
#include "portwire/serial_link.h"

class LinkBackend;

class CSerial {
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
    // not proved first proves them (see the class comment); when that fails it
    // sends nothing and returns the refusal: the closing read's own ErrType
    // when it failed, else ErrTypeUnproven. A write that went out and whose
    // answer was lost is read back (see the class comment): one the drive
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

    // Reads what arrives within timeoutMs, up to count bytes. 0 on success (the
    // count read may be 0), nonzero when the link failed or is not open.
    virtual uint32_t Read(uint8_t* buffer, uint32_t count, uint32_t* countRead, void* overlapped,
                          uint32_t timeoutMs);

    // Checks the CRC of a whole reply frame (its last two bytes, low byte first).
    virtual bool CheckReplyCrc(const uint8_t* bytes, uint32_t length);

    // Asks an Ethernet option module (MAC "aa-bb-cc-dd-ee-ff") to take a new IP
    // address. Nonzero when the module confirmed it.
    virtual int setIPAddress(const char* newIp, const char* mac);

    // Discards input that is waiting on the link.
    void PurgeInput();
    // After an exchange that drew no answer in time: waits until the line has
    // settled, as the next request would (which so waits no more), and tells
    // whether anything came after that exchange ended: the drive answers,
    // late. False when the line had nothing to settle, stayed quiet, or
    // failed.
    bool AnsweredLate();

    // How many whole frames came that no request asked for: found before a
    // request or following a taken reply, or dropped during an exchange as
    // not the reply. A caller compares it before and after its exchanges:
    // when it changed, the replies taken in between may answer other
    // requests than theirs.
    uint64_t UnrequestedInput() const { return m_unrequested.load(); }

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

    // How long input must have stopped, after an exchange that did not end on a
    // whole reply, before the next request goes out; after a time-out, the
    // reply time-out if that is longer, so that a reply up to twice the
    // time-out late is dropped. The wait ends as soon as the line has been
    // quiet that long, counted from the failure, so it costs nothing when the
    // next request comes later anyway. Input that comes once that quiet time
    // after the failure is over, while a request waits, fails the request
    // with ExchangeReason::LineBusy, and nothing is sent: a line that never
    // falls quiet holds a request back no longer than twice that time and
    // a frame stall. 0 turns the settling off.
    void SetSettleTime(uint32_t ms) { m_settleMs = ms; }
    uint32_t SettleTime() const { return m_settleMs; }
    static constexpr uint32_t kDefaultSettleMs = 500;

    // Line timing of serial links opened from now on: by port (none on a pseudo
    // terminal), or always, for a pseudo terminal whose peer plays a line.
    void SetLineTiming(LineTiming timing) { m_lineTiming = timing; }
    // The latency of the serial adapter of links opened from now on, where
    // the system does not tell it (an adapter whose driver shows no latency
    // timer but hands over in parcels): a line-timed link waits that much
    // longer for a frame that began. Negative: as the system tells it.
    void SetAdapterLatency(int ms) { m_adapterLatencyMs = ms; }
    // How long input may pause inside a frame, in place of the link's own
    // frame stall (LinkBackend::FrameStallNs): a test that plays the peer by
    // hand gives a loaded machine's scheduling room with it. Negative: the
    // link's own.
    void SetFrameStall(int ms) { m_frameStallMs = ms; }

    // Registers whose reads do not show what a write put there (a password
    // register that reads the lock state): a write of one of them whose
    // answer was lost is never judged by what a read of it gives, and is
    // Unknown unless the drive's own answer to it comes.
    void SetRegistersNotReadBack(std::vector<uint16_t> registers);

    // Remote address of a TCP link, stored before InitComm("TCPIP", ...).
    sockaddr_in m_remoteAddress{};

    // Where the module address assignment is sent (a setting, so that tests can
    // point it at loopback), and how long to wait for the module's answer.
    sockaddr_in m_setIpTarget{};
    uint32_t m_setIpTimeoutMs = 1000;

private:
    friend class CommandWrites;
    int Exchange(const uint8_t* request, uint32_t requestLength, uint8_t* reply, uint32_t expectedLength,
                 ExchangeResult& result, FollowedWrite* write = nullptr);
    int Finish(const uint8_t* frame, size_t length, uint8_t* reply, ExchangeResult& result);
    bool PrepareToSend(ExchangeResult& result);
    ExchangeReason SettleLine();
    void NoteEnding(ExchangeReason reason);
    int64_t FrameStallNs() const;
    void NoteUnrequested(size_t frames = 1) {
        if (frames > 0) m_unrequested.fetch_add(frames);
    }
    ExchangeReason JudgeStrayInput(std::vector<uint8_t> bytes, FollowedWrite* write);
    size_t JudgeFrames(const uint8_t* bytes, size_t length, bool lineQuiet, FollowedWrite* write);
    int ExchangeJudged(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                       uint32_t expectedLength, ExchangeResult& result);
    void TellWriteFromItsEcho(uint8_t* reply, ExchangeResult& result, FollowedWrite& write);
    void TellLostWrite(uint8_t* reply, ExchangeResult& result, FollowedWrite& write);
    void TellWriteFromItsImage(uint8_t* reply, ExchangeResult& result, FollowedWrite& write);
    bool TakeWriteAnswer(FollowedWrite* write, const uint8_t* bytes, size_t length);
    void FollowPastItsExchange(const FollowedWrite& write);
    FollowedWrite* FollowedPast();
    void JudgeRefusalBehind();
    void ConcludeFollowed();
    void KeepRefusal(const FollowedWrite& write, uint8_t exceptionCode);
    bool BeginCommand(CommandWrites& command);
    void EndCommand(CommandWrites& command);
    std::optional<CommandWrites::Refusal> TakeCommandRefusal(bool conclude);
    enum class ReadBackVerdict : uint8_t { Held, NotHeld, Unknown, Unneeded };
    // `valuesDecide`: the values read decide, whatever answer came.
    ReadBackVerdict ReadBack(FollowedWrite& write, ExchangeResult& read, bool valuesDecide = false);
    void NoteEchoAtTimeOut(const uint8_t* request, size_t requestLength, std::vector<uint8_t>& received,
                           bool heard, bool echoHeard, ExchangeReason skipped, FollowedWrite* write);
    void KeepAfterReply(const uint8_t* bytes, size_t length, FollowedWrite* write);
    void NoteLineEchoes() {
        m_lineEchoes = true;
        m_echoShown = true;
        m_echoEver = true;
    }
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
    std::atomic<uint32_t> m_settleMs{kDefaultSettleMs};
    std::atomic<LineTiming> m_lineTiming{LineTiming::ByPort};
    std::atomic<int> m_adapterLatencyMs{-1};
    std::atomic<int> m_frameStallMs{-1};
    std::atomic<uint64_t> m_unrequested{0};
    // Requests that went out whole since the link was made.
    uint64_t m_requestsSent = 0;
    // The latest exchange that showed whether the line echoes showed that it
    // does; false until one has since the link opened.
    bool m_lineEchoes = false;
    // Some exchange since the link opened, and since a write's read-back
    // last found the line clean, showed that the line echoes.
    bool m_echoShown = false;
    // Some exchange since the link opened showed that the line echoes.
    bool m_echoEver = false;
    // Bytes that followed a taken reply and began a frame not yet whole: they
    // are judged with what the line holds before the next request.
    std::vector<uint8_t> m_afterReply;
    // The bytes an exchange has received (see Exchange).
    std::vector<uint8_t> m_received;
    std::vector<uint16_t> m_notReadBack;
    // The command whose writes taken on their image are followed past their
    // exchanges (see CommandWrites); none outside a command.
    CommandWrites* m_command = nullptr;
    // Each proof context's reads and watches, and what of them is proved.
    ReadProof m_proof;
    // The line must settle before the next request: quiet for m_settleQuietMs,
    // counted from m_settleFromNs.
    bool m_settlePending = false;
    int64_t m_settleFromNs = 0;
    uint32_t m_settleQuietMs = 0;
};
