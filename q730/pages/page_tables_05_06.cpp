// The multi-speed pages of group 05 and the automatic-program pages of group
// 06: step frequencies whose text and range follow the project's
// high-frequency flag and whose register follows the drive's 01-02, step
// times in tenths, and the step directions.
#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"
#include "q730/pages/page_tables_05_13.h"

namespace q730 {

using namespace q730_rows;

namespace {

// The captions beside the frequency rows, in row order.
constexpr int kFrequencyCaptions[] = {1019, 1020, 1021, 1022, 1065, 1066, 1081, 1059, 1063};

// A step frequency: written with the drive's 01-02 read just before (a failed
// read shows the drive's error).
constexpr RowSpec StepFrequency(int code, int control, int captionId) {
    return Frequency(code, control).Eps(4).Refresh0102().Caption(nullptr, captionId);
}

// ---- Group 05: multi-speed ----

// 05-02 to 05-16 need firmware 1.33 on model variant 0, 0.06 on variant 1.
constexpr FirmwareGate kMultiSpeedFirmware{FwFrom(1.33f), FwFrom(0.06f), kStrRetained};

constexpr RowSpec MultiSpeed(int code, int control, int captionId) {
    return StepFrequency(code, control, captionId).Fw(kMultiSpeedFirmware);
}
// An acceleration or deceleration time of a step: 0.1 to 6000.0 s, refused while the drive runs.
constexpr RowSpec StepTime05(int code, int control) {
    return WhileStopped(Decimal(code, control, "0.1", "6000.0", 4)).Caption("0.1~6000.0");
}

constexpr const char* kTimeSource[] = {"0:段速加减速时间由加减速时间1~4设定", "1:段速加减速时间独立设定"};

constexpr RowSpec kRows0501[] = {
    WhileStopped(ComboRow(500, 1002, kTimeSource)), StepFrequency(501, 1071, kFrequencyCaptions[0]),
    MultiSpeed(502, 1072, kFrequencyCaptions[1]),   MultiSpeed(503, 1073, kFrequencyCaptions[2]),
    MultiSpeed(504, 1074, kFrequencyCaptions[3]),   MultiSpeed(505, 1075, kFrequencyCaptions[4]),
    MultiSpeed(506, 1076, kFrequencyCaptions[5]),   MultiSpeed(507, 1077, kFrequencyCaptions[6]),
    MultiSpeed(508, 1078, kFrequencyCaptions[7]),   MultiSpeed(509, 1079, kFrequencyCaptions[8]),
};

constexpr RowSpec kRows0502[] = {
    MultiSpeed(510, 1071, kFrequencyCaptions[0]),
    MultiSpeed(511, 1072, kFrequencyCaptions[1]),
    MultiSpeed(512, 1073, kFrequencyCaptions[2]),
    MultiSpeed(513, 1074, kFrequencyCaptions[3]),
    MultiSpeed(514, 1075, kFrequencyCaptions[4]),
    MultiSpeed(515, 1076, kFrequencyCaptions[5]),
    MultiSpeed(516, 1077, kFrequencyCaptions[6]),
    StepTime05(517, 1078),
    StepTime05(518, 1079),
    StepTime05(519, 1080),
};

constexpr RowSpec kRows0503[] = {
    StepTime05(520, 1071), StepTime05(521, 1072), StepTime05(522, 1073), StepTime05(523, 1074),
    StepTime05(524, 1075), StepTime05(525, 1076), StepTime05(526, 1077), StepTime05(527, 1078),
    StepTime05(528, 1079), StepTime05(529, 1080),
};
constexpr RowSpec kRows0504[] = {
    StepTime05(530, 1071), StepTime05(531, 1072), StepTime05(532, 1073), StepTime05(533, 1074),
    StepTime05(534, 1075), StepTime05(535, 1076), StepTime05(536, 1077), StepTime05(537, 1078),
    StepTime05(538, 1079), StepTime05(539, 1080),
};
constexpr RowSpec kRows0505[] = {
    StepTime05(540, 1071), StepTime05(541, 1072), StepTime05(542, 1073),
    StepTime05(543, 1074), StepTime05(544, 1075), StepTime05(545, 1076),
    StepTime05(546, 1077), StepTime05(547, 1078), StepTime05(548, 1079),
};

// ---- Group 06: automatic program ----

// Rows of group 06 are written under V/F and SLV only; PMSLV refuses them
// before any range test.
constexpr RowSpec Program(RowSpec row) {
    return row.Mode(kModeVfSlv);
}
// A program step frequency: the drive's frequency limits (00-12, 00-13) are
// read first, only so that a failed read stops the write with its error.
constexpr RowSpec ProgramFrequency(int code, int control, int captionId) {
    return StepFrequency(code, control, captionId).Reads({.reg = 0x000C, .reg2 = 0x000D});
}
// A step time: 0.0 to 6000.0 s.
constexpr RowSpec StepTime06(int code, int control) {
    return Program(Decimal(code, control, "0.0", "6000.0", 4)).Caption("0.0~6000.0");
}
constexpr const char* kDirections[] = {"0: 停止", "1: 正转", "2: 反转"};
constexpr RowSpec Direction(int code, int control) {
    return Program(WhileStopped(ComboRow(code, control, kDirections)));
}

constexpr const char* kProgramModes[] = {
    "0: 自动程序运转无效 ",
    "1: 单一周期,停止后由停止前的速度继续运转 ",
    "2: 连续循环周期,停止后由停止前的速度继续运转 ",
    "3: 单一周期结束,以最后一段速继续运转,停止后由停止前的速度继续运转",
    "4: 单一周期,停止后会从第一段速起开始运转",
    "5: 连续循环周期,停止后会从第一段速起开始运转",
    "6: 单一周期结束,以最后一段速继续运转,停止后会从第一段速起开始运转 ",
};

constexpr RowSpec kRows0601[] = {
    Program(WhileStopped(ComboRow(600, 1002, kProgramModes))),
    ProgramFrequency(601, 1071, kFrequencyCaptions[0]),
    ProgramFrequency(602, 1072, kFrequencyCaptions[1]),
    ProgramFrequency(603, 1073, kFrequencyCaptions[2]),
    ProgramFrequency(604, 1074, kFrequencyCaptions[3]),
    ProgramFrequency(605, 1075, kFrequencyCaptions[4]),
    ProgramFrequency(606, 1076, kFrequencyCaptions[5]),
    ProgramFrequency(607, 1077, kFrequencyCaptions[6]),
    ProgramFrequency(608, 1078, kFrequencyCaptions[7]),
    ProgramFrequency(609, 1079, kFrequencyCaptions[8]),
};

constexpr RowSpec kRows0602[] = {
    ProgramFrequency(610, 1071, kFrequencyCaptions[0]),
    ProgramFrequency(611, 1072, kFrequencyCaptions[1]),
    ProgramFrequency(612, 1073, kFrequencyCaptions[2]),
    ProgramFrequency(613, 1074, kFrequencyCaptions[3]),
    ProgramFrequency(614, 1075, kFrequencyCaptions[4]),
    ProgramFrequency(615, 1076, kFrequencyCaptions[5]),
    StepTime06(616, 1077),
    StepTime06(617, 1078),
    StepTime06(618, 1079),
    StepTime06(619, 1080),
};

constexpr RowSpec kRows0603[] = {
    StepTime06(620, 1071), StepTime06(621, 1072), StepTime06(622, 1073), StepTime06(623, 1074),
    StepTime06(624, 1075), StepTime06(625, 1076), StepTime06(626, 1077), StepTime06(627, 1078),
    StepTime06(628, 1079), StepTime06(629, 1080),
};

// The direction lists of a page, in row order.
constexpr int kDirectionLists[] = {1002, 1003, 1004, 1005, 1006, 1007, 1009, 1023};

constexpr RowSpec kRows0604[] = {
    StepTime06(630, 1071),
    StepTime06(631, 1072),
    Direction(632, kDirectionLists[0]),
    Direction(633, kDirectionLists[1]),
    Direction(634, kDirectionLists[2]),
    Direction(635, kDirectionLists[3]),
    Direction(636, kDirectionLists[4]),
    Direction(637, kDirectionLists[5]),
    Direction(638, kDirectionLists[6]),
    Direction(639, kDirectionLists[7]),
};

constexpr RowSpec kRows0605[] = {
    Direction(640, kDirectionLists[0]), Direction(641, kDirectionLists[1]),
    Direction(642, kDirectionLists[2]), Direction(643, kDirectionLists[3]),
    Direction(644, kDirectionLists[4]), Direction(645, kDirectionLists[5]),
    Direction(646, kDirectionLists[6]), Direction(647, kDirectionLists[7]),
};

// A page that reads neither the run state nor the firmware: its rows are
// written while the drive runs.
constexpr PageTable IgnoresRunState(PageTable page) {
    page.readsRunState = false;
    return page;
}

}  // namespace

const PageTable kPara05Page1 = PageOf("CPara05Page1", 5788, 5, 0, kRows0501);
const PageTable kPara05Page2 = PageOf("CPara05Page2", 5789, 5, 10, kRows0502);
const PageTable kPara05Page3 = SkipsFirmwareRead(PageOf("CPara05Page3", 5790, 5, 20, kRows0503));
const PageTable kPara05Page4 = SkipsFirmwareRead(PageOf("CPara05Page4", 5791, 5, 30, kRows0504));
const PageTable kPara05Page5 = SkipsFirmwareRead(PageOf("CPara05Page5", 30728, 5, 40, kRows0505));

const PageTable kPara06Page1 =
    ReadsControlMode(SkipsFirmwareRead(PageOf("CPara06Page1", 5792, 6, 0, kRows0601)));
const PageTable kPara06Page2 =
    ReadsControlMode(IgnoresRunState(SkipsFirmwareRead(PageOf("CPara06Page2", 5793, 6, 10, kRows0602))));
const PageTable kPara06Page3 =
    ReadsControlMode(IgnoresRunState(SkipsFirmwareRead(PageOf("CPara06Page3", 5794, 6, 20, kRows0603))));
const PageTable kPara06Page4 =
    ReadsControlMode(SkipsFirmwareRead(PageOf("CPara06Page4", 5795, 6, 30, kRows0604)));
const PageTable kPara06Page5 =
    ReadsControlMode(SkipsFirmwareRead(PageOf("CPara06Page5", 5796, 6, 40, kRows0605)));

}  // namespace q730
