/*
 * Runs one parameter group spread over tabbed and hidden pages: fills them, checks them, commits
 * their edits to the document and writes the group to the drive. Apply and Transmit both refuse
 * empty fields first, then run a check sequence from the family's table, and only then commit, or
 * gather and write. They return the tab to bring forward after a refused field, or -1. GroupCall
 * carries a transmit's data through the hooks, and KeypadTarget remembers which page and control a
 * keypad acts on.
 */
#include "shared/pages/group_core.h"

#include <cstdio>

#include "shared/base/decimal_text.h"
#include "shared/base/param_codes.h"
#include "shared/base/string_table.h"
#include "shared/base/ui_services.h"
#include "shared/pages/clock_fields.h"
#include "shared/pages/row_values.h"

namespace {

// The first match in table order wins, and an entry of family -1 matches any family, so it hides
// the entries behind it. Without a match the static default entry keeps the pointer usable.
const GroupFamily* FamilyOf(const GroupTable& table, int family) {
    for (const GroupFamily& candidate : table.families) {
        if (candidate.family == family || candidate.family == -1) return &candidate;
    }
    static const GroupFamily none;
    return &none;
}

std::string TwoDigits(int number) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", number);
    return text;
}

}  // namespace

const std::string& GroupCall::TextOf(int code) const {
    static const std::string none;
    const int position = PositionOf(code);
    return position < 0 || position >= static_cast<int>(texts.size()) ? none : texts[size_t(position)];
}

// A code packs group and entry in decimal: 1205 asks for group 12, entry 5.
int GroupCall::PositionOf(int code) const {
    return document.ParamIndex(code / 100, code % 100);
}

GroupCore::GroupCore(const GroupTable& table, const GroupProfile& profile, const PageProfile& pageProfile,
                     PageDocument& document, PageDrive& drive, int family)
    : m_table(table),
      m_profile(profile),
      m_document(document),
      m_drive(drive),
      m_family(FamilyOf(table, family)) {
    for (const TabSpec& tab : m_family->tabs)
        m_pages.push_back(std::make_shared<ParaPageCore>(*tab.page, pageProfile, document, drive));
    for (const PageTable* page : m_family->hiddenPages)
        m_hidden.push_back(std::make_shared<ParaPageCore>(*page, pageProfile, document, drive));
    // A page that follows a value of another tab sees it as typed there.
    for (const auto& page : m_pages) {
        // Pages are asked in tab order and the first non-empty text wins; hidden pages neither
        // give nor get one. The lambda captures this, so it is only valid while this object stays
        // where it is.
        page->SetLiveSource([this](int code) -> std::optional<std::string> {
            for (const auto& other : m_pages) {
                std::optional<std::string> text = other->OwnText(code);
                if (text && !text->empty()) return text;
            }
            return std::nullopt;
        });
    }
}

std::string GroupCore::TabLabel(int tab) const {
    const std::string label = m_family->tabs[size_t(tab)].label;
    return tab == 0 ? m_document.GroupName(m_table.groupIndex) + label : label;
}

int GroupCore::MissingEntry(std::string* text) const {
    std::vector<ParaPageCore*> pages;
    for (const auto& page : m_pages) pages.push_back(page.get());
    for (const auto& page : m_hidden) pages.push_back(page.get());
    // Visible pages come first, then hidden ones, and the first missing entry ends the search.
    // text may be null when only the number is wanted.
    for (ParaPageCore* page : pages) {
        const int missing = page->MissingEntry();
        if (missing < 0) continue;
        if (text)
            *text = FillText(LoadString(m_profile.msgEntryMissing),
                             {TwoDigits(m_table.groupNumber), std::to_string(missing)});
        return missing;
    }
    return -1;
}

bool GroupCore::CanOpen() const {
    std::string text;
    if (MissingEntry(&text) < 0) return true;
    Ui().ShowMessage(text, MessageKind::Error);
    return false;
}

int GroupCore::Open(int startRow) {
    // Both kinds of page are filled before a row is highlighted. A start row outside every tab's
    // inclusive range opens the first tab without a highlight.
    for (const auto& page : m_pages) page->Fill();
    for (const auto& page : m_hidden) page->Fill();
    for (int tab = 0; tab < TabCount(); ++tab) {
        const TabSpec& spec = m_family->tabs[size_t(tab)];
        if (startRow < spec.fromRow || startRow > spec.toRow) continue;
        Page(tab).SetHighlightRow(startRow);
        return tab;
    }
    return 0;
}

// Goes by what a transmit sends: the controls of each gather item, where a 0 ends the list.
// RefuseEmptyCommit goes by the committed rows instead.
int GroupCore::RefuseEmptyField() {
    for (const GatherItem& item : m_family->gather) {
        ParaPageCore& page = Page(item.tab);
        for (const int control : item.controls) {
            if (control == 0) break;
            const int row = page.RowOfControl(control);
            if (row >= 0 && page.RefuseEmptyRow(row)) return item.tab;
        }
    }
    return -1;
}

int GroupCore::RefuseEmptyCommit() {
    for (int tab = 0; tab < TabCount(); ++tab) {
        ParaPageCore& page = Page(tab);
        for (int row = 0; row < page.RowCount(); ++row) {
            if (page.Row(row).Committed() && page.RefuseEmptyRow(row)) return tab;
        }
    }
    return -1;
}

// An Exchange step pulls the values from the view first, while the other kind checks the values
// already held, so the order of steps in the table matters. The first refusal names its tab.
int GroupCore::Validate(std::span<const ValidationStep> sequence) {
    for (const ValidationStep& step : sequence) {
        ParaPageCore& page = Page(step.tab);
        if (step.check == CheckKind::Exchange) {
            page.View().PullValues();
            if (!page.Exchange()) return step.tab;
        } else if (!page.CheckValues()) {
            return step.tab;
        }
    }
    return -1;
}

int GroupCore::Apply() {
    // An empty field is no value: OK stores none for it (the range check
    // would take it as 0), and the dialog stays open with every edit kept.
    if (const int empty = RefuseEmptyCommit(); empty >= 0) return empty;
    const int refused = Validate(m_family->apply);
    if (refused >= 0) return refused;
    // Reached only when each check has passed, so a refusal leaves the pages uncommitted.
    for (const auto& page : m_pages) page->Commit();
    if (m_table.hooks.afterApply) {
        GroupCall call{*this, m_drive, m_document};
        m_table.hooks.afterApply(call);
    }
    m_document.RowsChanged(m_table.groupIndex);
    return -1;
}

int GroupCore::Transmit() {
    // Kept in a local until the function returns, so the hold spans the checks, the hooks and the
    // write.
    const auto hold = m_drive.HoldLink();
    // An empty field is no value, whatever the drive tells: nothing of the
    // group is written, and the station is not asked for.
    if (const int empty = RefuseEmptyField(); empty >= 0) return empty;
    // A value the pages refuse is said before the station is asked for: the
    // user mends it without having chosen a station for nothing. Not where
    // the checks depend on a drive value the transmit reads first.
    if (!m_table.hooks.beforeChecks)
        if (const int refused = Validate(m_family->transmit); refused >= 0) return refused;
    // The call takes the station, the texts and the pending sent texts from step to step;
    // SelectStation fills in the station.
    GroupCall call{*this, m_drive, m_document};
    if (!m_drive.SelectStation(call.station)) return -1;
    if (m_profile.transmitChecks && !m_profile.transmitChecks(call)) return -1;
    if (m_table.hooks.beforeChecks && !m_table.hooks.beforeChecks(call)) return -1;
    // Once more with what the drive told (its firmware, a value a limit
    // depends on), which may narrow a range.
    if (const int refused = Validate(m_family->transmit); refused >= 0) return refused;
    // Gathering follows the last Validate because it reads the page values that an Exchange step
    // may have refreshed. The gates and beforeWrite hooks then find the texts in place.
    if (!Gather(call)) return -1;
    if (m_table.hooks.gates && !m_table.hooks.gates(call)) return -1;
    if (m_table.hooks.beforeWrite && !m_table.hooks.beforeWrite(call)) return -1;
    WrittenEntries written;
    const bool ok = m_drive.WriteGroup(m_table.groupNumber, call.texts, call.station, written);
    // Only what went out matches the drive now.
    for (const auto& [group, position] : written) m_document.SetModified(group, position, false);
    if (ok) {
        // Sent texts that waited for confirmation reach their rows only now; a failed write leaves
        // the old ones.
        for (const auto& [tab, row, sent] : call.pendingSent) Page(tab).m_strSent[size_t(row)] = sent;
    }
    if (!ok) {
        Ui().ShowMessage(m_drive.LastError(), MessageKind::Error);
    } else if (m_table.hooks.afterWrite) {
        m_table.hooks.afterWrite(call);
    } else {
        Ui().ShowMessage(LoadString(m_profile.msgWritten), MessageKind::Information);
    }
    if (ok && m_profile.afterWritten) m_profile.afterWritten(call);
    m_document.Repaint();
    // Also -1 after a failed write: the error has been shown and no tab needs to come forward.
    return -1;
}

bool GroupCore::Gather(GroupCall& call) {
    for (const GatherItem& item : m_family->gather) {
        std::string sent;
        const std::optional<std::string> text = GatherText(item, sent);
        if (!text) return false;
        call.texts[size_t(item.position)] = *text;
        ParaPageCore& page = Page(item.tab);
        int row = item.row;
        // Looks for the row that shows this position; the condition on row ends the loop at the
        // first find.
        for (int r = 0; row == kRowOfPosition && r < page.RowCount(); ++r) {
            if (page.EntryOf(r) == item.position) row = r;
        }
        if (row < 0) continue;
        // Either the sent text waits in the call until the write succeeds, or the row takes it at
        // once, before the write.
        if (m_profile.sentOnConfirmedWrite) {
            call.pendingSent.emplace_back(item.tab, row, sent);
        } else {
            page.m_strSent[size_t(row)] = sent;
        }
    }
    return true;
}

// Shows the refusal and returns nullopt, so a form can return this call directly and thereby stop
// Gather. Only the not-a-number message takes the typed text besides the code.
std::optional<std::string> GroupCore::RefuseGather(int message, const GatherItem& item,
                                                   const std::string& text) {
    const std::string code = m_document.Code(m_table.groupIndex, item.position).substr(0, 5);
    const std::string shown = message == m_profile.msgNotANumber ? FillText(LoadString(message), {text, code})
                                                                 : FillText(LoadString(message), {code});
    Ui().ShowMessage(shown, MessageKind::Warning);
    return std::nullopt;
}

// The result is what goes to the drive; sent is what the row remembers. They are the same for
// forms that leave the switch by break, while Digits, Time and Date return early after setting
// sent themselves.
std::optional<std::string> GroupCore::GatherText(const GatherItem& item, std::string& sent) {
    const PageValues& values = Page(item.tab).Values();
    const std::string& text = values.Text(item.controls[0]);
    const int selection = values.Selection(item.controls[0]);
    std::optional<std::string> result;
    switch (item.form) {
        case GatherForm::Selection:
            if (selection < 0) return RefuseGather(m_profile.msgNoSelection, item, text);
            result = std::to_string(selection);
            break;
        case GatherForm::Fixed:
            // An empty text passes this check and is left to FormatNumberText.
            if (!text.empty() && !ParseDecimal(text))
                return RefuseGather(m_profile.msgNotANumber, item, text);
            result = FormatNumberText(text, item.decimals);
            break;
        case GatherForm::Typed:
            result = text;
            break;
        case GatherForm::Whole: {
            const std::optional<int64_t> value = ParseWholeNumber(text);
            if (!value) return RefuseGather(m_profile.msgNotANumber, item, text);
            result = std::to_string(*value);
            break;
        }
        case GatherForm::Code:
            result = ReformatParamCode(text);
            break;
        case GatherForm::Hex: {
            // Empty counts as 0 here, and the output is upper case without a prefix: 255 gives
            // "FF".
            const std::optional<int64_t> value = text.empty() ? 0 : ParseHexNumber(text);
            if (!value || *value < 0) return RefuseGather(m_profile.msgNotANumber, item, text);
            char hex[16];
            std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(*value));
            result = hex;
            break;
        }
        case GatherForm::Digits: {
            std::string digits;
            for (int control : item.controls) {
                if (control == 0) break;
                const int digit = values.Selection(control);
                if (digit < 0) return RefuseGather(m_profile.msgNoSelection, item, text);
                digits += std::to_string(digit);
            }
            // The row remembers the chosen digits themselves, such as "101", while the drive gets
            // the number DigitsValue makes of them with item.base.
            sent = digits;
            return std::to_string(DigitsValue(digits, item.base));
        }
        case GatherForm::Mapped:
            // A list without a selection is never sent.
            if (selection < 0 || selection >= static_cast<int>(item.map.size()))
                return RefuseGather(m_profile.msgNoSelection, item, text);
            result = item.map[size_t(selection)];
            break;
        case GatherForm::Time:
        case GatherForm::Date: {
            // Hour 7 and minute 30 are remembered as "07:30" and go out as 7 * 60 + 30, "450".
            const ClockKind kind = item.form == GatherForm::Time ? ClockKind::Time : ClockKind::Date;
            ClockFields fields;
            for (int f = 0; f < ClockFieldCount(kind); ++f)
                fields.values[size_t(f)] = AtoiLike(values.Text(item.controls[size_t(f)]));
            sent = ClockText(kind, fields);
            return std::to_string(ClockValue(kind, fields));
        }
    }
    sent = *result;
    return result;
}

void KeypadTarget::Clicked(const std::shared_ptr<ParaPageCore>& page, int control) {
    // Cleared first, so a click on anything but a keypad control leaves no target.
    m_page.reset();
    if (!page || !page->IsKeypadControl(control)) return;
    m_page = page;
    m_control = control;
}

std::optional<std::pair<std::shared_ptr<ParaPageCore>, int>> KeypadTarget::Current() const {
    // The page is held weakly, so one that is gone gives no target; the returned pointer keeps it
    // alive while the caller uses it.
    std::shared_ptr<ParaPageCore> page = m_page.lock();
    if (!page) return std::nullopt;
    return std::make_pair(page, m_control);
}
