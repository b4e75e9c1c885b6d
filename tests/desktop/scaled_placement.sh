#!/usr/bin/env bash
# Starts the real program with QT_SCALE_FACTOR=2 on a 1280x1024 screen (640x512
# device-independent pixels), with placements stored at scale 1 that hang over
# the scaled screen's edges. The calendar and the day editor (the daily pop-up)
# must open wholly on the screen.
#   tests/desktop/scaled_placement.sh PATH/TO/tamcal
# Needs xdotool, xwininfo and xprop; run it through scripts/desktop.sh.
set -euo pipefail

source "$(dirname "$0")/session.sh"
today=$(date +%m%d%Y)
printf '[Main]\r\nDoPopup=True\r\n[Days]\r\n%sT=%s\r\n' "$today" \
    "$(printf 'Dentist at 10' | od -An -tx1 | tr -d ' \n' | tr a-f A-F)" >"$work/bin/tamcal.ini"
mkdir -p "$work/config/TamCal"
printf '[frmCalView]\nTop=5700\nLeft=9000\nWidth=9465\nHeight=7380\n[frmDayEdit]\nTop=540\nLeft=12930\nWidth=6300\nHeight=6870\n' \
    >"$work/config/TamCal/TamCal.conf"

export QT_SCALE_FACTOR=2
start_program
calendar=$(calendar_window)
editor=$(window_named "^Edit Day [0-9/]+$")
# A window manager frames the windows a moment after they show.
sleep 1.5
read -r screen_width screen_height < <(xdpyinfo | awk '/dimensions:/ { split($2, s, "x"); print s[1], s[2] }')
for window in calendar editor; do
    read -r left top width height < <(outer_geometry "${!window}")
    echo "$window: $width x $height at +$left+$top"
    [ "$left" -ge 0 ] && [ "$top" -ge 0 ] &&
        [ $((left + width)) -le "$screen_width" ] && [ $((top + height)) -le "$screen_height" ] ||
        fail "$window is not wholly on the ${screen_width}x$screen_height screen"
done
xdotool windowclose "$editor" 2>/dev/null || true
end_with_escape "$calendar"
echo "scaled placement: every window on the screen"
