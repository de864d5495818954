// The keypad's frequency field: its range test, register value and the
// messages of Enter and of a focus change.
#include <gtest/gtest.h>

#include <vector>

#include "page_test_support.h"
#include "shared/base/field_value.h"
#include "shared/base/string_table.h"
#include "shared/pages/range_edit_core.h"

namespace {

class RangeEdit : public ::testing::Test {
protected:
    void SetUp() override {
        host.lower = 0;
        host.upper = 5000;
        host.station = 3;
        host.frequencyEntry = true;
        host.write = [this](int station, uint16_t reg, uint16_t value) {
            writes.push_back({station, reg, value});
            return writeSucceeds;
        };
    }
    struct Write {
        int station;
        uint16_t reg;
        uint16_t value;
        bool operator==(const Write&) const = default;
    };

    RecordingUi ui;
    RangeEditHost host;
    RangeEditCore edit{host, {61735, 61806, 61810}};
    std::vector<Write> writes;
    bool writeSucceeds = true;
};

TEST_F(RangeEdit, LimitsInSinglePrecision) {
    EXPECT_TRUE(edit.CheckRange("50.000001"));
    EXPECT_FALSE(edit.CheckRange("50.01"));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"#61735"});
}

TEST_F(RangeEdit, RegisterValueFollowsTheDrivesMaximumFrequency) {
    host.p0102 = 3000;
    EXPECT_EQ(edit.RegisterValue("12.34"), 1234);
    host.p0102 = 3001;
    EXPECT_EQ(edit.RegisterValue("12.34"), 123);
    EXPECT_EQ(edit.RegisterValue("x"), std::nullopt);
}

TEST_F(RangeEdit, EnterWritesTheFrequencyCommand) {
    host.p0102 = 600;
    edit.OnEnter("12.5");
    EXPECT_EQ(writes, (std::vector<Write>{{3, 0x2502, 1250}}));
    writeSucceeds = false;
    edit.OnEnter("12.5");
    EXPECT_EQ(ui.messages, std::vector<std::string>{"#61810"});
    // The focus loss that the message box caused asks nothing.
    edit.OnKillFocus("12.5", true);
    EXPECT_EQ(writes.size(), 3u);
}

TEST_F(RangeEdit, WhenTheFrequencyCannotBeSetTheMessageComesOnce) {
    host.frequencyEntry = false;
    edit.OnEnter("12.5");
    edit.OnKillFocus("12.5", true);
    EXPECT_EQ(ui.messages, std::vector<std::string>{"#61806"});
    edit.OnKillFocus("12.5", true);
    EXPECT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(writes.empty());
}

// An empty field is no value: Enter and a move to another control of the
// keypad write nothing and say what is missing.
TEST_F(RangeEdit, AnEmptyFieldWritesNothing) {
    for (const char* text : {"", "  "}) {
        edit.OnEnter(text);
        edit.OnKillFocus(text, true);
    }
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(ui.messages, std::vector<std::string>(4, LoadString(kStrFieldEmpty)));
}

// A keypad that has told the user a press goes nowhere (its link ended)
// leaves the field nothing to say, whatever the frequency source.
TEST_F(RangeEdit, TheKeypadsRefusalComesFirst) {
    int asked = 0;
    host.toldRefused = [&asked] { return ++asked > 0; };
    for (bool source : {true, false}) {
        host.frequencyEntry = source;
        edit.OnEnter("12.5");
        edit.OnKillFocus("", true);
    }
    EXPECT_EQ(asked, 4);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(writes.empty());
}

TEST_F(RangeEdit, FocusLeavingTheKeypadSendsNothing) {
    edit.OnKillFocus("12.5", false);
    EXPECT_TRUE(writes.empty());
    EXPECT_TRUE(ui.messages.empty());
    edit.OnKillFocus("12.5", true);
    EXPECT_EQ(writes.size(), 1u);
}

}  // namespace
