// The shared monitoring core: control word steps, key areas, digit layout,
// the number filter, the paging of a keypad's display.
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/base/string_table.h"
#include "shared/monitor/control_word.h"
#include "shared/monitor/decimal_filter.h"
#include "shared/monitor/led_layout.h"
#include "shared/monitor/live_group.h"
#include "shared/monitor/live_helpers.h"
#include "shared/monitor/picture_frame.h"

namespace {

// A port that answers from a script and keeps what was asked of it.
class ScriptedPort : public RegisterPort {
public:
    RegisterResult Read(int station, uint16_t first, std::span<uint16_t> values) override {
        log.push_back("R" + std::to_string(station) + " " + std::to_string(first));
        if (readReply.Ok(0x03)) values[0] = word;
        return readReply;
    }
    RegisterResult Write(int station, uint16_t reg, uint16_t value) override {
        log.push_back("W" + std::to_string(station) + " " + std::to_string(reg) + "=" +
                      std::to_string(value));
        return writeReply;
    }
    uint32_t LineWaitMs() const override { return 1000; }

    uint16_t word = 0;
    RegisterResult readReply{0, 0x03, 0};
    RegisterResult writeReply{0, 0x06, 0};
    std::vector<std::string> log;
};

TEST(ControlWordStep, ChangesOneBitOfTheWordAsRead) {
    const struct {
        uint16_t word;
        ControlWordStep step;
        StepOutcome outcome;
        std::vector<std::string> log;
    } cases[] = {
        {0x0030, {9473, 0x0001, BitChange::Set}, StepOutcome::Written, {"R3 9473", "W3 9473=49"}},
        {0x0001, {9473, 0x0001, BitChange::Set}, StepOutcome::Written, {"R3 9473", "W3 9473=1"}},
        {0x0001, {9473, 0x0001, BitChange::Set, true}, StepOutcome::Unchanged, {"R3 9473"}},
        {0x8003, {9473, 0x0001, BitChange::Clear, true}, StepOutcome::Written, {"R3 9473", "W3 9473=32770"}},
        {0x0040, {9473, 0x0040, BitChange::Toggle, true}, StepOutcome::Written, {"R3 9473", "W3 9473=0"}},
    };
    for (const auto& c : cases) {
        ScriptedPort port;
        port.word = c.word;
        const ControlWordResult result = RunControlWordStep(port, 3, c.step);
        EXPECT_EQ(result.outcome, c.outcome) << std::hex << c.word;
        EXPECT_EQ(port.log, c.log) << std::hex << c.word;
        EXPECT_EQ(result.before, c.word);
    }
}

TEST(ControlWordStep, FailuresAreTypedAndAFailedReadWritesNothing) {
    const struct {
        RegisterResult read;
        RegisterResult write;
        StepOutcome outcome;
        size_t requests;
    } cases[] = {
        {{2, 0, 0}, {}, StepOutcome::ReadFailed, 1},             // time-out
        {{0, 0x83, 2}, {}, StepOutcome::ReadFailed, 1},          // exception reply
        {{0, 0x03, 0}, {1, 0, 0}, StepOutcome::WriteFailed, 2},  // CRC error
        {{0, 0x03, 0}, {0, 0x86, 3}, StepOutcome::WriteFailed, 2},
    };
    for (const auto& c : cases) {
        ScriptedPort port;
        port.readReply = c.read;
        port.writeReply = c.write;
        const ControlWordResult result = RunControlWordStep(port, 1, {9473, 0x0008, BitChange::Set});
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(port.log.size(), c.requests);
        EXPECT_EQ(result.reply.kind, c.outcome == StepOutcome::ReadFailed ? c.read.kind : c.write.kind);
    }
}

TEST(KeyAreaMap, BoundsAreInclusive) {
    const KeyAreaMap map({{10, 20, 30, 40, 7}, {31, 20, 50, 40, 8}});
    const struct {
        int x, y;
        std::optional<int> key;
    } cases[] = {
        {10, 20, 7},
        {30, 40, 7},
        {9, 20, std::nullopt},
        {10, 19, std::nullopt},
        {31, 40, 8},
        {50, 41, std::nullopt},
        {51, 30, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(map.KeyAt(c.x, c.y), c.key) << c.x << "," << c.y;
}

LedSlotTable FiveSlots() {
    return {{193, 167, 141, 115, 89},
            104,
            {-1, 186, 160, 134, 109},
            123,
            89,
            {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
            10,
            11};
}

TEST(LedLayout, DigitsFillSlotsFromTheRight) {
    using B = PictureBitmap;
    const struct {
        const char* text;
        std::vector<PictureBitmap> bitmaps;
    } cases[] = {
        {"12.34", {B{4, 193, 104}, B{3, 167, 104}, B{11, 160, 123}, B{2, 141, 104}, B{1, 115, 104}}},
        {"0.00", {B{0, 193, 104}, B{0, 167, 104}, B{11, 160, 123}, B{0, 141, 104}}},
        {"5.", {B{5, 193, 104}}},  // a point in no place
        {"-1.5", {B{5, 193, 104}, B{11, 186, 123}, B{1, 167, 104}, B{10, 89, 104}}},
        {"1234567", {B{7, 193, 104}, B{6, 167, 104}, B{5, 141, 104}, B{4, 115, 104}, B{3, 89, 104}}},
        {"123456.7",
         {B{7, 193, 104}, B{11, 186, 123}, B{6, 167, 104}, B{5, 141, 104}, B{4, 115, 104}, B{3, 89, 104}}},
    };
    for (const auto& c : cases) EXPECT_EQ(LayOutLedText(c.text, FiveSlots()), c.bitmaps) << c.text;
}

TEST(MonitorDecimalFilter, KeepsOrRefusesWhatIsTyped) {
    const struct {
        const char* before;
        const char* typed;
        const char* max;
        int decimals;
        const char* kept;
    } cases[] = {
        {"12.3", "12.34", "650", 2, "12.34"},
        {"12.34", "12.345", "650", 2, "12.34"},
        {"65", "651", "650", 2, "65"},
        {"", ".", "650", 2, ""},
        {"1.", "1..", "650", 2, "1."},
        {"1", "1a", "650", 2, "1"},
        {"10", "10.", "10", 2, "10."},
        {"1", "11", "10", 2, "1"},
        {"1", "", "10", 2, ""},
        {"400", "400.1", "400", 1, "400"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilterMonitorDecimal(c.before, c.typed, c.max, c.decimals), c.kept) << c.typed;
    }
}

}  // namespace

TEST(DisplayPaging, UpAndDownWrapAndOtherKeysKeepTheItem) {
    const DisplayPaging paging{10, 20, 3};
    struct Case {
        int item;
        int key;
        int next;
    };
    const Case cases[] = {
        {0, 10, 1}, {2, 10, 0}, {0, 20, 2}, {2, 20, 1}, {1, 30, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StepDisplayItem(c.item, c.key, paging), c.next) << "item " << c.item << " key " << c.key;
    }
}

// A failure met by one window of a group: every member still in the group
// stops before the one message, which names the failure as it came.
TEST(LiveGroup, EveryMemberStopsBeforeTheOneMessage) {
    std::vector<std::string> events;
    LiveGroup group(
        [&](const std::string& failure, const LiveGroup::Untold&) { events.push_back("told " + failure); });
    const auto member = [&](const std::string& name) {
        return LiveGroup::Member{[&events, name] {
                                     events.push_back("stop " + name);
                                     return false;
                                 },
                                 [&events, name](const StationList& left) {
                                     events.push_back("stations " + name + " " + std::to_string(left.size()));
                                 }};
    };
    group.Join(member("status"));
    const int gone = group.Join(member("graph"));
    group.Join(member("control"));
    group.Leave(gone);
    group.LineFailed("TimeOut!");
    group.TakeStations({2, 3});
    EXPECT_EQ(events, (std::vector<std::string>{"stop status", "stop control", "told TimeOut!",
                                                "stations status 2", "stations control 2"}));
}

// A stop lets the windows work while it waits for a worker in the middle of
// an exchange; another member's failure that comes meanwhile is the same
// event, not a second message. A failure after the stops is told again.
TEST(LiveGroup, AFailureMetWhileTheMembersStopIsNotToldAgain) {
    std::vector<std::string> told;
    LiveGroup group([&](const std::string& failure, const LiveGroup::Untold&) { told.push_back(failure); });
    bool meetsItToo = true;
    group.Join({[&] {
                    if (std::exchange(meetsItToo, false)) group.LineFailed("Communication error!");
                    return false;
                },
                {}});
    group.Join({[] { return false; }, {}});
    group.LineFailed("TimeOut!");
    EXPECT_EQ(told, std::vector<std::string>{"TimeOut!"});
    // Started again later and failing again: a new event.
    group.LineFailed("TimeOut!");
    EXPECT_EQ(told, (std::vector<std::string>{"TimeOut!", "TimeOut!"}));
}

// A window keeps its station by its number while the link's list shrinks
// (the entries after a dropped station move up); once the link drops the
// station itself, the window has none (never the next station in the list)
// until the user chooses one, and says which station was lost.
TEST(LiveHelpers, AWindowKeepsItsStationByNumberAndHasNoneOnceItIsDropped) {
    ASSERT_TRUE(LoadStringTable(FERROWEN_SOURCE_DIR "/resources/shared/strings-commands.txt"));
    const struct {
        const char* what;
        StationList opened;              // the list the window opened on
        int station;                     // the station it opened on
        std::vector<StationList> lists;  // the lists the link kept after
        bool dropped;
    } cases[] = {
        {"another dropped before it", {1, 2, 3}, 2, {{2, 3}}, false},
        {"another dropped after it", {1, 2, 3}, 2, {{1, 2}}, false},
        {"its own dropped, the next moves up", {1, 2, 3}, 1, {{2, 3}}, true},
        {"the last dropped", {1, 2, 3}, 3, {{1, 2}}, true},
        {"dropped, then linked again", {1, 2}, 1, {{2}, {1, 2}}, true},
        {"the link ended", {2}, 2, {{}}, true},
        {"opened on a station no longer linked", {2, 3}, 1, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowStation kept(c.opened, c.station);
        for (const StationList& list : c.lists) kept.TakeStations(list);
        EXPECT_EQ(kept.Station(), c.station) << "a command never goes to another station";
        EXPECT_EQ(kept.Dropped(), c.dropped);
        EXPECT_EQ(kept.DroppedText(),
                  c.dropped
                      ? "Station " + std::to_string(c.station) +
                            " is no longer linked: nothing was sent. Choose one of the stations of the link."
                      : "");
    }
    // The user chooses a linked station: it is addressed again.
    WindowStation kept({1, 2, 3}, 1);
    kept.TakeStations({2, 3});
    kept.Choose(3);
    EXPECT_FALSE(kept.Dropped());
    EXPECT_EQ(kept.Station(), 3);
    EXPECT_EQ(kept.DroppedText(), "");
}

// A station choice's entry names its station by its text, in whatever order
// the program shows the entries (sorted as texts: 10 before 3).
TEST(LiveHelpers, AnEntryNamesItsStationByItsText) {
    const StationList stations{3, 10, 12};
    const std::vector<std::string> sorted{"10", "12", "3"};
    const struct {
        int entry;
        std::optional<int> station;
    } entries[] = {{0, 10}, {1, 12}, {2, 3}, {3, std::nullopt}, {-1, std::nullopt}};
    for (const auto& e : entries) EXPECT_EQ(StationOfEntry(sorted, e.entry, stations), e.station) << e.entry;
    const struct {
        int station;
        int entry;
    } stationsShown[] = {{3, 2}, {10, 0}, {12, 1}, {1, -1}};
    for (const auto& s : stationsShown) EXPECT_EQ(EntryOfStation(sorted, s.station), s.entry) << s.station;
    EXPECT_EQ(FirstStation(sorted, stations), 10);
    EXPECT_EQ(FirstStation({}, {}), 1);
    // An entry whose station the list no longer holds names none.
    EXPECT_EQ(StationOfEntry(sorted, 0, {3, 12}), std::nullopt);
}
