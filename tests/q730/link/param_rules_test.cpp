// Parameter availability and the model rules on the shipped parameter table.
#include <gtest/gtest.h>

#include <sstream>

#include "link_test_support.h"
#include "q730/link/link_strings.h"
#include "shared/base/string_table.h"

using namespace q730;

namespace {

// Runs the session's parameter rules on a real document filled from the shipped parameter table;
// no test opens the transport. The tests set what a rule depends on (variant, firmware,
// highFrequency) on the document or on state, call the rule through session, and read entry texts
// or change marks back from the document. Entries are stored by position rather than by parameter
// number, so a test has to pick the accessor that matches the kind of index it holds.
class Q730LinkRules : public ::testing::Test {
protected:
    // The data folder is chosen before the document is created, so the table under test is the
    // shipped one.
    Q730LinkRules() {
        LoadLinkStrings();
        UseShippedDataFolder();
        InstallUiServices(&ui);
        document = std::make_unique<CQ730Doc>(state.frame);
        session.SetDocument(document.get());
    }
    // This body runs before the members are destroyed, so the installed pointer is withdrawn while
    // ui still exists.
    ~Q730LinkRules() override { InstallUiServices(nullptr); }

    // A position drifts from the parameter number after a gap: 01-02 is Entry(1, 1). A bad group
    // or position throws from at() and fails the test.
    ParamEntry& Entry(int group, int position) {
        return document->Groups()
            .at(static_cast<size_t>(GroupIndexOf(group)))
            .entries.at(static_cast<size_t>(position));
    }
    // An absent number is not refused: EntryOf(0, 27) yields the entry of 00-28, since both
    // numbers map to position 27.
    ParamEntry& EntryOf(int group, int number) { return Entry(group, session.ParamIndex(group, number)); }

    HeadlessUiServices ui;
    CTransportHolder transport;
    DriveState state;
    std::unique_ptr<CQ730Doc> document;
    // Declared last and so destroyed first, while the document and state it works on still exist.
    DriveSession session{transport, state};
};

TEST_F(Q730LinkRules, ParamIndexCountsPresentParameters) {
    EXPECT_EQ(session.ParamIndex(0, 0), 0);
    EXPECT_EQ(session.ParamIndex(0, -3), 0);
    EXPECT_EQ(session.ParamIndex(0, 27), 27);
    EXPECT_EQ(session.ParamIndex(0, 28), 27);  // 00-27 is absent
    // Eight numbers below 41 are absent: 41 - 8 = 33.
    EXPECT_EQ(session.ParamIndex(0, 41), 33);
    EXPECT_EQ(session.ParamIndex(1, 2), 1);
    EXPECT_EQ(session.ParamIndex(3, 27), 18);
}

struct OfferCase {
    int code;
    int variant;
    float firmware;
    bool offered;
};

TEST_F(Q730LinkRules, OffersParametersByVariantAndFirmware) {
    // Cases sit in pairs around a limit: code 41 with variant 0 is refused at 1.30 and offered at
    // 1.31, yet variant 1 offers it at 0.01. The value 1.315 shows that firmware must not be
    // rounded up to 1.32 before comparing, as code 1015 is refused there.
    const OfferCase cases[] = {
        {0, 0, 1.0f, true},      {0, 1, 0.01f, true},     {10, 0, 1.5f, false},    {10, 1, 0.9f, false},
        {41, 0, 1.30f, false},   {41, 0, 1.31f, true},    {41, 1, 0.01f, true},    {2500, 0, 1.0f, true},
        {1015, 0, 1.315f, true}, {2380, 0, 1.315f, true}, {1015, 0, 1.32f, false}, {1016, 0, 1.32f, false},
        {2408, 0, 1.31f, true},  {2408, 1, 0.9f, false},  {2407, 1, 0.9f, true},   {1900, 0, 1.5f, false},
        {330, 0, 1.34f, false},  {330, 0, 1.35f, true},   {330, 1, 0.06f, true},   {517, 0, 1.0f, true},
        {502, 0, 1.33f, false},  {502, 0, 1.34f, true},   {2105, 0, 1.0f, true},   {2104, 1, 1.0f, false},
    };
    for (const OfferCase& c : cases) {
        document->SetModelVariant(c.variant);
        state.firmware = c.firmware;
        EXPECT_EQ(session.IsParamAvailable(c.code), c.offered)
            << "code " << c.code << " variant " << c.variant << " firmware " << c.firmware;
    }
}

TEST_F(Q730LinkRules, VoltageClassDefaultsSplitBetween32And33) {
    ASSERT_TRUE(session.ApplyVoltageClassDefaults(32));
    EXPECT_EQ(Entry(1, 2).setValue, "220.0");
    EXPECT_EQ(Entry(1, 2).factory, "220.0");
    // The setting still holds 220.0 from the first call, so 440.0 proves that existing settings
    // are overwritten along with factory values.
    ASSERT_TRUE(session.ApplyVoltageClassDefaults(33));
    EXPECT_EQ(Entry(1, 2).setValue, "440.0");
    EXPECT_EQ(Entry(22, 1).factory, "440.0");
}

TEST_F(Q730LinkRules, FrequencyResolutionReformatsTheFrequencyTexts) {
    Entry(0, 8).setValue = "50.00";
    Entry(5, 16).factory = "60.00";
    EntryOf(10, 36).setValue = "5.25";
    EntryOf(10, 39).setValue = "50.00";
    state.highFrequency = 1;
    ASSERT_TRUE(session.ApplyFrequencyResolution());
    EXPECT_EQ(Entry(0, 8).setValue, "50.0");
    EXPECT_EQ(Entry(5, 16).factory, "60.0");
    EXPECT_EQ(EntryOf(10, 39).setValue, "50.0");
    // 10-36 is no frequency: its two decimals stay.
    EXPECT_EQ(EntryOf(10, 36).setValue, "5.25");

    // A text without decimals and an empty one cover the way back to two decimals; empty counts as
    // zero and becomes 0.00.
    Entry(6, 15).setValue = "400";
    Entry(0, 18).setValue = "";
    state.highFrequency = 0;
    ASSERT_TRUE(session.ApplyFrequencyResolution());
    EXPECT_EQ(Entry(0, 8).setValue, "50.00");
    EXPECT_EQ(Entry(6, 15).setValue, "400.00");
    EXPECT_EQ(Entry(0, 18).setValue, "0.00");
    // Checks for two digits after the point: in "50.00" the point is at 2, and 2 + 3 equals the
    // length 5.
    EXPECT_EQ(EntryOf(23, 28).setValue.find('.') + 3, EntryOf(23, 28).setValue.size());
}

TEST_F(Q730LinkRules, VariantParamsAreMarkedOnlyWhenTheFlagChanged) {
    state.highFrequency = 1;
    // The argument is the flag's earlier value; equal to state.highFrequency, it marks nothing.
    session.MarkVariantParams(1);
    int marked = 0;
    for (int g = 0; g < 25; ++g) {
        for (int p = 0; p < 100; ++p) marked += document->IsParamChanged(g, p) ? 1 : 0;
    }
    EXPECT_EQ(marked, 0);
    session.MarkVariantParams(0);
    for (int g = 0; g < 25; ++g) {
        for (int p = 0; p < 100; ++p) marked += document->IsParamChanged(g, p) ? 1 : 0;
    }
    // The count was not reset, which works because the first sweep left it at 0.
    EXPECT_EQ(marked, 43);
    EXPECT_TRUE(document->IsParamChanged(22, 27));
    EXPECT_TRUE(document->IsParamChanged(6, 15));
    EXPECT_FALSE(document->IsParamChanged(6, 16));
}

TEST_F(Q730LinkRules, Group23DefaultsFollowTheUnitSetting) {
    // Copied before the calls, because EntryOf returns a reference into the live table.
    const std::string setValue = EntryOf(23, 12).setValue;
    ASSERT_TRUE(session.ApplyGroup23Defaults(2));
    EXPECT_EQ(EntryOf(23, 12).factory, "50");
    EXPECT_EQ(EntryOf(23, 39).factory, "5");
    ASSERT_TRUE(session.ApplyGroup23Defaults(0));
    EXPECT_EQ(EntryOf(23, 12).factory, "5.00");
    EXPECT_EQ(EntryOf(23, 12).setValue, setValue);
}

TEST_F(Q730LinkRules, ATableWithoutTheParametersChangesNothing) {
    std::istringstream shortTable("00-08 Frequency@50.00$50.00*\n#00 Basic\n");
    ASSERT_TRUE(document->LoadParamTableFrom(shortTable));
    state.highFrequency = 1;
    EXPECT_FALSE(session.ApplyFrequencyResolution());
    EXPECT_EQ(state.lastError, LoadString(kStrTableIncomplete));
    // Still two decimals although highFrequency asks for one: the rule fails before changing even
    // the entry it could find. The index is a plain 0 because this table holds a single entry.
    EXPECT_EQ(document->Groups().at(0).entries.at(0).setValue, "50.00");
    EXPECT_FALSE(session.ApplyGroup23Defaults(0));
    EXPECT_FALSE(session.ApplyVoltageClassDefaults(1));
}

}  // namespace
