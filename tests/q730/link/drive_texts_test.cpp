// The texts of the monitor and clock registers, the numbers behind the texts
// of the clock and bit-pattern parameters, and the forms of groups 07 to 24.
#include "q730/link/drive_texts.h"

#include <gtest/gtest.h>

#include "q730/link/monitor_item_name.h"
#include "q730/link/value_forms.h"
#include "shared/base/string_table.h"
#include "transfer_context.h"

using namespace q730;

namespace {

// The tests compare pure conversions with tables of expected results: register numbers to display
// texts in one direction, entered texts to register numbers in the other. A text that cannot be
// stored gives an empty optional, and a code without a name gives an empty text. The value forms
// also take a TransferContext, because the same number can need another decimal point under
// another firmware, variant or setting. Reading and writing forms have to agree on that scale, or
// a value read from the drive would go back changed.
TEST(Q730LinkDriveTexts, StatusBits) {
    EXPECT_EQ(StatusBitsText(0x0800), "0000 00000000");
    // Each group is written lowest bit first. In 0x0701, bits 8 to 10 give 1110 and bit 0 gives
    // 10000000. The fourth place stays 0 even when bit 11 is set, as 0x0800 and 0xFFFF show.
    EXPECT_EQ(StatusBitsText(0x0701), "1110 10000000");
    EXPECT_EQ(StatusBitsText(0xFFFF), "1110 11111111");
}

TEST(Q730LinkDriveTexts, FaultCodes) {
    // A known code gives its number, a colon and its name. Gaps such as 7 and 15, and codes past
    // 76, give an empty text without even the number.
    const std::pair<unsigned, const char*> cases[] = {
        {0, "0:No alarm"}, {1, "1:OV"},     {7, ""},          {15, ""}, {57, "57:LOPb"},
        {60, "60:LOPb"},   {64, "64:HIPb"}, {76, "76:RUNER"}, {77, ""}, {65535, ""},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(FaultCodeText(code), text) << code;
}

TEST(Q730LinkDriveTexts, MonitorItemNames) {
    // The names are looked up in the loaded string table, so the comparisons below would mean
    // nothing if the file were not read.
    ASSERT_TRUE(LoadStringTable(FERROWEN_SOURCE_DIR "/resources/q730/Uiskin/strings-faults.txt"));
    // The three runs of codes with names and the gaps between them.
    const std::pair<int, const char*> cases[] = {
        {0, "No fault"},
        {1, "UV: undervoltage"},
        {10, "Ground OC"},
        {24, "External fault 8"},
        {25, "Feedback fault"},
        {29, "Safe torque off"},
        {30, ""},
        {33, ""},
        {34, "CF03: NV-RAM fault"},
        {35, "CF04: NV-RAM check error"},
        {36, ""},
        {38, "CF07: motor control fault"},
        {39, ""},
        {-1, ""},
        {65535, ""},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(MonitorItemName(code), text) << code;
}

TEST(Q730LinkDriveTexts, DriveCodes) {
    // The code is read as hexadecimal in either case, with a leading space or 0x allowed, and
    // reading stops at the first character that does not fit, so 21zz counts as 21. Codes that
    // match no drive give an empty text.
    const std::pair<const char*, const char*> cases[] = {
        {"21", "401"},   {"01", "201"},  {"12", "2175"}, {"37", "4425"},  {"2a", "430"},
        {"0x21", "401"}, {" 2B", "440"}, {"13", ""},     {"00", ""},      {"20", ""},
        {"38", ""},      {"x1", ""},     {"-1", ""},     {"21zz", "401"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(DriveCodeText(code), text) << '"' << code << '"';
}

TEST(Q730LinkDriveTexts, DatesAndTimesBothWays) {
    // A date packs the year times 512, the month times 32 and the day: 24 * 512 + 1 * 32 + 25 =
    // 12345. Zero is written out as it is, without a check for a real date.
    EXPECT_EQ(DateText(12345), "24.01.25");
    EXPECT_EQ(DateText(0), "00.00.00");
    EXPECT_EQ(TimeText(90), "01:30");
    // Times count minutes, and the hours may grow beyond two digits.
    EXPECT_EQ(TimeText(6000), "100:00");
    // Dots and dashes both separate the parts. The limits are those of the packed fields, not of
    // the calendar: 127.15.31 fills the register to 65535, while month 16 does not fit its four
    // bits. Missing, empty or surplus parts are refused.
    const std::pair<const char*, std::optional<int>> dates[] = {
        {"17-06-30", 8926},          {"24.01.25", 12345},     {"127.15.31", 65535},
        {"12.16.01", std::nullopt},  {"12.01", std::nullopt}, {"12..01", std::nullopt},
        {"12.01.01.", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [text, value] : dates) EXPECT_EQ(DateValue(text), value) << text;
    // 1092 * 60 + 15 = 65535 is the largest value a register holds, so one minute more is refused.
    // Minutes stop at 59, and a leading space is not accepted.
    const std::pair<const char*, std::optional<int>> times[] = {
        {"08:30", 510},          {"100:00", 6000},        {"1092:15", 65535},     {"1092:16", std::nullopt},
        {"08:60", std::nullopt}, {"ab:cd", std::nullopt}, {"0830", std::nullopt}, {" 08:30", std::nullopt},
    };
    for (const auto& [text, value] : times) EXPECT_EQ(TimeValue(text), value) << text;
}

TEST(Q730LinkDriveTexts, DigitFormsBackToNumbers) {
    // The last three digits are bits and whatever stands before them counts eights. So 2101 is 2 *
    // 8 + 5 = 21 and 10101 is 10 * 8 + 5 = 85, not the binary reading. A digit other than 0 or 1
    // among the bits is refused, as is a text too short for both parts.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"0101", 5},        {"1010", 10},          {"2101", 21},           {"10101", 85},
        {"0000", 0},        {"012", std::nullopt}, {"0121", std::nullopt}, {"a101", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(DigitFormValue(text), value) << text;
}

// Fixes the firmware at 1.51 and changes just the selector, so a difference between two cases
// comes from the selector alone.
TransferContext WithSelector(int selector) {
    TransferContext context = Context(1.51f);
    context.selector2320 = selector;
    return context;
}

// The same for the number of decimals that the ByD forms use. Up to 4 moves the decimal point,
// while 5 is out of range and leaves the number whole.
TransferContext WithDecimals(int d) {
    TransferContext context = Context(1.51f);
    context.decimals1034 = d;
    return context;
}

TEST(Q730LinkValueForms, RegistersOfGroups07To24BecomeTexts) {
    struct Case {
        ReadForm form;
        uint16_t value;
        TransferContext context;
        const char* expected;
    };
    // Neighbouring cases sit on both sides of a switch in scale. FreqFrom143 shows 2505 as 250.5
    // only with firmware 1.43 and 3001 together; 3000 or firmware 1.42 gives 25.05. Freq1137 has
    // three ranges: two decimals at 1.48, one at 1.49, and from 1.5 on the choice between 3000 and
    // 3001 decides.
    const Case cases[] = {
        {forms::Firmware1301, 14, Context(1.44f), "1.40"},
        {forms::Firmware1301, 99, Context(1.44f), "9.90"},
        {forms::Firmware1301, 100, Context(1.44f), "1.00"},
        {forms::Firmware1301, 144, Context(1.44f), "1.44"},
        {forms::Firmware1301, 1421, Context(1.44f), "1.421"},
        {forms::Monitor1241, 0xFFFF, Context(1.43f), "-1"},
        {forms::Monitor1241, 0xFFFF, Context(1.42f), "65535"},
        {forms::Bias1027, 0xFF9C, Context(1.43f), "-100"},
        {forms::Bias1027, 0xFF9C, Context(1.42f), "-1.00"},
        {forms::FreqFrom143, 2505, Context(1.43f, 0, 3001), "250.5"},
        {forms::FreqFrom143, 2505, Context(1.43f, 0, 3000), "25.05"},
        {forms::FreqFrom143, 2505, Context(1.42f, 0, 3001), "25.05"},
        {forms::Freq1137, 1234, Context(1.5f, 0, 3001), "123.4"},
        {forms::Freq1137, 1234, Context(1.5f, 0, 3000), "12.34"},
        {forms::Freq1137, 1234, Context(1.49f, 0, 3000), "123.4"},
        {forms::Freq1137, 1234, Context(1.48f, 0, 3001), "12.34"},
        {forms::Read2210, 125, Context(1.421f), "12.5"},
        {forms::Read2210, 125, Context(1.42f), "125"},
        {forms::Read2214, 125, Context(1.404f), "1.25"},
        {forms::Read2214, 125, Context(1.40f), "0.125"},
        {forms::Read2214, 125, Context(1.6f, 1), "0.125"},
        {forms::Read2217, 125, Context(1.14f), "0.125"},
        {forms::Read2217, 125, Context(1.15f), "12.5"},
        {forms::Sel, 1234, WithSelector(1), "1234"},
        {forms::Sel, 1234, WithSelector(0), "12.34"},
        {forms::ByD, 1234, WithDecimals(0), "1234"},
        {forms::ByD, 1234, WithDecimals(4), "0.1234"},
        {forms::ByD, 1234, WithDecimals(5), "1234"},
        {forms::Bits8, 0x81, Context(1.44f), "10000001"},
        {forms::SignedX001, 0xFFF6, Context(1.44f), "-0.10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.form.text(c.value, c.context), c.expected) << "register " << c.value;
    EXPECT_EQ(forms::Long5(123, Context(1.44f)), "00123");
    // The value is read as signed 32-bit and padded to five digits, with the sign outside the
    // padding. The next case is the lowest such number, whose magnitude does not fit a signed
    // 32-bit integer, so it cannot simply be negated in that type.
    EXPECT_EQ(forms::Long5(0xFFFFFFFB, Context(1.44f)), "-00005");
    EXPECT_EQ(forms::Long5(0x80000000, Context(1.44f)), "-2147483648");
}

TEST(Q730LinkValueForms, TextsOfGroups07To24BecomeRegisters) {
    // The expected number is signed and wide, so a negative register value can be written as such.
    // An empty optional means the text is refused.
    struct Case {
        RegisterOfText form;
        const char* text;
        TransferContext context;
        std::optional<int64_t> expected;
    };
    // 0.29 * 100 comes out just below 29 in floating point and would be cut to 28, so these forms
    // add a small epsilon first. For a negative text it must be subtracted: -0.289999 is -28.9999
    // hundredths and becomes -29. Forms differ on surplus digits: ByDW cuts 12.349 to 1234, while
    // FreqPlus refuses 123.45 at one decimal yet accepts 123.40, where only a zero is lost.
    const Case cases[] = {
        {forms::X10Plus0001, "12.5", Context(1.44f), 125},
        {forms::X1000Plus, "0.001", Context(1.44f), 1},
        {forms::X100Plus0001, "0.29", Context(1.44f), 29},
        // 18-01: the epsilon goes with the magnitude.
        {forms::SignedX100Plus, "-0.10", Context(1.44f), -10},
        {forms::SignedX100Plus, "-1", Context(1.44f), -100},
        {forms::SignedX100Plus, "0.29", Context(1.44f), 29},
        {forms::SignedX100Plus, "-0.289999", Context(1.44f), -29},
        {forms::Bias1027W, "-100", Context(1.43f), -100},
        {forms::Bias1027W, "-1.00", Context(1.42f), -100},
        {forms::FreqFrom143W, "250.5", Context(1.43f, 0, 3001), 2505},
        {forms::FreqFrom143W, "250.5", Context(1.42f, 0, 3001), 25050},
        // A frequency finer than the drive's resolution is refused, never cut.
        {forms::Freq1137W, "12.34", Context(1.49f), std::nullopt},
        {forms::Freq1137W, "12.3", Context(1.49f), 123},
        {forms::Freq1137W, "12.34", Context(1.5f), 1234},
        {forms::FreqPlus, "123.45", Context(1.44f, 0, 3001), std::nullopt},
        {forms::FreqPlus, "123.40", Context(1.44f, 0, 3001), 1234},
        {forms::FreqPlus, "123.45", Context(1.44f, 0, 3000), 12345},
        {forms::Write2210, "12.5", Context(1.421f), 125},
        {forms::Write2210, "12", Context(1.42f), 12},
        {forms::Write2210, "12.5", Context(1.42f), std::nullopt},
        {forms::Write2214, "1.25", Context(1.404f), 125},
        {forms::Write2214, "1.25", Context(1.40f), 1250},
        {forms::Write2217, "1.25", Context(1.10f), 1250},
        {forms::Write2217, "12.5", Context(1.20f), 125},
        {forms::SelPlus, "12.34", WithSelector(0), 1234},
        {forms::SelPlus, "12", WithSelector(1), 12},
        {forms::SelW, "0.29", WithSelector(0), 29},
        {forms::ByDW, "12.349", WithDecimals(2), 1234},
        {forms::ByDW, "12.34", WithDecimals(0), 12},
        {forms::DigitsW, "0101", Context(1.44f), 5},
        {forms::DigitsW, "2101", Context(1.44f), 21},
        {forms::DigitsW, "21", Context(1.44f), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<RegisterValue> value = c.form(c.text, c.context);
        // Both outcomes are brought to one optional type, so a refusal and a wrong number fail in
        // the same comparison.
        EXPECT_EQ(value ? std::optional<int64_t>(value->value) : std::nullopt, c.expected)
            << '"' << c.text << '"';
    }
}

}  // namespace
