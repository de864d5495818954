// The rules of the Q730 pages that are not data: the hooks that their tables
// name. Each says which parameter it serves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/pages/para_page_core.h"

namespace q730::page_hooks {

// 00-00: after its write the main frame's control mode is the index written.
void StoreControlMode(RowCall& call, int64_t value);
// 00-01: written only while the drive's 00-02 and 11-00 are both 0 (after the model question).
bool Check0001(RowCall& call);
// 01-00: hexadecimal digits, not one of the reserved values 0x10 to 0xFE; sent as typed.
bool Step0100(RowCall& call);
// 01-12, 01-13: written only while the drive's 01-00 (read at the press) is 0x0F or 0xFF.
bool NeedUserCurve(RowCall& call);

// Row-write ranges that follow the firmware version and the model variant.
RangeChoice Range0102(const PageCall& call, bool rowWrite);
RangeChoice Range0112(const PageCall& call, bool rowWrite);
RangeChoice Range0206(const PageCall& call, bool rowWrite);
// 02-09: its range, format and scaling change inside the firmware window
// above 1.13 and below 1.16 of model variant 0.
RangeChoice Range0209(const PageCall& call, bool rowWrite);
std::optional<std::string> Commit0209(const PageCall& call, int row);
std::optional<int64_t> Convert0209(const PageCall& call, const std::string& text);
// 03-17, 03-18: refused, checked, forced or scaled by the firmware version.
bool Step0317(RowCall& call);
std::optional<int64_t> Convert0317(const PageCall& call, const std::string& text);
// 03-31: its range follows the 03-30 setting (the pulse input type).
RangeChoice Range0331(const PageCall& call, bool rowWrite);
// 03-41: 0 to 150, or 0 to 300 from firmware 1.493 and on model variant 1.
RangeChoice Range0341(const PageCall& call, bool rowWrite);
// 03-30 (second page of group 03): its value, and every new selection, is
// the main frame's 03-30 setting at once.
void Fill0330(PageCall& call);
void Select0330(PageCall& call, int control);

}  // namespace q730::page_hooks
