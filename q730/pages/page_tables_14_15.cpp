// The pages of group 14 (PLC values the project keeps: edited, never written
// from a page) and group 15 (PLC results the drive reports: shown only).
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"

namespace q730 {

using namespace q730_rows;

namespace {

// A whole number of min..max that the row button never writes: it answers
// that the row is not written here (or that the program is not connected).
constexpr RowSpec Kept(int code, int control, int min, int max, const char* caption) {
    // Answer changes only what the button does. The row keeps the range and the typing of IntRow,
    // unlike the group 15 rows, which also pass through ShownOnly.
    RowSpec row = IntRow(code, control, min, max).Answer(ReadOnlyAt::AfterLinkTest, kStrNotWrittenHere);
    // With a minimum of 0 the filter chosen by IntRow stays. A minimum of 1, as From1 passes,
    // switches to the range filter. The result has to be assigned back, as the chained call
    // returns the changed row.
    if (min > 0) row = row.Filter(FilterKind::IntegerRange);
    return row.Caption(caption);
}
constexpr RowSpec To9999(int code, int control) {
    // Limit and caption are separate arguments and have to be changed together.
    return Kept(code, control, 0, 9999, "0~9999");
}
constexpr RowSpec To65535(int code, int control) {
    // 65535 is the largest value of an unsigned 16-bit register.
    return Kept(code, control, 0, 65535, "0~65535");
}
constexpr RowSpec From1(int code, int control) {
    // For values where 0 is not allowed. The minimum of 1 also takes the filter branch in Kept.
    return Kept(code, control, 1, 65535, "1~65535");
}
// A value the drive reports: shown in a disabled edit, never checked,
// committed or written.
constexpr RowSpec ShownAfterLinkTest(RowSpec row) {
    // Expects a finished row and keeps its range, form and caption. Filter comes last so that it
    // replaces the one set by IntRow, since nothing is typed here.
    return row.ShownOnly(ReadOnlyAt::AfterLinkTest, kStrNotWrittenHere).Filter(FilterKind::None);
}

// ---- Group 14 ----

constexpr RowSpec kRows1401[] = {
    To9999(1400, 1071), To9999(1401, 1072), To9999(1402, 1073), To9999(1403, 1074), To9999(1404, 1075),
    To9999(1405, 1076), To9999(1406, 1077), To9999(1407, 1078), To9999(1408, 1079), To9999(1409, 1080),
};
// The range changes in the middle of the page: up to 1415 the limit is 9999, from 1416 on it is
// 65535.
constexpr RowSpec kRows1402[] = {
    To9999(1410, 1071), To9999(1411, 1072),  To9999(1412, 1073),  To9999(1413, 1074),  To9999(1414, 1075),
    To9999(1415, 1076), To65535(1416, 1077), To65535(1417, 1078), To65535(1418, 1079), To65535(1419, 1080),
};
constexpr RowSpec kRows1403[] = {
    To65535(1420, 1071), To65535(1421, 1072), To65535(1422, 1073), To65535(1423, 1074), To65535(1424, 1075),
    To65535(1425, 1076), To65535(1426, 1077), To65535(1427, 1078), To65535(1428, 1079), To65535(1429, 1080),
};
// 1438 is the first row that excludes 0. The others follow at steps of three on the next page:
// 1441, 1444 and 1447.
constexpr RowSpec kRows1404[] = {
    To65535(1430, 1071), To65535(1431, 1072), To65535(1432, 1073), To65535(1433, 1074), To65535(1434, 1075),
    To65535(1435, 1076), To65535(1436, 1077), To65535(1437, 1078), From1(1438, 1079),   To65535(1439, 1080),
};
// Eight rows only; the group ends at 14-47.
constexpr RowSpec kRows1405[] = {
    To65535(1440, 1071), From1(1441, 1072),   To65535(1442, 1073), To65535(1443, 1074),
    From1(1444, 1075),   To65535(1445, 1076), To65535(1446, 1077), From1(1447, 1078),
};

// ---- Group 15 ----

constexpr RowSpec kRows1501[] = {
    ShownAfterLinkTest(To9999(1500, 1071)), ShownAfterLinkTest(To9999(1501, 1072)), ShownAfterLinkTest(To9999(1502, 1073)),
    ShownAfterLinkTest(To9999(1503, 1074)), ShownAfterLinkTest(To9999(1504, 1075)), ShownAfterLinkTest(To9999(1505, 1076)),
    ShownAfterLinkTest(To9999(1506, 1077)), ShownAfterLinkTest(To9999(1507, 1078)), ShownAfterLinkTest(To9999(1508, 1079)),
    ShownAfterLinkTest(To9999(1509, 1080)),
};
// Changes its limit at the same place as group 14: 1515 is the last row up to 9999 and 1516 the
// first up to 65535.
constexpr RowSpec kRows1502[] = {
    ShownAfterLinkTest(To9999(1510, 1071)),  ShownAfterLinkTest(To9999(1511, 1072)),  ShownAfterLinkTest(To9999(1512, 1073)),
    ShownAfterLinkTest(To9999(1513, 1074)),  ShownAfterLinkTest(To9999(1514, 1075)),  ShownAfterLinkTest(To9999(1515, 1076)),
    ShownAfterLinkTest(To65535(1516, 1077)), ShownAfterLinkTest(To65535(1517, 1078)), ShownAfterLinkTest(To65535(1518, 1079)),
    ShownAfterLinkTest(To65535(1519, 1080)),
};
constexpr RowSpec kRows1503[] = {
    ShownAfterLinkTest(To65535(1520, 1071)), ShownAfterLinkTest(To65535(1521, 1072)), ShownAfterLinkTest(To65535(1522, 1073)),
    ShownAfterLinkTest(To65535(1523, 1074)), ShownAfterLinkTest(To65535(1524, 1075)), ShownAfterLinkTest(To65535(1525, 1076)),
    ShownAfterLinkTest(To65535(1526, 1077)), ShownAfterLinkTest(To65535(1527, 1078)), ShownAfterLinkTest(To65535(1528, 1079)),
    ShownAfterLinkTest(To65535(1529, 1080)),
};
// The last three results; the group ends at 15-32.
constexpr RowSpec kRows1504[] = {
    ShownAfterLinkTest(To65535(1530, 1071)),
    ShownAfterLinkTest(To65535(1531, 1072)),
    ShownAfterLinkTest(To65535(1532, 1073)),
};

// The pages touch no drive: no reads before a (refused) row write.
constexpr PageTable Offline(PageTable page) {
    // Two separate reads are switched off, the run state here and the firmware version by
    // NoFirmwareRead. No row of groups 14 and 15 has a firmware gate or a hook that would need
    // either.
    page.readsRunState = false;
    return NoFirmwareRead(page);
}

}  // namespace

// The number before the rows again counts the rows on the group's earlier pages, which is ten for
// each full page.
constexpr PageTable kPara14Page1 = Offline(PageOf("CPara14Page1", 302, 14, 0, kRows1401));
constexpr PageTable kPara14Page2 = Offline(PageOf("CPara14Page2", 303, 14, 10, kRows1402));
constexpr PageTable kPara14Page3 = Offline(PageOf("CPara14Page3", 304, 14, 20, kRows1403));
constexpr PageTable kPara14Page4 = Offline(PageOf("CPara14Page4", 305, 14, 30, kRows1404));
constexpr PageTable kPara14Page5 = Offline(PageOf("CPara14Page5", 5819, 14, 40, kRows1405));
// In this group the page ids run downwards, from 5823 for page 1 to 5820 for page 4, so they must
// not be derived by counting up.
constexpr PageTable kPara15Page1 = Offline(PageOf("CPara15Page1", 5823, 15, 0, kRows1501));
constexpr PageTable kPara15Page2 = Offline(PageOf("CPara15Page2", 5822, 15, 10, kRows1502));
constexpr PageTable kPara15Page3 = Offline(PageOf("CPara15Page3", 5821, 15, 20, kRows1503));
constexpr PageTable kPara15Page4 = Offline(PageOf("CPara15Page4", 5820, 15, 30, kRows1504));

}  // namespace q730
