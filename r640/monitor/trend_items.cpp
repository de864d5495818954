/*
 * Derives the chart's items, the entries of the curve lists and the mapping between the two from
 * one table, reads a sample block from the drive, and moves curve settings to and from the
 * project. Row order in the table is the order of the chart's items, while list entries count the
 * listed rows only, so the two numberings part after the row that is not listed. Curves refer to
 * items by their text, which is what links the lists, the chart and the stored settings.
 */
#include "r640/monitor/trend_items.h"

#include <algorithm>

#include "r640/document/r640_doc.h"
#include "r640/link/drive_session.h"
#include "shared/base/string_table.h"
#include "shared/link/modbus_frames.h"
#include "shared/link/transport_holder.h"

namespace r640 {

namespace {

constexpr int kStrNoDisplayEntry = 64500;  // "No Display", the first entry of the curve lists

struct ItemRow {
    int string;
    TrendItemKind kind;
    int word;  // register - 0x2523
    TrendScaleRule rule;
    int decimals;
    bool listed;  // offered by the curve lists
};

constexpr TrendItemKind kWord = TrendItemKind::Word;
constexpr TrendScaleRule kFixed = TrendScaleRule::Fixed;

// 0x2528 is read but shows on no curve.
constexpr ItemRow kRows[] = {
    {kStrNoDisplay, TrendItemKind::Zero, 0, kFixed, 1, true},
    {61492, kWord, 0, kFixed, 2, true},                          // Set Frequency
    {61493, kWord, 1, kFixed, 2, true},                          // Output Frequency
    {61494, kWord, 2, kFixed, 1, true},                          // Output Voltage
    {61495, kWord, 3, kFixed, 0, true},                          // DC Voltage
    {61496, kWord, 4, kFixed, 1, true},                          // Output Current
    {61497, TrendItemKind::WordUntracked, 6, kFixed, 0, false},  // Output Torque
    {61498, kWord, 7, kFixed, 0, true},                          // PID Feedback
    {61499, kWord, 8, kFixed, 1, true},                          // PID Input
    {61500, kWord, 9, kFixed, 2, true},                          // AVI Input
    {61501, kWord, 10, TrendScaleRule::Doubled, 2, true},        // ACI Input
};

// The chart items of the list entries, entry by entry.
std::vector<std::string> ListedItems() {
    std::vector<std::string> items;
    for (size_t i = 0; i < std::size(kRows); ++i) {
        // Row i is item i, as R640TrendItems builds one item per row in the same order. The entry
        // number can be smaller: PID Feedback is row 7 but entry 6, since Output Torque is left
        // out.
        if (kRows[i].listed) items.push_back(R640TrendItems()[i].text);
    }
    return items;
}

}  // namespace

const std::vector<TrendItem>& R640TrendItems() {
    // Built once, on the first call, and kept: a string table loaded later does not change these
    // texts.
    static const std::vector<TrendItem> items = [] {
        std::vector<TrendItem> built;
        for (const ItemRow& row : kRows) {
            built.push_back({LoadString(row.string), row.kind, row.word, row.rule, row.decimals});
        }
        return built;
    }();
    return items;
}

std::vector<std::string> CurveListTexts() {
    std::vector<std::string> texts = ListedItems();
    // The lists show another string for entry 0 than the chart's item has, so a text from here is
    // not fit for EntryOfTrendItem. The first row must stay listed for texts[0] to be that entry.
    texts[0] = LoadString(kStrNoDisplayEntry);
    return texts;
}

std::string TrendItemOfEntry(int entry) {
    const std::vector<std::string> items = ListedItems();
    // Entry 3 gives Output Voltage; -1, 0 and 10 all give the first item.
    return entry > 0 && static_cast<size_t>(entry) < items.size() ? items[static_cast<size_t>(entry)]
                                                                  : items[0];
}

int EntryOfTrendItem(const std::string& item) {
    const std::vector<std::string> items = ListedItems();
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i] == item) return static_cast<int>(i);
    }
    return -1;
}

TrendChartStyle R640TrendChartStyle() {
    TrendChartStyle style;
    style.nameBoxGap = 10;
    style.nameBoxWidth = 160;
    style.valueColumnA = 30;
    style.valueColumnB = 15;
    style.valueRightGap = 10;
    style.defaultSpanMs = kTrendSpanMs;
    return style;
}

TrendReadResult ReadR640TrendBlock(CTransportHolder& transport, int station) {
    uint8_t request[8];
    BuildReadRegistersFrame(static_cast<uint8_t>(station & 0xFF), kTrendFirstRegister, kTrendWords, request);
    uint8_t reply[5 + 2 * kTrendWords] = {};
    const int kind = transport.SendPaced(request, sizeof request, reply, sizeof reply);
    TrendReadResult result;
    // A reply of another function also has the kind ErrTypeReply, so the function byte is checked
    // too; on failure the block gets no words.
    if (kind != ErrTypeReply || reply[1] != 0x03) {
        result.message = TransportFailureText(kind);
        return result;
    }
    // The words must exist before decoding, which fills the room it is given.
    result.block.words.assign(kTrendWords, 0);
    DecodeReadRegisters(reply, result.block.words);
    result.ok = true;
    return result;
}

TrendReadPlan R640TrendReadPlan(CTransportHolder& transport, std::function<int()> station) {
    // The transport is held by reference and must outlive the plan; the station function is moved
    // into it.
    return [&transport, station = std::move(station)] { return ReadR640TrendBlock(transport, station()); };
}

TrendCurves CurvesOfSettings(const ProjectValues& project) {
    TrendCurves curves;
    for (size_t k = 0; k < curves.size(); ++k) {
        const TrendCurveSetting& setting = project.m_curves[k];
        curves[k].item = setting.name.empty() ? TrendItemOfEntry(setting.item) : setting.name;
        curves[k].maxText = setting.maximum;
        curves[k].minText = setting.minimum;
    }
    // Runs after the loop because it works on the range texts of all the curves together.
    ApplyCurveRangesOrDefault(curves);
    return curves;
}

void StoreCurveSettings(const TrendCurves& curves, ProjectValues& project) {
    for (size_t k = 0; k < curves.size(); ++k) {
        TrendCurveSetting& setting = project.m_curves[k];
        setting.name = curves[k].item;
        // An item the lists do not offer gives -1 and is stored as entry 0. Its name is stored as
        // well, and CurvesOfSettings prefers the name, so Output Torque still comes back as
        // itself.
        setting.item = std::max(0, EntryOfTrendItem(curves[k].item));
        setting.maximum = curves[k].maxText;
        setting.minimum = curves[k].minText;
    }
}

}  // namespace r640
