// The drive side of watching the ladder program run in the drive's PLC: the
// start and stop checks and writes, one pass of the watch (the PLC's run and
// element states, and now and then the drive status values and the function
// blocks' current values) read beyond doubt on the watch's worker, which
// touches no table and no window, and forcing an input or relay. Every
// exchange holds the monitor's lock.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>

#include "portwire/exchange.h"
#include "q730/ladder/ladder_scan.h"
#include "shared/link/line_doubt.h"

namespace q730 {

class DriveSession;

// What one worker pass read: handed to the user-interface thread, which
// applies it to the tables.
struct PlcStateSnapshot {
    bool ok = false;       // every exchange answered
    bool running = false;  // 0xA600 not 0
    LadderScanEngine::ElementRegisters elements{};
};

// What one pass of the watch read. Only a Clean pass is handed to the
// window: a pass whose replies may answer other requests (InDoubt) shows
// nothing, so no forcing is ever decided on it.
struct MonitorPass {
    ReadCheck check = ReadCheck::Failed;
    PlcStateSnapshot state;
    bool driveValues = false;  // the status and block values were read too
    int highFrequency = 0;     // 01-02's resolution flag, as the drive state keeps it
    int faultCode = 0;         // word 1 of the status block, with the drive values
    // A failed pass: the text (string number) of why, as the keypad and
    // Control tell it (a time-out, a CRC error, a closed connection), or the
    // wrong-answer text when the drive answered otherwise.
    int failureText = 0;
};

// The values a pass with the drive values read into its engine, given to
// the window's engine: the status, run and direction flags, V1 and the
// blocks' current values.
void TakeDriveValues(LadderScanEngine& to, const LadderScanEngine& from);

// An operand of a block record as the monitor resolves it: a constant, or a
// reference to another element whose value is read from the drive.
struct ClassifiedOperand {
    enum class Kind { Constant, Timer, Counter, Analog, As, Md };
    Kind kind = Kind::Constant;
    int64_t value = 0;  // the constant
    int number = 0;     // the referenced element, 1-based
    int phase = 0;      // a timer reference: 0 current value 1, 1 current value 2
};
// Numbers outside the kind's range (T, C 1-8, V 1-8, AS, MD 1-4) give constant 0.
ClassifiedOperand ClassifyOperand(const BlockOperand& operand);
ClassifiedOperand ClassifyOperand(const AsMdOperand& operand);

// The start checks' outcome.
enum class MonitorStartCheck { Ok, CommFailure, NotPlcSource, LimitsFailed };

class LadderMonitorLink {
public:
    explicit LadderMonitorLink(DriveSession& session) : m_session(&session) {}

    DriveSession& Session() { return *m_session; }
    // Held by a worker pass, a forcing and the user-interface thread's reads.
    std::mutex& Lock() { return m_lock; }

    // Run command source (0x0002) must be 3, then the frequency limits.
    MonitorStartCheck CheckStart(int station, int& upper, int& lower);
    // 0xA600 := 1 or 0; false on a transport failure or a wrong reply.
    bool WritePlcRun(int station, int value);
    // 0xA600 := 0. A constant that no value read decides: it goes out
    // whatever doubt falls on the caller's earlier reads, which still hold
    // back the caller's writes that they decide.
    bool StopPlc(int station);

    // 0xA600, then the seven element registers from 0xA401.
    PlcStateSnapshot ReadPlcState(int station);

    // One pass of the watch, beyond doubt: 01-02, the PLC's state and, with
    // `driveValues` while the PLC runs, the drive and block values. Each
    // round reads into a copy of `values`, which takes the copy only when the
    // pass is Clean; a pass with input nobody asked for runs once more.
    MonitorPass ReadPass(int station, LadderScanEngine& values, bool driveValues, int upperLimit,
                         int lowerLimit);

    // 01-02 at each pass: the drive's frequency resolution for this pass's
    // status frequencies and V1/V2/V8 references, kept in the engine and as
    // the drive state's high-frequency flag. False when the read failed.
    bool ReadMaxFrequency(int station, LadderScanEngine& engine);

    // Status block from 0x2520, potentiometer, voltage and torque, and the
    // current values of the blocks whose coils the program uses. False at the
    // first failed read. `faultCode` is word 1 of the status block.
    bool ReadDriveValues(int station, LadderScanEngine& engine, int& faultCode);
    // The operands of every used block, read from the drive where they refer.
    // False when any read failed (the operand then reads 0).
    bool ReadBlockValues(int station, LadderScanEngine& engine, int upperLimit, int lowerLimit);
    // The value of a reference, stored also as the referenced block's state.
    int64_t ReadOperandFromDrive(int station, const ClassifiedOperand& operand, LadderScanEngine& engine,
                                 bool& ok);

    // Forces input I1-I6 ('I', written alone: the other inputs are released)
    // or relay M1-MF ('M', read-modify-write of 0xA404). False on a failure.
    bool ForceElement(int station, char letter, int number, bool on);

    // The text to show for the last write that failed: the refusal's own when
    // the link refused it (nothing was written), else `failed`.
    int FailedWriteText(int failed);
    // The text of the last exchange that failed: the transport's reason when
    // it failed, else `wrongAnswer` (the drive answered, not as asked).
    int FailedExchangeText(int wrongAnswer);

private:
    // Function 0x06 under the lock; the result's kind kept for FailedWriteText.
    bool WriteChecked(int station, int reg, int value);
    bool ReadBlock(int station, uint16_t reg, std::span<uint16_t> values);
    int AnalogReference(int number, const LadderScanEngine& engine) const;
    void ReadCoilBlock(int station, const LadderLine& line, LadderScanEngine& engine, bool& ok);
    void ResolveBlock(int station, const LadderLine& line, LadderScanEngine& engine, int upper, int lower,
                      bool& ok);

    DriveSession* m_session;
    std::mutex m_lock;
    int m_lastWriteKind = ErrTypeReply;
};

}  // namespace q730
