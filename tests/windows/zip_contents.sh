#!/usr/bin/env bash
# What a Windows player unpacks: exactly the game, its data (this build's,
# byte for byte), and a README; an executable that needs no DLL beyond
# Windows' own, with its icon and version record.
#   zip_contents.sh ZIP DATA_DIR
set -u
zip=$1
data=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ -f "$zip" ] || fail "no zip at $zip"
files=$(unzip -Z1 "$zip" | grep -v '/$' | sort)
expected=$(printf '%s\n' Sirelle/Data/D001 Sirelle/Data/V001 Sirelle/README.txt Sirelle/sirelle.exe)
[ "$files" = "$expected" ] || fail "the zip holds
$files
instead of
$expected"
(cd "$work" && unzip -q "$zip") || fail "the zip does not unpack"
game=$work/Sirelle

cmp -s "$game/Data/D001" "$data/Data/D001" || fail "Data/D001 is not the build's archive"
cmp -s "$game/Data/V001" "$data/Data/V001" || fail "Data/V001 is not the build's version record"

exe=$game/sirelle.exe
headers=$(x86_64-w64-mingw32-objdump -p "$exe") || fail "sirelle.exe is not a Windows executable"
grep -q '^file format pei-x86-64\|file format pei-x86-64' <<<"$headers" ||
    fail "sirelle.exe is not a 64-bit Windows executable"
grep -Eq '^Subsystem[[:space:]]+0*2[[:space:]]' <<<"$headers" ||
    fail "sirelle.exe is not a windowed (GUI) program"

# Every DLL it imports is part of Windows itself; the C++ runtime, threads
# and zlib are inside the executable.
windows_dlls='^(kernel32|user32|gdi32|winmm|msvcrt|advapi32|shell32|ole32|dwmapi|ntdll)\.dll$'
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z' | sort -u)
[ -n "$imports" ] || fail "no import table in sirelle.exe"
while read -r dll; do
    grep -Eq "$windows_dlls" <<<"$dll" || fail "sirelle.exe needs $dll, which Windows does not have"
done <<<"$imports"
for needed in kernel32.dll user32.dll gdi32.dll winmm.dll; do
    grep -qx "$needed" <<<"$imports" || fail "sirelle.exe does not import $needed"
done

# The version record (UTF-16 strings in the resources) and the icon.
strings -el "$exe" | grep -qx 'ProductName' || fail "no version record in sirelle.exe"
strings -el "$exe" | grep -qx 'Sirelle' || fail "the version record does not name Sirelle"
x86_64-w64-mingw32-objdump -h "$exe" | grep -q '\.rsrc' || fail "sirelle.exe has no resources"

readme=$game/README.txt
for words in 'Alt+Enter' 'Ctrl+Alt+V' 'Settings\S001' '%APPDATA%\Sirelle\Settings'; do
    grep -qF "$words" "$readme" || fail "README.txt does not mention $words"
done
grep -q $'\r$' "$readme" || fail "README.txt does not have Windows line ends"
echo "the zip holds the game, its data and its README"
