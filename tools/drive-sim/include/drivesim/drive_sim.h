// A simulated drive for tests: a Modbus RTU slave (libmodbus) behind a pseudo
// terminal or a TCP socket on 127.0.0.1, with a register map per station, a log
// of the requests it received, and faults that it injects on cue.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace drivesim {

enum class DriveSeries { Q730, R640 };

enum class FaultKind {
    None,
    Silence,         // read the request, send nothing
    BadCrc,          // send the reply with its last CRC byte changed
    WrongStation,    // send the reply as if from another station (CRC recomputed)
    ShortReply,      // send the reply without its last `dropBytes` bytes
    Exception,       // answer with a Modbus exception reply of `exceptionCode`
    DropConnection,  // close the client's connection (TCP) instead of answering
    Trickle,         // send the reply one byte at a time, `delayMs` apart
    Delay,           // send the reply `delayMs` late
    WrongByteCount,  // a read reply whose byte count field is one too small (CRC recomputed)
    LeadingBytes,    // send `leadingBytes` just before the reply (noise as a line driver turns around)
    TrailingBytes,   // send `trailingBytes` after the reply, `delayMs` later (0: with it, in one write)
    HoldReply,       // keep the reply until ReleaseReply() (a drive busy for as long as a test needs)
    // Relays on the line: when the next answered request arrives, a copy of
    // the affected reply goes out just before that request's own reply
    // (`delayMs` apart; 0 sends both in one write).
    RepeatReply,    // send the reply, and once more as the next request arrives
    HoldUntilNext,  // send the reply only as the next request arrives
    // A drive whose own control overrides the link: a write is answered as
    // if taken, and the registers keep what they held.
    WriteNotHeld,
};

// Faults are applied in the order they were injected, one at a time: the
// first lets `skip` replies pass normally, then affects `times` replies, then
// the next one takes over. Only requests the drive would answer count (a served
// station, a valid CRC); broadcasts and other stations' requests do not.
// Silence and DropConnection act as if the request never arrived: a write is
// not applied; WriteNotHeld answers a write and does not apply it. The other
// faults apply the request and spoil only the reply;
// WrongByteCount leaves a reply without a byte count (a write's) unchanged.
// A fault with `when` counts only the requests it picks (the whole frame, CRC
// included); the others are answered normally while it waits for one.
struct Fault {
    FaultKind kind = FaultKind::None;
    uint8_t exceptionCode = 0;             // Exception
    int delayMs = 0;                       // Trickle, Delay, RepeatReply, HoldUntilNext, TrailingBytes
    int dropBytes = 1;                     // ShortReply
    uint8_t otherStation = 0;              // WrongStation: 0 means station + 1
    int skip = 0;                          // answer this many requests normally first
    int times = 1;                         // how many replies the fault affects; -1 for all
    // LeadingBytes; with a fault that spoils a reply (BadCrc, WrongStation,
    // ShortReply, WrongByteCount), sent just ahead of the spoilt reply.
    std::vector<uint8_t> leadingBytes{};
    std::vector<uint8_t> trailingBytes{};  // TrailingBytes
    std::function<bool(const std::vector<uint8_t>& request)> when{};  // empty: every request
};

struct LoggedRequest {
    using Time = std::chrono::steady_clock::time_point;
    std::vector<uint8_t> bytes;  // the whole frame as received, CRC included
    Time received;               // when its last byte was read from the line
    // When the last byte of its reply was handed to the line, taken just before
    // the write, so a master cannot have read that byte any earlier. Empty
    // when no reply went out.
    std::optional<Time> replyLastByte;
};

// One write of the drive to the line: a reply, a request heard back, one byte
// of a trickled or line-paced reply, another talker's bytes. `at` is taken just
// before the write, so a master cannot have read any of `bytes` earlier and
// the gaps between writes are the drive's own, however late a busy master reads.
struct LineWrite {
    std::chrono::steady_clock::time_point at;
    std::vector<uint8_t> bytes;
};

// A register that changes by itself, as a running drive's monitor values do
// (0x2523-0x252D, 0x0C13-0x0C29): its n-th read (n from 0) gives a value of
// the shape. Counting reads, not time, keeps tests exact.
enum class SignalShape {
    Ramp,      // start + n x step, wrapping at 65536
    Sine,      // middle + amplitude x sin(2 pi n / period), rounded
    Sequence,  // values[n mod size]
};

struct MonitorSignal {
    uint16_t address = 0;
    SignalShape shape = SignalShape::Ramp;
    uint16_t start = 0;
    uint16_t step = 1;
    uint16_t middle = 0;
    uint16_t amplitude = 0;
    int period = 100;
    std::vector<uint16_t> values{};
};

struct Options {
    DriveSeries series = DriveSeries::Q730;
    std::vector<uint8_t> stations{1};  // stations that answer; 0 (broadcast) never answers
    uint16_t modelCode = 1;            // register 0x0D00
    uint16_t firmwareWord = 1440;      // register 0x0D01
    uint16_t seriesCode = 0x0400;      // register 0x252F
    // Line speed to play: 0 sends every reply at once. A baud rate sends each
    // reply byte by byte at that rate (10 bits a character, as 8N1), starting
    // no earlier than the request would have crossed such a line (a pseudo
    // terminal or a socket delivers it at once), so exchanges take the time
    // they take on a real line. Requests are read as they come.
    uint32_t lineBaud = 0;
    // With lineBaud: how long the drive takes to answer, from the request's
    // last byte on the line to the reply's first.
    std::chrono::microseconds lineTurnaround{0};
    // With `passwords` the drive guards its parameters and its ladder program
    // with passwords, as src/password_locks.h describes (while the parameter
    // password is in force, parameter writes are answered with exception
    // kLockedException); without, the password registers are plain
    // registers. The passwords it starts with, locked (0: none):
    bool passwords = false;
    uint16_t parameterPassword = 0;  // behind 0x0D07
    uint16_t ladderPassword = 0;     // behind 0xAA01, lock state in 0xAA03
    // A map with the gaps a real drive has: it holds only the registers it
    // is given (SetRegister, SetRegisters: a factory image gives every
    // parameter) and its own (identity, lock state, series code, the
    // communication control, status and running-value registers, the PLC's
    // registers), and refuses a read or write that touches any other
    // address with exception 2 (illegal data address; the R640's 0x52).
    // Without it, every address 0x0000-0xFFFF is a register.
    bool sparseMap = false;
};

// Another talker on the line: at once and then `every` after each time it
// spoke (never sooner, however busy the machine), `bytes` and
// then `randomBytes` bytes of a fixed pseudo-random sequence go to the
// master, whatever it is doing (another device, a faulty transceiver),
// `times` times (-1: until stopped).
struct Chatter {
    std::vector<uint8_t> bytes{};
    int randomBytes = 0;
    std::chrono::milliseconds every{100};
    int times = -1;
};

// The R640 profile: a drive of the first (series code 0x0100) or second
// (0x0110) model family, drive code 1205 (0x04B5, "2P5"), firmware 1.500. An
// R640 drive answers its own exception codes 0x51 to 0x54 where a standard
// slave answers 1 to 4 (a write of a read-only register: 0x52).
Options R640Options(int family, std::vector<uint8_t> stations = {1});

// Stations above 247 throw std::invalid_argument; station 0 in the list is
// ignored (a broadcast is applied to every station and never answered).
// Start, Stop and the destructor belong to one thread; everything else may be
// called from any thread while the drive serves.
class DriveSim {
public:
    explicit DriveSim(Options options = {});
    ~DriveSim();
    DriveSim(const DriveSim&) = delete;
    DriveSim& operator=(const DriveSim&) = delete;

    // Serves RTU on a new pseudo-terminal pair; returns the device path that a
    // master opens (the slave side).
    std::string StartPty();
    // Serves RTU frames over TCP on 127.0.0.1; port 0 picks a free port. Returns
    // the port. One client at a time; a new client is accepted when one leaves.
    uint16_t StartTcp(uint16_t port = 0);
    // One line at a time: starting again before Stop() throws std::logic_error.
    // Stop() ends every thread and closes the line; the maps and the log stay.
    void Stop();

    // Register map of a station (every station of Options by default). A
    // station that is not served throws std::out_of_range.
    void SetRegister(uint16_t address, uint16_t value, std::optional<uint8_t> station = std::nullopt);
    // Stores values at first, first + 1, ... (std::out_of_range past 0xFFFF).
    // A sparse map (Options::sparseMap) holds the registers so set from then on.
    void SetRegisters(uint16_t first, const std::vector<uint16_t>& values,
                      std::optional<uint8_t> station = std::nullopt);
    uint16_t GetRegister(uint16_t address, uint8_t station = 1) const;
    // Writes to a read-only register are answered with exception 2. Read-only
    // from the start: model code, firmware, series code, run status and the
    // PLC program's lock state.
    void SetReadOnly(uint16_t address, bool readOnly = true);

    // Locks every password that is set again, as a power cycle does.
    void LockPasswords();
    // The PLC program's password (Q730): a non-zero one locks the program of
    // every station until it is entered at 0xAA02 (a wrong one is answered
    // with exception 3) or at 0xAA01; 0 unlocks it.
    void SetPlcPassword(uint16_t password);

    // Sets (or replaces) the signal of a register, on every station; its read
    // count starts again.
    void SetMonitorSignal(const MonitorSignal& signal);
    void ClearMonitorSignals();

    // A slow line (a radio link, a serial server): every reply the drive
    // sends leaves `delay` late, besides what a fault does to it. 0: none.
    void SetReplyDelay(std::chrono::milliseconds delay);

    void InjectFault(const Fault& fault);
    void ClearFaults();
    // Tells whether an injected fault withholds the next reply the drive owes
    // or cuts it short (Silence, ShortReply, WrongStation, Delay, Trickle,
    // HoldReply, HoldUntilNext): just before each reply goes out (on the
    // drive's thread), and at once and whenever faults are injected or
    // cleared (on the caller's thread). A test's link can so wait briefly for
    // the one reply that does not come and patiently for every other (an
    // exception or a spoilt reply comes too), on a machine however busy. A
    // request the drive leaves unanswered tells nothing: the next reply
    // tells anew.
    void SetNextReplyWatch(std::function<void(bool withheld)> watch);
    // Lets one reply that a HoldReply fault keeps go out (the next one to be
    // held, when none is held yet).
    void ReleaseReply();
    // Whether a HoldReply fault keeps a reply now (whichever request it
    // answers).
    bool HoldsAReply() const;

    // A line that hears itself (an RS-485 adapter whose receiver stays on
    // while it sends): every request the drive reads, answered or not, goes
    // back to the master whole, ahead of any reply.
    void EchoRequests(bool on);
    // A line that hears some requests back: those for which `heardBack`
    // (called on the drive's thread, in the order the requests come) is
    // true. An echo that starts or stops, now and then or at a request of a
    // shape. An empty one hears none back.
    void EchoRequestsWhen(std::function<bool(const std::vector<uint8_t>& request)> heardBack);
    // Starts another talker on the line (one at a time: a new one replaces
    // the last), or stops it. Stop() stops it too.
    void StartChatter(const Chatter& chatter);
    void StopChatter();

    // Every frame received, for any station, in order. A request is logged
    // once the drive has acted on it (a write is in the map), before its reply
    // goes out.
    std::vector<LoggedRequest> RequestLog() const;
    // The drive's latest writes to the line (a few thousand), oldest first.
    std::vector<LineWrite> WriteLog() const;
    // Empties both logs.
    void ClearLog();
    // Waits until at least `count` requests were logged or the time ran out.
    bool WaitForRequests(size_t count, int timeoutMs) const;
    // Waits until at least `count` writes are in the write log.
    bool WaitForWrites(size_t count, int timeoutMs) const;

    // What the line's client, the first one of a line just started, sees of
    // the drive without racing it: waits until the drive has read `bytesSent`
    // bytes from it and dealt with every request in them (its reply written,
    // or left out; a reply a HoldReply fault keeps is not dealt with), false
    // when the time ran out. Then BytesWritten() tells how many bytes the
    // client has to read to have all the drive wrote, another talker's too.
    bool WaitUntilDealtWith(uint64_t bytesSent, int timeoutMs) const;
    // The same for every byte the client has sent so far: false when the
    // time ran out before the drive had dealt with them. A request that the
    // master gave up on, unanswered, is in the log once this returns, however
    // long a busy machine kept the drive from reading it.
    bool WaitUntilDealtWithAllSent(int timeoutMs) const;
    uint64_t BytesWritten() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// Register addresses of the identity and status registers.
constexpr uint16_t kRegModelCode = 0x0D00;
constexpr uint16_t kRegFirmware = 0x0D01;
constexpr uint16_t kRegLockState = 0x0D07;
constexpr uint16_t kRegLadderPassword = 0xAA01;
constexpr uint16_t kRegLadderLock = 0xAA03;
constexpr uint16_t kRegRunStatus = 0x2520;
constexpr uint16_t kRegControlWord = 0x2501;
constexpr uint16_t kRegFrequencyCommand = 0x2502;
// The series codes of the R640's two model families.
constexpr uint16_t kR640FirstSeries = 0x0100;
constexpr uint16_t kR640SecondSeries = 0x0110;
// 0x0D07 of a drive whose parameter password is in force.
constexpr uint16_t kLockedReading = 2;
// The exception code with which a drive whose parameter password is in force
// refuses a parameter write: one of the drive's own codes past the four
// standard ones, which the programs show as a write the drive's mode refuses.
constexpr uint8_t kLockedException = 0x55;
constexpr uint16_t kRegSeriesCode = 0x252F;
// The Q730's PLC: the ladder image from 0xA000 (timer mask at 0xA2B8), run
// state, download flag, program password, password entry and lock state.
constexpr uint16_t kRegPlcImage = 0xA000;
constexpr uint16_t kRegPlcTimerMask = 0xA2B8;
constexpr uint16_t kRegPlcRun = 0xA600;
constexpr uint16_t kRegPlcDownload = 0xA601;
constexpr uint16_t kRegPlcPassword = 0xAA01;
constexpr uint16_t kRegPlcPasswordEntry = 0xAA02;
constexpr uint16_t kRegPlcLockState = 0xAA03;

}  // namespace drivesim
