#include "shared/ui/accessible_tabs.h"

#include <gtk/gtk.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/notebook.h>

namespace {

class ClosingTabsFilter : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        // wx sends the window its destroy event before it takes the pages
        // out of the notebook.
        if (event.GetEventType() != wxEVT_DESTROY) return Event_Skip;
        auto* notebook = wxDynamicCast(event.GetEventObject(), wxNotebook);
        if (notebook && GTK_IS_NOTEBOOK(notebook->GetHandle()))
            gtk_notebook_set_show_tabs(GTK_NOTEBOOK(notebook->GetHandle()), FALSE);
        return Event_Skip;
    }
};

}  // namespace

void KeepClosingTabsQuiet() {
    // Lives as long as the program: wx keeps filters until they are removed.
    static ClosingTabsFilter* const filter = [] {
        auto* made = new ClosingTabsFilter;
        wxEvtHandler::AddFilter(made);
        return made;
    }();
    (void)filter;
}
