// The pages of group 12 (display selection and monitor values) and group 13
// (maintenance and fault records). Most of their rows are only shown: the
// drive fills them, the page never commits or writes them.
#include "q730/pages/page_hooks_05_13.h"
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"
#include "q730/pages/page_tables_05_13.h"

namespace q730 {

using namespace q730_rows;

namespace {

// An edit that shows the stored text unchanged; its button answers 61648
// (before the link test, or after it).
constexpr RowSpec Shown(int code, int control, ReadOnlyAt at = ReadOnlyAt::BeforeLinkTest) {
    RowSpec row;
    row.code = code;
    row.kind = ControlKind::Edit;
    // Braced because a row holds a list of controls. The digit and clock rows of the other
    // builders put several ids here.
    row.controls = {control};
    row.form = TextForm::AsStored;
    // Group 12 rows take the default and refuse ahead of the link test. Group 13 rows pass
    // AfterLinkTest, so there the link is tested before the refusal is given.
    return row.ShownOnly(at, kStrNotWrittenHere);
}
// Starts from Shown and changes only the text form, so the row stays shown only. The sign of
// decimals picks the form: 1 on row 1276 gives Fixed with one decimal, -1 on row 1277 gives
// Integer.
constexpr RowSpec ShownFixed(int code, int control, int decimals) {
    RowSpec row = Shown(code, control);
    row.form = decimals < 0 ? TextForm::Integer : TextForm::Fixed;
    row.decimals = decimals;
    return row;
}
// A fault record of group 13: "code:name".
constexpr RowSpec Record(int code, int control) {
    // Keeps everything Shown sets up and replaces only the text, through the shown hook. The
    // designated initializer names that hook alone, so the others stay at their defaults.
    return Shown(code, control, ReadOnlyAt::AfterLinkTest).Hooks({.shown = page_hooks::FaultRecordText});
}
// 13-07 and 13-10: a password typed masked, 0 to 9999; never shown, committed or written.
constexpr RowSpec Password(int code, int control) {
    // Built from scratch and not from Shown, because this edit accepts typing. Only its button is
    // refused.
    RowSpec row;
    row.code = code;
    row.kind = ControlKind::Edit;
    row.controls = {control};
    row.form = TextForm::Integer;
    // The exchange bounds, the integer filter and the caption are set separately. A new limit has
    // to be entered in both exchangeMax and the caption.
    row.exchangeMin = 0;
    row.exchangeMax = 9999;
    row.filter = FilterKind::Integer;
    // The answer comes at ReadOnlyAt::RowStep with kStrRetained, unlike the shown rows, which use
    // kStrNotWrittenHere. The NothingShown hook stands in for the text the stored value would
    // otherwise give.
    return row.Use(RowUse::Masked)
        .Answer(ReadOnlyAt::RowStep, kStrRetained)
        .Hooks({.shown = page_hooks::NothingShown})
        .Caption("0~9999");
}

// ---- Group 12, page 1: 12-00 to 12-04 and five monitor values ----

constexpr const char* kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
// Parallel to kDigits: entry k belongs to digit k and is 61948 + k, so digit 3 goes with 61951.
// Both lists need the same eight entries in the same order.
constexpr int kDisplayItems[] = {61948, 61949, 61950, 61951, 61952, 61953, 61954, 61955};
// The number at the start of each text equals its index, and row 1201 has no Map to translate
// between them. An item inserted in the middle would shift the values of those after it.
constexpr const char* kFeedbackFormats[] = {
    "0: 整数形式显示反馈值 (xxx)", "1: 以1位小数形式显示反馈值 (xx.x)", "2: 以2位小数形式显示反馈值 (x.xx)"};
constexpr const char* kFeedbackUnits[] = {"0: xxxxx(无单位)", "1: xxxPb(压力)", "2: xxxFL(流量)"};
// Five items with values 0 to 4, again without a Map, so the order of the texts is the order of
// the values.
constexpr const char* kLineSpeeds[] = {"0: 显示变频器输出频率", "1: 以整数显示线速度(XXXXX)",
                                       "2: 以小数点1位显示线速度(XXXX.X)", "3: 以小数点2位显示线速度(XXX.XX)",
                                       "4: 以小数点3位显示线速度(XX.XXX)"};

// 12-00: five decimal digits 0 to 7, one 32-bit number in 0x2510 (high) and 0x2511.
constexpr RowSpec DisplaySelection() {
    // With five digits up to 7 the largest value is 77777, more than the 65535 one 16-bit register
    // can hold. It splits into 1 for the high register and 12241 for the low one (65536 + 12241),
    // which is why the row needs PairWrite.
    return Late(DigitsRow(1200, {1002, 1003, 1004, 1005, 1006}, kDigits, 0, 10))
        .PairWrite(0x2510)
        .Describe(1059, kDisplayItems, 0);
}
// 12-03: the exchange takes 0 to 65535, typing reaches at most 60000.
constexpr RowSpec LineSpeedValue() {
    // The two ranges serve different steps: a value of 62000 coming through the exchange is within
    // bounds, while the same number typed fails the check. Exchange range, check and caption are
    // three separate settings, and changing one leaves the others as they were.
    return Late(IntRow(1203, 1071, 0, 65535)).Check(FixedRange(WholeRange("0", "60000"))).Caption("0~65535");
}

// A row code is the group times 100 plus the parameter number, so 1211 is 12-11. Numbers may have
// gaps, as between 1205 and 1211. Control ids are unique within one page but used again on others:
// 1071 is 12-03 here and 12-15 on page 2.
constexpr RowSpec kRows1201[] = {
    DisplaySelection(),
    Late(ComboRow(1201, 1007, kFeedbackFormats)),
    Late(ComboRow(1202, 1009, kFeedbackUnits)),
    LineSpeedValue(),
    Late(ComboRow(1204, 1023, kLineSpeeds)),
    Shown(1205, 1072),
    Shown(1211, 1073),
    Shown(1212, 1074),
    Shown(1213, 1075),
    Shown(1214, 1076),
};

// ---- Group 12, pages 2 to 7: monitor values, only shown ----

constexpr RowSpec kRows1202[] = {
    Shown(1215, 1071), Shown(1216, 1072),
    Shown(1217, 1073), Shown(1218, 1074),
    Shown(1219, 1075), Shown(1220, 1076),
    Shown(1221, 1077), Shown(1222, 1078),
    Shown(1223, 1079), Shown(1224, 1080).Describe(1060, {}),  // the control mode's name beside it
};
// The codes jump from 1229 to 1236 while the control ids run on, so a row's control cannot be
// computed from its code over the whole page.
constexpr RowSpec kRows1203[] = {
    Shown(1225, 1071), Shown(1226, 1072), Shown(1227, 1073), Shown(1228, 1074), Shown(1229, 1075),
    Shown(1236, 1076), Shown(1237, 1077), Shown(1238, 1078), Shown(1239, 1079), Shown(1240, 1080),
};

// The fault codes of the fault lists: items 0 to 29 are codes 0 to 29, then 34, 35, 38.
constexpr const char* kFaults[] = {"0: 无故障",
                                   "1: UV(电压过低)",
                                   "2: OC(过电流)",
                                   "3: OV(过电压)",
                                   "4: OH1(散热座过热)",
                                   "5: OL1(马达过载)",
                                   "6: OL2(变频器过载)",
                                   "7: 过转矩",
                                   "8: 转矩过低",
                                   "9: SC(短路)",
                                   "10: Ground OC",
                                   "11: 保险丝断掉",
                                   "12: 输入相丧失",
                                   "13: 输出相丧失",
                                   "14: PG口过速度",
                                   "15: PG口开路侦测",
                                   "16: PG口速度偏差",
                                   "17: 外部异常 1",
                                   "18: 外部异常 2",
                                   "19: 外部异常 3",
                                   "20: 外部异常 4",
                                   "21: 外部异常 5",
                                   "22: 外部异常 6",
                                   "23: 外部异常7",
                                   "24: 外部异常 8",
                                   "25: 反馈异常",
                                   "26: Keypad 移除",
                                   "27: Modbus 外部异常",
                                   "28: CE(通信错误)",
                                   "29: 安全转矩隔断",
                                   "34: CF03 (NV-RAM 故障)",
                                   "35: CF04 (NV-RAM BCC 错误)",
                                   "38: CF07 (马达控制故障)"};
// Parallel to kFaults, 33 entries each. Up to item 29 the index equals the code; after that it
// does not: item 30 is code 34, item 31 is 35 and item 32 is 38. A new fault needs an entry at the
// same place in both lists.
constexpr int kFaultCodes[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                               17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 34, 35, 38};
// A combo box used only for display. The Map finds the item for a stored code: 35 selects item 31,
// "35: CF04". Without it, code 35 would be taken as an index past the end of the 33 items.
constexpr RowSpec Fault(int code, int control) {
    RowSpec row = ComboRow(code, control, kFaults).Map(kFaultCodes);
    return row.ShownOnly(ReadOnlyAt::BeforeLinkTest, kStrNotWrittenHere);
}

// The five fault rows use combo ids 1002 to 1006, and the edits keep their own run of ids around
// them: 1072 on row 1243 is followed by 1073 on row 1250.
constexpr RowSpec kRows1204[] = {
    Shown(1241, 1071), Shown(1243, 1072), Fault(1245, 1002), Fault(1246, 1003), Fault(1247, 1004),
    Fault(1248, 1005), Fault(1249, 1006), Shown(1250, 1073), Shown(1251, 1074), Shown(1252, 1075),
};
constexpr RowSpec kRows1205[] = {
    Shown(1253, 1071), Shown(1254, 1072), Shown(1255, 1073), Shown(1256, 1074), Shown(1257, 1075),
    Shown(1258, 1076), Shown(1259, 1077), Shown(1260, 1078), Shown(1261, 1079), Shown(1262, 1080),
};
// There is no row for 1265 or 1266, so the codes step from 1264 to 1267 while the controls stay
// consecutive.
constexpr RowSpec kRows1206[] = {
    Shown(1263, 1071), Shown(1264, 1072), Shown(1267, 1073), Shown(1268, 1074), Shown(1269, 1075),
    Shown(1270, 1076), Shown(1271, 1077), Shown(1272, 1078), Shown(1273, 1079), Shown(1274, 1080),
};
// Row 1275 shows its stored text, 1277 a whole number, and 1276, 1279 and 1280 one decimal.
constexpr RowSpec kRows1207[] = {
    Shown(1275, 1071),         ShownFixed(1276, 1072, 1), ShownFixed(1277, 1073, -1),
    ShownFixed(1279, 1074, 1), ShownFixed(1280, 1075, 1),
};

// ---- Group 13, page 1: 13-00 to 13-09 ----

constexpr const char* kClearRunTime[] = {"0: 不清除累计工作时间", "1: 清除累计工作时间"};
constexpr const char* kTimeBases[] = {"0: 送电时间", "1: 运转时间"};
// Values 0 to 2 in list order; row 1306 uses the index directly.
constexpr const char* kParamLocks[] = {"0: 只读", "1: 只能用使用者参数", "2: 进步(允许读写所有参数)"};
// Needs as many texts as kInitialisationValues has values, now fifteen. Item 1 has a second role:
// the Map of row 1308 falls back to it, so a stored 20 shows "1 : 保留".
constexpr const char* kInitialisations[] = {"0 : 不初始化",
                                            "1 : 保留",
                                            "2 : 2-线式初始化, 220V/440V,60Hz",
                                            "3 : 3-线式初始化, 220V/440V,60Hz",
                                            "4 : 2-线式初始化, 230V/415V,50Hz",
                                            "5 : 3-线式初始化, 230V/415V,50Hz",
                                            "6 : 2-线式初始化, 200V/380V,50Hz",
                                            "7 : 3-线式初始化, 200V/380V,50Hz",
                                            "8 : PLC初始化",
                                            "9 : 2-線式初始化, 230V/460V,60Hz",
                                            "10 : 3-線式初始化, 230V/460V,60Hz",
                                            "11：2線式初始化, 230V/400V,60Hz",
                                            "12：3線式初始化, 230V/400V,60Hz",
                                            "13：2線式初始化, 230V/400V,50Hz",
                                            "14：3線式初始化, 230V/400V,50Hz"};
// 13-08: item k is value k; a stored value above 16 selects item 1.
constexpr int kInitialisationValues[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr const char* kClearFaults[] = {"0: 不清除故障履历", "1: 清除故障履历"};
constexpr const char* kFaultRecording[] = {"0:自动复归再启动的故障讯息不存储于故障履历",
                                           "1:自动复归再启动的故障讯息存储于故障履历"};

// Gates row 1302 alone. Row 1314 has a gate of its own because it sets a separate limit for each
// drive variant.
constexpr FirmwareGate kFrom1421 = From(1.421f);
// The first test is for variant 0 drives and the second for variant 1, whose firmware is numbered
// on a different scale: 1.421 and 0.822 are the two starting versions. The string is the answer
// when the row is not available.
constexpr FirmwareGate kGate1314{FwFrom(1.421f), FwFrom(0.822f), kStrRetained};

// Controls are bound by the id given, not by position: row 1308 uses 1005 and row 1309 uses 1004.
// Row 1308 is the only one here with a step hook.
constexpr RowSpec kRows1301[] = {
    Shown(1300, 1071, ReadOnlyAt::AfterLinkTest),
    Shown(1301, 1072, ReadOnlyAt::AfterLinkTest),
    Late(ComboRow(1302, 1007, kClearRunTime)).Fw(kFrom1421),
    Shown(1303, 1073, ReadOnlyAt::AfterLinkTest).Caption("0~23"),
    Shown(1304, 1074, ReadOnlyAt::AfterLinkTest).Caption("0~65535"),
    ComboRow(1305, 1002, kTimeBases),
    ComboRow(1306, 1003, kParamLocks),
    Password(1307, 1075),
    Late(ComboRow(1308, 1005, kInitialisations))
        .Map(kInitialisationValues, 16, 1)
        .Hooks({.step = page_hooks::Step1308}),
    Late(ComboRow(1309, 1004, kClearFaults)),
};

// ---- Group 13, page 2: 13-10 to 13-15, fault records 13-21 to 13-24 ----

constexpr RowSpec kRows1302[] = {
    Password(1310, 1077),
    Shown(1311, 1071, ReadOnlyAt::AfterLinkTest).Caption("0.00~9.99"),
    Shown(1312, 1072, ReadOnlyAt::AfterLinkTest).Caption("0~255"),
    Shown(1313, 1073, ReadOnlyAt::AfterLinkTest).Caption("0.00~9.99"),
    ComboRow(1314, 1002, kFaultRecording).Fw(kGate1314),
    Shown(1315, 1074, ReadOnlyAt::AfterLinkTest).Caption("0~20"),
    Record(1321, 1075),
    Record(1322, 1076),
    Record(1323, 1040),
    Record(1324, 1078),
};

// ---- Group 13, pages 3 to 5: fault records ----

constexpr RowSpec kRows1303[] = {
    Record(1325, 1071), Record(1326, 1072), Record(1327, 1073), Record(1328, 1074), Record(1329, 1075),
    Record(1330, 1076), Record(1331, 1077), Record(1332, 1078), Record(1333, 1079), Record(1334, 1080),
};
constexpr RowSpec kRows1304[] = {
    Record(1335, 1071), Record(1336, 1072), Record(1337, 1073), Record(1338, 1074), Record(1339, 1075),
    Record(1340, 1076), Record(1341, 1077), Record(1342, 1078), Record(1343, 1079), Record(1344, 1080),
};
// The last six records, up to 13-50, so this page is shorter than the two before it.
constexpr RowSpec kRows1305[] = {
    Record(1345, 1071), Record(1346, 1072), Record(1347, 1073),
    Record(1348, 1074), Record(1349, 1075), Record(1350, 1076),
};

// Works on its own copy of the page and sets the hook that runs after the fill. Row 1224 reserves
// control 1060 with an empty description list, so the mode name has to come from this hook.
constexpr PageTable WithModeName(PageTable page) {
    page.hooks.afterFill = page_hooks::FillModeName;
    return page;
}

}  // namespace

// The last number before the rows is how many rows the group's earlier pages hold, not a parameter
// number: page 3 passes 20 although its first row is 12-25. Adding or removing a row on one page
// therefore affects the number of every later page in the group.
const PageTable kPara12Page1 = PageOf("CPara12Page1", 5812, 12, 0, kRows1201);
// Wrapped because this page holds row 1224, which has the place for the mode name.
const PageTable kPara12Page2 = WithModeName(PageOf("CPara12Page2", 5813, 12, 10, kRows1202));
const PageTable kPara12Page3 = PageOf("CPara12Page3", 5814, 12, 20, kRows1203);
const PageTable kPara12Page4 = PageOf("CPara12Page4", 5815, 12, 30, kRows1204);
const PageTable kPara12Page5 = PageOf("CPara12Page5", 5816, 12, 40, kRows1205);
const PageTable kPara12Page6 = PageOf("CPara12Page6", 5817, 12, 50, kRows1206);
// The page ids are no unbroken run, 5817 being followed by 30724, so each is written out and not
// computed.
const PageTable kPara12Page7 = PageOf("CPara12Page7", 30724, 12, 60, kRows1207);
// Each group 13 page goes through ByNumber and no group 12 page does, so a page added to group 13
// needs the wrapper too.
const PageTable kPara13Page1 = ByNumber(PageOf("CPara13Page1", 5818, 13, 0, kRows1301));
const PageTable kPara13Page2 = ByNumber(PageOf("CPara13Page2", 30727, 13, 10, kRows1302));
const PageTable kPara13Page3 = ByNumber(PageOf("CPara13Page3", 202, 13, 20, kRows1303));
const PageTable kPara13Page4 = ByNumber(PageOf("CPara13Page4", 30732, 13, 30, kRows1304));
const PageTable kPara13Page5 = ByNumber(PageOf("CPara13Page5", 200, 13, 40, kRows1305));

}  // namespace q730
