/*
 * Reads the state of the drive's PLC and the live values of its ladder blocks into a
 * LadderScanEngine, and writes the run register and forced inputs or relays. ReadPass drives the
 * reading: frequency resolution first, then PLC state, then, for a running PLC, the drive values
 * and the block operands that refer to them. It works on a copy and hands the result over only
 * after a clean check. The steps share the session and take m_lock one by one, not for the whole
 * pass. Writes leave their outcome in m_lastWriteKind for the failure text.
 */
#include "q730/link/ladder_monitor.h"

#include <algorithm>

#include "portwire/exchange.h"
#include "portwire/framing.h"
#include "portwire/read_proof.h"
#include "q730/link/drive_session.h"
#include "q730/link/link_strings.h"
#include "shared/link/deciding_reads.h"

namespace q730 {

namespace {

constexpr uint16_t kRegRunSource = 0x0002;
constexpr uint16_t kRegPlcRun = 0xA600;
// The element snapshot begins with the inputs word, hence the same address twice; the relay word
// lies three registers further on.
constexpr uint16_t kRegElements = 0xA401;
constexpr uint16_t kRegInputs = 0xA401;
constexpr uint16_t kRegRelays = 0xA404;
constexpr uint16_t kRegStatus = 0x2520;
constexpr uint16_t kRegPotentiometer = 0x0501;
constexpr uint16_t kRegOutputVoltage = 0x0C13;
constexpr uint16_t kRegOutputTorque = 0x0C1B;
// 64 bits wide to match the operand values it is compared with, as std::clamp and std::min need
// one type.
constexpr int64_t kMaxRegister = 65535;

bool InRange(int number, int count) {
    return number >= 1 && number <= count;
}

// Registers of the blocks' current values: 0xA200 + the low byte of block n (1-based).
uint16_t TimerRegister(int n) {
    // T1 is at 0xA203, T2 at 0xA208 and T8 at 0xA226. The register that follows holds the timer's
    // second value.
    return static_cast<uint16_t>(0xA200 + 5 * (n - 1) + 3);
}
uint16_t CounterRegister(int n) {
    // C1 is at 0xA22B and C8 at 0xA247, four registers apart where the other blocks use five.
    return static_cast<uint16_t>(0xA200 + 0x2B + 4 * (n - 1));
}
uint16_t AsRegister(int n) {
    // AS1 is at 0xA294 and AS4 at 0xA2A3.
    return static_cast<uint16_t>(0xA200 + 0x94 + 5 * (n - 1));
}
uint16_t MdRegister(int n) {
    // MD1 is at 0xA2A8 and MD4 at 0xA2B7.
    return static_cast<uint16_t>(0xA200 + 0xA8 + 5 * (n - 1));
}

ClassifiedOperand Reference(ClassifiedOperand::Kind kind, int number, int count, int phase = 0) {
    // A number the kind does not have names nothing: constant 0.
    if (!InRange(number, count)) return {};
    return {kind, 0, number, phase};
}

// Cuts towards zero, so callers add a small amount first to keep a float product just under a
// whole number from losing one.
int Trunc(double value) {
    return static_cast<int>(value);
}

}  // namespace

// The first byte decides. Below 0xA0 the three bytes are BCD pairs: 01 23 45 is 12345. From 0xB1
// up the low nibble is the block number, so 0xC3 is counter 3, while 0xB9 gives 9 and 0xC0 gives
// 0, which Reference turns into constant 0. AS and MD share 0xA0 and are told apart by the second
// byte.
ClassifiedOperand ClassifyOperand(const BlockOperand& op) {
    using Kind = ClassifiedOperand::Kind;
    const uint8_t x = op.x;
    if (x < 0xA0) return {Kind::Constant, BcdToInt(x) * 10000 + BcdToInt(op.y) * 100 + BcdToInt(op.z)};
    if (x >= 0xB1 && x <= 0xC0) return Reference(Kind::Timer, x & 0x0F, 8, op.y);
    if (x >= 0xC1 && x <= 0xD0) return Reference(Kind::Counter, x & 0x0F, 8);
    if (x >= 0xD1 && x <= 0xE0) return Reference(Kind::Analog, x & 0x0F, 8);
    if (x == 0xA0 && op.y == 1) return Reference(Kind::As, op.z, 4);
    if (x == 0xA0 && op.y == 2) return Reference(Kind::Md, op.z, 4);
    return {};
}

ClassifiedOperand ClassifyOperand(const AsMdOperand& op) {
    using Kind = ClassifiedOperand::Kind;
    // Must come first: 0xFF in the last byte marks a constant of two BCD bytes, so 12 34 FF is
    // 1234, and the byte itself is no BCD pair.
    if (op.z == 0xFF) return {Kind::Constant, BcdToInt(op.x) * 100 + BcdToInt(op.y)};
    // The high nibble of x is the selector and only its low nibble counts as a digit: 12 34 56
    // selects 1, negative, and gives -23456.
    const int64_t constant = (op.x & 0x0F) * 10000 + BcdToInt(op.y) * 100 + BcdToInt(op.z);
    switch (op.x >> 4) {
        case 0:
            return {Kind::Constant, constant};
        case 1:
            return {Kind::Constant, -constant};
        case 2:
            return Reference(Kind::Timer, op.y, 8, op.z);
        case 3:
            return Reference(Kind::Counter, op.y, 8);
        case 4:
            return Reference(Kind::Analog, op.y, 8);
        case 5:
            return Reference(Kind::As, op.y, 4);
        case 6:
            return Reference(Kind::Md, op.y, 4);
        default:
            return {};
    }
}

// The reply buffer has room for 16 registers and five bytes around them, so values must not be
// longer. A reply with another function code counts as a failure, and the buffer is looked at only
// when a reply came.
bool LadderMonitorLink::ReadBlock(int station, uint16_t reg, std::span<uint16_t> values) {
    uint8_t reply[5 + 2 * 16];
    const int kind = m_session->ExchangeRead(station, reg, values, reply);
    return kind == ErrTypeReply && reply[1] == kFnReadRegisters;
}

// The limits are read only once the run source is known to be 3, so upper and lower mean something
// only with Ok.
MonitorStartCheck LadderMonitorLink::CheckStart(int station, int& upper, int& lower) {
    std::lock_guard lock(m_lock);
    uint16_t source = 0;
    if (!ReadBlock(station, kRegRunSource, {&source, 1})) return MonitorStartCheck::CommFailure;
    if (source != 3) return MonitorStartCheck::NotPlcSource;
    if (!m_session->ReadScaledPair(station, upper, lower)) return MonitorStartCheck::LimitsFailed;
    return MonitorStartCheck::Ok;
}

bool LadderMonitorLink::WritePlcRun(int station, int value) {
    std::lock_guard lock(m_lock);
    return WriteChecked(station, kRegPlcRun, value);
}

// Takes no lock itself, because WritePlcRun does.
bool LadderMonitorLink::StopPlc(int station) {
    // A proof context of its own: no read of it is in doubt.
    const ProofContextScope fresh{ProofContext()};
    return WritePlcRun(station, 0);
}

// Call with m_lock held. The kind of a failure is fetched at once, before another exchange
// replaces it in the session.
bool LadderMonitorLink::WriteChecked(int station, int reg, int value) {
    const bool written = m_session->WriteRegisterChecked(station, reg, value);
    m_lastWriteKind = written ? ErrTypeReply : m_session->LastExchange().errType;
    return written;
}

// Speaks of the most recent write or ForceElement, so ask before starting another one.
int LadderMonitorLink::FailedWriteText(int failed) {
    std::lock_guard lock(m_lock);
    return WriteFailureText(m_lastWriteKind, failed);
}

// When the drive did reply, the exchange itself worked and the answer was at fault, so the
// caller's own text is used.
int LadderMonitorLink::FailedExchangeText(int wrongAnswer) {
    const int kind = m_session->LastExchange().errType;
    return kind == ErrTypeReply ? wrongAnswer : m_session->FailureString(kind);
}

// values changes only when the check is Clean; otherwise the caller keeps the previous pass. A
// stopped PLC is a good pass without drive values, and pass.driveValues tells the two apart.
MonitorPass LadderMonitorLink::ReadPass(int station, LadderScanEngine& values, bool driveValues,
                                        int upperLimit, int lowerLimit) {
    MonitorPass pass;
    LadderScanEngine scratch;
    pass.check = ReadBeyondDoubt(m_session->Transport(), [&](int) {
        // Each run starts again from the caller's values, so nothing read in a rejected run is
        // carried into the next.
        scratch = values;
        pass.state = {};
        // Comes first because it sets the resolution by which ReadDriveValues scales the
        // frequencies.
        if (!ReadMaxFrequency(station, scratch)) return false;
        pass.state = ReadPlcState(station);
        if (!pass.state.ok) return false;
        if (!driveValues || !pass.state.running) return true;
        // The order matters: block operands may refer to analog values, which are computed from
        // the drive status read first.
        return ReadDriveValues(station, scratch, pass.faultCode) &&
               ReadBlockValues(station, scratch, upperLimit, lowerLimit);
    });
    if (pass.check == ReadCheck::Failed) pass.failureText = FailedExchangeText(kStrReadFailed);
    if (pass.check != ReadCheck::Clean) return pass;
    values = scratch;
    pass.driveValues = driveValues && pass.state.running;
    pass.highFrequency = m_session->State().highFrequency;
    return pass;
}

// Copies what a pass reads from the drive and leaves the rest of the target alone. Only analog[0]
// is taken, the one entry that ReadDriveValues fills, and the resolution set by ReadMaxFrequency
// is not carried over.
void TakeDriveValues(LadderScanEngine& to, const LadderScanEngine& from) {
    to.runFlag = from.runFlag;
    to.directionFlag = from.directionFlag;
    to.driveStatus = from.driveStatus;
    to.analog[0] = from.analog[0];
    to.timers = from.timers;
    to.counters = from.counters;
    to.comparators = from.comparators;
    to.asBlocks = from.asBlocks;
    to.mdBlocks = from.mdBlocks;
    to.inverters = from.inverters;
}

// Test ok before the rest: when the element read fails, running is already true but the elements
// are not valid. For a stopped PLC they are not read at all.
PlcStateSnapshot LadderMonitorLink::ReadPlcState(int station) {
    std::lock_guard lock(m_lock);
    PlcStateSnapshot snapshot;
    uint16_t run = 0;
    if (!ReadBlock(station, kRegPlcRun, {&run, 1})) return snapshot;
    snapshot.running = run != 0;
    if (snapshot.running && !ReadBlock(station, kRegElements, snapshot.elements)) return snapshot;
    snapshot.ok = true;
    return snapshot;
}

// The resolution goes to two places, the session's state and the engine's parameters, and both
// must follow the same reading.
bool LadderMonitorLink::ReadMaxFrequency(int station, LadderScanEngine& engine) {
    std::lock_guard lock(m_lock);
    int tenths = 0;
    if (!m_session->GetParam0102(station, tenths)) return false;
    DriveState& state = m_session->State();
    state.highFrequency = HighFrequencyOf(tenths);
    ScanDriveParams params = engine.DriveParams();
    params.resolutionTenth = state.highFrequency == 1;
    engine.SetDriveParams(params);
    return true;
}

// Needs ReadMaxFrequency first: a raw 5000 is 50.00 at the fine resolution but 500.0 at the coarse
// one. A failure midway leaves the engine partly updated, which ReadPass absorbs with its copy.
bool LadderMonitorLink::ReadDriveValues(int station, LadderScanEngine& engine, int& faultCode) {
    std::lock_guard lock(m_lock);
    std::array<uint16_t, 15> w{};
    if (!ReadBlock(station, kRegStatus, w)) return false;
    engine.runFlag = w[0] & 1;
    engine.directionFlag = (w[0] >> 1) & 1;
    faultCode = w[1];
    const float frequencyScale = engine.DriveParams().resolutionTenth ? 0.1f : 0.01f;
    auto& status = engine.driveStatus;
    status[StatusSetFrequency] = w[3] * frequencyScale;
    status[StatusOutputFrequency] = w[4] * frequencyScale;
    engine.analog[0] = status[StatusOutputFrequency];
    status[StatusDcVoltage] = w[6];
    status[StatusOutputCurrent] = w[7] * 0.1f;
    status[StatusAvi] = w[12] * 0.01f;
    status[StatusAci] = w[13] * 0.01f;
    uint16_t word = 0;
    // The potentiometer, output voltage and torque lie outside the 15 registers of the status
    // block, so each takes a request of its own.
    if (!ReadBlock(station, kRegPotentiometer, {&word, 1})) return false;
    status[StatusPotentiometer] = word * 0.01f;
    if (!ReadBlock(station, kRegOutputVoltage, {&word, 1})) return false;
    status[StatusOutputVoltage] = word * 0.1f;
    if (!ReadBlock(station, kRegOutputTorque, {&word, 1})) return false;
    status[StatusOutputTorque] = word * 0.1f;
    bool ok = true;
    // Refreshes the current values of the timers, counters, AS and MD blocks named by the coils,
    // and stops at the first failed read.
    for (int u = 0; u < LadderScanEngine::Lines && ok; ++u)
        ReadCoilBlock(station, engine.Program().Line(u), engine, ok);
    return ok;
}

// The value returned by ReadOperandFromDrive is not needed here; the call is made for what it
// stores in the engine. Other coils, comparators and drive blocks among them, cause no request.
void LadderMonitorLink::ReadCoilBlock(int station, const LadderLine& line, LadderScanEngine& engine,
                                      bool& ok) {
    const char letter = line.CoilLetter();
    const int n = line.CoilNumber();
    ClassifiedOperand::Kind kind;
    switch (letter) {
        case 'T':
            kind = ClassifiedOperand::Kind::Timer;
            break;
        case 'C':
            kind = ClassifiedOperand::Kind::Counter;
            break;
        case 'S':
            kind = ClassifiedOperand::Kind::As;
            break;
        case 'D':
            kind = ClassifiedOperand::Kind::Md;
            break;
        default:
            return;
    }
    const int count =
        kind == ClassifiedOperand::Kind::Timer || kind == ClassifiedOperand::Kind::Counter ? 8 : 4;
    if (!InRange(n, count)) return;
    ReadOperandFromDrive(station, {kind, 0, n, 0}, engine, ok);
}

// Turns the scaled status values back into whole register units, so 50.00 becomes 5000 at the fine
// resolution and 4.25 on AVI becomes 425. An unknown number gives 0.
int LadderMonitorLink::AnalogReference(int number, const LadderScanEngine& engine) const {
    const auto& s = engine.driveStatus;
    const double frequencyScale = engine.DriveParams().resolutionTenth ? 10.0 : 100.0;
    double value = 0;
    switch (number) {
        case 1:
            value = s[StatusSetFrequency] * frequencyScale;
            break;
        case 2:
            value = s[StatusOutputFrequency] * frequencyScale;
            break;
        case 3:
            value = s[StatusAvi] * 100.0;
            break;
        case 4:
            value = s[StatusAci] * 100.0;
            break;
        case 5:
            value = s[StatusPotentiometer] * 100.0;
            break;
        case 6:
            value = s[StatusOutputCurrent] * 10.0;
            break;
        case 7:
            value = s[StatusOutputTorque] * 10.0;
            break;
        case 8:
            value = s[StatusOutputFrequency] * frequencyScale;
            break;
        default:
            return 0;
    }
    // A raw 4999 scaled to float and back may come out as 4998.9998, which would be cut to 4998
    // without the added 0.01.
    return Trunc(value + 0.01);
}

// Call with m_lock held. A reference to a block also stores the fresh value in the engine, so
// resolving operands updates the blocks they name. A failed read clears ok and returns 0; ok is
// never set back to true, so one flag can serve a whole series of calls.
int64_t LadderMonitorLink::ReadOperandFromDrive(int station, const ClassifiedOperand& op,
                                                LadderScanEngine& engine, bool& ok) {
    using Kind = ClassifiedOperand::Kind;
    const int n = op.number;
    uint16_t words[2] = {0, 0};
    auto read = [&](uint16_t reg, size_t count) {
        if (ReadBlock(station, reg, {words, count})) return true;
        ok = false;
        return false;
    };
    switch (op.kind) {
        case Kind::Constant:
            return op.value;
        case Kind::Analog:
            return AnalogReference(n, engine);
        case Kind::Timer: {
            if (!read(TimerRegister(n), 2)) return 0;
            TimerState& t = engine.timers[static_cast<size_t>(n - 1)];
            t.value1 = words[0];
            // The second register counts only in mode 7; in other modes value2 keeps what it had.
            if (engine.Program().Timer(n).Mode() == 7) t.value2 = words[1];
            return op.phase == 0 ? t.value1 : op.phase == 1 ? t.value2 : 0;
        }
        case Kind::Counter:
            if (!read(CounterRegister(n), 1)) return 0;
            return engine.counters[static_cast<size_t>(n - 1)].count = words[0];
        case Kind::As:
            if (!read(AsRegister(n), 1)) return 0;
            return engine.asBlocks[static_cast<size_t>(n - 1)].result = words[0];
        case Kind::Md:
            if (!read(MdRegister(n), 1)) return 0;
            return engine.mdBlocks[static_cast<size_t>(n - 1)].result = words[0];
    }
    return 0;
}

// Run after ReadDriveValues, whose driveStatus feeds the analog references. One failed operand
// makes the whole result false, whatever later lines return.
bool LadderMonitorLink::ReadBlockValues(int station, LadderScanEngine& engine, int upperLimit,
                                        int lowerLimit) {
    std::lock_guard lock(m_lock);
    bool ok = true;
    for (int u = 0; u < LadderScanEngine::Lines; ++u)
        ResolveBlock(station, engine.Program().Line(u), engine, upperLimit, lowerLimit, ok);
    return ok;
}

// Fills in the presets, limits and operands of the block on this line's coil, from constants or
// live references. Lines with another coil or a number out of range change nothing.
void LadderMonitorLink::ResolveBlock(int station, const LadderLine& line, LadderScanEngine& engine, int upper,
                                     int lower, bool& ok) {
    const LadderProgram& program = engine.Program();
    const int n = line.CoilNumber();
    auto value = [&](const auto& operand) {
        return ReadOperandFromDrive(station, ClassifyOperand(operand), engine, ok);
    };
    auto reference = [](const auto& operand) {
        return ClassifyOperand(operand).kind != ClassifiedOperand::Kind::Constant;
    };
    switch (line.CoilLetter()) {
        case 'T': {
            if (!InRange(n, 8)) return;
            const TimerBlock block = program.Timer(n);
            TimerState& t = engine.timers[static_cast<size_t>(n - 1)];
            auto preset = [&](const BlockOperand& op) {
                const int64_t v = value(op);
                // Constants carry two more decimal places than the preset: 12 34 00 reads as
                // 123400 and becomes 1234. A reference is already in the preset's unit and is only
                // clamped.
                return static_cast<int>(std::clamp<int64_t>(reference(op) ? v : v / 100, 0, 9999));
            };
            t.preset1 = preset(block.Preset1());
            if (block.Mode() == 7) t.preset2 = preset(block.Preset2());
            return;
        }
        case 'C':
            if (!InRange(n, 8)) return;
            engine.counters[static_cast<size_t>(n - 1)].preset =
                static_cast<int>(std::clamp<int64_t>(value(program.Counter(n).Preset()), 0, kMaxRegister));
            return;
        case 'G': {
            if (!InRange(n, 8)) return;
            const ComparatorBlock block = program.Comparator(n);
            ComparatorState& g = engine.comparators[static_cast<size_t>(n - 1)];
            // Constants pass unchanged. References are held to a register's range, where a
            // negative value becomes 1 for the upper limit and 0 for the lower.
            auto held = [&](const BlockOperand& op, int64_t below) {
                const int64_t v = value(op);
                if (!reference(op)) return static_cast<int>(v);
                return static_cast<int>(v > kMaxRegister ? kMaxRegister : v < 0 ? below : v);
            };
            g.value = static_cast<int>(std::clamp<int64_t>(value(block.CompareValue()), 0, kMaxRegister));
            g.upper = held(block.UpperLimit(), 1);
            g.lower = held(block.LowerLimit(), 0);
            return;
        }
        case 'S':
        case 'D': {
            if (!InRange(n, 4)) return;
            const bool md = line.CoilLetter() == 'D';
            const AsMdBlock block = md ? AsMdBlock(program.Md(n)) : AsMdBlock(program.As(n));
            ArithState& s = (md ? engine.mdBlocks : engine.asBlocks)[static_cast<size_t>(n - 1)];
            // Constants may be negative and keep their sign; references are capped only at the
            // top.
            auto operand = [&](const AsMdOperand& op) {
                const int64_t v = value(op);
                return reference(op) ? std::min(v, kMaxRegister) : v;
            };
            s.v1 = operand(block.V1());
            s.v2 = operand(block.V2());
            s.v3 = operand(block.V3());
            return;
        }
        case 'F': {
            if (!InRange(n, 8)) return;
            const InverterBlock block = program.Inverter(n);
            InverterState& f = engine.inverters[static_cast<size_t>(n - 1)];
            auto frequency = [&](const BlockOperand& op) {
                const ClassifiedOperand c = ClassifyOperand(op);
                int64_t v = value(op);
                const auto& status = engine.driveStatus;
                // These inputs are not frequencies but a share of the upper limit, with 10.0 as
                // full scale: an upper limit of 5000 and an input of 5.00 give 2500. They replace
                // the raw value fetched above.
                if (c.kind == ClassifiedOperand::Kind::Analog && c.number >= 3 && c.number <= 5) {
                    const float input = c.number == 3   ? status[StatusAvi]
                                        : c.number == 4 ? status[StatusAci]
                                                        : status[StatusPotentiometer];
                    v = Trunc(upper * input * 0.1 + 0.1);
                } else if (c.kind == ClassifiedOperand::Kind::Analog && c.number == 8) {
                    const double scale = engine.DriveParams().resolutionTenth ? 10.0 : 100.0;
                    v = Trunc(status[StatusOutputFrequency] * scale + 0.1);
                }
                // std::clamp needs its low bound not above its high one, so a lower limit beyond
                // the upper one is pulled down to it.
                return static_cast<int>(std::clamp<int64_t>(v, std::min(lower, upper), upper));
            };
            f.frequency1 = frequency(block.Frequency1());
            f.frequency2 = frequency(block.Frequency2());
            return;
        }
        default:
            return;
    }
}

bool LadderMonitorLink::ForceElement(int station, char letter, int number, bool on) {
    std::lock_guard lock(m_lock);
    // Reset first, so that a refusal or failed read before the write is not reported with the kind
    // of an earlier write.
    m_lastWriteKind = ErrTypeReply;
    if (letter == 'I') {
        if (!InRange(number, ElementCounts::I)) return false;
        // Inputs start at bit 8, so I3 on writes 0x0400. The whole word is replaced: forcing one
        // input on clears the others, and off clears them all.
        const int value = on ? (1 << (number - 1)) << 8 : 0;
        return WriteChecked(station, kRegInputs, value);
    }
    if (letter != 'M' || !InRange(number, ElementCounts::M)) return false;
    uint16_t word = 0;
    // The relays share one word, so it is read first and only one bit changed; the others are
    // written back as read.
    if (!ReadBlock(station, kRegRelays, {&word, 1})) return false;
    // The two bytes are swapped: M1 to M8 are bits 8 to 15, and M9 starts again at bit 0.
    const int bit = number <= 8 ? 7 + number : number - 9;
    const int value = on ? (word | (1 << bit)) : (word & ~(1 << bit));
    return WriteChecked(station, kRegRelays, value & 0xFFFF);
}

}  // namespace q730
