// Where things are in the ladder view, in logical pixels: the diagram origin,
// the display lines of 62 pixels from y = 20, the seven columns (three
// contacts with a connector after each, then the coil), and which cell or
// slot a point falls on.
#pragma once

#include <optional>

namespace q730 {

struct LadderProgram;

inline constexpr int kLadderLineHeight = 62;
inline constexpr int kLadderTop = 20;
inline constexpr int kLadderColumns = 7;
inline constexpr int kCoilColumn = 6;
// The narrowest scroll width of the view.
inline constexpr int kLadderMinScrollWidth = 1004;

// A cell of the diagram: column 0 to 6 on a display line.
struct LadderCellPos {
    int column = 0;
    int line = 0;
    bool operator==(const LadderCellPos&) const = default;
};

struct LadderPoint {
    int x = 0;
    int y = 0;
};

// The diagram origin x_org of a client rectangle.
constexpr int DiagramOrigin(int left, int right) {
    return left + (right - left) / 3;
}
// Scroll sizes: width 1004 for a client narrower than that, else the client
// width less 20; height 62 per display line and 20.
constexpr int LadderScrollWidth(int clientWidth) {
    return clientWidth < kLadderMinScrollWidth ? kLadderMinScrollWidth : clientWidth - 20;
}
constexpr int LadderScrollHeight(int lineCount) {
    return kLadderLineHeight * lineCount + kLadderTop;
}
constexpr int LineTop(int displayLine) {
    return kLadderTop + kLadderLineHeight * displayLine;
}

// Where the status band draws the mode label and the mode, in logical
// pixels: the label at x_org + 450 and the mode a gap after it; when the mode
// would end past `visibleRight` (the client's right edge), the pair moves
// left until it fits, but not left of `leftmost` (the end of the texts
// before it).
struct StatusModePlace {
    int label = 0;
    int mode = 0;
    bool operator==(const StatusModePlace&) const = default;
};
inline constexpr int kStatusModeGap = 8;
constexpr StatusModePlace PlaceStatusMode(int xOrg, int visibleRight, int leftmost, int labelWidth,
                                          int modeWidth) {
    const int width = labelWidth + kStatusModeGap + modeWidth;
    int label = xOrg + 450;
    if (label + width > visibleRight - kStatusModeGap) label = visibleRight - kStatusModeGap - width;
    if (label < leftmost) label = leftmost;
    return {label, label + labelWidth + kStatusModeGap};
}

// The cell under a point, when it lies on the diagram (x from x_org - 20 to
// x_org + 414, y from 20 down over the display lines).
std::optional<LadderCellPos> CellAt(LadderPoint point, int xOrg, int lineCount);
// The coil zone of clicks: x_org + 353 < x < x_org + 415.
bool InCoilZone(int x, int xOrg);
// The point that stands for a cell (keyboard actions apply tools there).
LadderPoint CellPoint(LadderCellPos cell, int xOrg);

inline bool IsContactColumn(int column) {
    return column == 0 || column == 2 || column == 4;
}
inline bool IsConnectorColumn(int column) {
    return column == 1 || column == 3 || column == 5;
}

// Position of a slot in the line records (16 x program line + 0, 4, 8 or 12):
// none on a comment line, and none on a connector column unless `anyColumn`
// (the delete and insert tools), which takes the slot before the connector.
std::optional<int> ElementPosition(const LadderProgram& program, LadderCellPos cell, bool anyColumn = false);
// Position of a connector (16 x program line + 3, 7 or 11): none on a comment
// line or off the connector columns.
std::optional<int> ConnectorPosition(const LadderProgram& program, LadderCellPos cell);

}  // namespace q730
