// The page tables of the Q730's parameter groups: one table per page
// class, each row as its page shows, checks, filters and writes it.
//
// A later page is: its table (page_tables_<GG>.cpp, declared here), hooks for
// the rules that are not data (page_hooks.h), its class line and factory line
// (ui/para_pages.h and .cpp), its tab in its group's table (group_tables.cpp:
// tab text, start rows, validation, gathered texts, gates), and its rows in
// the tests of tests/q730/pages.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "q730/pages/page_strings.h"
#include "shared/pages/page_table.h"

namespace q730 {

extern const PageTable kPara00Page1;
extern const PageTable kPara00Page2;
extern const PageTable kPara00Page3;
extern const PageTable kPara00Page4;
extern const PageTable kPara00Page5;
extern const PageTable kPara01Page1;
extern const PageTable kPara01Page2;
extern const PageTable kPara02Page1;
extern const PageTable kPara02Page2;
extern const PageTable kPara03Page1;
extern const PageTable kPara03Page2;
extern const PageTable kPara03Page3;
extern const PageTable kPara03Page4;
extern const PageTable kPara04Page1;
extern const PageTable kPara04Page2;
extern const PageTable kPara14Page1;
extern const PageTable kPara14Page2;
extern const PageTable kPara14Page3;
extern const PageTable kPara14Page4;
extern const PageTable kPara14Page5;
extern const PageTable kPara15Page1;
extern const PageTable kPara15Page2;
extern const PageTable kPara15Page3;
extern const PageTable kPara15Page4;
extern const PageTable kPara16Page1;
extern const PageTable kPara16Page2;
extern const PageTable kPara16Page3;
extern const PageTable kPara16Page4;
extern const PageTable kPara17Page1;
extern const PageTable kPara17Page2;
extern const PageTable kPara18Page1;
extern const PageTable kPara20Page1;
extern const PageTable kPara20Page2;
extern const PageTable kPara21Page1;
extern const PageTable kPara22Page1;
extern const PageTable kPara22Page2;
extern const PageTable kPara22Page3;
extern const PageTable kPara23Page1;
extern const PageTable kPara23Page2;
extern const PageTable kPara23Page3;
extern const PageTable kPara23Page4;
extern const PageTable kPara23Page5;
extern const PageTable kPara23Page6;
extern const PageTable kPara23Page7;
extern const PageTable kPara24Page1;
extern const PageTable kPara24Page2;

// The firmware bands of group 22 that its rows and its transmit share.
namespace page_hooks {
RangeChoice Range2204(const PageCall& call, bool rowWrite);
RangeChoice Range2205(const PageCall& call, bool rowWrite);
RangeChoice Range2206(const PageCall& call, bool rowWrite);
RangeChoice Range2210(const PageCall& call, bool rowWrite);
RangeChoice Range2211(const PageCall& call, bool rowWrite);
// The register value by the decimals the row write formed its text with
// (a whole number as it stands).
std::optional<int64_t> ConvertByText(const PageCall& call, const std::string& text);
// Group 23 in percentage mode: the dialog's 23-20 list as chosen now (the
// project's 23-20 before the pages fill; the drive state's without a page of it).
bool PercentMode(const PageCall& call);
}  // namespace page_hooks

// Rows of the usual Q730 kinds.
namespace q730_rows {

// Control-mode gates: written only under V/F, under V/F and SLV, only under SLV.
inline constexpr ModeGate kModeVf = Modes({0});
inline constexpr ModeGate kModeVfSlv = Modes({0, 2});
inline constexpr ModeGate kModeSlv = Modes({2});

// A one-, two- or three-decimal edit sent with epsilon 0.001 (3) or 0.0001 (4).
constexpr RowSpec Decimal(int code, int control, const char* low, const char* high, int epsilon = 3) {
    return DecimalRow(code, control, Range(low, high), epsilon);
}

// A decimal edit whose range follows the project's voltage class; a model of
// neither class is not checked by OK and refused by the row write.
constexpr RowSpec ClassDecimal(int code, int control, RangeSpec low, RangeSpec high, int captionId) {
    RowSpec row = DecimalRow(code, control, low, 3);
    return row.Write(ClassRange(low, high, NeitherClass::Refuse))
        .Check(ClassRange(low, high, NeitherClass::Unchecked))
        .Caption(nullptr, captionId);
}

// A frequency edit: "%.2f" up to 300.00, or "%.1f" up to 400.0 with the high-frequency flag.
constexpr RowSpec Frequency(int code, int control, int slackDigits = 6) {
    return FrequencyRow(code, control, Range("0.00", "300.00", int8_t(slackDigits)),
                        Range("0.0", "400.0", int8_t(slackDigits)), 3);
}

// A signed one-decimal edit of -100.0 to 100.0.
constexpr RowSpec Signed(int code, int control, int epsilon, MinusRule minus) {
    RowSpec row = DecimalRow(code, control, Range("-100.0", "100.0"), epsilon).Minus(minus);
    row.send = SendForm::Signed;
    return row;
}

// Refused while the drive runs, after the row's own checks.
constexpr RowSpec Late(RowSpec row) {
    return row.Run(Running::RefusedLate);
}
// A list, and a decimal edit sent with the epsilon 0.0001, both refused late while the drive runs.
constexpr RowSpec LateList(int code, int control, std::span<const char* const> items) {
    return Late(ComboRow(code, control, items));
}
constexpr RowSpec LateDecimal(int code, int control, const char* low, const char* high) {
    return Late(Decimal(code, control, low, high, 4));
}
// A whole number that the exchange takes as it is; typing, the row write and
// OK keep it within low..high. Refused late while the drive runs.
constexpr RowSpec Bounded(int code, int control, const char* low, const char* high) {
    return Late(IntRow(code, control, 0, -1))
        .Filter(FilterKind::Integer)
        .Write(FixedRange(WholeRange(low, high)))
        .Check(FixedRange(WholeRange(low, high)));
}
// A row that needs firmware `version` (61913 below it), on either model variant.
constexpr FirmwareGate From(float version) {
    return {FwFrom(version), FwFrom(version), kStrRetained};
}
// Rows from firmware 1.31 (on variant 0; any version on variant 1), 1.49 and 1.51.
inline constexpr FirmwareGate kFrom131{FwFrom(1.31f), kAnyVersion, kStrRetained};
inline constexpr FirmwareGate kFrom149 = From(1.49f);
inline constexpr FirmwareGate kFrom151 = From(1.51f);

// Lists several pages show alike.
inline constexpr const char* kBits[] = {"0", "1"};
inline constexpr const char* kOffOn[] = {"0: 无效", "1: 有效"};
inline constexpr const char* kDisableEnable[] = {"0: Disable", "1: Enable"};
inline constexpr const char* kPoles[] = {"2", "4", "6", "8"};

// A page of group GG (whose place in the document is GG, for groups 00 to 18)
// showing `rows` from group row `firstRow`. Every page reads the model code
// before the firmware version: the version's scale and the rows' firmware
// gates follow the model variant that the model code sets.
constexpr PageTable PageOf(const char* name, int dialogId, int group, int firstRow,
                           std::span<const RowSpec> rows) {
    PageTable page;
    page.modelCodeFirst = true;
    page.name = name;
    page.dialogId = dialogId;
    page.groupIndex = group;
    page.groupNumber = group;
    page.firstRow = firstRow;
    page.rows = rows;
    return page;
}

// The same page with its value entries found by parameter number.
constexpr PageTable ByNumber(PageTable page) {
    page.byNumber = true;
    return page;
}

// The same page without the firmware read of a row write.
constexpr PageTable NoFirmwareRead(PageTable page) {
    page.readsFirmware = false;
    return page;
}

// The same page reading the drive's control mode (and a register after it) at each row write.
constexpr PageTable ReadsControlMode(PageTable page, int extraRead = -1) {
    page.readsControlMode = true;
    page.extraRead = extraRead;
    return page;
}

}  // namespace q730_rows

}  // namespace q730
