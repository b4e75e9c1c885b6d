#!/usr/bin/env bash
# One calendar per diary, with the real program: a second copy started on the
# same profile brings the first copy's calendar to the front, says so and ends
# with 0; a copy on another profile runs on its own; the command-line actions
# run while a copy runs; a copy killed outright leaves nothing in the way of the
# next start.
#   tests/desktop/second_copy.sh PATH/TO/tamcal
# Needs xdotool; run it through scripts/desktop.sh.
set -euo pipefail

source "$(dirname "$0")/session.sh"
# The socket's folder, the person's own as the desktop's runtime folder is.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
other_pid=""
trap '[ -n "$other_pid" ] && kill "$other_pid" 2>/dev/null; cleanup' EXIT

# Runs the program to its end, at most 20 seconds; gives its exit status.
run_to_end() {
    local status=0
    timeout 20 "$work/bin/tamcal" "$@" >"$work/out" 2>"$work/err" || status=$?
    echo "$status"
}

visible_windows() {
    xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l
}

start_program
calendar=$(calendar_window)

# A copy on another profile opens a calendar of its own, which takes the front.
touch "$work/other.ini"
"$work/bin/tamcal" --profile "$work/other.ini" >>"$work/run.log" 2>&1 &
other_pid=$!
first_pid=$pid
pid=$other_pid
other_calendar=$(calendar_window)
pid=$first_pid
[ "$(xdotool getactivewindow)" = "$other_calendar" ] || fail "the other profile's calendar is not in front"

# A second copy on the first profile ends at once and brings that calendar forward.
status=$(run_to_end)
[ "$status" = 0 ] || fail "the second copy ended with $status: $(cat "$work/err")"
grep -q "already running" "$work/err" || fail "the second copy did not say why it ended: $(cat "$work/err")"
for _ in $(seq 50); do
    [ "$(xdotool getactivewindow)" = "$calendar" ] && break
    sleep 0.1
done
[ "$(xdotool getactivewindow)" = "$calendar" ] || fail "the running calendar did not come to the front"
[ "$(visible_windows "$pid")" = 1 ] || fail "the first copy shows another window"
kill -0 "$other_pid" || fail "the other profile's copy ended"

# The command line is never turned away.
status=$(run_to_end --help)
[ "$status" = 0 ] && grep -q -- "--report" "$work/out" || fail "--help gave $status while a copy runs"
status=$(run_to_end --report 3/1/2004 3/31/2004 --out "$work/march.htm")
[ "$status" = 0 ] && [ -s "$work/march.htm" ] || fail "--report gave $status while a copy runs"

# Killed outright, the first copy leaves its socket behind; the next start takes it over.
kill -KILL "$pid"
wait "$pid" 2>/dev/null || true
pid=""
start_program
calendar=$(calendar_window)
status=$(run_to_end)
[ "$status" = 0 ] || fail "the copy after a crash does not answer: $status $(cat "$work/err")"

end_with_escape "$calendar"
kill "$other_pid"
wait "$other_pid" 2>/dev/null || true
other_pid=""
echo "one calendar per profile: the second copy brought the first forward, another profile ran on its own"
