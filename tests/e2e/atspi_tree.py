#!/usr/bin/python3
"""Reads a program's windows as a screen reader does, over the accessibility bus (AT-SPI).

    atspi_tree.py check APP WINDOW          every control shown in WINDOW has a name, and no two
                                            fields shown share one; prints the tree; exits 1
                                            naming the unnamed and the alike ones
    atspi_tree.py press APP WINDOW NAME     performs the first action of the control NAME
    atspi_tree.py state APP WINDOW NAME     prints the control's role and states
    atspi_tree.py focused APP               prints the role and name of the innermost focused
                                            control
    atspi_tree.py told APP SECONDS READY   listens for SECONDS to the program's focus events
                                            (creating the file READY once listening) and prints
                                            the role and name of each object told as focused,
                                            one a line, the last last
    atspi_tree.py rows APP WINDOW [LIST]    prints the rows of the list named LIST (else the
                                            first list), one a line
    atspi_tree.py keys APP WINDOW [NAME=WHY...]
                                            walks the focus of the active WINDOW with real Tab
                                            presses (Space on each page tab not yet chosen, the
                                            arrow in a row of tabs) and fails listing every
                                            control with an action that the keyboard never
                                            reached; NAME=WHY allows a control that is
                                            mouse-only by design, with the reason; +NAME is
                                            chosen with Space like a page, for the controls it
                                            shows

APP is the application's name on the bus (the program's file name), WINDOW a window's title.
"""

import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

import pyatspi  # noqa: E402

# The roles a user operates; each must tell the screen reader what it is called.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON,
    pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_LIST,
    pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_SLIDER,
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_COMBO_BOX,
}


def find_app(name, seconds=15):
    deadline = time.time() + seconds
    while time.time() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    sys.exit(f"no application '{name}' on the accessibility bus")


def find_window(app, title, seconds=15):
    deadline = time.time() + seconds
    while time.time() < deadline:
        for i in range(app.childCount):
            window = app.getChildAtIndex(i)
            if window is not None and window.name == title:
                return window
        time.sleep(0.2)
    names = [app.getChildAtIndex(i).name for i in range(app.childCount)]
    sys.exit(f"no window '{title}' in {app.name}; its windows: {names}")


def walk(node, depth=0):
    yield node, depth
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def describe(node):
    states = sorted(pyatspi.stateToString(s) for s in node.getState().getStates())
    return f"{node.getRoleName()} '{node.name}' [{' '.join(states)}]"


def find_control(window, name):
    for node, _ in walk(window):
        if node.name == name and node.getRole() in CONTROL_ROLES | {pyatspi.ROLE_PAGE_TAB_LIST}:
            return node
    sys.exit(f"no control '{name}' in '{window.name}'")


# The roles of fields: two of them read with one name leave the user guessing which is which.
FIELD_ROLES = {
    pyatspi.ROLE_TEXT,
    pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_SLIDER,
}


def check(app_name, title):
    window = find_window(find_app(app_name), title)
    unnamed = []
    fields = {}
    for node, depth in walk(window):
        print("  " * depth + describe(node))
        if node.getRole() in CONTROL_ROLES and showing(node) and not node.name.strip():
            unnamed.append(describe(node))
        if node.getRole() in FIELD_ROLES and showing(node) and node.name.strip():
            fields.setdefault((node.getRole(), node.name), []).append(node)
    alike = [describe(nodes[0]) for nodes in fields.values() if len(nodes) > 1]
    for node in unnamed:
        print(f"UNNAMED: {node}")
    for node in alike:
        print(f"SAME NAME ON SEVERAL FIELDS: {node}")
    return 1 if unnamed or alike else 0


def press(app_name, title, name):
    control = find_control(find_window(find_app(app_name), title), name)
    action = control.queryAction()
    if action.nActions == 0:
        sys.exit(f"'{name}' offers no action")
    print(f"{action.getName(0)} on {describe(control)}")
    action.doAction(0)
    return 0


def state(app_name, title, name):
    control = find_control(find_window(find_app(app_name), title), name)
    print(describe(control))
    try:
        value = control.queryValue()
        print(f"value {value.currentValue:g} of {value.minimumValue:g} to {value.maximumValue:g}")
    except NotImplementedError:
        pass
    return 0


def focused(app_name):
    """The innermost focused object: a window's own focus moves among its controls inside it."""
    app = find_app(app_name)
    found = None
    for node, _ in walk(app):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            found = node
    if found is None:
        print("nothing focused")
        return 1
    print(f"{found.getRoleName()} '{found.name}'")
    return 0


def rows(app_name, title, list_name=None):
    window = find_window(find_app(app_name), title)
    for node, _ in walk(window):
        if node.getRole() == pyatspi.ROLE_LIST and list_name in (None, node.name):
            for i in range(node.childCount):
                row = node.getChildAtIndex(i)
                if row is not None and row.getRole() == pyatspi.ROLE_LIST_ITEM:
                    print(describe(row))
            return 0
    sys.exit(f"no list {list_name or ''} in '{title}'")


# The roles of controls that do something when operated: each must be reached by the keyboard.
# A list's rows are reached through their list, a text only when it can be typed into or
# focused (a read-only text shown for reading is no control).
ACTION_ROLES = (CONTROL_ROLES - {pyatspi.ROLE_LIST_ITEM}) | {
    pyatspi.ROLE_TABLE,
    pyatspi.ROLE_TREE_TABLE,
}
TEXT_ROLES = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT}


# Controls that by design only the mouse (and a screen reader's press) works, each with where the
# keyboard has the same: the drawn title-bar buttons take no focus, as no desktop's do.
MOUSE_ONLY = {
    "关闭窗口": "Alt+F4 closes every window, Esc each dialog",
    "最小化": "the desktop's window keys minimise any window",
    "最大化": "the desktop's window keys maximise any window",
    "还原": "the desktop's window keys restore any window",
}


def operable(node):
    states = node.getState()
    if node.getRole() not in ACTION_ROLES or not states.contains(pyatspi.STATE_SHOWING):
        return False
    if not states.contains(pyatspi.STATE_SENSITIVE):
        return False
    if node.getRole() in TEXT_ROLES:
        return states.contains(pyatspi.STATE_EDITABLE) or states.contains(pyatspi.STATE_FOCUSABLE)
    return True


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


def page_tab_of(node):
    """The tab of a page of a tabbed window: the page holds its tab and its controls."""
    if node.getRole() in (pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PAGE_TAB_LIST):
        return None
    for child in children(node):
        if child.getRole() == pyatspi.ROLE_PAGE_TAB:
            return child
    return None


def current_tab(tab):
    """Whether a tab's page is the one shown: Qt's own tab rows mark it focused, not selected."""
    states = tab.getState()
    return states.contains(pyatspi.STATE_SELECTED) or states.contains(pyatspi.STATE_FOCUSED)


def operable_controls(window):
    """The controls a user can operate now, by their object path: those of the chosen page
    only (the others lie under it, out of sight), and nothing inside another control (a combo
    box's list, a button's label)."""
    found = {}

    def visit(node):
        try:
            visit_node(node)
        except GLib.GError:
            pass  # gone while read: a list's rows are made anew as it changes

    def visit_node(node):
        if operable(node):
            found[node.path] = node
            return
        tab = page_tab_of(node)
        if tab is not None and not tab.getState().contains(pyatspi.STATE_SELECTED):
            visit(tab)
            return
        for child in children(node):
            visit(child)

    visit(window)
    return found


def control_of(node):
    """The control a focused object stands for: a list's row or scroll bar is its list's."""
    if node.getRole() in ACTION_ROLES:
        return node
    containers = {pyatspi.ROLE_LIST, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TABLE,
                  pyatspi.ROLE_TREE_TABLE}
    up = node.parent
    for _ in range(2):
        if up is None:
            break
        if up.getRole() in containers:
            return up
        up = up.parent
    return node


class FocusWatch:
    """The objects that gained the focus, told by the program's focus events."""

    def __init__(self):
        self.gained = []
        self.listener = Atspi.EventListener.new(self.event)
        self.listener.register("object:state-changed:focused")

    def event(self, event):
        if event.detail1 == 1:
            self.gained.append(event.source)

    def pump(self, seconds):
        context = GLib.MainContext.default()
        deadline = time.time() + seconds
        while time.time() < deadline:
            while context.iteration(False):
                pass
            time.sleep(0.01)

    def next_focus(self, seconds=0.6):
        """The objects that gained the focus after a key, in order: those told within `seconds`
        (and a moment after the first, for a chain of moves such as a list handing the focus
        to its row). None told: the focus stayed, or moves where no object is told (the links
        inside a text)."""
        context = GLib.MainContext.default()
        deadline = time.time() + seconds
        while time.time() < deadline:
            while context.iteration(False):
                pass
            if self.gained:
                self.pump(0.05)
                break
            time.sleep(0.01)
        gained, self.gained = self.gained, []
        return gained


def innermost_focused(window):
    found = None
    for node, _ in walk(window):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            found = node
    return found


def key(name):
    subprocess.run(["xdotool", "key", "--delay", "20", name], check=True)


def keys(app_name, title, *allowances):
    """Walks the window's focus with Tab from where the window put it. A round ends when the
    focus comes back to the first control Tab reached; a trap shows as the round not ending
    within the presses allowed. After each round the next page not chosen yet is chosen (a
    skinned page's tab with Space, a row of tabs with its arrow, a +NAME control with Space) and
    walked round in turn, so that the controls of every page are counted and must be reached."""
    # "presses=N": N presses more for a window whose text has links, which Tab walks one by one
    # inside the text before it leaves it.
    extra = sum(int(a.split("=", 1)[1]) for a in allowances if a.startswith("presses="))
    allowed = dict(MOUSE_ONLY)
    allowed.update(a.split("=", 1) for a in allowances if "=" in a and not a.startswith("presses="))
    choose = {a[1:] for a in allowances if a.startswith("+")}
    window = find_window(find_app(app_name), title)
    deadline = time.time() + 10
    while not window.getState().contains(pyatspi.STATE_ACTIVE):
        if time.time() > deadline:
            sys.exit(f"'{title}' is not the active window")
        time.sleep(0.1)
    watch = FocusWatch()
    # A window just opened may still be showing its controls: read until two reads agree.
    operable_now = operable_controls(window)
    for _ in range(20):
        watch.pump(0.2)
        again = operable_controls(window)
        if again.keys() == operable_now.keys():
            break
        operable_now = again
    watch.gained.clear()
    # Where the window put the focus counts as reached: the keyboard starts there.
    first = innermost_focused(window)
    if first is None:
        sys.exit(f"nothing in '{title}' has the focus when it opens")
    home = control_of(first)
    reached = {home.path: home}
    order = []
    pages = {}
    tab_rows = {}
    presses = 0

    def press(name):
        """The control the focus went to, or None when no move was told."""
        nonlocal presses
        presses += 1
        key(name)
        control = None
        for moved in watch.next_focus():
            control = control_of(moved)
            reached[control.path] = control
            order.append(f"{control.getRoleName()} '{control.name}'")
            if control.getRole() == pyatspi.ROLE_PAGE_TAB or control.name in choose:
                pages.setdefault(control.path, control.getState().contains(pyatspi.STATE_SELECTED))
            if control.getRole() == pyatspi.ROLE_PAGE_TAB_LIST:
                # A row of tabs takes the focus as one: its arrows choose the pages.
                for tab in children(control):
                    if tab.getRole() == pyatspi.ROLE_PAGE_TAB:
                        selected = current_tab(tab)
                        pages.setdefault(tab.path, selected)
                        tab_rows[tab.path] = control.path
                        if selected:
                            reached[tab.path] = tab
        return control

    def limit():
        return 40 + 4 * len(operable_now) + extra

    # The round starts at the first control Tab reaches, which surely is in the Tab order.
    current = None
    focusable = [n for n in operable_now.values() if n.getState().contains(pyatspi.STATE_FOCUSABLE)]
    alone = len(focusable) <= 1
    while current is None and presses < (3 if alone else limit()):
        current = press("Tab")
    round_start = current.path if current is not None else None
    closed = False
    while presses < limit() and round_start is not None:
        current = press("Tab")
        if current is None or current.path != round_start:
            continue
        # Round the whole cycle: on to the next page not chosen yet.
        waiting = [path for path, chosen in pages.items() if not chosen]
        if not waiting:
            closed = True
            break
        target = waiting[0]
        goal = tab_rows.get(target, target)
        while (current is None or current.path != goal) and presses < limit():
            current = press("Tab")
        # A skinned page's face is chosen with Space; a row of tabs moves on with the arrow.
        key("Right" if goal != target else "space")
        watch.pump(0.3)
        watch.gained.clear()
        pages[target] = True
        if goal != target:
            row = current
            for tab in children(row):
                if tab.getRole() == pyatspi.ROLE_PAGE_TAB and current_tab(tab):
                    reached[tab.path] = tab
                    pages[tab.path] = True
                    order.append(f"(arrow) page tab '{tab.name}'")
        operable_now.update(operable_controls(window))
        round_start = goal
    if round_start is None and alone:
        closed = True  # one control alone: Tab has nowhere else to go
    # The focus is left where the window put it, for what the test does next.
    if closed and current is not None:
        for _ in range(len(order)):
            if current is not None and current.path == home.path:
                break
            current = press("Tab")

    operable_now.update(operable_controls(window))
    print(f"{len(operable_now)} controls, {len(reached)} reached in {presses} presses")
    print("order: " + ", ".join(order))
    if not closed:
        print(f"THE FOCUS DID NOT COME ROUND within {presses} presses")
    missed = [node for path, node in operable_now.items() if path not in reached]
    failures = [describe(n) for n in missed if n.name not in allowed]
    for node in missed:
        if node.name in allowed:
            print(f"ALLOWED MOUSE-ONLY: {describe(node)}: {allowed[node.name]}")
    for failure in failures:
        print(f"NOT REACHED BY THE KEYBOARD: {failure}")
    return 1 if failures or not closed else 0


def told(app_name, seconds, ready):
    """What a screen reader hears as the focus moves, as the program tells it."""
    find_app(app_name)
    watch = FocusWatch()
    watch.pump(0.2)
    open(ready, "w").close()
    watch.pump(float(seconds))
    for node in watch.gained:
        try:
            print(f"{node.getRoleName()} '{node.name}'")
        except GLib.Error:
            print("(gone)")
    return 0


def main(argv):
    commands = {"check": check, "press": press, "state": state, "focused": focused, "rows": rows,
                "keys": keys, "told": told}
    if len(argv) < 3 or argv[1] not in commands:
        sys.exit(__doc__)
    return commands[argv[1]](*argv[2:])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
