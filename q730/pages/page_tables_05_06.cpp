// The multi-speed pages of group 05 and the automatic-program pages of group
// 06: step frequencies whose text and range follow the project's
// high-frequency flag and whose register follows the drive's 01-02, step
// times in tenths, and the step directions.
#include <array>
#include <cstddef>

#include "q730/pages/page_strings.h"
#include "q730/pages/page_tables.h"
#include "q730/pages/page_tables_05_13.h"

namespace q730 {

using namespace q730_rows;

namespace {

// The captions beside the frequency rows, in row order.
constexpr int kFrequencyCaptions[] = {1019, 1020, 1021, 1022, 1065, 1066, 1081, 1059, 1063};
// The direction lists of a page, in row order.

// A run of N rows of one kind: parameters from `firstCode`, controls from
// `firstControl`, each row also told its place `index` + k (for its caption or list).
using RowMaker = RowSpec (*)(int code, int control, int index);
template <size_t N>
constexpr std::array<RowSpec, N> RunOf(RowMaker make, int firstCode, int firstControl, int index = 0) {
    std::array<RowSpec, N> rows{};
    for (size_t k = 0; k < N; ++k) rows[k] = make(firstCode + int(k), firstControl + int(k), index + int(k));
    return rows;
}
template <size_t A, size_t B>
constexpr std::array<RowSpec, A + B> Join(const std::array<RowSpec, A>& a, const std::array<RowSpec, B>& b) {
    std::array<RowSpec, A + B> rows{};
    for (size_t k = 0; k < A; ++k) rows[k] = a[k];
    for (size_t k = 0; k < B; ++k) rows[A + k] = b[k];
    return rows;
}

// A step frequency: written with the drive's 01-02 read just before (a failed
// read shows the drive's error).
constexpr RowSpec StepFrequency(int code, int control, int index) {
    return Frequency(code, control).Eps(4).Refresh0102().Caption(nullptr, kFrequencyCaptions[index]);
}

// ---- Group 05: multi-speed ----

// 05-02 to 05-16 need firmware 1.33 on model variant 0, 0.06 on variant 1.
constexpr RowSpec MultiSpeed(int code, int control, int index) {
    return StepFrequency(code, control, index).Fw({FwFrom(1.33f), FwFrom(0.06f), kStrRetained});
}
// An acceleration or deceleration time of a step: 0.1 to 6000.0 s, refused while the drive runs.
constexpr RowSpec StepTime05(int code, int control, int) {
    return Late(Decimal(code, control, "0.1", "6000.0", 4)).Caption("0.1~6000.0");
}

constexpr const char* kTimeSource[] = {"0:段速加减速时间由加减速时间1~4设定", "1:段速加减速时间独立设定"};

constexpr auto kRows0501 =
    Join(Join(std::array{Late(ComboRow(500, 1002, kTimeSource))}, RunOf<1>(StepFrequency, 501, 1071)),
         RunOf<8>(MultiSpeed, 502, 1072, 1));
constexpr auto kRows0502 = Join(RunOf<7>(MultiSpeed, 510, 1071), RunOf<3>(StepTime05, 517, 1078));
constexpr auto kRows0503 = RunOf<10>(StepTime05, 520, 1071);
constexpr auto kRows0504 = RunOf<10>(StepTime05, 530, 1071);
constexpr auto kRows0505 = RunOf<9>(StepTime05, 540, 1071);

// ---- Group 06: automatic program ----

// Rows of group 06 are written under V/F and SLV only; PMSLV refuses them
// before any range test.
constexpr RowSpec Program(RowSpec row) {
    return row.Mode(kModeVfSlv);
}
// A program step frequency: the drive's frequency limits (00-12, 00-13) are
// read first, only so that a failed read stops the write with its error.
constexpr RowSpec ProgramFrequency(int code, int control, int index) {
    return StepFrequency(code, control, index).Reads({.reg = 0x000C, .reg2 = 0x000D});
}
// A step time: 0.0 to 6000.0 s.
constexpr RowSpec StepTime06(int code, int control, int) {
    return Program(Decimal(code, control, "0.0", "6000.0", 4)).Caption("0.0~6000.0");
}
constexpr const char* kDirections[] = {"0: 停止", "1: 正转", "2: 反转"};
// A step direction, in the list of its place on the page.
constexpr RowSpec Direction(int code, int, int index) {
    return Program(Late(ComboRow(code, kDirectionLists[index], kDirections)));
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

constexpr auto kRows0601 = Join(std::array{Program(Late(ComboRow(600, 1002, kProgramModes)))},
                                RunOf<9>(ProgramFrequency, 601, 1071));
constexpr auto kRows0602 = Join(RunOf<6>(ProgramFrequency, 610, 1071), RunOf<4>(StepTime06, 616, 1077));
constexpr auto kRows0603 = RunOf<10>(StepTime06, 620, 1071);
constexpr auto kRows0604 = Join(RunOf<2>(StepTime06, 630, 1071), RunOf<8>(Direction, 632, 0));
constexpr auto kRows0605 = RunOf<8>(Direction, 640, 0);

// A page that reads neither the run state nor the firmware: its rows are
// written while the drive runs.
constexpr PageTable IgnoresRunState(PageTable page) {
    page.readsRunState = false;
    return page;
}

}  // namespace

const PageTable kPara05Page1 = PageOf("CPara05Page1", 5788, 5, 0, kRows0501);
const PageTable kPara05Page2 = PageOf("CPara05Page2", 5789, 5, 10, kRows0502);
const PageTable kPara05Page3 = NoFirmwareRead(PageOf("CPara05Page3", 5790, 5, 20, kRows0503));
const PageTable kPara05Page4 = NoFirmwareRead(PageOf("CPara05Page4", 5791, 5, 30, kRows0504));
const PageTable kPara05Page5 = NoFirmwareRead(PageOf("CPara05Page5", 30728, 5, 40, kRows0505));

const PageTable kPara06Page1 =
    ReadsControlMode(NoFirmwareRead(PageOf("CPara06Page1", 5792, 6, 0, kRows0601)));
const PageTable kPara06Page2 =
    ReadsControlMode(IgnoresRunState(NoFirmwareRead(PageOf("CPara06Page2", 5793, 6, 10, kRows0602))));
const PageTable kPara06Page3 =
    ReadsControlMode(IgnoresRunState(NoFirmwareRead(PageOf("CPara06Page3", 5794, 6, 20, kRows0603))));
const PageTable kPara06Page4 =
    ReadsControlMode(NoFirmwareRead(PageOf("CPara06Page4", 5795, 6, 30, kRows0604)));
const PageTable kPara06Page5 =
    ReadsControlMode(NoFirmwareRead(PageOf("CPara06Page5", 5796, 6, 40, kRows0605)));

}  // namespace q730
