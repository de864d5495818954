/*
 * Checks the parser that turns a text such as "1,3,5-12" into a list of station numbers. It
 * appends to the list it is given and returns 0, or empties the list and returns the number of the
 * text that explains the first fault. Stations go from 0 to 32.
 */
#include "q730/document/station_list.h"

#include <gtest/gtest.h>

#include "project_fixture.h"
#include "q730/document/document_strings.h"
#include "shared/string_table.h"

namespace {

TEST(StationList, ParsesStationsAndRanges) {
    LoadDocumentStrings();
    struct Case {
        const char* text;
        StationList stations;
    };
    // An empty piece counts as 0 before a comma but is ignored at the end, so "1," is just station
    // 1. An empty start of a range is 0 too: "-5" gives 0 to 5. Reading a number stops at the
    // first character that is no digit, so "2x" is 2.
    const Case cases[] = {
        {"", {}},
        {"1,3,5-12", {1, 3, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"1,", {1}},
        {"1,,2", {1, 0, 2}},  // an empty piece is station 0
        {",1", {0, 1}},
        {"000001,2", {1, 2}},  // only the last piece is limited to 5 characters
        {"-5", {0, 1, 2, 3, 4, 5}},
        {" 7, +8", {7, 8}},
        {"32", {32}},
        {"4-4", {4}},
        {"2x,3", {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StationList stations;
        EXPECT_EQ(ParseStationList(c.text, stations), 0);
        EXPECT_EQ(stations, c.stations);
    }
}

TEST(StationList, TheFirstFaultEmptiesTheListAndNamesItsText) {
    LoadDocumentStrings();
    struct Case {
        const char* text;
        int fault;
    };
    const Case cases[] = {
        {"33", kStrStationTooHigh},
        {"30-35", kStrStationTooHigh},  // after appending 30 to 32
        {"000001", kStrStationTooHigh},
        {"1-000002", kStrStationTooHigh},  // six characters after the hyphen
        {"5-3", kStrStationRangeDescending},
        {"1,1", kStrStationRepeated},
        {"1-3,2", kStrStationRepeated},
        {"2,99999999999,3", kStrStationTooHigh},
        {"1-99999", kStrStationTooHigh},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with an entry, so that an empty list afterwards proves the parser cleared it.
        StationList stations = {0};
        std::string text;
        EXPECT_EQ(ParseStationList(c.text, stations, &text), c.fault);
        EXPECT_TRUE(stations.empty());
        EXPECT_EQ(text, LoadString(c.fault));
    }
}

// Repeats are sought in the whole list, including stations there before the call: "1-4" fails on
// reaching 3.
TEST(StationList, AStationAlreadyInTheListIsRepeated) {
    StationList stations = {3};
    EXPECT_EQ(ParseStationList("1-4", stations), kStrStationRepeated);
    EXPECT_TRUE(stations.empty());
    stations = {3};
    EXPECT_EQ(ParseStationList("4", stations), 0);
    EXPECT_EQ(stations, (StationList{3, 4}));
}

}  // namespace
