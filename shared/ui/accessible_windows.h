// Windows that a screen reader can follow to their end. A screen reader
// holds on to the objects it has read and asks them again after their window
// is gone (it answers events late, it walks the tree it knew); GTK 3's
// accessibility bridge then lets some objects ask for a widget that is no
// longer there, and GTK writes a Gtk-CRITICAL to the error output for each
// question. The programs' windows meet it in three ways:
//  - any widget's object kept after its widget has gone (a label's, an
//    entry's, a button's, a window's, a file chooser's popover's): a reader
//    that connects asks the bridge for every object it keeps, and the object
//    gives no state set at all or asks the gone widget;
//  - a page leaving a notebook (as every page does when its window closes):
//    the bridge asks the page for its state, the page asks the notebook for
//    its tab, which the notebook no longer holds;
//  - a scroll bar of a closed window (a file chooser holds several): asked
//    for its value, it asks its scroll bar, which is gone, for its adjustment.
// A reader's action on a menu item whose menu is not open (readers list a
// menu bar's items without opening the menus) does the same on its way.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <functional>
#include <vector>

class wxWindow;
typedef struct _GtkWidget GtkWidget;

// Installs, once for the program and before its first window: a filter that
// hides the tabs of every notebook about to be destroyed (a page of a
// notebook without tabs has no tab to ask for; nothing changes on the screen,
// as the window closes); for an object whose widget is gone, the answer GTK
// gives for a gone object: defunct and without children (a scroll bar's or a
// slider's value: none); and a menu item's action that activates an item
// whose menu is not open as a click does, and is refused while the window
// thread waits on the line; and the refusal of a screen reader's actions
// where the pointer is refused (RefusesReaderActions), in every class of
// GTK's accessibles, those GTK makes later included, and in the answers on
// the accessibility bus (a refused action or change of a text is answered as
// not done there too, where the bus's side of the toolkit would answer that it
// was done).
void FollowWindowsToTheirEnd();

// Refuses (`refused`) or takes again a screen reader's actions on the
// objects of a top-level window (its GtkWindow), while the window thread's
// wait covers the window (line_wait_ui.h): no handler runs inside the wait on
// the reader's behalf.
void RefuseReaderActions(GtkWidget* window, bool refused);
// Whether a screen reader's actions on `widget` are refused now, as the
// pointer's clicks are: its window is covered by a wait, it is greyed or its
// window is (a window run modally disables the others), or a modal window or
// an open menu holds the input and `widget` is not in it. An item of a menu
// counts as the widget the menu belongs to (a menu bar's item, a choice).
// Refused are a press, a toggle, an activation, a focus request, a move or a
// resize of a window, a change of an entry's text, caret or selected text, of
// a list's, a notebook's or a table's selection, and of a range's value. The
// reader still reads everything; a refused request that has an answer
// answers that it was not done.
bool RefusesReaderActions(GtkWidget* widget);
// The grab that a wait's cover holds (`holder`, null: none) stands for no
// window of its own: the windows it covers refuse by RefuseReaderActions, and
// `below`, the grab that was current when it took its own (null: none),
// still holds the input for the others.
void SetCoverGrab(GtkWidget* holder, GtkWidget* below);

// What a screen reader reads for a control that shows no text of its own to
// the toolkit: a button with a picture only, or a window that paints its
// text itself. `name` is read first, `description` on request (may be
// empty). A window that paints a text is read as a label, whose text (its
// name) it answers as any label does. A tool bar that paints its tools is
// read as a tool bar.
enum class AccessibleRole { Kept, Label, ToolBar };
void SetAccessibleName(wxWindow& window, const wxString& name, const wxString& description = wxString(),
                       AccessibleRole role = AccessibleRole::Kept);

// What a screen reader reads for a window that paints its rows or items
// itself (the parameter list, the comparison's rows, the project tree, the
// ladder): the window that takes the keys is named by its current row, and
// the name follows the row as the user moves and as the row's texts change,
// as a reader follows the focused row of a list. An empty text: no row.
void SetAccessibleCurrent(wxWindow& window, const wxString& row);

// What a screen reader finds of the parts that a window paints and acts on
// itself (a keypad's keys, a tool bar's tools): each part a push button named
// `name`, at `area` of the window, greyed unless `enabled`. Its action does
// what a click on the part does (`press` with the part's place in `parts`),
// in the loop's next turn, as a button's does; refused, as other actions are,
// while the window is covered by a wait, and when the part is greyed.
// `parts` is asked afresh at each of the reader's questions; both live as
// long as the window.
//
// A window that paints the items of a tree (the project tree) is read as a
// tree, its parts as its items: each under the item `parent` (its place among
// the parts; -1: none), showing while it lies in the window's visible area
// (`shown`), `selected` or not, and `expandable` (it has items under it) and
// `expanded` (they show). A reader that selects an item (the tree's
// selection, or the item's action) does what a click on it does: `press`,
// refused as a press of a part is.
struct AccessiblePart {
    wxString name;
    wxRect area;
    bool enabled = true;
    int parent = -1;
    bool shown = true;
    bool selected = false;
    bool expandable = false;
    bool expanded = false;
};
enum class PartsKind { Buttons, TreeItems };
void SetAccessibleParts(wxWindow& window, std::function<std::vector<AccessiblePart>()> parts,
                        std::function<void(size_t part)> press, PartsKind kind = PartsKind::Buttons);
// Tells the screen readers what changed of the window's parts since they were
// last told: parts come or go, are named anew, selected, expanded or
// collapsed, as a reader learns of a tree's rows that change.
void AccessiblePartsChanged(wxWindow& window);
