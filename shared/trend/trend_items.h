// The items a trend curve can show: each takes one 16-bit word of the sampled
// register block and turns it into an engineering value and its text. The
// programs give their own tables; the chart finds an item by its text.
#pragma once

#include <span>
#include <string>
#include <vector>

enum class TrendItemKind {
    // Not shown: the value 0.0 with the text "0.0", counted in the extremes.
    Zero,
    // A word of the block.
    Word,
    // A word of the block that the extremes leave out.
    WordUntracked,
    // An item that has no value: 0.0, an empty text, extremes untouched.
    None,
};

// How a word becomes a value.
enum class TrendScaleRule {
    // word / 10^decimals, the text with that many decimals.
    Fixed,
    // A frequency: one decimal when the drive's frequency setting (F) is above
    // 3000, else two.
    Frequency,
    // Two steps of the last decimal per count: word x 2 / 10^decimals (with two
    // decimals, fiftieths).
    Doubled,
};

struct TrendItem {
    std::string text;
    TrendItemKind kind = TrendItemKind::Word;
    int word = 0;  // index of the word in the block
    TrendScaleRule rule = TrendScaleRule::Fixed;
    int decimals = 1;
};

// One sampled register block: the words in the program's order and the
// frequency setting read with them.
struct TrendBlock {
    std::vector<uint16_t> words;
    int frequencySetting = 0;
};

// What one item gives for one sample.
struct TrendReading {
    double value = 0.0;
    std::string text;
    // Whether the reading counts in the curve's extremes.
    bool counts = false;
};

// The first item of the table whose text is `text`; null when none matches.
const TrendItem* FindTrendItem(std::span<const TrendItem> items, const std::string& text);

// The number of decimals the item uses with that frequency setting.
int TrendItemDecimals(const TrendItem& item, int frequencySetting);

// The reading of an item (null: an item that matches nothing) in a block. A
// word outside the block reads as no value.
TrendReading ReadTrendItem(const TrendItem* item, const TrendBlock& block);

// A whole number of hundredths and the like as a text with `decimals` digits
// after the point: (5000, 2) gives "50.00", (65535, 1) gives "6553.5".
std::string ScaledWordText(unsigned word, int decimals);
