// Which stored values the project can hold, row kind by row kind: the form a
// row's text must have, then the checks the group's OK runs on it.
#include "shared/pages/stored_values.h"

#include <gtest/gtest.h>

#include <optional>

#include "page_test_support.h"
#include "shared/pages/para_page_core.h"

namespace {

constexpr const char* kThree[] = {"a", "b", "c"};
constexpr int kMapped[] = {0, 5, 9};

constexpr RowSpec Stepped() {
    RowSpec row = ComboRow(1, 1001, kThree);
    row.form = TextForm::Stepped;
    row.step = 10;
    row.offset = 5;
    return row;
}

constexpr RowSpec Hex() {
    RowSpec row = CodeRow(7, 1010);
    row.kind = ControlKind::HexEdit;
    row.form = TextForm::Hex;
    return row;
}

// One row of each kind, row k showing entry k.
constexpr RowSpec kRows[] = {
    ComboRow(0, 1000, kThree),
    Stepped(),
    ComboRow(2, 1002, kThree).Map(kMapped),
    DigitsRow(3, {1003, 1004, 1005}, kBits, 1).Prefix("00"),
    ClockRow(4, ControlKind::Time, {1006, 1007}),
    ClockRow(5, ControlKind::Date, {1008, 1009, 1020}),
    CodeRow(6, 1021),
    Hex(),
    IntRow(8, 1022, 1, 31),
    DecimalRow(9, 1023, Range("0.1", "600.0"), 3),
};
constexpr PageTable kPage{.name = "CStoredPage", .rows = kRows};

PageProfile MakeStoredProfile() {
    PageProfile profile;
    profile.highestCode = 2499;
    return profile;
}

struct StoredCase {
    int row;
    const char* value;
    std::optional<ValueFault> fault;  // nothing: the project holds it
};

const StoredCase kCases[] = {
    {0, "2", {}},
    {0, "2.0", {}},  // the data files hold some list values so
    {0, "3", ValueFault::NotAListItem},
    {0, "1.5", ValueFault::NotAListItem},
    {0, "", ValueFault::Empty},
    {1, "25", {}},
    {1, "20", ValueFault::NotAListItem},
    {1, "35", ValueFault::NotAListItem},
    {2, "9", {}},
    {2, "4", ValueFault::NotAListItem},
    {3, "00010", {}},
    {3, "0", {}},                         // the rest reads as zeros, as the page reads it
    {3, "00110", ValueFault::NotDigits},  // the first list offers only 0
    {3, "00012", ValueFault::NotDigits},
    {3, "10010", ValueFault::NotDigits},
    {3, "000100", ValueFault::NotDigits},
    {4, "23:59", {}},
    {4, "24:00", ValueFault::NotATime},
    {4, "7:05", ValueFault::NotATime},
    {5, "24.02.29", {}},
    {5, "23.02.29", ValueFault::NotADate},
    {5, "11.05.06", ValueFault::NotADate},  // the page takes years 12 to 99
    {6, "01-02", {}},
    {6, "01-60", ValueFault::NotACode},  // no such parameter
    {6, "0102", ValueFault::NotACode},
    {7, "fF", {}},
    {7, "100", ValueFault::NotHex},
    {7, "G", ValueFault::NotHex},
    {8, "31", {}},
    {8, "32", ValueFault::OutOfRange},
    {8, "3.0", ValueFault::NotWhole},
    {9, "600.0", {}},
    {9, "12", {}},
    {9, "0.10", {}},  // trailing zeros need no decimal
    {9, "0.05", ValueFault::TooManyDecimals},
    {9, "600.1", ValueFault::OutOfRange},
    {9, "1e", ValueFault::NotANumber},
};

TEST(StoredValues, EachRowKindHoldsItsFormWithinItsChecks) {
    RecordingUi ui;
    const PageProfile profile = MakeStoredProfile();
    for (const StoredCase& c : kCases) {
        SCOPED_TRACE(std::string("row ") + std::to_string(c.row) + " \"" + c.value + "\"");
        FakeDocument document;
        document.AddGroup(0, "G0", 0, std::vector<std::string>(std::size(kRows), "1"));
        document.SetValue(0, c.row, c.value);
        ScriptedDrive drive;
        ParaPageCore page(kPage, profile, document, drive);
        page.Fill();
        const std::optional<StoredFault> fault = page.StoredValueFault(c.row, true, true);
        EXPECT_EQ(fault ? std::optional(fault->fault) : std::nullopt, c.fault);
    }
}

TEST(StoredValues, RangesAreCheckedOnlyWhereTheGroupsOkChecksThem) {
    RecordingUi ui;
    const PageProfile profile = MakeStoredProfile();
    FakeDocument document;
    document.AddGroup(0, "G0", 0, std::vector<std::string>(std::size(kRows), "1"));
    document.SetValue(0, 8, "32");
    document.SetValue(0, 9, "999");
    ScriptedDrive drive;
    ParaPageCore page(kPage, profile, document, drive);
    page.Fill();
    EXPECT_FALSE(page.StoredValueFault(8, true, false)) << "the exchange checks integer edits";
    EXPECT_FALSE(page.StoredValueFault(9, false, true)) << "CheckValues checks ranges";
    document.SetValue(0, 9, "9.99");
    page.Fill();
    EXPECT_EQ(page.StoredValueFault(9, false, false)->fault, ValueFault::TooManyDecimals) << "forms always";
}

}  // namespace
