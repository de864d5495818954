// The register and text forms that the group tables name.
#include "q730/link/value_forms.h"
#include "transfer_context.h"

#include <gtest/gtest.h>

using namespace q730;

namespace {

// Checks both directions of the conversion between 16-bit registers and parameter texts, then the
// firmware comparisons at their exact boundaries. The first two tests walk tables whose rows each
// carry their own TransferContext, because the same register or text can convert differently by
// firmware, variant or frequency limit. No drive or link is involved, and the tests share no
// state.
struct TextCase {
    ReadForm form;
    // The raw register word. Signed forms read it as two's complement: 0xFFF6 is 65526, less 65536
    // is -10, which with one decimal gives "-1.0".
    uint16_t value;
    TransferContext context;
    const char* expected;
};

TEST(Q730LinkValueForms, RegistersBecomeTexts) {
    const TransferContext plain = Context(1.44f);
    // The Digits rows fit value >> 3 in decimal followed by the three low bits: 21 gives 2 and
    // 101, so "2101", and 80 gives 10 and 000, so "10000". ParamRef prints the high and low byte
    // in decimal, so 0x0C05 becomes "12-05".
    const TextCase cases[] = {
        {forms::Dec, 65535, plain, "65535"},
        {forms::X01, 1234, plain, "123.4"},
        {forms::X001, 5, plain, "0.05"},
        {forms::X0001, 2619, plain, "2.619"},
        {forms::SignedX01, 0xFFF6, plain, "-1.0"},
        {forms::SignedX01, 0xFF9C, plain, "-10.0"},
        {forms::SignedDec, 0x8000, plain, "-32768"},
        {forms::HexText, 0x0F, plain, "F"},
        {forms::HexText, 0xFF, plain, "FF"},
        {forms::Digits, 5, plain, "0101"},
        {forms::Digits, 8, plain, "1000"},
        {forms::Digits, 13, plain, "1101"},
        {forms::Digits, 21, plain, "2101"},
        {forms::Digits, 80, plain, "10000"},
        {forms::ParamRef, 0x0C05, plain, "12-05"},
        {forms::ParamRef, 0x0102, plain, "01-02"},
        {forms::ParamRef, 0x0000, plain, "00-00"},
        // Frequencies carry one decimal only above 300.0 Hz.
        {forms::Freq, 6000, Context(1.44f, 0, 3000), "60.00"},
        {forms::Freq, 6000, Context(1.44f, 0, 3001), "600.0"},
        // 03-17, 03-18: by firmware, from 1.5 by the high-frequency flag.
        {forms::Freq03, 123, Context(1.48f, 0, 600, 1), "1.23"},
        {forms::Freq03, 123, Context(1.495f, 0, 600, 0), "12.3"},
        {forms::Freq03, 123, Context(1.5f, 0, 600, 0), "1.23"},
        {forms::Freq03, 123, Context(1.5f, 0, 600, 1), "12.3"},
        // 02-09: two decimals only inside 1.13 < FW < 1.16 on variant 0.
        {forms::Motor0209, 4000, Context(1.15f), "40.00"},
        {forms::Motor0209, 400, Context(1.16f), "40.0"},
        {forms::Motor0209, 400, Context(1.15f, 1), "40.0"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(c.form.text(c.value, c.context), c.expected) << "register " << c.value;
    }
}

struct RegisterCase {
    RegisterOfText form;
    const char* text;
    TransferContext context;
    // Empty means the text is refused, which stays distinct from a register of 0. The wide signed
    // type keeps -1 as -1 instead of 65535.
    std::optional<int64_t> expected;
};

TEST(Q730LinkValueForms, TextsBecomeRegisters) {
    const TransferContext plain = Context(1.44f);
    // The "0.29" row guards against truncation: 0.29 * 100 in double falls just below 29, so a
    // bare cast would give 28.
    const RegisterCase cases[] = {
        {forms::Int, "-1", plain, -1},
        {forms::Int, "1.5", plain, std::nullopt},
        {forms::Hex, "0F", plain, 15},
        {forms::X10, "12.34", plain, 123},
        {forms::X100Plus, "12.34", plain, 1234},
        {forms::X100, "0.29", plain, 29},
        {forms::X1000, "2.619", plain, 2619},
        {forms::FreqPlus, "60.00", Context(1.44f, 0, 3000), 6000},
        {forms::FreqPlus, "60.0", Context(1.44f, 0, 3001), 600},
        {forms::Freq03W, "12.34", Context(1.48f, 0, 3001), 1234},
        {forms::Freq03W, "12.3", Context(1.495f, 0, 600), 123},
        {forms::Freq03W, "12.34", Context(1.5f, 0, 3000), 1234},
        {forms::Freq03W, "12.3", Context(1.5f, 0, 3001), 123},
        {forms::Motor0209W, "40.00", Context(1.15f), 4000},
        {forms::Motor0209W, "40.0", Context(1.2f), 400},
        {forms::ParamRefW, "12-05", plain, 0x0C05},
        {forms::ParamRefW, "1205", plain, 0x0C05},
        {forms::ParamRefW, "01-02", plain, 0x0102},
        {forms::ParamRefW, "1-150", plain, std::nullopt},
        {forms::ParamRefW, "12-5x", plain, std::nullopt},
        {forms::ParamRefW, "", plain, std::nullopt},
    };
    for (const RegisterCase& c : cases) {
        const std::optional<RegisterValue> value = c.form(c.text, c.context);
        // Unwraps the register into the table's optional type, so one comparison covers both a
        // wrong number and a wrong refusal.
        EXPECT_EQ(value ? std::optional<int64_t>(value->value) : std::nullopt, c.expected)
            << '"' << c.text << '"';
    }
}

TEST(Q730LinkValueForms, FirmwareGatesCompareAsWritten) {
    // A drive reporting 1420 has version 1.42: not above 1.42, but at least 1.42.
    const TransferContext fw142 = Context(static_cast<float>(1420 * 0.001));
    // The template argument is the version in thousandths.
    EXPECT_FALSE(FwAbove<1420>(fw142));
    EXPECT_TRUE(FwAtLeast<1420>(fw142));
    EXPECT_FALSE(FwAtLeast<1421>(fw142));
    // The single-precision 1.421 is not above the single 1.421, but above the double 1.421.
    const TransferContext fw1421 = Context(1.421f);
    EXPECT_FALSE(FwAbove<1421>(fw1421));
    // Widened to double, the float nearest 1.421 lies slightly above the double 1.421, so swapping
    // the two gates changes the result for this very version.
    EXPECT_TRUE(FwAboveD<1421>(fw1421));
    // 0.822 exactly: FW > 0.822 fails, FW >= 0.822 holds.
    const TransferContext fw0822 = Context(static_cast<float>(822 * 0.001), 1);
    EXPECT_FALSE((V1Above<822>(fw0822)));
    EXPECT_TRUE((V1AtLeast<822>(fw0822)));
    // IsV1 alone makes this hold, as 0.822 is below 1.150. The extra parentheses keep the macro
    // from splitting its argument at the template's comma.
    EXPECT_TRUE((Either<V0Above<1150>, IsV1>(fw0822)));
}

}  // namespace
