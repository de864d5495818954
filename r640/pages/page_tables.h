// The R640 parameter pages as tables of the page engine: the pages of groups
// 00 to 04 with their rows, and the pages of groups 05 to 13 as far as the
// group dialog needs them (template, first entry). Rows are bound to the
// group's entries by position; the code of a row names its register.
#pragma once

#include "shared/pages/page_table.h"

namespace r640 {

// Groups 00 to 04.
extern const PageTable kPara00Page1A, kPara00Page2A, kPara00Page1B, kPara00Page2B, kPara00Page3B;
extern const PageTable kPara01Page1, kPara01Page2A, kPara01Page2B;
extern const PageTable kPara02Page1A, kPara02Page1B, kPara02Page2B;
extern const PageTable kPara03Page1, kPara03Page2A, kPara03Page2B;
extern const PageTable kPara04Page1, kPara04Page2;

// Groups 05 to 13: their rows come with their pages.
extern const PageTable kPara05Page1, kPara05Page2, kPara05Page3;
extern const PageTable kPara06Page1, kPara06Page2, kPara06Page3;
extern const PageTable kPara07Page1;
extern const PageTable kPara08Page1A, kPara08Page2A, kPara08Page1B, kPara08Page2B;
extern const PageTable kPara09Page1, kPara09Page2B;
extern const PageTable kPara10Page1A, kPara10Page1B, kPara10Page2, kPara10Page3;
extern const PageTable kPara11Page1, kPara11Page2A, kPara11Page2B;
extern const PageTable kPara12Page1;
extern const PageTable kPara13Page1;

namespace r640_rows {

// eps 0.001 of every decimal row.
inline constexpr int kEps = 3;
inline constexpr const char* kBit[] = {"0", "1"};

// A row refused while the drive runs.
constexpr RowSpec Stop(RowSpec row) {
    return row.Run(Running::RefusedEarly);
}
// A decimal edit checked by CheckValues and the row write alike.
constexpr RowSpec Dec(int code, int control, const char* low, const char* high) {
    return DecimalRow(code, control, Range(low, high), kEps);
}
constexpr int Number(const char* text) {
    int value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) value = value * 10 + (*text - '0');
    return value;
}
// An integer edit: the typed text stays within low..high (an empty text is
// left alone); a project value outside them is refused by CheckValues.
constexpr RowSpec Whole(int code, int control, const char* low, const char* high) {
    return IntRow(code, control, Number(low), Number(high))
        .Filter(FilterKind::IntegerRange)
        .Check(FixedRange(WholeRange(low, high)));
}
// A decimal row of the group 02 pages: the row write tests with a slack of 1e-5.
constexpr RowSpec Dec02(int code, int control, const char* low, const char* high) {
    return Dec(code, control, low, high).Write(FixedRange(Range(low, high, 5)));
}

// A page of group `group` showing the entries from `firstRow` on. Pages read
// the run state and not the firmware version unless they say otherwise.
struct PageOptions {
    bool readsFirmware = false;
    bool readsRunState = true;
    PageHooks hooks{};
};
constexpr PageTable R640Page(const char* name, int dialogId, int group, int firstRow,
                             std::span<const RowSpec> rows, std::span<const int> keypad,
                             PageOptions options = {}) {
    return {.name = name,
            .dialogId = dialogId,
            .groupIndex = group,
            .groupNumber = group,
            .firstRow = firstRow,
            .rows = rows,
            .readsRunState = options.readsRunState,
            .readsFirmware = options.readsFirmware,
            .keypadControls = keypad,
            .hooks = options.hooks};
}

}  // namespace r640_rows

}  // namespace r640
