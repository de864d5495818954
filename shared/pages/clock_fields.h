// Times of day and calendar dates that a page edits in several fields: an
// hour and a minute edit ("hh:mm", sent as the minute of the day), or a
// year, month and day edit ("yy.mm.dd", sent packed as year x 512 + month x
// 32 + day). The readings, texts and values of those fields, and the rules
// that keep a typed field within its bounds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum class ClockKind : uint8_t { Time, Date };

// The fields of a clock value: hour and minute, or year, month and day.
struct ClockFields {
    std::array<int, 3> values{};
};

// The fields of a document text: a time's hour from its first two characters
// and its minute from its last two; a date's year from its first two, its
// month from the two after the first three and its day from its last two.
// Each is read as a leading whole number (0 when there is none).
ClockFields ReadClockText(ClockKind kind, std::string_view text);
// The document text: "hh:mm" or "yy.mm.dd".
std::string ClockText(ClockKind kind, const ClockFields& fields);
// The register value: the minute of the day, or the packed date.
int64_t ClockValue(ClockKind kind, const ClockFields& fields);

// How many fields a kind has, and the bounds of each field ("0~23" ...);
// max < 0: any whole number from 0.
int ClockFieldCount(ClockKind kind);
struct FieldBounds {
    int min = 0;
    int max = -1;
};
FieldBounds ClockFieldBounds(ClockKind kind, int field);

// The days of a month of a two-digit year (a month outside 1..12 counts 30).
int DaysInMonth(int month, int year);

// A typed field and what it leaves: the text of every field after the change
// (other fields may follow: a day that the month or year no longer holds),
// and whether the typed text was refused as no number or out of its bounds
// (the caller tells the user).
struct ClockEdit {
    std::array<std::string, 3> texts;
    bool refused = false;
};
// `texts` are the fields before the change; `field` was typed as `typed`.
ClockEdit FilterClockField(ClockKind kind, const std::array<std::string, 3>& texts, int field,
                           std::string_view typed);
