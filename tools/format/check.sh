#!/usr/bin/env bash
# Fails, naming each file, when a C++ file under src/, tools/ or tests/
# differs from what clang-format makes of it (.clang-format). With --fix it
# formats them in place instead.
#   tools/format/check.sh [--fix] [CLANG_FORMAT]
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; shift; fi
tool=${1:-clang-format-14}
command -v "$tool" >/dev/null || { echo "format check: $tool is not installed (tools/deps.sh lists it)" >&2; exit 2; }
cd "$root" || exit 2
mapfile -t files < <(find src tools tests -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
if [ "$fix" -eq 1 ]; then
    "$tool" -i --style=file "${files[@]}"
    exit $?
fi
# One run over every file; each difference is reported as FILE:LINE:COL.
report=$("$tool" --style=file --dry-run --Werror "${files[@]}" 2>&1)
status=$?
mapfile -t bad < <(grep -oE '^[^:]+:[0-9]+:[0-9]+: (error|warning)' <<<"$report" | cut -d: -f1 | sort -u)
if [ "$status" -ne 0 ] || [ "${#bad[@]}" -gt 0 ]; then
    for file in "${bad[@]}"; do echo "not formatted: $file (tools/format/check.sh --fix)"; done
    [ "${#bad[@]}" -eq 0 ] && echo "$report"
    echo "format check: ${#bad[@]} of ${#files[@]} files differ from clang-format"
    exit 1
fi
echo "format check: ${#files[@]} files as clang-format makes them"
