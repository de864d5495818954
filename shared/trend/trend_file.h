// Trend recordings in files: a CSV text file and a workbook with the sheet
// "GraphData". Both carry the four curves' items and range texts and every
// stored sample (its value texts and its time of day). Readers build the
// recording apart and hand it over whole, so a bad file changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/trend/trend_curves.h"
#include "shared/trend/trend_store.h"

// How a sample's time of day is written.
enum class TrendTimeText {
    // Hours without a leading zero, hundredths: "0:12:05.25".
    Hundredths,
    // Two-digit hours, milliseconds: "00:12:05.250".
    Milliseconds,
};

// The text of a time of day given in ms since midnight (wrapped to one day);
// hundredths are rounded.
std::string FormatTrendTime(int64_t msOfDay, TrendTimeText form);
// Seconds since midnight of a time text "H:MM:SS.ff" (any number of digits
// in each part); false for a text of another shape. Hours of 24 or more are
// taken as they stand.
bool ParseTrendTime(const std::string& text, double& seconds);

// What a trend file holds.
struct TrendRecording {
    // Items and range texts; the derived scale, offset and labels are set by
    // a reader (ApplyCurveRanges).
    TrendCurves curves;
    // Samples with their texts, values (read from the texts), chart points and
    // times; times count from the first sample, whose time of day is the
    // store's start clock.
    TrendStore store;
};

// Why a file was not read. `line` counts from 1 (a workbook: the row).
struct TrendFileError {
    enum Kind {
        None,
        CannotRead,  // the system's reason in `detail`
        NotAWorkbook,
        OldWorkbook,
        NoSheet,    // no sheet "GraphData"
        BadHeader,  // a header line is missing or has another field count
        BadRange,   // a curve's maximum equals its minimum: `curve` (1..4)
        BadLines,   // sample lines with another field count: `lines`, the first in `line`
        TooLarge,
    };
    Kind kind = None;
    int line = 0;
    int curve = 0;
    std::vector<int> lines;
    std::string detail;
};

// The lines of the CSV file (no zero bytes; CR LF between lines).
std::vector<std::string> TrendCsvLines(const TrendCurves& curves, const TrendStore& store,
                                       TrendTimeText form);
// Reads CSV bytes. A bad header refuses the file; bad sample lines are left
// out and listed in `error` (kind BadLines) while the good ones are read.
// True when the recording can be shown (possibly with BadLines listed).
bool ReadTrendCsv(const std::string& bytes, TrendRecording& recording, TrendFileError& error);

// The "GraphData" sheet's name, also the defined name over its table.
inline constexpr const char* kTrendSheetName = "GraphData";

struct Workbook;
// The workbook: sheet "GraphData", every cell a string.
Workbook TrendWorkbook(const TrendCurves& curves, const TrendStore& store, TrendTimeText form);
// Reads a workbook as ReadTrendCsv reads CSV.
bool ReadTrendWorkbook(const Workbook& workbook, TrendRecording& recording, TrendFileError& error);

// Reads a trend file by its extension (of any case): ".csv" as CSV, ".xlsx"
// as a workbook; ".xls" is refused as an old workbook. False with `error`
// None for any other extension (no trend file), else as the readers.
bool ReadTrendFile(const std::string& path, TrendRecording& recording, TrendFileError& error);
// Writes the recording as a CSV file or (`workbook`) a workbook, replacing
// the file whole; false with the system's reason.
bool WriteTrendFile(const std::string& path, bool workbook, const TrendCurves& curves,
                    const TrendStore& store, TrendTimeText form, std::string* reason);

// The most samples a file may bring (ten a second over a day).
inline constexpr size_t kMaxTrendFileSamples = 864000;
