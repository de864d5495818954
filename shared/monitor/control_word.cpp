#include "shared/monitor/control_word.h"

#include <optional>

#include "portwire/exchange.h"
#include "portwire/line_turns.h"

namespace {

constexpr uint8_t kReadFunction = 0x03;
constexpr uint8_t kWriteFunction = 0x06;

// Keeps how the calling thread's last exchange ended, and leaves the turns
// to the gate it stands in for, which comes back when it goes.
class LastExchange final : public TurnGate {
public:
    LastExchange() : m_previous(CurrentTurnGate()) { SetTurnGate(this); }
    ~LastExchange() override { SetTurnGate(m_previous); }
    LastExchange(const LastExchange&) = delete;
    LastExchange& operator=(const LastExchange&) = delete;

    bool MustYield(const CSerial* line) override { return m_previous != nullptr && m_previous->MustYield(line); }
    void Yield(const CSerial* line) override {
        if (m_previous != nullptr) m_previous->Yield(line);
    }
    void Ended(const CSerial* line, const ExchangeResult& result, bool write) override {
        m_last = result;
        if (m_previous != nullptr) m_previous->Ended(line, result, write);
    }
    const std::optional<ExchangeResult>& Last() const { return m_last; }

private:
    TurnGate* const m_previous;
    std::optional<ExchangeResult> m_last;
};

// Whether a STOP's step that ended so is made again: it failed, the drive
// did not refuse it, and the line still answers. A time-out after which
// nothing came while the line settled may still have its reply on the way
// (a slow line can hold one past the settle, into the next exchange's wait,
// where it answers a request of its shape): the step is made once more
// then, and only a second such time-out in a row finds the drive silent.
// A request that a line never quiet kept from going out heard the drive no
// more than a time-out does, and counts as such; once more shows whether
// the line was busy only for a moment. `silent` counts those in a row.
bool StopGoesOn(const ControlWordResult& result, const std::optional<ExchangeResult>& last, RegisterPort& port,
                int& silent) {
    if (result.outcome == StepOutcome::Written || result.outcome == StepOutcome::Unchanged) return false;
    if (result.outcome == StepOutcome::NotHeld) return true;
    if (result.reply.kind == ErrTypeReply || !last) return false;
    if (!LineLost(last->reason)) {
        silent = 0;
        return true;
    }
    const bool busy = last->reason == ExchangeReason::LineBusy;
    if ((!busy && last->reason != ExchangeReason::Timeout) || silent > 0) return false;
    if (busy || !port.AnsweredLate()) ++silent;
    return true;
}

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

namespace {

// After a write the drive answered: reads the word again, and tells whether
// the drive holds the change. A read that failed makes the result that
// read's failure.
void ConfirmWritten(RegisterPort& port, int station, const ControlWordStep& step, ControlWordResult& result) {
    uint16_t word = 0;
    const RegisterResult read = port.Read(station, step.reg, std::span(&word, 1));
    if (!read.Ok(kReadFunction)) {
        result.outcome = StepOutcome::ReadFailed;
        result.reply = read;
    } else if ((word & step.mask) != (result.after & step.mask)) {
        result.outcome = StepOutcome::NotHeld;
        result.reply = read;
    }
}

}  // namespace

ControlWordResult RunStopStep(RegisterPort& port, int station, const ControlWordStep& step) {
    const LastExchange last;
    ControlWordResult result;
    int silent = 0;
    bool answered = false;
    for (int attempt = 0; attempt < kStopAttempts; ++attempt) {
        result = RunControlWordStep(port, station, step);
        if (result.outcome == StepOutcome::Written) {
            answered = true;
            ConfirmWritten(port, station, step, result);
        }
        if (!StopGoesOn(result, last.Last(), port, silent)) break;
    }
    result.writeAnswered = answered;
    return result;
}
