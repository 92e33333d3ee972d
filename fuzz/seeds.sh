#!/bin/bash
# Builds the fuzz targets' seed inputs from the game's generated data (which
# is never committed), small where the real files are large.
#
#   fuzz/seeds.sh PACK SIM DATA_DIR OUT_DIR
#
# PACK and SIM are sirelle-pack and sirelle-sim; DATA_DIR holds Data/D001.
# Writes OUT_DIR/{archive,bmp,wav,settings,script,recording,soundfont}/.
set -euo pipefail
if [ $# -ne 4 ]; then
  echo "usage: $0 PACK SIM DATA_DIR OUT_DIR" >&2
  exit 2
fi
pack=$1 sim=$2 data=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
archive=$data/Data/D001
[ -f "$archive" ] || { echo "$0: no game data at $archive" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"/{archive,bmp,wav,settings,script,recording,soundfont,work}
work=$out/work

# Writes the 32-bit little-endian value $2 into file $1 at byte $3.
put32() {
  printf '%b' "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($2 & 255)) $((($2 >> 8) & 255)) \
    $((($2 >> 16) & 255)) $((($2 >> 24) & 255)))" |
    dd of="$1" bs=1 seek="$3" conv=notrunc status=none
}

# Sounds: the game's own effects are small enough as they are.
for name in A001 A002 A009; do "$pack" extract "$archive" "$name" "$out/wav/$name"; done

# Pictures: the real sheets' headers, shrunk to a few pixels (width, height,
# image size and file size rewritten, the first pixels kept).
# shrink SOURCE OUT WIDTH HEIGHT BYTES_PER_PIXEL
shrink() {
  local height=$(($4 < 0 ? -$4 : $4))
  local rows=$(((($3 * $5) + 3) / 4 * 4 * height))
  head -c $((54 + rows)) "$1" > "$2"
  put32 "$2" $((54 + rows)) 2
  put32 "$2" "$3" 18
  put32 "$2" $(($4 & 0xFFFFFFFF)) 22
  put32 "$2" "$rows" 34
}
"$pack" extract "$archive" B001 "$work/B001"
"$pack" extract "$archive" B006 "$work/B006"
shrink "$work/B001" "$out/bmp/b001-4x3" 4 3 3
shrink "$work/B006" "$out/bmp/b006-5x2" 5 2 3   # rows padded
shrink "$work/B001" "$out/bmp/b001-topdown" 3 -2 3
cp "$out/bmp/b001-4x3" "$out/bmp/b001-16bit"
printf '\x10\x00' | dd of="$out/bmp/b001-16bit" bs=1 seek=28 conv=notrunc status=none
put32 "$out/bmp/b001-16bit" 24 34

# Archives: small ones in the game's format, from small entries.
"$pack" extract "$archive" C002 "$work/C002"
"$pack" create "$out/archive/small" A001="$out/wav/A001" B001="$out/bmp/b001-4x3" \
  C002="$work/C002"
"$pack" create "$out/archive/one" B006="$out/bmp/b006-5x2"
: > "$work/empty"
"$pack" create "$out/archive/empty-entry" C001="$work/empty" "0123456789012345678901234567890=$work/empty"

# Runner scripts: the benchmark scenarios, and one that uses every command.
cp "$here"/../bench/scenarios/*.sim "$out/script/"
cat > "$out/script/every-command.sim" <<'SIM'
set CurrentDifficulty 2   # comment
set settings.playerName Ann Bo
set settings.latest.0.shotSpeed 2.5
frames 3
move 10 20 held
down 1 2
up -3 +4
dbl 5 6
rdown 7 8
leave
key Alt+Enter
key ctrl+alt+v
actor FloaterTable 3 x=1.5 active=0
frames 0
dump -
shot out.png
close
SIM

# Settings: records saved by the runner, continued games set up in them
# (a level from 5 on, so the title's continue buttons work; a score that
# takes a place in the tables, so the name can be entered). After the
# 680-byte record: the byte choosing the way in and the menu button, then
# the glyphs of the name.
home=$work/home
mkdir -p "$home"
"$sim" --data "$data" --home "$home" --start title --frames 1 --script - > /dev/null <<'SIM'
set settings.difficulty 1
set settings.latest.1.levelNumber 12
set settings.latest.1.score 900000
set settings.latest.1.weapon 2
set settings.latest.1.shotsPerVolley 6
set settings.latest.1.shotSpeed 3.5
set settings.latest.1.attractCharges 1
set settings.best.1.levelNumber 27
set settings.best.1.score 12000
set settings.best.1.repelCharges 1
set settings.latest.0.levelNumber 8
SIM
record=$work/record
tail -c +3 "$home/Settings/S001" > "$record"
[ "$(wc -c < "$record")" -eq 680 ] || { echo "$0: the saved settings are not 680 bytes" >&2; exit 1; }
seed() { { cat "$record"; printf '%b' "$2"; } > "$out/settings/$1"; }
seed title-best '\x10'
seed title-latest '\x01'
seed latest-name '\x08Ana2e1'
seed latest-continue '\x0a'
seed best-quit '\x0c'
# A record from a game that never ran: the defaults only.
"$sim" --data "$data" --home "$work/fresh" --frames 1 > /dev/null
tail -c +3 "$work/fresh/Settings/S001" > "$out/settings/defaults"

# Recordings: a short session made here (the title, a game started, a few
# moves), and the recorded games the tests replay.
"$sim" --data "$data" --home "$work/rec" --record "$out/recording/short.rec" --script - \
    > /dev/null <<'SIM'
frames 3
move 426 283
frames 1
down 426 283
frames 1
up 426 283
frames 45
move 400 366
frames 1
down 400 366
frames 1
up 400 366
frames 60
move 200 200
frames 60
SIM
cp "$here"/../tests/recordings/*.rec "$out/recording/" 2>/dev/null || true

# Soundfonts: a small one of two presets (a piano split in two zones by
# key, a kit), three instruments and three samples, as General MIDI sets
# are laid out.
python3 - "$out/soundfont/small.sf2" <<'PY'
import struct, sys
def chunk(i, d): return i + struct.pack('<I', len(d)) + d
def name(n): return n.encode().ljust(20, b'\0')
zones = {'p': [[(0, 59, 0), (60, 127, 1)], [(35, 36, 2)]], 'i': [[(0, 127, 0)], [(0, 127, 1)], [(35, 36, 2)]]}
tables = {}
for kind, target, heads in (('p', 41, [(b'Piano', 0, 0), (b'Drums', 0, 128)]), ('i', 53, [b'Low', b'High', b'Kit'])):
    hdr, bag, gen, mod = b'', b'', b'', b''
    for n, zs in enumerate(zones[kind]):
        if kind == 'p':
            hdr += name(heads[n][0].decode()) + struct.pack('<HHHIII', heads[n][1], heads[n][2], len(bag) // 4, 0, 0, 0)
        else:
            hdr += name(heads[n].decode()) + struct.pack('<H', len(bag) // 4)
        for lo, hi, t in zs:
            bag += struct.pack('<HH', len(gen) // 4, len(mod) // 10)
            gen += struct.pack('<HBB', 43, lo, hi) + struct.pack('<HH', 51, 2) + struct.pack('<HH', target, t)
            mod += struct.pack('<HHhHH', 2, 48, 960, 0, 0)
    hdr += (name('EOP') + struct.pack('<HHHIII', 0, 0, len(bag) // 4, 0, 0, 0)) if kind == 'p' else (name('EOI') + struct.pack('<H', len(bag) // 4))
    bag += struct.pack('<HH', len(gen) // 4, len(mod) // 10)
    tables[kind] = (hdr, bag, mod + b'\0' * 10, gen + b'\0' * 4)
smpl, shdr = b'', b''
for s in range(3):
    start = len(smpl) // 2
    smpl += struct.pack('<8h', *[100 * s + i for i in range(8)]) + b'\0' * 92
    shdr += name('S%d' % s) + struct.pack('<IIIIIBbHH', start, start + 8, start + 2, start + 6, 22050, 60, 0, 0, 1)
shdr += name('EOS') + b'\0' * 26
p, i = tables['p'], tables['i']
pdta = b'pdta' + b''.join(chunk(k, v) for k, v in ((b'phdr', p[0]), (b'pbag', p[1]), (b'pmod', p[2]), (b'pgen', p[3]), (b'inst', i[0]), (b'ibag', i[1]), (b'imod', i[2]), (b'igen', i[3]), (b'shdr', shdr)))
body = b'sfbk' + chunk(b'LIST', b'INFO' + chunk(b'ifil', struct.pack('<HH', 2, 1))) + chunk(b'LIST', b'sdta' + chunk(b'smpl', smpl)) + chunk(b'LIST', pdta)
open(sys.argv[1], 'wb').write(chunk(b'RIFF', body))
PY

rm -rf "$work"
