// The vocabulary of the group transfer tables: what a gate tests, how a
// register becomes text and a text a register, and the steps and plans that
// the transfer engine runs. A group's transfer is data of these types
// (group_tables_*.cpp); one engine (transfer_engine.cpp) runs every group.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "shared/link/transfer_steps.h"

namespace q730 {

class DriveSession;
struct DriveState;

// What gates and conversions look at, taken when a routine starts (after its
// refresh of 01-02). Hooks of a group's plan may change the last three as the
// routine goes on.
struct TransferContext {
    int variant = 0;        // the document's model variant flag
    float firmware = 0.0f;  // compared in single precision unless a gate says double
    int controlMode = 0;
    int p0102 = 0;          // 01-02 in tenths
    int highFrequency = 0;  // the main frame's flag (set by the commands, not by the routines)
    // D: the number of decimals of 10-46, 24-11 and 24-14 (the drive state's 10-34 value).
    int decimals1034 = 0;
    // The number of decimals of 12-38 and 12-39: the project's read value of 10-34.
    int readDecimals1034 = 0;
    // X: the selector 23-20 of group 23's scalings (0 below firmware 1.503).
    int selector2320 = 0;
};

// ---- Gates: when a request is sent. nullptr means always. ----
using Gate = bool (*)(const TransferContext&);

// Firmware thresholds are written in thousandths: FwAtLeast<1421> compares with
// the single-precision 1.421f (the quotient is rounded to the nearest float, as
// the literal is), FwAtLeastD<1421> with the double 1.421.
template <int Milli>
inline constexpr float kFirmware = static_cast<float>(Milli) / 1000.0f;
template <int Milli>
inline constexpr double kFirmwareD = static_cast<double>(Milli) / 1000.0;
static_assert(kFirmware<1421> == 1.421f && kFirmware<60> == 0.06f && kFirmwareD<1421> == 1.421);

inline constexpr Gate Always = nullptr;
// A step of entries that no request carries: they take its `otherwise`.
inline bool NoRequest(const TransferContext&) {
    return false;
}
inline bool IsV0(const TransferContext& c) {
    return c.variant == 0;
}
inline bool IsV1(const TransferContext& c) {
    return c.variant == 1;
}
template <int Milli>
bool FwAtLeast(const TransferContext& c) {
    return c.firmware >= kFirmware<Milli>;
}
template <int Milli>
bool FwAbove(const TransferContext& c) {
    return c.firmware > kFirmware<Milli>;
}
template <int Milli>
bool FwBelow(const TransferContext& c) {
    return c.firmware < kFirmware<Milli>;
}
// Double-precision thresholds, marked (d) where the routines compare so.
template <int Milli>
bool FwAtLeastD(const TransferContext& c) {
    return static_cast<double>(c.firmware) >= kFirmwareD<Milli>;
}
template <int Milli>
bool FwAboveD(const TransferContext& c) {
    return static_cast<double>(c.firmware) > kFirmwareD<Milli>;
}
template <int Milli>
bool FwBelowD(const TransferContext& c) {
    return static_cast<double>(c.firmware) < kFirmwareD<Milli>;
}
template <Gate A, Gate B>
bool Both(const TransferContext& c) {
    return A(c) && B(c);
}
template <Gate A, Gate B>
bool Either(const TransferContext& c) {
    return A(c) || B(c);
}
template <int Milli>
constexpr Gate V0AtLeast = Both<IsV0, FwAtLeast<Milli>>;
template <int Milli>
constexpr Gate V0Above = Both<IsV0, FwAbove<Milli>>;
template <int Milli>
constexpr Gate V0Below = Both<IsV0, FwBelow<Milli>>;
template <int Milli>
constexpr Gate V1AtLeast = Both<IsV1, FwAtLeast<Milli>>;
template <int Milli>
constexpr Gate V1Above = Both<IsV1, FwAbove<Milli>>;
template <int Milli>
constexpr Gate V1Below = Both<IsV1, FwBelow<Milli>>;
// From..below: FW >= From and FW < Below.
template <int From, int Below>
constexpr Gate FwWithin = Both<FwAtLeast<From>, FwBelow<Below>>;

// ---- Register to text (read), text to register (write), the steps and
// plans: the shared templates over the Q730 context, session and state. ----
using TextOfRegister = std::string (*)(uint16_t value, const TransferContext&);
using ReadForm = BasicReadForm<TransferContext>;
// Nothing when the text is no number of this form.
using RegisterOfText = std::optional<RegisterValue> (*)(const std::string& text, const TransferContext&);
// A register pair (first register the high word) that makes one value.
using TextOfPair = std::string (*)(uint32_t value, const TransferContext&);

using ReadFormAt = BasicReadFormAt<TransferContext>;
// Runs after a step's request with the registers it brought; what it changes
// in the context, the later steps' forms see.
using ReadStepHook = void (*)(TransferContext&, std::span<const uint16_t> registers);
using ReadStep = BasicReadStep<TransferContext>;

constexpr ReadStep ThenNote(ReadStepHook after, ReadStep step) {
    step.after = after;
    return step;
}
constexpr ReadStep OtherwiseOnlyWhen(Gate gate, ReadStep step) {
    step.otherwiseWhen = gate;
    return step;
}
constexpr ReadStep AsPair(TextOfPair text, ReadStep step) {
    step.pair = text;
    return step;
}

using ReadPlan = BasicReadPlan<TransferContext, DriveSession, DriveState>;

using RegisterFormAt = BasicRegisterFormAt<TransferContext>;
// A test on the group's texts (01-00 selects which registers are written).
using ValueGate = bool (*)(const GroupValues&);
// Runs after a step's request succeeded.
using AfterStep = void (*)(DriveSession&, const GroupValues&);
// A test that asks the drive, made when the step's turn comes: false skips the
// step (and the write goes on, whatever the test's exchanges gave).
using DriveGate = bool (*)(DriveSession&, int station);
using WriteStep = BasicWriteStep<TransferContext, DriveSession>;

// Refuses a group's texts before anything is sent: false with the last-error text set.
using WriteCheck = bool (*)(DriveSession&, const GroupValues&);

// Steps with more than a gate, registers and forms: ExceptionReply({Always, 0x0000, 1, 0, Int}).
constexpr WriteStep ExceptionReply(WriteStep step) {
    step.reply = ReplyCheck::WithException;
    return step;
}
constexpr WriteStep EachWithinLimits(WriteStep step) {
    step.sending = Sending::EachWithinLimits;
    return step;
}
constexpr WriteStep WithinBandFromDrive(WriteStep step) {
    step.sending = Sending::WithinBandFromDrive;
    return step;
}
constexpr WriteStep OnlyWhenValues(ValueGate gate, WriteStep step) {
    step.whenValues = gate;
    return step;
}
constexpr WriteStep ThenRun(AfterStep after, WriteStep step) {
    step.after = after;
    return step;
}
constexpr WriteStep ByParamIndex(WriteStep step) {
    step.byParamIndex = true;
    return step;
}
constexpr WriteStep AsPair(WriteStep step) {
    step.pair = true;
    return step;
}
constexpr WriteStep OnlyWhenDrive(DriveGate gate, WriteStep step) {
    step.whenDrive = gate;
    return step;
}

// Variants that differ from another in a step or two are built from it.
template <size_t N>
constexpr std::array<WriteStep, N - 1> WithoutStep(const std::array<WriteStep, N>& steps, size_t index) {
    std::array<WriteStep, N - 1> out{};
    for (size_t i = 0, o = 0; i < N; ++i) {
        if (i != index) out[o++] = steps[i];
    }
    return out;
}
template <size_t N>
constexpr std::array<WriteStep, N> WithReply(std::array<WriteStep, N> steps, size_t index, ReplyCheck reply) {
    steps[index].reply = reply;
    return steps;
}
template <size_t N>
constexpr std::array<WriteStep, N> WithForm(std::array<WriteStep, N> steps, size_t index,
                                            RegisterOfText form) {
    steps[index].form = form;
    return steps;
}

using WritePlan = BasicWritePlan<TransferContext, DriveSession>;

// A group's transfer: its read and its write plans. A group without a control
// mode dispatch has `always`; the others name a plan per control mode 0, 2 and 5,
// nullptr where that mode sends nothing. Any other mode sends nothing.
struct GroupTransfer {
    int group = 0;
    ReadPlan read;
    const WritePlan* always = nullptr;
    const WritePlan* mode0 = nullptr;
    const WritePlan* mode2 = nullptr;
    const WritePlan* mode5 = nullptr;
};

}  // namespace q730
