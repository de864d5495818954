// How the program's message dialogs fit themselves to their text: the window
// grows to hold the text measured in a fixed-pitch font, and the buttons move
// to stay on the bottom row.
#pragma once

#include <vector>

struct LayoutRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    // Edges included.
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    bool operator==(const LayoutRect&) const = default;
};

struct TextSize {
    int width = 0;
    int height = 0;
};

struct MessageLayout {
    LayoutRect window;                // new window rectangle, screen coordinates
    std::vector<LayoutRect> buttons;  // new button rectangles, client coordinates
    LayoutRect text;                  // where the text is painted, client coordinates
};

// The one-button error dialog: at least text width + 40 wide, taller by what
// the text lacks above the button, the button centred on the bottom row.
// window and button in screen coordinates, client in client coordinates.
MessageLayout LayoutErrorDialog(const LayoutRect& window, const LayoutRect& client, const LayoutRect& button,
                                TextSize text);

// The Yes/No dialog: at least text width + 20 wide; each button keeps its offset
// from the window's left edge and moves right by half the widening.
MessageLayout LayoutQuestionDialog(const LayoutRect& window, const LayoutRect& client, const LayoutRect& yes,
                                   const LayoutRect& no, TextSize text);
