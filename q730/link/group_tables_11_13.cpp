// Transfer tables of groups 11 (auxiliary functions), 12 (display and
// monitor) and 13 (maintenance), and the group 13 page's own write.
#include "q730/document/param_types.h"
#include "q730/link/drive_session.h"
#include "q730/link/group_tables.h"
#include "q730/link/value_forms.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"

namespace q730 {

using namespace forms;

namespace {

// ---- Group 11 ----

constexpr Gate k1113Gate = Either<V0AtLeast<1350>, V1AtLeast<60>>;
// Opens 11-59 to 11-62 for the read and the mode 0 write alike. Versions are in thousandths, so
// variant 0 has them from 1.310, variant 1 at any version.
constexpr Gate k1159Gate = Either<V0AtLeast<1310>, IsV1>;
constexpr Gate k1163Gate = Either<V0AtLeast<1404>, V1AtLeast<822>>;

// 11-69 to 11-73: variant 0 below 1.421 copies; variant 1 leaves them as they are.
constexpr ReadStep kRead11[] = {
    {Always, 0x0B00, 13, 0, Dec, {{4, 7, X001}, {8, 11, X01}}},
    {k1113Gate, 0x0B0D, 1, 13, Dec},
    {Always, 0x0B12, 7, 14, Dec, {{14, 14, X01}, {20, 20, X001}}},
    {FwAtLeast<1510>, 0x0B1C, 1, 21, Dec},
    {Always, 0x0B1D, 4, 22, Dec},
    {FwAtLeast<1510>, 0x0B21, 3, 26, X01},
    {V0AtLeast<1421>, 0x0B24, 5, 29, Dec, {{29, 29, X0001}, {30, 30, Freq1137}}},
    {Always, 0x0B29, 8, 34, X01, {{34, 34, Dec}, {41, 41, Dec}}},
    {Always, 0x0B33, 1, 42, Dec},
    {Always, 0x0B36, 3, 43, Dec},
    {Always, 0x0B3A, 1, 46, Dec},
    {k1159Gate, 0x0B3B, 4, 47, Dec, {{47, 47, X001}}},
    {k1163Gate, 0x0B3F, 1, 51, Dec},
    {V0AtLeast<1494>, 0x0B40, 2, 52, Dec, {{52, 52, X01}}},
    {V0AtLeast<1493>, 0x0B42, 1, 54, X001},
    {V0AtLeast<1494>, 0x0B43, 2, 55, Dec, {{56, 56, X001}}},
    OtherwiseOnlyWhen(IsV0, {V0AtLeast<1421>, 0x0B45, 5, 57, X001, {{59, 59, Dec}}}),
};

// 11-30 to 11-32 go only while 11-01 is the text "0", compared as it stands.
bool Text1101IsZero(const GroupValues& values) {
    // Only the exact text passes: "00", "0.0" or an empty text leaves registers 0x0B1E to 0x0B20
    // unsent.
    return values[1] == "0";
}

// From 11-33 on (and 11-13 under mode 2) the texts are found by parameter number.
constexpr WriteStep k11Display = ByParamIndex({Always, 0x0B36, 3, 43, Int});
// The low byte of a register is the parameter number, 0x36 being 54, while 43 is the place in the
// group's list, where gaps in the numbering take no room.
constexpr WriteStep k1158 = ByParamIndex({Always, 0x0B3A, 1, 46, Int});
constexpr WriteStep k1166 = ByParamIndex({V0AtLeast<1493>, 0x0B42, 1, 54, X100});
constexpr WriteStep k1167 = ByParamIndex({V0AtLeast<1494>, 0x0B43, 2, 55, Int, {{56, 56, X100}}});
// 11-04 to 11-07 go in hundredths and 11-08 to 11-11 in tenths, as in mode 0's first step.
// Position and parameter number still agree here, so no lookup by number is needed.
constexpr WriteStep k11Gains = {Always, 0x0B04, 8, 4, X100Plus, {{8, 11, X10}}};
constexpr WriteStep k11Limits = ByParamIndex({Always, 0x0B29, 6, 34, X10, {{34, 34, Int}}});

// Mirrors the read list, except that 0x0B1D goes alone, because the three registers after it
// depend on 11-01. 11-63, 11-67 and 11-68 are read but not written in this mode.
constexpr WriteStep kWrite11Ctrl0[] = {
    {Always, 0x0B00, 13, 0, Int, {{4, 7, X100Plus}, {8, 11, X10}}},
    {k1113Gate, 0x0B0D, 1, 13, Int},
    {Always, 0x0B12, 7, 14, Int, {{14, 14, X10}, {20, 20, X100Plus}}},
    {FwAtLeast<1510>, 0x0B1C, 1, 21, Int},
    {Always, 0x0B1D, 1, 22, Int},
    OnlyWhenValues(Text1101IsZero, {Always, 0x0B1E, 3, 23, Int}),
    ByParamIndex({FwAtLeast<1510>, 0x0B21, 3, 26, X10Plus0001}),
    ByParamIndex({V0AtLeast<1421>, 0x0B24, 5, 29, Int, {{29, 29, X1000Plus}, {30, 30, Freq1137W}}}),
    ByParamIndex({Always, 0x0B29, 8, 34, X10, {{34, 34, Int}, {41, 41, Int}}}),
    ByParamIndex({Always, 0x0B33, 1, 42, Int}),
    k11Display,
    k1158,
    ByParamIndex({k1159Gate, 0x0B3B, 4, 47, Int, {{47, 47, X100}}}),
    ByParamIndex({V0AtLeast<1494>, 0x0B40, 2, 52, Int, {{52, 52, X10}}}),
    k1166,
    ByParamIndex({V0AtLeast<1421>, 0x0B45, 5, 57, X100, {{59, 59, Int}}}),
};

// Starts with only three registers and resumes at 11-04, so 11-03 stays untouched; 11-12 is
// skipped likewise, between the gains and 11-13.
constexpr WriteStep kWrite11Ctrl2[] = {
    {Always, 0x0B00, 3, 0, Int},
    k11Gains,
    ByParamIndex({k1113Gate, 0x0B0D, 1, 13, Int}),
    k11Limits,
    k11Display,
    k1158,
    ByParamIndex({k1163Gate, 0x0B3F, 1, 51, Int}),
    k1166,
    k1167,
};

// 11-00 to 11-02 go one at a time because 11-01 has a gate of its own: variant 0 below 1.370 still
// gets 11-00 and 11-02. Joined into one request, all three would hang on a single gate.
constexpr WriteStep kWrite11Ctrl5[] = {
    {Always, 0x0B00, 1, 0, Int},
    {Either<V0AtLeast<1370>, V1AtLeast<80>>, 0x0B01, 1, 1, Int},
    {Always, 0x0B02, 1, 2, Int},
    k11Gains,
    {k1113Gate, 0x0B0D, 1, 13, Int},
    k11Limits,
    k11Display,
    k1158,
    k1167,
};

constexpr WritePlan kWritePlan11Ctrl0{.steps = kWrite11Ctrl0};
constexpr WritePlan kWritePlan11Ctrl2{.steps = kWrite11Ctrl2};
constexpr WritePlan kWritePlan11Ctrl5{.steps = kWrite11Ctrl5};

// ---- Group 12 ----

// 12-38 and 12-39 take their decimals from the read value of 10-34, which a
// read of every group has just stored.
void TakeReadDecimals1034(const DriveSession& session, TransferContext& context) {
    const std::vector<ParamGroup>* groups = session.ReadGroups();
    // A negative index would become a huge size_t here and fail the range test below, so one
    // comparison covers both ends.
    const size_t index = static_cast<size_t>(GroupIndexOf(10));
    const size_t position = static_cast<size_t>(session.ParamIndex(10, 34));
    // On a missing group or entry the context keeps the decimals it came with.
    if (!groups || index >= groups->size() || position >= (*groups)[index].entries.size()) return;
    context.readDecimals1034 = AtoiLike((*groups)[index].entries[position].readValue);
}

// Positions close up the gaps between registers: 0x0C24 is 12-36 but position 25, which makes
// 12-38 and 12-39 positions 27 and 28, the two that use the decimals of 10-34. The pair at 0x2510
// fills one position only, which is why the next step starts at 1.
constexpr ReadStep kRead12[] = {
    AsPair(Long5, {Always, 0x2510, 2, 0, Dec}),
    {Always, 0x0C01, 5, 1, Dec, {{5, 5, Status}}},
    {Always,
     0x0C0B,
     19,
     6,
     X01,
     {{8, 8, X001}, {10, 10, X001}, {11, 12, Freq}, {18, 18, X001}, {19, 19, Dec}}},
    {Always, 0x0C24, 6, 25, X001, {{27, 28, ByReadD}, {29, 29, X01}, {30, 30, Monitor1241}}},
    {Always, 0x0C2B, 1, 31, Bits8},
    {Always,
     0x0C2D,
     20,
     32,
     Dec,
     {{37, 37, Status},
      {38, 38, Bits8},
      {41, 42, X001},
      {43, 45, X01},
      {46, 46, Status},
      {47, 47, Bits8},
      {50, 51, Fault}}},
    {Always,
     0x0C43,
     9,
     52,
     Dec,
     {{52, 52, X01}, {54, 54, X01}, {57, 57, DateForm}, {58, 58, TimeForm}, {59, 60, X001}}},
    {Either<V0Above<1130>, IsV1>, 0x0C4C, 1, 61, X01},
    {Either<V0Above<1310>, IsV1>, 0x0C4D, 1, 62, Dec},
    {Either<V0AtLeast<1340>, V1AtLeast<60>>, 0x0C4F, 1, 63, X01},
    {Both<IsV0, FwWithin<1493, 1495>>, 0x0C50, 1, 64, X01},
};

// 12-00 is a 32-bit number in 0x2510 (high word) and 0x2511.
constexpr WriteStep kWrite12[] = {
    AsPair({Always, 0x2510, 2, 0, Int}),
    {Always, 0x0C01, 4, 1, Int},
};
// Covers 12-00 to 12-04. The status at 12-05 is read only, so the request at 0x0C01 is one
// register shorter than on the read.
constexpr WritePlan kWritePlan12{.steps = kWrite12};

// ---- Group 13 ----

constexpr Gate k1314Gate = Either<V0AtLeast<1421>, V1AtLeast<822>>;

// Position and number agree up to 13-15; after that 0x0D15, which is 13-21, takes position 16 and
// its block runs to position 45.
constexpr ReadStep kRead13[] = {
    {Always, 0x0D00, 2, 0, DriveCodeForm, {{1, 1, Firmware1301}}},
    {V0AtLeast<1421>, 0x0D02, 1, 2, Dec},
    {Always, 0x0D03, 8, 3, Dec},
    {Either<V0AtLeast<1330>, V1AtLeast<60>>, 0x0D0B, 3, 11, X001, {{12, 12, Dec}}},
    {k1314Gate, 0x0D0E, 1, 14, Dec},
    {FwWithin<1410, 1430>, 0x0D0F, 1, 15, Dec},
    {FwAtLeast<1421>, 0x0D15, 30, 16, Dec},
};

// 13-02 is written from 1.404 on, read only from 1.421. 13-06 goes last in a
// write of all groups, on its own.
constexpr WriteStep kWrite13[] = {
    {V0AtLeast<1404>, 0x0D02, 1, 2, Int},
    {Always, 0x0D05, 1, 5, Int},
    {Always, 0x0D09, 1, 9, Int},
    {k1314Gate, 0x0D0E, 1, 14, Int},
};
// Has no step for 13-08, so a write through Group13Transfer does not request a factory
// initialisation.
constexpr WritePlan kWritePlan13{.steps = kWrite13};

// The page also sends 13-08 (factory initialisation) unless it is 0 or 1. A
// text that is no number is left to the conversion, which refuses it.
bool FactoryInitRequested(const GroupValues& values) {
    const std::optional<int64_t> value = ParseWholeNumber(values[8]);
    // The empty case must be tested first, since there is no number to read from it. 0 and 1 give
    // false, 2 gives true.
    return !value || (*value != 0 && *value != 1);
}

// The four steps of kWrite13 in the same order, with 13-08 put between; a changed gate or register
// has to be changed in both lists.
constexpr WriteStep kWriteBlock13[] = {
    {V0AtLeast<1404>, 0x0D02, 1, 2, Int},
    {Always, 0x0D05, 1, 5, Int},
    OnlyWhenValues(FactoryInitRequested, {Always, 0x0D08, 1, 8, Int}),
    {Always, 0x0D09, 1, 9, Int},
    {k1314Gate, 0x0D0E, 1, 14, Int},
};
constexpr WritePlan kWritePlanBlock13{.steps = kWriteBlock13};

}  // namespace

const GroupTransfer& Group11Transfer() {
    static constexpr GroupTransfer transfer{.group = 11,
                                            .read = {false, kRead11},
                                            .mode0 = &kWritePlan11Ctrl0,
                                            .mode2 = &kWritePlan11Ctrl2,
                                            .mode5 = &kWritePlan11Ctrl5};
    return transfer;
}

const GroupTransfer& Group12Transfer() {
    // The begin hook needs group 10 to be read before this group; otherwise 12-38 and 12-39 get
    // their decimals from an earlier read.
    static constexpr GroupTransfer transfer{
        .group = 12,
        .read = {.refresh0102 = true, .steps = kRead12, .begin = TakeReadDecimals1034},
        .always = &kWritePlan12};
    return transfer;
}

const GroupTransfer& Group13Transfer() {
    static constexpr GroupTransfer transfer{.group = 13, .read = {false, kRead13}, .always = &kWritePlan13};
    return transfer;
}

const WritePlan& Group13BlockPlan() {
    return kWritePlanBlock13;
}

}  // namespace q730
