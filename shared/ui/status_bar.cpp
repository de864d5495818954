/*
 * Provides a status bar that recomputes its pane widths from a callback. FitPanes runs at
 * construction, on each size event and through RefitStatusPanes, asking `m_widthsOf` anew each
 * time.
 */
#include "shared/ui/status_bar.h"

#include <wx/frame.h>
#include <wx/statusbr.h>

#include <utility>

namespace {

class SharedWidthStatusBar : public wxStatusBar {
public:
    SharedWidthStatusBar(wxFrame* frame, PaneWidthsOf widthsOf)
        : wxStatusBar(frame, wxID_ANY), m_widthsOf(std::move(widthsOf)) {
        // The pane count is taken once, from the widths for 0 pixels. The callback must give the
        // same number for every width, as SetStatusWidths expects one per field.
        SetFieldsCount(static_cast<int>(m_widthsOf(0).size()));
        FitPanes(GetSize().GetWidth());
        Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
            // Done before Skip, so that the base class handles the new size with the new widths.
            FitPanes(event.GetSize().GetWidth());
            event.Skip();
        });
    }

    void FitPanes(int width) {
        const std::vector<int> widths = m_widthsOf(width);
        SetStatusWidths(static_cast<int>(widths.size()), widths.data());
    }

protected:
    void DoUpdateStatusText(int number) override {
        wxRect pane;
        if (!GetFieldRect(number, pane) || pane.width <= 0 || pane.height <= 0) return;
        wxStatusBar::DoUpdateStatusText(number);
    }

private:
    PaneWidthsOf m_widthsOf;
};

}  // namespace

wxStatusBar* CreateSharedWidthStatusBar(wxFrame* frame, PaneWidthsOf widthsOf) {
    auto* bar = new SharedWidthStatusBar(frame, std::move(widthsOf));
    frame->SetStatusBar(bar);
    return bar;
}

void RefitStatusPanes(wxStatusBar* bar) {
    // The cast gives null for another kind of bar, and for a null pointer too.
    if (auto* shared = dynamic_cast<SharedWidthStatusBar*>(bar))
        shared->FitPanes(shared->GetSize().GetWidth());
}
