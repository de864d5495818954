// The rules of the Q730 pages of groups 05 to 13 that are not data: the hooks
// that their tables name. Each says which parameter it serves.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/pages/para_page_core.h"

namespace q730::page_hooks {

// A fault record: its code followed by ":" and the fault's name; "--" alone.
std::string FaultRecordText(const PageCall& call, const std::string& stored);
// A secret shown masked: the page never shows what the project holds.
std::string NothingShown(const PageCall& call, const std::string& stored);
// 12-24: static 1060 names the control mode of the stored value.
void FillModeName(PageCall& call);
// 13-08: the items the firmware offers; item 0 and item 1 are never written.
bool Step1308(RowCall& call);

// 07-08, 07-16: 0 to 100.00 above firmware 1.13, else 0 to 10.00 (61914); 07-08 from 1.51 always 0 to 100.00.
RangeChoice Range0708(const PageCall& call, bool rowWrite);
RangeChoice Range0716(const PageCall& call, bool rowWrite);
// 07-13: by voltage class, 150~300 / 300~600 above firmware 1.12, else 150~210 / 300~420 (61914).
RangeChoice Range0713(const PageCall& call, bool rowWrite);
// 08-01: 20 to 200 on model variant 0 from firmware 1.41, else 30 to 200 (61914).
RangeChoice Range0801(const PageCall& call, bool rowWrite);
// 08-03 from firmware 1.49: written in V/F only.
bool Mode0803(RowCall& call);
// 10-02: refused while the drive runs on model variant 1, or below firmware 1.15.
bool RunningRule1002(RowCall& call);
// 10-17, 10-19: 0 to 180.00 below firmware 1.421; from it the frequency rule,
// with the drive's 01-02 read first and deciding the scale.
RangeChoice Range1017(const PageCall& call, bool rowWrite);
bool Refresh0102From1421(RowCall& call);
std::optional<int64_t> Convert1017(const PageCall& call, const std::string& text);
// 10-22: the drive's 01-02 is read after the firmware gate.
bool Refresh0102Always(RowCall& call);
// 10-39: bounds by model variant and firmware; scaled by 10 only on model
// variant 0 from firmware 1.421 with the drive's 01-02 above 3000.
RangeChoice Range1039(const PageCall& call, bool rowWrite);
bool Refresh0102For1039(RowCall& call);
std::optional<int64_t> Convert1039(const PageCall& call, const std::string& text);
// 10-41: model variant 0 in the windows 1.404 to 1.421 and 1.493 to 1.496 only.
bool Gate1041(RowCall& call);
// 10-46: its decimals are 10-34's, as typed on the fourth tab (the caption,
// the filter and OK) or as read from the drive (the row write, which bounds,
// formats and scales by the count read).
int Decimals1046(const PageCall& call);
RangeChoice Range1046(const PageCall& call, bool rowWrite);
bool Step1046(RowCall& call);
std::optional<int64_t> Convert1046(const PageCall& call, const std::string& text);

}  // namespace q730::page_hooks
