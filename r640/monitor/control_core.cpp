/*
 * Carries out the monitor control window's commands as register reads and writes, and turns each
 * result into a message. Poll stores the control word that JogLabel and Jog rely on, so a good
 * poll must come before a jog. Press works without a poll, and SetFrequency reads the drive's
 * limits anew on each call.
 */
#include "r640/monitor/control_core.h"

#include <array>

#include "portwire/framing.h"
#include "r640/link/frequency_entry.h"
#include "r640/monitor/live_port.h"
#include "r640/monitor/live_texts.h"
#include "shared/base/field_value.h"
#include "shared/base/string_table.h"
#include "shared/monitor/decimal_filter.h"
#include "shared/monitor/live_helpers.h"

namespace r640 {

namespace {


uint16_t JogMask(JogButton jog) {
    return jog == JogButton::Forward ? 0x0010 : 0x0020;
}

}  // namespace

ControlWordStep ControlButtonStep(ControlButton button) {
    struct Row {
        uint16_t mask;
        BitChange change;
    };
    // The enumerator's value is the index, so the rows must stay in the order of ControlButton.
    // RUN and STOP share one bit, as do FWD and REV.
    static constexpr std::array<Row, 6> kBitRows{{
        {0x0001, BitChange::Set},    // RUN
        {0x0001, BitChange::Clear},  // STOP
        {0x0002, BitChange::Clear},  // FWD
        {0x0002, BitChange::Set},    // REV
        {0x0004, BitChange::Set},    // Abnormal
        {0x0008, BitChange::Set},    // Fault Reset
    }};
    const Row& row = kBitRows[static_cast<size_t>(button)];
    return {kRegControlWord, row.mask, row.change, false};
}

std::string ControlStepMessage(const ControlWordResult& result, int station) {
    switch (result.outcome) {
        case StepOutcome::ReadFailed:
            return StopStepFailure(JudgeLiveReply(result.reply, kFnReadRegisters).message, result);
        case StepOutcome::WriteFailed:
            return StopStepFailure(JudgeLiveWrite(result.reply, station).message, result);
        // Success also goes through StopStepFailure, with an empty message, so that a STOP held
        // after an earlier failure can still be reported.
        default:
            return StopStepFailure({}, result);
    }
}

std::string FilterControlFrequency(std::string_view oldText, std::string_view newText) {
    return FilterMonitorDecimal(oldText, newText, "1200", 2);
}

bool MonitorControlCore::Poll(int station, std::string& message) {
    uint16_t word = 0;
    const LiveReply reply = JudgeLiveReply(m_port.Read(station, kRegControlWord, {&word, 1}), kFnReadRegisters);
    message = reply.message;
    // A failed poll keeps the last good word, so the jog labels and the direction of the next jog
    // don't change.
    if (reply.ok) m_word = word;
    return reply.ok;
}

int MonitorControlCore::JogLabel(JogButton jog) const {
    const bool on = m_word && (*m_word & JogMask(jog)) != 0;
    if (jog == JogButton::Forward) return on ? kStrStopJogForward : kStrJogForward;
    return on ? kStrStopJogReverse : kStrJogReverse;
}

std::string MonitorControlCore::Press(int station, ControlButton button) {
    const ControlWordStep step = ControlButtonStep(button);
    if (button != ControlButton::Stop) return ControlStepMessage(RunControlWordStep(m_port, station, step), station);
    // RunStopStep may need to report a failure before it returns, so STOP hands it the same
    // message builder that words the final result.
    const auto message = [station](const ControlWordResult& result) { return ControlStepMessage(result, station); };
    return message(RunStopStep(m_port, station, step, TellStopOverdue(message)));
}

std::string MonitorControlCore::Jog(int station, JogButton jog) {
    if (!m_word) return {};
    const uint16_t mask = JogMask(jog);
    // The direction comes from the polled word, which is also what labelled the button, so a press
    // does what its label says.
    const BitChange change = (*m_word & mask) != 0 ? BitChange::Clear : BitChange::Set;
    const ControlWordResult result =
        RunControlWordStep(m_port, station, {kRegControlWord, mask, change, false});
    // Taking over the written word lets the label and the next press follow at once, without
    // waiting for a poll.
    if (result.outcome == StepOutcome::Written) m_word = result.after;
    return ControlStepMessage(result, station);
}

std::string MonitorControlCore::SetFrequency(int station, std::string_view text) {
    if (IsEmptyField(text)) return EmptyFieldMessage(text);
    std::array<uint16_t, 2> limits{};
    const LiveReply read = JudgeLiveReply(m_port.Read(station, kRegLimits, limits), kFnReadRegisters);
    if (!read.ok) return read.message;
    const int64_t value = FrequencyHundredths(text).value_or(0);
    // Both limits are inclusive, the upper one coming first in the block. With limits 6000 and 0,
    // 60.00 Hz passes as 6000 and 60.01 Hz is refused. Passing also proves that the value fits the
    // 16-bit cast below.
    if (value < limits[1] || value > limits[0]) return LoadString(kStrFrequencyBeyondLimits);
    return JudgeLiveWrite(m_port.Write(station, kRegFrequencyCommand, static_cast<uint16_t>(value)), station)
        .message;
}

}  // namespace r640
