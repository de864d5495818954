#include "shared/base/window_placement.h"

#include <algorithm>
#include <compare>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// A length cut to `room`, though never below `minimum`; a length without a
// minimum (-1) stays as it is.
int WithinRoom(int length, int room, int minimum) {
    if (length <= room || minimum < 0) return length;
    return std::max(room, minimum);
}

// The window kept whole on the work area, its top-left corner first.
PlaceRect OnArea(PlaceRect window, const PlaceRect& area) {
    window.x = std::max(area.x, std::min(window.x, area.Right() - window.width));
    window.y = std::max(area.y, std::min(window.y, area.Bottom() - window.height));
    return window;
}

bool MeetsAny(const PlaceRect& window, const std::vector<PlaceRect>& others) {
    return std::any_of(others.begin(), others.end(), [&](const PlaceRect& o) { return window.Meets(o); });
}

// The opener's right side, the opener moved left and narrowed as far as the
// window needs and the opener allows.
BesidePlace OnTheRight(const BesideRequest& r) {
    PlaceRect opener = r.opener;
    const int over = opener.Right() + r.offsetX + r.window.width - r.area.Right();
    const int shift = std::min(over, opener.x - r.area.x);
    if (shift > 0 && r.openerMoves) opener.x -= shift;
    int room = r.area.Right() - (opener.Right() + r.offsetX);
    PlaceSize size{WithinRoom(r.window.width, room, r.windowMinimum.width),
                   WithinRoom(r.window.height, r.area.height, r.windowMinimum.height)};
    if (size.width > room && r.openerMoves && r.openerMinimum.width >= 0) {
        const int narrower = std::min(size.width - room, opener.width - r.openerMinimum.width);
        if (narrower > 0) opener.width -= narrower;
    }
    const PlaceRect window{opener.Right() + r.offsetX, opener.y + r.offsetY, size.width, size.height};
    return {opener, OnArea(window, r.area), r.others, {}};
}

// The places worth trying for a window of `size`: next to the opener, the
// windows beside it and the fixed controls, and at the work area's edges.
std::pair<std::vector<int>, std::vector<int>> Corners(const BesideRequest& r, PlaceSize size) {
    std::vector<int> xs = {r.opener.Right() + r.offsetX, r.opener.x, r.area.x, r.area.Right() - size.width};
    std::vector<int> ys = {r.opener.y + r.offsetY, r.opener.Bottom(), r.area.y,
                           r.area.Bottom() - size.height};
    std::vector<PlaceRect> beside = r.others;
    beside.insert(beside.end(), r.fixedControls.begin(), r.fixedControls.end());
    for (const PlaceRect& other : beside) {
        xs.insert(xs.end(), {other.x, other.Right(), other.x - size.width});
        ys.insert(ys.end(), {other.y, other.Bottom(), other.y - size.height});
    }
    return {xs, ys};
}

// The window at (x, y), shortened and narrowed down to its minimum where the
// work area ends before it; none when it still does not lie on the area.
std::optional<PlaceRect> FittedAt(const BesideRequest& r, int x, int y) {
    const PlaceRect window{x, y, WithinRoom(r.window.width, r.area.Right() - x, r.windowMinimum.width),
                           WithinRoom(r.window.height, r.area.Bottom() - y, r.windowMinimum.height)};
    if (!window.Within(r.area)) return std::nullopt;
    return window;
}

// The smallest the window may be.
PlaceSize Least(const BesideRequest& r) {
    return {r.windowMinimum.width >= 0 ? r.windowMinimum.width : r.window.width,
            r.windowMinimum.height >= 0 ? r.windowMinimum.height : r.window.height};
}

// The window at (x, y) at its minimum size, then widened and lengthened as far
// as the room left free there lets it, up to its own size; none when even
// its minimum does not lie free on the work area there.
std::optional<PlaceRect> GrownAt(const BesideRequest& r, int x, int y, const std::vector<PlaceRect>& taken) {
    const PlaceSize least = Least(r);
    PlaceRect window{x, y, least.width, least.height};
    if (!window.Within(r.area) || MeetsAny(window, taken)) return std::nullopt;
    int right = r.area.Right();
    for (const PlaceRect& t : taken)
        if (t.y < window.Bottom() && window.y < t.Bottom() && t.x >= window.Right())
            right = std::min(right, t.x);
    window.width = std::min(std::max(r.window.width, least.width), right - x);
    int bottom = r.area.Bottom();
    for (const PlaceRect& t : taken)
        if (t.x < window.Right() && window.x < t.Right() && t.y >= window.Bottom())
            bottom = std::min(bottom, t.y);
    window.height = std::min(std::max(r.window.height, least.height), bottom - y);
    return window;
}

// The free place nearest the opener's right side: corners next to the
// opener, the other windows, the fixed controls and the work area's edges
// are tried, for the window at its own size (narrowed or shortened where the
// work area ends) and, with `grown`, at its minimum grown into the room there.
std::optional<PlaceRect> NearestFreePlace(const BesideRequest& r, bool grown) {
    std::vector<PlaceRect> taken = r.others;
    taken.push_back(r.opener);
    taken.insert(taken.end(), r.fixedControls.begin(), r.fixedControls.end());
    auto [xs, ys] = Corners(r, r.window);
    const auto [leastXs, leastYs] = Corners(r, Least(r));
    xs.insert(xs.end(), leastXs.begin(), leastXs.end());
    ys.insert(ys.end(), leastYs.begin(), leastYs.end());
    std::optional<PlaceRect> best;
    // A place at the window's own size comes before a smaller one; then the nearer.
    auto better = [&](const PlaceRect& a, const PlaceRect& b) {
        const bool aWhole = a.width == r.window.width && a.height == r.window.height;
        const bool bWhole = b.width == r.window.width && b.height == r.window.height;
        if (aWhole != bWhole) return aWhole;
        const int toA =
            std::abs(a.x - (r.opener.Right() + r.offsetX)) + std::abs(a.y - (r.opener.y + r.offsetY));
        const int toB =
            std::abs(b.x - (r.opener.Right() + r.offsetX)) + std::abs(b.y - (r.opener.y + r.offsetY));
        return toA < toB;
    };
    for (const int x : xs) {
        for (const int y : ys) {
            for (std::optional<PlaceRect> window :
                 {FittedAt(r, x, y), grown ? GrownAt(r, x, y, taken) : std::nullopt})
                if (window && !MeetsAny(*window, taken) && (!best || better(*window, *best))) best = window;
        }
    }
    return best;
}

PlaceRect Moved(PlaceRect rect, int dx, int dy) {
    rect.x += dx;
    rect.y += dy;
    return rect;
}

// The request with the opener and the windows beside it all moved by (dx, dy).
BesideRequest GroupMoved(BesideRequest r, int dx, int dy) {
    r.opener = Moved(r.opener, dx, dy);
    for (PlaceRect& other : r.others) other = Moved(other, dx, dy);
    for (PlaceRect& control : r.openerControls) control = Moved(control, dx, dy);
    for (std::vector<PlaceRect>& controls : r.othersControls)
        for (PlaceRect& control : controls) control = Moved(control, dx, dy);
    return r;
}

// Whether the opener or a window beside it lies over a fixed control.
bool GroupOverFixed(const BesideRequest& r) {
    return MeetsAny(r.opener, r.fixedControls) ||
           std::any_of(r.others.begin(), r.others.end(),
                       [&](const PlaceRect& other) { return MeetsAny(other, r.fixedControls); });
}

// The moves that bring the opener and the windows beside it, together, to an
// edge or a corner of the work area, the shortest first: the room a screen
// has left is then in one piece on the other side of them.
std::vector<std::pair<int, int>> GroupMoves(const BesideRequest& r) {
    PlaceRect box = r.opener;
    for (const PlaceRect& other : r.others) {
        const int right = std::max(box.Right(), other.Right());
        const int bottom = std::max(box.Bottom(), other.Bottom());
        box.x = std::min(box.x, other.x);
        box.y = std::min(box.y, other.y);
        box.width = right - box.x;
        box.height = bottom - box.y;
    }
    std::vector<int> dxs = {0, r.area.x - box.x, r.area.Right() - box.Right()};
    std::vector<int> dys = {0, r.area.y - box.y, r.area.Bottom() - box.Bottom()};
    for (const PlaceRect& fixed : r.fixedControls) {
        dxs.insert(dxs.end(), {fixed.Right() - box.x, fixed.x - box.Right()});
        dys.insert(dys.end(), {fixed.Bottom() - box.y, fixed.y - box.Bottom()});
    }
    std::vector<std::pair<int, int>> moves;
    for (const int dx : dxs)
        for (const int dy : dys)
            if ((dx != 0 || dy != 0) && Moved(box, dx, dy).Within(r.area) &&
                std::find(moves.begin(), moves.end(), std::pair(dx, dy)) == moves.end() &&
                !GroupOverFixed(GroupMoved(r, dx, dy)))
                moves.emplace_back(dx, dy);
    std::stable_sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) {
        return std::abs(a.first) + std::abs(a.second) < std::abs(b.first) + std::abs(b.second);
    });
    return moves;
}

int64_t Overlap(const PlaceRect& a, const PlaceRect& b) {
    const int width = std::min(a.Right(), b.Right()) - std::max(a.x, b.x);
    const int height = std::min(a.Bottom(), b.Bottom()) - std::max(a.y, b.y);
    return width > 0 && height > 0 ? int64_t{width} * height : 0;
}

// What a place covering part of the opener or the windows beside it costs:
// how many controls lie under another window, theirs it covers and its own
// under them; then, of those, how many are theirs (the window is in front as
// it opens: a control of theirs covered is lost to the user at once, one of
// its own only once another window is brought forward); how much of them is
// covered, then a size below the window's minimum, then the
// opener covered, then the others, then a place smaller than the window and
// by how much, then a move of the opener's group, then the way from the
// opener's right.
struct CoverCost {
    int underParts = 0;
    int coveredParts = 0;
    int64_t under = 0;
    bool belowMinimum = false;
    int64_t opener = 0;
    int64_t others = 0;
    bool smaller = false;
    int64_t lacking = 0;
    int moved = 0;
    int away = 0;
    auto operator<=>(const CoverCost&) const = default;
};

// Adds what `over` covers of `parts` to the cost.
void CountCovered(const PlaceRect& over, const std::vector<PlaceRect>& parts, CoverCost& cost) {
    for (const PlaceRect& part : parts) {
        cost.underParts += over.Meets(part) ? 1 : 0;
        cost.under += Overlap(over, part);
    }
}

// The sizes a covering place is tried at: the window's minimum, and its floor
// where it has one below that.
std::vector<PlaceSize> CoveringSizes(const BesideRequest& r) {
    const PlaceSize least = Least(r);
    std::vector<PlaceSize> sizes = {least};
    const PlaceSize floor{
        r.windowFloor.width >= 0 ? std::min(r.windowFloor.width, least.width) : least.width,
        r.windowFloor.height >= 0 ? std::min(r.windowFloor.height, least.height) : least.height};
    if (floor.width != least.width || floor.height != least.height) sizes.push_back(floor);
    return sizes;
}

// The controls of the opener and of the windows beside it.
std::vector<PlaceRect> GroupControls(const BesideRequest& r) {
    std::vector<PlaceRect> controls = r.openerControls;
    for (const std::vector<PlaceRect>& other : r.othersControls)
        controls.insert(controls.end(), other.begin(), other.end());
    return controls;
}

// The window widened, up to `most`, into the room on its left and right that
// the area leaves and none of `taken` in its rows takes.
PlaceRect Widened(PlaceRect window, int most, const PlaceRect& area, const std::vector<PlaceRect>& taken) {
    int left = area.x, right = area.Right();
    for (const PlaceRect& t : taken) {
        if (t.y >= window.Bottom() || window.y >= t.Bottom()) continue;
        if (t.Right() <= window.x) left = std::max(left, t.Right());
        if (t.x >= window.Right()) right = std::min(right, t.x);
    }
    const int width = std::max(window.width, std::min(most, right - left));
    window.x = std::clamp(window.x, left, right - width);
    window.width = width;
    return window;
}

PlaceRect Transposed(const PlaceRect& rect) {
    return {rect.y, rect.x, rect.height, rect.width};
}

// A window that meets none of `taken` grown on each side, up to its own
// size, into the room they leave around it on the work area: a window made
// smaller than its minimum for a place takes all the place it has.
PlaceRect GrownIntoRoom(const BesideRequest& r, PlaceRect window, const std::vector<PlaceRect>& taken) {
    if (MeetsAny(window, taken)) return window;
    window = Widened(window, r.window.width, r.area, taken);
    // Then lengthened, as a widening of the rectangles turned on their side.
    std::vector<PlaceRect> turned;
    for (const PlaceRect& t : taken) turned.push_back(Transposed(t));
    return Transposed(Widened(Transposed(window), r.window.height, Transposed(r.area), turned));
}

// The places worth trying for a window of `size` that covers part of the
// others: those of Corners, and next to each control it must leave uncovered.
std::pair<std::vector<int>, std::vector<int>> CoveringCorners(const BesideRequest& r, PlaceSize size,
                                                              const std::vector<PlaceRect>& pressed) {
    auto [xs, ys] = Corners(r, size);
    for (const PlaceRect& control : pressed) {
        xs.insert(xs.end(), {control.Right(), control.x - size.width});
        ys.insert(ys.end(), {control.Bottom(), control.y - size.height});
    }
    return {xs, ys};
}

// The place that covers none of the fixed controls, the least of the
// controls of the opener and the windows beside it (none where it can, down
// to its floor) and the least of the windows (see PlaceBeside), the opener's
// group moved for it where that helps; none when every place would cover a
// fixed control.
std::optional<BesidePlace> CoveringLeast(const BesideRequest& request,
                                         const std::vector<std::pair<int, int>>& moves) {
    std::optional<BesidePlace> best;
    CoverCost bestCost;
    std::vector<std::pair<int, int>> tried = {{0, 0}};
    tried.insert(tried.end(), moves.begin(), moves.end());
    for (const auto& [dx, dy] : tried) {
        const BesideRequest r = GroupMoved(request, dx, dy);
        const std::vector<PlaceRect> controls = GroupControls(r);
        std::vector<PlaceRect> pressed = r.fixedControls;
        pressed.insert(pressed.end(), controls.begin(), controls.end());
        std::vector<PlaceRect> taken = r.others;
        taken.push_back(r.opener);
        taken.insert(taken.end(), r.fixedControls.begin(), r.fixedControls.end());
        for (const PlaceSize least : CoveringSizes(r)) {
            const auto [xs, ys] = CoveringCorners(r, least, pressed);
            for (const int x : xs) {
                for (const int y : ys) {
                    const std::optional<PlaceRect> fitted = FittedAt(r, x, y);
                    const PlaceRect smallest{x, y, least.width, least.height};
                    for (PlaceRect window : {fitted.value_or(smallest), smallest}) {
                        if (!window.Within(r.area) || MeetsAny(window, r.fixedControls)) continue;
                        window = GrownIntoRoom(r, window, taken);
                        CoverCost cost;
                        CountCovered(window, controls, cost);
                        cost.coveredParts = cost.underParts;
                        std::vector<PlaceRect> group = r.others;
                        group.push_back(r.opener);
                        for (const PlaceRect& own : r.windowControls)
                            CountCovered(Moved(own, window.x, window.y), group, cost);
                        cost.belowMinimum = window.width < Least(r).width || window.height < Least(r).height;
                        cost.opener = Overlap(window, r.opener);
                        for (const PlaceRect& other : r.others) cost.others += Overlap(window, other);
                        cost.smaller = window.width != r.window.width || window.height != r.window.height;
                        cost.lacking =
                            int64_t{r.window.width} * r.window.height - int64_t{window.width} * window.height;
                        cost.moved = std::abs(dx) + std::abs(dy);
                        cost.away = std::abs(window.x - (r.opener.Right() + r.offsetX)) +
                                    std::abs(window.y - (r.opener.y + r.offsetY));
                        if (best && !(cost < bestCost)) continue;
                        best = BesidePlace{r.opener, window, r.others, {}};
                        bestCost = cost;
                    }
                }
            }
        }
    }
    return best;
}

}  // namespace

namespace {

// The free place (see PlaceBeside) for the window, the opener's group moved
// for it by `moves` where that helps.
std::optional<BesidePlace> FreePlace(const BesideRequest& request,
                                     const std::vector<std::pair<int, int>>& moves) {
    std::vector<std::pair<int, int>> tried = {{0, 0}};
    tried.insert(tried.end(), moves.begin(), moves.end());
    for (const bool grown : {false, true}) {
        for (const auto& [dx, dy] : tried) {
            const BesideRequest moved = GroupMoved(request, dx, dy);
            if (const std::optional<PlaceRect> free = NearestFreePlace(moved, grown))
                return BesidePlace{moved.opener, *free, moved.others, {}};
        }
    }
    return std::nullopt;
}

// Whether `place` covers a control of the opener or of a window beside it.
bool CoversAControl(const BesideRequest& r, const BesidePlace& place) {
    const int dx = place.opener.x - r.opener.x;
    const int dy = place.opener.y - r.opener.y;
    return MeetsAny(place.window, GroupControls(GroupMoved(r, dx, dy)));
}

}  // namespace

namespace {

// Whether `place` on the opener's right leaves the window beside the opener
// and the windows beside it, and off the fixed controls, the opener not
// moved over them either.
bool FreeOnTheRight(const BesideRequest& request, const BesidePlace& place) {
    std::vector<PlaceRect> taken = place.others;
    taken.push_back(place.opener);
    return !MeetsAny(place.window, taken) && !MeetsAny(place.window, request.fixedControls) &&
           (place.opener == request.opener || !MeetsAny(place.opener, request.fixedControls));
}

// The place on the opener's right, the opener risen as little as keeps the
// window, level with it, above the fixed controls below it and on the work
// area; none where that place is not free. Only for an opener with no window
// beside it (or none but those placed again after the window) and a window
// that never shrinks: a window that gives way to others is placed again as
// they open, and a rise for it would move the others for a place it may
// leave.
std::optional<BesidePlace> RisenOnTheRight(const BesideRequest& request, const BesidePlace& right) {
    const bool shrinks = request.windowFloor.width >= 0 || request.windowFloor.height >= 0;
    if (!request.openerMoves || !request.others.empty() || shrinks) return std::nullopt;
    const int top = right.opener.y + request.offsetY;
    int floor = request.area.Bottom();
    for (const PlaceRect& fixed : request.fixedControls)
        if (fixed.x < right.window.Right() && right.window.x < fixed.Right() && fixed.y > top)
            floor = std::min(floor, fixed.y);
    const int rise = top + right.window.height - floor;
    if (rise <= 0) return std::nullopt;
    const BesideRequest risen = GroupMoved(request, 0, -rise);
    if (!risen.opener.Within(request.area)) return std::nullopt;
    const BesidePlace place = OnTheRight(risen);
    if (place.window.y != place.opener.y + request.offsetY || !FreeOnTheRight(request, place))
        return std::nullopt;
    return place;
}

// The place of the window with the windows beside the opener where they
// are (moved together with the opener at most).
BesidePlace PlaceAlone(const BesideRequest& request) {
    const BesidePlace right = OnTheRight(request);
    if (FreeOnTheRight(request, right)) return right;
    if (const std::optional<BesidePlace> risen = RisenOnTheRight(request, right)) return *risen;
    // The opener and the windows beside it move together, to make room; a
    // place at the window's size (or as the work area's edge cuts it) comes
    // before a smaller one.
    const std::vector<std::pair<int, int>> moves =
        request.openerMoves ? GroupMoves(request) : std::vector<std::pair<int, int>>{};
    if (const std::optional<BesidePlace> free = FreePlace(request, moves)) return *free;
    // Where the fixed controls give way: the whole work area, without them.
    BesideRequest open = request;
    open.fixedControls.clear();
    const std::vector<std::pair<int, int>> openMoves =
        open.openerMoves ? GroupMoves(open) : std::vector<std::pair<int, int>>{};
    const bool giveWay = request.fixedGiveWay && !request.fixedControls.empty();
    if (giveWay)
        if (const std::optional<BesidePlace> free = FreePlace(open, openMoves)) return *free;
    const std::optional<BesidePlace> covering = CoveringLeast(request, moves);
    if (giveWay && (!covering || CoversAControl(request, *covering)))
        if (const std::optional<BesidePlace> all = CoveringLeast(open, openMoves)) return *all;
    return covering ? *covering : right;
}

// A window of an arrangement, with its controls where they are on the screen.
struct Stacked {
    PlaceRect rect;
    std::vector<PlaceRect> controls;
};

// The controls `controls` of a window that was at `from` and is at `to`.
std::vector<PlaceRect> Follow(std::vector<PlaceRect> controls, const PlaceRect& from, const PlaceRect& to) {
    for (PlaceRect& control : controls) control = Moved(control, to.x - from.x, to.y - from.y);
    return controls;
}

// The controls from a window's top-left corner, on the screen at `place`.
std::vector<PlaceRect> OnScreen(std::vector<PlaceRect> controls, const PlaceRect& place) {
    for (PlaceRect& control : controls) control = Moved(control, place.x, place.y);
    return controls;
}

// How many controls lie under a window above theirs; `stack` from the
// bottom up.
int ControlsUnder(const std::vector<Stacked>& stack) {
    int under = 0;
    for (size_t i = 0; i < stack.size(); ++i)
        for (const PlaceRect& control : stack[i].controls)
            for (size_t j = i + 1; j < stack.size(); ++j)
                if (stack[j].rect.Meets(control)) {
                    ++under;
                    break;
                }
    return under;
}

// The opener and the windows beside it as `place` leaves them, the opener
// at the bottom.
std::vector<Stacked> GroupStack(const BesideRequest& r, const BesidePlace& place) {
    std::vector<Stacked> stack = {{place.opener, Follow(r.openerControls, r.opener, place.opener)}};
    for (size_t i = 0; i < r.others.size(); ++i) {
        const std::vector<PlaceRect> controls =
            i < r.othersControls.size() ? r.othersControls[i] : std::vector<PlaceRect>{};
        stack.push_back({place.others[i], Follow(controls, r.others[i], place.others[i])});
    }
    return stack;
}

// Whether the window beside the opener `i` may be placed again.
bool MayPlaceAgain(const BesideRequest& r, size_t i) {
    return i < r.othersAgain.size() && r.othersAgain[i].allowed;
}

// The window of `r` placed with the windows that may be placed again taken
// away, then those placed after it, each above the windows before it.
BesidePlace PlacedFirst(const BesideRequest& r) {
    BesideRequest first = r;
    first.others.clear();
    first.othersControls.clear();
    first.othersAgain.clear();
    std::vector<size_t> kept;
    std::vector<size_t> again;
    for (size_t i = 0; i < r.others.size(); ++i) {
        (MayPlaceAgain(r, i) ? again : kept).push_back(i);
        if (MayPlaceAgain(r, i)) continue;
        first.others.push_back(r.others[i]);
        first.othersControls.push_back(i < r.othersControls.size() ? r.othersControls[i]
                                                                   : std::vector<PlaceRect>{});
    }
    const BesidePlace alone = PlaceAlone(first);
    BesidePlace result{alone.opener, alone.window, r.others, again};
    for (size_t k = 0; k < kept.size(); ++k) result.others[kept[k]] = alone.others[k];
    // Each placed again beside the opener, the window and those before it.
    BesideRequest next = first;
    next.others = alone.others;
    next.others.push_back(alone.window);
    next.othersControls.push_back(OnScreen(r.windowControls, alone.window));
    next.opener = alone.opener;
    next.openerControls = Follow(r.openerControls, r.opener, alone.opener);
    for (size_t k = 0; k < kept.size(); ++k)
        next.othersControls[k] = Follow(first.othersControls[k], first.others[k], alone.others[k]);
    std::vector<size_t> order = kept;
    order.push_back(r.others.size());
    for (const size_t i : again) {
        const PlaceAgain& how = r.othersAgain[i];
        next.window = how.window;
        next.windowMinimum = how.windowMinimum;
        next.windowFloor = how.windowFloor;
        const std::vector<PlaceRect> own = Follow(
            i < r.othersControls.size() ? r.othersControls[i] : std::vector<PlaceRect>{}, r.others[i], {});
        // It lies over the others: none of them is over its controls.
        next.windowControls.clear();
        const BesidePlace placed = PlaceAlone(next);
        // The opener and those placed already may have moved for it.
        for (size_t k = 0; k < order.size(); ++k) {
            const PlaceRect before = next.others[k];
            next.othersControls[k] = Follow(next.othersControls[k], before, placed.others[k]);
            next.others[k] = placed.others[k];
        }
        next.openerControls = Follow(next.openerControls, next.opener, placed.opener);
        next.opener = placed.opener;
        next.others.push_back(placed.window);
        next.othersControls.push_back(OnScreen(own, placed.window));
        order.push_back(i);
    }
    result.opener = next.opener;
    for (size_t k = 0; k < order.size(); ++k) {
        if (order[k] == r.others.size())
            result.window = next.others[k];
        else
            result.others[order[k]] = next.others[k];
    }
    return result;
}

// Whether any two of the windows `place` leaves (the opener, the windows
// beside it and the window) meet.
bool AnyMeet(const BesidePlace& place) {
    std::vector<PlaceRect> all = place.others;
    all.push_back(place.opener);
    all.push_back(place.window);
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j)
            if (all[i].Meets(all[j])) return true;
    return false;
}

// Whether `place` leaves the window or a window placed again smaller than its minimum.
bool AnyBelowMinimum(const BesideRequest& r, const BesidePlace& place) {
    const auto below = [](const PlaceRect& at, const PlaceSize& minimum) {
        return at.width < minimum.width || at.height < minimum.height;
    };
    if (below(place.window, r.windowMinimum)) return true;
    return std::any_of(place.placedAgain.begin(), place.placedAgain.end(),
                       [&](size_t i) { return below(place.others[i], r.othersAgain[i].windowMinimum); });
}

// How many controls `place` leaves under a window: the opener's, the
// windows' beside it and the window's, the windows placed again on top.
int ControlsUnder(const BesideRequest& r, const BesidePlace& place) {
    std::vector<Stacked> stack = GroupStack(r, place);
    std::vector<Stacked> again;
    for (const size_t i : place.placedAgain) again.push_back(stack[i + 1]);
    for (auto it = place.placedAgain.rbegin(); it != place.placedAgain.rend(); ++it)
        stack.erase(stack.begin() + static_cast<std::ptrdiff_t>(*it + 1));
    stack.push_back({place.window, OnScreen(r.windowControls, place.window)});
    stack.insert(stack.end(), again.begin(), again.end());
    return ControlsUnder(stack);
}

}  // namespace

BesidePlace PlaceBeside(const BesideRequest& request) {
    const BesidePlace alone = PlaceAlone(request);
    bool anyAgain = false;
    for (size_t i = 0; i < request.others.size(); ++i) anyAgain = anyAgain || MayPlaceAgain(request, i);
    if (!anyAgain) return alone;
    const int under = ControlsUnder(request, alone);
    if (under == 0 && !AnyMeet(alone)) return alone;
    const BesidePlace again = PlacedFirst(request);
    const int againUnder = ControlsUnder(request, again);
    // As many controls under a window, windows that all stand apart, each at
    // its minimum at least, come before a window over another's contents.
    if (againUnder == under) return AnyMeet(again) || AnyBelowMinimum(request, again) ? alone : again;
    return againUnder < under ? again : alone;
}
