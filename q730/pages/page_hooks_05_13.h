// The rules of the Q730 pages of groups 05 to 13 that are not data: the hooks
// that their tables name. Each says which parameter it serves.
#pragma once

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

}  // namespace q730::page_hooks
