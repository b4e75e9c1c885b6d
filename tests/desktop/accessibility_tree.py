#!/usr/bin/python3
"""Walks TamCal's accessibility tree as a screen reader does (AT-SPI, pyatspi)
and checks what a person hears of the calendar window, or of its pop-up menu.
Polls for up to 10 seconds; exit status 1 with the reason when a check fails.

    accessibility_tree.py calendar|menu
"""
import sys
import time

import pyatspi

MENU_ITEMS = ["Edit...", "View Selected...", "Refresh", "Settings...", "Find...", "Import...",
              "Cancel"]


def descendants(node, depth=0):
    """Every node below `node`, except the cells of the month tables."""
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        yield child
        if child.getRole() != pyatspi.ROLE_TABLE and depth < 4:
            yield from descendants(child, depth + 1)


def program():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "TamCal":
            return app
    raise LookupError("TamCal is not on the accessibility bus")


def calendar_window(app):
    for window in (app.getChildAtIndex(i) for i in range(app.childCount)):
        if window is not None and window.name.startswith("TamCal"):
            return window
    windows = (app.getChildAtIndex(i) for i in range(app.childCount))
    names = [(w.getRoleName(), w.name) for w in windows if w is not None]
    raise LookupError(f"no window named TamCal..., only {names}")


def check_calendar():
    window = calendar_window(program())
    if window.getRole() not in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW):
        raise LookupError(f"the calendar window's role is {window.getRoleName()}")
    if " to " not in window.name:
        raise LookupError(f"the calendar window's name {window.name!r} has no months")
    buttons = [n.name for n in descendants(window) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    for name in ("Previous month", "Next month"):
        if name not in buttons:
            raise LookupError(f"no button {name!r}, only {buttons}")
    if "ESC" in buttons:
        raise LookupError("a button is named 'ESC'")
    return f"{window.getRoleName()} {window.name!r}, buttons {buttons}"


def is_shown_item(node):
    return (node is not None and node.getRole() == pyatspi.ROLE_MENU_ITEM
            and node.getState().contains(pyatspi.STATE_VISIBLE))


def check_menu():
    window = calendar_window(program())
    for menu in descendants(window):
        if menu.getRole() in (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU):
            items = [menu.getChildAtIndex(i) for i in range(menu.childCount)]
            names = [i.name for i in items if is_shown_item(i)]
            if names != MENU_ITEMS:
                raise LookupError(f"the menu holds {names}")
            return f"{menu.getRoleName()} with {names}"
    raise LookupError("no menu under the calendar window")


def main():
    check = {"calendar": check_calendar, "menu": check_menu}[sys.argv[1]]
    deadline = time.monotonic() + 10
    while True:
        try:
            print(f"{sys.argv[1]}: {check()}")
            return 0
        except (LookupError, RuntimeError) as problem:
            if time.monotonic() > deadline:
                print(f"FAIL: {problem}", file=sys.stderr)
                return 1
        time.sleep(0.2)


if __name__ == "__main__":
    sys.exit(main())
