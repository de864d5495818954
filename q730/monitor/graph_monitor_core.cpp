/*
 * Turns a fixed table of trend items into the list the chart offers, and reads the registers
 * behind them as one sample. A sample is a flat array of words filled from three register ranges,
 * and an item row holds a position in that array, so the rows, the word helpers and the read table
 * must agree. Curve settings are matched to items by text first and by list position second, which
 * makes the order of the rows part of what a stored project means.
 */
#include "q730/monitor/graph_monitor_core.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "q730/link/drive_session.h"
#include "shared/base/string_table.h"

namespace q730 {

namespace {

// Word positions of the block's registers.
constexpr int Word2523(int reg) {
    // The first range opens the block: 0x2526 gives word 3.
    return reg - 0x2523;
}
constexpr int Word0C13(int reg) {
    // Follows the five words of the first range: 0x0C15 gives 5 + 2 = 7.
    return 5 + reg - 0x0C13;
}
constexpr int Word0C24(int reg) {
    // Starts after 5 + 11 words: 0x0C29 gives 16 + 5 = 21, the last word of the block.
    return 16 + reg - 0x0C24;
}

struct ItemRow {
    int string;  // 0: the text below
    const char* text;
    TrendItemKind kind;
    int word;
    TrendScaleRule rule;
    int decimals;
};

constexpr TrendScaleRule kFixed = TrendScaleRule::Fixed;
constexpr TrendItemKind kWord = TrendItemKind::Word;

// A row inserted in the middle would make stored indices point at other items. A row whose string
// is 0 must carry a text, because a std::string is built from it.
constexpr ItemRow kRows[] = {
    {61782, nullptr, TrendItemKind::Zero, 0, kFixed, 1},
    {61786, nullptr, kWord, Word2523(0x2523), TrendScaleRule::Frequency, 2},
    {61787, nullptr, kWord, Word2523(0x2524), TrendScaleRule::Frequency, 2},
    {61788, nullptr, kWord, Word2523(0x2527), kFixed, 1},
    {61789, nullptr, kWord, Word0C13(0x0C13), kFixed, 1},
    {61790, nullptr, kWord, Word2523(0x2526), kFixed, 1},
    {61791, nullptr, kWord, Word0C13(0x0C15), kFixed, 1},
    {61792, nullptr, kWord, Word0C13(0x0C16), kFixed, 1},
    {61793, nullptr, kWord, Word0C13(0x0C17), kFixed, 2},
    {61794, nullptr, kWord, Word0C13(0x0C19), kFixed, 1},
    {61795, nullptr, kWord, Word0C13(0x0C1A), kFixed, 1},
    {61796, nullptr, kWord, Word0C13(0x0C1B), kFixed, 1},
    {61797, nullptr, kWord, Word0C13(0x0C1C), kFixed, 1},
    {61798, nullptr, kWord, Word0C13(0x0C1D), kFixed, 1},
    {61799, nullptr, kWord, Word0C24(0x0C24), kFixed, 2},
    {61800, nullptr, kWord, Word0C24(0x0C25), kFixed, 2},
    {61801, nullptr, kWord, Word0C24(0x0C26), kFixed, 1},
    {61802, nullptr, kWord, Word0C24(0x0C27), kFixed, 1},
    {61804, nullptr, kWord, Word0C24(0x0C29), kFixed, 0},
    // The inverter status has no value on the chart.
    {0, "INV状态", TrendItemKind::None, 0, kFixed, 0},
};

struct BlockRead {
    uint16_t first;
    int count;
    int word;
};
// The ranges tile the block without overlap: words 0 to 4, 5 to 15 and 16 to 21. A count above 11
// would also need a larger reply buffer in ReadQ730TrendBlock.
constexpr BlockRead kReads[] = {{0x2523, 5, 0}, {0x0C13, 11, 5}, {0x0C24, 6, 16}};

}  // namespace

const std::vector<TrendItem>& Q730TrendItems() {
    // Built on the first call and kept, so a string table loaded later does not change the texts.
    static const std::vector<TrendItem> items = [] {
        std::vector<TrendItem> built;
        for (const ItemRow& row : kRows) {
            built.push_back({row.string ? LoadString(row.string) : std::string(row.text), row.kind, row.word,
                             row.rule, row.decimals});
        }
        return built;
    }();
    return items;
}

std::vector<std::string> Q730TrendItemTexts() {
    std::vector<std::string> texts;
    for (const TrendItem& item : Q730TrendItems()) texts.push_back(item.text);
    return texts;
}

TrendReadResult ReadQ730TrendBlock(CSerial& transport, DriveState& state, int station) {
    DriveSession session(transport, state);
    TrendReadResult result;
    int frequencySetting = 0;
    if (!session.GetParam0102(station, frequencySetting)) {
        result.message = state.lastError;
        return result;
    }
    result.block.frequencySetting = frequencySetting;
    // Sized in full before the reads, because the spans below point into this storage and a later
    // resize could move it.
    result.block.words.assign(kTrendBlockWords, 0);
    for (const BlockRead& read : kReads) {
        // Holds the longest read, 11 registers of two bytes plus 5 further bytes, 27 in all. It is
        // zeroed for each read, so the check of reply[1] never sees a byte left by the previous
        // range.
        uint8_t reply[5 + 2 * 11] = {};
        const std::span<uint16_t> values(result.block.words.data() + read.word,
                                         static_cast<size_t>(read.count));
        const int kind = session.ExchangeRead(station, read.first, values, reply);
        // Every failure ends the tick with its message, whatever the transport
        // reported (a kind it has no text for is a communication error).
        if (!session.CheckReply(kind, reply[1], 0x03)) {
            result.message = state.lastError;
            return result;
        }
    }
    // Set after the last range; an early return can leave the block partly filled.
    result.ok = true;
    return result;
}

TrendReadPlan Q730TrendReadPlan(CSerial& transport, const DriveState& state, int station) {
    // The lambda is mutable because the read changes its copy of the state, which lives on from
    // tick to tick. The transport is held by reference and must outlive the plan.
    return [&transport, copy = state, station]() mutable {
        return ReadQ730TrendBlock(transport, copy, station);
    };
}

TrendCurves CurvesOfSettings(const ProjectFrameState& frame) {
    TrendCurves curves;
    const std::vector<TrendItem>& items = Q730TrendItems();
    for (size_t k = 0; k < curves.size(); ++k) {
        const TrendCurveSetting& setting = frame.trendCurves[k];
        const int index = setting.itemIndex;
        // A stored text wins, even one that matches no item. With an empty text the index decides,
        // and one outside the list, such as -1 or 20, leaves the item empty.
        curves[k].item = !setting.itemText.empty() || index < 0 || static_cast<size_t>(index) >= items.size()
                             ? setting.itemText
                             : items[static_cast<size_t>(index)].text;
        curves[k].maxText = setting.maxText;
        curves[k].minText = setting.minText;
    }
    // A project whose range is empty shows the default range for every curve.
    ApplyCurveRangesOrDefault(curves);
    return curves;
}

void StoreCurveSettings(const TrendCurves& curves, ProjectFrameState& frame) {
    const std::vector<TrendItem>& items = Q730TrendItems();
    for (size_t k = 0; k < curves.size(); ++k) {
        TrendCurveSetting& setting = frame.trendCurves[k];
        setting.itemText = curves[k].item;
        const auto found = std::find_if(items.begin(), items.end(),
                                        [&](const TrendItem& item) { return item.text == curves[k].item; });
        // A text that matches no item stores index 0; CurvesOfSettings still shows that text,
        // unless it is empty, because it looks at the text first.
        setting.itemIndex = found == items.end() ? 0 : static_cast<int>(found - items.begin());
        setting.maxText = curves[k].maxText;
        setting.minText = curves[k].minText;
    }
}

}  // namespace q730
