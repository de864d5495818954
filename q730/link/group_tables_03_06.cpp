// Transfer tables of groups 03 (digital inputs and outputs), 04 (analog
// inputs and outputs), 05 (multi-speed) and 06 (automatic program).
#include <array>

#include "q730/link/group_tables.h"
#include "q730/link/value_forms.h"

namespace q730 {

using namespace forms;

namespace {

// ---- Group 03 ----

// 03-09, 03-10 and 03-19 hold bit patterns, shown in digit form; the callers
// turn the digit form back into the number before a write.
constexpr Gate k0330Gate = Either<V0AtLeast<1340>, V1AtLeast<60>>;

// Positions continue across register gaps: the second step fills 6 to 12, so the third starts at
// 13. Positions are fixed, so a step left out by its gate does not move those behind it. When a
// step is added or its count changes, the later positions here and in the write steps must still
// agree, as both tables describe the same array.
constexpr ReadStep kRead03[] = {
    {Always, 0x0300, 6, 0, Dec},
    {Always, 0x0308, 7, 6, Dec, {{7, 8, Digits}, {11, 12, X01}}},
    {Either<V0AtLeast<1310>, IsV1>, 0x030F, 2, 13, X01},
    {V0AtLeast<1410>, 0x0311, 2, 15, Freq03},
    {Always, 0x0313, 1, 17, Digits},
    {Always, 0x031B, 1, 18, Dec},
    {k0330Gate, 0x031E, 1, 19, Dec},
    {Always, 0x031F, 4, 20, Dec, {{21, 21, X01}, {22, 22, SignedX01}, {23, 23, X001}}},
    {Always, 0x0325, 3, 24, X01, {{26, 26, Dec}}},
    {k0330Gate, 0x0328, 1, 27, X001},
    {Either<V0AtLeast<1370>, V1AtLeast<822>>, 0x0329, 2, 28, Dec, {{29, 29, X001}}},
    {Either<V0AtLeast<1404>, V1AtLeast<824>>, 0x032B, 1, 30, Dec},
    {FwAtLeast<1421>, 0x032C, 4, 31, X01},
    {FwAtLeast<1433>, 0x0330, 2, 35, X01, {{36, 36, X001}}},
    {FwAtLeast<1510>, 0x0332, 3, 37, X01},
};

// Control mode 2 writes every step; modes 0 and 5 leave out 03-41 and 03-42
// (step index 10), and mode 0 judges the reply of its second request with the
// exception's text.
constexpr std::array<WriteStep, 15> kWrite03Ctrl2 = {{
    {Always, 0x0300, 6, 0, Int},
    {Always, 0x0308, 7, 6, Int, {{11, 12, X10}}},
    {Either<V0AtLeast<1310>, IsV1>, 0x030F, 2, 13, X10},
    {V0AtLeast<1410>, 0x0311, 2, 15, Freq03W},
    {Always, 0x0313, 1, 17, Int},
    {Always, 0x031B, 1, 18, Int},
    {k0330Gate, 0x031E, 1, 19, Int},
    {Always, 0x031F, 4, 20, Int, {{21, 22, X10}, {23, 23, X100Plus}}},
    {Always, 0x0325, 3, 24, X10, {{26, 26, Int}}},
    {k0330Gate, 0x0328, 1, 27, X100Plus},
    {Either<V0AtLeast<1370>, V1AtLeast<822>>, 0x0329, 2, 28, Int, {{29, 29, X100Plus}}},
    {Either<V0AtLeast<1404>, V1AtLeast<824>>, 0x032B, 1, 30, Int},
    {FwAtLeast<1421>, 0x032C, 4, 31, X10},
    {FwAtLeast<1433>, 0x0330, 2, 35, X10, {{36, 36, X100}}},
    {FwAtLeast<1510>, 0x0332, 3, 37, X10},
}};
// The index counts from 0, and 10 is the request at 0x0329. A step inserted before it would make
// this drop the wrong one without a compile error.
constexpr auto kWrite03Ctrl5 = WithoutStep(kWrite03Ctrl2, 10);
// Built on the mode 5 steps, so 03-41 and 03-42 are missing here too. Index 1, the request at
// 0x0308, lies before the dropped step and so has the same number in both arrays.
constexpr auto kWrite03Ctrl0 = WithReply(kWrite03Ctrl5, 1, ReplyCheck::WithException);

constexpr WritePlan kWritePlan03Ctrl0{.steps = kWrite03Ctrl0};
constexpr WritePlan kWritePlan03Ctrl2{.steps = kWrite03Ctrl2};
constexpr WritePlan kWritePlan03Ctrl5{.steps = kWrite03Ctrl5};

// ---- Group 04 ----

constexpr ReadStep kRead04[] = {
    {Always, 0x0400, 4, 0, Dec, {{1, 1, X001}, {2, 2, X01}, {3, 3, SignedX01}}},
    {Always, 0x0405, 4, 4, Dec, {{5, 5, X001}, {6, 6, X01}, {7, 7, SignedX01}}},
    {Always, 0x040B, 3, 8, Dec, {{9, 9, X01}, {10, 10, SignedX01}}},
    {Always, 0x0410, 4, 11, Dec, {{12, 12, X01}, {13, 13, SignedX01}}},
    {Either<V0AtLeast<1310>, IsV1>, 0x0414, 1, 15, X001},
};

// The requests match those of the read. An exception can span several positions: {2, 3, X10}
// covers both values, whereas the read needs two entries because position 3 is shown signed.
constexpr WriteStep kWrite04[] = {
    {Always, 0x0400, 4, 0, Int, {{1, 1, X100Plus}, {2, 3, X10}}},
    {Always, 0x0405, 4, 4, Int, {{5, 5, X100Plus}, {6, 7, X10}}},
    {Always, 0x040B, 3, 8, Int, {{9, 10, X10}}},
    {Always, 0x0410, 4, 11, Int, {{12, 13, X10}}},
    {Either<V0AtLeast<1310>, IsV1>, 0x0414, 1, 15, X100},
};
constexpr WritePlan kWritePlan04{.steps = kWrite04};

// ---- Group 05 ----

// The frequencies 05-01 to 05-16 follow 01-02 and the frequency limits.
constexpr Gate kMultiSpeedGate = Either<V0AtLeast<1330>, V1AtLeast<60>>;

// 05-01 is read on every version, while 05-02 to 05-16 depend on the gate. This is why the
// frequencies are spread over two requests.
constexpr ReadStep kRead05[] = {
    {Always, 0x0500, 2, 0, Dec, {{1, 1, Freq}}},
    {kMultiSpeedGate, 0x0502, 15, 2, Freq},
    {Always, 0x0511, 32, 17, X01},
};

// 05-00 gets its own step because the limit check covers a whole step and 05-00 is not a
// frequency. Frequencies outside the limits are left out and listed in the drive state's
// unwrittenFrequencies.
constexpr WriteStep kWrite05[] = {
    {Always, 0x0500, 1, 0, Int},
    EachWithinLimits({Always, 0x0501, 1, 1, FreqPlus}),
    EachWithinLimits({kMultiSpeedGate, 0x0502, 15, 2, FreqPlus}),
    {Always, 0x0511, 32, 17, X10},
};
// Conversion and limit check both depend on 01-02, so this plan sets refresh0102.
constexpr WritePlan kWritePlan05{.refresh0102 = true, .steps = kWrite05};

// ---- Group 06 ----

constexpr ReadStep kRead06[] = {
    {Always, 0x0600, 32, 0, X01, {{0, 0, Dec}, {1, 15, Freq}}},
    {Always, 0x0620, 16, 32, Dec},
};

// Shared by the plans of all three modes, directly or through the copied array, so a change here
// reaches each of them.
constexpr WriteStep kStepFrequencies06 = EachWithinLimits({Always, 0x0601, 15, 1, FreqPlus});

// In this group a position equals the low byte of its register: 0x0618 is position 24. The last
// step runs across the border between the two read requests, and its exception ends at 31, so 32
// to 47 are sent as whole numbers. The frequency step must stay at index 1, since the mode 2 steps
// are derived by replacing the form at that index.
constexpr std::array<WriteStep, 4> kWrite06Ctrl0 = {{
    {Always, 0x0600, 1, 0, Int},
    kStepFrequencies06,
    {Always, 0x0610, 8, 16, X10},
    {Always, 0x0618, 24, 24, Int, {{24, 31, X10}}},
}};
// Mode 2 converts the frequencies at two decimals whatever 01-02 holds.
constexpr auto kWrite06Ctrl2 = WithForm(kWrite06Ctrl0, 1, X100Plus);
// Mode 5 sends the step frequencies and nothing else of the group.
constexpr WriteStep kWrite06Ctrl5[] = {kStepFrequencies06};

constexpr WritePlan kWritePlan06Ctrl0{.steps = kWrite06Ctrl0};
constexpr WritePlan kWritePlan06Ctrl2{.steps = kWrite06Ctrl2};
constexpr WritePlan kWritePlan06Ctrl5{.refresh0102 = true, .steps = kWrite06Ctrl5};

}  // namespace

const GroupTransfer& Group03Transfer() {
    // Each control mode has its own plan here, because the sets of steps or the reply check
    // differ.
    static constexpr GroupTransfer transfer{.group = 3,
                                            .read = {false, kRead03},
                                            .mode0 = &kWritePlan03Ctrl0,
                                            .mode2 = &kWritePlan03Ctrl2,
                                            .mode5 = &kWritePlan03Ctrl5};
    return transfer;
}

const GroupTransfer& Group04Transfer() {
    static constexpr GroupTransfer transfer{.group = 4, .read = {false, kRead04}, .always = &kWritePlan04};
    return transfer;
}

const GroupTransfer& Group05Transfer() {
    // The leading true is the read plan's refresh0102: positions 1 to 16 are shown as frequencies,
    // whose decimals depend on 01-02.
    static constexpr GroupTransfer transfer{.group = 5, .read = {true, kRead05}, .always = &kWritePlan05};
    return transfer;
}

const GroupTransfer& Group06Transfer() {
    // The read sets refresh0102 as well, for the frequencies at positions 1 to 15.
    static constexpr GroupTransfer transfer{.group = 6,
                                            .read = {true, kRead06},
                                            .mode0 = &kWritePlan06Ctrl0,
                                            .mode2 = &kWritePlan06Ctrl2,
                                            .mode5 = &kWritePlan06Ctrl5};
    return transfer;
}

}  // namespace q730
