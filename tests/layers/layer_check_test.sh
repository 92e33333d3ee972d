#!/usr/bin/env bash
# The layer check (cmake/check_layers.cmake) on small trees: a good one passes,
# and each wrong-way include, in any form and any folder, fails and names
# its file.
#   layer_check_test.sh CMAKE CHECK_SCRIPT
set -u
cmake=$1
check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# put TREE FILE LINE...: writes the lines into TREE/src/FILE.
put() {
    local tree=$1 file=$2
    shift 2
    mkdir -p "$(dirname "$tree/src/$file")"
    printf '%s\n' "$@" >"$tree/src/$file"
}

# A tree laid out as the game's: every layer includes down, the back ends
# their own folder, the entry points their back end and machine.
good() {
    local t=$1
    put "$t" platform/platform.h '#pragma once' '#include "platform/common/scaling.h"' '#include <cstdint>'
    put "$t" platform/common/scaling.h '#include "platform/platform.h"'
    put "$t" platform/common/scaling.cpp '#include "platform/common/scaling.h"' '#include <algorithm>'
    put "$t" platform/sdl/sdl_platform.h '#include "platform/platform.h"'
    put "$t" platform/sdl/sdl_platform.cpp '#include "platform/sdl/sdl_platform.h"' \
        '#include "platform/common/scaling.h"' '#include <SDL.h>' '#include <SDL_mixer.h>'
    put "$t" platform/win32/win32_platform.h '#include "platform/platform.h"'
    put "$t" platform/win32/win32_platform.cpp '#include "platform/win32/win32_platform.h"' \
        '#include <windows.h>' '#include <mmsystem.h>'
    put "$t" platform/web/web_platform.cpp '#include <emscripten.h>' '#include <emscripten/html5.h>'
    put "$t" platform/headless/headless_platform.h '#include "platform/platform.h"'
    put "$t" core/frame.h '#include "platform/platform.h"'
    put "$t" data/settings.h '#include "core/frame.h"'
    put "$t" data/extra_settings.h '#  include "platform/common/scaling.h"'
    put "$t" gfx/display.h '#include "data/extra_settings.h"'
    put "$t" game/game_state.h '#include "gfx/display.h"' '#include "data/settings.h"'
    put "$t" game/rules/deep.h '#include "game/game_state.h"'
    put "$t" shell/startup.cpp '#include "game/rules/deep.h"' \
        '// #include "../game/game_state.h" is what we never write' '#include <cstdio>'
    put "$t" app/linux/home.h '#pragma once'
    put "$t" app/linux/main.cpp '#include "platform/sdl/sdl_platform.h"' '#include "app/linux/home.h"' \
        '#include "shell/startup.cpp"' '#include <SDL.h>'
    put "$t" app/windows/win32_main.cpp '#include "platform/win32/win32_platform.h"' '#include <windows.h>'
    put "$t" platform/README.md '# include files by their path from src/'
}

# name | file | its lines (separated by \n): each must fail the check.
bad=(
    'quoted ..|game/a.cpp|#include "../core/frame.h"'
    '.. inside the path|game/a.cpp|#include "game/../platform/sdl/sdl_platform.h"'
    'a . segment|game/a.cpp|#include "./game_state.h"'
    'absolute path|game/a.cpp|#include "/usr/include/stdio.h"'
    'backslashes|game/a.cpp|#include "platform\\sdl\\sdl_platform.h"'
    'angle-bracket own header|game/a.cpp|#include <game/game_state.h>'
    'angle-bracket contract|core/a.cpp|#include <platform/platform.h>'
    'include_next of our own|core/a.cpp|#include_next <core/frame.h>'
    'back end from the game|game/a.cpp|#include "platform/sdl/sdl_platform.h"'
    'back end from the shell|shell/a.cpp|#include "platform/headless/headless_platform.h"'
    'back end from the contract|platform/more.h|#include "platform/win32/win32_platform.h"'
    'back end from the common pieces|platform/common/queue.cpp|#include "platform/sdl/sdl_platform.h"'
    'another back end|platform/win32/audio.cpp|#include "platform/sdl/sdl_platform.h"'
    'a layer from the platform|platform/sdl/events.cpp|#include "core/frame.h"'
    'an entry point from a layer|shell/a.cpp|#include "app/linux/home.h"'
    'another entry point|app/windows/home.cpp|#include "app/linux/home.h"'
    'upward include|core/a.cpp|#include "game/game_state.h"'
    'upward from a subfolder|data/formats/deep/a.h|#include "gfx/display.h"'
    'back end from a subfolder|game/rules/b.cpp|#include "platform/sdl/sdl_platform.h"'
    'a kept-away header|gfx/a.cpp|#include "data/settings.h"'
    'a header beside the file|platform/more.h|#include "sdl/sdl_platform.h"'
    'a bare name|frontend/a.cpp|#include "game_state.h"'
    'a computed include|game/a.cpp|#define HEADER "platform/sdl/sdl_platform.h"\n#include HEADER'
    'spaces and tabs|game/a.cpp|  #  include\t"../core/frame.h"'
    'the digraph|game/a.cpp|%:include "platform/sdl/sdl_platform.h"'
    'a comment before it|game/a.cpp|/* quiet */ #include "platform/sdl/sdl_platform.h"'
    'a continued line|game/a.cpp|#include \\\n"../core/frame.h"'
    'another extension|game/tables.inl|#include "platform/sdl/sdl_platform.h"'
    'no extension|game/tables|#include <SDL.h>'
    '<emscripten.h> from the game|game/a.cpp|#include <emscripten.h>'
    '<emscripten/html5.h> from the shell|shell/a.cpp|#include <emscripten/html5.h>'
    '<SDL.h> from the game|game/a.cpp|#include <SDL.h>'
    '<SDL2/SDL_mixer.h> from audio|audio/a.cpp|#include <SDL2/SDL_mixer.h>'
    'SDL from the Win32 back end|platform/win32/more.cpp|#include <SDL.h>'
    'SDL from the common pieces|platform/common/keys.cpp|#include <SDL_keycode.h>'
    '<Windows.h> from data|data/a.cpp|#include <Windows.h>'
    '<xinput.h> from input|input/a.cpp|#include <xinput.h>'
    '<shellapi.h> from the shell|shell/a.cpp|#include <shellapi.h>'
    '<mmsystem.h> from core|core/a.cpp|#include <mmsystem.h>'
    'Windows from the Linux entry|app/linux/more.cpp|#include <windows.h>'
    'emscripten from the SDL back end|platform/sdl/web.cpp|#include <emscripten.h>'
    '<unistd.h> from data|data/a.cpp|#include <unistd.h>'
    '<sys/mman.h> from core|core/a.cpp|#include <sys/mman.h>'
    '<fcntl.h> from the common pieces|platform/common/a.cpp|#include <fcntl.h>'
    'POSIX from the Win32 back end|platform/win32/a.cpp|#include <dirent.h>'
    'a file in no layer|misc/a.cpp|#include <cstdio>'
    'a file directly in src|a.cpp|#include <cstdio>'
    'a file directly in app|app/main.cpp|#include <cstdio>'
)

# More that must pass: forms and places the rules allow.
fine=(
    'a same-layer subfolder|game/rules/more.h|#include "game/rules/deep.h"'
    'spaced and commented|core/b.cpp|   #   include   "platform/platform.h" // the contract'
    'a Win32 header on Windows|app/windows/more.cpp|#include <shellapi.h>\n#include <xinput.h>'
    'POSIX in its back ends|platform/posix/files.cpp|#include <unistd.h>\n#include <sys/stat.h>'
)

failures=0
run() { # run TREE: prints the check's output; returns its status
    "$cmake" -DSOURCE_DIR="$1" -P "$check" 2>&1
}
make_case() { # make_case DIR ENTRY
    local dir=$1 entry=$2 file lines
    good "$dir"
    file=$(cut -d'|' -f2 <<<"$entry")
    lines=$(cut -d'|' -f3- <<<"$entry")
    mkdir -p "$(dirname "$dir/src/$file")"
    printf '%b\n' "$lines" >"$dir/src/$file"
}

good "$work/good"
if ! out=$(run "$work/good"); then
    echo "FAIL: the good tree is refused:"
    echo "$out"
    failures=$((failures + 1))
fi
i=0
for entry in "${fine[@]}"; do
    i=$((i + 1))
    make_case "$work/fine$i" "$entry"
    if ! out=$(run "$work/fine$i"); then
        echo "FAIL: $(cut -d'|' -f1 <<<"$entry") is refused:"
        echo "$out"
        failures=$((failures + 1))
    fi
done
i=0
for entry in "${bad[@]}"; do
    i=$((i + 1))
    name=$(cut -d'|' -f1 <<<"$entry")
    file=$(cut -d'|' -f2 <<<"$entry")
    make_case "$work/bad$i" "$entry"
    if out=$(run "$work/bad$i"); then
        echo "FAIL: $name passes the check ($file)"
        failures=$((failures + 1))
    elif ! grep -qF "src/$file:" <<<"$out"; then
        echo "FAIL: $name fails without naming src/$file:"
        echo "$out"
        failures=$((failures + 1))
    else
        echo "ok: $name: $(grep -F "src/$file:" <<<"$out" | head -1 | sed 's/^ *//')"
    fi
done
# A link is followed to where its file really lies.
good "$work/link"
ln -s ../platform/sdl/sdl_platform.h "$work/link/src/game/sdl_link.h"
put "$work/link" game/a.cpp '#include "game/sdl_link.h"'
if out=$(run "$work/link"); then
    echo "FAIL: a link into a back end passes the check"
    failures=$((failures + 1))
elif ! grep -qF 'src/game/a.cpp: #include "game/sdl_link.h"' <<<"$out"; then
    echo "FAIL: a link into a back end fails without naming src/game/a.cpp:"
    echo "$out"
    failures=$((failures + 1))
else
    echo "ok: a link into a back end"
fi

[ "$failures" -eq 0 ] && echo "layer check: every case as expected" && exit 0
echo "layer check: $failures case(s) wrong"
exit 1
