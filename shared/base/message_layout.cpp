#include "shared/base/message_layout.h"

namespace {

struct Grown {
    LayoutRect window;
    int clientWidth = 0;
    int clientHeight = 0;
    int widening = 0;
};

// Widens the window to minWidth and lowers its bottom by what the text lacks
// above the buttons (available: from the window's top to 20 pixels above the
// first button, less the non-client height).
Grown Grow(const LayoutRect& window, const LayoutRect& client, int buttonTop, int minWidth, int textHeight) {
    Grown g;
    g.window = window;
    const int nonClientHeight = window.Height() - client.Height();
    const int available = buttonTop - window.top - nonClientHeight - 20;
    if (g.window.Width() < minWidth) {
        g.widening = minWidth - g.window.Width();
        g.window.right = g.window.left + minWidth;
    }
    if (textHeight > available) g.window.bottom += textHeight - available;
    g.clientWidth = client.Width() + g.widening;
    g.clientHeight = g.window.Height() - nonClientHeight;
    return g;
}

LayoutRect Placed(int x, int y, const LayoutRect& size) {
    return {x, y, x + size.Width(), y + size.Height()};
}

}  // namespace

MessageLayout LayoutErrorDialog(const LayoutRect& window, const LayoutRect& client, const LayoutRect& button,
                                TextSize text) {
    const int bottomMargin = window.bottom - button.bottom;
    const Grown g = Grow(window, client, button.top, text.width + 40, text.height);
    MessageLayout layout;
    layout.window = g.window;
    layout.buttons.push_back(Placed(g.clientWidth / 2 - button.Width() / 2,
                                    g.clientHeight - button.Height() - bottomMargin, button));
    layout.text = {20, 10, text.width + 20, text.height + 10};
    return layout;
}

MessageLayout LayoutQuestionDialog(const LayoutRect& window, const LayoutRect& client, const LayoutRect& yes,
                                   const LayoutRect& no, TextSize text) {
    const int bottomMargin = window.bottom - no.bottom;
    const Grown g = Grow(window, client, yes.top, text.width + 20, text.height);
    MessageLayout layout;
    layout.window = g.window;
    for (const LayoutRect* button : {&yes, &no}) {
        const int x = button->left - window.left + g.widening / 2;
        layout.buttons.push_back(Placed(x, g.clientHeight - button->Height() - bottomMargin, *button));
    }
    layout.text = {10, 10, text.width + 10, text.height + 10};
    return layout;
}
