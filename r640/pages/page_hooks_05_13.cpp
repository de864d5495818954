// The rules of the R640 pages of groups 05 to 13 that are not data.
#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "r640/document/param_types.h"
#include "r640/pages/page_hooks.h"
#include "r640/pages/page_seams.h"
#include "r640/pages/page_strings.h"

namespace r640 {

namespace page_hooks {

namespace {

// The drive code of a second-family model code; -1 for the first family.
int SecondFamilyCode(int modelCode) {
    return modelCode > kFirstFamilyLastCode ? modelCode - kSecondFamilyOffset : -1;
}

}  // namespace

// 07-07: 0~20 for the first family and the small second-family drives, else 0~100.
RangeChoice Range0707(const PageCall& call, bool) {
    constexpr int kSmall[] = {101, 201, 202, 203, 401, 402, 403, 1102, 1105, 1202, 1205, 1207};
    const int code = SecondFamilyCode(call.Facts().modelCode);
    const bool small = code < 0 || std::find(std::begin(kSmall), std::end(kSmall), code) != std::end(kSmall);
    return {RangeChoice::Kind::Check, WholeRange("0", small ? "20" : "100")};
}

// 08-04 by the voltage class: 700.0~780.0 for the 400 V class, else 350.0~390.0.
RangeChoice Range0804(const PageCall& call, bool) {
    const bool high = ModelClassOf(call.Facts().modelCode) == 400;
    return {RangeChoice::Kind::Check, high ? Range("700.0", "780.0") : Range("350.0", "390.0")};
}

// 09-08: from 1 on the first family, from 0 on the second.
RangeChoice Range0908(const PageCall& call, bool) {
    return {RangeChoice::Kind::Check,
            WholeRange(SecondFamilyCode(call.Facts().modelCode) < 0 ? "1" : "0", "20")};
}

// 11-14 by the model class: 300.0~400.0 for the small models, else 600.0~800.0.
RangeChoice Range1114(const PageCall& call, bool) {
    const bool small = ModelClassOf(call.Facts().modelCode) == 100;
    return {RangeChoice::Kind::Check, small ? Range("300.0", "400.0") : Range("600.0", "800.0")};
}

namespace {

// The drive's other one of 10-00 and 10-01 is read just before the write: the
// rule holds against the drive, not the page. A read failure has been shown.
bool Step1000(RowCall& call, bool firstFamily) {
    if (!FormSelection(call)) return false;
    const int other = 0x0A00 + (call.spec->code == 1000 ? 1 : 0);
    int value = 0;
    if (!R640DriveOf(call.drive).ReadParamText(call.station, other, value, firstFamily)) return false;
    if (std::to_string(value) == call.wire) return call.Refuse(kStrSame1000);
    return true;
}

}  // namespace

bool Step1000A(RowCall& call) {
    return Step1000(call, true);
}

bool Step1000B(RowCall& call) {
    return Step1000(call, false);
}

std::string Dashes(const PageCall&, const std::string&) {
    return "----";
}

namespace {

// The reset codes of the 13-08 items, in item order.
constexpr const char* kResetCodes[] = {"0000", "1150", "1160"};

const char* ResetCodeOf(const PageCall& call, int control) {
    const int selection = call.page.Values().Selection(control);
    if (selection < 0 || selection >= static_cast<int>(std::size(kResetCodes))) return nullptr;
    return kResetCodes[selection];
}

}  // namespace

bool Step1308(RowCall& call) {
    const char* code = ResetCodeOf(call, call.spec->Control());
    if (!code) return call.Refuse(kStrNoSelection, std::string());
    call.value = std::atoi(code);
    call.sent = call.wire = code;
    return true;
}

std::optional<std::string> Commit1308(const PageCall& call, int row) {
    const char* code = ResetCodeOf(call, call.page.Row(row).Control());
    if (!code) return std::nullopt;
    return std::string(code);
}

}  // namespace page_hooks

}  // namespace r640
