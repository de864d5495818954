// The five pages of group 00: basic settings, times, code fields.
#include "q730/pages/page_hooks.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"

namespace q730 {

using namespace q730_rows;

namespace {

// ---- Page 1: 00-00 to 00-09 ----

constexpr const char* kControlModes[] = {"0: V/F",  "1: 保留", "2: SLV(TBD)",
                                         "3: 保留", "4: 保留", "5: PMSLV"};
constexpr const char* kDirections0001[] = {"0: 正转", "1: 反转"};
constexpr const char* kRunSources[] = {"0: 按键面板", "1: 外控", "2: 通信控制", "3: PLC", "4: RTC"};
constexpr const char* kLanguages[] = {"0: 英文", "1: 简体中文", "2: 繁体中文"};
constexpr const char* kFrequencySources[] = {"0: 按键面板", "1: 外控(类比)", "2: 端子UP/DOWN", "3: 通信控制",
                                             "4: 保留",     "5: PID给定",    "6: RTC给定"};
constexpr const char* kCombinations[] = {"0: 主频率源", "1: 主频率源+副频率源"};
constexpr const char* kMemory[] = {"0: 不记忆断电前通信频率命令", "1: 记忆断电前通信频率命令"};

// 7 needs firmware 1.34 (0.06 on variant 1); 5 is refused from 0.822 on variant 1.
constexpr RowValueGate kGates0005[] = {
    {7, 7, FwUnder(1.34f), FwUnder(0.06f), kStrValueRetained},
    {5, 5, kNoVersionAtAll, FwFrom(0.822f), kStrValueRetained},
};
// A value gate names the versions that refuse a value, the reverse of a row's Fw, which names the
// versions that admit the row. 00-06 has no entry for 5, so at 0.822 on variant 1 this gate leaves
// PID open to it while 00-05 refuses it.
constexpr RowValueGate kGates0006[] = {{7, 7, FwUnder(1.34f), FwUnder(0.06f), kStrValueRetained}};

// Every row reads the drive's 01-02 before its step and is refused late while the drive runs.
constexpr RowSpec Basic(RowSpec row) {
    return row.Refresh0102().Run(Running::RefusedLate);
}

// 00-02 and 00-03 each name the other's register in Reads, and so do 00-05 and 00-06, so a row
// write of one half of a pair also reads the other half. 00-08 goes without Basic and drops its
// check and filter, because it is never sent from here.
constexpr RowSpec kRows1[] = {
    Basic(ComboRow(0, 1002, kControlModes)).Hooks({.afterWrite = page_hooks::StoreControlMode}),
    Basic(ComboRow(1, 1003, kDirections0001)).Hooks({.afterQuestion = page_hooks::Check0001}),
    Basic(ComboRow(2, 1004, kRunSources)).Reads({0x0003}),
    Basic(ComboRow(3, 1023, kRunSources)).Reads({0x0002}).Fw({FwOver(1.15f), kAnyVersion, kStrRetained}),
    Basic(ComboRow(4, 1005, kLanguages)).Fw({FwOver(1.12f), kAnyVersion, kStrRetained}),
    Basic(ComboRow(5, 1006, kFrequencySources)).Reads({0x0006, "00-06"}).Gates(kGates0005),
    Basic(ComboRow(6, 1007, kFrequencySources)).Reads({0x0005, "00-05"}).Gates(kGates0006),
    Basic(ComboRow(7, 1009, kCombinations)),
    // Shown, never written from the page: it answers before the link test.
    Frequency(8, 1071)
        .Check({})
        .Filter(FilterKind::None)
        .Disabled()
        .Answer(ReadOnlyAt::BeforeLinkTest, kStrNotWrittenHere)
        .Caption("00.00~400.00", 1019),
    Basic(ComboRow(9, 1024, kMemory)),
};

// ---- Page 2: 00-10 to 00-19 ----

constexpr const char* kBelowMinimum[] = {"0: 低于最小频率会跳警告", "1: 低于最小频率以最小频率运转"};
constexpr const char* kPidSleep[] = {"0:PID休眠时会被00-13频率限制", "1:PID休眠时会掉到0Hz"};

// On variant 1, 00-10 is refused at whatever version, while 00-11 opens from 0.822. Only 00-11 and
// 00-12 are given a running refusal here; the rows after them are not.
constexpr RowSpec kRows2[] = {
    ComboRow(10, 1003, kBelowMinimum).Fw({FwFrom(1.421f), kNoVersionAtAll, kStrRetained}),
    ComboRow(11, 1002, kPidSleep)
        .Fw({FwFrom(1.404f), FwFrom(0.822f), kStrRetained})
        .Run(Running::RefusedEarly),
    Decimal(12, 1071, "0.1", "109.0").Run(Running::RefusedEarly),
    Decimal(13, 1072, "0.0", "109.0"),
    Decimal(14, 1073, "0.1", "6000.0"),
    Decimal(15, 1074, "0.1", "6000.0"),
    Decimal(16, 1075, "0.1", "6000.0"),
    Decimal(17, 1076, "0.1", "6000.0"),
    Frequency(18, 1077).Refresh0102().Caption("0.00~400.00", 1019),
    Decimal(19, 1078, "0.1", "600.0"),
};

// ---- Page 3: 00-20 to 00-26, 00-28, 00-32, 00-33 ----

constexpr const char* kCharacteristics[] = {"0: 正特性(0~10V/4~20mA 对应 0~100%)",
                                            "1: 负特性(0~10V/4~20mA 对应 100~0%)"};
constexpr const char* kPresets[] = {
    "0: 出厂值",           "1: 抽水机专用参数",     "2: 传送带专用参数",     "3: 排气风扇专用参数",
    "4: HVAC风机专用参数", "5: 空气压缩机专用参数", "6: 卷扬机(升降用)参数", "7: 起重机(平移用)参数"};
// Refuses items 6 and 7 of kPresets, the hoist and crane presets, from firmware 1.494 on variant
// 0; on variant 1 this gate refuses nothing. For example, 1.493 accepts 6 and 1.494 refuses it.
constexpr RowValueGate kGates0032[] = {{6, 7, FwFrom(1.494f), kNoVersionAtAll, kStrValueRetained}};

constexpr RowSpec Early(RowSpec row) {
    return row.Run(Running::RefusedEarly);
}

// The numbers jump from 00-26 to 00-28 and on to 00-32, so a row's place in this array does not
// tell its parameter number. 00-20 to 00-22 take no running rule; the rows from 00-23 on do.
constexpr RowSpec kRows3[] = {
    Decimal(20, 1079, "0.1", "600.0"),
    Decimal(21, 1071, "0.1", "6000.0"),
    Decimal(22, 1072, "0.1", "6000.0"),
    Early(Decimal(23, 1073, "0.1", "6000.0")),
    Early(Decimal(24, 1074, "0.1", "6000.0")),
    Early(Decimal(25, 1075, "0.0", "400.0")),
    Early(Decimal(26, 1076, "0.1", "6000.0")),
    Early(ComboRow(28, 1002, kCharacteristics)),
    Early(ComboRow(32, 1003, kPresets)).Gates(kGates0032),
    Early(ComboRow(33, 1004, kOffOn)).Fw({FwOver(1.12f), kAnyVersion, kStrRetained}),
};

// ---- Pages 4 and 5: keypad values and the code fields 00-41 to 00-56 ----

constexpr RowSpec CodeField(int code, int control) {
    return Early(CodeRow(code, control)).Caption("00-01~24-08").Note("(13-06=1,仅LCD可用)");
}

// 00-34 to 00-36 are checked and committed, but never written from the page.
constexpr RowSpec KeypadValue(RowSpec row) {
    // The order matters: the row arrives with the ranges its builder set, and the empty Write then
    // removes the write range while the check stays for OK. A row write gets the answer at the row
    // step in place of a transmission.
    return Early(row).Write({}).Answer(ReadOnlyAt::RowStep, kStrRetained);
}

constexpr RowSpec kRows4[] = {
    KeypadValue(Decimal(34, 1078, "0.0", "120.0")),
    KeypadValue(IntRow(35, 1079, 0, 250).Check(FixedRange(WholeRange("0", "250")))),
    KeypadValue(Decimal(36, 1080, "0.00", "100.00", 4)),
    CodeField(41, 1077),
    CodeField(42, 1071),
    CodeField(43, 1072),
    CodeField(44, 1073),
    CodeField(45, 1074),
    CodeField(46, 1075),
    CodeField(47, 1076),
};

constexpr RowSpec kRows5[] = {
    CodeField(48, 1077), CodeField(49, 1078), CodeField(50, 1079), CodeField(51, 1080), CodeField(52, 1071),
    CodeField(53, 1072), CodeField(54, 1073), CodeField(55, 1074), CodeField(56, 1075),
};

}  // namespace

// The lambda runs at compile time and lets one more field be set on a constexpr table. The extern
// declaration in page_tables.h gives the table external linkage, which constexpr alone would not,
// so that include has to stay. The table holds a span over kRows1, not a copy; this works because
// the array has static storage.
constexpr PageTable kPara00Page1 = [] {
    PageTable page = PageOf("CPara00Page1", 5775, 0, 0, kRows1);
    page.refresh0102 = PageRefresh::BeforeWrite;
    return page;
}();
constexpr PageTable kPara00Page2 = ByNumber(PageOf("CPara00Page2", 5776, 0, 10, kRows2));
constexpr PageTable kPara00Page3 = ByNumber(PageOf("CPara00Page3", 5777, 0, 20, kRows3));
constexpr PageTable kPara00Page4 = ByNumber(PageOf("CPara00Page4", 5778, 0, 30, kRows4));
// 40 is the start of the page's ten-row block in the group, not its first parameter: the rows
// begin at 00-48. ByNumber has the value entries found by parameter number, so this offset does
// not shift them.
constexpr PageTable kPara00Page5 = ByNumber(PageOf("CPara00Page5", 5779, 0, 40, kRows5));

}  // namespace q730
