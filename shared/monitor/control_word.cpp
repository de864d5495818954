#include "shared/monitor/control_word.h"

namespace {

constexpr uint8_t kReadFunction = 0x03;
constexpr uint8_t kWriteFunction = 0x06;

}  // namespace

uint16_t ApplyBitChange(uint16_t word, uint16_t mask, BitChange change) {
    switch (change) {
        case BitChange::Set:
            return static_cast<uint16_t>(word | mask);
        case BitChange::Clear:
            return static_cast<uint16_t>(word & ~mask);
        case BitChange::Toggle:
            break;
    }
    return static_cast<uint16_t>(word ^ mask);
}

ControlWordResult RunControlWordStep(RegisterPort& port, int station, const ControlWordStep& step) {
    ControlWordResult result;
    uint16_t word = 0;
    result.reply = port.Read(station, step.reg, std::span(&word, 1));
    if (!result.reply.Ok(kReadFunction)) {
        result.outcome = StepOutcome::ReadFailed;
        return result;
    }
    result.before = word;
    result.after = ApplyBitChange(word, step.mask, step.change);
    if (step.skipWhenUnchanged && result.after == result.before) {
        result.outcome = StepOutcome::Unchanged;
        return result;
    }
    result.reply = port.Write(station, step.reg, result.after);
    result.outcome = result.reply.Ok(kWriteFunction) ? StepOutcome::Written : StepOutcome::WriteFailed;
    return result;
}
