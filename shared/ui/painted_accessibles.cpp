// What a screen reader reads of windows that paint themselves: a label's
// text, a picture's keys, a tool bar's tools. GTK makes the accessible object
// of a wx window once, of the type its widget class names: a plain container
// with no text and with no children but the window's child widgets. Such an
// object is turned, in place, into an instance of a subclass of its own
// class (made once for each class and each kind) that adds what the window
// paints: the text of a label, the parts of a picture as children.
#include <gtk/gtk.h>
#include <wx/event.h>
#include <wx/window.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "portwire/line_wait.h"
#include "shared/ui/accessible_classes.h"
#include "shared/ui/accessible_windows.h"

namespace {

// ---------------------------------------------------------------------------
// Subclasses of GTK's accessible classes.

// The subclass of `parent` of one kind: of its size, its class made by
// `init`, with `entries` as its interface `interface` when given.
GType SubclassOf(GType parent, const char* kind, GClassInitFunc init, GType interface = 0,
                 const GInterfaceInfo* entries = nullptr) {
    static std::map<std::pair<GType, std::string>, GType> made;
    static std::set<std::pair<GType, std::string>> kinds;
    // An object made one already stays as it is.
    if (kinds.contains({parent, kind})) return parent;
    const auto key = std::make_pair(parent, std::string(kind));
    if (const auto found = made.find(key); found != made.end()) return found->second;
    GTypeQuery query{};
    g_type_query(parent, &query);
    GTypeInfo info{};
    info.class_size = static_cast<guint16>(query.class_size);
    info.instance_size = static_cast<guint16>(query.instance_size);
    info.class_init = init;
    const std::string name = std::string("Ferrowen") + kind + g_type_name(parent);
    const GType type = g_type_register_static(parent, name.c_str(), &info, GTypeFlags(0));
    if (entries) g_type_add_interface_static(type, interface, entries);
    made.emplace(key, type);
    kinds.emplace(type, kind);
    return type;
}

// The subclasses made for windows with parts.
std::set<GType>& WithPartsTypes() {
    static std::set<GType> types;
    return types;
}

// Makes the object an instance of `type`, a subclass of its class of the
// same size: the object keeps its memory and everything it holds. The
// reference the object holds on its class is now one on the subclass, given
// back when the object goes; the old class stays, as GTK keeps its classes.
void BecomeInstanceOf(AtkObject* object, GType type) {
    auto* instance = reinterpret_cast<GTypeInstance*>(object);
    if (G_TYPE_FROM_INSTANCE(instance) == type) return;
    instance->g_class = static_cast<GTypeClass*>(g_type_class_ref(type));
}

// The class the object's own class derives from.
AtkObjectClass* ClassAbove(AtkObject* object) {
    return ATK_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)));
}

// ---------------------------------------------------------------------------
// A label's text: the object's name, which is the text the window paints.

struct PaintedText {
    static const gchar* Whole(AtkText* text) {
        const gchar* name = ATK_OBJECT(text)->name;
        return name ? name : "";
    }
    static gint Count(AtkText* text) { return static_cast<gint>(g_utf8_strlen(Whole(text), -1)); }

    static gchar* Text(AtkText* text, gint start, gint end) {
        const gint count = Count(text);
        if (end < 0 || end > count) end = count;
        start = CLAMP(start, 0, end);
        return g_utf8_substring(Whole(text), start, end);
    }
    static gunichar CharacterAt(AtkText* text, gint offset) {
        if (offset < 0 || offset >= Count(text)) return 0;
        return g_utf8_get_char(g_utf8_offset_to_pointer(Whole(text), offset));
    }
    // One character, or the whole text for any larger unit: a label is one line.
    static gchar* StringAt(AtkText* text, gint offset, AtkTextGranularity unit, gint* start, gint* end) {
        const gint count = Count(text);
        if (offset < 0 || offset > count) {
            *start = *end = -1;
            return nullptr;
        }
        const bool character = unit == ATK_TEXT_GRANULARITY_CHAR;
        *start = character ? offset : 0;
        *end = character ? MIN(offset + 1, count) : count;
        return Text(text, *start, *end);
    }
    static gchar* TextAt(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
        return StringAt(
            text, offset,
            boundary == ATK_TEXT_BOUNDARY_CHAR ? ATK_TEXT_GRANULARITY_CHAR : ATK_TEXT_GRANULARITY_LINE, start,
            end);
    }
    static gint NoCaret(AtkText*) { return -1; }
    static gint NoSelections(AtkText*) { return 0; }

    static void Init(gpointer entries, gpointer) {
        auto* text = static_cast<AtkTextIface*>(entries);
        text->get_text = Text;
        text->get_character_count = Count;
        text->get_character_at_offset = CharacterAt;
        text->get_string_at_offset = StringAt;
        text->get_text_at_offset = TextAt;
        text->get_caret_offset = NoCaret;
        text->get_n_selections = NoSelections;
    }
};

constexpr GInterfaceInfo kPaintedText{PaintedText::Init, nullptr, nullptr};

// ---------------------------------------------------------------------------
// The parts of a window, as push buttons under the window's object.

constexpr char kPartsKey[] = "ferrowen-drawn-parts";

// Held by the window's widget while the window lives.
struct DrawnParts {
    std::function<std::vector<AccessiblePart>()> parts;
    std::function<void(size_t)> press;
    PartsKind kind = PartsKind::Buttons;
    std::vector<AtkObject*> objects;     // made as readers ask for them
    std::vector<AccessiblePart> told{};  // the parts as the readers were last told of them

    ~DrawnParts() {
        for (AtkObject* object : objects) g_object_unref(object);
    }
};

// The parts of the window whose object is `owner`; null once it has gone.
DrawnParts* PartsOf(AtkObject* owner) {
    GtkWidget* widget =
        owner && GTK_IS_ACCESSIBLE(owner) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(owner)) : nullptr;
    return widget ? static_cast<DrawnParts*>(g_object_get_data(G_OBJECT(widget), kPartsKey)) : nullptr;
}

// One part: an object of its own under the window's object (its parent),
// found by its place among the parts.
struct DrawnPart {
    AtkObject object;
    size_t index;
};
struct DrawnPartClass {
    AtkObjectClass base;
};

AtkObject* OwnerOf(gpointer part) {
    return ATK_OBJECT(part)->accessible_parent;
}

// The part as the window tells it now; nothing once the window has gone or
// has fewer parts.
std::optional<AccessiblePart> PartNow(gpointer part) {
    DrawnParts* parts = PartsOf(OwnerOf(part));
    if (!parts) return std::nullopt;
    std::vector<AccessiblePart> now = parts->parts();
    const size_t index = reinterpret_cast<DrawnPart*>(part)->index;
    if (index >= now.size()) return std::nullopt;
    return std::move(now[index]);
}

// A part acts neither while its window is covered by a wait nor while the
// window thread waits on the line, as a menu item does.
bool PartRefused(gpointer part, const AccessiblePart& now) {
    AtkObject* owner = OwnerOf(part);
    return !now.enabled || InLineWait() ||
           RefusesReaderActions(gtk_accessible_get_widget(GTK_ACCESSIBLE(owner)));
}

AtkObject* PartObjectOf(AtkObject* owner, DrawnParts& parts, size_t index);

struct PartAnswers {
    static const gchar* Name(AtkObject* object) {
        const std::optional<AccessiblePart> now = PartNow(object);
        if (!now) return object->name;
        // Converted from the part's own text, which lives while it is used.
        const wxScopedCharBuffer name = now->name.utf8_str();
        // Kept in the object: the answer lives as long as the object's name.
        if (g_strcmp0(object->name, name.data()) != 0) {
            g_free(object->name);
            object->name = g_strdup(name.data());
        }
        return object->name;
    }
    static gint IndexInParent(AtkObject* object) {
        DrawnParts* parts = PartsOf(OwnerOf(object));
        if (!parts) return -1;
        const gint all = atk_object_get_n_accessible_children(OwnerOf(object));
        return all - static_cast<gint>(parts->parts().size()) +
               static_cast<gint>(reinterpret_cast<DrawnPart*>(object)->index);
    }
    static AtkStateSet* States(AtkObject* object) {
        AtkStateSet* set = atk_state_set_new();
        const std::optional<AccessiblePart> now = PartNow(object);
        if (!now) {
            atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
            return set;
        }
        if (now->enabled) {
            atk_state_set_add_state(set, ATK_STATE_ENABLED);
            atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
        }
        GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(OwnerOf(object)));
        if (gtk_widget_get_visible(widget)) atk_state_set_add_state(set, ATK_STATE_VISIBLE);
        if (gtk_widget_get_mapped(widget) && now->shown) atk_state_set_add_state(set, ATK_STATE_SHOWING);
        if (IsItem(object)) AddItemStates(set, *now);
        return set;
    }
    static bool IsItem(AtkObject* part) {
        const DrawnParts* parts = PartsOf(OwnerOf(part));
        return parts && parts->kind == PartsKind::TreeItems;
    }
    static void AddItemStates(AtkStateSet* set, const AccessiblePart& item) {
        atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
        if (item.selected) atk_state_set_add_state(set, ATK_STATE_SELECTED);
        if (item.expandable) atk_state_set_add_state(set, ATK_STATE_EXPANDABLE);
        if (item.expanded) atk_state_set_add_state(set, ATK_STATE_EXPANDED);
    }
    // An item hangs under its parent item, as a reader finds a tree's levels.
    static AtkRelationSet* Relations(AtkObject* object) {
        AtkRelationSet* set = atk_relation_set_new();
        const std::optional<AccessiblePart> now = PartNow(object);
        DrawnParts* parts = PartsOf(OwnerOf(object));
        if (!now || !parts || now->parent < 0 || !IsItem(object)) return set;
        AtkObject* parent[] = {PartObjectOf(OwnerOf(object), *parts, static_cast<size_t>(now->parent))};
        AtkRelation* relation = atk_relation_new(parent, 1, ATK_RELATION_NODE_CHILD_OF);
        atk_relation_set_add(set, relation);
        g_object_unref(relation);
        return set;
    }

    static void Extents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                        AtkCoordType coordinates) {
        *x = *y = *width = *height = -1;
        const std::optional<AccessiblePart> now = PartNow(component);
        if (!now) return;
        gint left = 0;
        gint top = 0;
        atk_component_get_extents(ATK_COMPONENT(OwnerOf(component)), &left, &top, nullptr, nullptr,
                                  coordinates);
        *x = left + now->area.x;
        *y = top + now->area.y;
        *width = now->area.width;
        *height = now->area.height;
    }
    static gboolean NoFocus(AtkComponent*) { return FALSE; }

    static gint ActionCount(AtkAction*) { return 1; }
    static const gchar* ActionName(AtkAction* action, gint index) {
        if (index != 0) return nullptr;
        return IsItem(ATK_OBJECT(action)) ? "activate" : "click";
    }
    // Answered at once, done in the loop's next turn, as a button's press:
    // a part that opens a modal window would otherwise keep the answer
    // until the window ends, and the reader could not read the window.
    static gboolean DoAction(AtkAction* action, gint index) {
        const std::optional<AccessiblePart> now = PartNow(action);
        if (index != 0 || !now || PartRefused(action, *now)) return FALSE;
        g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, Act, g_object_ref(action), g_object_unref);
        return TRUE;
    }
    // Nothing when the window has gone, the part turned grey or a wait
    // covered the window meanwhile.
    static gboolean Act(gpointer action) {
        const std::optional<AccessiblePart> now = PartNow(action);
        if (now && !PartRefused(action, *now))
            PartsOf(OwnerOf(action))->press(reinterpret_cast<DrawnPart*>(action)->index);
        return G_SOURCE_REMOVE;
    }

    static void ClassInit(gpointer klass, gpointer) {
        auto* object = ATK_OBJECT_CLASS(klass);
        object->get_name = Name;
        object->get_index_in_parent = IndexInParent;
        object->ref_state_set = States;
        object->ref_relation_set = Relations;
    }
    static void ComponentInit(gpointer entries, gpointer) {
        auto* component = static_cast<AtkComponentIface*>(entries);
        component->get_extents = Extents;
        component->grab_focus = NoFocus;
    }
    static void ActionInit(gpointer entries, gpointer) {
        auto* action = static_cast<AtkActionIface*>(entries);
        action->get_n_actions = ActionCount;
        action->get_name = ActionName;
        action->get_localized_name = ActionName;
        action->do_action = DoAction;
    }
};

GType DrawnPartType() {
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(DrawnPartClass);
        info.class_init = PartAnswers::ClassInit;
        info.instance_size = sizeof(DrawnPart);
        const GType made = g_type_register_static(ATK_TYPE_OBJECT, "FerrowenDrawnPart", &info, GTypeFlags(0));
        const GInterfaceInfo component{PartAnswers::ComponentInit, nullptr, nullptr};
        const GInterfaceInfo action{PartAnswers::ActionInit, nullptr, nullptr};
        g_type_add_interface_static(made, ATK_TYPE_COMPONENT, &component);
        g_type_add_interface_static(made, ATK_TYPE_ACTION, &action);
        return made;
    }();
    return type;
}

AtkObject* PartObjectOf(AtkObject* owner, DrawnParts& parts, size_t index) {
    while (parts.objects.size() <= index) {
        auto* part = static_cast<AtkObject*>(g_object_new(DrawnPartType(), nullptr));
        reinterpret_cast<DrawnPart*>(part)->index = parts.objects.size();
        atk_object_set_role(part,
                            parts.kind == PartsKind::TreeItems ? ATK_ROLE_TREE_ITEM : ATK_ROLE_PUSH_BUTTON);
        atk_object_set_parent(part, owner);
        parts.objects.push_back(part);
    }
    return parts.objects[index];
}

// The window's object: its own children first, then its parts.
struct WithParts {
    static gint PartCount(AtkObject* object) {
        DrawnParts* parts = PartsOf(object);
        return parts ? static_cast<gint>(parts->parts().size()) : 0;
    }
    static gint ChildCount(AtkObject* object) {
        return ClassAbove(object)->get_n_children(object) + PartCount(object);
    }
    static AtkObject* RefChild(AtkObject* object, gint index) {
        const gint own = ClassAbove(object)->get_n_children(object);
        if (index < own) return ClassAbove(object)->ref_child(object, index);
        DrawnParts* parts = PartsOf(object);
        if (!parts || index - own >= PartCount(object)) return nullptr;
        return ATK_OBJECT(g_object_ref(PartObjectOf(object, *parts, static_cast<size_t>(index - own))));
    }
    static void ClassInit(gpointer klass, gpointer) {
        auto* object = ATK_OBJECT_CLASS(klass);
        object->get_n_children = ChildCount;
        object->ref_child = RefChild;
    }

    // Tells the readers what changed of the parts since they were last
    // told (the first time: all of them, once the window is built; a reader
    // that has read the window before keeps the children it read then).
    static void Tell(AtkObject* object, DrawnParts& parts) {
        const std::vector<AccessiblePart> now = parts.parts();
        const gint own = ClassAbove(object)->get_n_children(object);
        for (size_t gone = parts.told.size(); gone-- > now.size();)
            g_signal_emit_by_name(object, "children-changed::remove", own + static_cast<gint>(gone),
                                  PartObjectOf(object, parts, gone));
        bool selection = false;
        for (size_t index = 0; index < now.size(); ++index) {
            AtkObject* part = PartObjectOf(object, parts, index);
            if (index >= parts.told.size()) {
                g_signal_emit_by_name(object, "children-changed::add", own + static_cast<gint>(index), part);
                continue;
            }
            const AccessiblePart& was = parts.told[index];
            const wxScopedCharBuffer name = now[index].name.utf8_str();
            if (g_strcmp0(part->name, name.data()) != 0) atk_object_set_name(part, name.data());
            if (was.shown != now[index].shown)
                atk_object_notify_state_change(part, ATK_STATE_SHOWING, now[index].shown);
            if (was.expanded != now[index].expanded)
                atk_object_notify_state_change(part, ATK_STATE_EXPANDED, now[index].expanded);
            if (was.selected != now[index].selected) {
                atk_object_notify_state_change(part, ATK_STATE_SELECTED, now[index].selected);
                selection = true;
            }
        }
        if (selection) g_signal_emit_by_name(object, "selection-changed");
        parts.told = now;
    }
    static gboolean Announce(gpointer owner) {
        auto* object = ATK_OBJECT(owner);
        if (DrawnParts* parts = PartsOf(object)) Tell(object, *parts);
        return G_SOURCE_REMOVE;
    }
};

// A tree's selection: its items are its children after its own. Selecting
// an item does what a click on it does, in the loop's next turn, refused as a
// press of a part is; the item selected shows once the click has selected it.
struct ItemSelection {
    // The part that is the tree's child `child`; null when none is.
    static AtkObject* Part(AtkSelection* selection, gint child) {
        auto* object = ATK_OBJECT(selection);
        DrawnParts* parts = PartsOf(object);
        const gint index = child - ClassAbove(object)->get_n_children(object);
        if (!parts || index < 0 || index >= WithParts::PartCount(object)) return nullptr;
        return PartObjectOf(object, *parts, static_cast<size_t>(index));
    }
    static gboolean Add(AtkSelection* selection, gint child) {
        AtkObject* part = Part(selection, child);
        return part ? PartAnswers::DoAction(ATK_ACTION(part), 0) : FALSE;
    }
    static std::vector<size_t> Selected(AtkSelection* selection) {
        std::vector<size_t> selected;
        DrawnParts* parts = PartsOf(ATK_OBJECT(selection));
        const std::vector<AccessiblePart> now = parts ? parts->parts() : std::vector<AccessiblePart>();
        for (size_t index = 0; index < now.size(); ++index)
            if (now[index].selected) selected.push_back(index);
        return selected;
    }
    static AtkObject* RefSelection(AtkSelection* selection, gint which) {
        const std::vector<size_t> selected = Selected(selection);
        DrawnParts* parts = PartsOf(ATK_OBJECT(selection));
        if (!parts || which < 0 || static_cast<size_t>(which) >= selected.size()) return nullptr;
        return ATK_OBJECT(g_object_ref(PartObjectOf(ATK_OBJECT(selection), *parts, selected[size_t(which)])));
    }
    static gint Count(AtkSelection* selection) { return static_cast<gint>(Selected(selection).size()); }
    static gboolean IsSelected(AtkSelection* selection, gint child) {
        AtkObject* part = Part(selection, child);
        const std::optional<AccessiblePart> now = part ? PartNow(part) : std::nullopt;
        return now && now->selected;
    }
    static void Init(gpointer entries, gpointer) {
        auto* selection = static_cast<AtkSelectionIface*>(entries);
        selection->add_selection = Add;
        selection->ref_selection = RefSelection;
        selection->get_selection_count = Count;
        selection->is_child_selected = IsSelected;
    }
};

constexpr GInterfaceInfo kItemSelection{ItemSelection::Init, nullptr, nullptr};

// The widget whose object a reader reads for the window: a tree's items are
// read under the window that paints them and takes the keys (inside its
// scroll bars), other parts under the window itself.
GtkWidget* PartsWidget(wxWindow& window, PartsKind kind) {
    return kind == PartsKind::TreeItems && window.m_wxwindow ? window.m_wxwindow : window.GetHandle();
}

AtkObject* AccessibleOf(wxWindow& window, PartsKind kind = PartsKind::Buttons) {
    GtkWidget* widget = PartsWidget(window, kind);
    return widget ? gtk_widget_get_accessible(widget) : nullptr;
}

}  // namespace

std::optional<bool> PaintedPartRefuses(GObject* object) {
    if (!G_TYPE_CHECK_INSTANCE_TYPE(object, DrawnPartType())) return std::nullopt;
    const std::optional<AccessiblePart> now = PartNow(object);
    return !now || PartRefused(object, *now);
}

bool CountsItsOwnChildren(GType type) {
    return WithPartsTypes().contains(type);
}

void SetAccessibleName(wxWindow& window, const wxString& name, const wxString& description,
                       AccessibleRole role) {
    AtkObject* accessible = AccessibleOf(window);
    if (!accessible) return;
    atk_object_set_name(accessible, name.utf8_str());
    if (!description.empty()) atk_object_set_description(accessible, description.utf8_str());
    if (role == AccessibleRole::ToolBar) atk_object_set_role(accessible, ATK_ROLE_TOOL_BAR);
    if (role != AccessibleRole::Label) return;
    atk_object_set_role(accessible, ATK_ROLE_LABEL);
    // A screen reader asks a label for its text, as it asks every label.
    if (!ATK_IS_TEXT(accessible))
        BecomeInstanceOf(accessible, SubclassOf(G_OBJECT_TYPE(accessible), "PaintedText", nullptr,
                                                ATK_TYPE_TEXT, &kPaintedText));
}

void SetAccessibleParts(wxWindow& window, std::function<std::vector<AccessiblePart>()> parts,
                        std::function<void(size_t part)> press, PartsKind kind) {
    AtkObject* accessible = AccessibleOf(window, kind);
    if (!accessible) return;
    GtkWidget* widget = PartsWidget(window, kind);
    g_object_set_data_full(G_OBJECT(widget), kPartsKey,
                           new DrawnParts{std::move(parts), std::move(press), kind, {}},
                           [](gpointer held) { delete static_cast<DrawnParts*>(held); });
    const bool tree = kind == PartsKind::TreeItems;
    const GType type = tree ? SubclassOf(G_OBJECT_TYPE(accessible), "WithItems", WithParts::ClassInit,
                                         ATK_TYPE_SELECTION, &kItemSelection)
                            : SubclassOf(G_OBJECT_TYPE(accessible), "WithParts", WithParts::ClassInit);
    WithPartsTypes().insert(type);
    BecomeInstanceOf(accessible, type);
    if (tree) atk_object_set_role(accessible, ATK_ROLE_TREE);
    g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, WithParts::Announce, g_object_ref(accessible), g_object_unref);
    // The parts' answers use the window: they go with it, before its widget.
    window.Bind(wxEVT_DESTROY, [&window, widget](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == &window) g_object_set_data(G_OBJECT(widget), kPartsKey, nullptr);
    });
}

void AccessiblePartsChanged(wxWindow& window) {
    for (const PartsKind kind : {PartsKind::TreeItems, PartsKind::Buttons}) {
        AtkObject* accessible = AccessibleOf(window, kind);
        if (DrawnParts* parts = accessible ? PartsOf(accessible) : nullptr) {
            WithParts::Tell(accessible, *parts);
            return;
        }
    }
}
