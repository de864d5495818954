// The vocabulary of group transfer tables shared by the programs: how a
// register becomes text and a text a register, and the steps and plans that
// a transfer walk runs (transfer_walk.h). Each program gives the types its
// own context (what gates and forms look at), session and drive state; its
// tables are constexpr data of these types.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// A group value array: the texts of one group by entry position.
using GroupValues = std::array<std::string, 100>;

// A register value before it is cut to 16 bits, with the number of decimals it
// carries (limit tests compare frequencies at the same scale).
struct RegisterValue {
    int64_t value = 0;
    int decimals = 0;
};

// Position ranges of a step that take another form than the step's.
inline constexpr size_t kMaxExceptions = 10;

enum class Otherwise {
    Copy,       // the entries' read values become their set values
    Untouched,  // nothing changes
    Zero,       // the entries' read values become "0"
};

enum class ReplyCheck {
    Plain,          // CheckReply: an exception reply is a communication error
    WithException,  // CheckWriteReply: an exception reply leaves the exception's text
};

enum class Sending {
    // One function 0x10 request of all the step's registers.
    Block,
    // One request per register; a frequency outside the drive's limits is not
    // sent but listed, and the write goes on.
    EachWithinLimits,
    // One request after the limits are read from the drive; a value outside
    // them is listed instead.
    WithinBandFromDrive,
};

// The texts a read has made so far, by entry position, in the order they are
// stored (a later text for a position replaces an earlier one).
using ReadTexts = std::vector<std::pair<int, std::string>>;

// ---- Read steps. ----

template <class Context>
struct BasicReadForm {
    std::string (*text)(uint16_t value, const Context&) = nullptr;
    // The register holds a 16-bit two's-complement number. Writes of the same
    // position then accept -32768 to 32767 instead of 0 to 65535.
    bool isSigned = false;
};

// Positions first to last (inclusive) take `form` instead of the step's.
template <class Context>
struct BasicReadFormAt {
    int first = -1;
    int last = -1;
    BasicReadForm<Context> form{};
};

// One function 0x03 request: `count` registers from `firstRegister` into the
// entries from `firstPosition` on, each converted by `form` unless `except`
// names its position. When `when` fails, `otherwise` applies to those entries.
// With `pair`, the two registers of the step make the one entry at
// `firstPosition`. `reply` says what an exception reply leaves as the error.
template <class Context>
struct BasicReadStep {
    bool (*when)(const Context&) = nullptr;
    uint16_t firstRegister = 0;
    uint16_t count = 0;
    int firstPosition = 0;
    BasicReadForm<Context> form{};
    BasicReadFormAt<Context> except[kMaxExceptions]{};
    Otherwise otherwise = Otherwise::Copy;
    // Runs after the step's request with the registers it brought.
    void (*after)(Context&, std::span<const uint16_t> registers) = nullptr;
    std::string (*pair)(uint32_t value, const Context&) = nullptr;
    // When set, `otherwise` applies only while this holds (else: untouched).
    bool (*otherwiseWhen)(const Context&) = nullptr;
    ReplyCheck reply = ReplyCheck::Plain;
};

// The number of entries a step fills.
template <class Context>
constexpr int PositionCount(const BasicReadStep<Context>& step) {
    return step.pair ? 1 : step.count;
}

template <class Context, class Session, class State>
struct BasicReadPlan {
    // Refresh the drive's scaling value before the first request (where a
    // program has one).
    bool refresh0102 = false;
    std::span<const BasicReadStep<Context>> steps;
    // Before the first request: what the forms take from outside the group's registers.
    void (*begin)(const Session&, Context&) = nullptr;
    // After the last step, before anything is stored: texts made from other
    // entries or from requests of their own. False, with the last-error text
    // set, ends the read with nothing stored.
    bool (*finish)(Session&, int station, const Context&, ReadTexts&) = nullptr;
    // After the texts are stored: what the read leaves in the drive state.
    void (*commit)(State&, const Context&) = nullptr;
};

// ---- Write steps. ----

// Positions first to last (inclusive) take `form` instead of the step's.
template <class Context>
struct BasicRegisterFormAt {
    int first = -1;
    int last = -1;
    std::optional<RegisterValue> (*form)(const std::string& text, const Context&) = nullptr;
};

// One function 0x10 request (or, by `sending`, one per register): `count`
// registers from `firstRegister` carrying the values from `firstPosition` on,
// each converted by `form` unless `except` names its position. Sent when `when`
// and `whenValues` hold; skipped without any other effect when not.
// With `byParamIndex` the text of register GG-NN is the one at the entry
// position of GG-NN in the project's definition instead of `firstPosition` + i.
// With `pair` the one text at `firstPosition` fills the step's two registers
// as a 32-bit value, high word first. `whenDrive` asks the drive when the
// step's turn comes and skips it on false; `refuseUnless` asks the drive too
// but refuses the group on false (the last-error text set), after the earlier
// steps went out.
template <class Context, class Session>
struct BasicWriteStep {
    using Form = std::optional<RegisterValue> (*)(const std::string& text, const Context&);
    bool (*when)(const Context&) = nullptr;
    uint16_t firstRegister = 0;
    uint16_t count = 0;
    int firstPosition = 0;
    Form form = nullptr;
    BasicRegisterFormAt<Context> except[kMaxExceptions]{};
    ReplyCheck reply = ReplyCheck::Plain;
    Sending sending = Sending::Block;
    bool (*whenValues)(const GroupValues&) = nullptr;
    void (*after)(Session&, const GroupValues&) = nullptr;
    bool byParamIndex = false;
    bool pair = false;
    bool (*whenDrive)(Session&, int station) = nullptr;
    bool (*refuseUnless)(Session&, int station, const GroupValues& values) = nullptr;
};

template <class Context, class Session>
struct BasicWritePlan {
    bool refresh0102 = false;
    // Refuses a group's texts before anything is sent: false with the last-error text set.
    bool (*check)(Session&, const GroupValues&) = nullptr;
    std::span<const BasicWriteStep<Context, Session>> steps;
    // Before any value is converted: what the forms take from the group's own texts.
    void (*prepare)(Context&, const GroupValues&) = nullptr;
};
