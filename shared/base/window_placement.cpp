#include "shared/base/window_placement.h"

#include <algorithm>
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
    return {opener, OnArea(window, r.area), r.others};
}

// The window at (x, y), shortened and narrowed down to its minimum where the
// work area ends before it; none when it still does not lie on the area.
std::optional<PlaceRect> FittedAt(const BesideRequest& r, int x, int y) {
    const PlaceRect window{x, y, WithinRoom(r.window.width, r.area.Right() - x, r.windowMinimum.width),
                           WithinRoom(r.window.height, r.area.Bottom() - y, r.windowMinimum.height)};
    if (!window.Within(r.area)) return std::nullopt;
    return window;
}

// The free place nearest the opener's right side: corners next to the
// opener, the other windows and the work area's edges are tried.
std::optional<PlaceRect> NearestFreePlace(const BesideRequest& r) {
    std::vector<PlaceRect> taken = r.others;
    taken.push_back(r.opener);
    std::vector<int> xs = {r.opener.Right() + r.offsetX, r.opener.x, r.area.x,
                           r.area.Right() - r.window.width};
    std::vector<int> ys = {r.opener.y + r.offsetY, r.opener.Bottom(), r.area.y,
                           r.area.Bottom() - r.window.height};
    for (const PlaceRect& other : r.others) {
        xs.insert(xs.end(), {other.x, other.Right(), other.x - r.window.width});
        ys.insert(ys.end(), {other.y, other.Bottom(), other.y - r.window.height});
    }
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
            const std::optional<PlaceRect> window = FittedAt(r, x, y);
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
    return r;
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
    std::vector<std::pair<int, int>> moves;
    for (const int dx : {0, r.area.x - box.x, r.area.Right() - box.Right()})
        for (const int dy : {0, r.area.y - box.y, r.area.Bottom() - box.Bottom()})
            if ((dx != 0 || dy != 0) && Moved(box, dx, dy).Within(r.area) &&
                std::find(moves.begin(), moves.end(), std::pair(dx, dy)) == moves.end())
                moves.emplace_back(dx, dy);
    std::stable_sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) {
        return std::abs(a.first) + std::abs(a.second) < std::abs(b.first) + std::abs(b.second);
    });
    return moves;
}

}  // namespace

BesidePlace PlaceBeside(const BesideRequest& request) {
    const BesidePlace right = OnTheRight(request);
    std::vector<PlaceRect> taken = request.others;
    taken.push_back(right.opener);
    if (!MeetsAny(right.window, taken)) return right;
    if (const std::optional<PlaceRect> free = NearestFreePlace(request))
        return {request.opener, *free, request.others};
    // The opener and the windows beside it move together, to make room.
    const std::vector<std::pair<int, int>> moves =
        request.openerMoves ? GroupMoves(request) : std::vector<std::pair<int, int>>{};
    for (const auto& [dx, dy] : moves) {
        const BesideRequest moved = GroupMoved(request, dx, dy);
        if (const std::optional<PlaceRect> free = NearestFreePlace(moved))
            return {moved.opener, *free, moved.others};
    }
    return right;
}
