#include "q730/link/transfer_engine.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "q730/document/q730_doc.h"
#include "q730/link/drive_session.h"
#include "q730/link/link_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"

namespace q730 {

namespace {

constexpr int kFnRead = 0x03;
constexpr int kFnWriteMany = 0x10;
constexpr size_t kMaxRegisters = 125;

ParamGroup* GroupOf(std::vector<ParamGroup>& groups, int group) {
    const size_t index = static_cast<size_t>(GroupIndexOf(group));
    return index < groups.size() ? &groups[index] : nullptr;
}

const ReadForm& FormAt(const ReadStep& step, int position) {
    for (const ReadFormAt& at : step.except) {
        if (position >= at.first && position <= at.last) return at.form;
    }
    return step.form;
}

// ---- Read ----

// The first position a plan addresses that the group lacks, or -1.
int FirstMissingPosition(const ParamGroup* group, const ReadPlan& plan) {
    const int have = group ? static_cast<int>(group->entries.size()) : 0;
    int missing = -1;
    for (const ReadStep& step : plan.steps) {
        if (step.firstPosition + PositionCount(step) <= have) continue;
        const int first = std::max(have, step.firstPosition);
        if (missing < 0 || first < missing) missing = first;
    }
    return missing;
}

bool ReadStepInto(DriveSession& session, int station, const ReadStep& step, TransferContext& context,
                  ReadTexts& texts) {
    uint16_t values[kMaxRegisters] = {};
    uint8_t reply[5 + 2 * kMaxRegisters];
    const int kind = session.ExchangeRead(station, step.firstRegister, {values, step.count}, reply);
    if (!session.CheckReply(kind, reply[1], kFnRead)) return false;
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

void ReadStepSkipped(const ReadStep& step, const ParamGroup& group, const TransferContext& context,
                     ReadTexts& texts) {
    if (step.otherwise == Otherwise::Untouched) return;
    if (step.otherwiseWhen && !step.otherwiseWhen(context)) return;
    for (int p = step.firstPosition; p < step.firstPosition + PositionCount(step); ++p) {
        texts.emplace_back(p, step.otherwise == Otherwise::Zero
                                  ? std::string("0")
                                  : group.entries[static_cast<size_t>(p)].setValue);
    }
}

// ---- Write ----

struct PreparedStep {
    const WriteStep* step;
    std::vector<RegisterValue> values;
    std::vector<int> positions;  // the entry of each value (one for a pair)
};

bool Fits(const RegisterValue& value, bool isSigned) {
    return isSigned ? value.value >= -32768 && value.value <= 32767
                    : value.value >= 0 && value.value <= 0xFFFF;
}

// A pair holds a signed 32-bit number, as the read shows it.
bool FitsPair(const RegisterValue& value) {
    return value.value >= INT32_MIN && value.value <= INT32_MAX;
}

// The parameter code of an entry for messages: the project's, else the register's.
std::string CodeOf(const DriveSession& session, int group, int position, int reg) {
    if (const CQ730Doc* document = session.Document()) {
        const size_t index = static_cast<size_t>(GroupIndexOf(group));
        if (index < document->Groups().size() && position >= 0 &&
            static_cast<size_t>(position) < document->Groups()[index].entries.size()) {
            return document->Groups()[index].entries[static_cast<size_t>(position)].code.substr(0, 5);
        }
    }
    return FormatParamCode(group * 100 + (reg & 0xFF));
}

bool Refuse(DriveSession& session, const std::string& text, int group, int position, int reg) {
    session.State().lastError =
        FillText(LoadString(kStrValueRefused), {text, CodeOf(session, group, position, reg)});
    return false;
}

bool StepRuns(const WriteStep& step, const TransferContext& context, const GroupValues& values) {
    return (!step.when || step.when(context)) && (!step.whenValues || step.whenValues(values));
}

// The entry position whose text register `reg` of the step carries; -1 when
// the project's definition lacks that parameter.
int TextPosition(const DriveSession& session, int group, const WriteStep& step, int i) {
    if (!step.byParamIndex) return step.firstPosition + i;
    const int number = (step.firstRegister + i) & 0xFF;
    const CQ730Doc* document = session.Document();
    if (!document || !document->IsPresent(group, number)) return -1;
    return session.ParamIndex(group, number);
}

bool PreparePair(DriveSession& session, int group, const WriteStep& step, const GroupValues& values,
                 const TransferContext& context, PreparedStep& ready) {
    const std::string& text = values[static_cast<size_t>(step.firstPosition)];
    const std::optional<RegisterValue> value = step.form(text, context);
    if (!value || !FitsPair(*value))
        return Refuse(session, text, group, step.firstPosition, step.firstRegister);
    const uint32_t bits = static_cast<uint32_t>(value->value);
    ready.values = {{bits >> 16, 0}, {bits & 0xFFFF, 0}};
    ready.positions = {step.firstPosition};
    return true;
}

bool PrepareStep(DriveSession& session, const GroupTransfer& transfer, const WriteStep& step,
                 const GroupValues& values, const TransferContext& context, PreparedStep& ready) {
    if (step.pair) return PreparePair(session, transfer.group, step, values, context, ready);
    for (int i = 0; i < step.count; ++i) {
        const int tablePosition = step.firstPosition + i;
        const int position = TextPosition(session, transfer.group, step, i);
        if (position < 0 || position >= static_cast<int>(values.size())) {
            return session.ReportMissingEntry(transfer.group, tablePosition);
        }
        const std::string& text = values[static_cast<size_t>(position)];
        const std::optional<RegisterValue> value = RegisterFormOf(step, tablePosition)(text, context);
        const ReadForm* read = ReadFormOf(transfer, tablePosition);
        if (!value || !Fits(*value, read && read->isSigned)) {
            return Refuse(session, text, transfer.group, position, step.firstRegister + i);
        }
        ready.values.push_back(*value);
        ready.positions.push_back(position);
    }
    return true;
}

bool Prepare(DriveSession& session, const GroupTransfer& transfer, const WritePlan& plan,
             const GroupValues& values, const TransferContext& context, std::vector<PreparedStep>& prepared) {
    for (const WriteStep& step : plan.steps) {
        if (!StepRuns(step, context, values)) continue;
        PreparedStep ready{&step, {}, {}};
        if (!PrepareStep(session, transfer, step, values, context, ready)) return false;
        prepared.push_back(std::move(ready));
    }
    return true;
}

bool SendBlock(DriveSession& session, int station, uint16_t firstRegister,
               const std::vector<RegisterValue>& values, ReplyCheck check) {
    std::vector<int64_t> registers;
    for (const RegisterValue& value : values) registers.push_back(value.value);
    uint8_t reply[8];
    const int kind = session.ExchangeWrite(station, firstRegister, registers, reply);
    if (check == ReplyCheck::WithException)
        return session.CheckWriteReply(kind, reply[1], reply[2], kFnWriteMany);
    return session.CheckReply(kind, reply[1], kFnWriteMany);
}

// Limits are hundredths of Hz; the value carries its own decimals. Compared
// exactly: value / 10^d against limit / 100.
bool WithinLimits(const RegisterValue& value, int lower, int upper) {
    int64_t scale = 1;
    for (int d = 0; d < value.decimals; ++d) scale *= 10;
    const int64_t scaled = value.value * 100;
    return scaled >= lower * scale && scaled <= upper * scale;
}

// One request per register of the step, each inside the limits or listed.
bool SendEachWithinLimits(DriveSession& session, int group, int station, const PreparedStep& ready) {
    DriveState& state = session.State();
    for (size_t i = 0; i < ready.values.size(); ++i) {
        const uint16_t reg = static_cast<uint16_t>(ready.step->firstRegister + i);
        if (!WithinLimits(ready.values[i], state.lowerLimit, state.upperLimit)) {
            state.unwrittenFrequencies.push_back(FormatParamCode(group * 100 + (reg & 0xFF)));
            continue;
        }
        if (!SendBlock(session, station, reg, {ready.values[i]}, ready.step->reply)) return false;
        session.NoteWritten(group, ready.positions[i]);
    }
    return true;
}

bool SendWithinBandFromDrive(DriveSession& session, int group, int station, const PreparedStep& ready) {
    DriveState& state = session.State();
    int upper = 0;
    int lower = 0;
    if (!session.ReadScaledPair(station, upper, lower)) return false;
    state.upperLimit = upper;
    state.lowerLimit = lower;
    return SendEachWithinLimits(session, group, station, ready);
}

bool SendWholeStep(DriveSession& session, int group, int station, const PreparedStep& ready) {
    if (!SendBlock(session, station, ready.step->firstRegister, ready.values, ready.step->reply))
        return false;
    for (int position : ready.positions) session.NoteWritten(group, position);
    return true;
}

bool Send(DriveSession& session, int group, int station, const PreparedStep& ready,
          const GroupValues& values) {
    const WriteStep& step = *ready.step;
    if (step.whenDrive && !step.whenDrive(session, station)) return true;
    bool sent = false;
    switch (step.sending) {
        case Sending::Block:
            sent = SendWholeStep(session, group, station, ready);
            break;
        case Sending::EachWithinLimits:
            sent = SendEachWithinLimits(session, group, station, ready);
            break;
        case Sending::WithinBandFromDrive:
            sent = SendWithinBandFromDrive(session, group, station, ready);
            break;
    }
    if (sent && step.after) step.after(session, values);
    return sent;
}

}  // namespace

TransferContext ContextFor(const DriveSession& session, int variant) {
    const DriveState& state = session.State();
    TransferContext context;
    context.variant = variant;
    context.firmware = state.firmware;
    context.controlMode = state.controlMode;
    context.p0102 = state.p0102;
    context.highFrequency = state.highFrequency;
    context.decimals1034 = state.value1034;
    return context;
}

const ReadForm* ReadFormOf(const GroupTransfer& transfer, int position) {
    for (const ReadStep& step : transfer.read.steps) {
        if (step.when != &NoRequest && !step.pair && position >= step.firstPosition &&
            position < step.firstPosition + step.count) {
            return &FormAt(step, position);
        }
    }
    return nullptr;
}

RegisterOfText RegisterFormOf(const WriteStep& step, int position) {
    for (const RegisterFormAt& at : step.except) {
        if (position >= at.first && position <= at.last) return at.form;
    }
    return step.form;
}

const WritePlan* WritePlanFor(const GroupTransfer& transfer, int controlMode) {
    if (transfer.always) return transfer.always;
    switch (controlMode) {
        case 0:
            return transfer.mode0;
        case 2:
            return transfer.mode2;
        case 5:
            return transfer.mode5;
        default:
            return nullptr;
    }
}

bool RunGroupRead(DriveSession& session, const GroupTransfer& transfer, int station) {
    std::vector<ParamGroup>* groups = session.ReadGroups();
    if (!groups) return session.ReportNoProject();
    ParamGroup* group = GroupOf(*groups, transfer.group);
    const ReadPlan& plan = transfer.read;
    if (const int missing = FirstMissingPosition(group, plan); missing >= 0) {
        return session.ReportMissingEntry(transfer.group, missing);
    }
    if (plan.refresh0102 && !session.GetParam0102(station, session.State().p0102)) return false;
    TransferContext context = ContextFor(session, session.ReadVariant());
    if (plan.begin) plan.begin(session, context);
    ReadTexts texts;
    for (const ReadStep& step : plan.steps) {
        if (!step.when || step.when(context)) {
            if (!ReadStepInto(session, station, step, context, texts)) return false;
        } else {
            ReadStepSkipped(step, *group, context, texts);
        }
    }
    if (plan.finish && !plan.finish(session, station, context, texts)) return false;
    for (auto& [position, text] : texts) {
        group->entries[static_cast<size_t>(position)].readValue = std::move(text);
        session.NoteRead(transfer.group, position);
    }
    if (plan.commit) plan.commit(session.State(), context);
    return true;
}

bool RunGroupWrite(DriveSession& session, const GroupTransfer& transfer, const WritePlan& plan,
                   const GroupValues& values, int station) {
    CQ730Doc* document = session.Document();
    if (!document) return session.ReportNoProject();
    if (plan.refresh0102 && !session.GetParam0102(station, session.State().p0102)) return false;
    TransferContext context = ContextFor(session, document->ModelVariant());
    if (plan.prepare) plan.prepare(context, values);
    if (plan.check && !plan.check(session, values)) return false;
    std::vector<PreparedStep> prepared;
    if (!Prepare(session, transfer, plan, values, context, prepared)) return false;
    for (const PreparedStep& ready : prepared) {
        if (!Send(session, transfer.group, station, ready, values)) return false;
    }
    return true;
}

}  // namespace q730
