// The Write dialog's check of the typed stations against the current link.
#include "r640/link/write_stations.h"

#include <gtest/gtest.h>

#include "shared/base/string_table.h"

using namespace r640;

namespace {

class WriteStations : public testing::Test {
protected:
    // Runs once ahead of the suite's tests, because the cases compare whole message texts; the
    // first table that fails to load ends the setup.
    static void SetUpTestSuite() {
        for (const char* table : {"strings-link.txt", "strings-link-dialogs.txt"})
            ASSERT_TRUE(LoadStringTable(std::string(FERROWEN_SOURCE_DIR "/resources/r640/Uiskin/") + table));
    }
};

TEST_F(WriteStations, TypedListAgainstTheLink) {
    // Stations 2 and 4 are left out, so "1-3" expands to 1, 2, 3 and is refused naming 2.
    const StationList linked{1, 3, 5, 6, 7};
    struct Case {
        const char* text;
        StationList stations;
        const char* message;
        bool selectText;
    };
    // Accepted stations keep the typed order: "5-7,1" gives 5, 6, 7, 1. 33 isn't linked either,
    // yet the limit of 32 is reported. Only a station absent from the link sets selectText;
    // malformed lists leave it false.
    const Case cases[] = {
        {"3", {3}, "", false},
        {"5-7,1", {5, 6, 7, 1}, "", false},
        {"2", {}, "The Station Number 2 hasn't exist!!", true},
        {"1-3", {}, "The Station Number 2 hasn't exist!!", true},
        {"", {}, "The station num is not empty!", false},
        {"33", {}, "The station num can't be more than 32!", false},
        {"7-5", {}, "The station num before'-' must be less than after '-'!", false},
        {"3,3", {}, "The station num can't be repeat!", false},
    };
    for (const Case& c : cases) {
        const WriteStationsCheck check = CheckWriteStations(c.text, linked);
        EXPECT_EQ(check.stations, c.stations) << c.text;
        EXPECT_EQ(check.message, c.message) << c.text;
        EXPECT_EQ(check.selectText, c.selectText) << c.text;
    }
}

TEST_F(WriteStations, OnlyDigitsCommasAndDashesAreStationText) {
    // Only the characters count here, not the form, so "--,," and the empty text pass.
    for (const char* text : {"", "1", "1,3,5-12", "--,,"}) EXPECT_TRUE(IsStationListText(text)) << text;
    // "-1.5" fails for its point alone.
    for (const char* text : {"1a", " 1", "1;3", "-1.5", "\xe4\xb8\x80"})
        EXPECT_FALSE(IsStationListText(text)) << text;
}

}  // namespace
