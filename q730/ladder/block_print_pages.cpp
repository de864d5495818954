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

std::string AsMdPrintText(const AsMdOperand& op) {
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

// The columns, in 0.1 mm from the drawing's base: the rules between them and
// where each column's texts begin. The preview draws the fixed-pitch font at
// whole screen pixels a letter, which makes a text up to a tenth wider than on
// paper; so each column holds its longest text (a section title, a mode text,
// a parameter line of 25 letters of 2.1 mm) a tenth wider still, 1.5 mm after
// the rule on its left and 1 mm before the rule on its right.
constexpr int kFrameLeft = 150;
constexpr int kFrameRight = 1950;
constexpr int kColumnRules[] = {kFrameLeft, 475, 615, 1220, 1825, kFrameRight};
constexpr int kSectionX = 165;
constexpr int kBlockX = 490;
constexpr int kModeX = 630;
constexpr int kParameterX = 1235;
constexpr int kUsedX = 1840;
// The headings of the mode and parameter columns stand near their middles.
constexpr int kHeadingX[] = {kSectionX, kBlockX, 808, 1424, kUsedX};

class PageWriter {
public:
    PageWriter(PrintPage& page, const BlockPagesPlacement& placement)
        : m_page(page),
          m_left(placement.left),
          m_top(placement.contentTop - Mm(3)),
          m_pen(placement.penWidth) {}

    void HLine(int yMm) { m_page.items.push_back(PrintLine(X(kFrameLeft), Y(yMm), X(kFrameRight), Y(yMm), m_pen)); }
    void VLine(int x, int y1Mm, int y2Mm) {
        m_page.items.push_back(PrintLine(X(x), Y(y1Mm), X(x), Y(y2Mm), m_pen));
    }
    // A text in font FA at x (0.1 mm) and y (mm) from the drawing's base.
    void Text(int x, int yMm, std::string text, int font = kBlockPageTextFont) {
        m_page.items.push_back(PrintText(X(x), Y(yMm), std::move(text), font));
    }

private:
    int X(int tenths) const { return m_left + tenths; }
    int Y(int mm) const { return m_top + Mm(mm); }

    PrintPage& m_page;
    int m_left;
    int m_top;
    int m_pen;
};

// Rows, in mm below F0. A text is about 4.1 mm high from its top (the
// 3.5 mm font with its line gap), so texts stand 5 mm apart, a block's
// first row 1 mm below its section's rule, and a block of several lines ends
// about 2 mm above the next block or rule.
constexpr int kFrameTop = 20;
constexpr int kHeadingRule = 26;
constexpr int kFrameBottom = 260;
constexpr int kLinePitch = 5;
// First page: the print time row, then timers, counters and comparators of
// eight rows each.
constexpr int kTimeRule = 32;
constexpr int kSectionRules[] = {kTimeRule, 108, 184};
// Second page: eight drive-control blocks of three lines, then four AS and
// four MD blocks of two lines.
constexpr int kDrivePitch = 16;
constexpr int kAsMdPitch = 11;
constexpr int kAsRule = kHeadingRule + 1 + 8 * kDrivePitch;
constexpr int kMdRule = kAsRule + 1 + 4 * kAsMdPitch;

void DrawCommonFrame(PageWriter& w) {
    for (int y : {kFrameTop, kHeadingRule, kFrameBottom}) w.HLine(y);
    for (int x : kColumnRules) w.VLine(x, kFrameTop, kFrameBottom);
    w.Text(kFrameLeft, 14, LoadString(kStrBlockPageTitle), kBlockPageHeadingFont);
    for (int i = 0; i < 5; ++i) w.Text(kHeadingX[i], kFrameTop + 1, LoadString(kStrColumnSection + i));
}

void DrawPrintTime(PageWriter& w, const std::tm& time) {
    const int y = kHeadingRule + 1;
    w.Text(kSectionX, y, LoadString(kStrPrintTime));
    w.Text(kParameterX, y, LoadString(kStrSunday + (time.tm_wday % 7 + 7) % 7));
    // "%H:%M" and the date as "%y.%m.%d" (two-digit year, as the page prints it).
    char clock[16];
    char date[16];
    std::snprintf(clock, sizeof clock, "%02d:%02d", time.tm_hour % 100, time.tm_min % 100);
    std::snprintf(date, sizeof date, "%02d.%02d.%02d", (time.tm_year + 1900) % 100, (time.tm_mon + 1) % 100,
                  time.tm_mday % 100);
    w.Text(kParameterX + Mm(10), y, clock);
    w.Text(kParameterX + Mm(25), y, date);
}

// One block's row: its name, its mode or kind, its parameter lines one below
// the other and its used marker.
template <size_t Lines>
void DrawBlockRow(PageWriter& w, int y, const std::string& name, const std::string& mode,
                  const std::array<std::string, Lines>& parameters, const std::string& used) {
    w.Text(kBlockX, y, name);
    w.Text(kModeX, y, mode);
    for (size_t k = 0; k < Lines; ++k)
        w.Text(kParameterX, y + kLinePitch * static_cast<int>(k), parameters[k]);
    w.Text(kUsedX, y, used);
}

void DrawFirstPage(PageWriter& w, const LadderProgram& program, const ElementUsage& usage,
                   const std::tm& time) {
    DrawCommonFrame(w);
    for (int y : kSectionRules) w.HLine(y);
    DrawPrintTime(w, time);
    const int timers = kSectionRules[0] + 1;
    const int counters = kSectionRules[1] + 1;
    const int comparators = kSectionRules[2] + 1;
    w.Text(kSectionX, timers, LoadString(kStrSectionTimers));
    w.Text(kSectionX, counters, LoadString(kStrSectionCounters));
    w.Text(kSectionX, comparators, LoadString(kStrSectionComparators));
    for (int n = 1; n <= 8; ++n) {
        const int row = kLinePitch * (n - 1);
        const size_t used = static_cast<size_t>(n) + 1;
        DrawBlockRow<1>(w, timers + row, BlockName("T", n), TimerModeText(program.Timer(n).Mode()),
                        {TimerParameterText(program, n)}, UsedMarker(usage.rows[ElementUsage::Timers], used));
        DrawBlockRow<1>(w, counters + row, BlockName("C", n), CounterModeText(program.Counter(n).Mode()),
                        {CounterParameterText(program, n)},
                        UsedMarker(usage.rows[ElementUsage::Counters], used));
        DrawBlockRow<1>(
            w, comparators + row, BlockName("G", n), ComparatorModeText(program.Comparator(n).Mode()),
            {ComparatorParameterText(program, n)}, UsedMarker(usage.rows[ElementUsage::Comparators], used));
    }
}

void DrawAsMdRow(PageWriter& w, const LadderProgram& program, const ElementUsage& usage, int n, bool md) {
    const int y = (md ? kMdRule : kAsRule) + 1 + kAsMdPitch * (n - 1);
    DrawBlockRow(w, y, BlockName(md ? "MD" : "AS", n), LoadString(md ? kStrKindMd : kStrKindAs),
                 AsMdParameterLines(program, n, md),
                 UsedMarker(md ? usage.md : usage.as, static_cast<size_t>(n) - 1));
}

void DrawSecondPage(PageWriter& w, const LadderProgram& program, const ElementUsage& usage) {
    DrawCommonFrame(w);
    for (int y : {kAsRule, kMdRule}) w.HLine(y);
    const int drives = kHeadingRule + 1;
    w.Text(kSectionX, drives, LoadString(kStrSectionInverters));
    w.Text(kSectionX, kAsRule + 1, LoadString(kStrSectionAs));
    w.Text(kSectionX, kMdRule + 1, LoadString(kStrSectionMd));
    for (int n = 1; n <= 8; ++n) {
        DrawBlockRow(w, drives + kDrivePitch * (n - 1), BlockName("F", n), LoadString(kStrKindInverter),
                     InverterParameterLines(program, n),
                     UsedMarker(usage.rows[ElementUsage::Drives], static_cast<size_t>(n) + 1));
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
    return {LoadString(first) + AsMdPrintText(block.V1()) + "," + LoadString(first + 1) + AsMdPrintText(block.V2()),
            LoadString(first + 2) + AsMdPrintText(block.V3()) + "," + LoadString(kStrOutputLabel) + output};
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
