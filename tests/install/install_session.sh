#!/usr/bin/env bash
# The game installed as a player gets it: `cmake --install` into a prefix
# puts the executable, the data, the menu entry and the icons where a desktop
# looks for them; the installed game, started from a folder that has nothing
# to do with it, shows its title, keeps its settings in the player's data
# folder ($XDG_DATA_HOME/sirelle, else ~/.local/share/sirelle) and writes
# nothing where it was started; started from a folder holding Data/ it keeps
# everything there, as always. With its data gone it says where it looked.
# Then the Debian package: built with cpack, its control fields and contents
# checked, and unpacked into a scratch root, where the game finds its data
# from its own folder.
#
#   install_session.sh BUILD_DIR DATA_DIR VERSION
set -u
build=$1
data=$2
version=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/e2e/xsession.sh
source "$here/../e2e/xsession.sh"
# shellcheck source=tests/e2e/xplay.sh
source "$here/../e2e/xplay.sh"

# A space in every path: the game and the install rules must treat them as
# paths, never as words.
work=$(mktemp -d)/"install test"
mkdir -p "$work"
game_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    xsession_stop
    rm -rf "$(dirname "$work")"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# --- The installed files ---------------------------------------------------
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log" >&2; fail "cmake --install failed"; }

[ -x "$prefix/bin/sirelle" ] || fail "no executable at bin/sirelle"
for f in D001 V001; do
    cmp -s "$data/Data/$f" "$prefix/share/sirelle/Data/$f" || fail "share/sirelle/Data/$f is not the build's"
done

check_desktop_entry() {
    local entry=$1
    [ -f "$entry" ] || fail "no menu entry at $entry"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$entry" || fail "the menu entry is not valid"
    fi
    local line
    for line in '[Desktop Entry]' 'Type=Application' 'Name=Sirelle' 'Exec=sirelle' 'Icon=sirelle' \
        'Terminal=false' 'Categories=Game;ArcadeGame;'; do
        grep -qxF "$line" "$entry" || fail "the menu entry lacks '$line'"
    done
    grep -q '^Comment=..' "$entry" || fail "the menu entry has no comment"
}
check_desktop_entry "$prefix/share/applications/sirelle.desktop"

# The software centres' entry: valid, and its screenshots installed beside.
check_metainfo() {
    local root=$1 file=$1/share/metainfo/org.example.Sirelle.metainfo.xml
    [ -f "$file" ] || fail "no metainfo at $file"
    appstreamcli validate --no-net "$file" >"$work/validate.txt" 2>&1 ||
        fail "the metainfo is not valid: $(cat "$work/validate.txt")"
    local shot
    for shot in title game; do
        [ "$(od -An -tx1 -N8 "$root/share/sirelle/screenshots/$shot.png" | tr -d ' ')" = \
            89504e470d0a1a0a ] || fail "no $shot screenshot in $root/share/sirelle/screenshots"
        grep -q "screenshots/$shot.png" "$file" || fail "the metainfo does not name $shot.png"
    done
}
check_metainfo "$prefix"

# A PNG of the given square size: its signature and the IHDR width and height.
check_icon() {
    local png=$1 size=$2
    [ -f "$png" ] || fail "no icon at $png"
    [ "$(od -An -tx1 -N8 "$png" | tr -d ' ')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
    local w h
    w=$(od -An -tu1 -j16 -N4 "$png" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}')
    h=$(od -An -tu1 -j20 -N4 "$png" | awk '{print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4}')
    [ "$w $h" = "$size $size" ] || fail "$png is ${w}x$h, not ${size}x$size"
}
icons=0
for dir in "$prefix"/share/icons/hicolor/*x*; do
    [ -d "$dir" ] || continue
    size=${dir##*/}
    check_icon "$dir/apps/sirelle.png" "${size%%x*}"
    icons=$((icons + 1))
done
[ "$icons" -gt 0 ] || fail "no icon in share/icons/hicolor"
check_icon "$prefix/share/icons/hicolor/32x32/apps/sirelle.png" 32

# --- The installed game ----------------------------------------------------
xsession_start || fail "no X session"

# The title screen's open sea in its top right corner: the frame's
# (780, 20), with the window at its first-start place (100, 100).
expect_title() {
    wait_s=5 poll is_sea 880 120 || fail "$1: no title screen (pixel is '$(screen_pixel 880 120)')"
}

# run_game WHAT GAME FOLDER [NAME=VALUE]...: starts the game from FOLDER with
# the environment changes given (NAME= unsets), sees its title, closes it as
# a player would and expects exit code 0.
run_game() {
    local what=$1 game=$2 folder=$3
    shift 3
    local changes=() assignment
    for assignment in "$@"; do
        if [ "${assignment#*=}" = "" ]; then
            changes+=(-u "${assignment%=}")
        else
            changes+=("$assignment")
        fi
    done
    (cd "$folder" && exec env "${changes[@]}" SDL_AUDIODRIVER=dummy "$game") \
        >"$work/game.log" 2>&1 &
    game_pid=$!
    xsession_wait_window Sirelle || { cat "$work/game.log" >&2; fail "$what: no game window"; }
    sleep 0.3
    expect_title "$what"
    wmctrl -c Sirelle || fail "$what: wmctrl could not close the window"
    wait_s=10 poll game_ended || fail "$what: the game did not end after its window was closed"
    wait "$game_pid"
    local rc=$?
    game_pid=
    [ "$rc" = 0 ] || { cat "$work/game.log" >&2; fail "$what: exit code $rc"; }
}

# A freshly saved settings file: 682 bytes, the record's length 680 first.
expect_settings() {
    local file=$1
    [ -f "$file" ] || fail "$2: no settings saved at $file"
    [ "$(stat -c %s "$file")" = 682 ] || fail "$2: $file is not 682 bytes"
    [ "$(od -An -tx1 -N2 "$file" | tr -d ' ')" = a802 ] || fail "$2: $file does not begin a8 02"
}

expect_empty() {
    [ -z "$(ls -A "$1")" ] || fail "$2: something was written in $1: $(ls -A "$1")"
}

# From an unrelated folder, with XDG_DATA_HOME set (and HOME elsewhere).
mkdir -p "$work/elsewhere" "$work/home"
run_game "XDG_DATA_HOME" "$prefix/bin/sirelle" "$work/elsewhere" \
    XDG_DATA_HOME="$work/xdg" HOME="$work/home"
expect_settings "$work/xdg/sirelle/Settings/S001" "XDG_DATA_HOME"
expect_empty "$work/elsewhere" "XDG_DATA_HOME"
expect_empty "$work/home" "XDG_DATA_HOME"

# XDG_DATA_HOME unset: the default under HOME.
run_game "HOME" "$prefix/bin/sirelle" "$work/elsewhere" XDG_DATA_HOME= HOME="$work/home"
expect_settings "$work/home/.local/share/sirelle/Settings/S001" "HOME"
expect_empty "$work/elsewhere" "HOME"

# A folder holding Data/, like the build's run folder: everything stays there.
mkdir -p "$work/game folder"
ln -s "$prefix/share/sirelle/Data" "$work/game folder/Data"
run_game "a folder holding Data/" "$prefix/bin/sirelle" "$work/game folder" \
    XDG_DATA_HOME="$work/xdg unused" HOME="$work/home"
expect_settings "$work/game folder/Settings/S001" "a folder holding Data/"
[ -e "$work/xdg unused" ] && fail "a folder holding Data/: the data folder was used anyway"

# No data anywhere: the missing archive is reported by its full path.
mv "$prefix/share/sirelle/Data" "$prefix/share/sirelle/Data.away"
(cd "$work/elsewhere" && exec env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
    XDG_DATA_HOME="$work/xdg" HOME="$work/home" "$prefix/bin/sirelle") >"$work/game.log" 2>&1
rc=$?
mv "$prefix/share/sirelle/Data.away" "$prefix/share/sirelle/Data"
[ "$rc" = 1 ] || { cat "$work/game.log" >&2; fail "no data: exit code $rc, not 1"; }
grep -qF "$prefix/share/sirelle/Data/D001" "$work/game.log" ||
    { cat "$work/game.log" >&2; fail "no data: the message does not name where the data was looked for"; }

# --- The Debian package ----------------------------------------------------
# The build's package configuration, installing through the build's own
# install script: plain cpack would first build the whole tree again, and
# everything is built before the tests run.
cat >"$work/cpack-config.cmake" <<END
include("$build/CPackConfig.cmake")
set(CPACK_INSTALL_CMAKE_PROJECTS "")
set(CPACK_INSTALL_SCRIPTS "$build/cmake_install.cmake")
set(CPACK_INSTALL_PREFIX "\${CPACK_PACKAGING_INSTALL_PREFIX}")
set(CMAKE_INSTALL_DO_STRIP "\${CPACK_STRIP_FILES}")
END
cpack --config "$work/cpack-config.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(find "$work/package" -maxdepth 1 -name 'sirelle_*.deb' | head -n1)
[ -n "$deb" ] || fail "cpack made no .deb"

field() {
    dpkg-deb -f "$deb" "$1"
}
[ "$(field Package)" = sirelle ] || fail "package name is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "package version is '$(field Version)', not $version"
[ "$(field Section)" = games ] || fail "package section is '$(field Section)'"
[ -n "$(field Maintainer)" ] || fail "the package has no maintainer"
[ -n "$(field Description)" ] || fail "the package has no description"
field Recommends | grep -q timgm6mb-soundfont || fail "the soundfont is not recommended"
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libfluidsynth3 libc6; do
    field Depends | grep -q "$lib" || fail "the package does not depend on $lib: '$(field Depends)'"
done

dpkg-deb -c "$deb" | awk '{print $6}' >"$work/contents"
for f in ./usr/bin/sirelle ./usr/share/sirelle/Data/D001 ./usr/share/sirelle/Data/V001 \
    ./usr/share/applications/sirelle.desktop ./usr/share/icons/hicolor/32x32/apps/sirelle.png; do
    grep -qxF "$f" "$work/contents" || fail "the package lacks $f"
done

dpkg-deb -x "$deb" "$work/root" || fail "dpkg-deb -x failed"
check_desktop_entry "$work/root/usr/share/applications/sirelle.desktop"
check_metainfo "$work/root/usr"
run_game "the unpacked package" "$work/root/usr/bin/sirelle" "$work/elsewhere" \
    XDG_DATA_HOME="$work/xdg package" HOME="$work/home"
expect_settings "$work/xdg package/sirelle/Settings/S001" "the unpacked package"
expect_empty "$work/elsewhere" "the unpacked package"

echo "PASS: installed files, runs from anywhere with its settings in the player's data folder," \
    "from a game folder as before, reports missing data; the .deb builds, unpacks and runs"
