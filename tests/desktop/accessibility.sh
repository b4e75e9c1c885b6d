#!/usr/bin/env bash
# What a screen reader finds of the calendar window and its pop-up menu, walked
# on the accessibility bus with pyatspi. Runs in a D-Bus session of its own, on
# a desktop screen:
#   scripts/desktop.sh dbus-run-session -- tests/desktop/accessibility.sh build/bin/tamcal
set -euo pipefail
here=$(dirname "$(realpath "$0")")
source "$here/session.sh" "$1"

# Qt offers its tree whether or not the desktop asks for one.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
walk() {
    timeout 60 /usr/bin/python3 "$here/accessibility_tree.py" "$1" || fail "$1: see above"
}

# The accessibility bus is started on the first request for it, before the program.
timeout 30 /usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0).childCount' ||
    fail "no accessibility bus"
start_program
window=$(calendar_window)
walk calendar
xdotool windowfocus --sync "$window" key shift+F10
walk menu
xdotool key Escape
end_with_escape "$window"
echo "accessibility: passed"
