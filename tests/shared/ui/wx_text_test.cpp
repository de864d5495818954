// Texts from files reach windows whole: an import's refusal that quotes a
// line in another encoding names the line and the fault, with U+FFFD where
// bytes cannot be decoded, never as an empty text.
#include "shared/ui/wx_text.h"

#include <gtest/gtest.h>

#include "shared/base/string_table.h"
#include "shared/exchange/list_exchange.h"

namespace {

const wxString kReplacement = wxString::FromUTF8("\xEF\xBF\xBD");

TEST(WxText, TextsInOtherEncodingsShowWithReplacementCharacters) {
    EXPECT_EQ(Wx("\xD0\x9F\xD1\x83\xD1\x81\xD0\xBA"), wxString::FromUTF8("\xD0\x9F\xD1\x83\xD1\x81\xD0\xBA"));
    EXPECT_EQ(Wx("a\xCF\xF3z"), "a" + kReplacement + kReplacement + "z");
    EXPECT_EQ(Wx(std::string("a\0b", 3)).length(), 3u);
    EXPECT_TRUE(Wx("").empty());
}

TEST(WxText, RefusedCsvLineInCp1251ShowsItsNumberAndFault) {
    ASSERT_TRUE(LoadStringBundle(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin"));
    ExchangeTexts texts;
    texts.csvLineRefused = 61569;  // "Line %d(%s) of the import ffile is error."
    ExchangeTable table{{{"00-01 Run", "0", "0"}}};
    const std::string fault = "parameter 00-01, value \"5\": not a value of its list (0~1).";
    const ExchangeCheck check = [&](const ExchangeTable& values, bool factory) {
        ExchangeFaults faults;
        if (!factory && values[0][0].set == "5") faults[{0, 0}] = fault;
        return faults;
    };
    // "00-01 Пуск" as a Russian-locale spreadsheet saves it.
    const std::string line = "00-01 \xCF\xF3\xF1\xEA,5";
    const auto refused = ApplyExchangeCsv(table, {"Model:R640", "Parameter,Set", "Date", line}, texts, check);
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, "Line 4(" + line + ") of the import ffile is error.\n" + fault);

    const wxString shown = Wx(*refused);
    EXPECT_TRUE(shown.StartsWith("Line 4(00-01 " + kReplacement)) << shown;
    EXPECT_TRUE(shown.EndsWith(wxString::FromUTF8(fault))) << shown;
}

}  // namespace
