// Which parameters a drive offers, and the rules that rewrite or mark the
// project's texts when the model, the frequency resolution or 23-20 change.
#include <limits>
#include <utility>
#include <vector>

#include "q730/document/q730_doc.h"
#include "q730/link/drive_session.h"
#include "q730/link/link_strings.h"
#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"

namespace q730 {

namespace {

// As a lower bound it closes a range, since no finite firmware number reaches infinity; as an
// upper bound it leaves the range open. A row with kNever in both fields of a variant therefore
// offers nothing to that variant.
constexpr float kNever = std::numeric_limits<float>::infinity();
// As a lower bound it admits every finite firmware number, however old.
constexpr float kLowest = -kNever;

// The numbers a drive offers in one group while (variant 0 and v0From <= FW <
// v0Below) or (variant 1 and v1From <= FW < v1Below).
struct Offer {
    // Lower bounds are inclusive and upper bounds exclusive, so adjoining rows that share a bound
    // leave neither gap nor overlap: firmware 1.31f fails a row ending at 1.31f and meets the one
    // starting there. Keep the fields float, because a double 1.31 lies slightly above 1.31f and
    // would shut that firmware out.
    float v0From;
    float v0Below;
    float v1From;
    float v1Below;
    // Single numbers and inclusive ranges parted by one blank, the form that ListHolds takes
    // apart.
    const char* numbers;  // "0-9 12-26 28"
};

// The rows of one group must not overlap for the same variant, because IsParamAvailable stops at
// the first row that applies.
struct GroupOffers {
    int group;
    std::vector<Offer> offers;
};

// Built on the first call and shared afterwards. Group 19 is present with no rows, so none of its
// numbers is offered.
const std::vector<GroupOffers>& OfferTable() {
    static const std::vector<GroupOffers> table = {
        {0,
         {{kLowest, 1.31f, kNever, kNever, "0"},
          {1.31f, kNever, kLowest, kNever, "0-9 12-26 28 32-33 41-56"}}},
        {1, {{kLowest, kNever, kLowest, kNever, "0 2-10 12-15"}}},
        {2,
         {{kLowest, 1.31f, kNever, kNever, "0-1 3-7 9-13 15-19"},
          {1.31f, kNever, kLowest, kNever, "0-1 3-7 9-13 15-19 33-34"}}},
        {3,
         {{kLowest, 1.31f, kNever, kNever, "0-5 8-19 27 31-34 37-39"},
          {1.31f, 1.35f, kLowest, 0.06f, "0-5 8-16 19 27 31-34 37-39"},
          {1.35f, kNever, 0.06f, kNever, "0-5 8-16 19 27 30-34 37-40"}}},
        {4,
         {{kLowest, 1.31f, kNever, kNever, "0-3 5-8 11-13 16-19"},
          {1.31f, kNever, kLowest, kNever, "0-3 5-8 11-13 16-20"}}},
        {5, {{kLowest, 1.34f, kLowest, 0.06f, "0-1 17-48"}, {1.34f, kNever, 0.06f, kNever, "0-48"}}},
        {6, {{kLowest, kNever, kLowest, kNever, "0-47"}}},
        {7,
         {{kLowest, 1.31f, kNever, kNever, "0-2 6-9 13-16 18-28"},
          {1.31f, kNever, kLowest, kNever, "0-2 4-9 13-16 18-28"}}},
        {8, {{kLowest, kNever, kLowest, kNever, "0-3 5-6 8-10 13-25 27-39"}}},
        {9, {{kLowest, kNever, kLowest, kNever, "0-4 6-10"}}},
        {10,
         {{kLowest, 1.31f, kNever, kNever, "0-7 9-14 17-20 23-32 36-38"},
          {1.31f, 1.32f, kNever, kNever, "0-99"},
          {1.32f, kNever, kLowest, kNever, "0-7 9-14 17-20 23-39"}}},
        {11,
         {{kLowest, 1.31f, kNever, kNever, "0-12 18-24 29-32 41-48 51 54-56 58"},
          {1.31f, 1.35f, kLowest, 0.06f, "0-12 18-24 29-32 41-48 51 54-56 58-62"},
          {1.35f, kNever, 0.06f, kNever, "0-13 18-24 29-32 41-48 51 54-56 58-62"}}},
        {12,
         {{kLowest, 1.31f, kNever, kNever, "0-5 11-29 36-39 41 43 45-64 67-75"},
          {1.31f, 1.34f, kLowest, 0.06f, "0-5 11-29 36-39 41 43 45-64 67-76"},
          {1.34f, kNever, 0.06f, kNever, "0-5 11-29 36-39 41 43 45-64 67-77 79"}}},
        {13, {{kLowest, 1.34f, kLowest, 0.06f, "0-1 3-10"}, {1.34f, kNever, 0.06f, kNever, "0-1 3-13"}}},
        {14, {{kLowest, kNever, kLowest, kNever, "0-47"}}},
        {15, {{kLowest, kNever, kLowest, kNever, "0-32"}}},
        {16, {{kLowest, 1.35f, kLowest, 0.06f, "0-37"}, {1.35f, kNever, 0.06f, kNever, "0-5 7-37"}}},
        {17, {{kLowest, 1.31f, kNever, kNever, "0-6 8-11"}, {1.31f, kNever, kLowest, kNever, "0-6 8-13"}}},
        {18, {{kLowest, kNever, kLowest, kNever, "0-6"}}},
        {19, {}},
        {20,
         {{kLowest, 1.31f, kNever, kNever, "0-4 7-18"}, {1.31f, kNever, kLowest, kNever, "0-4 7-18 33-35"}}},
        {21, {{kLowest, kNever, kLowest, kNever, "5-8"}}},
        {22,
         {{kLowest, 1.35f, kLowest, 0.06f, "0-7 9-11 13-17 21-22"},
          {1.35f, kNever, 0.06f, kNever, "0-7 9-17 21-22"}}},
        {23,
         {{kLowest, 1.31f, kNever, kNever, "0-19 23-31 41-58"},
          {1.31f, 1.32f, kNever, kNever, "0-99"},
          {1.32f, 1.34f, kLowest, 0.06f, "0-19 23-31 41-59 66-69"},
          {1.34f, kNever, 0.06f, kNever, "0-19 23-31 37-39 41-59 66-70"}}},
        {24,
         {{kLowest, 1.31f, kNever, kNever, "0-6"},
          {1.31f, kNever, kNever, kNever, "0-8"},
          {kNever, kNever, kLowest, kNever, "0-7"}}},
    };
    return table;
}

// A variant other than 0 or 1 meets no row, which leaves it without any parameter of groups 0 to
// 24.
bool Applies(const Offer& offer, int variant, float firmware) {
    if (variant == 0) return firmware >= offer.v0From && firmware < offer.v0Below;
    if (variant == 1) return firmware >= offer.v1From && firmware < offer.v1Below;
    return false;
}

// Whether "0-9 12-26 28" holds the number.
bool ListHolds(const std::string& list, int number) {
    // For "0-9 12-26 28" the items start at 0, 4 and 10. A search for 28 fails the first two
    // ranges and matches the third item.
    size_t at = 0;
    while (at < list.size()) {
        size_t end = list.find(' ', at);
        // The last item has no blank behind it and runs to the end of the text; `at` then lands
        // one past the size and ends the loop.
        if (end == std::string::npos) end = list.size();
        const std::string item = list.substr(at, end - at);
        const size_t dash = item.find('-');
        // Without a dash the substr count is npos, so the whole item is converted: "28" gives 28
        // for both ends.
        const int from = AtoiLike(item.substr(0, dash));
        const int to = dash == std::string::npos ? from : AtoiLike(item.substr(dash + 1));
        if (number >= from && number <= to) return true;
        at = end + 1;
    }
    return false;
}

// (group number, entry position) pairs.
using Places = std::vector<std::pair<int, int>>;

}  // namespace

// The 0 returned without a document is also a valid position, so the result alone does not reveal
// the missing document. The rules below test m_document before they call this.
int DriveSession::ParamIndex(int group, int number) const {
    return m_document ? m_document->ParamIndex(group, number) : 0;
}

// A code is group times 100 plus number: 1037 is number 37 of group 10. For variant 0 with
// firmware 1.32f the third row of that group applies, and its "23-39" offers it.
bool DriveSession::IsParamAvailable(int code) const {
    const int group = code / 100;
    const int number = code % 100;
    // The table ends at group 24; higher groups are accepted without a look at model or firmware.
    if (group > 24) return true;
    if (code < 0) return false;
    for (const GroupOffers& entry : OfferTable()) {
        if (entry.group != group) continue;
        for (const Offer& offer : entry.offers) {
            // The first row that applies settles the answer, even when its list lacks the number.
            if (Applies(offer, VariantOf(m_document), m_state->firmware))
                return ListHolds(offer.numbers, number);
        }
    }
    // Reached when no row applied, as for group 19 or an unlisted variant.
    return false;
}

// The document does the work. False covers both a missing document and a refusal by the document,
// and FailTableIncomplete picks the matching report.
bool DriveSession::ApplyVoltageClassDefaults(int modelCode) {
    if (m_document && m_document->ApplyVoltageClassDefaults(modelCode)) return true;
    return FailTableIncomplete();
}

namespace {

// The entry at (group number, position), or null.
ParamEntry* EntryAt(CQ730Doc& document, int group, int position) {
    // A negative group index would turn into a huge unsigned one, which the size test below
    // rejects. The returned pointer refers into the document's own vector and holds only until
    // that vector is resized.
    const size_t index = static_cast<size_t>(GroupIndexOf(group));
    if (index >= document.Groups().size() || position < 0) return nullptr;
    std::vector<ParamEntry>& entries = document.Groups()[index].entries;
    return static_cast<size_t>(position) < entries.size() ? &entries[static_cast<size_t>(position)] : nullptr;
}

// All entries of the places, or an empty list when the document lacks one.
std::vector<ParamEntry*> EntriesAt(CQ730Doc& document, const Places& places) {
    // All or nothing, so that callers can change entries without stopping halfway. An empty result
    // means failure to them, hence the places passed in must not be empty.
    std::vector<ParamEntry*> entries;
    for (const auto& [group, position] : places) {
        ParamEntry* entry = EntryAt(document, group, position);
        if (!entry) return {};
        entries.push_back(entry);
    }
    return entries;
}

}  // namespace

// Meant for use in a return statement: without a document the project report is made instead of
// the table message.
bool DriveSession::FailTableIncomplete() {
    if (!m_document) return ReportNoProject();
    m_state->lastError = LoadString(kStrTableIncomplete);
    return false;
}

// Rewrites the set value and the factory text of each frequency entry to the decimals of the
// current resolution. It reads highFrequency from the state, so the flag must be updated before
// the call.
bool DriveSession::ApplyFrequencyResolution() {
    if (!m_document) return FailTableIncomplete();
    const int decimals = m_state->highFrequency != 0 ? 1 : 2;
    // Each pair holds an entry position, not a parameter number; where only the number is known,
    // ParamIndex translates it.
    Places places = {{0, 8}, {0, 18}};
    for (int p = 1; p <= 16; ++p) places.emplace_back(5, p);
    for (int p = 1; p <= 15; ++p) places.emplace_back(6, p);
    // 10-39 in both resolutions: 10-36 (0 to 10.00) is no frequency and keeps its two decimals.
    for (int number : {17, 19, 22, 39}) places.emplace_back(10, ParamIndex(10, number));
    places.emplace_back(11, ParamIndex(11, 37));
    for (int number : {16, 17}) places.emplace_back(12, ParamIndex(12, number));
    for (int number : {10, 22, 28}) places.emplace_back(23, ParamIndex(23, number));
    // Every entry is looked up before the first one is rewritten, so a missing entry leaves all
    // texts as they were.
    const std::vector<ParamEntry*> entries = EntriesAt(*m_document, places);
    if (entries.empty()) return FailTableIncomplete();
    for (ParamEntry* entry : entries) {
        // Dropping a decimal loses it for good: 59.94 becomes 59.9, and a later change back to two
        // decimals gives 59.90.
        entry->setValue = FormatDouble(LeadingNumber(entry->setValue), decimals);
        entry->factory = FormatDouble(LeadingNumber(entry->factory), decimals);
    }
    return true;
}

// `previousFlag` is the value of highFrequency before the change, so the state must already hold
// the new one. Equal flags mean that no text changed its form, and nothing is marked.
void DriveSession::MarkVariantParams(int previousFlag) {
    if (!m_document || previousFlag == m_state->highFrequency) return;
    // These are fixed entry positions, while ApplyFrequencyResolution looks up groups 10, 11, 12
    // and 23 by number. A change to the order of the parameter table has to be carried over here
    // by hand.
    Places places = {{0, 8},   {0, 18},  {10, 17}, {10, 19}, {10, 21}, {10, 38},
                     {11, 30}, {12, 11}, {12, 12}, {23, 10}, {23, 21}, {23, 27}};
    for (int p = 1; p <= 16; ++p) places.emplace_back(5, p);
    for (int p = 1; p <= 15; ++p) places.emplace_back(6, p);
    // SetParamChanged takes the index in the group table, so the group number is translated first.
    for (const auto& [group, position] : places) m_document->SetParamChanged(GroupIndexOf(group), position);
}

// Only the factory texts change; the values set in the project stay as they are.
bool DriveSession::ApplyGroup23Defaults(int setting) {
    if (!m_document) return FailTableIncomplete();
    // Each row holds a number of group 23, the text for setting 0 and the text for any other
    // setting: 23-12 gets "5.00" or "50".
    static const std::vector<std::pair<int, std::pair<const char*, const char*>>> kDefaults = {
        {9, {"0.50", "5"}},  {12, {"5.00", "50"}}, {15, {"0.50", "5"}}, {24, {"0.10", "1"}},
        {34, {"0.50", "5"}}, {38, {"0.10", "1"}},  {39, {"0.50", "5"}},
    };
    Places places;
    // Places are added in row order, which lets the loop below pair entries[i] with kDefaults[i].
    for (const auto& row : kDefaults) places.emplace_back(23, ParamIndex(23, row.first));
    const std::vector<ParamEntry*> entries = EntriesAt(*m_document, places);
    if (entries.empty()) return FailTableIncomplete();
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i]->factory = setting == 0 ? kDefaults[i].second.first : kDefaults[i].second.second;
    }
    return true;
}

}  // namespace q730
