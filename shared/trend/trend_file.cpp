/*
 * Writes a trend recording as CSV lines or as a workbook sheet, and reads both forms back. Both
 * readers feed their rows to one RowReader: the items, the minimum texts and the maximum texts
 * first, then the samples, whose chart points need the scales worked out from those texts. The
 * rows go into a local recording that replaces the caller's only at the end, so a failed read
 * leaves the caller's as it was. Sample rows that cannot be read are left out and listed in the
 * error, while the read still succeeds.
 */
#include "shared/trend/trend_file.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <utility>

#include "shared/base/csv_file.h"
#include "shared/base/decimal_text.h"
#include "shared/workbook/workbook.h"

namespace {

// A header row is a label and one field per curve; a sample row is an index, one field per curve
// and the time.
constexpr size_t kHeaderFields = 1 + kTrendCurves;
constexpr size_t kSampleFields = 2 + kTrendCurves;

std::string TwoDigits(int64_t value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// The member pointer picks which text of each curve is listed, so one function makes all three
// header rows.
std::vector<std::string> HeaderFields(const std::string& first, const TrendCurves& curves,
                                      std::string TrendCurve::*text) {
    std::vector<std::string> fields{first};
    for (const TrendCurve& curve : curves) fields.push_back(curve.*text);
    return fields;
}

// The values go out as the texts the sample holds, not formatted again from its numbers. The time
// written is the clock time, not the seconds since the start.
std::vector<std::string> SampleFields(size_t index, const TrendSample& sample, const TrendStore& store,
                                      TrendTimeText form) {
    std::vector<std::string> fields{std::to_string(index)};
    for (const std::string& text : sample.text) fields.push_back(text);
    fields.push_back(FormatTrendTime(store.ClockMsOf(sample.time), form));
    return fields;
}

// Reads rows of fields: three header rows, then the samples. `rowNumber`
// gives the file's line (or row) number of a row index.
class RowReader {
public:
    RowReader(TrendRecording& recording, TrendFileError& error) : m_recording(recording), m_error(error) {}

    // Must be called for rows 0, 1 and 2 in that order before any Sample. Null fields stand for a
    // row the file does not have. The label in field 0 is not checked.
    bool Header(size_t row, const std::vector<std::string>* fields, int lineNumber) {
        if (!fields || fields->size() != kHeaderFields) {
            m_error.kind = TrendFileError::BadHeader;
            m_error.line = lineNumber;
            return false;
        }
        static constexpr std::string TrendCurve::*kTexts[] = {&TrendCurve::item, &TrendCurve::minText,
                                                              &TrendCurve::maxText};
        for (size_t k = 0; k < kTrendCurves; ++k) m_recording.curves[k].*kTexts[row] = (*fields)[k + 1];
        // Only with the maximum row in does each curve have both its range texts. A bad range is
        // therefore reported at the maximum's line, with the curve counted from 1.
        if (row == 2) {
            const int bad = ApplyCurveRanges(m_recording.curves);
            if (bad >= 0) {
                m_error.kind = TrendFileError::BadRange;
                m_error.line = lineNumber;
                m_error.curve = bad + 1;
                return false;
            }
        }
        return true;
    }

    void Sample(const std::vector<std::string>& fields, int lineNumber) {
        double clock = 0.0;
        // The index in field 0 is not looked at. A rejected row leaves the previous time alone, so
        // the next row is compared with the last good one.
        if (fields.size() != kSampleFields || !ParseTrendTime(fields[kSampleFields - 1], clock)) {
            m_error.lines.push_back(lineNumber);
            return;
        }
        // A time that falls back lies on a later day: the next one after midnight.
        if (m_any && clock + m_dayOffset < m_previous) {
            // From 23:59:50 (86390) to 0:00:05 (5) the gap is 86385 s, which rounds up to one day,
            // and the time becomes 86405. Hours may exceed 24, so more than one day can be needed:
            // after 200000 s, a time of 10 s takes three days and becomes 259210.
            m_dayOffset += 86400.0 * std::ceil((m_previous - clock - m_dayOffset) / 86400.0);
        }
        clock += m_dayOffset;
        // Far into a recording the sum can round a hair below the time before
        // it: a recording's times never fall back.
        if (m_any && clock < m_previous) clock = m_previous;
        // The first good sample sets the recording's start; sample times are stored as seconds
        // from it.
        if (!m_any) {
            m_first = clock;
            m_recording.store.SetStartClockMs(std::llround(clock * 1000.0));
            m_any = true;
        }
        m_previous = clock;
        TrendSample sample;
        sample.time = clock - m_first;
        for (size_t k = 0; k < kTrendCurves; ++k) {
            // The text is kept beside its number, so that writing the recording again gives the
            // same text.
            sample.text[k] = fields[k + 1];
            sample.value[k] = LeadingNumber(fields[k + 1]);
            sample.point[k] = m_recording.curves[k].PointOf(sample.value[k]);
        }
        // An imported recording is kept whole, whatever the chart's window.
        m_recording.store.Append(std::move(sample), INFINITY);
    }

    // Bad sample rows do not fail the read: the kind and the first bad line are set, and the
    // result is still true.
    bool Finish() {
        if (!m_error.lines.empty()) {
            m_error.kind = TrendFileError::BadLines;
            m_error.line = m_error.lines.front();
        }
        return true;
    }

private:
    TrendRecording& m_recording;
    TrendFileError& m_error;
    bool m_any = false;
    double m_first = 0.0;
    double m_previous = 0.0;
    double m_dayOffset = 0.0;
};

}  // namespace

std::string FormatTrendTime(int64_t msOfDay, TrendTimeText form) {
    // The second modulo brings negative times into the day: -1 becomes 86399999.
    msOfDay = ((msOfDay % kMsPerDay) + kMsPerDay) % kMsPerDay;
    if (form == TrendTimeText::Milliseconds) {
        const int64_t s = msOfDay / 1000;
        char fraction[8];
        // The time is no longer negative here, so the fraction is three digits and fits the
        // buffer: 725999 gives 00:12:05.999.
        std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(msOfDay % 1000));
        return TwoDigits(s / 3600) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60) + fraction;
    }
    // Hundredths, rounded: 725.999 s is 0:12:06.00.
    const int64_t centis = (msOfDay + 5) / 10 % (kMsPerDay / 10);
    // The modulo above catches a time rounded up to midnight: 86399996 ms makes 8640000
    // hundredths, which wraps to 0 and shows as 0:00:00.00.
    const int64_t s = centis / 100;
    return std::to_string(s / 3600) + ":" + TwoDigits(s / 60 % 60) + ":" + TwoDigits(s % 60) + "." +
           TwoDigits(centis % 100);
}

bool ParseTrendTime(const std::string& text, double& seconds) {
    // The text is cut at its first and last colon: "0:12:06.00" gives 0, 12 and 06.00, which makes
    // 726 seconds. Hours are not held to 23, and seconds is set only on success.
    const size_t first = text.find(':');
    const size_t last = text.rfind(':');
    if (first == std::string::npos || first == last || first == 0) return false;
    const auto whole = ParseWholeNumber(std::string_view(text).substr(0, first));
    const auto minutes = ParseWholeNumber(std::string_view(text).substr(first + 1, last - first - 1));
    const auto number = ParseDecimal(std::string_view(text).substr(last + 1));
    // Hours beyond a century of them are no time of a recording.
    if (!whole || !minutes || !number || *whole < 0 || *whole > 876000 || *minutes < 0 || *minutes > 59)
        return false;
    // ParseDecimal above only decides whether the text is a number; the value is taken here.
    const double s = LeadingNumber(std::string_view(text).substr(last + 1));
    if (s < 0 || s >= 60) return false;
    seconds = static_cast<double>(*whole) * 3600.0 + static_cast<double>(*minutes) * 60.0 + s;
    return true;
}

std::vector<std::string> TrendCsvLines(const TrendCurves& curves, const TrendStore& store,
                                       TrendTimeText form) {
    // The CSV form has an empty first label and no heading over the times, so its header rows have
    // just the number of fields that Header asks for.
    std::vector<std::string> lines{CCsvFile::JoinFields(HeaderFields("", curves, &TrendCurve::item)),
                                   CCsvFile::JoinFields(HeaderFields("Min", curves, &TrendCurve::minText)),
                                   CCsvFile::JoinFields(HeaderFields("Max", curves, &TrendCurve::maxText))};
    size_t index = 0;
    for (const TrendSample& sample : store.Samples()) {
        lines.push_back(CCsvFile::JoinFields(SampleFields(index++, sample, store, form)));
    }
    return lines;
}

bool ReadTrendCsv(const std::string& bytes, TrendRecording& recording, TrendFileError& error) {
    CCsvFile file;
    file.OpenBytes(bytes);
    std::vector<std::string> lines;
    file.ReadLines(lines);
    error = {};
    // The 3 stands for the header rows; the size is checked before any row is split.
    if (lines.size() > kMaxTrendFileSamples + 3) {
        error.kind = TrendFileError::TooLarge;
        return false;
    }
    TrendRecording read;
    RowReader reader(read, error);
    std::vector<std::string> fields;
    for (size_t row = 0; row < 3; ++row) {
        fields.clear();
        if (row < lines.size()) CCsvFile::SplitLine(lines[row], fields);
        // A file that ends within its header passes null, which is reported as a bad header at the
        // missing line.
        if (!reader.Header(row, row < lines.size() ? &fields : nullptr, static_cast<int>(row) + 1))
            return false;
    }
    for (size_t row = 3; row < lines.size(); ++row) {
        fields.clear();
        CCsvFile::SplitLine(lines[row], fields);
        reader.Sample(fields, static_cast<int>(row) + 1);
    }
    reader.Finish();
    recording = std::move(read);
    return true;
}

Workbook TrendWorkbook(const TrendCurves& curves, const TrendStore& store, TrendTimeText form) {
    Workbook workbook;
    WorkbookSheet& sheet = workbook.AddSheet(kTrendSheetName);
    // The top row gets empty cells, so the header starts at index 1, the sheet's row 2;
    // ReadTrendWorkbook counts on that.
    for (int column = 0; column < static_cast<int>(kSampleFields); ++column) sheet.SetCell(0, column, "");
    std::vector<std::string> rows[] = {HeaderFields("Index", curves, &TrendCurve::item),
                                       HeaderFields("Min", curves, &TrendCurve::minText),
                                       HeaderFields("Max", curves, &TrendCurve::maxText)};
    // Only the item row gets this extra cell. The reader takes just the label and curve cells of a
    // header row and never meets it.
    rows[0].push_back("Time");
    // Counts from 0 and is always the next free row, so at the end it equals the sheet's own
    // number of the last row filled. Two samples fill indexes 4 and 5, row ends at 6, and the
    // table's range ends at $F$6.
    int row = 1;
    for (const std::vector<std::string>& fields : rows) {
        for (size_t column = 0; column < fields.size(); ++column)
            sheet.SetCell(row, static_cast<int>(column), fields[column]);
        ++row;
    }
    size_t index = 0;
    for (const TrendSample& sample : store.Samples()) {
        const std::vector<std::string> fields = SampleFields(index++, sample, store, form);
        for (size_t column = 0; column < fields.size(); ++column)
            sheet.SetCell(row, static_cast<int>(column), fields[column]);
        ++row;
    }
    // The table of the sheet under the sheet's own name, for programs that
    // read it as a table.
    workbook.definedNames.emplace_back(
        kTrendSheetName, std::string("=") + kTrendSheetName + "!$A$1:$F$" + std::to_string(row));
    return workbook;
}

bool ReadTrendWorkbook(const Workbook& workbook, TrendRecording& recording, TrendFileError& error) {
    error = {};
    const WorkbookSheet* sheet = workbook.FindSheet(kTrendSheetName);
    if (!sheet) {
        error.kind = TrendFileError::NoSheet;
        return false;
    }
    const int last = sheet->LastRow();
    if (last > static_cast<int>(kMaxTrendFileSamples) + 4) {
        error.kind = TrendFileError::TooLarge;
        return false;
    }
    TrendRecording read;
    RowReader reader(read, error);
    // Gives exactly the number of fields asked for, so the field count check in RowReader passes
    // here and a sample is rejected for its time alone.
    const auto cells = [&](int row, size_t count) {
        std::vector<std::string> fields;
        for (size_t column = 0; column < count; ++column)
            fields.push_back(sheet->Cell(row, static_cast<int>(column)));
        return fields;
    };
    // Rows 2 to 4 hold the items and the range texts.
    for (size_t header = 0; header < 3; ++header) {
        const int row = static_cast<int>(header) + 1;
        const std::vector<std::string> fields = cells(row, kHeaderFields);
        // Errors carry row + 1, the number the sheet itself shows for the row.
        if (!reader.Header(header, row <= last ? &fields : nullptr, row + 1)) return false;
    }
    // The first empty index cell ends the table; rows below it are not read.
    for (int row = 4; row <= last && !sheet->Cell(row, 0).empty(); ++row) {
        reader.Sample(cells(row, kSampleFields), row + 1);
    }
    reader.Finish();
    recording = std::move(read);
    return true;
}

namespace {

std::string UpperExtension(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a folder name: "a.b/trend" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return extension;
}

}  // namespace

bool ReadTrendFile(const std::string& path, TrendRecording& recording, TrendFileError& error) {
    error = {};
    const std::string extension = UpperExtension(path);
    // This extension is turned down by name, before the file is opened.
    if (extension == "XLS") {
        error.kind = TrendFileError::OldWorkbook;
        return false;
    }
    if (extension == "XLSX") {
        Workbook workbook;
        const WorkbookError opened = ReadWorkbook(path, workbook, &error.detail);
        if (opened == WorkbookError::None) return ReadTrendWorkbook(workbook, recording, error);
        // A file named XLSX can hold the old format all the same; it is reported like an XLS, and
        // other failures as unreadable.
        error.kind =
            opened == WorkbookError::OldFormat ? TrendFileError::OldWorkbook : TrendFileError::CannotRead;
        return false;
    }
    if (extension == "CSV") {
        CCsvFile file;
        if (file.OpenForReading(path, &error.detail)) return ReadTrendCsv(file.Bytes(), recording, error);
        error.kind = TrendFileError::CannotRead;
    }
    return false;
}

bool WriteTrendFile(const std::string& path, bool workbook, const TrendCurves& curves,
                    const TrendStore& store, TrendTimeText form, std::string* reason) {
    if (workbook) return WriteWorkbook(path, TrendWorkbook(curves, store, form), reason);
    CCsvFile file;
    file.OpenForWriting(path);
    file.WriteLines(TrendCsvLines(curves, store, form));
    // For CSV the result and the reason come from Close, after all lines have been handed over.
    return file.Close(reason);
}
