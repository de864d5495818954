/*
 * Turns a word of a sampled block into a number and its text. ReadTrendItem takes the item
 * FindTrendItem found, asks TrendItemDecimals for the decimals, and feeds one integer count to
 * both the division and ScaledWordText, so value and text show the same digits.
 */
#include "shared/trend/trend_items.h"

#include <string>

namespace {

constexpr double kPowers[] = {1.0, 10.0, 100.0, 1000.0};

}  // namespace

const TrendItem* FindTrendItem(std::span<const TrendItem> items, const std::string& text) {
    for (const TrendItem& item : items) {
        if (item.text == text) return &item;
    }
    return nullptr;
}

int TrendItemDecimals(const TrendItem& item, int frequencySetting) {
    if (item.rule == TrendScaleRule::Frequency) return frequencySetting > 3000 ? 1 : 2;
    // Kept within 0 to 3 because ReadTrendItem indexes kPowers with the result.
    return item.decimals < 0 ? 0 : (item.decimals > 3 ? 3 : item.decimals);
}

std::string ScaledWordText(unsigned word, int decimals) {
    std::string digits = std::to_string(word);
    if (decimals <= 0) return digits;
    const size_t d = static_cast<size_t>(decimals);
    // Pads until a digit stands before the point: (5, 2) becomes "005", then "0.05".
    if (digits.size() <= d) digits.insert(0, d + 1 - digits.size(), '0');
    digits.insert(digits.size() - d, 1, '.');
    return digits;
}

TrendReading ReadTrendItem(const TrendItem* item, const TrendBlock& block) {
    TrendReading reading;
    if (!item || item->kind == TrendItemKind::None) return reading;
    if (item->kind == TrendItemKind::Zero) {
        reading.text = "0.0";
        reading.counts = true;
        return reading;
    }
    if (item->word < 0 || static_cast<size_t>(item->word) >= block.words.size()) return reading;
    const unsigned word = block.words[static_cast<size_t>(item->word)];
    // Computed wider than the 16-bit word, so 65535 doubles to 131070 without wrapping.
    const unsigned steps = item->rule == TrendScaleRule::Doubled ? 2 * word : word;
    const int decimals = TrendItemDecimals(*item, block.frequencySetting);
    reading.value = steps / kPowers[decimals];
    reading.text = ScaledWordText(steps, decimals);
    reading.counts = item->kind != TrendItemKind::WordUntracked;
    return reading;
}
