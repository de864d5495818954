// The walk of group transfer tables (transfer_steps.h), shared by the
// programs' transfer engines.
//
// Read: sends the steps whose gates hold, converts their registers and makes
// texts of the others as their `otherwise` says; the caller stores the texts
// only when every request of the group succeeded.
//
// Write: converts every value that a request will carry and refuses the group,
// with the parameter named and nothing sent, when a text is no number of its
// form or does not fit its register; then sends the requests in order. The
// first failed exchange or refusing drive check ends the walk.
//
// The session is the program's: it exchanges (ExchangeRead, ExchangeWrite),
// checks replies (CheckReply, CheckWriteReply, which set its last-error text),
// reports a missing entry (ReportMissingEntry) and keeps the write journal
// (NoteWritten), and what became of its last write (LastWriteFate) with the
// entries of a request that may be in the drive (NoteInDoubt). Three hooks are found beside the session's
// type by argument-dependent lookup: TransferRefuse (a value refused), TransferTextPosition (where a
// by-parameter-index step finds its text) and TransferSendSpecial (steps sent one register at a time within
// limits).
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "shared/link/transfer_steps.h"
#include "shared/link/write_fate.h"

namespace transfer_walk {

inline constexpr int kFnRead = 0x03;
inline constexpr int kFnWriteMany = 0x10;
inline constexpr size_t kMaxRegisters = 125;

template <class Context>
const BasicReadForm<Context>& FormAt(const BasicReadStep<Context>& step, int position) {
    for (const BasicReadFormAt<Context>& at : step.except) {
        if (position >= at.first && position <= at.last) return at.form;
    }
    return step.form;
}

// The first position the steps that `applies` admits address beyond `have`
// entries, or -1.
template <class Context, class Applies>
int FirstMissingPositionWhere(int have, std::span<const BasicReadStep<Context>> steps,
                              const Applies& applies) {
    int missing = -1;
    for (const BasicReadStep<Context>& step : steps) {
        if (!applies(step) || step.firstPosition + PositionCount(step) <= have) continue;
        const int first = std::max(have, step.firstPosition);
        if (missing < 0 || first < missing) missing = first;
    }
    return missing;
}

// Every step counts.
template <class Context>
int FirstMissingPosition(int have, std::span<const BasicReadStep<Context>> steps) {
    return FirstMissingPositionWhere(have, steps, [](const BasicReadStep<Context>&) { return true; });
}

// Only the steps that send or make texts in this context count: a step of
// another model family, which leaves its entries untouched, needs none.
template <class Context>
int FirstMissingPosition(int have, std::span<const BasicReadStep<Context>> steps, const Context& context) {
    return FirstMissingPositionWhere(have, steps, [&context](const BasicReadStep<Context>& step) {
        const bool sends = !step.when || step.when(context);
        return sends || (step.otherwise != Otherwise::Untouched &&
                         (!step.otherwiseWhen || step.otherwiseWhen(context)));
    });
}

// The form that reads the register at a position, if a request carries it;
// steps gated by `noRequest` carry none.
template <class Context>
const BasicReadForm<Context>* ReadFormOf(std::span<const BasicReadStep<Context>> steps, int position,
                                         bool (*noRequest)(const Context&)) {
    for (const BasicReadStep<Context>& step : steps) {
        if (step.when != noRequest && !step.pair && position >= step.firstPosition &&
            position < step.firstPosition + step.count) {
            return &FormAt(step, position);
        }
    }
    return nullptr;
}

// The form that writes a position in a step.
template <class Context, class Session>
auto RegisterFormOf(const BasicWriteStep<Context, Session>& step, int position) {
    for (const BasicRegisterFormAt<Context>& at : step.except) {
        if (position >= at.first && position <= at.last) return at.form;
    }
    return step.form;
}

template <class Session>
bool CheckStepReply(Session& session, ReplyCheck check, int kind, const uint8_t* reply, int function) {
    if (check == ReplyCheck::WithException)
        return session.CheckWriteReply(kind, reply[1], reply[2], function);
    return session.CheckReply(kind, reply[1], function);
}

template <class Session, class Context>
bool ReadStepInto(Session& session, int station, const BasicReadStep<Context>& step, Context& context,
                  ReadTexts& texts) {
    uint16_t values[kMaxRegisters] = {};
    uint8_t reply[5 + 2 * kMaxRegisters];
    const int kind = session.ExchangeRead(station, step.firstRegister, {values, step.count}, reply);
    if (!CheckStepReply(session, step.reply, kind, reply, kFnRead)) return false;
    if (step.pair) {
        const uint32_t value = (uint32_t{values[0]} << 16) | values[1];
        texts.emplace_back(step.firstPosition, step.pair(value, context));
    } else {
        for (int i = 0; i < step.count; ++i) {
            const int position = step.firstPosition + i;
            texts.emplace_back(position, FormAt(step, position).text(values[i], context));
        }
    }
    if (step.after) step.after(context, {values, step.count});
    return true;
}

// `setValue(position)` gives the set value text of an entry of the group.
template <class Context, class SetValueOf>
void ReadStepSkipped(const BasicReadStep<Context>& step, const SetValueOf& setValue, const Context& context,
                     ReadTexts& texts) {
    if (step.otherwise == Otherwise::Untouched) return;
    if (step.otherwiseWhen && !step.otherwiseWhen(context)) return;
    for (int p = step.firstPosition; p < step.firstPosition + PositionCount(step); ++p) {
        texts.emplace_back(p,
                           step.otherwise == Otherwise::Zero ? std::string("0") : std::string(setValue(p)));
    }
}

// Runs the read steps into `texts`; false at the first failed exchange.
template <class Session, class Context, class SetValueOf>
bool ReadSteps(Session& session, int station, std::span<const BasicReadStep<Context>> steps, Context& context,
               const SetValueOf& setValue, ReadTexts& texts) {
    for (const BasicReadStep<Context>& step : steps) {
        if (!step.when || step.when(context)) {
            if (!ReadStepInto(session, station, step, context, texts)) return false;
        } else {
            ReadStepSkipped(step, setValue, context, texts);
        }
    }
    return true;
}

// ---- Write ----

template <class Context, class Session>
struct PreparedStep {
    const BasicWriteStep<Context, Session>* step;
    std::vector<RegisterValue> values;
    std::vector<int> positions;  // the entry of each value (one for a pair)
};

inline bool Fits(const RegisterValue& value, bool isSigned) {
    return isSigned ? value.value >= -32768 && value.value <= 32767
                    : value.value >= 0 && value.value <= 0xFFFF;
}

// A pair holds a signed 32-bit number, as the read shows it.
inline bool FitsPair(const RegisterValue& value) {
    return value.value >= INT32_MIN && value.value <= INT32_MAX;
}

// The entry whose text register `i` of a step carries; -1 when the project
// lacks the parameter of a by-parameter-index step.
template <class Session, class Context>
int StepTextPosition(const Session& session, int group, const BasicWriteStep<Context, Session>& step, int i) {
    return step.byParamIndex ? TransferTextPosition(session, group, step, i) : step.firstPosition + i;
}

template <class Context, class Session>
bool StepRuns(const BasicWriteStep<Context, Session>& step, const Context& context,
              const GroupValues& values) {
    return (!step.when || step.when(context)) && (!step.whenValues || step.whenValues(values));
}

template <class Session, class Context>
bool PreparePair(Session& session, int group, const BasicWriteStep<Context, Session>& step,
                 const GroupValues& values, const Context& context, PreparedStep<Context, Session>& ready) {
    const std::string& text = values[static_cast<size_t>(step.firstPosition)];
    const std::optional<RegisterValue> value = step.form(text, context);
    if (!value || !FitsPair(*value))
        return TransferRefuse(session, text, group, step.firstPosition, step.firstRegister);
    const uint32_t bits = static_cast<uint32_t>(value->value);
    ready.values = {{bits >> 16, 0}, {bits & 0xFFFF, 0}};
    ready.positions = {step.firstPosition};
    return true;
}

// `readSteps` tell which positions the group reads signed.
template <class Session, class Context>
bool PrepareStep(Session& session, int group, std::span<const BasicReadStep<Context>> readSteps,
                 bool (*noRequest)(const Context&), const BasicWriteStep<Context, Session>& step,
                 const GroupValues& values, const Context& context, PreparedStep<Context, Session>& ready) {
    if (step.pair) return PreparePair(session, group, step, values, context, ready);
    for (int i = 0; i < step.count; ++i) {
        const int tablePosition = step.firstPosition + i;
        const int position = StepTextPosition(session, group, step, i);
        if (position < 0 || position >= static_cast<int>(values.size())) {
            return session.ReportMissingEntry(group, tablePosition);
        }
        const std::string& text = values[static_cast<size_t>(position)];
        const std::optional<RegisterValue> value = RegisterFormOf(step, tablePosition)(text, context);
        const BasicReadForm<Context>* read = ReadFormOf(readSteps, tablePosition, noRequest);
        if (!value || !Fits(*value, read && read->isSigned)) {
            return TransferRefuse(session, text, group, position, step.firstRegister + i);
        }
        ready.values.push_back(*value);
        ready.positions.push_back(position);
    }
    return true;
}

template <class Session, class Context>
bool PrepareWrite(Session& session, int group, std::span<const BasicReadStep<Context>> readSteps,
                  bool (*noRequest)(const Context&), const BasicWritePlan<Context, Session>& plan,
                  const GroupValues& values, const Context& context,
                  std::vector<PreparedStep<Context, Session>>& prepared) {
    for (const BasicWriteStep<Context, Session>& step : plan.steps) {
        if (!StepRuns(step, context, values)) continue;
        PreparedStep<Context, Session> ready{&step, {}, {}};
        if (!PrepareStep(session, group, readSteps, noRequest, step, values, context, ready)) return false;
        prepared.push_back(std::move(ready));
    }
    return true;
}

// Whether a gate holds at some firmware version from 0 to `highestMilli`
// thousandths, the rest of the context as given. Every version a drive
// reports is a whole number of thousandths, and every gate's threshold is one.
template <class Context>
bool HoldsAtSomeVersion(bool (*gate)(const Context&), Context context, int highestMilli) {
    for (int milli = 0; milli <= highestMilli; ++milli) {
        context.firmware = static_cast<float>(milli) / 1000.0f;
        if (gate(context)) return true;
    }
    return false;
}

// The entries that a plan writes to some drive, in step order (a pair's one
// entry): every step whose gate holds in some context as `holdsInSome(gate)`
// tells, with the group's texts, whatever the drive answers to a step that
// asks it first. Nothing is sent.
template <class Session, class Context, class HoldsInSome>
std::vector<int> WritablePositions(const Session& session, int group,
                                   const BasicWritePlan<Context, Session>& plan, const GroupValues& values,
                                   const HoldsInSome& holdsInSome) {
    std::vector<int> positions;
    for (const BasicWriteStep<Context, Session>& step : plan.steps) {
        if ((step.when && !holdsInSome(step.when)) || (step.whenValues && !step.whenValues(values))) continue;
        if (step.pair) {
            positions.push_back(step.firstPosition);
            continue;
        }
        for (int i = 0; i < step.count; ++i) {
            const int position = StepTextPosition(session, group, step, i);
            if (position >= 0) positions.push_back(position);
        }
    }
    return positions;
}

template <class Session>
bool SendBlock(Session& session, int station, uint16_t firstRegister,
               const std::vector<RegisterValue>& values, ReplyCheck check) {
    std::vector<int64_t> registers;
    for (const RegisterValue& value : values) registers.push_back(value.value);
    uint8_t reply[8];
    const int kind = session.ExchangeWrite(station, firstRegister, registers, reply);
    return CheckStepReply(session, check, kind, reply, kFnWriteMany);
}

template <class Session, class Context>
bool SendWholeStep(Session& session, int group, int station, const PreparedStep<Context, Session>& ready) {
    if (!SendBlock(session, station, ready.step->firstRegister, ready.values, ready.step->reply)) {
        // A request whose answer was lost and that the drive could not be
        // read back for may be in the drive: its entries are told apart.
        if (session.LastWriteFate() == WriteFate::Unknown) session.NoteInDoubt(group, ready.positions);
        return false;
    }
    for (int position : ready.positions) session.NoteWritten(group, position);
    return true;
}

template <class Session, class Context>
bool SendStep(Session& session, int group, int station, const PreparedStep<Context, Session>& ready,
              const GroupValues& values) {
    const BasicWriteStep<Context, Session>& step = *ready.step;
    // A question the drive's connection closed on ends the group: the link is gone.
    if (step.whenDrive && !step.whenDrive(session, station))
        return session.LastExchange().reason != ExchangeReason::LinkClosed;
    if (step.refuseUnless && !step.refuseUnless(session, station, values)) return false;
    const bool sent = step.sending == Sending::Block ? SendWholeStep(session, group, station, ready)
                                                     : TransferSendSpecial(session, group, station, ready);
    if (sent && step.after) step.after(session, values);
    return sent;
}

template <class Session, class Context>
bool SendPrepared(Session& session, int group, int station,
                  const std::vector<PreparedStep<Context, Session>>& prepared, const GroupValues& values) {
    for (const PreparedStep<Context, Session>& ready : prepared) {
        if (!SendStep(session, group, station, ready, values)) return false;
    }
    return true;
}

}  // namespace transfer_walk
