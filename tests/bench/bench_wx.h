// Starts wxWidgets for a benchmark that paints real windows, on an X server of
// its own with the window manager the GUI tests use (false without a display:
// the benchmark then reports an error instead of a figure); and what a
// benchmark of painting needs to tell that it painted.
#pragma once

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/toplevel.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "private_x_server.h"
#include "support/gui/screen_pixels.h"

inline bool StartBenchWx() {
    // Windows are mapped, framed and placed as users meet them, and a run
    // beside others neither covers their windows nor is covered.
    static PrivateXServer display;
    if (!std::getenv("DISPLAY")) return false;
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp);
    return wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
}

// Counts the paint events of a window. Bound after the window's own handler,
// it runs first and lets that one paint.
class PaintCount {
public:
    explicit PaintCount(wxWindow* window) : m_window(window) {
        window->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
            ++m_count;
            event.Skip();
        });
    }
    int64_t Count() const { return m_count; }
    wxWindow* Window() const { return m_window; }

    // Shows the top-level window and waits until the window manager has mapped
    // it and the counted window has been painted; false when that did not come
    // within ten seconds.
    bool ShowAndWaitForPaint(wxTopLevelWindow* top) {
        top->Show();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (m_count == 0 || !m_window->IsShownOnScreen()) {
            if (std::chrono::steady_clock::now() > end) return false;
            wxTheApp->ProcessPendingEvents();
            wxYield();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Fails the benchmark unless the window was painted once per iteration
    // since `before` and the X server shows more than one colour of it.
    void Check(benchmark::State& state, int64_t before) const {
        if (state.error_occurred()) return;
        const int64_t painted = m_count - before;
        state.counters["paints"] = static_cast<double>(painted);
        if (painted < static_cast<int64_t>(state.iterations())) {
            state.SkipWithError(("painted " + std::to_string(painted) + " times in " +
                                 std::to_string(state.iterations()) + " iterations")
                                    .c_str());
        } else if (ColoursIn(ShownPixels(m_window)) < 2) {
            state.SkipWithError("the window shows one colour: nothing was painted");
        }
    }

private:
    wxWindow* m_window;
    int64_t m_count = 0;
};

// Waits until the X server shows more than one colour of the window; false
// when that did not come within ten seconds.
inline bool WaitUntilPainted(const wxWindow* window) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (ColoursIn(ShownPixels(window)) < 2) {
        if (std::chrono::steady_clock::now() > end) return false;
        wxTheApp->ProcessPendingEvents();
        wxYield();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Fails the benchmark when a picture painted off screen is of one colour.
inline void CheckPicture(benchmark::State& state, const wxBitmap& bitmap) {
    if (!state.error_occurred() && ColoursIn(bitmap.ConvertToImage()) < 2)
        state.SkipWithError("the picture is of one colour: nothing was painted");
}
