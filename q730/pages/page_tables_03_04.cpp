// The pages of group 03 (inputs and outputs) and group 04 (analog signals).
#include <climits>

#include "q730/pages/page_hooks.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"

namespace q730 {

using namespace q730_rows;

namespace {

// ---- Lists ----

#define Q730_INPUT_FUNCTIONS(LAST)                                                                          \
    "0: 两线式正转/停止", "1: 两线式反转/停止", "2: 多段速设定指令 1", "3: 多段速设定指令 2",               \
        "4: 多段速设定指令 3", "5: 多段速设定指令 4", "6 : 寸动正转指令 ", "7 : 寸动反转指令 ",             \
        "8 : UP 增频率指令  ", "9: DOWN 减频率指令 ", "10: 加减速时间选择  1", "11: 加减速禁止 ",           \
        "12: 保留", "13: 保留 ", "14: 紧急停止", "15: 外部遮断", "16 : PID 功能禁止",                       \
        "17: 故障复归 (RESET)", "18: 保留", "19: 速度搜索 1", "20: 手动省能功能 ", "21: PID 积分复归 ",     \
        "22: 保留", "23: 保留", "24: PLC 输入", "25: 外部故障 ", "26: 三线式正转/反转 ",                    \
        "27: Local/Remote 选择", "28: Remote 模式选择", "29: 寸动频率选择", "30: 加减速时间选择 2",         \
        "31: 变频器过热预警", "32: 保留", "33: 直流刹车", "34: 外部端子速度搜索 2", "35: 计时功能输入",     \
        "36: PID 软启动无效", "37: 保留", "38: 保留", "39: 保留", "40: 保留", "41: 保留", "42: 保留",       \
        "43: 保留", "44: 保留", "45: 保留", "46: 保留", "47: 火灾模式", "48: KEB 加速", "49: 允许参数加入", \
        "50: 送电后直接运转保护 (USP) ", "51: 保留", "52: 保留", "53: 两线式停止", "54: PID 切换控制",      \
        "55: RTC 时间功能", "56: RTC 偏移时间", "57: 强制频率操作", LAST

// The position of an item is its value, so the order in the macro has to match the numbers in the
// texts: an item put in the middle would shift the ones after it. LAST becomes item 58.
constexpr const char* kInputFunctions[] = {Q730_INPUT_FUNCTIONS("58: 安全功能")};
// The list of input S2 ends with a blank.
constexpr const char* kInputFunctionsS2[] = {Q730_INPUT_FUNCTIONS("58: 安全功能 ")};
#undef Q730_INPUT_FUNCTIONS

// Items 0 to 36 are common to the three relay lists except for 3 and 13, which the lists word for
// themselves. Keep the entries in number order, since a choice is known by its position.
#define Q730_RELAY_FUNCTIONS(ITEM3, ITEM13)                                                                  \
    "0: 运转中", "1: 故障指示", "2: 频率到达 ", ITEM3, "4: 频率检出 1 (> 03-13)", "5: 频率检出 2 (< 03-13)", \
        "6: 自动再启动 ", "7: 保留", "8: 保留", "9: 遮断停止", "10: 保留", "11: 保留", "12: 过转矩检测",     \
        ITEM13, "14: 保留", "15: 保留", "16: 保留", "17: 保留", "18: PLC 状态", "19: PLC 控制接点",          \
        "20: 零速", "21: 变频器 Ready", "22: 低电压检出", "23: 运转指令来源", "24: 频率指令来源",            \
        "25: 低转矩检出", "26: 频率断线", "27: 计时功能输出", "28: 保留", "29: 保留", "30: 保留",            \
        "31: 保留", "32: 通讯控制接点", "33: RTC 时间1", "34: RTC 时间2", "35: RTC 时间3", "36: RTC 时间4"

// Stops at 36, so 03-11 does not offer 37 and 38, which the lists of 03-12 and 03-39 add after the
// macro.
constexpr const char* kRelays0311[] = {Q730_RELAY_FUNCTIONS("3: 任意频率到达", "13: 保留")};
constexpr const char* kRelays0312[] = {Q730_RELAY_FUNCTIONS("3: 任意频率到达(03-13±03-14)", "13: 电流到达"),
                                       "37: PID 回授断线", "38: 刹车释放"};
constexpr const char* kRelays0339[] = {Q730_RELAY_FUNCTIONS("3: 任意频率到达(03-13±03-14)", "13: 电流到达"),
                                       "37: PID回授断线", "38: 刹车释放"};
#undef Q730_RELAY_FUNCTIONS

constexpr const char* kScanTimes[] = {"0: 扫描时间4ms", "1: 扫描时间8ms"};
constexpr const char* kInputCaptions0309[] = {"S4", "S3", "S2", "S1"};
// The captions follow the order of the four digit controls. The two empty ones match the two fixed
// digits that 03-10 passes to Digits, so the captions and that count have to be changed together.
constexpr const char* kInputCaptions0310[] = {"", "", "S6", "S5"};
constexpr const char* kRelayCaptions[] = {"", "R3", "R2", "R1"};
constexpr const char* kUpDown[] = {"0: 停止时保持UP/DOWN频率", "1: 停止时清除UP/DOWN频率 ",
                                   "2: 停止时允许频率UP/DOWN", "3: 加速时,将UP/DOWN设定为与运转频率相同"};
constexpr const char* kPulseInputs[] = {"0: 一般脉波输入", "1: PWM方式"};
constexpr const char* kTimeSets[] = {"0: Время разгона/торможения 1", "1: Время разгона/торможения 2"};

// ---- Gates ----

// Input functions above 63 need firmware 1.43.
constexpr RowValueGate kInputGates[] = {
    {64, INT_MAX, FwUnder(1.43f), FwUnder(1.43f), kStrRangeOfVersion, "0~63"}};
// The relay functions of 03-11, 03-12 and 03-39 by firmware and model variant.
constexpr RowValueGate kRelayGates[] = {
    {37, 37, FwUnder(1.31f), kNoVersionAtAll, kStrValueRetained},
    {38, 38, FwUnder(1.34f), FwUnder(0.06f), kStrValueRetained},
    {39, 48, kNoVersionAtAll, kAnyVersion, kStrValueRetained},
    {39, INT_MAX, FwUnder(1.404f), kNoVersionAtAll, kStrRangeOfVersion, "0~38"},
    {49, INT_MAX, FwSpan(1.41f, 1.43f), kNoVersionAtAll, kStrRangeOfVersion, "0~48"},
    {55, INT_MAX, FwSpan(1.43f, 1.49f), kNoVersionAtAll, kStrRangeOfVersion, "0~54"},
};
// Refuses choice 3 of kUpDown below 1.35 on variant 0 and below 0.06 on variant 1; this gate lets
// choices 0 to 2 pass on any version.
constexpr RowValueGate kGates0327[] = {{3, 3, FwUnder(1.35f), FwUnder(0.06f), kStrValueRetained}};
constexpr RowValueGate kGates0411[] = {{28, 28, FwUnder(1.31f), kNoVersionAtAll, kStrValueRetained}};

// ---- Group 03, page 1: 03-00 to 03-05, 03-08 to 03-11 ----

constexpr RowSpec Input(int code, int control, std::span<const char* const> items) {
    return Late(ComboRow(code, control, items)).Gates(kInputGates);
}

// The callers give four control ids, so the fifth place of the array stays 0. The count of fixed
// digits goes with the empty captions at the front: 0 for 03-09, 2 for 03-10 and 1 for 03-19.
constexpr RowSpec Digits(int code, std::array<int, 5> controls, int fixed,
                         std::span<const char* const> captions) {
    RowSpec row = Late(DigitsRow(code, controls, kBits, fixed));
    row.digitCaptions = captions;
    return row;
}

constexpr RowSpec kRows0301[] = {
    Input(300, 1025, kInputFunctions),
    Input(301, 1026, kInputFunctionsS2),
    Input(302, 1027, kInputFunctions),
    Input(303, 1028, kInputFunctions),
    Input(304, 1029, kInputFunctions),
    Input(305, 1030, kInputFunctions),
    Late(ComboRow(308, 1002, kScanTimes)),
    Digits(309, {1003, 1004, 1005, 1006}, 0, kInputCaptions0309),
    Digits(310, {1007, 1009, 1023, 1024}, 2, kInputCaptions0310),
    Late(ComboRow(311, 1031, kRelays0311)).Gates(kRelayGates),
};

// ---- Group 03, page 2: 03-12 to 03-19, 03-27, 03-30 ----

constexpr RowSpec Level0317(int code, int control, int captionId) {
    // Frequency supplies the text form and the ranges, and the calls after it override parts of
    // that: the empty Write drops the write range, and Eps(4) replaces the epsilon 0.001 with
    // 0.0001. 03-17 and 03-18 share both hooks, so a change to Step0317 or Convert0317 has to suit
    // the two rows.
    return Late(Frequency(code, control, 5))
        .Write({})
        .Eps(4)
        .Hooks({.step = page_hooks::Step0317, .convert = page_hooks::Convert0317})
        .Caption("0.00~20.00", captionId);
}

constexpr RowSpec kRows0302[] = {
    Late(ComboRow(312, 1002, kRelays0312)).Gates(kRelayGates),
    Late(Decimal(313, 1071, "0.0", "400.0")).Minus(MinusRule::Anywhere),
    Late(Decimal(314, 1072, "0.1", "25.5")),
    Late(DecimalRow(315, 1073, {"0.1", "999.9", 6, 4}, 3)).Fw(kFrom131),
    Late(Decimal(316, 1074, "0.1", "10.0")).Minus(MinusRule::Anywhere).Fw(kFrom131),
    Level0317(317, 1075, 1019),
    Level0317(318, 1076, 1020),
    Digits(319, {1003, 1004, 1005, 1006}, 1, kRelayCaptions).Note("0:A接点  1:B接点"),
    Late(ComboRow(327, 1007, kUpDown)).Gates(kGates0327),
    Late(ComboRow(330, 1009, kPulseInputs)),
};

// ---- Group 03, page 3: 03-31 to 03-34, 03-37 to 03-42 ----

constexpr RowSpec PulseScaling() {
    // Range0331 serves the row write and OK, so both hold to the same limits. The caption is a
    // fixed text and has to be kept in step with the hook by hand.
    RowSpec row;
    row.code = 331;
    row.kind = ControlKind::Edit;
    row.controls = {1071};
    row.form = TextForm::Integer;
    row.write = HookRange(page_hooks::Range0331);
    row.check = HookRange(page_hooks::Range0331);
    row.filter = FilterKind::IntegerText;
    return Late(row).Caption("50~32000", 1019);
}

constexpr FirmwareGate kGate0341{FwFrom(1.37f), FwFrom(0.822f), kStrRetained};

// 03-32 and 03-33 are outside Late, so unlike the rest of the page they are given no running
// refusal. 03-41 and 03-42 have two gates to pass, the firmware (1.37, or 0.822 on variant 1) and
// SLV mode; meeting one is not enough.
constexpr RowSpec kRows0303[] = {
    PulseScaling(),
    Decimal(332, 1072, "0.0", "1000.0"),
    Signed(333, 1073, 3, MinusRule::Anywhere),
    Late(Decimal(334, 1074, "0.00", "2.00", 4)),
    Late(Decimal(337, 1075, "0.0", "6000.0")),
    Late(Decimal(338, 1076, "0.0", "6000.0")),
    Late(ComboRow(339, 1002, kRelays0339)).Gates(kRelayGates),
    Late(Decimal(340, 1077, "0.00", "5.00", 4)).Fw({FwFrom(1.34f), FwFrom(0.06f), kStrRetained}),
    Late(IntRow(341, 1078, 0, 150))
        .Write(HookRange(page_hooks::Range0341))
        .Fw(kGate0341)
        .Mode(kModeSlv)
        .Caption("0~300"),
    Late(Decimal(342, 1079, "0.00", "65.00", 4)).Fw(kGate0341).Mode(kModeSlv),
};

// ---- Group 03, page 4: 03-43 to 03-52 ----

constexpr FirmwareGate kAbove142{FwOver(1.42f), FwOver(1.42f), kStrRetained};
// From includes the version it names and FwOver does not: firmware 1.42 is still refused for 03-44
// to 03-47, while 1.433 is enough for 03-48 and 03-49.
constexpr FirmwareGate kFrom1433 = From(1.433f);

// 03-50 to 03-52 are written and filtered, but OK does not check them.
constexpr RowSpec Level(int code, int control) {
    // Decimal sets the range for both the row write and OK, so the empty Check has to come after
    // it; the 0.0 to 400.0 of the row write stays in force.
    return Late(Decimal(code, control, "0.0", "400.0")).Check({}).Fw(kFrom151);
}

// The rows open step by step with the firmware. On variant 0 at 1.45, 03-43 to 03-49 are open and
// 03-50 to 03-52 are refused. On variant 1 at 0.83 only 03-43 is open, because the later gates
// name the same version for both variants.
constexpr RowSpec kRows0304[] = {
    Late(ComboRow(343, 1002, kTimeSets)).Fw({FwFrom(1.404f), FwFrom(0.824f), kStrRetained}),
    Late(Decimal(344, 1071, "0.0", "400.0")).Fw(kAbove142),
    Late(Decimal(345, 1072, "0.1", "25.5")).Fw(kAbove142),
    Late(Decimal(346, 1073, "0.0", "400.0")).Fw(kAbove142),
    Late(Decimal(347, 1074, "0.1", "25.5")).Fw(kAbove142),
    Late(DecimalRow(348, 1075, {"0.0", "999.9", 6, 4}, 3)).Fw(kFrom1433),
    Late(DecimalRow(349, 1076, Range("0.00", "655.34", 4), 3)).Fw(kFrom1433).Caption("0.00~655.35"),
    Level(350, 1077),
    Level(351, 1078),
    Level(352, 1079),
};

// ---- Group 04, page 1: 04-00 to 04-03, 04-05 to 04-08, 04-11, 04-12 ----

constexpr const char* kAi2Signals[] = {"0: AI2:0~10V", "1: AI2:4~20mA"};
constexpr const char* kAi2Functions[] = {
    "0: 辅助频率",      "1: 频率增益",    "2: 频率偏移",       "3: 输出电压偏移",  "4: 加减速时间缩放比例",
    "5: 直流刹车电流",  "6: 过载准位",    "7: 运转中失速准位", "8: 频率下限",      "9: 跳跃频率 4",
    "10: 加到 端子AI1", "11: 正转矩限制", "12: 负转矩限制",    "13: 回升转矩限制", "14: 正/负转矩限制",
    "15: 保留",         "16: 转矩补偿",   "17: 无功能"};

// The lists of 04-11 and 04-16 agree in their numbers and differ only in the four texts passed in.
// The 28 entries stand for 0 to 27 by position, so a reserved number keeps its entry; removing one
// would shift the values after it.
#define Q730_OUTPUT_ITEMS(ITEM7, ITEM13, ITEM26, ITEM27)                                                     \
    "0: 输出频率", "1: 频率指令", "2: 输出电压", "3: 直流电压", "4: 输出电流", "5: 输出频率", "6: 马达速度", \
        ITEM7, "8: AI1 输入", "9: AI2 输入", "10: 转矩命令", "11: q 轴电流", "12: d 轴电流", ITEM13,         \
        "14: 保留", "15: ASR 输出", "16: 保留", "17: q 轴电压", "18: d 轴电压", "19: 保留", "20: 保留",      \
        "21: PID 输入 ", "22: PID 输出", "23: PID 目标值 ", "24: PID 反馈值", "25: 输出频率(SFS)", ITEM26,   \
        ITEM27

constexpr const char* kOutputs0411[] = {Q730_OUTPUT_ITEMS("7: 输出公因", "13: 保留", "26: 保留", "27: 保留")};
constexpr const char* kOutputs0416[] = {
    Q730_OUTPUT_ITEMS("7: 输出功因", "13: 速度偏差", "26: PG 反馈", "27: PG 补偿")};
#undef Q730_OUTPUT_ITEMS

// The value combines both outputs as 2 * AO1 + AO2, with 0 for the voltage signal and 1 for the
// current signal: AO1 on current and AO2 on voltage gives 2 * 1 + 0 = 2.
constexpr const char* kOutputSignals[] = {"0: AO1:0~10V AO2: 0~10V", "1: AO1:0~10V AO2: 4~20mA",
                                          "2: AO1:4-20mA AO2: 0~10V", "3: AO1:4-20mA AO2: 4~20mA"};

// The lists and the 0.00 to 2.00 edits are refused while the drive runs; the edits of 0.0 to
// 1000.0 and the signed ones are given no such rule here. Each edit passes epsilon 4, that is
// 0.0001, in place of Decimal's default of 3.
constexpr RowSpec kRows0401[] = {
    Late(ComboRow(400, 1002, kAi2Signals)),
    Late(Decimal(401, 1071, "0.00", "2.00", 4)),
    Decimal(402, 1072, "0.0", "1000.0", 4),
    Signed(403, 1073, 4, MinusRule::Leading),
    Late(ComboRow(405, 1003, kAi2Functions)),
    Late(Decimal(406, 1074, "0.00", "2.00", 4)),
    Decimal(407, 1075, "0.0", "1000.0", 4),
    Signed(408, 1076, 4, MinusRule::Leading),
    Late(ComboRow(411, 1004, kOutputs0411)).Gates(kGates0411),
    Decimal(412, 1077, "0.0", "1000.0", 4),
};

// ---- Group 04, page 2: 04-13, 04-16 to 04-20 ----

constexpr RowSpec kRows0402[] = {
    Signed(413, 1071, 3, MinusRule::Leading),     Late(ComboRow(416, 1002, kOutputs0416)).Gates(kGates0411),
    Late(Decimal(417, 1072, "0.0", "1000.0", 4)), Late(Signed(418, 1073, 4, MinusRule::Leading)),
    Late(ComboRow(419, 1003, kOutputSignals)),    Late(Decimal(420, 1074, "0.00", "0.50", 4)).Fw(kFrom131),
};

}  // namespace

constexpr PageTable kPara03Page1 = PageOf("CPara03Page1", 5784, 3, 0, kRows0301);
// Fill0330 runs after the page is filled and Select0330 when a selection changes, so the page can
// follow 03-30 both at first and later. The assignment replaces the whole set of hooks; those not
// named here take their defaults.
constexpr PageTable kPara03Page2 = [] {
    PageTable page = PageOf("CPara03Page2", 5785, 3, 10, kRows0302);
    page.hooks = {.afterFill = page_hooks::Fill0330, .selectionChanged = page_hooks::Select0330};
    return page;
}();
// 03-41 and 03-42 are gated to SLV, so the page has to read the drive's control mode at each row
// write. It is also the one page of groups 03 and 04 that sets a refresh interval of its own, 100
// ms.
constexpr PageTable kPara03Page3 = [] {
    PageTable page = ReadsControlMode(PageOf("CPara03Page3", 5786, 3, 20, kRows0303));
    page.refreshMs = 100;
    return page;
}();
constexpr PageTable kPara03Page4 = ReadsControlMode(PageOf("CPara03Page4", 198, 3, 30, kRows0304));
constexpr PageTable kPara04Page1 = PageOf("CPara04Page1", 136, 4, 0, kRows0401);
// 10 is the start of the page's block in the group, not its first parameter: the rows begin at
// 04-13. None of them has a Mode gate, so the table does without the control-mode read.
constexpr PageTable kPara04Page2 = PageOf("CPara04Page2", 5787, 4, 10, kRows0402);

}  // namespace q730
