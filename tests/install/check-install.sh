#!/usr/bin/env bash
# Installs the build into a staging folder and checks what a desktop gets from
# it: the program and its report window's library, its desktop entry, icons,
# AppStream metadata and manual page, each passing its validator without errors
# or warnings, the manual page with an entry for every option the program
# knows; and that the staged program, being installed, keeps its data in the
# user's data folder.
# Usage: check-install.sh BUILD_DIR APP_ID VERSION
set -euo pipefail
build=$1 id=$2 version=$3
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

cmake --install "$build" --prefix "$stage/usr" >/dev/null
libdir=$(sed -n 's/^TAMCAL_REPORT_WINDOW_DIR:[A-Z]*=//p' "$build/CMakeCache.txt")
expected="usr/bin/tamcal
usr/$libdir/libtamcal_keyring.so
usr/$libdir/libtamcal_reportwindow.so
usr/share/applications/$id.desktop
usr/share/doc/tamcal/changelog.gz
usr/share/doc/tamcal/copyright
usr/share/icons/hicolor/48x48/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/man1/tamcal.1.gz
usr/share/metainfo/$id.metainfo.xml"
actual=$(cd "$stage" && find . -type f | sed 's|^\./||' | sort)
if [ "$actual" != "$expected" ]; then
    printf 'installed files differ:\n%s\nexpected:\n%s\n' "$actual" "$expected"
    exit 1
fi

desktop-file-validate "$stage/usr/share/applications/$id.desktop"
appstreamcli validate --no-net --strict "$stage/usr/share/metainfo/$id.metainfo.xml"
file "$stage/usr/share/icons/hicolor/48x48/apps/$id.png" | grep -q "PNG image data, 48 x 48"

# Renders with neither groff nor man saying a word, and lists every option of
# --help as an entry of its own (wide lines, so that no name is broken).
page="$stage/usr/share/man/man1/tamcal.1.gz"
complaints=$(
    zcat "$page" | groff -man -ww -z 2>&1
    MANWIDTH=1000 man --warnings -l "$page" 2>&1 >"$stage/page.txt"
)
if [ -n "$complaints" ]; then
    printf 'the manual page does not render cleanly:\n%s\n' "$complaints"
    exit 1
fi
for option in $("$stage/usr/bin/tamcal" --help | grep -oE '^ +(-[a-z], )?--[a-z-]+' |
    grep -oE -- '--[a-z-]+'); do
    if ! grep -qE -- "^ +(-[a-z], )?$option( |\$)" "$stage/page.txt"; then
        echo "the manual page has no entry for $option"
        exit 1
    fi
done

[ "$("$stage/usr/bin/tamcal" --version)" = "TamCal $version" ]
XDG_DATA_HOME="$stage/data" "$stage/usr/bin/tamcal" --report 7/4/2004 7/4/2004 >/dev/null
# A report only reads the profile: it makes none, here or beside the program.
[ -s "$stage/data/TamCal/TamCalendar.htm" ] && [ ! -e "$stage/data/TamCal/tamcal.ini" ]
[ ! -e "$stage/usr/bin/tamcal.ini" ] && [ ! -e "$stage/usr/bin/TamCalendar.htm" ]
echo "install checked"
