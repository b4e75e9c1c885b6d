#!/usr/bin/env bash
# Runs a command in a D-Bus session of its own with a GNOME Keyring daemon that
# serves the Secret Service, unlocked with a test password; stops the daemon
# when the command ends, whatever its outcome.
#   tests/keyring/with-keyring.sh COMMAND ARGS...
set -euo pipefail
if [ -z "${TAMCAL_IN_KEYRING_SESSION:-}" ]; then
    export TAMCAL_IN_KEYRING_SESSION=1
    exec dbus-run-session -- "$0" "$@"
fi
home=$(mktemp -d)
export HOME=$home XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/run
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf 'test password' | gnome-keyring-daemon --foreground --unlock --components=secrets \
    >"$home/daemon.log" 2>&1 &
daemon=$!
trap 'kill "$daemon" 2>/dev/null; wait "$daemon" 2>/dev/null; rm -rf "$home"' EXIT
# The daemon answers once it owns the Secret Service's name on the bus.
for _ in $(seq 50); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
        grep -q 'boolean true'; then
        break
    fi
    sleep 0.1
done
"$@"
