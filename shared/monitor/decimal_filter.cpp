/*
 * Delegates to FilterDecimal with a range from "0" to the caller's maximum and no minus sign.
 */
#include "shared/monitor/decimal_filter.h"

#include "shared/pages/input_filters.h"

std::string FilterMonitorDecimal(std::string_view oldText, std::string_view newText, const char* maximum,
                                 int decimals) {
    const RangeSpec range{"0", maximum, 0};
    return FilterDecimal(oldText, newText, &range, decimals, MinusRule::None);
}
