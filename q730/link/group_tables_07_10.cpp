// Transfer tables of groups 07 (start and stop), 08 (protection), 09
// (communication) and 10 (PID control).
#include <array>

#include "q730/link/drive_session.h"
#include "q730/link/group_tables.h"
#include "q730/link/value_forms.h"
#include "shared/base/decimal_text.h"

namespace q730 {

using namespace forms;

namespace {

// ---- Group 07 ----

constexpr Gate k0704Gate = Either<V0AtLeast<1170>, IsV1>;
// The template numbers are firmware versions in thousandths, so this means 1.404 and up for
// variant 0 and 0.822 and up for variant 1.
constexpr Gate k0729Gate = Either<V0AtLeast<1404>, V1AtLeast<822>>;

// The read covers 34 positions whatever the control mode. The write plans below each send a part
// of them, cut into requests that skip what their mode leaves out.
constexpr ReadStep kRead07[] = {
    {Always, 0x0700, 3, 0, Dec},
    {k0704Gate, 0x0704, 2, 3, Dec, {{4, 4, X01}}},
    {Always, 0x0706, 4, 5, Dec, {{5, 5, X01}, {7, 7, X001}}},
    {Always, 0x070D, 4, 9, Dec, {{10, 10, X001}, {12, 12, X001}}},
    {Always, 0x0712, 11, 13, Dec, {{13, 13, X01}, {16, 18, X01}, {20, 20, X001}}},
    {k0729Gate, 0x071D, 1, 24, Dec},
    {FwAtLeast<1421>, 0x071E, 1, 25, Dec},
    {FwAtLeast<1421>, 0x0720, 5, 26, Dec, {{28, 29, X001}, {30, 30, X01}}},
    {FwAtLeast<1433>, 0x072A, 1, 31, X01},
    {FwAtLeast<1510>, 0x072B, 2, 32, X001},
};

// The named steps are shared between the plans below, so a change to one affects each mode that
// lists it. This one and k07Stop serve all three modes.
constexpr WriteStep k07First = {Always, 0x0700, 3, 0, Int};
constexpr WriteStep k07Stop = {k0704Gate, 0x0704, 2, 3, Int, {{4, 4, X10}}};
constexpr WriteStep k07Braking = {Always, 0x0706, 4, 5, Int, {{5, 5, X10}, {7, 7, X100Plus}}};
// 07-16 on its own, for modes 0 and 5. Mode 2 sends the same position 12 as the last register of
// its request at 0x070D.
constexpr WriteStep k0716 = {Always, 0x0710, 1, 12, X100Plus};
// Eleven registers, 0x0712 to 0x071C, for modes 2 and 5. Mode 0 has its own shorter form.
constexpr WriteStep k07Restart = {Always, 0x0712, 11,
                                  13,     Int,    {{13, 13, X10}, {16, 18, X10}, {20, 20, X100Plus}}};
// 07-30 is written only below 1.49, though read from 1.421 on.
constexpr WriteStep k0730 = {FwWithin<1421, 1490>, 0x071E, 1, 25, Int};

// Mode 0 leaves out 07-14 and 07-15 between 07-13 and 07-16. It also cuts the eleven-register
// request after eight and sends 07-28 separately, which leaves out 07-26 and 07-27 (positions 21
// and 22).
constexpr WriteStep kWrite07Ctrl0[] = {
    k07First,
    k07Stop,
    k07Braking,
    {Always, 0x070D, 1, 9, Int},
    k0716,
    {Always, 0x0712, 8, 13, Int, {{13, 13, X10}, {16, 18, X10}, {20, 20, X100Plus}}},
    {Always, 0x071C, 1, 23, Int},
    {k0729Gate, 0x071D, 1, 24, Int},
    k0730,
    {FwAtLeast<1421>, 0x0720, 2, 26, Int},
};

// Mode 2 sends 07-13 to 07-16 and the eleven-register block whole. It is the one plan with 07-42,
// and it has no step for 07-29.
constexpr WriteStep kWrite07Ctrl2[] = {
    k07First,
    k07Stop,
    k07Braking,
    {Always, 0x070D, 4, 9, Int, {{10, 10, X100Plus}, {12, 12, X100Plus}}},
    k07Restart,
    k0730,
    {FwAtLeast<1421>, 0x0720, 2, 26, Int},
    {FwAtLeast<1433>, 0x072A, 1, 31, X10Plus},
};

// Mode 5 writes 07-08 without the epsilon.
constexpr WriteStep kWrite07Ctrl5[] = {
    k07First,
    k07Stop,
    {FwAtLeastD<1421>, 0x0706, 1, 5, X10},
    {FwAtLeast<1510>, 0x0707, 2, 6, Int, {{7, 7, X100}}},
    {Always, 0x0709, 1, 8, Int},
    k0716,
    k07Restart,
    k0730,
    {FwAtLeast<1510>, 0x0720, 1, 26, Int},
    {FwAtLeast<1421>, 0x0722, 3, 28, X100Plus, {{30, 30, X10Plus0001}}},
    {FwAtLeast<1510>, 0x072B, 2, 32, X100Plus},
};

constexpr WritePlan kWritePlan07Ctrl0{.steps = kWrite07Ctrl0};
constexpr WritePlan kWritePlan07Ctrl2{.steps = kWrite07Ctrl2};
// Mode 5 splits the request at 0x0706 because its registers have different gates: 07-06 from
// 1.421, 07-07 and 07-08 from 1.510, and 07-09 on every version.
constexpr WritePlan kWritePlan07Ctrl5{.steps = kWrite07Ctrl5};

// ---- Group 08 ----

// 08-00 and 08-05 hold bit patterns, shown in digit form.
constexpr ReadStep kRead08[] = {
    {Always, 0x0800, 4, 0, Dec, {{0, 0, Digits}}},
    {Always, 0x0805, 2, 4, Dec, {{4, 4, Digits}}},
    {FwAtLeast<1433>, 0x0807, 1, 6, Dec},
    {Always, 0x0808, 3, 7, Dec},
    {Always, 0x080D, 13, 10, Dec, {{13, 13, X01}, {17, 17, X01}}},
    {Always, 0x081E, 1, 23, Dec},
    {Always, 0x0823, 5, 24, Dec, {{25, 25, X001}}},
    {FwAtLeast<1410>, 0x082A, 2, 29, X01},
    {FwAtLeast<1496>, 0x082D, 1, 31, Dec},
};

// The array for modes 2 and 5 is built from this one and replaces its first step. That step must
// therefore stay the four-register request at 0x0800.
constexpr std::array<WriteStep, 9> kWrite08Ctrl0 = {{
    {Always, 0x0800, 4, 0, Int},
    {Always, 0x0805, 2, 4, Int},
    {FwAtLeast<1433>, 0x0807, 1, 6, Int},
    {Always, 0x0808, 3, 7, Int},
    {Always, 0x080D, 13, 10, Int, {{13, 13, X10}, {17, 17, X10}}},
    {Always, 0x081E, 1, 23, Int},
    {Always, 0x0823, 5, 24, Int, {{25, 25, X100Plus}}},
    ByParamIndex({FwAtLeast<1410>, 0x082A, 2, 29, X10Plus}),
    ByParamIndex({FwAtLeast<1496>, 0x082D, 1, 31, Int}),
}};

// Modes 2 and 5 write 08-03 on its own, and only below 1.49.
constexpr std::array<WriteStep, 10> kWrite08Ctrl2 = [] {
    std::array<WriteStep, 10> steps{};
    // Three registers instead of four: a gate applies to a whole request, so 08-03 must leave this
    // one to get a version limit of its own.
    steps[0] = {Always, 0x0800, 3, 0, Int};
    steps[1] = {FwBelow<1490>, 0x0803, 1, 3, Int};
    // Starts at 1 to skip the four-register request, and shifts by one because two steps took its
    // place. The eight steps copied fill indexes 2 to 9 exactly; if the source array grows, the
    // size of 10 must grow with it.
    for (size_t i = 1; i < kWrite08Ctrl0.size(); ++i) steps[i + 1] = kWrite08Ctrl0[i];
    return steps;
}();

constexpr WritePlan kWritePlan08Ctrl0{.steps = kWrite08Ctrl0};
constexpr WritePlan kWritePlan08Ctrl2{.steps = kWrite08Ctrl2};

// ---- Group 09 ----

constexpr ReadStep kRead09[] = {
    {Always, 0x0900, 5, 0, Dec},
    {V0AtLeast<1404>, 0x0905, 1, 5, Dec},
    {Always, 0x0906, 5, 6, Dec, {{6, 6, X01}}},
};

// The group write carries 09-06 to 09-10 only.
constexpr WriteStep kWrite09[] = {
    {Always, 0x0906, 5, 6, Int, {{6, 6, X10}}},
};
constexpr WritePlan kWritePlan09{.steps = kWrite09};

// ---- Group 10 ----

constexpr Gate kWindow1493 = Both<IsV0, FwWithin<1493, 1496>>;
// Two separate version windows, each including its lower end and excluding its upper: 1.410 and
// 1.494 pass, 1.450 does not.
constexpr Gate k1041Gate = Both<IsV0, Either<FwWithin<1404, 1421>, FwWithin<1493, 1496>>>;
constexpr Gate k1033Gate = Either<V0AtLeast<1190>, IsV1>;
constexpr Gate k1039Gate = Either<V0AtLeast<1310>, IsV1>;
constexpr Gate k1040Gate = Either<V0AtLeast<1404>, V1AtLeast<822>>;

// 10-34 (the second register of 0x0A21) is the number of decimals of 10-46;
// variant 0 drives keep it for the steps that follow and the drive state.
void NoteDecimals1034(TransferContext& context, std::span<const uint16_t> registers) {
    // The request starts at 0x0A21, so index 1 is 0x0A22, which is 10-34. For other variants the
    // context keeps the value it had.
    if (context.variant == 0) context.decimals1034 = registers[1];
}

void StoreDecimals1034(DriveState& state, const TransferContext& context) {
    // The read steps work on the context alone; this commit function carries the result over into
    // the drive state. If the gate left out the request for 10-34, the value stored is the one the
    // context already held.
    state.value1034 = context.decimals1034;
}

// The step that notes 10-34 must stay before the last one, whose position 43 (10-46) is converted
// with the decimals noted. With 10-34 at 2, 10-46 is shown with two decimals.
constexpr ReadStep kRead10[] = {
    {Always, 0x0A00, 8, 0, X001, {{0, 1, Dec}, {3, 3, Digits}}},
    {kWindow1493, 0x0A08, 1, 8, X001},
    {Always, 0x0A09, 6, 9, Dec, {{9, 9, SignedX01}, {10, 10, X001}, {13, 14, X01}}},
    {kWindow1493, 0x0A0F, 2, 15, Dec},
    {Always, 0x0A11, 4, 17, X01, {{17, 17, Freq}, {19, 19, Freq}}},
    {FwAtLeast<1421>, 0x0A16, 1, 21, Freq},
    {Always, 0x0A17, 5, 22, X01, {{24, 24, Dec}, {26, 26, Bias1027}}},
    {FwBelowD<1421>, 0x0A1C, 1, 27, X001},
    {Always, 0x0A1D, 4, 28, Dec, {{29, 30, X01}}},
    ThenNote(NoteDecimals1034, {k1033Gate, 0x0A21, 3, 32, Dec}),
    {Always, 0x0A24, 3, 35, X001},
    {k1039Gate, 0x0A27, 1, 38, FreqFrom143},
    {k1040Gate, 0x0A28, 1, 39, Dec},
    {k1041Gate, 0x0A29, 1, 40, Dec},
    {V0AtLeast<1496>, 0x0A2C, 3, 41, Dec, {{41, 41, X01}, {43, 43, ByD}}},
};

// Used by TakeDecimals1034 and by the last write step, so the decimals are taken over under the
// same condition under which 10-46 is sent.
constexpr Gate k1044WriteGate = V0AtLeast<1495>;

// The last request converts 10-46 with the decimals that the array's 10-34
// gives, and leaves them in the drive state once it went through.
void TakeDecimals1034(TransferContext& context, const GroupValues& values) {
    if (!k1044WriteGate(context)) return;
    // Position 33 is 10-34. If its text is no whole number, the context's earlier decimals stay in
    // use.
    if (const std::optional<int64_t> d = ParseWholeNumber(values[33]))
        context.decimals1034 = static_cast<int>(*d);
}

void KeepDecimals1034(DriveSession& session, const GroupValues& values) {
    // Parses the text again because a function attached with ThenRun gets the session and the
    // values, not the transfer context. It needs no gate test of its own, being tied to the gated
    // last step.
    if (const std::optional<int64_t> d = ParseWholeNumber(values[33]))
        session.State().value1034 = static_cast<int>(*d);
}

// The steps cover the same registers in the same order as the read. 10-34 itself goes out with the
// request at 0x0A21, ahead of 10-46, which depends on it. 10-03 is read in digit form but written
// as a whole number.
constexpr WriteStep kWrite10[] = {
    {Always, 0x0A00, 8, 0, X100Plus, {{0, 1, Int}, {2, 2, X100}, {3, 3, Int}}},
    {kWindow1493, 0x0A08, 1, 8, X100},
    {Always, 0x0A09, 6, 9, X10, {{10, 10, X100Plus}, {11, 12, Int}}},
    {kWindow1493, 0x0A0F, 2, 15, Int},
    {Always, 0x0A11, 4, 17, X10, {{17, 17, FreqPlus}, {19, 19, FreqPlus}}},
    {FwAboveD<1420>, 0x0A16, 1, 21, FreqPlus},
    {Always, 0x0A17, 5, 22, X10, {{24, 24, Int}, {26, 26, Bias1027W}}},
    {FwBelowD<1421>, 0x0A1C, 1, 27, X100Plus},
    {Always, 0x0A1D, 4, 28, Int, {{29, 30, X10}}},
    {k1033Gate, 0x0A21, 3, 32, Int},
    {Always, 0x0A24, 3, 35, X100Plus},
    {k1039Gate, 0x0A27, 1, 38, FreqFrom143W},
    {k1040Gate, 0x0A28, 1, 39, Int},
    {k1041Gate, 0x0A29, 1, 40, Int},
    ThenRun(KeepDecimals1034, {k1044WriteGate, 0x0A2C, 3, 41, Int, {{41, 41, X10}, {43, 43, ByDW}}}),
};
// TakeDecimals1034 is the prepare function rather than part of a step, because the decimals must
// be known before the last request is converted.
constexpr WritePlan kWritePlan10{.refresh0102 = true, .steps = kWrite10, .prepare = TakeDecimals1034};

}  // namespace

const GroupTransfer& Group07Transfer() {
    static constexpr GroupTransfer transfer{.group = 7,
                                            .read = {false, kRead07},
                                            .mode0 = &kWritePlan07Ctrl0,
                                            .mode2 = &kWritePlan07Ctrl2,
                                            .mode5 = &kWritePlan07Ctrl5};
    return transfer;
}

const GroupTransfer& Group08Transfer() {
    // Modes 2 and 5 share one plan, so a change to it affects both.
    static constexpr GroupTransfer transfer{.group = 8,
                                            .read = {false, kRead08},
                                            .mode0 = &kWritePlan08Ctrl0,
                                            .mode2 = &kWritePlan08Ctrl2,
                                            .mode5 = &kWritePlan08Ctrl2};
    return transfer;
}

const GroupTransfer& Group09Transfer() {
    // The read fills positions 0 to 10, but the single write plan sends 6 to 10, whatever the
    // control mode.
    static constexpr GroupTransfer transfer{.group = 9, .read = {false, kRead09}, .always = &kWritePlan09};
    return transfer;
}

const GroupTransfer& Group10Transfer() {
    // The read names its members here because it also sets commit, without which the decimals read
    // from 10-34 would not reach the drive state.
    static constexpr GroupTransfer transfer{
        .group = 10,
        .read = {.refresh0102 = true, .steps = kRead10, .commit = StoreDecimals1034},
        .always = &kWritePlan10};
    return transfer;
}

}  // namespace q730
