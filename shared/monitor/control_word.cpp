#include "shared/monitor/control_word.h"

#include <algorithm>
#include <chrono>

#include "portwire/exchange.h"

namespace {

constexpr uint8_t kReadFunction = 0x03;
constexpr uint8_t kWriteFunction = 0x06;

// Whether the drive answered anything in an exchange that ended so: its
// reply, however spoilt or refused, or, for a write whose answer was lost,
// the read that followed it.
bool DriveAnswered(const RegisterResult& result) {
    return !LineLost(result.reason) || result.writeFate == WriteFate::Held ||
           result.writeFate == WriteFate::NotHeld;
}

// A STOP's port: each exchange goes to `port`, and its own result tells
// whether the drive answered. Counts the exchanges in a row that heard
// nothing of the drive (a time-out, or a request that a line never quiet
// kept back), and notes a link that failed. A late answer to an exchange,
// found while the line settled before the next, makes that one answered.
class HeardPort final : public RegisterPort {
public:
    explicit HeardPort(RegisterPort& port) : m_port(port) {}
    RegisterResult Read(int station, uint16_t first, std::span<uint16_t> values) override {
        return Note(m_port.Read(station, first, values));
    }
    RegisterResult Write(int station, uint16_t reg, uint16_t value) override {
        return Note(m_port.Write(station, reg, value));
    }
    uint32_t LineWaitMs() const override { return m_port.LineWaitMs(); }
    int Unheard() const { return m_unheard; }
    bool LinkFailed() const { return m_linkFailed; }
    bool AnsweredLate() const { return m_answeredLate; }

private:
    RegisterResult Note(const RegisterResult& result) {
        if (result.earlierAnsweredLate) {
            m_unheard = 0;
            m_answeredLate = true;
        }
        if (DriveAnswered(result)) {
            m_unheard = 0;
        } else if (result.reason == ExchangeReason::Timeout || result.reason == ExchangeReason::LineBusy) {
            ++m_unheard;
        } else {
            m_linkFailed = true;
        }
        return result;
    }

    RegisterPort& m_port;
    int m_unheard = 0;
    bool m_linkFailed = false;
    bool m_answeredLate = false;
};

// A STOP's step that ended so is made again when it failed, the drive did
// not refuse it, and the drive still answers: anything it answered in the
// step (a read, a write, a write's read-back) shows that. Only two
// exchanges in a row that heard nothing find the drive silent; one alone
// may be a reply that a slow line held past the time-out, or a line busy
// for a moment. A link that failed ends it.
bool StopGoesOn(const ControlWordResult& result, const HeardPort& heard) {
    if (result.outcome == StepOutcome::Written || result.outcome == StepOutcome::Unchanged) return false;
    if (result.outcome == StepOutcome::NotHeld) return true;
    if (result.reply.kind == ErrTypeReply || heard.LinkFailed()) return false;
    return heard.Unheard() < 2;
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

ControlWordResult RunStopStep(RegisterPort& port, int station, const ControlWordStep& step,
                              const StopOverdue& overdue) {
    using Clock = std::chrono::steady_clock;
    HeardPort heard(port);
    ControlWordResult result;
    bool answered = false;
    bool told = false;
    const Clock::time_point due =
        Clock::now() + std::chrono::milliseconds(int64_t{kStopTimeouts} * port.LineWaitMs());
    Clock::duration slowest{0};
    for (int attempt = 0; attempt < kStopAttempts; ++attempt) {
        const Clock::time_point began = Clock::now();
        result = RunControlWordStep(heard, station, step);
        if (result.outcome == StepOutcome::Written) {
            answered = true;
            ConfirmWritten(heard, station, step, result);
        }
        result.writeAnswered = answered;
        result.answeredLate = heard.AnsweredLate();
        if (!StopGoesOn(result, heard)) break;
        // The next step would end past the time the user is owed word: told
        // now what the drive did, while STOP goes on. A step whose last
        // exchange heard nothing of the drive, none of whose replies came
        // late, is not: the next exchange that hears nothing ends it.
        const Clock::time_point ended = Clock::now();
        slowest = std::max(slowest, ended - began);
        const bool silentSoFar = heard.Unheard() > 0 && !heard.AnsweredLate();
        if (!told && overdue && !silentSoFar && ended + slowest > due && attempt + 1 < kStopAttempts) {
            told = true;
            overdue(result);
        }
    }
    result.overdueTold = told;
    return result;
}
