#!/usr/bin/env bash
# Two Syncthing instances on this computer, each with a home and ports of its
# own on 127.0.0.1 only, share a folder holding a TamCal profile. Both are
# paused, each profile gets a note of another day from the real program, both
# are resumed, and Syncthing keeps one profile and puts the other beside it as
# a conflict copy. `tamcal --import` merges the copy; once that has synced, both
# profiles must hold both notes. The instances are stopped by process id; every
# wait is bounded.
#   tests/sync/syncthing_conflict.sh PATH/TO/tamcal
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 PATH/TO/tamcal" >&2; exit 2; }
tamcal=$(realpath "$1")
if ! command -v syncthing >/dev/null; then
    echo "SKIP: the syncthing package is not installed and could not be (scripts/setup.sh)."
    exit 0
fi

work=$(mktemp -d)
pids=()
stop() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
    return 0
}
trap stop EXIT

fail() {
    echo "FAIL: $*" >&2
    local side
    for side in a b; do
        echo "--- $side: $(ls -A "$work/$side/diary" 2>/dev/null | tr '\n' ' ')" >&2
        tail -n 20 "$work/$side/syncthing.log" >&2 2>/dev/null || true
    done
    exit 1
}

# Runs the test until it holds or `seconds` have passed.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    local deadline=$((SECONDS + seconds))
    until "$@"; do
        [ $SECONDS -lt $deadline ] || fail "no $what within $seconds s"
        sleep 0.5
    done
}

free_port() {
    python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

declare -A id gui listen key
for side in a b; do
    mkdir -p "$work/$side/diary/.stfolder"
    # The program's own lock and temporary files, and the copies folder that
    # each computer keeps for itself, stay out of the exchange.
    printf '%s\n' 'tamcal.ini.lock' 'tamcal.ini.tmp*' '/backups' >"$work/$side/diary/.stignore"
    STNODEFAULTFOLDER=1 syncthing generate --home="$work/$side/home" >/dev/null 2>&1
    id[$side]=$(syncthing serve --home="$work/$side/home" --device-id)
    gui[$side]=$(free_port)
    listen[$side]=$(free_port)
    key[$side]=key-$side-$RANDOM$RANDOM
done

write_config() {
    local side=$1 version
    version=$(sed -n 's/.*<configuration version="\([0-9]*\)".*/\1/p' "$work/$side/home/config.xml")
    cat >"$work/$side/home/config.xml" <<XML
<configuration version="$version">
    <folder id="diary" label="diary" path="$work/$side/diary" type="sendreceive"
            rescanIntervalS="3600" fsWatcherEnabled="false">
        <device id="${id[a]}"></device>
        <device id="${id[b]}"></device>
        <maxConflicts>10</maxConflicts>
    </folder>
    <device id="${id[a]}" name="a"><address>tcp://127.0.0.1:${listen[a]}</address></device>
    <device id="${id[b]}" name="b"><address>tcp://127.0.0.1:${listen[b]}</address></device>
    <gui enabled="true" tls="false">
        <address>127.0.0.1:${gui[$side]}</address>
        <apikey>${key[$side]}</apikey>
    </gui>
    <options>
        <listenAddress>tcp://127.0.0.1:${listen[$side]}</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <reconnectionIntervalS>1</reconnectionIntervalS>
        <urAccepted>-1</urAccepted>
        <crashReportingEnabled>false</crashReportingEnabled>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <startBrowser>false</startBrowser>
    </options>
</configuration>
XML
}

rest() {
    local side=$1 method=$2 path=$3
    shift 3
    curl -sf --max-time 5 -X "$method" -H "X-API-Key: ${key[$side]}" "$@" \
        "http://127.0.0.1:${gui[$side]}/rest/$path"
}

# Pauses or resumes the exchange with the other computer; the folder itself
# goes on, so that each side takes in its own change.
set_paused() {
    local side=$1 other=b
    [ "$side" = a ] || other=a
    rest "$side" POST "system/$2?device=${id[$other]}" >/dev/null
}

# Whether the JSON answer holds `true` at the path of keys given.
is_true() {
    python3 -c 'import json, sys
value = json.load(sys.stdin)
for key in sys.argv[1:]:
    value = value[key]
sys.exit(0 if value is True else 1)' "$@"
}

is_up() { rest "$1" GET system/ping >/dev/null 2>&1; }
is_connected() { rest a GET system/connections | is_true connections "${id[b]}" connected; }
same_profiles() { cmp -s "$work/a/diary/tamcal.ini" "$work/b/diary/tamcal.ini"; }
is_idle() { [ "$(rest "$1" GET "db/status?folder=diary" | python3 -c 'import json, sys
print(json.load(sys.stdin)["state"])')" = idle ]; }
conflict_copy() { compgen -G "$work/*/diary/tamcal.sync-conflict-*.ini" | head -n 1; }
has_conflict_copy() { [ -n "$(conflict_copy)" ]; }

# The notes the program reads from the profile, as its JSON export gives them.
notes_of() { "$tamcal" --profile "$work/$1/diary/tamcal.ini" --export --format json; }
holds_both_notes() {
    local side notes
    for side in a b; do
        notes=$(notes_of "$side") || return 1
        grep -q '"Written on a"' <<<"$notes" && grep -q '"Written on b"' <<<"$notes" || return 1
    done
}

# A note of the day from the real program: an import of a one-day text diary.
save_note() {
    local side=$1 day=$2
    printf '%s\nWritten on %s\n\n' "$day" "$side" >"$work/$side.txt"
    "$tamcal" --profile "$work/$side/diary/tamcal.ini" --import "$work/$side.txt" >/dev/null ||
        fail "the note of $side was not saved"
}

printf '[Main]\r\nUsePass=False\r\n[Days]\r\n03012024T=%s\r\n' \
    "$(printf 'Both' | od -An -tx1 | tr -d ' \n' | tr a-f A-F)" >"$work/a/diary/tamcal.ini"
for side in a b; do
    write_config "$side"
    syncthing serve --home="$work/$side/home" --no-browser --no-restart --no-upgrade \
        --logfile="$work/$side/syncthing.log" >/dev/null 2>&1 &
    pids+=($!)
done
for side in a b; do
    wait_for 30 "answer from Syncthing $side" is_up "$side"
done
wait_for 30 "connection between the two" is_connected
wait_for 30 "profile on b" same_profiles

for side in a b; do
    set_paused "$side" pause
done
save_note a 03/14/2024
sleep 1.1 # another modification time, so Syncthing has a newer file to keep
save_note b 03/15/2024
for side in a b; do
    rest "$side" POST "db/scan?folder=diary" >/dev/null
    set_paused "$side" resume
done
wait_for 55 "conflict copy" has_conflict_copy

copy=$(conflict_copy)
side=$(basename "$(dirname "$(dirname "$copy")")")
"$tamcal" --profile "$work/$side/diary/tamcal.ini" --import "$copy" ||
    fail "tamcal --import of $copy failed"
[ ! -e "$copy" ] || fail "the merged copy is still beside the profile"
rest "$side" POST "db/scan?folder=diary" >/dev/null
wait_for 55 "merged profile on both sides" holds_both_notes
for side in a b; do
    wait_for 30 "idle folder on $side" is_idle "$side"
done
echo "PASS: the conflict copy was merged and both notes are in both profiles."
