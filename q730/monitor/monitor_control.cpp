/*
 * Turns the control window's buttons and text fields into register writes, and the drive's answers
 * into messages. The free functions convert or filter text without touching the link;
 * MonitorControlCore combines them with the port. Commands and toggles pass through RunStep, which
 * changes one bit of the control word, and field values pass through WriteChecked. Both rely on
 * the port's judgement leaving its text in the session's last error, which they fetch straight
 * afterwards.
 */
#include "q730/monitor/monitor_control.h"

#include "portwire/framing.h"
#include "q730/monitor/monitor_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/field_value.h"
#include "shared/base/string_table.h"
#include "shared/monitor/decimal_filter.h"
#include "shared/monitor/live_helpers.h"

namespace q730 {

namespace {

// An empty text counts as 0, so a caller that must refuse it has to test first. Nothing comes back
// when the text cannot be parsed or scaled.
std::optional<int64_t> Scaled(std::string_view text, int decimals) {
    if (text.empty()) return 0;
    const std::optional<DecimalNumber> number = ParseDecimal(text);
    return number ? ScaleAndTruncate(*number, decimals) : std::nullopt;
}

}  // namespace

ControlWordStep ControlCommandStep(ControlCommand command) {
    switch (command) {
        case ControlCommand::Run:
            return {kRegControlWord, 0x0001, BitChange::Set};
        case ControlCommand::Stop:
            return {kRegControlWord, 0x0001, BitChange::Clear};
        case ControlCommand::Forward:
            return {kRegControlWord, 0x0002, BitChange::Clear};
        case ControlCommand::Reverse:
            return {kRegControlWord, 0x0002, BitChange::Set};
        case ControlCommand::Fault:
            return {kRegControlWord, 0x0004, BitChange::Set};
        // Leaves the switch so that the return below serves FaultReset and also gives the function
        // a result for a value outside the enum.
        case ControlCommand::FaultReset:
            break;
    }
    return {kRegControlWord, 0x0008, BitChange::Set};
}

// For index 0 (bit 6), word 0x0040 gives 61684 and word 0 gives 61685. An index past the table
// throws, because at() checks it.
int ToggleCaption(size_t index, uint16_t word) {
    const ToggleButton& toggle = kToggleButtons.at(index);
    return (word >> toggle.bit) & 1 ? toggle.onString : toggle.offString;
}

std::optional<uint16_t> FrequencyRegisterValue(std::string_view text, int p0102) {
    // With 01-02 at 6000 the text 60.05 becomes 600; at 3000 it becomes 6005.
    const std::optional<int64_t> value = Scaled(text, p0102 > 3000 ? 1 : 2);
    if (!value) return std::nullopt;
    return static_cast<uint16_t>(*value & 0xFFFF);
}

bool FrequencyWithinLimits(std::string_view text, int lower, int upper) {
    const std::optional<int64_t> hundredths = Scaled(text, 2);
    return hundredths && *hundredths >= lower && *hundredths <= upper;
}

std::optional<uint16_t> AnalogOutputValue(std::string_view text) {
    // Tested before Scaled, which would turn an empty text into 0.
    if (text.empty()) return std::nullopt;
    const std::optional<int64_t> value = Scaled(text, 2);
    if (!value) return std::nullopt;
    return static_cast<uint16_t>(*value & 0xFFFF);
}

uint16_t DigitalOutputValue(std::string_view text) {
    int n = 0;
    for (char c : text) {
        // Stops at the first character that is no digit; the bound on n keeps a long text from
        // overflowing the int.
        if (c < '0' || c > '9' || n > 100000) break;
        n = n * 10 + (c - '0');
    }
    uint16_t value = 0;
    // The digits were read as a decimal number, and 0x64 and 0x0A are 100 and 10. For numbers made
    // of up to three digits 0 and 1, these masks find the hundreds and the tens digit, and oddness
    // finds the last. 110 is 0x6E, which holds both masks and is even, giving 3; 101 is 0x65 and
    // gives 5. Other digits would not work: 14 holds 0x0A just as 10 does.
    if ((n & 0x64) == 0x64) value |= 0x1;
    if ((n & 0x0A) == 0x0A) value |= 0x2;
    if (n % 2 == 1) value |= 0x4;
    return value;
}

std::string FilterFrequencyText(std::string_view oldText, std::string_view newText) {
    return FilterMonitorDecimal(oldText, newText, "650", 2);
}

std::string FilterAnalogText(std::string_view oldText, std::string_view newText) {
    return FilterMonitorDecimal(oldText, newText, "10", 2);
}

// A change is taken whole or refused whole: refusing means returning the old text, never a trimmed
// new one.
std::string FilterDigitalOutputText(std::string_view oldText, std::string_view newText) {
    if (newText.size() > 3) return std::string(oldText);
    for (char c : newText) {
        if (c != '0' && c != '1' && c != '.') return std::string(oldText);
    }
    if (LeadingNumber(newText) > 111) return std::string(oldText);
    return std::string(newText);
}

bool MonitorControlCore::Poll(int station) {
    DriveSession& session = m_port.Session();
    // SetFrequency later picks its scale from the value stored here.
    if (!session.GetParam0102(station, session.State().p0102)) return false;
    uint16_t word = 0;
    if (!m_port.Judge(m_port.Read(station, kRegControlWord, std::span(&word, 1)), kFnReadRegisters))
        return false;
    m_word = word;
    return true;
}

std::string MonitorControlCore::Command(int station, ControlCommand command) {
    return RunStep(station, ControlCommandStep(command), command == ControlCommand::Stop);
}

std::string MonitorControlCore::Toggle(int station, size_t index) {
    const uint16_t mask = static_cast<uint16_t>(1u << kToggleButtons.at(index).bit);
    return RunStep(station, {kRegControlWord, mask, BitChange::Toggle});
}

std::string MonitorControlCore::RunStep(int station, const ControlWordStep& step, bool stop) {
    // The judgements' return values are dropped on purpose: they are called to put the error text
    // into the session, so they must come before LastError.
    const auto message = [this, station](const ControlWordResult& result) {
        if (result.outcome == StepOutcome::ReadFailed) {
            m_port.Judge(result.reply, kFnReadRegisters);
        } else if (result.outcome == StepOutcome::WriteFailed) {
            m_port.JudgeWrite(result.reply, station);
        }
        // Without this test, the text of an earlier failure would be shown for a step that went
        // well.
        const bool failed = result.outcome == StepOutcome::ReadFailed || result.outcome == StepOutcome::WriteFailed;
        return StopStepFailure(failed ? LastError() : std::string(), result);
    };
    return message(stop ? RunStopStep(m_port, station, step, TellStopOverdue(message))
                        : RunControlWordStep(m_port, station, step));
}

std::string MonitorControlCore::SetFrequency(int station, std::string_view text) {
    if (IsEmptyField(text)) return EmptyFieldMessage(text);
    DriveSession& session = m_port.Session();
    int upper = 0;
    int lower = 0;
    if (!session.ReadScaledPair(station, upper, lower)) return LastError();
    const std::optional<uint16_t> value = FrequencyRegisterValue(text, session.State().p0102);
    // The limits are compared in hundredths of the typed text, not with the register value. 655.36
    // is judged as 65536, although its low 16 bits at two decimals are 0.
    if (!value || !FrequencyWithinLimits(text, lower, upper)) return LoadString(kStrFrequencyOutOfLimits);
    return WriteChecked(station, kRegFrequencyCommand, *value);
}

std::string MonitorControlCore::SetAnalogOutput(int station, int output, std::string_view text) {
    if (IsEmptyField(text)) return EmptyFieldMessage(text);
    const std::optional<uint16_t> value = AnalogOutputValue(text);
    if (!value) return LoadString(kStrValueMissing);
    // Any output number other than 1 goes to the second register.
    return WriteChecked(station, output == 1 ? kRegAnalogOutput1 : kRegAnalogOutput2, *value);
}

std::string MonitorControlCore::SetDigitalOutputs(int station, std::string_view text) {
    if (IsEmptyField(text)) return EmptyFieldMessage(text);
    return WriteChecked(station, kRegDigitalOutputs, DigitalOutputValue(text));
}

std::string MonitorControlCore::WriteChecked(int station, uint16_t reg, uint16_t value) {
    // The last error is read only after a refused write, since it may still hold an older text
    // otherwise.
    if (m_port.JudgeWrite(m_port.Write(station, reg, value), station)) return {};
    return LastError();
}

std::string MonitorControlCore::LastError() const {
    return m_port.Session().State().lastError;
}

}  // namespace q730
