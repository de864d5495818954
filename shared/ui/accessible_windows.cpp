#include "shared/ui/accessible_windows.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/notebook.h>
#include <wx/window.h>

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

void HideTabsOfClosingNotebooks() {
    // Lives as long as the program: wx keeps filters until they are removed.
    wxEvtHandler::AddFilter(new ClosingTabsFilter);
}

// One entry of the value interface of GTK's range accessible (a scroll bar's,
// a slider's), answered by GTK's own entry while the object has its widget
// and with nothing (no value, no change) once the widget is gone. GTK's
// entries ask the widget without looking whether it is still there.
template <auto Slot>
struct WhileWidgetLives;

template <class Result, class... Args, Result (*AtkValueIface::*Slot)(AtkValue*, Args...)>
struct WhileWidgetLives<Slot> {
    using Entry = Result (*)(AtkValue*, Args...);
    static inline Entry gtkEntry = nullptr;

    static Result Answer(AtkValue* object, Args... args) {
        if (!gtk_accessible_get_widget(GTK_ACCESSIBLE(object))) return Result();
        return gtkEntry(object, args...);
    }

    static void Install(AtkValueIface& entries) {
        Entry& entry = entries.*Slot;
        // A class that took the entries over from an answered one keeps them.
        if (!entry || entry == Answer || (gtkEntry && entry != gtkEntry)) return;
        gtkEntry = entry;
        entry = Answer;
    }
};

void AnswerForGoneRanges(GType type) {
    auto* entries =
        static_cast<AtkValueIface*>(g_type_interface_peek(g_type_class_ref(type), ATK_TYPE_VALUE));
    if (!entries) return;
    WhileWidgetLives<&AtkValueIface::get_current_value>::Install(*entries);
    WhileWidgetLives<&AtkValueIface::get_maximum_value>::Install(*entries);
    WhileWidgetLives<&AtkValueIface::get_minimum_value>::Install(*entries);
    WhileWidgetLives<&AtkValueIface::set_current_value>::Install(*entries);
    WhileWidgetLives<&AtkValueIface::get_minimum_increment>::Install(*entries);
    WhileWidgetLives<&AtkValueIface::get_value_and_text>::Install(*entries);
    WhileWidgetLives<&AtkValueIface::get_range>::Install(*entries);
    WhileWidgetLives<&AtkValueIface::get_increment>::Install(*entries);
    WhileWidgetLives<&AtkValueIface::get_sub_ranges>::Install(*entries);
    WhileWidgetLives<&AtkValueIface::set_value>::Install(*entries);
}

}  // namespace

void FollowWindowsToTheirEnd() {
    static const bool installed = [] {
        HideTabsOfClosingNotebooks();
        // The classes stay referenced for the program's life, as GTK keeps
        // them once it has made one such object. A slider's class takes its
        // entries from the range's.
        AnswerForGoneRanges(GTK_TYPE_RANGE_ACCESSIBLE);
        AnswerForGoneRanges(GTK_TYPE_SCALE_ACCESSIBLE);
        return true;
    }();
    (void)installed;
}

void SetAccessibleName(wxWindow& window, const wxString& name, const wxString& description,
                       AccessibleRole role) {
    GtkWidget* widget = window.GetHandle();
    if (!widget) return;
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    if (!accessible) return;
    atk_object_set_name(accessible, name.utf8_str());
    if (!description.empty()) atk_object_set_description(accessible, description.utf8_str());
    if (role == AccessibleRole::Label) atk_object_set_role(accessible, ATK_ROLE_LABEL);
}
