// Where a window that opens beside another goes on the screen, decided from
// rectangles alone: the window that opened it (the opener), the other windows
// already open beside that opener, and the work area of the screen.
#pragma once

#include <cstddef>
#include <vector>

// A rectangle in screen pixels; Right() and Bottom() lie just outside it.
struct PlaceRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int Right() const { return x + width; }
    int Bottom() const { return y + height; }
    bool Meets(const PlaceRect& other) const {
        return x < other.Right() && other.x < Right() && y < other.Bottom() && other.y < Bottom();
    }
    bool Within(const PlaceRect& area) const {
        return x >= area.x && y >= area.y && Right() <= area.Right() && Bottom() <= area.Bottom();
    }
    bool operator==(const PlaceRect&) const = default;
};

// A window's size; a minimum of -1 says that it cannot be made smaller that way.
struct PlaceSize {
    int width = 0;
    int height = 0;
};

// A window beside the opener that may be placed again, after the new window
// (see PlaceBeside): its own size, its minimum and its floor as the new
// window's are given.
struct PlaceAgain {
    bool allowed = false;
    PlaceSize window;
    PlaceSize windowMinimum{-1, -1};
    PlaceSize windowFloor{-1, -1};
};

struct BesideRequest {
    PlaceRect area;
    PlaceRect opener;
    // An opener that is a window of its own (not a control) may move, and
    // narrow down to its minimum width.
    bool openerMoves = true;
    PlaceSize openerMinimum{-1, -1};
    PlaceSize window;
    PlaceSize windowMinimum{-1, -1};
    // The least the window may be made below its minimum where no place at
    // its minimum leaves every control of the opener and the windows beside
    // it uncovered (-1: never below its minimum).
    PlaceSize windowFloor{-1, -1};
    // The windows already open beside the opener, which the new one must not cover.
    std::vector<PlaceRect> others;
    // Moves the place on the opener's right by so much.
    int offsetX = 0;
    int offsetY = 0;
    // What the user presses on the windows that stay where they are (the
    // main window's menus and tool bars): no window goes over it, and the
    // opener and the windows beside it do not move over it.
    std::vector<PlaceRect> fixedControls;
    // Whether the fixed controls give way where the work area has no free
    // place without them (their window takes no input meanwhile): the windows
    // may then use the whole work area.
    bool fixedGiveWay = false;
    // What the user presses on the opener and on each window beside it (one
    // list a window, in the order of `others`; their run and stop buttons and
    // their title bars),
    // which moves with its window. Where the window cannot help covering the
    // opener or a window beside it, it covers none of these.
    std::vector<PlaceRect> openerControls;
    std::vector<std::vector<PlaceRect>> othersControls;
    // The window's own controls, from its top-left corner: where it must
    // cover part of the opener or the windows beside it, those windows are
    // over none of them, as little as the screen lets it, once brought forward
    // (of places that leave as many controls under a window, the one that
    // covers the fewest of theirs: the window opens in front of them).
    std::vector<PlaceRect> windowControls;
    // For each window beside the opener (empty, or one a window in the
    // order of `others`), whether and how it may be placed again.
    std::vector<PlaceAgain> othersAgain;
};

struct BesidePlace {
    PlaceRect opener;
    PlaceRect window;
    // The windows beside the opener, in the request's order, where they end up.
    std::vector<PlaceRect> others;
    // The windows beside the opener placed again after the window (indexes
    // into `others`, in the order placed), which then lie over it.
    std::vector<std::size_t> placedAgain;
};

// The window goes on the opener's right, its top at the opener's top (both
// moved by the offset), so that the opener's controls stay in sight and in
// reach: where the work area has no room there, the opener first moves left
// (not off the work area), then the window narrows down to its minimum width,
// then the opener narrows down to its own; where the window would run into
// the fixed controls below it or off the work area, the opener (opened
// beside no other, for a window that never shrinks) rises with it, their tops
// level. Where even that covers the opener,
// a window beside it or the fixed controls, the window takes the free place
// of the work area nearest that one (at its own size where one is free, else
// narrowed or shortened to its minimum), the opener staying where it was.
// Where the screen has no such place, the opener and the windows beside it
// move together, as little as it takes, to an edge or a corner of the work
// area or next to the fixed controls that leaves one, and the window takes
// it. Where the screen has no free place at all, the window covers only what
// a click brings forward: none of the fixed controls nor the controls of the
// opener and the windows beside it (places next to those are tried too), and
// of those windows the least it can (the opener first), at its minimum size,
// the nearer the opener's right the better; the opener and the windows beside
// it may move together for it as above. Where every place at its minimum
// covers some control of the opener or a window beside it, the window is made
// smaller, down to its floor, to leave them uncovered, and takes all the room
// left free around such a place, up to its own size; where even that cannot
// be, it covers the least of those controls it can. Where fixed controls give
// way and no place is free of the windows, all of this is done again on the
// whole work area, over the fixed controls. Only where every place covers a
// fixed control does it go on the opener's right. It always lies
// whole on the screen, its top-left corner kept on it first should it be
// larger than the screen. A window without a minimum keeps its size.
//
// Windows are placed one at a time, so that one placed earlier may take the
// room that the window needs to leave the others' controls in sight. Where
// the window covers some control, or has one of its own under another
// window, the windows beside the opener that may be placed again are taken
// away, the window is placed, and they are placed after it, one by one, each
// as the window is above (and lying over it): that arrangement is taken
// where it leaves fewer controls under a window than the first.
BesidePlace PlaceBeside(const BesideRequest& request);
