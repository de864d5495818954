"""A screen reader's view of a program, through the accessibility bus (AT-SPI).

    accessible_reader.py texts PID SECONDS
        For each window title read from its input, one a line: waits (up to
        SECONDS) until the program with process id PID shows a window of that
        title (an empty line: its active window), then prints the texts a
        screen reader reads in it: "dialog: " and the window's name, then
        "label: " and the text of each label, one a line, line breaks written
        as "\\n"; "none" when no such window came; then "end". One client
        for all the windows, as a screen reader stays connected while windows
        come and go.

    accessible_reader.py press PID SECONDS
        A screen reader's user who presses a button: for a line "find NAME",
        waits (up to SECONDS) until a push button named NAME shows in the
        program's active window and prints "found" ("none" when none came);
        for a line "press", does the button's first action, as a screen
        reader's "press" does, and prints "pressed" once the program has taken
        the request ("refused" when it refused it). The program answers before
        it acts: the press happens in the program's next turn of its loop. A
        line "menu NAME" finds the menu item named NAME in any of the
        program's windows, its menus shown or not (a screen
        reader lists the items of a menu bar's menus without opening them),
        and "press" then does the item's action. A line "focus" asks for the
        keyboard focus on the button found, as a screen reader's user moves
        it there, and prints "focused" ("refused" when the program refused).
        A line "field NAME" finds the object named NAME of any role (an
        entry, a list) in the active window; then "text TEXT" sets its text,
        "insert N TEXT" inserts TEXT at its character N, "delete S E" deletes
        its characters S to E, "select N" selects its child N and "value V"
        sets its value, as a screen reader's user changes a field, each
        printing "done" once the program has taken the request ("refused"
        when it refused it). "caret N" moves the caret of the text found to
        N, "textselect S E" selects its characters
        S to E, and "extents X Y W H" moves and sizes the object found (a
        window) to that rectangle of the screen, each printing "done" or
        "refused" as well. A line "within TITLE" makes the finds that follow
        look in the program's shown window of that title rather than in its
        active window (an empty title: the active window again) and prints
        "found" ("none" when no such window came); "at X Y" finds the smallest
        showing object of that window that holds the point (X, Y) of the
        screen, "role ROLE" its first showing object of the role ("page tab
        list"), and "window" the window itself. A line "children" reads the
        children of the object found, as a screen reader reads a tree's
        items: "child: FLAGS NAME" for each, FLAGS the letters of its states
        (s selected, x expandable, e expanded, v showing; "-" for none),
        then "end".

    accessible_reader.py walk PID SECONDS
        Reads every object of the program over and over for SECONDS, as a
        screen reader that follows the windows does: names, roles, states,
        texts, values, actions, children, parents, positions; at each round
        it asks the objects of the round before again first. It listens to
        the program's events too and reads each event's object a while after
        the event came, as a busy screen reader does: by then the object's
        window may be gone. When a window is deactivated or destroyed, or an
        object is hidden, gone or moved in the tree, it asks that object (and
        those under it) at once and reads the program whole right after, as a
        screen reader looks for where the focus went while a window closes.
        For each line read
        from its input, prints "caught up" once it has read the program
        whole since the line came and the objects of every event heard
        until a moment after it came, as a user waits for the screen reader
        to have read a window before working it. At its end
        prints how many objects it read; exit status 1 when it found no
        program with that process id.

    accessible_reader.py states PID SECONDS
        For each role name read from its input, one a line ("progress bar"):
        waits (up to SECONDS) until the program shows a window that holds an
        object of that role, then prints "dialog: " and the window's name,
        "insensitive: " and the role of each object of the window (the window
        itself first) that is not sensitive, as a screen reader tells a greyed
        control, and "value: " and the current value of each object of the
        role, its minimum and maximum, blank-separated; "none" when no such
        window came; then "end".

    accessible_reader.py focused PID SECONDS
        For each line read from its input, waits (up to SECONDS) until the
        program's active window holds the object with the keyboard focus and
        prints "focused: " and the object's name as the program tells it at
        that moment ("none" when none came), as a screen reader reads what
        the user moved to.

    accessible_reader.py visit PID
        One short visit of a screen-reading tool: connects, finds the
        program's buttons and labels (asking the program to find them, and
        walking the active window), reads the texts of the active window's
        labels, reads every object of the program once (dump) and goes. Prints "visited" when it found the program, "none" when not.

    accessible_reader.py come-and-go PID SECONDS
        Readers that come and go, as small screen-reading tools and test
        scripts do: a fresh client (a visit, above) SECONDS after the last
        one has gone, so that the program is left without any reader between
        them, until a line comes on its input or the input ends; then prints
        "visits: N found: M", N the clients started, M those that found the
        program.

The bus is the one AT_SPI_BUS_ADDRESS names.
"""

import select
import sys
import time

import pyatspi
from gi.repository import GLib


def application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            continue
    return None


def children(node):
    try:
        return [node.getChildAtIndex(i) for i in range(node.childCount)]
    except Exception:
        return []


def showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def active(node):
    try:
        return node.getState().contains(pyatspi.STATE_ACTIVE)
    except Exception:
        return False


def dialog_of(app, title):
    """The program's window named `title` on screen, else its active window."""
    shown = [window for window in children(app) if window is not None and showing(window)]
    for window in shown:
        if title and window.name == title:
            return window
    for window in shown:
        if not title and active(window):
            return window
    return None


# The roles whose objects hold a text, which screen readers ask for straight,
# without looking first whether the object says it has one.
TEXT_ROLES = (pyatspi.ROLE_LABEL, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT,
              pyatspi.ROLE_PARAGRAPH, pyatspi.ROLE_HEADING, pyatspi.ROLE_STATIC)


def label_text(node):
    try:
        if node.getRole() in TEXT_ROLES:
            from gi.repository import Atspi

            return Atspi.Text.get_text(node, 0, -1)
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except Exception:
        return node.name


def labels(node, out):
    for child in children(node):
        if child is None:
            continue
        try:
            role = child.getRole()
        except Exception:
            continue
        if role == pyatspi.ROLE_LABEL:
            out.append(label_text(child))
        labels(child, out)
    return out


def window_within(seconds, find):
    """The window `find` gives once it gives one, within SECONDS; else None."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        window = find()
        if window is not None:
            return window
        time.sleep(0.05)
    return None


def answer_lines(read):
    """Reads the window each line of the input asks for, the answer ended by "end"."""
    for line in sys.stdin:
        read(line.rstrip("\n"))
        print("end", flush=True)
    return 0


def read_window(pid, seconds, title):
    def find():
        app = application(pid)
        return dialog_of(app, title) if app is not None else None

    window = window_within(seconds, find)
    if window is None:
        print("none")
        return
    print("dialog: " + window.name.replace("\n", "\\n"))
    for text in labels(window, []):
        print("label: " + text.replace("\n", "\\n"))


def texts(pid, seconds):
    return answer_lines(lambda title: read_window(pid, seconds, title))


def descendants(node, depth=0):
    """The objects under the node, in the order of the tree."""
    found = []
    if depth > 40:
        return found
    for child in children(node):
        if child is not None:
            found.append(child)
            found.extend(descendants(child, depth + 1))
    return found


def role_name(node):
    try:
        return node.getRoleName()
    except Exception:
        return ""


def read_states(pid, seconds, role):
    def find():
        app = application(pid)
        for window in children(app) if app is not None else []:
            if window is not None and showing(window) and any(
                    role_name(node) == role for node in descendants(window)):
                return window
        return None

    window = window_within(seconds, find)
    if window is None:
        print("none")
        return
    objects = descendants(window)
    print("dialog: " + window.name.replace("\n", "\\n"))
    for node in [window] + objects:
        try:
            sensitive = node.getState().contains(pyatspi.STATE_SENSITIVE)
        except Exception:
            continue
        if not sensitive:
            print("insensitive: " + role_name(node))
    for node in objects:
        if role_name(node) != role:
            continue
        try:
            value = node.queryValue()
            print("value: %g %g %g" % (value.currentValue, value.minimumValue, value.maximumValue))
        except Exception:
            pass


def states(pid, seconds):
    return answer_lines(lambda role: read_states(pid, seconds, role))


def push_button(node, name):
    for child in children(node):
        if child is None:
            continue
        try:
            if child.getRole() == pyatspi.ROLE_PUSH_BUTTON and child.name == name and showing(child):
                return child
        except Exception:
            continue
        found = push_button(child, name)
        if found is not None:
            return found
    return None


MENU_ITEMS = (pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM)


def menu_item(node, name, depth=0):
    if depth > 40:
        return None
    for child in children(node):
        if child is None:
            continue
        try:
            if child.getRole() in MENU_ITEMS and child.name == name:
                return child
        except Exception:
            continue
        found = menu_item(child, name, depth + 1)
        if found is not None:
            return found
    return None


# The title of the window the finds look in; empty: the active window.
SCOPE = {"title": ""}


def scope_window(pid):
    app = application(pid)
    return dialog_of(app, SCOPE["title"]) if app is not None else None


def find_button(pid, name):
    window = scope_window(pid)
    return push_button(window, name) if window is not None else None


def find_showing(pid, test):
    """The first showing object of the scope's window that passes `test`."""
    window = scope_window(pid)
    for node in descendants(window) if window is not None else []:
        try:
            if test(node) and showing(node):
                return node
        except Exception:
            continue
    return None


def find_field(pid, name):
    return find_showing(pid, lambda node: node.name == name)


def find_role(pid, role):
    return find_showing(pid, lambda node: role_name(node) == role)


def find_window(pid, _):
    return scope_window(pid)


def find_at(pid, point):
    """The smallest showing object of the scope's window that holds the point."""
    x, y = (int(n) for n in point.split())
    window = scope_window(pid)
    best, best_area = None, None
    for node in descendants(window) if window is not None else []:
        try:
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if not showing(node) or not (box.x <= x < box.x + box.width and box.y <= y < box.y + box.height):
                continue
        except Exception:
            continue
        if best_area is None or box.width * box.height < best_area:
            best, best_area = node, box.width * box.height
    return best


def find_scope(pid, title):
    SCOPE["title"] = title
    return scope_window(pid) if title else True


def change(node, ask):
    """Sets the field's text, selection or value as the line `ask` says;
    whether the program took the request."""
    from gi.repository import Atspi

    verb, _, what = ask.partition(" ")
    if verb == "text":
        return Atspi.EditableText.set_text_contents(node, what)
    if verb == "insert":
        position, _, text = what.partition(" ")
        return Atspi.EditableText.insert_text(node, int(position), text, len(text))
    if verb == "select":
        return Atspi.Selection.select_child(node, int(what))
    numbers = [int(n) for n in what.split()] if verb != "value" else []
    if verb == "caret":
        return Atspi.Text.set_caret_offset(node, numbers[0])
    if verb == "textselect":
        return Atspi.Text.add_selection(node, numbers[0], numbers[1])
    if verb == "delete":
        return Atspi.EditableText.delete_text(node, numbers[0], numbers[1])
    if verb == "extents":
        return Atspi.Component.set_extents(node, *numbers, Atspi.CoordType.SCREEN)
    return Atspi.Value.set_current_value(node, float(what))


def child_flags(node):
    """The letters of the states a reader tells of a tree's item."""
    try:
        states = node.getState()
    except Exception:
        return "-"
    letters = "".join(letter for letter, state in (
        ("s", pyatspi.STATE_SELECTED), ("x", pyatspi.STATE_EXPANDABLE), ("e", pyatspi.STATE_EXPANDED),
        ("v", pyatspi.STATE_SHOWING)) if states.contains(state))
    return letters or "-"


def find_menu_item(pid, name):
    app = application(pid)
    return menu_item(app, name) if app is not None else None


def press(pid, seconds):
    button = None
    finders = {"find": find_button, "menu": find_menu_item, "field": find_field, "role": find_role,
               "at": find_at, "window": find_window}
    for line in sys.stdin:
        ask = line.rstrip("\n")
        verb, _, name = ask.partition(" ")
        if verb == "within":
            end = time.monotonic() + seconds
            while not find_scope(pid, name) and time.monotonic() < end:
                time.sleep(0.05)
            print("found" if find_scope(pid, name) else "none", flush=True)
            continue
        finder = finders.get(verb)
        if finder is not None:
            button = None
            end = time.monotonic() + seconds
            while button is None and time.monotonic() < end:
                button = finder(pid, name)
                if button is None:
                    time.sleep(0.05)
            print("found" if button is not None else "none", flush=True)
        elif verb in ("text", "insert", "delete", "select", "value", "caret", "textselect", "extents"):
            try:
                done = button is not None and change(button, ask)
            except Exception:
                done = False
            print("done" if done else "refused", flush=True)
        elif ask == "press":
            try:
                done = button is not None and button.queryAction().doAction(0)
            except Exception:
                done = False
            print("pressed" if done else "refused", flush=True)
        elif ask == "children":
            for child in children(button) if button is not None else []:
                print("child: %s %s" % (child_flags(child), child.name if child is not None else ""))
            print("end", flush=True)
        elif ask == "focus":
            try:
                done = button is not None and button.queryComponent().grabFocus()
            except Exception:
                done = False
            print("focused" if done else "refused", flush=True)
    return 0


def ask_all(node):
    """Asks the object what a screen reader asks."""
    for ask in (
        lambda: node.name,
        lambda: node.description,
        lambda: node.getRole(),
        lambda: node.getRoleName(),
        lambda: node.getState().getStates(),
        lambda: node.getAttributes(),
        lambda: node.getIndexInParent(),
        lambda: node.parent,
        lambda: node.getRelationSet(),
        lambda: label_text(node),
        lambda: node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS),
        lambda: [node.queryAction().getName(i) for i in range(node.queryAction().nActions)],
        lambda: node.queryValue().currentValue,
        lambda: node.querySelection().nSelectedChildren,
        lambda: node.queryTable().nRows,
        lambda: node.queryImage().imageDescription,
    ):
        try:
            ask()
        except Exception:
            pass


class Interrupted(Exception):
    """A reading given up for something more pressing."""


def read_all(node, depth=0, seen=None, stop=None):
    """Asks the object and those under it what a screen reader asks, each
    object read kept in `seen`; the number of objects read. Raises
    Interrupted, between two objects, once `stop` (when given) holds."""
    if node is None or depth > 40:
        return 0
    if stop is not None and stop():
        raise Interrupted()
    ask_all(node)
    if seen is not None:
        seen.append(node)
    count = 1
    for child in children(node):
        count += read_all(child, depth + 1, seen, stop)
    return count


def line_waiting():
    """Whether a line has come on the input that is not read yet."""
    return bool(select.select([sys.stdin], [], [], 0)[0])


# How long after an event the walker reads the event's object.
LATE = 0.5
# Events heard this long after a question still count as before it: they may
# have been on their way.
ON_THEIR_WAY = 0.3


def walk(pid, seconds):
    end = time.monotonic() + seconds
    state = {"read": 0, "found": False, "walk": None, "input": True}
    late = []  # (when heard, object) in the order heard
    questions = []  # [asked when, events until when, read whole since], in the order asked
    known = []  # the objects read in the last round

    def heard(event):
        late.append((time.monotonic(), event.source))

    def read_program_whole(seen=None, stop=None):
        """Reads the program whole, asked anew, not from the copy the library
        keeps of what it read, which only the program's events bring up to
        date; the questions asked before it started are answered by it, when
        `stop` does not end it first (Interrupted)."""
        app = application(pid)
        if app is None:
            return
        started = time.monotonic()
        app.clear_cache()
        state["found"] = True
        state["read"] += read_all(app, 0, seen, stop)
        for question in questions:
            question[2] = question[2] or question[0] <= started

    def read_whole():
        state["walk"] = None
        read_program_whole()
        return False

    def read_whole_soon():
        if state["walk"] is None:
            # Ahead of the rounds' timers, which a busy reader finds always due.
            state["walk"] = GLib.idle_add(read_whole, priority=GLib.PRIORITY_HIGH)

    def leaving(event):
        """A window that closes or hides, an object gone or moved in the
        tree: the reader asks the object at once, and the object that left,
        which it still holds, then reads the program whole as soon as the
        events of the moment are heard, as a screen reader finds out where the
        focus went. The listener of every event has taken it for a late read
        too."""
        state["read"] += read_all(event.source)
        gone = event.any_data
        if isinstance(gone, pyatspi.Accessible):
            state["read"] += read_all(gone)
        state["read"] += 1
        read_whole_soon()

    def lost(event):
        if event.type.endswith(":defunct") or not event.detail1:
            leaving(event)

    def read_late():
        now = time.monotonic()
        while late and late[0][0] + LATE <= now:
            ask_all(late.pop(0)[1])
            state["read"] += 1
        while questions and questions[0][2] and questions[0][1] <= now:
            if late and late[0][0] <= questions[0][1]:
                break
            questions.pop(0)
            print("caught up", flush=True)
        return True

    def read_program():
        if time.monotonic() >= end:
            pyatspi.Registry.stop()
            return False
        # The objects of the last round asked again first, as a screen
        # reader asks the objects it knows: their windows may be gone. A
        # question that comes meanwhile ends the round, as a user's key stops
        # a screen reader's reading: the question reads the program whole at
        # once, and on a busy machine a round takes long.
        last = list(known)
        known.clear()
        try:
            for node in last:
                if question_waiting():
                    raise Interrupted()
                ask_all(node)
                children(node)  # a container gone with its window asked for its children
                state["read"] += 1
            read_program_whole(known, question_waiting)
        except Interrupted:
            pass
        return True

    def question_waiting():
        return state["input"] and line_waiting()

    def asked(source, condition):
        if not sys.stdin.readline():
            state["input"] = False
            return False
        asked_at = time.monotonic()
        questions.append([asked_at, asked_at + ON_THEIR_WAY, False])
        # The program read whole next, as a user who waits for the reader
        # makes it read the window: a round's asking again of the objects it
        # read before, which takes as long as the reading itself, does not
        # come between. On a busy machine a reading takes long, and the
        # answer would otherwise wait for the round under way, then a whole
        # round after it.
        read_whole_soon()
        return True

    for events in ("object", "window", "focus"):
        pyatspi.Registry.registerEventListener(heard, events)
    for events in ("window:deactivate", "window:destroy", "object:children-changed:remove",
                   "object:property-change:accessible-parent"):
        pyatspi.Registry.registerEventListener(leaving, events)
    for events in ("object:state-changed:showing", "object:state-changed:visible",
                   "object:state-changed:defunct"):
        pyatspi.Registry.registerEventListener(lost, events)
    GLib.io_add_watch(sys.stdin, GLib.PRIORITY_DEFAULT, GLib.IOCondition.IN | GLib.IOCondition.HUP, asked)
    GLib.timeout_add(50, read_late)
    GLib.timeout_add(100, read_program)
    pyatspi.Registry.start()
    print("objects read: %d" % state["read"], flush=True)
    return 0 if state["found"] else 1


def focused_in(node, depth=0):
    if node is None or depth > 40:
        return None
    for child in children(node):
        if child is None:
            continue
        try:
            if child.getState().contains(pyatspi.STATE_FOCUSED):
                return child
        except Exception:
            continue
        found = focused_in(child, depth + 1)
        if found is not None:
            return found
    return None


def focused(pid, seconds):
    for _ in sys.stdin:
        end = time.monotonic() + seconds
        node = None
        while node is None and time.monotonic() < end:
            app = application(pid)
            if app is not None:
                # As the program tells it now, not as the library kept it.
                app.clear_cache()
                window = dialog_of(app, "")
                node = focused_in(window) if window is not None else None
            if node is None:
                time.sleep(0.05)
        try:
            print("focused: " + node.name.replace("\n", "\\n") if node is not None else "none", flush=True)
        except Exception:
            print("none", flush=True)
    return 0


def push_buttons(node, out, depth=0):
    if depth > 40:
        return out
    for child in children(node):
        if child is None:
            continue
        try:
            if child.getRole() == pyatspi.ROLE_PUSH_BUTTON:
                out.append(child.name)
        except Exception:
            continue
        push_buttons(child, out, depth + 1)
    return out


def matches(node, roles):
    """The showing objects of `roles` under the object, found by the
    program itself (the collection interface), as tools that look an object
    up by its role do."""
    from gi.repository import Atspi

    rule = Atspi.MatchRule.new(pyatspi.StateSet(pyatspi.STATE_SHOWING), Atspi.CollectionMatchType.ALL, {},
                               Atspi.CollectionMatchType.ALL, list(roles), Atspi.CollectionMatchType.ANY, [],
                               Atspi.CollectionMatchType.ALL, False)
    try:
        return node.queryCollection().getMatches(rule, pyatspi.Collection.SORT_ORDER_CANONICAL, 0, True)
    except Exception:
        return []


def visit(pid, seconds=None):
    app = application(pid)
    if app is None:
        print("none", flush=True)
        return 0
    # Find: the buttons and labels, by the program and by walking.
    for found in matches(app, (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_LABEL)):
        label_text(found)
    window = dialog_of(app, "")
    if window is not None:
        matches(window, (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT))
        push_buttons(window, [])
        # Texts.
        labels(window, [])
    # Dump.
    read_all(app)
    print("visited", flush=True)
    return 0


def come_and_go(pid, seconds):
    import os
    import select
    import subprocess

    def start():
        return subprocess.Popen([sys.executable, os.path.abspath(__file__), "visit", str(pid)],
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)

    def found(client):
        return b"visited" in client.communicate()[0]

    started = 0
    visited = 0
    # Each client comes a while after the last has gone: between them the
    # program has no reader at all.
    while not select.select([sys.stdin], [], [], seconds)[0]:
        started += 1
        visited += found(start())
    print("visits: %d found: %d" % (started, visited), flush=True)
    return 0


def main():
    mode, pid = sys.argv[1], int(sys.argv[2])
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 0
    modes = {"texts": texts, "press": press, "walk": walk, "states": states, "visit": visit,
             "come-and-go": come_and_go, "focused": focused}
    return modes[mode](pid, seconds)


if __name__ == "__main__":
    sys.exit(main())
