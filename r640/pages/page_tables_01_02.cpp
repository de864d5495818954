// The pages of group 01 (the output curve and motor settings) and group 02
// (motor data; written without the paced pause).
#include "r640/pages/page_hooks.h"
#include "r640/pages/page_strings.h"
#include "r640/pages/page_tables.h"

namespace r640 {

using namespace r640_rows;

namespace {

// ---- Group 01 ----

// 01-02 to 01-09 are written only while the drive's own 01-00 is 7.
constexpr CompanionRead kUserCurve{.reg = 0x0100, .required = 7, .message = kStrCurveMode};

// A percentage point of the curve.
constexpr RowSpec CurvePoint(int code, int control, const char* low, const char* high) {
    RowSpec row = Dec(code, control, low, high).Reads(kUserCurve);
    if (code >= 104) row = row.Hooks({.afterChecks = page_hooks::CurveOrder});
    return Stop(row);
}

// A frequency point of the curve, written within the range its hook gives.
// (The hook is never null: a null test on a function address is no constant
// expression under the undefined-behaviour sanitizer.)
constexpr RowSpec CurvePoint(int code, int control, const char* low, const char* high, RangeHook write) {
    return CurvePoint(code, control, low, high).Write(HookRange(write));
}

constexpr RowSpec kRows01_1[] = {
    Stop(Whole(100, 1034, "1", "7")),
    Stop(Dec(101, 1035, "198.0", "256.0"))
        .Write(HookRange(page_hooks::Range0101))
        .Check(HookRange(page_hooks::Range0101))
        .Caption(nullptr, 1075),
    CurvePoint(102, 1036, "0.20", "599.00", page_hooks::Range0102),
    CurvePoint(103, 1037, "0.0", "100.0"),
    CurvePoint(104, 1038, "0.10", "599.00", page_hooks::RangeCurve),
    CurvePoint(105, 1039, "0.0", "100.0"),
    CurvePoint(106, 1040, "0.10", "599.00", page_hooks::RangeCurve0106),
    CurvePoint(107, 1041, "0.0", "100.0"),
    CurvePoint(108, 1042, "0.10", "599.00", page_hooks::RangeCurve),
    CurvePoint(109, 1043, "0.0", "100.0"),
};

constexpr int kKeypad01_1[] = {1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043};

// 01-10 may be written while the drive runs.
constexpr RowSpec kRows01_2A[] = {
    Dec(110, 1034, "0.0", "10.0"),
    Stop(Dec(111, 1035, "0.00", "10.00")),
};
constexpr int kKeypad01_2A[] = {1034, 1035};

constexpr RowSpec kRows01_2B[] = {
    Dec(110, 1034, "0.0", "10.0"),
    Stop(Dec(111, 1035, "0.00", "10.00")),
    Stop(Dec(112, 1036, "0.0", "200.0")),
    Stop(Whole(113, 1037, "1", "8192")),
    Stop(Whole(114, 1038, "0", "100")),
    Stop(Dec(115, 1039, "0.0", "100.0")),
    Stop(Dec(116, 1040, "0.1", "1000.0")).Write(FixedRange(Range("0.0", "1000.0"))),
    Stop(Whole(117, 1041, "0", "100")),
    Stop(Dec(118, 1042, "1.30", "5.00")),
};
constexpr int kKeypad01_2B[] = {1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042};

// ---- Group 02 ----

// A row whose bounds follow the model code, with its caption set at run time.
constexpr RowSpec ModelDec(int code, int control, RangeHook hook, int captionId) {
    return Dec(code, control, "0.0", "0.0")
        .Write(HookRange(hook))
        .Check(HookRange(hook))
        .Caption(nullptr, captionId);
}

constexpr const char* kSelfLearning[] = {"0: 不执行", "1: 执行马达参数静态自学习"};
constexpr const char* kOffOn[] = {"0", "1"};

// 02-04 is retained in firmware below 1.1 (first family).
constexpr FirmwareGate kFrom110{FwFrom(1.1f), FwFrom(1.1f), kStrRetained};
constexpr FirmwareGate kFrom103{FwFrom(1.03f), FwFrom(1.03f), kStrRetained};
// Firmware below 1.03 takes at most 150 in 02-13 and 100 in 02-14.
constexpr RowValueGate kGate0213[] = {
    {151, 65535, FwUnder(1.03f), FwUnder(1.03f), kStrNarrowedRange, "0~150", true}};
constexpr RowValueGate kGate0214[] = {
    {101, 65535, FwUnder(1.03f), FwUnder(1.03f), kStrNarrowedRange, "0~100", true}};

constexpr RowSpec Row0200() {
    return Stop(ModelDec(200, 1034, page_hooks::Range0200, 1075))
        .Hooks({.afterChecks = page_hooks::Order0200});
}
constexpr RowSpec Row0201() {
    return Stop(ModelDec(201, 1035, page_hooks::Range0201, 1076))
        .Hooks({.afterChecks = page_hooks::Order0201});
}

// 02-02 (button 1007) may be written while the drive runs.
constexpr RowSpec kRows02_1A[] = {
    Row0200(),
    Row0201(),
    Dec02(202, 1036, "0.0", "100.0"),
    Stop(Whole(203, 1037, "0", "39000")),
    Stop(ModelDec(204, 1038, page_hooks::Range0204, 1077)).Fw(kFrom110),
};
constexpr int kKeypad02_1A[] = {1034, 1035, 1036, 1037, 1038};

constexpr RowSpec kRows02_1B[] = {
    Row0200(),
    Row0201(),
    Dec02(202, 1036, "0.0", "100.0"),
    Stop(Whole(203, 1037, "0", "39000")),
    Stop(ModelDec(204, 1038, page_hooks::Range0204, 1077)),
    Stop(ModelDec(205, 1039, page_hooks::Range0205, 1078)),
    Stop(Dec02(206, 1040, "0.0", "599.0")),
    Stop(ComboRow(207, 1025, kSelfLearning)),
    Stop(Whole(208, 1042, "0", "600")),
    Stop(Whole(209, 1043, "0", "600")),
};
constexpr int kKeypad02_1B[] = {1034, 1035, 1036, 1037, 1038, 1039, 1040, 1042, 1043};

// 02-15 (button 1007) may be written while the drive runs.
constexpr RowSpec kRows02_2B[] = {
    Stop(Whole(213, 1034, "0", "200")).Gates(kGate0213),
    Stop(Whole(214, 1035, "0", "200")).Gates(kGate0214),
    Whole(215, 1036, "0", "100"),
    Stop(Whole(216, 1037, "0", "200")),
    Stop(Whole(217, 1038, "0", "200")),
    Stop(Whole(218, 1039, "0", "200")).Fw(kFrom103),
    Stop(ComboRow(219, 1025, kOffOn)).Fw(kFrom103),
};
constexpr int kKeypad02_2B[] = {1034, 1035, 1036, 1037, 1038};

}  // namespace

constexpr PageOptions kReadsFirmware{.readsFirmware = true};

const PageTable kPara01Page1 = R640Page("CPara01Page1", 141, 1, 0, kRows01_1, kKeypad01_1, kReadsFirmware);
const PageTable kPara01Page2A = R640Page("CPara01Page2A", 143, 1, 10, kRows01_2A, kKeypad01_2A);
const PageTable kPara01Page2B = R640Page("CPara01Page2B", 5783, 1, 10, kRows01_2B, kKeypad01_2B);
const PageTable kPara02Page1A =
    R640Page("CPara02Page1A", 173, 2, 0, kRows02_1A, kKeypad02_1A, kReadsFirmware);
const PageTable kPara02Page1B =
    R640Page("CPara02Page1B", 5784, 2, 0, kRows02_1B, kKeypad02_1B, kReadsFirmware);
const PageTable kPara02Page2B =
    R640Page("CPara02Page2B", 5785, 2, 10, kRows02_2B, kKeypad02_2B, kReadsFirmware);

}  // namespace r640
