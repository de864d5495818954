// The vocabulary of group tables: which pages a group shows as tabs (per
// model family), which tab a start row opens, which pages its OK and its
// transmit check, what the transmit gathers from the pages, and the group's
// own rules as hooks. One engine (group_core.h) runs every group.
#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <span>

#include "shared/pages/page_table.h"

class GroupCore;

// A tab: its text, its page, and the start rows (entry positions) that open it.
struct TabSpec {
    const char* label = "";  // the first tab's text follows the group's name
    const PageTable* page = nullptr;
    int fromRow = INT_MIN;
    int toRow = INT_MAX;
};

enum class CheckKind : uint8_t { Exchange, Values };
// One step of a validation sequence: the exchange or CheckValues of the page of a tab.
struct ValidationStep {
    CheckKind check = CheckKind::Exchange;
    int tab = 0;
};
// Two pages: both exchanged, then both checked.
inline constexpr ValidationStep kCheckTwoPages[] = {
    {CheckKind::Exchange, 0}, {CheckKind::Exchange, 1}, {CheckKind::Values, 0}, {CheckKind::Values, 1}};

// How a gathered text is formed from a page's controls.
enum class GatherForm : uint8_t {
    Selection,  // "%d" of a list's selection
    Fixed,      // an edit's number printed "%.<decimals>f"
    Typed,      // an edit's text unchanged
    Whole,      // "%d" of an edit's whole number
    Code,       // an edit's parameter code as GG-NN
    Hex,        // an edit's hexadecimal number printed "%X"
    Digits,     // the selections of several lists read as digits in `base`
    Mapped,     // a list's selection as the text `map` gives it
    Time,       // an hour and a minute edit as the minute of the day; the page keeps "hh:mm"
    Date,       // year, month and day edits as year x 512 + month x 32 + day; the page keeps "yy.mm.dd"
};

// The row of a gathered text: the page's row that shows its entry position,
// or none.
inline constexpr int kRowOfPosition = -1;
inline constexpr int kNoRow = -2;

// One gathered text: its entry position, the tab whose page holds its
// control(s), its form, and the page row whose sent text takes it.
struct GatherItem {
    int position = 0;
    int tab = 0;
    GatherForm form = GatherForm::Selection;
    std::array<int, 5> controls{};
    int decimals = 0;
    int row = kRowOfPosition;
    int base = 2;
    std::span<const char* const> map{};
};

// The group as one model family sees it (family -1: every family).
struct GroupFamily {
    int family = -1;
    std::span<const TabSpec> tabs{};
    // Pages created as well but never shown (a page of another family).
    std::span<const PageTable* const> hiddenPages{};
    std::span<const ValidationStep> apply{};
    std::span<const ValidationStep> transmit{};
    std::span<const GatherItem> gather{};
};

struct GroupCall;

struct GroupHooks {
    // After the pages committed, before the list is refreshed (apply).
    void (*afterApply)(GroupCall& call) = nullptr;
    // Before the pages are checked for a transmit (a drive value the checks
    // depend on); false ends the transmit (it has said why).
    bool (*beforeChecks)(GroupCall& call) = nullptr;
    // After the gather: the group's gates; false ends the transmit (it has said why).
    bool (*gates)(GroupCall& call) = nullptr;
    // Before the writer; false ends the transmit.
    bool (*beforeWrite)(GroupCall& call) = nullptr;
    // After a successful write, in place of the success message.
    void (*afterWrite)(GroupCall& call) = nullptr;
};

struct GroupTable {
    int groupIndex = 0;
    int groupNumber = 0;
    std::span<const GroupFamily> families{};
    bool transmittable = true;
    GroupHooks hooks{};
};

// What the group dialog of a program needs beyond its group tables.
struct GroupProfile {
    int msgWritten = 0;
    int msgEntryMissing = 0;  // (group, entry) the dialog cannot open
    int msgNoSelection = 0;   // (code) a list without selection
    int msgNotANumber = 0;    // (text, code) a gathered text that is no number
    // The drive checks of the transmit command after the station is chosen
    // (lock, run state, identity, ...); false ends it (it has said why).
    bool (*transmitChecks)(GroupCall& call) = nullptr;
    // The pages keep the gathered texts as sent only when the group write succeeded.
    bool sentOnConfirmedWrite = false;
    // After a successful write's closing messages: what more the write has to tell.
    void (*afterWritten)(GroupCall& call) = nullptr;
};
