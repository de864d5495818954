#include "q730/ladder/block_print_pages.h"

#include <cctype>
#include <cstdio>

#include "q730/ladder/element_strings.h"
#include "q730/ladder/element_usage.h"
#include "q730/ladder/ladder_program.h"
#include "q730/ladder/ladder_strings.h"
#include "q730/ladder/operand_text.h"
#include "shared/base/string_table.h"

namespace q730 {

namespace {

// Page coordinates are given in mm; the sheet counts 0.1 mm.
constexpr int Mm(int mm) {
    return mm * 10;
}

std::string OperandText(const BlockOperand& op, int width, int pointAfter = 0) {
    return PointedOperandText(op.x, op.y, op.z, width, 1, pointAfter);
}

std::string AsMdText(const AsMdOperand& op) {
    return PointedOperandText(op.x, op.y, op.z, 5, 2, 0);
}

std::string ContactText(const ContactRef& contact) {
    if (contact.letter == 'L') return LoadString(kStrLowContact);
    char text[8];
    std::snprintf(text, sizeof text, "%c%.2X", static_cast<char>(contact.letter), contact.number);
    return text;
}

// " sec" or " min" after a timer preset by its time base.
std::string TimeUnit(int base) {
    return base == 3 ? " min" : " sec";
}

std::string ModeText(int mode, const std::string& name) {
    char head[16];
    std::snprintf(head, sizeof head, "%d:", mode);
    return head + name;
}

// The block's character in its kind's usage text: index n + 1 in the rows of
// T, C, G and F, index n - 1 in the AS and MD texts.
std::string UsedMarker(const std::string& usageText, size_t index) {
    const bool used = index < usageText.size() && usageText[index] == '*';
    return LoadString(used ? kStrUsed : kStrUnused);
}

std::string BlockName(const char* prefix, int n) {
    char text[8];
    std::snprintf(text, sizeof text, "%s%X", prefix, n);
    return text;
}

class PageWriter {
public:
    PageWriter(PrintPage& page, const BlockPagesPlacement& placement)
        : m_page(page),
          m_left(placement.left),
          m_top(placement.contentTop - Mm(3)),
          m_pen(placement.penWidth) {}

    void HLine(int yMm) { m_page.items.push_back(PrintLine(X(15), Y(yMm), X(195), Y(yMm), m_pen)); }
    void VLine(int xMm, int y1Mm, int y2Mm) {
        m_page.items.push_back(PrintLine(X(xMm), Y(y1Mm), X(xMm), Y(y2Mm), m_pen));
    }
    // A text in font FA at (x, y) in mm; y may carry tenths through `yTenths`.
    void Text(int xMm, int yTenths, std::string text, int font = kBlockPageTextFont) {
        m_page.items.push_back(PrintText(m_left + Mm(xMm), m_top + yTenths, std::move(text), font));
    }
    void TextMm(int xMm, int yMm, std::string text, int font = kBlockPageTextFont) {
        Text(xMm, Mm(yMm), std::move(text), font);
    }

private:
    int X(int mm) const { return m_left + Mm(mm); }
    int Y(int mm) const { return m_top + Mm(mm); }

    PrintPage& m_page;
    int m_left;
    int m_top;
    int m_pen;
};

void DrawCommonFrame(PageWriter& w) {
    for (int y : {20, 26, 260}) w.HLine(y);
    for (int x : {15, 36, 50, 115, 185, 195}) w.VLine(x, 20, 260);
    w.TextMm(15, 14, LoadString(kStrBlockPageTitle), kBlockPageHeadingFont);
    const int headingX[] = {17, 38, 79, 138, 186};
    for (int i = 0; i < 5; ++i) w.TextMm(headingX[i], 21, LoadString(kStrColumnSection + i));
}

void DrawPrintTime(PageWriter& w, const std::tm& time) {
    w.TextMm(17, 27, LoadString(kStrPrintTime));
    w.TextMm(120, 27, LoadString(kStrSunday + (time.tm_wday % 7 + 7) % 7));
    // "%H:%M" and the date as "%y.%m.%d" (two-digit year, as the page prints it).
    char clock[16];
    char date[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d", time.tm_hour % 100, time.tm_min % 100);
    std::snprintf(date, sizeof date, "%02d.%02d.%02d", (time.tm_year + 1900) % 100, (time.tm_mon + 1) % 100,
                  time.tm_mday % 100);
    w.TextMm(130, 27, clock);
    w.TextMm(145, 27, date);
}

void DrawFirstPage(PageWriter& w, const LadderProgram& program, const ElementUsage& usage,
                   const std::tm& time) {
    DrawCommonFrame(w);
    for (int y : {32, 108, 184}) w.HLine(y);
    DrawPrintTime(w, time);
    w.TextMm(17, 33, LoadString(kStrSectionTimers));
    w.TextMm(17, 109, LoadString(kStrSectionCounters));
    w.TextMm(17, 185, LoadString(kStrSectionComparators));
    for (int n = 1; n <= 8; ++n) {
        const int row = 5 * (n - 1);
        const size_t used = static_cast<size_t>(n) + 1;
        w.TextMm(40, 33 + row, BlockName("T", n));
        w.TextMm(52, 33 + row, TimerModeText(program.Timer(n).Mode()));
        w.TextMm(120, 33 + row, TimerParameterText(program, n));
        w.TextMm(187, 33 + row, UsedMarker(usage.rows[ElementUsage::Timers], used));
        w.TextMm(40, 109 + row, BlockName("C", n));
        w.TextMm(52, 109 + row, CounterModeText(program.Counter(n).Mode()));
        w.TextMm(120, 109 + row, CounterParameterText(program, n));
        w.TextMm(187, 109 + row, UsedMarker(usage.rows[ElementUsage::Counters], used));
        w.TextMm(40, 185 + row, BlockName("G", n));
        w.TextMm(52, 185 + row, ComparatorModeText(program.Comparator(n).Mode()));
        w.TextMm(120, 185 + row, ComparatorParameterText(program, n));
        w.TextMm(187, 185 + row, UsedMarker(usage.rows[ElementUsage::Comparators], used));
    }
}

void DrawAsMdRow(PageWriter& w, const LadderProgram& program, const ElementUsage& usage, int n, bool md) {
    const int y = 123 + 8 * (n - 1) + (md ? 69 : 0);
    w.TextMm(40, y, BlockName(md ? "MD" : "AS", n));
    w.TextMm(52, y, LoadString(md ? kStrKindMd : kStrKindAs));
    const auto lines = AsMdParameterLines(program, n, md);
    w.TextMm(120, y, lines[0]);
    w.TextMm(120, y + 4, lines[1]);
    w.TextMm(187, y, UsedMarker(md ? usage.md : usage.as, static_cast<size_t>(n) - 1));
}

void DrawSecondPage(PageWriter& w, const LadderProgram& program, const ElementUsage& usage) {
    DrawCommonFrame(w);
    for (int y : {122, 191}) w.HLine(y);
    w.TextMm(17, 24, LoadString(kStrSectionInverters));
    w.TextMm(17, 123, LoadString(kStrSectionAs));
    w.TextMm(17, 192, LoadString(kStrSectionMd));
    for (int n = 1; n <= 8; ++n) {
        const int y = 24 + 12 * (n - 1);
        w.TextMm(40, y, BlockName("F", n));
        w.TextMm(52, y, LoadString(kStrKindInverter));
        const auto lines = InverterParameterLines(program, n);
        for (int k = 0; k < 3; ++k) w.TextMm(120, y + 4 * k, lines[static_cast<size_t>(k)]);
        w.TextMm(187, y, UsedMarker(usage.rows[ElementUsage::Drives], static_cast<size_t>(n) + 1));
    }
    for (int n = 1; n <= 4; ++n) {
        DrawAsMdRow(w, program, usage, n, false);
        DrawAsMdRow(w, program, usage, n, true);
    }
}

}  // namespace

std::string PointedOperandText(uint8_t x, uint8_t y, uint8_t z, int width, int family, int pointAfter) {
    std::string text = FormatOperandText(x, y, z, width, family);
    const bool constant = !text.empty() && std::isdigit(static_cast<unsigned char>(text[0]));
    if (pointAfter > 0 && constant && text.size() >= static_cast<size_t>(pointAfter))
        text.insert(static_cast<size_t>(pointAfter), ".");
    return text;
}

std::string TimerModeText(int mode) {
    int id = kStrTimerMode0;
    if (mode == 1) id = kStrTimerMode1;
    if (mode >= 2 && mode <= 7) id = kStrTimerMode2 + mode - 2;
    return ModeText(mode, LoadString(id));
}

std::string TimerParameterText(const LadderProgram& program, int n) {
    const TimerBlock t = program.Timer(n);
    std::string text = OperandText(t.Preset1(), 4, t.TimeBase() == 1 ? 3 : 0) + TimeUnit(t.TimeBase());
    const int mode = t.Mode();
    if (mode == 2 || mode == 3 || mode == 4 || mode == 6)
        text += "," + LoadString(kStrResetLabel) + ContactText(t.ResetContact());
    if (mode == 7)
        text += "," + OperandText(t.Preset2(), 4, t.TimeBase2() == 1 ? 3 : 0) + TimeUnit(t.TimeBase2());
    return text;
}

std::string CounterModeText(int mode) {
    // Mode 0 (a record no page wrote) shares the last timer mode's text.
    const int id = mode >= 1 && mode <= 4 ? kStrCounterMode1 + mode - 1 : kStrTimerMode2 + 5;
    return ModeText(mode, LoadString(id));
}

std::string CounterParameterText(const LadderProgram& program, int n) {
    const CounterBlock c = program.Counter(n);
    return OperandText(c.Preset(), 5) + "," + LoadString(kStrDirectionLabel) +
           ContactText(c.DirectionContact()) + "," + LoadString(kStrResetLabel) +
           ContactText(c.ResetContact());
}

std::string ComparatorModeText(int mode) {
    const int id = mode >= 1 && mode <= 3 ? kStrComparatorMode1 + mode - 1 : kStrCounterMode1 + 3;
    return ModeText(mode, LoadString(id));
}

std::string ComparatorParameterText(const LadderProgram& program, int n) {
    const ComparatorBlock g = program.Comparator(n);
    return OperandText(g.CompareValue(), 5) + "," + OperandText(g.UpperLimit(), 5, 3) + "," +
           OperandText(g.LowerLimit(), 5, 3);
}

std::array<std::string, 3> InverterParameterLines(const LadderProgram& program, int n) {
    const InverterBlock f = program.Inverter(n);
    const auto& b = f.bytes;
    return {LoadString(kStrSetLabel) + OperandText(f.Frequency1(), 5, 3) + "," + LoadString(kStrSegLabel) +
                OperandText(f.Frequency2(), 5, 3),
            LoadString(kStrAccelLabel) + OperandText({b[7], b[8], b[9]}, 5, 4) + "," +
                LoadString(kStrDecelLabel) + OperandText({b[10], b[11], b[12]}, 5, 4),
            LoadString(kStrFwdRevLabel) + ContactText(f.DirectionContact()) + "," +
                LoadString(kStrSpeedSelectLabel) + ContactText(f.SpeedSelectContact())};
}

std::array<std::string, 2> AsMdParameterLines(const LadderProgram& program, int n, bool md) {
    const AsMdBlock block =
        md ? static_cast<AsMdBlock>(program.Md(n)) : static_cast<AsMdBlock>(program.As(n));
    const int first = md ? kStrMdV1Label : kStrAsV1Label;
    const std::string output = block.OutputKind() == 0 ? "NOP" : HexNamed("M", block.OutputNumber());
    return {LoadString(first) + AsMdText(block.V1()) + "," + LoadString(first + 1) + AsMdText(block.V2()),
            LoadString(first + 2) + AsMdText(block.V3()) + "," + LoadString(kStrOutputLabel) + output};
}

void AppendBlockParameterPages(PrintSheet& sheet, const LadderProgram& program, const ElementUsage& usage,
                               const BlockPagesPlacement& placement, const std::tm& printTime,
                               int firstPageNumber, const BlockPageDecorator& decorate) {
    PrintPage first;
    PageWriter firstWriter(first, placement);
    DrawFirstPage(firstWriter, program, usage, printTime);
    PrintPage second;
    PageWriter secondWriter(second, placement);
    DrawSecondPage(secondWriter, program, usage);
    if (decorate) {
        decorate(first, firstPageNumber);
        decorate(second, firstPageNumber + 1);
    }
    sheet.pages.push_back(std::move(first));
    sheet.pages.push_back(std::move(second));
}

}  // namespace q730
