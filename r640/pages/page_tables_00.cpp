// The pages of group 00: run and frequency command sources (first page) and
// frequencies and times (second and third), for each model family.
#include "r640/pages/page_hooks.h"
#include "r640/pages/page_strings.h"
#include "r640/pages/page_tables.h"

namespace r640 {

using namespace r640_rows;

namespace {

// A list of the first page; every one reads the station's run source first.
constexpr RowSpec ListA(int code, int control, std::span<const char* const> items) {
    // The step hook is set here so that each list of the page carries it. The rows of 00-02, 00-05
    // and 00-06 call Hooks again for an extra hook and name Step00A once more beside it; keep both
    // when changing them.
    return ComboRow(code, control, items).Hooks({.step = page_hooks::Step00A});
}
constexpr RowSpec ListB(int code, int control, std::span<const char* const> items) {
    // Same pattern as ListA with the second family's step. 00-05 and 00-06 name Step00B again next
    // to their recheck hook.
    return ComboRow(code, control, items).Hooks({.step = page_hooks::Step00B});
}

// 00-08 is shown, committed and never written.
constexpr RowSpec ReadOnly0008(int control) {
    // Both families use this row with control 1034, so a change here reaches both first pages.
    RowSpec row = DecimalRow(8, control, Range("0.00", "599.00"), kEps);
    // The check is emptied after the row is built, so the range given to DecimalRow no longer
    // serves as this row's check.
    row.check = {};
    row.disabled = true;
    // The refusal is tied to the point after the link test, so a missing link is dealt with before
    // the read-only answer.
    return row.Answer(ReadOnlyAt::AfterLinkTest, kStrReadOnly);
}

// ---- First family ----

constexpr const char* kDirectionA[] = {"0: Forward", "1: Reverse"};
// Shared by 00-02 and 00-03, so both offer the same three sources in the same order.
constexpr const char* kRunSourceA[] = {"0: Keypad", "1: External Run/Stop", "2: Communication"};
constexpr const char* kRunModeA[] = {"0: Forward/Stop-Reverse/Stop", "1: Run/Stop-Forward/Reverse",
                                     "2: 3-Wire Mode Run/Stop"};
// Shared by 00-05 and 00-06. The order matters: the number in each text equals its position, 0 to
// 6.
constexpr const char* kFrequencySourceA[] = {
    "0: Keypad",       "1: Potentionmeter on Keypad", "2: External AVI",
    "3: External ACI", "4: External UP/DOWN",         "5: Communication",
    "6: PID"};
constexpr const char* kCombinationA[] = {"0: Main and Subsidiary Freq. Select", "1: Main+Subsidiary Freq."};
constexpr const char* kMemoryA[] = {"0: Disabled", "1: Enabled"};
constexpr const char* kStopFrequencyA[] = {"0: by current freq. command", "1: by Zero freq. command",
                                           "2: by 00-11"};

// Position binds a row to its entry, while the code names the register. This page starts at entry
// 0 with code 1, so here the code is the entry plus one: 00-05 stands at entry 4. A row inserted
// in the middle would shift the binding of those after it. 00-01 has no Stop and is not refused
// while the drive runs.
constexpr RowSpec kRows00_1A[] = {
    ListA(1, 1025, kDirectionA),
    Stop(ListA(2, 1026, kRunSourceA))
        .Hooks({.step = page_hooks::Step00A, .afterWrite = page_hooks::After0002A}),
    Stop(ListA(3, 1027, kRunSourceA)),
    Stop(ListA(4, 1028, kRunModeA)),
    Stop(ListA(5, 1029, kFrequencySourceA))
        .Hooks({.step = page_hooks::Step00A, .afterChecks = page_hooks::Recheck00A}),
    Stop(ListA(6, 1030, kFrequencySourceA))
        .Hooks({.step = page_hooks::Step00A, .afterChecks = page_hooks::Recheck00A}),
    Stop(ListA(7, 1031, kCombinationA)),
    ReadOnly0008(1034),
    Stop(ListA(9, 1032, kMemoryA)),
    Stop(ListA(10, 1033, kStopFrequencyA)),
};

// The captions show the bounds the page holds to (599.00, not 650.00).
constexpr RowSpec kRows00_2A[] = {
    Stop(Dec(11, 1034, "0.00", "599.00")),
    Stop(Dec(12, 1035, "0.01", "599.00")).Write(FixedRange(Range("0.00", "599.00"))),
    Stop(Dec(13, 1036, "0.00", "598.99")),
    Dec(14, 1037, "0.1", "3600.0"),
    Dec(15, 1038, "0.1", "3600.0"),
    Dec(16, 1039, "0.1", "3600.0"),
    Dec(17, 1040, "0.1", "3600.0"),
    Dec(18, 1041, "1.00", "25.00"),
    Dec(19, 1042, "0.1", "25.5"),
    Dec(20, 1043, "0.1", "25.5"),
};

// The ten edits of kRows00_2A in row order; a new edit row needs its control added here too.
constexpr int kKeypad00_2A[] = {1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043};

// ---- Second family ----

constexpr const char* kControlModeB[] = {"0:VF", "1:SLV"};
// The lists of this family sit one control higher than in the first, because 00-00 takes 1025:
// 00-01 uses 1026 here and 1025 there.
constexpr const char* kDirectionB[] = {"0: 正转", "1: 反转"};
constexpr const char* kRunSourceB[] = {"0: 按键面板控制", "1: 外部端子控制", "2: 通讯控制"};
constexpr const char* kRunModeB[] = {"0: 正转/停止-反转/停止", "1: 运转/停止-正转/反转", "2: 3线制运转/停止"};
// Shared by 00-05 and 00-06, with the same seven positions as kFrequencySourceA.
constexpr const char* kFrequencySourceB[] = {
    "0: 按键面板上下键",  "1: 按键面板旋钮", "2: 外部端子AVI", "3: 外部端子ACI",
    "4: 外部端子UP/DOWN", "5: 通讯控制",     "6: PID"};
constexpr const char* kCombinationB[] = {"0: 主频率源与副频率源切换", "1: 主频率源+副频率源"};
constexpr const char* kMemoryB[] = {"0: 不记忆", "1: 记忆"};
// Used on the second page, where 00-10 is the first row; in the first family that register closes
// the first page.
constexpr const char* kStopFrequencyB[] = {"0: 依目前频率命令", "1: 频率命令归零", "2: 依参数00-11设定值"};

// The first button (00-00) may be written while the drive runs; the others not.
constexpr RowSpec kRows00_1B[] = {
    ListB(0, 1025, kControlModeB),
    Stop(ListB(1, 1026, kDirectionB)),
    Stop(ListB(2, 1027, kRunSourceB)),
    Stop(ListB(3, 1028, kRunSourceB)),
    Stop(ListB(4, 1029, kRunModeB)),
    Stop(ListB(5, 1030, kFrequencySourceB))
        .Hooks({.step = page_hooks::Step00B, .afterChecks = page_hooks::Recheck00B}),
    Stop(ListB(6, 1031, kFrequencySourceB))
        .Hooks({.step = page_hooks::Step00B, .afterChecks = page_hooks::Recheck00B}),
    Stop(ListB(7, 1032, kCombinationB)),
    ReadOnly0008(1034),
    Stop(ListB(9, 1033, kMemoryB)),
};

// Buttons 1005 to 1007 are refused while the drive runs, 00-13 onward written.
constexpr RowSpec kRows00_2B[] = {
    Stop(ComboRow(10, 1025, kStopFrequencyB)),
    Stop(Dec(11, 1034, "0.00", "599.00")),
    Stop(Dec(12, 1035, "0.01", "599.00")).Write(FixedRange(Range("0.00", "599.00"))),
    Dec(13, 1036, "0.00", "598.99"),
    Dec(14, 1037, "0.1", "3600.0"),
    Dec(15, 1038, "0.1", "3600.0"),
    Dec(16, 1039, "0.1", "3600.0"),
    Dec(17, 1040, "0.1", "3600.0"),
    Dec(18, 1041, "1.00", "25.00"),
    Dec(19, 1042, "0.1", "25.5"),
};

// Without Stop the row needs no run state, which is why its page can switch that read off.
constexpr RowSpec kRows00_3B[] = {Dec(20, 1034, "0.1", "25.5")};

}  // namespace

// The keypad list is empty because the rows are nine lists and the disabled 00-08 edit.
const PageTable kPara00Page1A =
    R640Page("CPara00Page1A", 134, 0, 0, kRows00_1A, {}, {.hooks = {.afterFill = page_hooks::Fill00A}});
// First entry 10 holds 00-11 and the last, entry 19, holds 00-20.
const PageTable kPara00Page2A = R640Page("CPara00Page2A", 135, 0, 10, kRows00_2A, kKeypad00_2A);
const PageTable kPara00Page1B = R640Page("CPara00Page1B", 5791, 0, 0, kRows00_1B, {});
// First entry 10 holds 00-10: in this family code and entry agree, as the rows begin with 00-00.
const PageTable kPara00Page2B = R640Page("CPara00Page2B", 5782, 0, 10, kRows00_2B, {});
// 00-20 is written whatever the drive does.
const PageTable kPara00Page3B =
    R640Page("CPara00Page3B", 195, 0, 20, kRows00_3B, {}, {.readsRunState = false});

}  // namespace r640
