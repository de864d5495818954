// The simulated function blocks: operands, presets and each kind's output.
#include <algorithm>
#include <cmath>

#include "q730/ladder/ladder_scan.h"

namespace q730 {

namespace {

// Results and counts are held to the range of an unsigned 16-bit register.
constexpr int MaxRegister = 65535;

int Trunc(double value) {
    return static_cast<int>(value);
}

// Numbers count from 1, so callers subtract 1 after this test to index a table.
bool InRange(int number, int count) {
    return number >= 1 && number <= count;
}

// Timer comparisons in whole units of the base: tenths for base 1.
int WholeUnits(float valueInUnit, int base) {
    // An elapsed time of 24 tenths is 2.4 s: it compares as 24 with base 1 and as 2 with base 2.
    return base == 1 ? Trunc(valueInUnit * 10.0 + 0.1) : Trunc(valueInUnit);
}

// Elapsed tenths that a reached preset stands for.
float PresetTenths(float presetUnit, int base) {
    // The reverse of ElapsedInUnit: 2 minutes give 1200 tenths, 2.5 s give 25.
    return presetUnit * (base == 3 ? 600.0f : 10.0f);
}

}  // namespace

float ElapsedInUnit(float elapsed, int base) {
    // 900 tenths give 1.5 minutes, which WholeUnits then cuts to 1.
    if (base == 3) return elapsed >= 60 ? elapsed / 600.0f : 0.0f;
    return elapsed * 0.1f;
}

// ---- Operands. ----

int LadderScanEngine::AnalogOperand(int number) const {
    if (!InRange(number, 8)) return 0;
    // Makes whole numbers of the analog values: V1 at 50.0 reads as 5000, V6 at 12.3 as 123.
    const double scale = number == 6 || number == 7 ? 10.0 : 100.0;
    return Trunc(analog[static_cast<size_t>(number - 1)] * scale + 0.1);
}

int LadderScanEngine::OperandValue(const BlockOperand& operand, int limit) const {
    // A limit of 2 means a four-digit value from two bytes, as the timers use; otherwise three
    // bytes are read and the cap is 65535.
    const int cap = limit == 2 ? 9999 : MaxRegister;
    const uint8_t a = operand.x;
    int value = 0;
    // A first byte up to 0x9F is a constant in decimal digits, two to a byte: 0x06, 0x55, 0x35
    // give 65535. Larger constants are cut by the cap below. Higher first bytes name an element,
    // and those that match no branch read as 0.
    if (a <= 0x9F) {
        value = limit == 2 ? BcdToInt(a) * 100 + BcdToInt(operand.y)
                           : BcdToInt(a) * 10000 + BcdToInt(operand.y) * 100 + BcdToInt(operand.z);
    } else if (a >= 0xB1 && a <= 0xB8) {
        // The low digit of the byte is the timer number, so 0xB3 reads timers[2]. The ranges
        // tested above keep the index within 0 to 7.
        const TimerState& t = timers[(a & 0x0F) - 1];
        value = operand.y == 0 ? t.value1 : operand.y == 1 ? t.value2 : 0;
    } else if (a >= 0xC1 && a <= 0xC8) {
        value = counters[(a & 0x0F) - 1].count;
    } else if (a >= 0xD1 && a <= 0xD8) {
        value = AnalogOperand(a & 0x0F);
    } else if (a == 0xA0 && InRange(operand.z, 4)) {
        if (operand.y == 1) value = asBlocks[operand.z - 1].result;
        if (operand.y == 2) value = mdBlocks[operand.z - 1].result;
    }
    return std::min(value, cap);
}

int64_t LadderScanEngine::AsMdOperandValue(const AsMdOperand& operand) const {
    const uint8_t a = operand.x;
    const int n = operand.y;
    // Unlike OperandValue, the leading digit is a hexadecimal one and nothing is capped: 0x0F,
    // 0x99, 0x99 give 159999. References also differ, with the kind in the high half of the first
    // byte and the number in the second.
    if (a <= 0x0F) return (a & 0x0F) * 10000 + BcdToInt(operand.y) * 100 + BcdToInt(operand.z);
    switch (a >> 4) {
        case 2:
            if (!InRange(n, 8)) return 0;
            return operand.z == 0 ? timers[n - 1].value1 : operand.z == 1 ? timers[n - 1].value2 : 0;
        case 3:
            return InRange(n, 8) ? counters[n - 1].count : 0;
        case 4:
            return AnalogOperand(n);
        case 5:
            return InRange(n, 4) ? asBlocks[n - 1].result : 0;
        case 6:
            return InRange(n, 4) ? mdBlocks[n - 1].result : 0;
        default:
            return 0;
    }
}

int LadderScanEngine::InverterFrequency(const BlockOperand& operand, bool second) const {
    // A maximum frequency below 1 Hz counts as not set and 60 Hz is used.
    const double p0102 = std::trunc(m_params.p0102) == 0 ? 60.0 : m_params.p0102;
    const double p0012 = m_params.p0012, p0013 = m_params.p0013;
    const uint8_t a = operand.x;
    if (a >= 0xD3 && a <= 0xD5) {
        const double v = analog[(a & 0x0F) - 1];
        // The input runs from 0 to 10 V, so 5 V with p0012 at 100 gives 50, returned as 5000. The
        // lower limit is applied to the first frequency only.
        const double scaled = p0012 * 0.1 * v;
        return Trunc((second ? scaled : std::max(p0013, scaled)) * 100 + 0.1);
    }
    if (a == 0xD8) {
        // std::clamp needs its low bound not above its high bound, hence the inner max. If the
        // limits are crossed, p0013 wins here.
        const double e = std::clamp(static_cast<double>(analog[7]), p0013, std::max(p0013, p0012));
        return Trunc(e * (m_params.resolutionTenth && !second ? 10 : 100) + 0.1);
    }
    // Hertz times percent is already in hundredths of a hertz: 60 Hz at 100 % gives 6000, or 600
    // with the tenth resolution.
    int upper = Trunc(p0102 * p0012), lower = Trunc(p0102 * p0013);
    if (m_params.resolutionTenth) {
        upper = Trunc(upper * 0.1);
        lower = Trunc(lower * 0.1);
    }
    // The min keeps the bounds in order for std::clamp. With crossed limits the upper one wins
    // here, unlike the V8 branch.
    return std::clamp(OperandValue(operand, 3), std::min(lower, upper), upper);
}

void LadderScanEngine::LoadInverterOperands(int index) {
    const InverterBlock block = m_program->Inverter(index + 1);
    inverters[index].frequency1 = InverterFrequency(block.Frequency1(), false);
    inverters[index].frequency2 = InverterFrequency(block.Frequency2(), true);
}

// Called at each evaluation, so an operand that names another block picks up results from coil
// lines run earlier in the same scan. The index counts from 0, the program's blocks from 1.
void LadderScanEngine::LoadBlockOperands(int kind, int index) {
    switch (kind) {
        case 4: {
            const TimerBlock block = m_program->Timer(index + 1);
            TimerState& t = timers[index];
            t.preset1 = std::clamp(OperandValue(block.Preset1(), 2), 0, 9999);
            t.presetUnit1 = block.TimeBase() == 1 ? t.preset1 * 0.1f : static_cast<float>(t.preset1);
            // Only mode 7 has a second time, and it has its own base.
            if (block.Mode() == 7) {
                t.preset2 = std::clamp(OperandValue(block.Preset2(), 2), 0, 9999);
                t.presetUnit2 = block.TimeBase2() == 1 ? t.preset2 * 0.1f : static_cast<float>(t.preset2);
            }
            return;
        }
        case 5:
            counters[index].preset = std::max(0, OperandValue(m_program->Counter(index + 1).Preset(), 3));
            return;
        case 6: {
            const ComparatorBlock block = m_program->Comparator(index + 1);
            ComparatorState& g = comparators[index];
            g.value = std::max(0, OperandValue(block.CompareValue(), 3));
            g.upper = std::max(0, OperandValue(block.UpperLimit(), 3));
            g.lower = std::max(0, OperandValue(block.LowerLimit(), 3));
            return;
        }
        case 13:
        case 14: {
            const AsMdBlock block =
                kind == 13 ? AsMdBlock(m_program->As(index + 1)) : AsMdBlock(m_program->Md(index + 1));
            ArithState& s = kind == 13 ? asBlocks[index] : mdBlocks[index];
            s.v1 = AsMdOperandValue(block.V1());
            s.v2 = AsMdOperandValue(block.V2());
            s.v3 = AsMdOperandValue(block.V3());
            return;
        }
        case 18:
            LoadInverterOperands(index);
            return;
        default:
            return;
    }
}

// ---- Outputs. ----

int LadderScanEngine::EvaluateBlock(uint8_t modifier, char letter, int index) {
    switch (letter) {
        case 'T':
            EvaluateTimer(index);
            return timerOut[index];
        case 'C':
            return EvaluateCounter(index);
        case 'G':
            return EvaluateComparator(index);
        case 'S':
            // Other modifiers leave the block uncalculated and its output as it was.
            return modifier == 'A' ? EvaluateArith(false, index) : asOut[index];
        case 'D':
            return EvaluateArith(true, index);
        case 'F':
            LoadBlockOperands(18, index);
            return inverters[index].input ? 1 : 0;
        default:
            return 0;
    }
}

void LadderScanEngine::EvaluateTimer(int index) {
    const TimerBlock block = m_program->Timer(index + 1);
    const int mode = block.Mode();
    if (mode == 0) return;
    LoadBlockOperands(4, index);
    if (mode > 7) return;
    TimerState& t = timers[index];
    // Elapsed time and preset go through the same rounding so that they can be compared as whole
    // numbers. Both are taken before this scan changes the timer, so e may still hold the old time
    // after a clear.
    const int e = WholeUnits(ElapsedInUnit(t.elapsed1, block.TimeBase()), block.TimeBase());
    const int p = WholeUnits(t.presetUnit1, block.TimeBase());
    // Switches between an On phase timed by elapsed1 and an Off phase timed by elapsed2. With
    // presets of 2.0 s and 1.0 s in base 1, On ends when elapsed1 reaches 20 after five
    // AdvanceTimers calls, and Off ends at 12, the first step at or past 10. Losing the input
    // clears both phases.
    if (mode == 7) {
        const int e2 = WholeUnits(ElapsedInUnit(t.elapsed2, block.TimeBase2()), block.TimeBase2());
        const int p2 = WholeUnits(t.presetUnit2, block.TimeBase2());
        t.value1 = std::min(e, p);
        t.value2 = std::min(e2, p2);
        int result = 0;
        if (!t.input) {
            t.counting = t.phase2 = mode7Gate = 0;
            t.elapsed1 = t.elapsed2 = 0;
            t.value1 = t.value2 = 0;
        } else if (!t.phase2) {
            if (e < p) {
                t.counting = 1;
                result = 1;
            } else {
                t.counting = 0;
                t.phase2 = mode7Gate = 1;
                t.value1 = t.preset1;
            }
        } else if (e2 >= p2) {
            t.counting = 1;
            t.phase2 = mode7Gate = 0;
            t.elapsed1 = t.elapsed2 = 0;
            t.value1 = t.value2 = 0;
            result = 1;
        } else {
            t.counting = 0;
        }
        timerOut[index] = static_cast<uint8_t>(result);
        return;
    }
    t.value1 = mode == 2 ? std::min(e, p) : e;
    // Modes 1 and 5 do not look at the reset contact.
    const int reset =
        mode == 2 || mode == 3 || mode == 4 || mode == 6 ? ContactState(block.ResetContact()) : 0;
    const float reached = PresetTenths(t.presetUnit1, block.TimeBase());
    const int result = TimerResult(mode, t, TimerInputs{timerOut[index], reset, e, p, reached});
    timerOut[index] = static_cast<uint8_t>(result);
}

int LadderScanEngine::TimerResult(int mode, TimerState& t, const TimerInputs& in) {
    const int out = in.out, reset = in.reset, e = in.e, p = in.p;
    const bool rising = !t.prevInput && t.input, falling = t.prevInput && !t.input;
    auto clear = [&t] {
        t.counting = 0;
        t.elapsed1 = 0;
        t.value1 = 0;
    };
    int result = out;
    switch (mode) {
        // On delay: the output comes on once the input has been held for the preset time, and goes
        // off with the input.
        case 1:
            if (!t.input) {
                t.elapsed1 = 0;
                t.value1 = 0;
                return 0;
            }
            if (e < p) {
                t.counting = 1;
                return 0;
            }
            t.counting = 0;
            t.value1 = t.preset1;
            // Holds the elapsed time at the preset. A preset of 2.5 s may be passed at 28 tenths;
            // setting it to 25 still gives e == p at the next scan, so the output stays on.
            t.elapsed1 = in.reached;
            return 1;
        // On delay that adds up: losing the input pauses the time without clearing it, and an
        // output already on stays on until the reset contact conducts.
        case 2:
            if (reset)
                clear();
            else
                t.counting = t.input;
            if (e < p) return 0;
            if (t.input && !reset) {
                t.counting = 0;
                t.value1 = t.preset1;
                t.elapsed1 = in.reached;
                return 1;
            }
            return !t.input && !reset ? out : 0;
        // Off delay: the output follows the input on, and after the input falls it stays on until
        // the elapsed time reaches the preset.
        case 3:
            if (falling && !reset) t.counting = result = 1;
            if (rising && !reset) {
                t.counting = 0;
                result = 1;
            }
            if (t.input) {
                result = 1;
                if (rising) t.elapsed1 = 0, t.value1 = 0;
            }
            if (reset) {
                clear();
                // Forgetting the input makes a coil that is still powered look like a rising edge
                // at the next scan, so the output returns once the reset is released.
                t.input = t.prevInput = 0;
                result = 0;
            }
            if (e < p) return t.counting ? 1 : result;
            if (!t.input && !reset) {
                clear();
                return 0;
            }
            return result;
        // The time starts when the input falls, as in mode 3, but the output is off while the
        // input is on. It is on only for the preset time after the fall.
        case 4:
            if (falling && !reset) t.counting = 1;
            if (rising && !reset) t.counting = 0;
            result = t.input ? 0 : t.counting;
            if (t.input || reset) {
                clear();
                result = 0;
            }
            if (e < p) return t.counting ? 1 : result;
            if (!t.input && !reset && result == 1) {
                clear();
                return 0;
            }
            return result;
        // Flashes while the input is on: each time the preset is reached, the output flips and the
        // time starts again from 0. With 2.5 s in base 1 the flip comes at 28 tenths and the extra
        // 3 are dropped.
        case 5:
            if (rising) {
                t.counting = 1;
                result = 1;
            } else if (falling) {
                clear();
                result = 0;
            }
            if (e >= p && t.counting) {
                t.elapsed1 = 0;
                t.value1 = 0;
                result = result ? 0 : 1;
            }
            return result;
        // Flashes like mode 5, but once started it goes on without the input until the reset
        // contact conducts.
        case 6:
            if (t.input && !t.counting) {
                t.counting = 1;
                result = 1;
            }
            if (reset) {
                clear();
                result = 0;
            }
            if (e >= p && !reset && t.counting) {
                t.elapsed1 = 0;
                t.value1 = 0;
                result = result ? 0 : 1;
            }
            return result;
        default:
            return out;
    }
}

int LadderScanEngine::EvaluateCounter(int index) {
    const CounterBlock block = m_program->Counter(index + 1);
    const int mode = block.Mode();
    const int out = counterOut[index];
    if (mode < 1 || mode > 4) return out;
    LoadBlockOperands(5, index);
    CounterState& c = counters[index];
    const bool down = ContactState(block.DirectionContact()) == 1;
    const bool reset = ContactState(block.ResetContact()) == 1;
    // The output is judged by the count before this scan's step. With a preset of 3, the third
    // rising edge brings the count to 3 while count0 is 2, so the output comes on one scan later.
    const int count0 = c.count;
    const bool rising = c.input && !c.prevInput;
    // Modes 1 and 3 stop at the preset; 2 and 4 count up beyond it.
    const bool stops = mode == 1 || mode == 3;
    // Counting down stops as soon as the output is on, in all four modes.
    if (rising && (down ? out == 0 : (!stops || out == 0))) c.count += down ? -1 : 1;
    c.count = std::clamp(c.count, 0, MaxRegister);
    int result = 0;
    if (!down && count0 >= c.preset) {
        result = 1;
        if (stops) c.count = c.preset;
    } else if (down && count0 <= 0) {
        result = 1;
        c.count = 0;
    }
    // Comes last so that it overrides the step and the output above. A down counter needs it to
    // load its preset; starting from 0 it is on at once.
    if (reset) {
        c.count = down ? c.preset : 0;
        result = 0;
    }
    return result;
}

// Operands are loaded even without input, so value and limits stay current. Limits are included:
// in mode 3 with 100 and 200, both 100 and 200 give 1.
int LadderScanEngine::EvaluateComparator(int index) {
    LoadBlockOperands(6, index);
    const ComparatorState& g = comparators[index];
    if (!g.input) return 0;
    switch (m_program->Comparator(index + 1).Mode()) {
        case 1:
            return g.value <= g.lower ? 1 : 0;
        case 2:
            return g.value >= g.upper ? 1 : 0;
        case 3:
            return g.lower <= g.value && g.value <= g.upper ? 1 : 0;
        default:
            return 0;
    }
}

int LadderScanEngine::EvaluateArith(bool md, int index) {
    LoadBlockOperands(md ? 14 : 13, index);
    ArithState& s = md ? mdBlocks[index] : asBlocks[index];
    const AsMdBlock block = md ? AsMdBlock(m_program->Md(index + 1)) : AsMdBlock(m_program->As(index + 1));
    const bool relayOutput = block.OutputKind() == 1;
    // Without input the last result stays in place for other blocks to read, and only the relay is
    // cleared.
    if (!s.input) {
        if (relayOutput) SetRelay(block.OutputNumber(), 0);
        return 0;
    }
    s.prevResult = s.result;
    // Constants reach 159999, so the product needs 64 bits before it is held.
    int64_t r = 0;
    if (!md)
        r = s.v1 + s.v2 - s.v3;
    else if (s.v3 != 0)
        r = s.v1 * s.v2 / s.v3;
    // The relay reports a result that does not fit, and the result is then held to the limit:
    // 60000 + 10000 - 0 sets it and stores 65535, 5 + 0 - 9 sets it and stores 0. A later result
    // that fits does not clear it here; losing the input does. A zero divisor leaves r at 0 and
    // sets nothing.
    if ((r > MaxRegister || r < 0) && relayOutput) SetRelay(block.OutputNumber(), 1);
    s.result = static_cast<int>(std::clamp<int64_t>(r, 0, MaxRegister));
    return 1;
}

}  // namespace q730
