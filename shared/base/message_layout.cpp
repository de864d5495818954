#include "shared/base/message_layout.h"

#include <algorithm>
#include <optional>

#include "shared/base/utf8_text.h"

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

constexpr int kMessageBoxWidth = 600;
constexpr int kScreenMargin = 40;

// The end of the character that starts at `at` (a byte that is no whole
// character counts as one).
size_t NextCharacter(const std::string& text, size_t at) {
    return at + std::max<size_t>(Utf8SequenceLength(text, at), 1);
}

// How many characters the first start of a line measured holds.
constexpr size_t kFirstMeasured = 32;

// The longest start of `line`, in whole characters, that is at most
// maxWidth wide; at least one character, so that every line takes some;
// the whole line when it fits. Widths grow with the characters taken: the
// first start that does not fit is found by doubling the characters taken,
// then halving between the last two. No start much longer than what fits is
// measured: a long list of codes would otherwise have all the rest of it
// measured for each of its lines.
size_t FittingLength(const std::string& line, int maxWidth,
                     const std::function<int(const std::string&)>& measure) {
    std::vector<size_t> ends;
    for (size_t at = 0; at < line.size(); at = NextCharacter(line, at))
        ends.push_back(NextCharacter(line, at));
    if (ends.empty()) return 0;
    const auto fits = [&](size_t count) { return measure(line.substr(0, ends[count - 1])) <= maxWidth; };
    size_t fitting = 0;  // characters that fit
    size_t tooMany = 0;  // characters that do not
    for (size_t count = std::min(kFirstMeasured, ends.size());; count = std::min(count * 2, ends.size())) {
        if (!fits(count)) {
            tooMany = count;
            break;
        }
        fitting = count;
        if (count == ends.size()) return line.size();
    }
    while (tooMany - fitting > 1) {
        const size_t middle = fitting + (tooMany - fitting) / 2;
        (fits(middle) ? fitting : tooMany) = middle;
    }
    return ends[std::max<size_t>(fitting, 1) - 1];
}

struct LineBreak {
    size_t cut = 0;   // the line keeps the characters before it
    size_t next = 0;  // the next line starts here
};

// Where a line whose first `fits` bytes are as much as fits breaks: at the
// last blank within them (the blank goes), or after the last comma within
// them (a list of codes such as "05-01,05-02" has no blank), whichever keeps
// more on the line; without either, inside the word.
LineBreak BreakOf(const std::string& line, size_t fits) {
    LineBreak at{fits, fits};
    bool found = false;
    if (const size_t blank = line.rfind(' ', fits); blank != std::string::npos && blank > 0) {
        at = {blank, blank + 1};
        found = true;
    }
    const size_t comma = line.rfind(',', fits - 1);
    if (comma != std::string::npos && (!found || comma + 1 > at.cut)) at = {comma + 1, comma + 1};
    return at;
}

// Where a line breaks instead after a colon that ends a clause (": ") within
// its first `fits` bytes, when the clause fills half the line or more: the
// sentence's next clause then starts a line and stands whole ("...before it:"
// / "that command was not sent to the drive.") instead of breaking in its
// middle. None without such a colon.
std::optional<LineBreak> ClauseBreakOf(const std::string& line, size_t fits, int maxWidth,
                                       const std::function<int(const std::string&)>& measure) {
    if (fits < 2) return std::nullopt;
    const size_t colon = line.rfind(": ", fits - 1);
    if (colon == std::string::npos || colon == 0 || measure(line.substr(0, colon + 1)) * 2 < maxWidth)
        return std::nullopt;
    return LineBreak{colon + 1, colon + 2};
}

std::string WrapLine(std::string line, int maxWidth, const std::function<int(const std::string&)>& measure) {
    std::string wrapped;
    for (;;) {
        const size_t fits = FittingLength(line, maxWidth, measure);
        if (fits >= line.size()) break;
        const LineBreak at = ClauseBreakOf(line, fits, maxWidth, measure).value_or(BreakOf(line, fits));
        if (at.cut >= line.size()) break;
        wrapped += line.substr(0, at.cut) + "\n";
        line.erase(0, at.next);
    }
    return wrapped + line;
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

int MessageBoxWidthLimit(int workAreaWidth) {
    return std::min(kMessageBoxWidth, workAreaWidth - kScreenMargin);
}

std::string WrapText(const std::string& text, int maxWidth,
                     const std::function<int(const std::string&)>& measure) {
    std::string wrapped;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        wrapped += WrapLine(text.substr(start, end == std::string::npos ? std::string::npos : end - start),
                            maxWidth, measure);
        if (end == std::string::npos) return wrapped;
        wrapped += '\n';
        start = end + 1;
    }
}
