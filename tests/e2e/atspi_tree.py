#!/usr/bin/python3
"""Reads a program's windows as a screen reader does, over the accessibility bus (AT-SPI).

    atspi_tree.py check APP WINDOW          every control shown in WINDOW has a name; prints
                                            the tree; exits 1 naming the unnamed ones
    atspi_tree.py press APP WINDOW NAME     performs the first action of the control NAME
    atspi_tree.py state APP WINDOW NAME     prints the control's role and states
    atspi_tree.py focused APP               prints the role and name of the innermost focused
                                            control
    atspi_tree.py rows APP WINDOW [LIST]    prints the rows of the list named LIST (else the
                                            first list), one a line

APP is the application's name on the bus (the program's file name), WINDOW a window's title.
"""

import sys
import time

import pyatspi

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


def check(app_name, title):
    window = find_window(find_app(app_name), title)
    unnamed = []
    for node, depth in walk(window):
        print("  " * depth + describe(node))
        if node.getRole() in CONTROL_ROLES and showing(node) and not node.name.strip():
            unnamed.append(describe(node))
    for node in unnamed:
        print(f"UNNAMED: {node}")
    return 1 if unnamed else 0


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


def main(argv):
    commands = {"check": check, "press": press, "state": state, "focused": focused, "rows": rows}
    if len(argv) < 3 or argv[1] not in commands:
        sys.exit(__doc__)
    return commands[argv[1]](*argv[2:])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
