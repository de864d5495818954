// Transfer tables of groups 00 (basic), 01 (V/F) and 02 (motor).
#include "q730/link/drive_session.h"
#include "q730/link/group_tables.h"
#include "q730/link/link_strings.h"
#include "q730/link/value_forms.h"
#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"

namespace q730 {

using namespace forms;

namespace {

// ---- Group 00 ----

// Positions 30-32 hold entries that the drive does not have: their read values
// are copies of their set values. 00-41 to 00-56 hold parameter references.
constexpr ReadStep kRead00[] = {
    // when, first register, count, first position, text, exceptions
    {Always, 0x0000, 3, 0, Dec},
    {Either<V0Above<1150>, IsV1>, 0x0003, 1, 3, Dec},
    {Either<V0Above<1120>, IsV1>, 0x0004, 1, 4, Dec},
    {Always, 0x0005, 5, 5, Dec, {{8, 8, Freq}}},
    {V0AtLeast<1421>, 0x000A, 1, 10, Dec},
    {Either<V0AtLeast<1404>, V1AtLeast<822>>, 0x000B, 1, 11, Dec},
    {Always, 0x000C, 15, 12, X01, {{18, 18, Freq}}},
    {Always, 0x001C, 1, 27, Dec},
    {Always, 0x0020, 1, 28, Dec},
    {Either<V0Above<1120>, IsV1>, 0x0021, 1, 29, Dec},
    {NoRequest, 0, 3, 30, Dec},
    {Always, 0x0029, 16, 33, ParamRef},
};

// The later write routines of a write-all dispatch on the control mode just written.
void StoreControlMode(DriveSession& session, const GroupValues& values) {
    // Position 0 holds 00-00. A text that is no whole number is stored as mode 0.
    session.State().controlMode = static_cast<int>(ParseWholeNumber(values[0]).value_or(0));
}

// Each step names a first register, a count and the first position in the group's value array.
// Positions run on without gaps while registers jump: 0x001C is position 27 and 0x0020 is 28.
// Positions 1, 8 and 30 to 32 are read but not written, which is why 0x0005 and 0x0009 are
// separate requests. 00-18 is split from its neighbours so that its band check applies to it
// alone.
constexpr WriteStep kWrite00[] = {
    ThenRun(StoreControlMode, ExceptionReply({Always, 0x0000, 1, 0, Int})),
    ExceptionReply({Always, 0x0002, 1, 2, Int}),
    ExceptionReply({V0Above<1150>, 0x0003, 1, 3, Int}),
    ExceptionReply({V0Above<1120>, 0x0004, 1, 4, Int}),
    ExceptionReply({IsV1, 0x0003, 2, 3, Int}),
    {Always, 0x0005, 3, 5, Int},
    {Always, 0x0009, 1, 9, Int},
    {FwAbove<1420>, 0x000A, 1, 10, Int},
    {Either<V0AtLeast<1404>, V1AtLeast<822>>, 0x000B, 1, 11, Int},
    {Always, 0x000C, 6, 12, X10},
    WithinBandFromDrive({Always, 0x0012, 1, 18, FreqPlus}),
    {Always, 0x0013, 8, 19, X10},
    {Always, 0x001C, 1, 27, Int},
    {Always, 0x0020, 1, 28, Int},
    {Either<V0Above<1120>, IsV1>, 0x0021, 1, 29, Int},
    {Always, 0x0029, 16, 33, ParamRefW},
};
// The plan sets refresh0102 because 00-18 is converted as a frequency, and the decimals of
// frequency texts depend on 01-02.
constexpr WritePlan kWritePlan00{.refresh0102 = true, .steps = kWrite00};

// ---- Group 01 ----

constexpr ReadStep kRead01[] = {
    {Always, 0x0100, 1, 0, HexText},
    {Always, 0x0102, 9, 1, X01},
    {Either<V0AtLeast<1404>, V1Above<822>>, 0x010B, 1, 10, Dec},
    {Always, 0x010C, 4, 11, X01, {{14, 14, Dec}}},
};

// 01-00 selects the V/F curve; 0x0F and 0xFF are the user-defined curves whose
// points 01-02 to 01-09, 01-12 and 01-13 are then written.
bool UserDefinedCurve(const GroupValues& values) {
    const std::optional<int64_t> curve = ParseHexNumber(values[0]);
    // A text that is no hex number counts as not user-defined, so the curve points stay unsent.
    return curve && (*curve == 0x0F || *curve == 0xFF);
}

// 01-00 from 0x10 to 0xFE is reserved: refused before anything is sent.
bool RefuseReservedCurve(DriveSession& session, const GroupValues& values) {
    const std::optional<int64_t> curve = ParseHexNumber(values[0]);
    // True lets the write go on. Unreadable text passes here too, since this check refuses only
    // the reserved range: "F" and "FF" pass, "20" does not.
    if (!curve || *curve < 0x10 || *curve > 0xFE) return true;
    std::string text = LoadString(kStrReserved0100);
    // The message is not run through a formatter; its placeholder is replaced as plain text. A
    // message without the placeholder is used unchanged, and the test keeps replace from throwing
    // on npos.
    if (const size_t at = text.find("%.X"); at != std::string::npos) {
        // The range test above leaves 0x10 to 0xFE, so the cast loses nothing.
        text.replace(at, 3, text_of::Hex(static_cast<uint16_t>(*curve), {}));
    }
    session.State().lastError = text;
    return false;
}

// The read takes 0x0102 to 0x010A in one request. Here 01-10 is split off, because it is sent for
// every curve while the points before it depend on 01-00. The same holds for 01-14 and 01-15
// behind 01-12 and 01-13.
constexpr WriteStep kWrite01Ctrl0[] = {
    {Always, 0x0100, 1, 0, Hex},
    OnlyWhenValues(UserDefinedCurve, {Always, 0x0102, 8, 1, X10}),
    {Always, 0x010A, 1, 9, X10},
    {Either<V0AtLeast<1404>, V1AtLeast<822>>, 0x010B, 1, 10, Int},
    OnlyWhenValues(UserDefinedCurve, {Always, 0x010C, 2, 11, X10}),
    {Always, 0x010E, 2, 13, X10, {{14, 14, Int}}},
};
// This is the only plan of the group that sends 01-00, hence the only one with the reserved-curve
// check.
constexpr WritePlan kWritePlan01Ctrl0{.check = RefuseReservedCurve, .steps = kWrite01Ctrl0};

// Four requests of one register each, since the registers between them are not written in this
// mode. The curve in 01-00 plays no part.
constexpr WriteStep kWrite01Ctrl2[] = {
    {Always, 0x0102, 1, 1, X10},
    {Always, 0x0108, 1, 7, X10},
    {Always, 0x010C, 1, 11, X10},
    {Always, 0x010E, 1, 13, X10},
};
constexpr WritePlan kWritePlan01Ctrl2{.steps = kWrite01Ctrl2};

// Mode 5 writes 01-14 alone.
constexpr WriteStep kWrite01Ctrl5[] = {
    {Always, 0x010E, 1, 13, X10},
};
constexpr WritePlan kWritePlan01Ctrl5{.steps = kWrite01Ctrl5};

// ---- Group 02 ----

constexpr Gate kOldMotorModel = Either<V0Below<1404>, V1Below<824>>;

// The exceptions in braces name array positions, not registers, and both ends count. In the second
// step, which starts at position 2, {3, 3, X01} therefore applies to register 0x0204.
constexpr ReadStep kRead02[] = {
    {Always, 0x0200, 2, 0, X001, {{1, 1, X01}}},
    {Always, 0x0203, 5, 2, Dec, {{3, 3, X01}, {4, 4, X001}, {5, 5, X01}}},
    {Always, 0x0209, 5, 7, Dec, {{7, 7, Motor0209}, {11, 11, X01}}},
    {Always, 0x020F, 1, 12, X0001},
    {kOldMotorModel, 0x0210, 3, 13, X0001, {{14, 14, X001}, {15, 15, X01}}},
    {Always, 0x0213, 1, 16, Dec},
    {Either<V0Above<1130>, IsV1>, 0x0221, 2, 17, X01, {{18, 18, X001}}},
};

// Mode 0 sends 02-13 by itself and leaves out 02-09 to 02-12, which the mode 2 plan sends.
constexpr WriteStep kWrite02Ctrl0[] = {
    {Always, 0x0200, 2, 0, X100Plus, {{1, 1, X10}}},
    {Always, 0x0203, 5, 2, Int, {{3, 3, X10}, {4, 4, X100Plus}, {5, 5, X10}}},
    {Always, 0x020D, 1, 11, X10},
    {Always, 0x020F, 1, 12, X1000},
};
constexpr WritePlan kWritePlan02Ctrl0{.steps = kWrite02Ctrl0};

// Mode 2 leaves out 02-00 and 02-13: the request at 0x0209 stops after four registers, though the
// read takes five.
constexpr WriteStep kWrite02Ctrl2[] = {
    {Always, 0x0201, 1, 1, X10},
    {Always, 0x0203, 5, 2, Int, {{3, 3, X10}, {4, 4, X100Plus}, {5, 5, X10}}},
    {Always, 0x0209, 4, 7, Int, {{7, 7, Motor0209W}}},
    {Always, 0x020F, 1, 12, X1000},
    {kOldMotorModel, 0x0210, 3, 13, X1000, {{14, 14, X100Plus}, {15, 15, X10}}},
    {Always, 0x0213, 1, 16, Int},
    {Either<V0Above<1130>, IsV1>, 0x0221, 2, 17, X10, {{18, 18, X100}}},
};
constexpr WritePlan kWritePlan02Ctrl2{.steps = kWrite02Ctrl2};

}  // namespace

const GroupTransfer& Group00Transfer() {
    // The object is static, so the returned reference stays valid for the whole run. The member
    // always names one plan in place of one per control mode.
    static constexpr GroupTransfer transfer{.group = 0, .read = {true, kRead00}, .always = &kWritePlan00};
    return transfer;
}

const GroupTransfer& Group01Transfer() {
    // Designated initializers must follow the order in which the members are declared, or the code
    // does not compile.
    static constexpr GroupTransfer transfer{.group = 1,
                                            .read = {false, kRead01},
                                            .mode0 = &kWritePlan01Ctrl0,
                                            .mode2 = &kWritePlan01Ctrl2,
                                            .mode5 = &kWritePlan01Ctrl5};
    return transfer;
}

const GroupTransfer& Group02Transfer() {
    // No plan is named for mode 5, so this table offers nothing to write in that mode.
    static constexpr GroupTransfer transfer{
        .group = 2, .read = {false, kRead02}, .mode0 = &kWritePlan02Ctrl0, .mode2 = &kWritePlan02Ctrl2};
    return transfer;
}

}  // namespace q730
