#!/usr/bin/env bash
# A sync tool renames a profile holding one more note over the profile of the
# real program while it runs: the calendar shows the change within a second (its
# picture changes, and it did not change by itself before), and the note is still
# in the profile after the program has closed and written its settings.
#   tests/desktop/renamed_profile.sh PATH/TO/tamcal
# Needs xdotool and ImageMagick; run it through scripts/desktop.sh.
set -euo pipefail

source "$(dirname "$0")/session.sh"
profile="$work/bin/tamcal.ini"
# "older" on the 10th and "laptop" on the 15th of this month, in the plain hex form.
older="$(date +%m)10$(date +%Y)T=6F6C646572"
laptop="$(date +%m)15$(date +%Y)T=6C6170746F70"
printf '[Main]\r\nUsePass=False\r\nDoPopup=False\r\n[Days]\r\n%s\r\n' "$older" >"$profile"

start_program
calendar=$(calendar_window)
sleep 1.5

picture() {
    import -window "$calendar" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

before=$(picture)
sleep 0.5
[ "$(picture)" = "$before" ] || fail "the calendar changes by itself"
printf '[Main]\r\nUsePass=False\r\nDoPopup=False\r\n[Days]\r\n%s\r\n%s\r\n' "$older" "$laptop" \
    >"$work/bin/.tamcal.ini.synctmp"
mv "$work/bin/.tamcal.ini.synctmp" "$profile"
sleep 1
[ "$(picture)" != "$before" ] || fail "the renamed-in note is not shown within a second"

end_with_escape "$calendar"
grep -q "^$laptop" "$profile" || fail "the renamed-in note is gone after the run"
grep -q "^$older" "$profile" || fail "the older note is gone after the run"
grep -q "^DoPopup=False" "$profile" || fail "the settings were not written back"
echo "renamed profile: shown within a second, kept after the run"
