// The R640 password dialogs' checks, in their order.
#include "r640/link/password_rules.h"

#include <gtest/gtest.h>

#include "r640/link/station_rules.h"
#include "shared/base/string_table.h"

using namespace r640;

namespace {

// Each fault constant is what the dialog reports, 0 meaning accepted. The order matters where an
// entry breaks several rules: with 70000, 1 and 2 the range of the old text is reported, not the
// differing repeat.
TEST(R640Passwords, ChecksInTheDialogsOrder) {
    struct Case {
        const char* oldText;
        const char* newText;
        const char* repeat;
        int fault;
    };
    const Case change[] = {
        {"12345", "65536", "65536", kStrBeyondRange},
        {"70000", "1", "2", kStrBeyondRange},  // the old entry first
        {"12a", "1", "1", kStrNotDecimal},
        {"1", "0012", "12", kStrRepeatDiffers},  // texts, not values
        {"1", "", "", kStrNotDecimal},           // an empty new password is no password
        {"", "65535", "65535", 0},
    };
    for (const Case& c : change) {
        SCOPED_TRACE(testing::Message() << c.oldText << " " << c.newText << " " << c.repeat);
        EXPECT_EQ(CheckPasswordChange(c.oldText, c.newText, c.repeat), c.fault);
    }
    // Two empty texts match, yet setting a password needs digits, so equality alone does not pass.
    // Leading zeros are no fault: 00007 is accepted.
    EXPECT_EQ(CheckPasswordSet("", ""), kStrNotDecimal);
    EXPECT_EQ(CheckPasswordSet("1", "2"), kStrRepeatDiffers);
    EXPECT_EQ(CheckPasswordSet("99999", "99999"), kStrBeyondRange);
    EXPECT_EQ(CheckPasswordSet("00007", "00007"), 0);
    // Entering a password differs from setting one: here an empty text is accepted.
    EXPECT_EQ(CheckPasswordInput(""), 0);
    EXPECT_EQ(CheckPasswordInput("x1"), kStrNotDecimal);
    EXPECT_EQ(CheckPasswordInput("65536"), kStrBeyondRange);
}

TEST(R640Stations, ListsFollowTheProgramsRules) {
    // The expected messages are texts of this table, so the test stops here if it cannot be
    // loaded.
    ASSERT_TRUE(LoadStringTable(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/strings-link.txt"));
    struct Case {
        const char* text;
        StationList stations;
        const char* message;
    };
    // A refused list yields no stations, even when its first entries were good: 3,1-4 gives none
    // because the range 1 to 4 holds 3 again.
    const Case cases[] = {
        {"1,3,5-12", {1, 3, 5, 6, 7, 8, 9, 10, 11, 12}, ""},
        {"12-5", {}, "The station num before'-' must be less than after '-'!"},
        {"30-40", {}, "The station num can't be more than 32!"},
        {"3,1-4", {}, "The station num can't be repeat!"},
        {",7",
         {},
         "A station list holds station numbers from 1 to 32 and ranges such as 5-12, separated by commas: "
         "for example 1,3,5-12."},
        {"000001,2", {1, 2}, ""},
        {"2,000001", {}, "The station num can't be more than 32!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A fresh list and message for each case keep one case's result out of the next.
        StationList stations;
        std::string message;
        ParseStationList(c.text, stations, kStationRules, &message);
        EXPECT_EQ(stations, c.stations);
        EXPECT_EQ(message, c.message);
    }
}

}  // namespace
