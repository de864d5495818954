#include "shared/link/deciding_reads.h"

#include "shared/base/decimal_text.h"
#include "shared/base/string_table.h"
#include "shared/base/unwritten_codes.h"

std::string RefusedWriteText() {
    return LoadString(kStrWriteUnproven);
}

std::string StoppedWriteText(const std::string& error, std::span<const std::string> wentOut) {
    if (wentOut.empty() || error != RefusedWriteText()) return error;
    return FillText(LoadString(kStrWriteStoppedPartWay), {JoinCodes(wentOut, CodeList::WentOut)});
}
