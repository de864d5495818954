// Where a window opened beside another goes: beside it where the screen has
// room, else where it covers neither its opener nor the windows already beside
// it, on a large and a small screen.
#include "shared/base/window_placement.h"

#include <gtest/gtest.h>

#include <ostream>

std::ostream& operator<<(std::ostream& out, const PlaceRect& r) {
    return out << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
}

namespace {

const PlaceRect kLarge{0, 0, 1600, 970};
const PlaceRect kSmall{0, 0, 1024, 740};
const PlaceRect kMedium{0, 0, 1280, 994};

// Monitor control cannot narrow; monitor status scrolls its pictures down to
// half their width; the graph monitor shrinks down to a readable chart.
const PlaceSize kControl{420, 360};
const PlaceSize kStatus{740, 560};
const PlaceSize kStatusMinimum{385, 560};
const PlaceSize kGraph{820, 620};
const PlaceSize kGraphMinimum{500, 380};

PlaceRect Moved(PlaceRect rect, int dx, int dy) {
    rect.x += dx;
    rect.y += dy;
    return rect;
}

BesideRequest Request(const PlaceRect& area, const PlaceRect& opener, PlaceSize openerMinimum,
                      PlaceSize window, PlaceSize windowMinimum, std::vector<PlaceRect> others = {}) {
    BesideRequest r;
    r.area = area;
    r.opener = opener;
    r.openerMinimum = openerMinimum;
    r.window = window;
    r.windowMinimum = windowMinimum;
    r.others = std::move(others);
    return r;
}

// The request with the main window's bars, which no window goes over.
BesideRequest WithBars(BesideRequest r, std::vector<PlaceRect> bars) {
    r.fixedControls = std::move(bars);
    return r;
}

// The menu bar and a tool bar at the top of a 1024 x 768 screen, tool bars at its foot.
const std::vector<PlaceRect> kFootBars = {
    {0, 19, 1024, 25}, {1, 45, 543, 40}, {1, 705, 220, 40}, {223, 705, 425, 40}, {650, 705, 220, 40}};

TEST(WindowPlacement, NeitherWindowCoversTheOtherWhereTheScreenHasRoom) {
    const struct {
        const char* what;
        BesideRequest request;
        PlaceRect opener;  // where the opener ends up
        PlaceRect window;
        std::vector<PlaceRect> others = {};  // where the others end up, when they move
    } cases[] = {
        {"status beside control on a large screen",
         Request(kLarge, {400, 300, 420, 360}, kControl, kStatus, kStatusMinimum),
         {400, 300, 420, 360},
         {820, 300, 740, 560}},
        {"status beside control near the screen's right edge: control moves left",
         Request(kLarge, {590, 300, 420, 360}, kControl, kStatus, kStatusMinimum),
         {440, 300, 420, 360},
         {860, 300, 740, 560}},
        {"status beside control on a small screen: control moves left, status narrows",
         Request(kSmall, {302, 190, 420, 360}, kControl, kStatus, kStatusMinimum),
         {0, 190, 420, 360},
         {420, 180, 604, 560}},
        {"control beside status on a small screen: status moves left and narrows",
         Request(kSmall, {142, 90, 740, 560}, kStatusMinimum, kControl, kControl),
         {0, 90, 604, 560},
         {604, 90, 420, 360}},
        {"status, taller than control, beside it above the tool bars at the screen's foot: both rise, "
         "their tops level",
         WithBars(Request({0, 0, 1024, 768}, {300, 201, 297, 505}, {297, 505}, {727, 553}, {727, 553}),
                  kFootBars),
         {0, 152, 297, 505},
         {297, 152, 727, 553}},
        {"the graph from control below the status window beside it",
         Request(kMedium, {0, 0, 420, 360}, kControl, kGraph, kGraphMinimum, {{420, 0, 740, 560}}),
         {0, 0, 420, 360},
         {420, 560, 820, 434}},
        {"the graph from a centred control with status beside it: both move up, the graph goes below",
         Request(kMedium, {120, 317, 420, 360}, kControl, kGraph, kGraphMinimum, {{540, 317, 740, 560}}),
         {120, 0, 420, 360},
         {540, 560, 740, 434},
         {{540, 0, 740, 560}}},
        {"the graph from a centred control on a large screen: both move left, the graph goes right",
         Request(kLarge, {302, 305, 420, 360}, kControl, kGraph, kGraphMinimum, {{722, 305, 560, 560}}),
         {0, 305, 420, 360},
         {980, 305, 620, 620},
         {{420, 305, 560, 560}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BesidePlace place = PlaceBeside(c.request);
        EXPECT_EQ(place.opener, c.opener);
        EXPECT_EQ(place.window, c.window);
        EXPECT_EQ(place.others, c.others.empty() ? c.request.others : c.others);
        EXPECT_TRUE(place.window.Within(c.request.area));
        EXPECT_FALSE(place.window.Meets(place.opener));
        for (const PlaceRect& other : place.others) {
            EXPECT_FALSE(place.window.Meets(other)) << other;
            EXPECT_FALSE(place.opener.Meets(other)) << other;
            EXPECT_TRUE(other.Within(c.request.area)) << other;
        }
    }
}

// Where no free place is left, the window covers as little of the opener and
// then of the windows beside it as the screen lets it, whole on the screen;
// a window without a minimum keeps its size.
TEST(WindowPlacement, WithoutAFreePlaceTheWindowCoversTheOpenersRightSideOnly) {
    const struct {
        const char* what;
        BesideRequest request;
        PlaceRect window;
    } cases[] = {
        {"a window that cannot narrow",
         Request(kSmall, {302, 190, 420, 360}, kControl, {700, 600}, {-1, -1}),
         {324, 140, 700, 600}},
        {"the graph covers the least of status, none of control, on a small screen",
         Request(kSmall, {0, 0, 420, 360}, kControl, kGraph, kGraphMinimum, {{420, 0, 604, 560}}),
         {0, 360, 500, 380}},
        {"a window larger than the screen keeps its top-left corner on it",
         Request(kSmall, {0, 0, 420, 360}, kControl, {1200, 900}, {-1, -1}),
         {0, 0, 1200, 900}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BesidePlace place = PlaceBeside(c.request);
        EXPECT_EQ(place.window, c.window);
    }
}

// The main window's menu bar and tool bar across the top of the screen, as a
// maximised main window shows them.
const PlaceRect kSmallBars{0, 28, 1024, 62};
const PlaceRect kMediumBars{0, 28, 1280, 62};

// Monitor status's Start and Stop, at the right of its bottom row.
std::vector<PlaceRect> StatusButtons(const PlaceRect& status) {
    return {{status.Right() - 330, status.Bottom() - 40, 150, 30}};
}
// Monitor control's RUN and STOP, at the top of its left half.
std::vector<PlaceRect> ControlButtons(const PlaceRect& control) {
    return {{control.x + 10, control.y + 40, 180, 30}};
}

// What the user presses is never covered: neither the main window's bars
// (which the opener and the windows beside it do not move over either) nor
// the buttons of the opener and of the windows beside it. Where the screen
// has room, no window covers another; where it has none, the new window
// covers none of the opener and the least of the others it can.
TEST(WindowPlacement, WhatTheUserPressesStaysUncovered) {
    const auto request = [](const PlaceRect& area, const PlaceRect& bars, const PlaceRect& opener,
                            PlaceSize openerMinimum, PlaceSize window, PlaceSize windowMinimum,
                            std::vector<PlaceRect> others, bool openerIsControl) {
        BesideRequest r = Request(area, opener, openerMinimum, window, windowMinimum, others);
        r.fixedControls = {bars};
        r.openerControls = openerIsControl ? ControlButtons(opener) : StatusButtons(opener);
        for (const PlaceRect& other : others)
            r.othersControls.push_back(openerIsControl ? StatusButtons(other) : ControlButtons(other));
        return r;
    };
    const struct {
        const char* what;
        BesideRequest request;
        bool apart;  // the screen has room for every window whole
    } cases[] = {
        {"status beside a centred control on a medium screen",
         request(kMedium, kMediumBars, {430, 317, 420, 360}, kControl, kStatus, kStatusMinimum, {}, true),
         true},
        {"the graph from a centred control with status beside it on a medium screen",
         request(kMedium, kMediumBars, {120, 317, 420, 360}, kControl, kGraph, kGraphMinimum,
                 {{540, 317, 740, 560}}, true),
         true},
        {"the graph from control at the top with status beside it on a medium screen",
         request(kMedium, kMediumBars, {0, 90, 420, 360}, kControl, kGraph, kGraphMinimum,
                 {{420, 90, 740, 560}}, true),
         true},
        {"status beside a centred control on a small screen",
         request(kSmall, kSmallBars, {302, 190, 420, 360}, kControl, kStatus, kStatusMinimum, {}, true),
         true},
        {"the graph from control with status beside it on a small screen",
         request(kSmall, kSmallBars, {0, 90, 420, 360}, kControl, kGraph, kGraphMinimum,
                 {{420, 90, 604, 560}}, true),
         false},
        {"the graph from a centred control with status beside it on a small screen",
         request(kSmall, kSmallBars, {100, 190, 420, 360}, kControl, kGraph, kGraphMinimum,
                 {{520, 190, 504, 560}}, true),
         false},
        {"control from status on a small screen",
         request(kSmall, kSmallBars, {142, 120, 740, 560}, kStatusMinimum, kControl, kControl, {}, false),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BesidePlace place = PlaceBeside(c.request);
        const PlaceRect& bars = c.request.fixedControls.front();
        EXPECT_TRUE(place.window.Within(c.request.area)) << place.window;
        EXPECT_FALSE(place.window.Meets(bars)) << place.window;
        EXPECT_FALSE(place.opener.Meets(bars)) << place.opener;
        EXPECT_FALSE(place.window.Meets(place.opener)) << place.window << " over the opener " << place.opener;
        const int dx = place.opener.x - c.request.opener.x;
        const int dy = place.opener.y - c.request.opener.y;
        for (const PlaceRect& control : c.request.openerControls)
            EXPECT_FALSE(place.window.Meets(Moved(control, dx, dy))) << place.window;
        for (size_t i = 0; i < place.others.size(); ++i) {
            const PlaceRect& other = place.others[i];
            EXPECT_FALSE(other.Meets(bars)) << other;
            EXPECT_TRUE(other.Within(c.request.area)) << other;
            EXPECT_FALSE(other.Meets(place.opener)) << other;
            for (const PlaceRect& control : c.request.othersControls[i])
                EXPECT_FALSE(place.window.Meets(
                    Moved(control, other.x - c.request.others[i].x, other.y - c.request.others[i].y)))
                    << place.window << " over a button of " << other;
            EXPECT_EQ(!place.window.Meets(other), c.apart) << place.window << " and " << other;
        }
    }
}

// On a small screen with the main window's bars at its top and foot, monitor
// control and a whole monitor status already overlap; the graph opened from
// control then covers neither's title bar nor their run and stop buttons,
// the places next to those being tried too.
TEST(WindowPlacement, WhereWindowsMustOverlapTheirTitleBarsStayInReach) {
    const PlaceRect control{598, 44, 426, 425};
    const PlaceRect status{0, 156, 727, 553};
    BesideRequest r = Request({0, 0, 1024, 768}, control, {426, 425}, {1000, 700}, {540, 440}, {status});
    r.fixedControls = {{0, 19, 1024, 25}, {1, 45, 543, 40}, {1, 705, 870, 40}};
    r.openerControls = {{607, 72, 270, 34}, {control.x, control.y, control.width, 20}};
    r.othersControls = {{{365, 662, 174, 34}, {status.x, status.y, status.width, 20}}};
    const BesidePlace place = PlaceBeside(r);
    EXPECT_EQ(place.opener, control);
    EXPECT_EQ(place.others.at(0), status);
    EXPECT_TRUE(place.window.Within(r.area)) << place.window;
    for (const auto* controls : {&r.fixedControls, &r.openerControls, &r.othersControls[0]})
        for (const PlaceRect& pressed : *controls) EXPECT_FALSE(place.window.Meets(pressed)) << pressed;
}

// Where the screen cannot hold every window whole, the window leaves the
// controls of the others in sight as far as it can: smaller than its minimum,
// down to its floor; over the fixed controls where they give way; else over
// the fewest of those controls; and with its own controls under none of the
// others where a place allows.
TEST(WindowPlacement, WhereTheScreenIsTooSmallTheControlsOfEveryWindowStayInSight) {
    const PlaceRect area{0, 0, 1000, 600};
    const PlaceRect bars{0, 0, 1000, 100};
    const auto request = [&](PlaceRect opener, PlaceSize window, PlaceSize minimum) {
        BesideRequest r = Request(area, opener, {opener.width, opener.height}, window, minimum);
        r.openerMoves = false;
        return r;
    };
    BesideRequest floorUsed = request({0, 0, 600, 600}, {500, 500}, {500, 500});
    floorUsed.openerControls = {{0, 0, 600, 600}};
    floorUsed.windowFloor = {400, 400};
    BesideRequest noFloor = floorUsed;
    noFloor.windowFloor = {-1, -1};
    BesideRequest barsGiveWay = request({500, 100, 500, 500}, {500, 550}, {500, 550});
    barsGiveWay.openerControls = {{500, 100, 500, 500}};
    barsGiveWay.fixedControls = {bars};
    barsGiveWay.fixedGiveWay = true;
    BesideRequest barsHold = barsGiveWay;
    barsHold.window = barsHold.windowMinimum = {500, 450};
    BesideRequest fewest = request({0, 0, 600, 600}, {500, 300}, {500, 300});
    fewest.openerControls = {{0, 0, 600, 150}, {0, 150, 600, 150}, {0, 300, 600, 300}};
    BesideRequest ownUnder = request({0, 0, 400, 200}, {600, 400}, {600, 400});
    ownUnder.others = {{400, 300, 600, 300}};
    ownUnder.othersControls = {{}};
    BesideRequest ownKept = ownUnder;
    ownKept.windowControls = {{0, 370, 100, 30}};
    const struct {
        const char* what;
        BesideRequest request;
        PlaceRect window;
    } cases[] = {
        {"at its floor's width beside the opener's controls, as tall as the room there",
         floorUsed,
         {600, 0, 400, 500}},
        {"without a floor, over the opener's controls as little as it can", noFloor, {500, 0, 500, 500}},
        {"over the bars that give way, off the opener", barsGiveWay, {0, 50, 500, 550}},
        {"below the bars where the work area has a free place there", barsHold, {0, 100, 500, 450}},
        {"over one of the opener's controls rather than two", fewest, {500, 300, 500, 300}},
        {"with its own controls off the windows beside the opener", ownKept, {0, 200, 600, 400}},
        {"on the opener's right where it has no controls of its own", ownUnder, {400, 0, 600, 400}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BesidePlace place = PlaceBeside(c.request);
        EXPECT_EQ(place.window, c.window);
        EXPECT_TRUE(place.window.Within(c.request.area)) << place.window;
    }
}

}  // namespace

// Windows are placed one at a time: a window that gives way (one that may be
// placed again) and was opened first may hold the room the next one needs.
// Where the next one would cover a control, that window is placed again after
// it, lying over it, where that leaves fewer controls under a window; where
// every window stands apart, or it may not be placed again, it stays.
TEST(WindowPlacement, AWindowThatGivesWayIsPlacedAgainAfterTheNextOne) {
    const PlaceRect control{599, 0, 425, 426};
    const PlaceRect graph{57, 0, 540, 440};
    const auto controlParts = [](const PlaceRect& c) {
        return std::vector<PlaceRect>{{c.x, c.y, c.width, 20},
                                      {c.x + 10, c.y + 28, 130, 35},
                                      {c.x + 147, c.y + 28, 133, 35},
                                      {c.x + 73, c.y + 228, 252, 36},
                                      {c.x + 47, c.y + 384, 93, 34}};
    };
    const std::vector<PlaceRect> graphParts = {{0, 0, 540, 20}, {0, 20, 295, 45}, {0, 65, 50, 200}};
    const std::vector<PlaceRect> statusParts = {
        {0, 0, 727, 20}, {20, 30, 145, 32}, {230, 75, 60, 33}, {366, 510, 83, 35}, {455, 510, 85, 35}};
    const auto request = [&](const PlaceRect& area, bool again) {
        BesideRequest r = Request(area, control, {425, 426}, {727, 553}, {727, 553}, {graph});
        r.fixedControls = {{0, 0, area.width, 85}};
        r.fixedGiveWay = true;
        r.openerControls = controlParts(control);
        std::vector<PlaceRect> onScreen = graphParts;
        for (PlaceRect& part : onScreen) part = Moved(part, graph.x, graph.y);
        r.othersControls = {onScreen};
        r.windowControls = statusParts;
        r.othersAgain = {{again, {540, 440}, {540, 440}, {440, 340}}};
        return r;
    };
    const struct {
        const char* what;
        BesideRequest request;
        bool placedAgain;
    } cases[] = {
        {"on a small screen the graph is placed again after status", request({0, 0, 1024, 768}, true), true},
        {"a window that may not be placed again stays", request({0, 0, 1024, 768}, false), false},
        {"where every window stands apart nothing is placed again", request({0, 0, 1600, 1200}, true), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const BesidePlace place = PlaceBeside(c.request);
        EXPECT_EQ(place.placedAgain, c.placedAgain ? std::vector<size_t>{0} : std::vector<size_t>{});
        EXPECT_TRUE(place.window.Within(c.request.area)) << place.window;
        EXPECT_TRUE(place.others[0].Within(c.request.area)) << place.others[0];
        if (!c.placedAgain) {
            EXPECT_EQ(place.others[0].width, graph.width);
            continue;
        }
        // Neither status nor the graph over it covers a control of monitor
        // control, and the graph covers none of status's (the screen is too
        // small for status to leave the whole of control's title bar).
        const std::vector<PlaceRect> pressed = controlParts(place.opener);
        for (const PlaceRect& part : std::vector<PlaceRect>(pressed.begin() + 1, pressed.end())) {
            EXPECT_FALSE(place.window.Meets(part)) << place.window << " over " << part;
            EXPECT_FALSE(place.others[0].Meets(part)) << place.others[0] << " over " << part;
        }
        for (PlaceRect part : statusParts) {
            part = Moved(part, place.window.x, place.window.y);
            EXPECT_FALSE(place.others[0].Meets(part)) << place.others[0] << " over " << part;
        }
    }
}

// A 1024 x 768 screen, the main window's bars at its top and foot giving way:
// the graph, placed again beside a narrow monitor control with monitor status
// beside it too, finds no free place even at its floor. It then lies over
// the opener's lower part, which holds nothing the user presses, rather than
// over monitor status's title bar or readings: either place leaves three
// controls under a window (there its own three under monitor control), and
// of those it covers the fewest of the others', being in front as it opens.
TEST(WindowPlacement, WithoutAFreePlaceTheWindowCoversNoControlOfTheOthersBeforeKeepingItsOwnClear) {
    const PlaceRect control{727, 95, 297, 543};
    const PlaceRect status{0, 85, 727, 553};
    BesideRequest r = Request({0, 0, 1024, 768}, control, {297, 543}, {540, 440}, {540, 440}, {status});
    r.windowFloor = {292, 300};
    r.fixedControls = {
        {0, 19, 1024, 25}, {1, 45, 543, 40}, {1, 705, 220, 40}, {223, 705, 425, 40}, {650, 705, 220, 40}};
    r.fixedGiveWay = true;
    // RUN, STOP, the frequency field, the station choice, the title bar.
    r.openerControls = {
        {736, 165, 90, 34}, {830, 165, 90, 34}, {800, 439, 124, 34}, {773, 123, 100, 34}, {727, 95, 297, 20}};
    // Start, Stop, the tabs, the station choice, the readings, the title bar.
    r.othersControls = {{{365, 591, 85, 34},
                         {454, 591, 85, 34},
                         {7, 111, 158, 38},
                         {230, 161, 60, 34},
                         {8, 149, 711, 435},
                         {0, 85, 727, 20}}};
    // The graph's scale, tools and title bar.
    r.windowControls = {{1, 62, 53, 231}, {1, 20, 285, 40}, {0, 0, 292, 20}};
    const BesidePlace place = PlaceBeside(r);
    EXPECT_TRUE(place.window.Within(r.area)) << place.window;
    EXPECT_FALSE(place.window.Meets(place.others.at(0)))
        << place.window << " over status at " << place.others[0];
    const int dx = place.opener.x - control.x;
    const int dy = place.opener.y - control.y;
    for (const auto* controls : {&r.openerControls, &r.othersControls[0]})
        for (const PlaceRect& pressed : *controls)
            EXPECT_FALSE(place.window.Meets(Moved(pressed, dx, dy))) << place.window << " over " << pressed;
}
