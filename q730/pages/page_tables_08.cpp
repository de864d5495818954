// The protection pages of group 08: two bit fields edited as four 0/1 lists
// with the meaning of the last changed bit, stall levels by firmware, model
// class and control mode, and the torque, fault and PTC settings.
#include "q730/pages/page_hooks_05_13.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"
#include "q730/pages/page_tables_05_13.h"

namespace q730 {

using namespace q730_rows;

namespace {

// The meanings of the bits of 08-00 and 08-05, their lists from bit 3 to bit 0.
constexpr int kStallTexts[] = {61930, 61931, 61928, 61929, 61926, 61927, 61924, 61925};
// Two text ids for each bit, so the eight entries must stay in pairs and in step with the four
// controls given to the 08-05 row: bit 3 has 61938 and 61939, bit 0 has 61932 and 61933.
constexpr int kOverloadTexts[] = {61938, 61939, 61936, 61937, 61934, 61935, 61932, 61933};
constexpr const char* kAfterOverload[] = {"0: Stop output after Overload Protection",
                                          "1: Continuous operation after Overload Protection"};
// Here 0 is the enabling value. Swapping the two strings would make the page show the opposite of
// what the drive holds.
constexpr const char* kEnableDisable[] = {"0: Enable", "1: Disable"};
constexpr const char* kTorqueDetection[] = {"0: Over-Torque Detection is Disabled",
                                            "1: Start to Detect when Reaching the Set Frequency",
                                            "2: Start to Detect when the Operation is Begun"};


// ---- Page 1: 08-00 to 08-03, 08-05 to 08-10 ----

constexpr RowSpec kRows0801[] = {
    Late(DigitsRow(800, {1002, 1003, 1004, 1005}, kBits, 0)).Describe(1059, kStallTexts),
    Bounded(801, 1071, "20", "200").Write(HookRange(page_hooks::Range0801)).Caption("20~200(30~200)"),
    Late(IntRow(802, 1072, 0, -1))
        .Filter(FilterKind::Integer)
        .Write(ClassRange(WholeRange("330", "410"), WholeRange("660", "820"), NeitherClass::Refuse))
        .Check(ClassRange(WholeRange("330", "410"), WholeRange("660", "820"), NeitherClass::Unchecked))
        .Caption("330~410", 1019),
    Bounded(803, 1073, "30", "200").Hooks({.afterChecks = page_hooks::Mode0803}).Caption("30~200"),
    Late(DigitsRow(805, {1006, 1007, 1009, 1023}, kBits, 1)).Describe(1060, kOverloadTexts),
    LateList(806, 1024, kAfterOverload),
    LateList(807, 1028, kTorqueDetection).Fw(kFrom149),
    LateList(808, 1025, kEnableDisable),
    LateList(809, 1026, kDisableEnable),
    LateList(810, 1027, kDisableEnable),
};

// ---- Page 2: 08-13 to 08-22 ----

constexpr const char* kTorqueSelections[] = {"0", "1", "2"};
// Shared by 08-14 and 08-18, so a changed text or order affects both rows.
constexpr const char* kTorqueActions[] = {"0: 减速停止", "1: 显示警告,继续运转", "2: 自由运转停止"};
constexpr const char* kLowTorqueDetection[] = {"0: 低转速侦测无效", "1: 到达设定频率后开始侦测",
                                               "2: 运转中侦测"};
// 08-21 = 0 needs model variant 0 below firmware 1.41.
constexpr RowValueGate kGates0821[] = {
    {0, 0, FwFrom(1.41f), kNoVersionAtAll, kStrRangeOfVersion, "1~100", true},
};

// 08-13 to 08-16 and 08-17 to 08-20 are built alike: a detection list, an action list from
// kTorqueActions, a whole number from 0 to 300 and a decimal from 0.0 to 10.0. A range changed in
// one set usually has to be weighed for the other.
constexpr RowSpec kRows0802[] = {
    LateList(813, 1028, kTorqueSelections),
    LateList(814, 1002, kTorqueActions),
    Late(IntRow(815, 1071, 0, 300)).Caption("0~300"),
    LateDecimal(816, 1072, "0.0", "10.0"),
    LateList(817, 1003, kLowTorqueDetection),
    LateList(818, 1004, kTorqueActions),
    Late(IntRow(819, 1073, 0, 300)).Caption("0~300"),
    LateDecimal(820, 1074, "0.0", "10.0"),
    Late(IntRow(821, 1075, 0, 100)).Gates(kGates0821).Caption("0~100"),
    Bounded(822, 1076, "2", "100").Caption("2~100"),
};

// ---- Page 3: 08-23 to 08-25, 08-30, 08-35 to 08-39, 08-42 ----

constexpr const char* kGroundFault[] = {"0", "1"};
// The position in a list is the value, and the stop lists of this group do not agree on it: the
// coasting stop is 1 here, but 2 in kTorqueActions and in kOverheatAction, where 0 means no
// action. They cannot stand in for one another.
constexpr const char* kExternalFault[] = {"0: 减速停止", "1: 自由运转停止", "2: 继续运转"};
constexpr const char* kFaultDetection[] = {"0: 送电后即侦测", "1: 运转中侦测"};
constexpr const char* kSafeStop[] = {"0: 减速停止", "1: 自由运转停止"};
constexpr const char* kOverheatAction[] = {"0: 无效", "1: 减速停止", "2: 自由运转停止"};
constexpr const char* kFanControl[] = {"0: 运转时启动", "1: 永远启动", "2: 高温时启动"};

// No row here has a firmware, mode or value gate, and the page definition relies on that when it
// leaves out the firmware read.
constexpr RowSpec kRows0803[] = {
    LateList(823, 1007, kGroundFault),
    LateList(824, 1002, kExternalFault),
    LateList(825, 1003, kFaultDetection),
    LateList(830, 1004, kSafeStop),
    LateList(835, 1005, kOverheatAction),
    Late(Decimal(836, 1071, "0.00", "5.00", 4)),
    LateList(837, 1006, kFanControl),
    Late(IntRow(838, 1072, 0, 600)).Caption("0~600"),
    Late(IntRow(839, 1073, 1, 300)).Filter(FilterKind::IntegerRange).Caption("1~300"),
    LateDecimal(842, 1074, "0.1", "10.0").Caption("0.1~10.0V"),
};

// ---- Page 4: 08-43, 08-45 ----

constexpr const char* kPtcActions[] = {"0:无效", "1:警告", "2:故障"};

// 08-45 is open on model variant 0 from firmware 1.496 and on no version of variant 1; 08-43 has
// no gate.
constexpr RowSpec kRows0804[] = {
    LateDecimal(843, 1071, "0.1", "10.0"),
    LateList(845, 1002, kPtcActions).Fw({FwFrom(1.496f), kNoVersionAtAll, kStrRetained}),
};

}  // namespace

// No row of this table carries a Mode gate, so the need for the control mode does not show in the
// rows; the mode-dependent part sits in the hooks, such as Mode0803.
const PageTable kPara08Page1 = ReadsControlMode(PageOf("CPara08Page1", 5800, 8, 0, kRows0801));
const PageTable kPara08Page2 = PageOf("CPara08Page2", 5801, 8, 10, kRows0802);
// NoFirmwareRead fits only while every row is free of firmware conditions. Pages 2 and 4 keep the
// read for the gates of 08-21 and 08-45, and a gated row added here would need the wrapper
// removed.
const PageTable kPara08Page3 = NoFirmwareRead(PageOf("CPara08Page3", 5802, 8, 20, kRows0803));
const PageTable kPara08Page4 = PageOf("CPara08Page4", 30735, 8, 30, kRows0804);

}  // namespace q730
