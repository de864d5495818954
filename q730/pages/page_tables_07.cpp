// The start and stop pages of group 07: rows gated by control mode (some
// only below a firmware version), by firmware windows, and ranges chosen by
// firmware and the project's voltage class.
#include <climits>

#include "q730/pages/page_hooks_05_13.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"
#include "q730/pages/page_tables_05_13.h"

namespace q730 {

using namespace q730_rows;

namespace {

// Describes the start and stop settings as constant row tables and turns each table into a page. A
// builder ties a parameter code to a control and its base bounds, and the chained calls then add
// what limits a write: firmware gate, control mode gate, value gate, or a range worked out by a
// hook. Codes are the group times 100 plus the number, so 713 is 07-13. All four tables hold rows
// with a Mode gate, which is why each page is wrapped in ReadsControlMode.
constexpr const char* kPowerOnStart[] = {"0: 送电后直接启动", "1: 送电后不可直接启动"};
constexpr const char* kStopModes[] = {"0: 减速停止", "1: 自由运转停止", "2: 全领域直流刹车停止",
                                      "3: 有计时器的自由运转停止"};

// ---- Page 1: 07-00 to 07-02, 07-04 to 07-09, 07-13 ----

constexpr RowSpec DcLevel() {
    // The row write takes its bounds from Range0713, while the Check picks 150 to 300 or 300 to
    // 600 by voltage class. A project of neither class passes the Check unchecked, so there only
    // the write's own range is left.
    return Bounded(713, 1077, "150", "300")
        .Write(HookRange(page_hooks::Range0713))
        .Check(ClassRange(WholeRange("150", "300"), WholeRange("300", "600"), NeitherClass::Unchecked))
        .Mode(Modes({0, 2}))
        .Caption("150~210", 1019);
}

// Lists and edit fields number their controls separately, so a parameter the page leaves out
// shifts nothing. ModesBelow restricts the mode only under its version: 07-06 is held to modes 0
// and 2 at 1.40 but not at 1.421.
constexpr RowSpec kRows0701[] = {
    LateList(700, 1002, kOffOn),
    Late(IntRow(701, 1071, 0, 7200)).Caption("0~7200"),
    Late(IntRow(702, 1072, 0, 10)).Caption("0~10"),
    LateList(704, 1003, kPowerOnStart),
    LateDecimal(705, 1073, "1.0", "300.0").Mode(Modes({0, 2})),
    LateDecimal(706, 1074, "0.0", "10.0").Mode(ModesBelow(1.421f, {0, 2})),
    Bounded(707, 1075, "0", "100").Mode(ModesBelow(1.51f, {0, 2})).Caption("0~100"),
    Late(Decimal(708, 1076, "0.00", "100.00", 4))
        .Write(HookRange(page_hooks::Range0708))
        .Mode(ModesBelow(1.51f, {0, 2}))
        .Caption("0.00~10.00(0.00~100.00)"),
    LateList(709, 1004, kStopModes),
    DcLevel(),
};

// ---- Page 2: 07-14 to 07-16, 07-18 to 07-24 ----

constexpr RowSpec kRows0702[] = {
    Late(Decimal(714, 1071, "0.00", "10.00", 4)).Mode(Modes({2})),
    Bounded(715, 1072, "50", "200")
        .Write(FixedRange(WholeRange("100", "200")))
        .Mode(Modes({2}))
        .Caption("100~200"),
    Late(Decimal(716, 1073, "0.00", "100.00", 4))
        .Write(HookRange(page_hooks::Range0716))
        .Caption("0.00~10.00(0.00~100.00)"),
    LateDecimal(718, 1074, "0.1", "5.0"),
    Late(IntRow(719, 1075, 0, 100)).Caption("0~100"),
    Bounded(720, 1076, "0", "100").Caption("0~100"),
    LateDecimal(721, 1077, "0.1", "10.0"),
    LateDecimal(722, 1078, "0.0", "20.0"),
    LateDecimal(723, 1079, "0.1", "5.0"),
    LateList(724, 1002, kOffOn),
};

// ---- Page 3: 07-25 to 07-30, 07-32 to 07-35 ----

constexpr const char* kStartModes[] = {"0: 速度寻找启动", "1: 从最低频率启动"};
constexpr const char* kDuringProcess[] = {"0:过程中不允许启动", "1:过程中允许启动"};
// An item's position is the value sent. On firmware 1.45 the row 07-32 is open but kGates0732
// turns down item 2; from 1.5 all three pass.
constexpr const char* kSpeedSearch[] = {"0: 无效", "1: 模式1:开机后执行一次速度搜寻",
                                        "2: 模式2:每次执行速度搜寻"};
constexpr const char* kSearchFrom[] = {"0:电机最大输出频率", "1:频率指令"};
// 07-32: item 2 needs firmware 1.5.
constexpr RowValueGate kGates0732[] = {{2, INT_MAX, FwUnder(1.5f), FwUnder(1.5f), kStrRangeOfVersion, "0~1"}};

constexpr RowSpec kRows0703[] = {
    Late(Decimal(725, 1071, "0.00", "1.00", 4)),
    LateList(726, 1002, kOffOn).Mode(Modes({2, 5})),
    LateList(727, 1003, kStartModes).Mode(Modes({2, 5})),
    LateList(728, 1004, kStartModes),
    LateList(729, 1005, kDuringProcess).Fw(From(1.404f)),
    LateList(730, 1006, kOffOn).Fw({FwSpan(1.421f, 1.49f), FwSpan(1.421f, 1.49f), kStrRetained}),
    LateList(732, 1007, kSpeedSearch)
        .Fw(From(1.421f))
        .Mode(ModesBelow(1.51f, {0, 2}, kStrNotInPmslv))
        .Gates(kGates0732),
    LateList(733, 1009, kSearchFrom).Fw(From(1.421f)).Mode(Modes({0, 2}, kStrNotInPmslv)),
    Late(Decimal(734, 1072, "0.00", "100.00", 4)).Fw(From(1.421f)).Mode(Modes({5})),
    Late(Decimal(735, 1073, "0.00", "100.00", 4)).Fw(From(1.421f)).Mode(Modes({5})),
};

// ---- Page 4: 07-36, 07-42 to 07-44 ----

constexpr RowSpec kRows0704[] = {
    LateDecimal(736, 1071, "0.0", "200.0").Fw(From(1.421f)).Mode(Modes({5})),
    LateDecimal(742, 1072, "0.0", "50.0").Fw(From(1.433f)).Mode(Modes({2})),
    Late(Decimal(743, 1073, "0.00", "100.00", 4)).Fw(From(1.51f)).Mode(Modes({1, 3, 4, 5})),
    Late(Decimal(744, 1074, "0.00", "100.00", 4)).Fw(From(1.51f)).Mode(Modes({1, 3, 4, 5})),
};

}  // namespace

const PageTable kPara07Page1 = ReadsControlMode(PageOf("CPara07Page1", 5797, 7, 0, kRows0701));
const PageTable kPara07Page2 = ReadsControlMode(PageOf("CPara07Page2", 5798, 7, 10, kRows0702));
// The fourth argument steps by ten a page and is not the first parameter's number: this page
// passes 20 and starts at 07-25.
const PageTable kPara07Page3 = ReadsControlMode(PageOf("CPara07Page3", 5799, 7, 20, kRows0703));
const PageTable kPara07Page4 = ReadsControlMode(PageOf("CPara07Page4", 30733, 7, 30, kRows0704));

}  // namespace q730
