// The rules of the R640 pages that are not data: run-source and partner reads
// of group 00, the curve of group 01, the ranges that follow the model code
// and the firmware version, the 02-00 / 02-01 order.
#pragma once

#include "r640/document/model_table.h"
#include "shared/pages/para_page_core.h"

namespace r640 {


namespace page_hooks {

// A list row's text: its position; a list without one is refused.
bool FormSelection(RowCall& call);

// Group 00, first page of either family: the run source of the station, the
// partner reads, then the list's value.
bool Step00A(RowCall& call);
bool Step00B(RowCall& call);
// 00-05 / 00-06 read their partner once more just before the write.
bool Recheck00A(RowCall& call);
bool Recheck00B(RowCall& call);
// An addressed write of 00-02 (first family) sets the run source and 00-01's list.
void After0002A(RowCall& call, int64_t value);
// The first family's 00-01 list is open only while the run source is the keypad.
void Fill00A(PageCall& call);

// Group 01.
RangeChoice Range0101(const PageCall& call, bool rowWrite);
RangeChoice Range0102(const PageCall& call, bool rowWrite);
RangeChoice RangeCurve(const PageCall& call, bool rowWrite);
RangeChoice RangeCurve0106(const PageCall& call, bool rowWrite);
bool CurveOrder(RowCall& call);

// Group 02.
RangeChoice Range0200(const PageCall& call, bool rowWrite);
RangeChoice Range0201(const PageCall& call, bool rowWrite);
RangeChoice Range0204(const PageCall& call, bool rowWrite);
RangeChoice Range0205(const PageCall& call, bool rowWrite);
bool Order0200(RowCall& call);
bool Order0201(RowCall& call);

// Groups 03 and 04.
RangeChoice Range0308(const PageCall& call, bool rowWrite);
RangeChoice Range0320(const PageCall& call, bool rowWrite);
RangeChoice Range0401(const PageCall& call, bool rowWrite);

// Groups 05 to 13 (page_hooks_05_13.cpp).
RangeChoice Range0707(const PageCall& call, bool rowWrite);
RangeChoice Range0804(const PageCall& call, bool rowWrite);
RangeChoice Range0908(const PageCall& call, bool rowWrite);
// 10-00 / 10-01: the drive's other one is read; an equal value is refused.
bool Step1000A(RowCall& call);
bool Step1000B(RowCall& call);
RangeChoice Range1114(const PageCall& call, bool rowWrite);
// 12-05 shows "----" whatever the project holds.
std::string Dashes(const PageCall& call, const std::string& stored);
// 13-08: the reset code of the item ("0000" for none); no item, no write and no commit.
bool Step1308(RowCall& call);
std::optional<std::string> Commit1308(const PageCall& call, int row);

}  // namespace page_hooks

}  // namespace r640
