/*
 * Checks how typed text becomes a list of station numbers, and how a station is then offered and
 * chosen from that list. ParseStationList returns 0 on success and adds to the list it is given.
 * On a fault it returns the number of a string, empties the list and, where the caller passes a
 * fourth argument, hands back the string itself. The first two tests therefore load a string table
 * before they parse.
 */
#include "shared/link/station_list.h"

#include <gtest/gtest.h>

#include <fstream>

#include "shared/base/string_table.h"

namespace {

// Stations 1 to 32, with texts of their own.
constexpr int kStrStationTooHigh = 901;
constexpr int kStrStationRangeDescending = 902;
constexpr int kStrStationRepeated = 903;
// The highest station comes first, then the faults for too high, descending and repeated.
constexpr StationListRules kRules{32, kStrStationTooHigh, kStrStationRangeDescending, kStrStationRepeated};

void LoadStationStrings() {
    const std::string path = testing::TempDir() + "station_list_strings.txt";
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // LoadStringTable reads it.
    std::ofstream(path) << "901 \"too high\"\n902 \"descending\"\n903 \"repeated\"\n"
                        << kStrStationNotAList << " \"not a list\"\n"
                        << kStrStationBroadcast << " \"broadcast\"\n";
    ASSERT_TRUE(LoadStringTable(path));
}

TEST(StationList, ParsesStationsAndRanges) {
    LoadStationStrings();
    struct Case {
        const char* text;
        StationList stations;
    };
    // Ranges include both ends, so 5-12 gives eight stations and 4-4 gives one. A trailing comma
    // adds nothing, and blanks around a number or a hyphen are skipped.
    const Case cases[] = {
        {"", {}},           {"1,3,5-12", {1, 3, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"1,", {1}},        {"000001,2", {1, 2}},  // only the last piece is limited to 5 characters
        {" 7, 8 ", {7, 8}}, {"2 - 4", {2, 3, 4}},
        {"32", {32}},       {"4-4", {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StationList stations;
        EXPECT_EQ(ParseStationList(c.text, stations, kRules), 0);
        EXPECT_EQ(stations, c.stations);
    }
}

TEST(StationList, TheFirstFaultEmptiesTheListAndNamesItsText) {
    LoadStationStrings();
    struct Case {
        const char* text;
        int fault;
    };
    // A number too long for an int counts as too high, as does 99999, which passes the length
    // limit and fails on its value.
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
        // What is not a number, a comma or a range links no station.
        {"a", kStrStationNotAList},
        {"2a", kStrStationNotAList},
        {"2x,3", kStrStationNotAList},
        {"+8", kStrStationNotAList},
        {"1,,2", kStrStationNotAList},
        {",1", kStrStationNotAList},
        {",", kStrStationNotAList},
        {"-5", kStrStationNotAList},
        {"5-", kStrStationNotAList},
        {"1-3-5", kStrStationNotAList},
        {"1;2", kStrStationNotAList},
        {"1 2", kStrStationNotAList},
        // Station 0 is the broadcast address: no drive answers it.
        {"0", kStrStationBroadcast},
        {"00", kStrStationBroadcast},
        {"3,0", kStrStationBroadcast},
        {"0-3", kStrStationBroadcast},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts with an entry so that the emptiness check proves the list was cleared, not just
        // left alone.
        StationList stations = {0};
        std::string text;
        EXPECT_EQ(ParseStationList(c.text, stations, kRules, &text), c.fault);
        EXPECT_TRUE(stations.empty());
        EXPECT_EQ(text, LoadString(c.fault));
    }
}

TEST(StationList, AStationAlreadyInTheListIsRepeated) {
    // The range 1-4 meets the 3 already listed, and the fault clears the whole list, the caller's
    // own 3 included. That is why the list is set again before the next parse.
    StationList stations = {3};
    EXPECT_EQ(ParseStationList("1-4", stations, kRules), kStrStationRepeated);
    EXPECT_TRUE(stations.empty());
    stations = {3};
    EXPECT_EQ(ParseStationList("4", stations, kRules), 0);
    EXPECT_EQ(stations, (StationList{3, 4}));
}

TEST(StationList, ChoicesAreSortedAsTextAndOnlyListedStationsAreChosen) {
    const StationList stations{3, 5, 6, 7, 8, 9, 10, 11, 12};
    // Text order compares character by character, so "10" comes before "3".
    EXPECT_EQ(StationChoices(stations),
              (std::vector<std::string>{"10", "11", "12", "3", "5", "6", "7", "8", "9"}));
    EXPECT_EQ(StationChoices({1, 2}).front(), "1");
    EXPECT_EQ(ChosenStation("10", stations), 10);
    EXPECT_EQ(ChosenStation("4", stations), std::nullopt);
    // Station 3 is listed, but "03" is not the text of any choice.
    EXPECT_EQ(ChosenStation("03", stations), std::nullopt);
    EXPECT_EQ(ChosenStation("", {}), std::nullopt);
}

}  // namespace
