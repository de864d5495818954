#include "shared/ui/accessible_windows.h"

#include <atspi/atspi.h>
#include <dbus/dbus.h>
#include <dlfcn.h>
#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>
#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/notebook.h>
#include <wx/window.h>

#include <optional>
#include <utility>
#include <vector>

#include "portwire/line_wait.h"
#include "shared/ui/accessible_classes.h"

namespace {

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

// GTK's entries of one slot, by the class they were taken from. A
// class's entry that chains up to its parent class's reaches the answer
// again, for the same object: the parent's own entry is called then.
template <class Entry>
struct ClassEntries {
    std::vector<std::pair<GType, Entry>> own;
    std::vector<std::pair<gpointer, GType>> calling;  // the calls under way, innermost last

    template <class Object, class... Args>
    auto Call(Object* object, Args... args) {
        const bool chained = !calling.empty() && calling.back().first == object;
        for (GType type = chained ? g_type_parent(calling.back().second) : G_OBJECT_TYPE(object); type;
             type = g_type_parent(type)) {
            for (const auto& [answered, entry] : own) {
                if (answered != type) continue;
                calling.emplace_back(object, type);
                struct Done {
                    decltype(calling)& calls;
                    ~Done() { calls.pop_back(); }
                } done{calling};
                return entry(object, args...);
            }
        }
        return decltype(own.front().second(object, args...))();
    }

    void Install(GType type, Entry AtkObjectClass::*slot, Entry answer) {
        // Made by the caller: a class not made yet has no objects.
        auto* klass = static_cast<AtkObjectClass*>(g_type_class_peek(type));
        if (klass) Install(type, klass->*slot, answer);
    }

    // An entry of the class's own copy of an interface.
    void Install(GType type, Entry& entry, Entry answer) {
        if (!entry || entry == answer) return;
        own.emplace_back(type, entry);
        entry = answer;
    }
};

// The entries of GTK's accessibles (a button's, a label's, an entry's, a
// popover's, a window's...) and of its notebook pages that ask for their
// widget without looking whether it is still there. A reader's library, as it
// connects, asks the bridge for every object it keeps; the bridge still keeps
// the accessibles of widgets that have gone (while something holds them) and
// of pages that left their notebook, and their entries then answer no state
// set at all, ask the gone widget, count children they cannot give, or ask a
// notebook that is gone: a Gtk-CRITICAL for each question, for each reader
// that connects. Once the widget (a page: its notebook) has gone they answer
// as GTK answers for any other gone object: a defunct object without
// children, read by the name it was given.
struct GoneObject {
    static bool Gone(AtkObject* object) {
        if (GTK_IS_ACCESSIBLE(object)) return gtk_accessible_get_widget(GTK_ACCESSIBLE(object)) == nullptr;
        // A page that left its notebook has no parent any more.
        return GTK_IS_NOTEBOOK_PAGE_ACCESSIBLE(object) && atk_object_get_parent(object) == nullptr;
    }

    static inline ClassEntries<AtkStateSet* (*)(AtkObject*)> states;
    static inline ClassEntries<gint (*)(AtkObject*)> counts;
    static inline ClassEntries<AtkObject* (*)(AtkObject*, gint)> children;
    static inline ClassEntries<const gchar* (*)(AtkObject*)> names;

    static AtkStateSet* RefStateSet(AtkObject* object) {
        if (!Gone(object)) return states.Call(object);
        AtkStateSet* set = atk_state_set_new();
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    static gint ChildCount(AtkObject* object) { return Gone(object) ? 0 : counts.Call(object); }
    static AtkObject* RefChild(AtkObject* object, gint index) {
        return Gone(object) ? nullptr : children.Call(object, index);
    }
    static const gchar* GetName(AtkObject* object) {
        return Gone(object) ? object->name : names.Call(object);
    }

    static void Install(GType type, bool named) {
        states.Install(type, &AtkObjectClass::ref_state_set, &RefStateSet);
        if (!CountsItsOwnChildren(type)) {
            counts.Install(type, &AtkObjectClass::get_n_children, &ChildCount);
            children.Install(type, &AtkObjectClass::ref_child, &RefChild);
        }
        if (named) names.Install(type, &AtkObjectClass::get_name, &GetName);
    }
};

// What a screen reader asks an object to do on the user's behalf, refused
// where the pointer is refused (RefusesReaderActions): an action, a focus
// request, a move or a resize, a change of an entry's text, its caret or its
// selected text, of a list's or a table's selection or of a range's value.
// Each would run the widget's handler where the user cannot act. A refused
// request that has an answer answers that it was not done.
constexpr char kRefusingKey[] = "ferrowen-refuses-reader-actions";

bool RefusedObject(gpointer object) {
    return GTK_IS_ACCESSIBLE(object) &&
           RefusesReaderActions(gtk_accessible_get_widget(GTK_ACCESSIBLE(object)));
}

// One entry of an interface, taken over in each class that has it.
template <auto Slot>
struct RefusedInCoveredWindows;

template <class Entries, class Result, class Object, class... Args,
          Result (*Entries::*Slot)(Object*, Args...)>
struct RefusedInCoveredWindows<Slot> {
    static inline ClassEntries<Result (*)(Object*, Args...)> gtkEntries;

    static Result Answer(Object* object, Args... args) {
        if (RefusedObject(object)) return Result();
        return gtkEntries.Call(object, args...);
    }

    static void Install(GType type, gpointer entries) {
        gtkEntries.Install(type, static_cast<Entries*>(entries)->*Slot, &Answer);
    }
};

template <auto... Slots>
void RefuseSlots(GType type, gpointer entries) {
    (RefusedInCoveredWindows<Slots>::Install(type, entries), ...);
}

// The entries of the class `type` for `interface` that act.
void RefuseEntries(GType type, GType interface, gpointer entries) {
    if (interface == ATK_TYPE_ACTION)
        RefuseSlots<&AtkActionIface::do_action>(type, entries);
    else if (interface == ATK_TYPE_COMPONENT)
        RefuseSlots<&AtkComponentIface::grab_focus, &AtkComponentIface::set_extents,
                    &AtkComponentIface::set_position, &AtkComponentIface::set_size,
                    &AtkComponentIface::scroll_to, &AtkComponentIface::scroll_to_point>(type, entries);
    else if (interface == ATK_TYPE_EDITABLE_TEXT)
        RefuseSlots<&AtkEditableTextIface::set_run_attributes, &AtkEditableTextIface::set_text_contents,
                    &AtkEditableTextIface::insert_text, &AtkEditableTextIface::cut_text,
                    &AtkEditableTextIface::delete_text, &AtkEditableTextIface::paste_text>(type, entries);
    else if (interface == ATK_TYPE_TEXT)
        RefuseSlots<&AtkTextIface::add_selection, &AtkTextIface::remove_selection,
                    &AtkTextIface::set_selection, &AtkTextIface::set_caret_offset,
                    &AtkTextIface::scroll_substring_to, &AtkTextIface::scroll_substring_to_point>(type,
                                                                                                  entries);
    else if (interface == ATK_TYPE_SELECTION)
        RefuseSlots<&AtkSelectionIface::add_selection, &AtkSelectionIface::remove_selection,
                    &AtkSelectionIface::clear_selection, &AtkSelectionIface::select_all_selection>(type,
                                                                                                   entries);
    else if (interface == ATK_TYPE_TABLE)
        RefuseSlots<&AtkTableIface::add_row_selection, &AtkTableIface::remove_row_selection,
                    &AtkTableIface::add_column_selection, &AtkTableIface::remove_column_selection>(type,
                                                                                                   entries);
    else if (interface == ATK_TYPE_VALUE)
        RefuseSlots<&AtkValueIface::set_current_value, &AtkValueIface::set_value>(type, entries);
}

void RefuseInCoveredWindows(GType type) {
    gpointer klass = g_type_class_peek(type);
    if (!klass) return;
    for (const GType interface : {ATK_TYPE_ACTION, ATK_TYPE_COMPONENT, ATK_TYPE_EDITABLE_TEXT, ATK_TYPE_TEXT,
                                  ATK_TYPE_SELECTION, ATK_TYPE_TABLE, ATK_TYPE_VALUE})
        if (gpointer entries = g_type_interface_peek(klass, interface))
            RefuseEntries(type, interface, entries);
}

// A class of GTK's accessibles made from now on refuses as soon as GTK has
// given it its entries, before its first object answers anyone: GTK makes a
// class when it makes the first object of it, which may be in the middle of
// a wait or under a modal window (a notebook's, read for the first time).
void RefuseInClassesToCome(gpointer, gpointer entries) {
    const auto* made = static_cast<const GTypeInterface*>(entries);
    if (g_type_is_a(made->g_instance_type, GTK_TYPE_ACCESSIBLE))
        RefuseEntries(made->g_instance_type, made->g_type, entries);
}

// Every class of GTK's accessibles made so far, answered for gone objects
// as GoneObject answers, and refusing where the pointer is refused (the
// classes made later refuse as GTK makes them: RefuseInClassesToCome). GTK
// makes an accessible class when it makes the first object of it (a file
// chooser's popovers, a label's, an entry's), so the classes are looked for
// again as each window goes: by then every class of the window's objects has
// been made. A class not made yet has no objects, and is left for a later
// look.
void AnswerEveryAccessibleClass(GType type = GTK_TYPE_ACCESSIBLE) {
    GoneObject::Install(type, false);
    RefuseInCoveredWindows(type);
    guint count = 0;
    GType* children = g_type_children(type, &count);
    for (guint i = 0; i < count; ++i) AnswerEveryAccessibleClass(children[i]);
    g_free(children);
}

class ClosingWindowsFilter : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override {
        // wx sends the window its destroy event before it destroys its
        // widget and takes the pages out of the notebook.
        if (event.GetEventType() != wxEVT_DESTROY) return Event_Skip;
        auto* notebook = wxDynamicCast(event.GetEventObject(), wxNotebook);
        if (notebook && GTK_IS_NOTEBOOK(notebook->GetHandle()))
            gtk_notebook_set_show_tabs(GTK_NOTEBOOK(notebook->GetHandle()), FALSE);
        AnswerEveryAccessibleClass();
        return Event_Skip;
    }
};

void FollowClosingWindows() {
    // Lives as long as the program: wx keeps filters until they are removed.
    wxEvtHandler::AddFilter(new ClosingWindowsFilter);
}

// A screen reader's action on a menu item. GTK's own selects the item in its
// menu and activates the menu's current item, as Return does in an open menu.
// On an item whose menu is not open (a reader lists a menu bar's items
// without opening their menus) that grabs the input for a menu that is not on
// screen and then looks among the item's ancestors, up to the application,
// for the menu to close: a Gtk-CRITICAL at each step. Such an item is
// activated as a click on it activates it. While the window thread waits on
// the line the action is refused, as a covered button refuses it
// (line_wait_ui.h): no command runs inside a wait, and no menu opens.
//
// The reader is answered at once and the item acts in the loop's next turn,
// as GTK's buttons do: an item that opens a modal dialog would otherwise keep
// the answer until the dialog ends, and the accessibility bus, whose message
// is still being handled, is not read by the dialog's loop meanwhile: the
// reader waits and cannot find the dialog it opened.
struct MenuItemAction {
    using Entry = gboolean (*)(AtkAction*, gint);
    static inline Entry gtkEntry = nullptr;

    // Whether the item is one a click activates without its menu open.
    static bool ActsAlone(GtkWidget* item) {
        return GTK_IS_MENU_ITEM(item) && !gtk_widget_get_mapped(item) &&
               !gtk_menu_item_get_submenu(GTK_MENU_ITEM(item));
    }

    // Whether the item's action is refused now: in a wait on the line, where
    // the pointer is refused, greyed or hidden.
    static bool Refuses(GtkWidget* item) {
        return InLineWait() || RefusesReaderActions(item) || !gtk_widget_get_sensitive(item) ||
               !gtk_widget_get_visible(item);
    }

    static gboolean Answer(AtkAction* action, gint index) {
        GtkWidget* item = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
        if (!item || index != 0 || Refuses(item)) return FALSE;
        if (!ActsAlone(item) && !GTK_IS_MENU_SHELL(gtk_widget_get_parent(item))) return FALSE;
        g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, Act, g_object_ref(action), g_object_unref);
        return TRUE;
    }

    // The action, in the loop's next turn; nothing when the item has gone,
    // turned insensitive or a wait on the line began meanwhile.
    static gboolean Act(gpointer data) {
        auto* action = static_cast<AtkAction*>(data);
        GtkWidget* item = gtk_accessible_get_widget(GTK_ACCESSIBLE(action));
        if (!item || Refuses(item)) return G_SOURCE_REMOVE;
        if (ActsAlone(item))
            gtk_widget_activate(item);
        else
            gtkEntry(action, 0);
        return G_SOURCE_REMOVE;
    }

    static void Install(GType type) {
        auto* entries =
            static_cast<AtkActionIface*>(g_type_interface_peek(g_type_class_ref(type), ATK_TYPE_ACTION));
        if (!entries) return;
        Entry& entry = entries->do_action;
        // A class that took the entries over from an answered one keeps them.
        if (!entry || entry == Answer || (gtkEntry && entry != gtkEntry)) return;
        gtkEntry = entry;
        entry = Answer;
    }
};

// Whether a screen reader's request that acts on `object` (an action, a
// change of its text) is refused now, as the object's own answer to it says:
// a part that a window paints as its part's action answers, a menu item as its
// item's action answers, any other object of GTK's where the pointer is
// refused.
bool RefusesReaderRequest(gpointer object) {
    if (const std::optional<bool> part = PaintedPartRefuses(G_OBJECT(object))) return *part;
    if (!GTK_IS_ACCESSIBLE(object)) return false;
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
    if (widget && GTK_IS_MENU_ITEM(widget)) return MenuItemAction::Refuses(widget);
    return RefusesReaderActions(widget);
}

// The accessibility bridge's answers on the bus (at-spi2-core's
// atk-adaptor) to a reader's action and to its changes of a text: the bridge
// answers an action that it was done before it asks the object (so that an
// action that opens a modal window does not keep the reader waiting), and a
// change of a text that it was done whatever the object did (the toolkit's
// interface gives no answer). Each would tell the reader that a refused
// request was done; these answer as the bridge does, but that a refused
// request was not done. They take the place of the bridge's own in its table
// of the requests on the objects, on every connection the bridge answers on
// (the bus and each reader's own connection to the program).
struct BridgeAnswers {
    // The bridge's table, its entries and its way of adding an interface's
    // requests to it (a request already there is answered by the one added).
    struct Method {
        DBusMessage* (*answer)(DBusConnection*, DBusMessage*, void*);
        const char* name;
    };
    using AddInterface = void (*)(void* table, const char* name, const char* description,
                                  const Method* methods, const void* properties);
    static constexpr char kObjects[] = "/org/a11y/atspi/accessible";

    static DBusMessage* Answer(DBusMessage* request, bool done) {
        DBusMessage* reply = dbus_message_new_method_return(request);
        const dbus_bool_t answer = done;
        if (reply) dbus_message_append_args(reply, DBUS_TYPE_BOOLEAN, &answer, DBUS_TYPE_INVALID);
        return reply;
    }
    static DBusMessage* WrongArguments(DBusMessage* request) {
        return dbus_message_new_error(request, DBUS_ERROR_INVALID_ARGS, "invalid arguments");
    }

    static DBusMessage* DoAction(DBusConnection* bus, DBusMessage* request, void* object) {
        dbus_int32_t index = 0;
        if (!ATK_IS_ACTION(object) ||
            !dbus_message_get_args(request, nullptr, DBUS_TYPE_INT32, &index, DBUS_TYPE_INVALID))
            return WrongArguments(request);
        const bool refused = RefusesReaderRequest(object);
        if (DBusMessage* reply = Answer(request, !refused)) {
            dbus_connection_send(bus, reply, nullptr);
            dbus_message_unref(reply);
        }
        if (!refused) atk_action_do_action(ATK_ACTION(object), index);
        return nullptr;
    }

    // A change of the text of `object` by the request, its arguments read
    // (`read`): made unless refused.
    template <class Change>
    static DBusMessage* TextChange(DBusMessage* request, void* object, bool read, Change change) {
        if (!ATK_IS_EDITABLE_TEXT(object) || !read) return WrongArguments(request);
        if (RefusesReaderRequest(object)) return Answer(request, false);
        change(ATK_EDITABLE_TEXT(object));
        return Answer(request, true);
    }
    static DBusMessage* SetTextContents(DBusConnection*, DBusMessage* request, void* object) {
        const char* text = nullptr;
        const bool read = dbus_message_get_args(request, nullptr, DBUS_TYPE_STRING, &text, DBUS_TYPE_INVALID);
        return TextChange(request, object, read, [&](AtkEditableText* editable) {
            atk_editable_text_set_text_contents(editable, text);
        });
    }
    static DBusMessage* InsertText(DBusConnection*, DBusMessage* request, void* object) {
        dbus_int32_t position = 0;
        dbus_int32_t length = 0;
        const char* text = nullptr;
        const bool read =
            dbus_message_get_args(request, nullptr, DBUS_TYPE_INT32, &position, DBUS_TYPE_STRING, &text,
                                  DBUS_TYPE_INT32, &length, DBUS_TYPE_INVALID);
        return TextChange(request, object, read, [&](AtkEditableText* editable) {
            gint at = position;
            atk_editable_text_insert_text(editable, text, length, &at);
        });
    }
    // A change of the characters `start` to `end` of the text.
    template <void (*Change)(AtkEditableText*, gint, gint)>
    static DBusMessage* ChangeRange(DBusConnection*, DBusMessage* request, void* object) {
        dbus_int32_t start = 0;
        dbus_int32_t end = 0;
        const bool read = dbus_message_get_args(request, nullptr, DBUS_TYPE_INT32, &start, DBUS_TYPE_INT32,
                                                &end, DBUS_TYPE_INVALID);
        return TextChange(request, object, read,
                          [&](AtkEditableText* editable) { Change(editable, start, end); });
    }
    static DBusMessage* PasteText(DBusConnection*, DBusMessage* request, void* object) {
        dbus_int32_t position = 0;
        const bool read =
            dbus_message_get_args(request, nullptr, DBUS_TYPE_INT32, &position, DBUS_TYPE_INVALID);
        return TextChange(request, object, read, [&](AtkEditableText* editable) {
            atk_editable_text_paste_text(editable, position);
        });
    }

    // Whether the toolkit was told to start no bridge: the bus is then not
    // looked for at all.
    static bool BridgeOff() {
        return g_strcmp0(g_getenv("NO_AT_BRIDGE"), "1") == 0 || g_strcmp0(g_getenv("GTK_A11Y"), "none") == 0;
    }

    // Once the toolkit has started the bridge; nothing without a bridge on a
    // bus.
    static void Install() {
        static const auto add =
            reinterpret_cast<AddInterface>(dlsym(RTLD_DEFAULT, "droute_path_add_interface"));
        DBusConnection* bus = add && !BridgeOff() ? atspi_get_a11y_bus() : nullptr;
        void* table = nullptr;
        if (!bus || !dbus_connection_get_object_path_data(bus, kObjects, &table) || !table) return;
        static constexpr Method kAction[] = {{DoAction, "DoAction"}, {nullptr, nullptr}};
        static constexpr Method kEditableText[] = {{SetTextContents, "SetTextContents"},
                                                   {InsertText, "InsertText"},
                                                   {ChangeRange<atk_editable_text_delete_text>, "DeleteText"},
                                                   {ChangeRange<atk_editable_text_cut_text>, "CutText"},
                                                   {PasteText, "PasteText"},
                                                   {nullptr, nullptr}};
        // No description: the bridge's own describes the interface.
        add(table, "org.a11y.atspi.Action", "", kAction, nullptr);
        add(table, "org.a11y.atspi.EditableText", "", kEditableText, nullptr);
    }
};

}  // namespace

void FollowWindowsToTheirEnd() {
    static const bool installed = [] {
        FollowClosingWindows();
        // The classes stay referenced for the program's life, as GTK keeps
        // them once it has made one such object. A slider's class takes its
        // entries from the range's.
        AnswerForGoneRanges(GTK_TYPE_RANGE_ACCESSIBLE);
        AnswerForGoneRanges(GTK_TYPE_SCALE_ACCESSIBLE);
        // The classes of the objects the windows hold most are made now, and
        // each class answered, its own entries taken over from its parent's
        // or not; the others as the first window of them goes.
        for (const GType type :
             {GTK_TYPE_BUTTON_ACCESSIBLE, GTK_TYPE_TOGGLE_BUTTON_ACCESSIBLE, GTK_TYPE_RADIO_BUTTON_ACCESSIBLE,
              GTK_TYPE_LINK_BUTTON_ACCESSIBLE, GTK_TYPE_MENU_BUTTON_ACCESSIBLE,
              GTK_TYPE_SCALE_BUTTON_ACCESSIBLE, GTK_TYPE_WINDOW_ACCESSIBLE, GTK_TYPE_LABEL_ACCESSIBLE,
              GTK_TYPE_ENTRY_ACCESSIBLE, GTK_TYPE_NOTEBOOK_PAGE_ACCESSIBLE})
            g_type_class_ref(type);
        // The check and radio items' classes take their entries from the
        // plain item's. Before the refusal in covered windows, which then
        // comes first.
        for (const GType type : {GTK_TYPE_MENU_ITEM_ACCESSIBLE, GTK_TYPE_CHECK_MENU_ITEM_ACCESSIBLE,
                                 GTK_TYPE_RADIO_MENU_ITEM_ACCESSIBLE})
            MenuItemAction::Install(type);
        AnswerEveryAccessibleClass();
        g_type_add_interface_check(nullptr, &RefuseInClassesToCome);
        GoneObject::Install(GTK_TYPE_NOTEBOOK_PAGE_ACCESSIBLE, true);
        BridgeAnswers::Install();
        return true;
    }();
    (void)installed;
}

namespace {

// The grab a wait's cover holds (line_wait_ui.cpp), and the grab that was
// current when it took it.
struct CoverGrab {
    GtkWidget* holder = nullptr;
    GtkWidget* below = nullptr;
};

CoverGrab& CoverGrabNow() {
    static CoverGrab grab;
    return grab;
}

// The widget whose window an item of a menu acts in: for an item of a menu
// that belongs to a widget (a menu bar's item, a choice), that widget, and
// so on up; any other widget itself.
GtkWidget* Anchor(GtkWidget* widget) {
    for (int depth = 0; depth < 16; ++depth) {
        GtkWidget* menu = gtk_widget_get_ancestor(widget, GTK_TYPE_MENU);
        GtkWidget* owner = menu ? gtk_menu_get_attach_widget(GTK_MENU(menu)) : nullptr;
        if (!owner) break;
        widget = owner;
    }
    return widget;
}

// The widget that takes the pointer's input in the group of windows of
// `top`, as GTK picks it for a click: the pointer's own grab (an open
// menu's), else the grab of the group (a modal window's); none when nothing
// holds one. A wait's cover stands for no window of its own: the grab it
// was taken over counts.
GtkWidget* InputGrab(GtkWidget* top) {
    GtkWindowGroup* group = GTK_IS_WINDOW(top) ? gtk_window_get_group(GTK_WINDOW(top)) : nullptr;
    if (!group) return nullptr;
    GdkDisplay* display = gtk_widget_get_display(top);
    GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
    GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
    if (GtkWidget* grab = pointer ? gtk_window_group_get_current_device_grab(group, pointer) : nullptr)
        return grab;
    GtkWidget* grab = gtk_window_group_get_current_grab(group);
    const CoverGrab& cover = CoverGrabNow();
    return grab && grab == cover.holder ? cover.below : grab;
}

bool Within(GtkWidget* widget, GtkWidget* outer) {
    return widget == outer || gtk_widget_is_ancestor(widget, outer);
}

}  // namespace

bool RefusesReaderActions(GtkWidget* widget) {
    if (!widget) return false;
    GtkWidget* anchor = Anchor(widget);
    GtkWidget* top = gtk_widget_get_toplevel(anchor);
    if (g_object_get_data(G_OBJECT(top), kRefusingKey) != nullptr) return true;
    // Greyed, or in a window that a window run modally disabled.
    if (!gtk_widget_is_sensitive(widget) || !gtk_widget_is_sensitive(anchor)) return true;
    // In a window under a modal window, or beside an open menu.
    GtkWidget* grab = InputGrab(top);
    return grab && !Within(widget, grab) && !Within(anchor, grab);
}

void RefuseReaderActions(GtkWidget* window, bool refused) {
    if (!window) return;
    g_object_set_data(G_OBJECT(window), kRefusingKey, refused ? GINT_TO_POINTER(1) : nullptr);
}

void SetCoverGrab(GtkWidget* holder, GtkWidget* below) {
    CoverGrabNow() = {holder, below};
}

void SetAccessibleCurrent(wxWindow& window, const wxString& row) {
    // A window with scroll bars takes the keys in its inner area.
    GtkWidget* widget = window.m_wxwindow ? window.m_wxwindow : window.m_widget;
    if (!widget) return;
    AtkObject* accessible = gtk_widget_get_accessible(widget);
    if (!accessible) return;
    // Each change of the name is told to the readers: only a new text is.
    const wxScopedCharBuffer name = row.utf8_str();
    const char* now = atk_object_get_name(accessible);
    if (g_strcmp0(now ? now : "", name.data()) != 0) atk_object_set_name(accessible, name.data());
}
