// Transfer tables of groups 20 (speed control), 21 (torque limits), 22 (PM
// motor), 23 (pump and HVAC) and 24 (pump card and relays).
#include <algorithm>

#include "q730/link/drive_session.h"
#include "q730/link/group_tables.h"
#include "q730/link/value_forms.h"
#include "shared/base/decimal_text.h"
#include "shared/link/deciding_reads.h"

namespace q730 {

using namespace forms;

namespace {

// ---- Group 20 ----

constexpr Gate k2033Gate = Either<V0AtLeast<1310>, IsV1>;

// 0x1407 is 20-07 at position 5 and 0x1421 is 20-33 at position 17. The ranges in braces count
// positions, not registers, so 16 means 20-18.
constexpr ReadStep kRead20[] = {
    {Always, 0x1400, 5, 0, X001, {{1, 1, X0001}, {3, 3, X0001}, {4, 4, Dec}}},
    {Always,
     0x1407,
     12,
     5,
     X001,
     {{5, 5, Dec}, {6, 6, X0001}, {11, 12, Dec}, {13, 14, X01}, {16, 16, SignedDec}}},
    {k2033Gate, 0x1421, 3, 17, Dec, {{17, 17, X01}}},
};

// The second request defaults to Int, where the read defaults to X001, so the hundredths have to
// be listed: positions 7 to 10 and 15. One left out would lose its scaling, by which 0.25 goes as
// 25.
constexpr WriteStep kWrite20Ctrl2[] = {
    {Always, 0x1400, 5, 0, X100Plus, {{1, 1, X1000}, {3, 3, X1000}, {4, 4, Int}}},
    {Always,
     0x1407,
     12,
     5,
     Int,
     {{6, 6, X1000},
      {7, 7, X100Plus0001},
      {8, 8, X100Plus},
      {9, 9, X100Plus0001},
      {10, 10, X100Plus},
      {13, 14, X10},
      {15, 15, X100Plus}}},
    {k2033Gate, 0x1421, 3, 17, Int, {{17, 17, X10}}},
};

// Mode 5 writes 20-00 without the epsilon.
constexpr WriteStep kWrite20Ctrl5[] = {
    {Always, 0x1400, 5, 0, X100, {{1, 1, X1000}, {2, 2, X100Plus}, {3, 3, X1000}, {4, 4, Int}}},
    {FwAtLeast<1510>, 0x1408, 1, 6, X1000},
    {Either<V0AtLeast<1404>, V1AtLeast<822>>, 0x140F, 2, 13, X10},
    {Either<V0AtLeast<1300>, IsV1>, 0x1421, 1, 17, X10},
};

constexpr WritePlan kWritePlan20Ctrl2{.steps = kWrite20Ctrl2};
// Mode 5 sends a subset of mode 2's registers: 20-00 to 20-04, 20-08, 20-15, 20-16 and 20-33.
constexpr WritePlan kWritePlan20Ctrl5{.steps = kWrite20Ctrl5};

// ---- Group 21 ----

constexpr ReadStep kRead21[] = {
    {Always, 0x1505, 4, 0, Dec},
};

constexpr WriteStep kWrite21[] = {
    {Always, 0x1505, 4, 0, Int},
};
constexpr WritePlan kWritePlan21{.steps = kWrite21};

// ---- Group 22 ----

constexpr Gate k2212Gate = Either<V0AtLeast<1350>, V1Above<60>>;
// 22-18 needs variant 0 from 1.404 or variant 1 from 0.822; the read and the mode 5 write share
// the gate, so they switch together.
constexpr Gate k2218Gate = Either<V0AtLeast<1404>, V1AtLeast<822>>;

// 22-17 is read (and written) in thousandths below 1.15 and in tenths up to
// 1.32, variant 0 only; one request with the scaling chosen by the version.
constexpr ReadStep kRead22[] = {
    {Always, 0x1600, 1, 0, X001},
    {Either<V0AtLeast<1404>, IsV1>, 0x1601, 1, 1, X01},
    {Always, 0x1602, 6, 2, Dec, {{2, 2, X01}, {6, 6, X01}}},
    {Always, 0x1609, 3, 8, Dec, {{10, 10, Read2210}}},
    {k2212Gate, 0x160C, 1, 11, Dec},
    {Always, 0x160D, 4, 12, Dec, {{13, 13, X0001}, {14, 15, Read2214}}},
    {V0Below<1320>, 0x1611, 1, 16, Read2217},
    {k2218Gate, 0x1612, 1, 17, Dec},
    {V0AtLeast<1421>, 0x1615, 2, 18, Dec},
    {V0AtLeast<1421>, 0x1617, 1, 20, X01},
    {FwAtLeast<1510>, 0x1619, 1, 21, Dec},
    {FwAtLeast<1510>, 0x161B, 3, 22, Dec},
};

// 22-21 goes on every call; 22-22 is never written.
constexpr WriteStep kWrite22Ctrl5[] = {
    {Always, 0x1600, 1, 0, X100Plus},
    {Either<V0AtLeast<1404>, IsV1>, 0x1601, 1, 1, X10},
    {Always, 0x1602, 6, 2, Int, {{2, 2, X10}, {6, 6, X10}}},
    {Always, 0x1609, 3, 8, Int, {{10, 10, Write2210}}},
    {k2212Gate, 0x160C, 1, 11, Int},
    {Always, 0x160D, 4, 12, Int, {{13, 13, X1000}, {14, 15, Write2214}}},
    {V0Below<1320>, 0x1611, 1, 16, Write2217},
    {k2218Gate, 0x1612, 1, 17, Int},
    {Always, 0x1615, 1, 18, Int},
    ByParamIndex({V0AtLeast<1421>, 0x1617, 1, 20, X10}),
    ByParamIndex({FwAtLeast<1510>, 0x1619, 1, 21, Int}),
    ByParamIndex({FwAtLeast<1510>, 0x161B, 3, 22, Int}),
};
constexpr WritePlan kWritePlan22Ctrl5{.steps = kWrite22Ctrl5};

// ---- Group 23 ----

constexpr Gate k2336Gate = Either<V0AtLeast<1510>, IsV1>;
// Opens 23-37 to 23-39 and 23-70. Read and write name the same limits, but the read tests variant
// 1 with FwAtLeastD and the write with V1AtLeast, hence two gates.
constexpr Gate k2337ReadGate = Either<V0AtLeast<1340>, Both<IsV1, FwAtLeastD<60>>>;
constexpr Gate k2337WriteGate = Either<V0AtLeast<1340>, V1AtLeast<60>>;
constexpr Gate k2359ReadGate = Either<V0AtLeast<1310>, IsV1>;

// X, the selector 23-20, switches several registers between "%d" and two
// decimals; below 1.503 it is 0 and the drive state's 23-20 value with it.
void NoteSelector(TransferContext& context, std::span<const uint16_t> registers) {
    // The step asks for a single register, so index 0 is 23-20 itself, or the 0 that
    // Otherwise::Zero supplies on older drives.
    context.selector2320 = registers[0];
}

void StoreSelector(DriveState& state, const TransferContext& context) {
    state.value2320 = context.selector2320;
}

// 23-20 is read ahead of the lower registers because the Sel conversions after it need the
// selector. Moved to its numeric place, it would come too late for 23-09, 23-12 and 23-15. Its
// position stays 20 all the same.
constexpr ReadStep kRead23[] = {
    ThenNote(NoteSelector, {FwAtLeast<1503>, 0x1714, 1, 20, Dec, {}, Otherwise::Zero}),
    {Always,
     0x1700,
     20,
     0,
     Dec,
     {{2, 3, X001},
      {6, 8, X001},
      {9, 9, Sel},
      {10, 10, FreqFrom143},
      {11, 11, X01},
      {12, 12, Sel},
      {13, 14, X01},
      {15, 15, Sel},
      {16, 18, X01}}},
    {Both<IsV0, FwAtLeastD<1421>>, 0x1716, 1, 21, Freq},
    {Always,
     0x1717,
     9,
     22,
     X01,
     {{22, 22, Dec}, {23, 23, Sel}, {27, 27, Freq}, {28, 28, Dec}, {30, 30, Dec}}},
    {FwAtLeastD<1421>, 0x1722, 2, 31, Dec, {{31, 31, Sel}}},
    {k2336Gate, 0x1724, 1, 33, Dec},
    {k2337ReadGate, 0x1725, 3, 34, Sel, {{34, 34, X01}}},
    {Always,
     0x1729,
     18,
     37,
     Dec,
     {{39, 39, X0001}, {44, 44, X001}, {45, 46, X01}, {47, 47, X001}, {48, 49, X01}, {51, 51, X01}}},
    {k2359ReadGate, 0x173B, 1, 55, Dec},
    {k2336Gate, 0x173C, 1, 56, Dec},
    {k2359ReadGate, 0x1742, 4, 57, Dec, {{58, 58, X01}}},
    {k2337ReadGate, 0x1746, 1, 61, X01},
    {FwAtLeast<1433>, 0x1747, 1, 62, X001},
    {FwAtLeast<1503>, 0x1748, 1, 63, Dec},
    {FwAtLeast<1510>, 0x1749, 1, 64, Dec},
};

// The write takes X from the array's 23-20 (from 1.503 on).
void TakeSelector(TransferContext& context, const GroupValues& values) {
    // Cleared first, so that old firmware and a text that is no whole number both leave 0 rather
    // than a value from before.
    context.selector2320 = 0;
    if (!FwAtLeast<1503>(context)) return;
    if (const std::optional<int64_t> x = ParseWholeNumber(values[20]))
        context.selector2320 = static_cast<int>(*x);
}

// 23-00 to 23-19 (the first `count` from `first`) with their conversions.
constexpr WriteStep Write2300(Gate when, uint16_t firstRegister, uint16_t count) {
    // The position follows from the register, as the numbering has no gaps here: 0x1701 gives 1,
    // and 19 registers from there end at 23-19 just as 20 from 0x1700 do. The ranges name fixed
    // positions, so both requests can share them. Positions not named, such as 11 and 13, go in
    // tenths.
    return {when,
            firstRegister,
            count,
            firstRegister - 0x1700,
            X10,
            {{0, 1, Int},
             {2, 3, X100Plus},
             {4, 5, Int},
             {6, 8, X100Plus},
             {9, 9, SelPlus},
             {10, 10, FreqFrom143W},
             {12, 12, SelPlus},
             {15, 15, SelPlus},
             {19, 19, Int}}};
}

// Nine registers, 23-23 to 23-31. Mode 0 passes Always and modes 2 and 5 a gate from 1.410, so
// only the gate is a parameter.
constexpr WriteStep Write2323(Gate when) {
    return ByParamIndex({when,
                         0x1717,
                         9,
                         22,
                         X10,
                         {{22, 22, Int}, {23, 23, SelW}, {27, 27, FreqPlus}, {28, 28, Int}, {30, 30, Int}}});
}

// Leads both write lists, so the drive gets the new selector before the values scaled by it. Its
// gate matches the version test in TakeSelector.
constexpr WriteStep k2320 = {FwAtLeast<1503>, 0x1714, 1, 20, Int};
constexpr WriteStep k2322 = ByParamIndex({FwAtLeast<1421>, 0x1716, 1, 21, FreqPlus});
constexpr WriteStep k2334 = ByParamIndex({FwAtLeast<1421>, 0x1722, 2, 31, Int, {{31, 31, SelPlus}}});
constexpr WriteStep k2336 = ByParamIndex({k2336Gate, 0x1724, 1, 33, Int});
constexpr WriteStep k2337 = ByParamIndex({k2337WriteGate, 0x1725, 3, 34, SelW, {{34, 34, X10}}});
// Positions are the parameter number less 4 here: 39 is 23-43 in thousandths, 45 and 46 are 23-49
// and 23-50 in tenths. A text of 1.5 at position 45 goes as 15.
constexpr WriteStep k2341 = ByParamIndex(
    {Always,
     0x1729,
     18,
     37,
     Int,
     {{39, 39, X1000}, {44, 44, X100Plus}, {45, 46, X10}, {47, 47, X100Plus}, {48, 49, X10}, {51, 51, X10}}});
constexpr WriteStep k2359 = ByParamIndex({V0AtLeast<1310>, 0x173B, 1, 55, Int});
// Separate from 23-59 because variant 0 gets 23-60 only from 1.510, but 23-59 already from 1.310.
constexpr WriteStep k2360 = ByParamIndex({V0AtLeast<1510>, 0x173C, 1, 56, Int});
constexpr WriteStep k2371 = ByParamIndex({V0Above<1432>, 0x1747, 1, 62, X100});
constexpr WriteStep k2372 = ByParamIndex({V0AtLeast<1502>, 0x1748, 1, 63, Int});
constexpr WriteStep k2373 = ByParamIndex({V0AtLeast<1510>, 0x1749, 1, 64, Int});
// Variant 1 takes 23-59 and 23-60 in one request at any version. k2359 and k2360 are for variant
// 0, so no drive gets these registers twice.
constexpr WriteStep k2359V1 = ByParamIndex({IsV1, 0x173B, 2, 55, Int});
constexpr WriteStep k2366V1 = ByParamIndex({IsV1, 0x1742, 4, 57, Int, {{58, 58, X10}}});
constexpr WriteStep k2370V1 = ByParamIndex({V1AtLeast<60>, 0x1746, 1, 61, X10});

// One list holds the steps of both variants and the gates choose. A variant 0 drive at 1.350 gets
// 23-00 to 23-19, 23-23 to 23-31, 23-37 to 23-39, 23-41 to 23-59 and 23-66 to 23-70.
constexpr WriteStep kWrite23Ctrl0[] = {
    k2320,
    Write2300(Always, 0x1700, 20),
    k2322,
    Write2323(Always),
    k2334,
    k2336,
    k2337,
    k2341,
    k2359,
    k2360,
    ByParamIndex({V0AtLeast<1310>, 0x1742, 4, 57, Int, {{58, 58, X10}}}),
    ByParamIndex({V0AtLeast<1340>, 0x1746, 1, 61, X10}),
    k2371,
    k2372,
    k2373,
    k2359V1,
    k2366V1,
    k2370V1,
};

// Modes 2 and 5: 23-00 alone, 23-01 to 23-19 and 23-23 to 23-31 from 1.41;
// variant 0 never writes 23-66 to 23-70.
constexpr WriteStep kWrite23Ctrl2[] = {
    k2320,
    Write2300(Always, 0x1700, 1),
    Write2300(FwAtLeast<1410>, 0x1701, 19),
    k2322,
    Write2323(FwAtLeast<1410>),
    k2334,
    k2336,
    k2337,
    k2341,
    k2359,
    k2360,
    k2371,
    k2372,
    k2373,
    k2359V1,
    k2366V1,
    k2370V1,
};

// TakeSelector has to run before the steps are converted, since SelPlus and SelW depend on the
// selector it sets.
constexpr WritePlan kWritePlan23Ctrl0{.steps = kWrite23Ctrl0, .prepare = TakeSelector};
constexpr WritePlan kWritePlan23Ctrl2{.steps = kWrite23Ctrl2, .prepare = TakeSelector};

// ---- Group 24 ----

constexpr Gate k2407Gate = Either<V0Above<1150>, IsV1>;

// 24-01 and 24-02 are relay bit patterns in digit form; 24-11 and 24-14 carry
// the decimals of 10-34.
constexpr ReadStep kRead24[] = {
    {Always, 0x1800, 7, 0, X01, {{0, 0, Dec}, {1, 2, Digits}}},
    {k2407Gate, 0x1807, 1, 7, Dec},
    {V0AtLeast<1404>, 0x1808, 1, 8, Dec},
    {V0AtLeast<1490>, 0x1809, 2, 9, Dec},
    {FwAtLeast<1510>, 0x180B, 6, 11, X01, {{11, 11, ByD}, {14, 14, ByD}}},
};

// 24-00 goes only while the drive says the pump card is switched on, and that
// beyond doubt: a failed question, or replies in doubt, skip it and the write
// goes on, naming it as left out for that reason.
bool PumpCardSwitchedOn(DriveSession& session, int station) {
    int flag = 0;
    // Only a flag of exactly 1 counts as switched on. Another certain answer skips 24-00 too, but
    // leaves no note, since the note below is for questions without a sure answer.
    if (session.DecidingReadsSilently([&] { return session.ReadDriveFlags(station, flag); }))
        return flag == 1;
    std::vector<std::string>& unread = session.State().unwrittenPumpCardUnread;
    const std::string& error = session.State().lastError;
    // A text that IsRefusedWriteText recognises is not kept and the reason is left empty. The
    // assignment replaces the reason of an earlier failure.
    session.State().pumpCardUnreadReason = IsRefusedWriteText(error) ? std::string() : error;
    // The list may still hold this entry from an earlier call, so the search keeps it from being
    // named twice.
    if (std::find(unread.begin(), unread.end(), "24-00") == unread.end()) unread.push_back("24-00");
    return false;
}

// Starts at 24-01, as 24-00 hangs on a question to the drive and follows in its own step. Position
// and number agree through the whole group, so the texts need no ByParamIndex.
constexpr WriteStep kWrite24[] = {
    {Always, 0x1801, 6, 1, X10, {{1, 2, DigitsW}}},
    {k2407Gate, 0x1807, 1, 7, Int},
    {V0AtLeast<1404>, 0x1808, 1, 8, Int},
    OnlyWhenDrive(PumpCardSwitchedOn, {Always, 0x1800, 1, 0, Int}),
    {V0AtLeast<1490>, 0x1809, 2, 9, Int},
    {FwAtLeast<1510>, 0x180B, 6, 11, X10, {{11, 11, ByDW}, {14, 14, ByDW}}},
};
constexpr WritePlan kWritePlan24{.steps = kWrite24};

}  // namespace

const GroupTransfer& Group20Transfer() {
    static constexpr GroupTransfer transfer{
        .group = 20, .read = {false, kRead20}, .mode2 = &kWritePlan20Ctrl2, .mode5 = &kWritePlan20Ctrl5};
    return transfer;
}

const GroupTransfer& Group21Transfer() {
    static constexpr GroupTransfer transfer{
        .group = 21, .read = {false, kRead21}, .mode2 = &kWritePlan21, .mode5 = &kWritePlan21};
    return transfer;
}

const GroupTransfer& Group22Transfer() {
    // Mode 5 is the only mode with a plan in this group.
    static constexpr GroupTransfer transfer{
        .group = 22, .read = {false, kRead22}, .mode5 = &kWritePlan22Ctrl5};
    return transfer;
}

const GroupTransfer& Group23Transfer() {
    // Read and write fill the selector separately: the read from the register through its first
    // step, a write from the texts through the plan's prepare hook. Modes 2 and 5 share one plan.
    static constexpr GroupTransfer transfer{
        .group = 23,
        .read = {.refresh0102 = true, .steps = kRead23, .commit = StoreSelector},
        .mode0 = &kWritePlan23Ctrl0,
        .mode2 = &kWritePlan23Ctrl2,
        .mode5 = &kWritePlan23Ctrl2};
    return transfer;
}

const GroupTransfer& Group24Transfer() {
    static constexpr GroupTransfer transfer{.group = 24, .read = {false, kRead24}, .always = &kWritePlan24};
    return transfer;
}

}  // namespace q730
