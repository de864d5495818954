// The rules of the Q730 pages of group 11 that are not data: ranges that
// follow the firmware or the project's model code, and the scale of 11-37.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/pages/para_page_core.h"

namespace q730::page_hooks {

// 11-31: 1 to 16 from firmware 1.41; below it 2 to 16, refused with the range named.
RangeChoice Range1131(const PageCall& call, bool rowWrite);
// 11-37: by firmware on a row write (0.0~400.0 in hundredths below 1.49, in
// tenths below 1.5, from 1.5 by the resolution flag); by the flag otherwise.
RangeChoice Range1137(const PageCall& call, bool rowWrite);
// 11-37 from firmware 1.5: the drive's 01-02 is read first (it decides the scale).
bool Refresh0102For1137(RowCall& call);
std::optional<int64_t> Convert1137(const PageCall& call, const std::string& text);
// 11-38, 11-39: by voltage class; a model code outside the low class takes the high range.
RangeChoice Range1138(const PageCall& call, bool rowWrite);
RangeChoice Range1139(const PageCall& call, bool rowWrite);
// 11-59: 0.00 to 2.50 from firmware 1.421, else 0.01 to 2.50 with the range named (row write only).
RangeChoice Range1159(const PageCall& call, bool rowWrite);
// 11-65: 200 to 400 for model codes below 33, else 400 to 800.
RangeChoice Range1165(const PageCall& call, bool rowWrite);

}  // namespace q730::page_hooks
