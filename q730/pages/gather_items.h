// Builders of the gathered texts of the Q730 group tables: one line a
// position, by the form the transmit gives the text.
#pragma once

#include <array>

#include "shared/pages/group_table.h"

namespace q730::gather {

constexpr GatherItem Sel(int position, int tab, int control) {
    return {position, tab, GatherForm::Selection, {control}};
}
constexpr GatherItem Fix(int position, int tab, int control, int decimals) {
    return {position, tab, GatherForm::Fixed, {control}, decimals};
}
// The text as the page holds it (a page's check has just put it in its form).
constexpr GatherItem Typed(int position, int tab, int control) {
    return {position, tab, GatherForm::Typed, {control}};
}
constexpr GatherItem Whole(int position, int tab, int control) {
    return {position, tab, GatherForm::Whole, {control}};
}
constexpr GatherItem Code(int position, int tab, int control) {
    return {position, tab, GatherForm::Code, {control}};
}
// The selections of 0/1 lists read as a binary number.
constexpr GatherItem Bits(int position, int tab, std::array<int, 5> controls) {
    return {position, tab, GatherForm::Digits, controls};
}

}  // namespace q730::gather
