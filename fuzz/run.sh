#!/bin/bash
# Runs the fuzz targets of the sanitized build.
#
#   fuzz/run.sh [OPTIONS] [TARGET|all [SECONDS]]
#
# TARGET is archive, bmp, wav, settings, script or recording (every target when omitted
# or "all"); SECONDS is the fuzzing time per target (default 600). Each target
# starts from seeds made of the generated game data (fuzz/seeds.sh) and keeps
# its corpus in WORK/TARGET/corpus from one run to the next. A crash leaves
# its input in WORK/TARGET/artifacts and makes the run fail.
#
# Options:
#   --bin DIR      the fuzz targets (default: build/sanitized/fuzz, as ./test builds them)
#   --tools DIR    sirelle-pack and sirelle-sim for the seeds (default: build)
#   --data DIR     the folder holding Data/D001 (default: build/data)
#   --seeds DIR    seeds already made by fuzz/seeds.sh (default: made afresh in WORK/seeds)
#   --work DIR     corpora and crash inputs (default: build/fuzz-work)
#   --fresh        start every corpus empty (only the seeds)
#   --regressions  only run each target once over fuzz/regressions/TARGET/*
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
bin=$root/build/sanitized/fuzz
tools=$root/build
data=$root/build/data
seeds=
work=$root/build/fuzz-work
fresh=0
regressions=0
all_targets=(archive bmp wav settings script recording soundfont)

usage() {
  sed -n '2,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//' >&2
  exit 2
}

while [ $# -gt 0 ]; do
  case $1 in
  --bin) bin=$2; shift 2 ;;
  --tools) tools=$2; shift 2 ;;
  --data) data=$2; shift 2 ;;
  --seeds) seeds=$2; shift 2 ;;
  --work) work=$2; shift 2 ;;
  --fresh) fresh=1; shift ;;
  --regressions) regressions=1; shift ;;
  -h | --help) usage ;;
  -*) echo "$0: unknown option $1" >&2; usage ;;
  *) break ;;
  esac
done
[ $# -le 2 ] || usage
targets=("${all_targets[@]}")
if [ $# -ge 1 ] && [ "$1" != all ]; then
  name=${1#fuzz_}
  case " ${all_targets[*]} " in
  *" $name "*) targets=("$name") ;;
  *) echo "$0: unknown target $1 (${all_targets[*]})" >&2; exit 2 ;;
  esac
fi
seconds=${2:-600}
if ! [[ $seconds =~ ^[1-9][0-9]*$ ]]; then
  echo "$0: SECONDS must be a whole number" >&2
  exit 2
fi

for t in "${targets[@]}"; do
  [ -x "$bin/fuzz_$t" ] || { echo "$0: no fuzz target $bin/fuzz_$t (build the sanitized twin)" >&2; exit 1; }
done

# The targets that need files make them in a folder of their own under
# TMPDIR and remove it on exit; one that crashes leaves it here.
export TMPDIR=$work/tmp
mkdir -p "$TMPDIR"

# Each input is small; a run of one taking seconds is a hang, and the
# settings target's game is the largest user of memory.
common=(-timeout=10 -rss_limit_mb=2048)

if [ "$regressions" = 1 ]; then
  status=0
  for t in "${targets[@]}"; do
    inputs=("$here/regressions/$t"/*)
    if [ ! -e "${inputs[0]}" ]; then
      echo "fuzz_$t: no regression inputs"
      continue
    fi
    echo "fuzz_$t: ${#inputs[@]} regression inputs"
    "$bin/fuzz_$t" "${common[@]}" "${inputs[@]}" || status=1
  done
  exit $status
fi

if [ -z "$seeds" ]; then
  seeds=$work/seeds
  "$here/seeds.sh" "$tools/sirelle-pack" "$tools/sirelle-sim" "$data" "$seeds"
fi

status=0
for t in "${targets[@]}"; do
  corpus=$work/$t/corpus
  artifacts=$work/$t/artifacts
  [ "$fresh" = 1 ] && rm -rf "$corpus"
  mkdir -p "$corpus" "$artifacts"
  echo "fuzz_$t: $seconds s, corpus $corpus"
  # New inputs go to the first folder; the seeds and the inputs of fixed
  # faults are only read.
  folders=("$corpus")
  for extra in "$seeds/$t" "$here/regressions/$t"; do
    [ -d "$extra" ] && folders+=("$extra")
  done
  if ! "$bin/fuzz_$t" "${common[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "${folders[@]}"; then
    echo "fuzz_$t: FAILED; the input is in $artifacts (reproduce: $bin/fuzz_$t FILE)" >&2
    status=1
  fi
done
exit $status
