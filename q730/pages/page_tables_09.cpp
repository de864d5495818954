// The pages of group 09 (communication). The six settings that define the
// link itself (09-00 to 09-05) are only shown: a write would cut the link.
#include <climits>

#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"
#include "q730/pages/page_tables_05_13.h"

namespace q730 {

using namespace q730_rows;

namespace {

constexpr RowSpec LinkSetting(RowSpec row) {
    return row.ShownOnly(ReadOnlyAt::BeforeLinkTest, kStrNotWrittenHere);
}

constexpr const char* kProtocols[] = {"0: MODBUS", "1: BacNET", "2: MetaSys", "3: PUMP并联通讯",
                                      "4: PROFIBUS"};
constexpr const char* kBaudRates[] = {"0: 1200", "1: 2400", "2: 4800", "3: 9600", "4: 19200", "5: 38400"};
constexpr const char* kStopBits[] = {"0: 1 停止位", "1: 2 停止位"};
constexpr const char* kParities[] = {"0: 无校验", "1: 偶校验", "2: 奇校验"};
constexpr const char* kDataBits[] = {"0: 8 位元资料", "1: 7 位元资料"};
constexpr const char* kFaultActions[] = {"0: 通信故障后依减速时间1减速停止", "1: 通信故障后自由运转停止",
                                         "2: 通信故障后依减速时间2减速停止", "3: 通信故障后继续运转"};

// 09-07: below firmware 1.43 the drive takes the actions 0 to 3 only.
constexpr RowValueGate kGates0907[] = {
    {4, INT_MAX, FwUnder(1.43f), FwUnder(1.43f), kStrRangeOfVersion, "0~3"}};

// 09-08 and 09-10: the exchange's range; typing keeps within it.
constexpr RowSpec Counted(int code, int control, int min, int max) {
    return Late(IntRow(code, control, min, max)).Filter(FilterKind::IntegerRange);
}
// 09-09: any whole number passes the exchange; the row write and OK take 5 to 65.
constexpr RowSpec ResponseDelay() {
    return Late(IntRow(909, 1074, 0, -1))
        .Filter(FilterKind::Integer)
        .Write(FixedRange(WholeRange("5", "65")))
        .Check(FixedRange(WholeRange("5", "65")));
}

constexpr RowSpec kRows0901[] = {
    LinkSetting(IntRow(900, 1071, 1, 31)).Caption("1~31"),
    LinkSetting(ComboRow(901, 1002, kProtocols)),
    LinkSetting(ComboRow(902, 1003, kBaudRates)),
    LinkSetting(ComboRow(903, 1004, kStopBits)),
    LinkSetting(ComboRow(904, 1005, kParities)),
    LinkSetting(ComboRow(905, 1006, kDataBits)),
    Late(Decimal(906, 1072, "0.0", "25.5", 4)),
    Late(ComboRow(907, 1007, kFaultActions)).Gates(kGates0907),
    Counted(908, 1073, 1, 20).Caption("1~20"),
    ResponseDelay().Caption("5~65"),
};

constexpr RowSpec kRows0902[] = {Counted(910, 1071, 1, 254).Caption("1~254")};

}  // namespace

const PageTable kPara09Page1 = PageOf("CPara09Page1", 5803, 9, 0, kRows0901);
const PageTable kPara09Page2 = NoFirmwareRead(PageOf("CPara09Page2", 199, 9, 10, kRows0902));

}  // namespace q730
