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

// Where no free place is left, the window goes on the opener's right and
// covers as little of it as the screen lets it, whole on the screen; a
// window without a minimum keeps its size.
TEST(WindowPlacement, WithoutAFreePlaceTheWindowCoversTheOpenersRightSideOnly) {
    const struct {
        const char* what;
        BesideRequest request;
        PlaceRect window;
    } cases[] = {
        {"a window that cannot narrow",
         Request(kSmall, {302, 190, 420, 360}, kControl, {700, 600}, {-1, -1}),
         {324, 140, 700, 600}},
        {"the graph over control and status on a small screen",
         Request(kSmall, {0, 0, 420, 360}, kControl, kGraph, kGraphMinimum, {{420, 0, 604, 560}}),
         {420, 0, 604, 620}},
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

}  // namespace
