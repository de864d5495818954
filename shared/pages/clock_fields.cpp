/*
 * Turns clock texts into numbers and back, packs them for sending, and applies the limits of a
 * field as it is typed. FilterClockField is the entry for typing: it parses the text, settles a
 * time by ClockFieldBounds itself, and hands a date to FilterDate, which may also change the day
 * text. The functions keep no state between calls; an edit works on its own copy of the field
 * texts.
 */
#include "shared/pages/clock_fields.h"

#include <cstdio>
#include <optional>

namespace {

// A field's text as an unsigned whole number: digits only, at most 9 of them.
std::optional<int> FieldNumber(std::string_view text) {
    // Nine digits end at 999999999, which fits an int, so the loop below cannot overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The leading whole number of a piece of text (0 when there is none).
int LeadingWhole(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    int value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = value * 10 + (text[at] - '0');
    return value;
}

// substr throws when it starts past the end, so a short text yields an empty piece instead, which
// LeadingWhole reads as 0.
std::string_view Piece(std::string_view text, size_t from, size_t count) {
    return from >= text.size() ? std::string_view() : text.substr(from, count);
}

std::string_view LastTwo(std::string_view text) {
    return text.size() <= 2 ? text : text.substr(text.size() - 2);
}

}  // namespace

ClockFields ReadClockText(ClockKind kind, std::string_view text) {
    ClockFields fields;
    fields.values[0] = LeadingWhole(Piece(text, 0, 2));
    if (kind == ClockKind::Time) {
        fields.values[1] = LeadingWhole(LastTwo(text));
    } else {
        // For "24.03.15" this takes "03" from behind the first point, and the last two characters
        // give 15.
        fields.values[1] = LeadingWhole(Piece(text, 3, 2));
        fields.values[2] = LeadingWhole(LastTwo(text));
    }
    return fields;
}

std::string ClockText(ClockKind kind, const ClockFields& fields) {
    char text[48];
    const auto& v = fields.values;
    if (kind == ClockKind::Time) {
        std::snprintf(text, sizeof text, "%.2d:%.2d", v[0], v[1]);
    } else {
        std::snprintf(text, sizeof text, "%.2d.%.2d.%.2d", v[0], v[1], v[2]);
    }
    return text;
}

int64_t ClockValue(ClockKind kind, const ClockFields& fields) {
    const auto& v = fields.values;
    if (kind == ClockKind::Time) return int64_t{v[0]} * 60 + v[1];
    // With a month up to 12 and a day up to 31 the parts do not overlap: 24.03.15 gives 12288 + 96
    // + 15 = 12399.
    return int64_t{v[0]} * 512 + int64_t{v[1]} * 32 + v[2];
}

int ClockFieldCount(ClockKind kind) {
    return kind == ClockKind::Time ? 2 : 3;
}

FieldBounds ClockFieldBounds(ClockKind kind, int field) {
    if (kind == ClockKind::Time) return field == 0 ? FieldBounds{0, 23} : FieldBounds{0, 59};
    // A default FieldBounds has no upper limit; year and day are limited in FilterClockField and
    // FilterDate instead.
    return field == 1 ? FieldBounds{1, 12} : FieldBounds{};
}

int DaysInMonth(int month, int year) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 30;
    if (month == 2 && year % 4 == 0) return 29;
    return kDays[month - 1];
}

namespace {

// The day that a changed year leaves: February keeps 28 days (29 in a leap
// year), and a day past the end of another month becomes 30.
std::optional<int> DayAfterYear(int day, int month, int year) {
    if (month == 2) {
        const int last = year % 4 == 0 ? 29 : 28;
        return day > last ? std::optional<int>(last) : std::nullopt;
    }
    return day > DaysInMonth(month, year) ? std::optional<int>(30) : std::nullopt;
}

// The typed number stands in for its own field, and the other two are read from their texts.
void FilterDate(ClockEdit& edit, int field, int typed) {
    const int year = field == 0 ? typed : LeadingWhole(edit.texts[0]);
    int month = field == 1 ? typed : LeadingWhole(edit.texts[1]);
    const int day = field == 2 ? typed : LeadingWhole(edit.texts[2]);
    if (field == 0) {
        if (month < 1 || month > 12) return;
        if (const std::optional<int> clamped = DayAfterYear(day, month, year))
            edit.texts[2] = std::to_string(*clamped);
        return;
    }
    if (field == 1 && (month < 1 || month > 12)) {
        // January takes the refused month's place, so the day check below runs against 31 days.
        edit.refused = true;
        edit.texts[1] = "1";
        month = 1;
    }
    if (field == 2 && day == 0) edit.texts[2] = "1";
    // A day that the month lacks goes back to 1, not to the last day: day 31 with month 4 typed
    // leaves "1".
    if (day > DaysInMonth(month, year)) edit.texts[2] = "1";
}

}  // namespace

ClockEdit FilterClockField(ClockKind kind, const std::array<std::string, 3>& texts, int field,
                           std::string_view typed) {
    ClockEdit edit{texts, false};
    const std::optional<int> value = FieldNumber(typed);
    if (!value) {
        edit.refused = true;
        return edit;
    }
    const FieldBounds bounds = ClockFieldBounds(kind, field);
    edit.texts[size_t(field)] = std::string(typed);
    if (kind == ClockKind::Time) {
        if (*value > bounds.max) {
            edit.refused = true;
            // An hour of 24 becomes "0"; the former text is not restored.
            edit.texts[size_t(field)] = "0";
        }
        return edit;
    }
    // A year above 99 is not taken; the old one stays without a word.
    if (field == 0 && *value > 99) {
        edit.texts[0] = texts[0];
        return edit;
    }
    FilterDate(edit, field, *value);
    return edit;
}
