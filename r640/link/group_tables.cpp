// Transfer tables of groups 00 to 13. Positions are the entries of the group
// in the project's definition: a first-family group 00 starts with 00-01, a
// second-family one with 00-00; group 02 of the second family holds 02-13 to
// 02-17 at 10 to 14.
#include "r640/link/group_tables.h"

#include <array>
#include <cstdio>
#include <string>

#include "r640/link/drive_session.h"
#include "r640/link/link_texts.h"

namespace r640 {

using namespace forms;

namespace {

constexpr Gate F1 = Family1;
constexpr Gate F2 = Family2;
// The opposite of IsReduced, so a step gated by one never runs together with a step gated by the
// other.
constexpr Gate Ordinary = Not<IsReduced>;
constexpr Otherwise Untouched = Otherwise::Untouched;

// A read step of one model family: the other family's entries stay untouched.
constexpr ReadStep Only(ReadStep step) {
    step.otherwise = Untouched;
    return step;
}
// A read step whose entries copy their set values when `gate` fails, in the
// family `family` only.
constexpr ReadStep CopyIn(Gate family, ReadStep step) {
    // Example: the last step of kRead02 needs F2 and FwAtLeast<1030>. A second-family drive with
    // older firmware copies the set values into positions 15 and 16, while a first-family drive
    // leaves them as they are.
    step.otherwiseWhen = family;
    return step;
}

// ---- Reads ----

// clang-format off

constexpr auto kRead00 = WithExceptionTexts(std::array<ReadStep, 2>{{
    Only({F1, 0x0001, 20, 0, Int, {{7, 7, X2}, {10, 12, X2}, {17, 17, X2}, {13, 16, X1}, {18, 19, X1}}}),
    Only({F2, 0x0000, 21, 0, Int, {{8, 8, X2}, {11, 13, X2}, {18, 18, X2}, {14, 17, X1}, {19, 20, X1}}}),
}});

// A step names its gate, first register, register count, the position of the first entry and the
// form, then position ranges that take another form. The ranges count positions in the group, not
// offsets in the block; here the two agree, because both blocks start at position 0.
constexpr auto kRead01 = WithExceptionTexts(std::array<ReadStep, 2>{{
    Only({F1,
          0x0100,
          12,
          0,
          X1,
          {{0, 0, Int}, {13, 14, Int},
           {17, 17, Int},
           {2, 2, X2},
           {4, 4, X2},
           {6, 6, X2},
           {8, 8, X2},
           {11, 11, X2},
           {18, 18, X2}}}),
    Only({F2,
          0x0100,
          19,
          0,
          X1,
          {{0, 0, Int}, {13, 14, Int},
           {17, 17, Int},
           {2, 2, X2},
           {4, 4, X2},
           {6, 6, X2},
           {8, 8, X2},
           {11, 11, X2},
           {18, 18, X2}}}),
}});

// Position and parameter number part after 02-09: registers 0x020A to 0x020C are not read, so
// 0x020D fills position 10 and 0x0212 position 15.
constexpr auto kRead02 = WithExceptionTexts(std::array<ReadStep, 5>{{
    {Always, 0x0200, 4, 0, X1, {{3, 3, Int}}},
    {Either<FwAtLeast<1100>, F2>, 0x0204, 1, 4, X1},
    Only({F2, 0x0205, 5, 5, Int, {{5, 6, X1}}}),
    Only({F2, 0x020D, 5, 10, Int}),
    CopyIn(F2, {Both<F2, FwAtLeast<1030>>, 0x0212, 2, 15, Int}),
}});

// Registers 0x0305, 0x030A and 0x030C are skipped while the positions run on. The range {8, 8}
// therefore means register 0x0309: the block starts at 0x0306 with position 5, and 8 is three
// further.
constexpr auto kRead03 = WithExceptionTexts(std::array<ReadStep, 5>{{
    {Always, 0x0300, 5, 0, Int},
    {Always, 0x0306, 4, 5, Int, {{5, 5, X2}, {8, 8, Bits}}},
    {Always, 0x030B, 1, 9, Int},
    Only({F1, 0x030D, 7, 10, X1, {{10, 11, X2}, {14, 15, X2}, {16, 16, Int}}}),
    Only({F2, 0x030D, 9, 10, X1, {{10, 11, X2}, {14, 15, X2}, {16, 16, Int}}}),
}});

constexpr auto kRead04 = WithExceptionTexts(std::array<ReadStep, 1>{{{Always, 0x0400, 16, 0, Int}}});

// The low register byte is the parameter number in hex: 0x0511 is 05-17, which sits at position 9
// because 05-09 to 05-16 are not in the table.
constexpr auto kRead05 = WithExceptionTexts(std::array<ReadStep, 2>{{
    {Always, 0x0500, 9, 0, X2, {{0, 0, Int}}},
    {Always, 0x0511, 16, 9, X1},
}});

// Three runs of eight registers, from 06-00, 06-16 and 06-32, packed into positions 0 to 23.
constexpr auto kRead06 = WithExceptionTexts(std::array<ReadStep, 3>{{
    {Always, 0x0600, 8, 0, X2, {{0, 0, Int}}},
    {Always, 0x0610, 8, 8, X1},
    {Always, 0x0620, 8, 16, Int},
}});

// An exception reply to the 07-09 request reads as a communication error.
constexpr auto kRead07 =
    WithExceptionTexts(std::array<ReadStep, 2>{{
                           {Always, 0x0700, 9, 0, Int, {{1, 1, X1}, {5, 5, X1}, {8, 8, X1}, {6, 6, X2}}},
                           {FwAtLeast<400>, 0x0709, 1, 9, Int},
                       }},
                       1);

// Positions 10 and 11 belong to a firmware-gated block in the first family but to the main block
// in the second. The family given to CopyIn keeps the set values of one family out of the entries
// of the other.
constexpr auto kRead08 = WithExceptionTexts(std::array<ReadStep, 4>{{
    Only({F1, 0x0800, 10, 0, Int, {{0, 0, Bits}, {4, 4, X1}}}),
    CopyIn(F1, {Both<F1, FwAtLeast<1400>>, 0x080A, 2, 10, X1}),
    Only({F2, 0x0800, 17, 0, Int, {{0, 0, Bits}, {5, 5, ThreeBits}, {4, 4, X1}, {13, 16, X1}, {11, 11, X2}}}),
    CopyIn(F2, {Both<F2, FwAtLeast<1040>>, 0x0811, 2, 17, X1}),
}});

constexpr auto kRead09 = WithExceptionTexts(std::array<ReadStep, 2>{{
    Only({F1, 0x0900, 10, 0, Int, {{6, 6, X1}}}),
    Only({F2, 0x0900, 11, 0, Int, {{6, 6, X1}}}),
}});

constexpr auto kRead10 = WithExceptionTexts(std::array<ReadStep, 1>{{
    {Always, 0x0A00, 23, 0, Int, {{4, 4, X2}, {7, 7, X2}, {17, 17, X2}, {19, 19, X2}, {2, 2, X1}, {5, 6, X1}, {10, 10, X1}, {13, 13, X1}, {18, 18, X1}, {20, 20, X1}}},
}});

// 0x0B0C is skipped, so 11-13 sits at position 12 and each later entry is one below its number.
constexpr auto kRead11 = WithExceptionTexts(std::array<ReadStep, 2>{{
    {Always, 0x0B00, 12, 0, Int, {{4, 7, X1}, {8, 11, X2}}},
    Only({F2, 0x0B0D, 8, 12, Int, {{13, 13, X1}, {14, 14, X2}}}),
}});

constexpr auto kRead12 = WithExceptionTexts(
    std::array<ReadStep, 1>{{{Always, 0x0C00, 6, 0, Int, {{0, 0, Octal}, {5, 5, Dashes}}}}});

constexpr auto kRead13 = WithExceptionTexts(std::array<ReadStep, 1>{{
    {Always, 0x0D00, 9, 0, Int, {{0, 0, Capacity}, {1, 1, X3}, {7, 7, Five}, {8, 8, Four}}},
}});

// ---- Writes ----

const std::string& Text(const GroupValues& values, int position) {
    // The position must be one that the group has; it is not checked here, and a negative one
    // would turn into a huge index.
    return values[static_cast<size_t>(position)];
}

// The whole number at the start of a text, 0 for none (the drive's rules
// compare whole values).
int64_t WholeOf(const std::string& text) {
    const std::optional<RegisterValue> value = WInt(text, {});
    // Two texts without a number both give 0 and so compare as equal.
    return value ? value->value : 0;
}

// Returns false so that a check can refuse in its return statement. The message goes in as it is,
// without the station and group prefix of the session's block failures.
bool Refuse(DriveSession& session, const std::string& message) {
    session.Fields().m_strLastError = message;
    return false;
}

// Group 00: 00-05 and 00-06 differ as texts; with a run source other than 0
// (read from the drive now) they differ as whole values too.
bool Check00(DriveSession& session, const GroupValues& values) {
    const int first = FamilyOf(session.Fields().m_nModelCode) == 1 ? 4 : 5;  // the position of 00-05
    // Compared before the read, so equal texts are refused without any exchange.
    if (Text(values, first) == Text(values, first + 1)) return Refuse(session, kTextSame0005);
    int source = 0;
    // The value decides which blocks go out, hence the read beyond doubt. A failed read has
    // already set the last error.
    if (!session.ReadDecidingWord(session.WriteStation(), 0x0002, source)) return false;
    session.Fields().m_nRunSource = source;
    session.SetWriteRunSource(source);
    // With a run source of 2, "3" and "03" pass the text test above but are refused here, as both
    // are 3; with source 0 they would go out.
    if (session.WriteRunSource() != 0 && WholeOf(Text(values, first)) == WholeOf(Text(values, first + 1))) {
        return Refuse(session, SameValuesText("00-05", "00-06"));
    }
    return true;
}
bool RunSourceZero(DriveSession& session, int) {
    // Tests the session's copy, not m_nRunSource, which the step before may just have changed. If
    // the drive had source 2 and the table sets 0, the first block would turn the field to 0, and
    // a gate on the field would then let the second block out as well.
    return session.WriteRunSource() == 0;
}
bool RunSourceSet(DriveSession& session, int) {
    return session.WriteRunSource() != 0;
}
// After 00-02 went out, the frame's run source is its value.
void Note0002F1(DriveSession& session, const GroupValues& values) {
    session.Fields().m_nRunSource = static_cast<int>(WholeOf(Text(values, 1)));
}
void Note0002F2(DriveSession& session, const GroupValues& values) {
    session.Fields().m_nRunSource = static_cast<int>(WholeOf(Text(values, 2)));
}

// This and the next three helpers take a step by value and return the changed copy, so they can be
// nested around one step inside a constant table.
constexpr WriteStep Drive(bool (*gate)(DriveSession&, int), WriteStep step) {
    step.whenDrive = gate;
    return step;
}
constexpr WriteStep Then(void (*after)(DriveSession&, const GroupValues&), WriteStep step) {
    step.after = after;
    return step;
}
constexpr WriteStep RefuseUnless(bool (*check)(DriveSession&, int, const GroupValues&), WriteStep step) {
    step.refuseUnless = check;
    return step;
}
constexpr WriteStep WhenValues(bool (*gate)(const GroupValues&), WriteStep step) {
    step.whenValues = gate;
    return step;
}

// With a run source other than 0 the first block starts at 00-02, so 00-01 (and 00-00 in the
// second family) stays unsent. The blocks end at 00-07 and resume at 00-09, so 00-08 is not sent
// in either family.
constexpr auto kWrite00 = WithExceptionTexts(std::array<WriteStep, 7>{{
    Then(Note0002F1, Drive(RunSourceSet, {F1, 0x0002, 6, 1, WInt})),
    Then(Note0002F1, Drive(RunSourceZero, {F1, 0x0001, 7, 0, WInt})),
    {F1, 0x0009, 12, 8, WX10, {{8, 9, WInt}, {10, 12, WX100}, {17, 17, WX100}}},
    Drive(RunSourceZero, {F2, 0x0000, 1, 0, WInt}),
    Then(Note0002F2, Drive(RunSourceSet, {F2, 0x0002, 6, 2, WInt})),
    Then(Note0002F2, Drive(RunSourceZero, {F2, 0x0001, 7, 1, WInt})),
    {F2, 0x0009, 12, 9, WX10, {{9, 10, WInt}, {11, 13, WX100}, {18, 18, WX100}}},
}});
// The check has to come before the steps, because it stores the run source that their gates test.
constexpr WritePlan kPlan00{.check = Check00, .steps = kWrite00};

// Group 01: the V/F points 01-02 to 01-09 go out only with curve 7, each
// checked against the drive's neighbouring points read right before it.
bool UserCurve(const GroupValues& values) {
    return WholeOf(Text(values, 0)) == 7;
}

// The drive's value of 01-NN; "Communication error!" when it cannot be read,
// or the text that its reply is in doubt.
bool DrivePoint(DriveSession& session, int station, int number, int& value) {
    return session.ReadDecidingWord(station, static_cast<uint16_t>(0x0100 + number), value);
}

int64_t PointOf(const GroupValues& values, int number) {
    // The form has to give the scale of the raw register that CheckPoint compares with: "12.00"
    // for 01-04 becomes 1200, "5.5" for 01-05 becomes 55.
    const auto form = number % 2 == 0 ? WX100 : WX10;  // 01-02, 04, 06, 08 in hundredths
    const std::optional<RegisterValue> value = form(Text(values, number), {});
    return value ? value->value : 0;
}

// A point p with its drive neighbours above (p - 2) and below (p + 2), where
// the table has them.
template <int Point, bool Above, bool Below>
bool CheckPoint(DriveSession& session, int station, const GroupValues& values) {
    // Neighbours are two apart because even and odd numbers form two separate series with
    // different scales.
    const int64_t value = PointOf(values, Point);
    int above = 0;
    int below = 0;
    if (Above && !DrivePoint(session, station, Point - 2, above)) return false;
    if (Below && !DrivePoint(session, station, Point + 2, below)) return false;
    // Equal neighbours are allowed. For 01-06 at "10.00" (1000), a drive with 1200 in 01-04 and
    // 500 in 01-08 passes; with 900 in 01-04 it is refused.
    if ((!Above || above >= value) && (!Below || value >= below)) return true;
    char text[120];
    if (Above && Below) {
        std::snprintf(text, sizeof text,
                      "when 01-%02d>=01-%02d>=01-%02d,the parameter can be writed into inverter!", Point - 2,
                      Point, Point + 2);
    } else if (Below) {
        std::snprintf(text, sizeof text, "when 01-%02d>=01-%02d,the parameter can be writed into inverter!",
                      Point, Point + 2);
    } else {
        std::snprintf(text, sizeof text, "when 01-%02d>=01-%02d,the parameter can be writed into inverter!",
                      Point - 2, Point);
    }
    return Refuse(session, text);
}

// The points go out in rising number, and each check reads the drive just before its own step.
// When 01-06 is checked, the drive already holds the new 01-04 but still the old 01-08, so
// reordering the steps changes what is compared. The closing 1 is the index of the first-family
// 01-00 block, whose exception reply reads as a communication error.
constexpr auto kWrite01 = WithExceptionTexts(
    std::array<WriteStep, 12>{{
        {F2, 0x0100, 2, 0, WInt, {{1, 1, W0101}}},
        {Both<F1, Ordinary>, 0x0100, 2, 0, WInt, {{1, 1, W0101}}},
        {IsReduced, 0x0100, 1, 0, WInt},
        WhenValues(UserCurve, {Always, 0x0102, 2, 2, WX100, {{3, 3, WX10}}}),
        WhenValues(UserCurve, RefuseUnless(CheckPoint<4, false, true>, {Always, 0x0104, 1, 4, WX100})),
        WhenValues(UserCurve, RefuseUnless(CheckPoint<5, false, true>, {Always, 0x0105, 1, 5, WX10})),
        WhenValues(UserCurve, RefuseUnless(CheckPoint<6, true, true>, {Always, 0x0106, 1, 6, WX100})),
        WhenValues(UserCurve, RefuseUnless(CheckPoint<7, true, true>, {Always, 0x0107, 1, 7, WX10})),
        WhenValues(UserCurve, RefuseUnless(CheckPoint<8, true, false>, {Always, 0x0108, 1, 8, WX100})),
        WhenValues(UserCurve, RefuseUnless(CheckPoint<9, true, false>, {Always, 0x0109, 1, 9, WX10})),
        {F2, 0x010A, 9, 10, WX10, {{11, 11, WX100}, {13, 14, WInt}, {17, 17, WInt}, {18, 18, WX100}}},
        {F1, 0x010A, 2, 10, WX10, {{11, 11, WX100}}},
    }},
    1);
constexpr WritePlan kPlan01{.steps = kWrite01};

// Group 02: 02-00 below the drive's 02-01 before it goes out; 02-01 above the
// drive's 02-00 before the next block.
bool Check0200(DriveSession& session, int station, const GroupValues& values) {
    int drive0201 = 0;
    if (!session.ReadDecidingWord(station, 0x0201, drive0201)) return false;
    const std::optional<RegisterValue> value = WX10(Text(values, 0), {});
    // Strictly below: "5.0" becomes 50 and passes against a drive value of 60, but not against 50.
    // A text that gives no value is refused with the same message.
    if (value && value->value < drive0201) return true;
    return Refuse(session, kText0200Below0201);
}
bool Check0201(DriveSession& session, int station, const GroupValues& values) {
    // The step before has already sent 02-00, so this reads the new value back from the drive.
    int drive0200 = 0;
    if (!session.ReadDecidingWord(station, 0x0200, drive0200)) return false;
    const std::optional<RegisterValue> value = WX10(Text(values, 1), {});
    if (value && value->value > drive0200) return true;
    return Refuse(session, kText0200Below0201);
}

// An exception reply to the 02-04 block reads as a communication error.
constexpr auto kWrite02 =
    WithExceptionTexts(std::array<WriteStep, 7>{{
                           RefuseUnless(Check0200, {Always, 0x0200, 1, 0, WX10}),
                           RefuseUnless(Check0201, {IsReduced, 0x0202, 2, 2, WX10, {{3, 3, WInt}}}),
                           RefuseUnless(Check0201, {Ordinary, 0x0201, 3, 1, WX10, {{3, 3, WInt}}}),
                           {Both<Ordinary, Either<FwAtLeast<1100>, F2>>, 0x0204, 1, 4, WX10},
                           {F2, 0x0205, 5, 5, WInt, {{5, 6, WX10}}},
                           {F2, 0x020D, 5, 10, WInt},
                           {Both<F2, FwAtLeast<1030>>, 0x0212, 2, 15, WInt},
                       }},
                       3);
// The limits are tied to single steps instead of a check for the whole plan, as the second one
// needs 02-00 to be in the drive already.
constexpr WritePlan kPlan02{.steps = kWrite02};

// The blocks are those of kRead03. The base form differs from the read's, but the split by
// position is the same: 12, 13, 17 and 18 use WX10, 16 uses WInt and the rest of the last block
// WX100. Change a form here only together with its read form, or a value would come back at
// another scale.
constexpr auto kWrite03 = WithExceptionTexts(std::array<WriteStep, 5>{{
    {Always, 0x0300, 5, 0, WInt},
    {Always, 0x0306, 4, 5, WInt, {{5, 5, WX100}}},
    {Always, 0x030B, 1, 9, WInt},
    {F1, 0x030D, 7, 10, WX100, {{12, 13, WX10}, {16, 16, WInt}}},
    {F2, 0x030D, 9, 10, WX100, {{12, 13, WX10}, {16, 16, WInt}, {17, 18, WX10}}},
}});
constexpr WritePlan kPlan03{.steps = kWrite03};

constexpr auto kWrite04 = WithExceptionTexts(std::array<WriteStep, 1>{{{Always, 0x0400, 16, 0, WInt}}});
constexpr WritePlan kPlan04{.steps = kWrite04};

constexpr auto kWrite05 = WithExceptionTexts(std::array<WriteStep, 2>{{
    {Always, 0x0500, 9, 0, WX100, {{0, 0, WInt}}},
    {Always, 0x0511, 16, 9, WX10},
}});
constexpr WritePlan kPlan05{.steps = kWrite05};

constexpr auto kWrite06 = WithExceptionTexts(std::array<WriteStep, 3>{{
    {Always, 0x0600, 8, 0, WX100, {{0, 0, WInt}}},
    {Always, 0x0610, 8, 8, WX10},
    {Always, 0x0620, 8, 16, WInt},
}});
constexpr WritePlan kPlan06{.steps = kWrite06};

// 07-09 has a step of its own, so a drive that fails the firmware gate still gets the first nine
// entries.
constexpr auto kWrite07 = WithExceptionTexts(std::array<WriteStep, 2>{{
    {Always, 0x0700, 9, 0, WInt, {{1, 1, WX10}, {5, 5, WX10}, {6, 6, WX100}, {8, 8, WX10}}},
    {FwAtLeast<400>, 0x0709, 1, 9, WInt},
}});
constexpr WritePlan kPlan07{.steps = kWrite07};

// This gate and the next are exact opposites, which keeps the two kWrite08 steps that start at
// 0x080A from both running.
bool ModelFrom10000(const TransferContext& c) {
    return c.modelCode >= 10000;
}
bool ModelBelow10000(const TransferContext& c) {
    return c.modelCode < 10000;
}
bool SecondSeries(const TransferContext& c) {
    return c.modelCode > kSecondFamilyOffset;
}

// Reduced models get 08-00 to 08-03 and 08-05 to 08-09, so 08-04 is never sent to them. For the
// others, codes from 10000 up get positions 10 to 16 in a second block, where kRead08 fetches 0 to
// 16 at once.
constexpr auto kWrite08 = WithExceptionTexts(std::array<WriteStep, 6>{{
    {IsReduced, 0x0800, 4, 0, WInt},
    {IsReduced, 0x0805, 5, 5, WInt},
    {Ordinary, 0x0800, 10, 0, WInt, {{4, 4, WX10}}},
    {Both<Ordinary, ModelFrom10000>, 0x080A, 7, 10, WInt, {{11, 11, WX100}, {13, 16, WX10}}},
    {Both<Ordinary, Both<SecondSeries, FwAtLeast<1040>>>, 0x0811, 2, 17, WX10},
    {Both<Ordinary, Both<ModelBelow10000, FwAtLeast<1400>>>, 0x080A, 2, 10, WX10},
}});
constexpr WritePlan kPlan08{.steps = kWrite08};

// Only 09-06 to 09-09 go out; the other entries of the group are read but not written.
constexpr auto kWrite09 =
    WithExceptionTexts(std::array<WriteStep, 1>{{{Always, 0x0906, 4, 6, WInt, {{6, 6, WX10}}}}});
constexpr WritePlan kPlan09{.steps = kWrite09};

bool Check10(DriveSession& session, const GroupValues& values) {
    // A comparison of texts only, without an exchange: "1" and "01" count as different and pass.
    return Text(values, 0) != Text(values, 1) || Refuse(session, kTextSame1000);
}
constexpr auto kWrite10 = WithExceptionTexts(std::array<WriteStep, 1>{{
    {Always, 0x0A00, 23, 0, WInt, {{4, 4, WX100}, {7, 7, WX100}, {17, 17, WX100}, {19, 19, WX100}, {2, 2, WX10}, {5, 6, WX10}, {10, 10, WX10}, {13, 13, WX10}, {18, 18, WX10}, {20, 20, WX10}}},
}});
constexpr WritePlan kPlan10{.check = Check10, .steps = kWrite10};

constexpr auto kWrite11 = WithExceptionTexts(std::array<WriteStep, 2>{{
    {Always, 0x0B00, 12, 0, WInt, {{4, 7, WX10}, {8, 11, WX100}}},
    {F2, 0x0B0D, 8, 12, WInt, {{13, 13, WX10}, {14, 14, WX100}}},
}});
constexpr WritePlan kPlan11{.steps = kWrite11};

// One entry fewer than kRead12: 12-05 is read but not sent.
constexpr auto kWrite12 = WithExceptionTexts(std::array<WriteStep, 1>{{{Always, 0x0C00, 5, 0, WInt}}});
constexpr WritePlan kPlan12{.steps = kWrite12};

constexpr auto kWrite13 = WithExceptionTexts(std::array<WriteStep, 2>{{
    {Always, 0x0D03, 4, 3, WInt},
    {Always, 0x0D08, 1, 8, WInt},
}});
// Takes just the first step, 13-03 to 13-06, and leaves out 13-08, which only the page plan sends.
// Both plans share one array, so a step put in front of it would change what this plan writes.
constexpr WritePlan kPlan13{.steps = std::span(kWrite13).first(1)};
constexpr WritePlan kPlan13Page{.steps = kWrite13};

// The row index must equal the group number, because GroupTransferOf looks rows up by index.
constexpr std::array<GroupTransfer, 14> kGroups{{
    {0, kRead00, &kPlan00},
    {1, kRead01, &kPlan01},
    {2, kRead02, &kPlan02},
    {3, kRead03, &kPlan03},
    {4, kRead04, &kPlan04},
    {5, kRead05, &kPlan05},
    {6, kRead06, &kPlan06},
    {7, kRead07, &kPlan07},
    {8, kRead08, &kPlan08},
    {9, kRead09, &kPlan09},
    {10, kRead10, &kPlan10},
    {11, kRead11, &kPlan11},
    {12, kRead12, &kPlan12},
    {13, kRead13, &kPlan13},
}};

// clang-format on

}  // namespace

const GroupTransfer& GroupTransferOf(int group) {
    // at() throws std::out_of_range for group 14 and above, and for a negative group too, as the
    // cast makes it huge.
    return kGroups.at(static_cast<size_t>(group));
}

const WritePlan& Group13PagePlan() {
    return kPlan13Page;
}

TransferContext TransferContextOf(const DriveSession& session) {
    const int code = session.Fields().m_nModelCode;
    // Filled by position: family, model code, firmware. These are the values at the time of the
    // call, so a context has to be built again after the model code or firmware changes.
    return {FamilyOf(code), code, session.Firmware()};
}

}  // namespace r640
