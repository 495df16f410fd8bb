#!/bin/sh
# How a whole run's time splits: powers (the scalar power and the batch
# kernels), number formatting, writing (the kernel and the C library's
# output), the rest. Samples one run of condotto-run with perf and sorts the
# samples by symbol.
#
#   bench/time_split.sh build/bin/condotto-run scalar [condotto-run options]
#   bench/time_split.sh build/bin/condotto-run avx512 --lunghezza 18000
set -eu
run=$(realpath "$1")
kernel=$2
shift 2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
perf record -q -F 20000 -o perf.data env CONDOTTO_KERNEL="$kernel" "$run" "$@" >/dev/null 2>&1
perf report -i perf.data --no-children --sort dso,symbol --percent-limit 0 2>/dev/null | grep '%' | grep -v '^#' |
    awk -v kernel="$kernel" '
{ pct = $1; sub("%", "", pct)
  if ($0 ~ /\[k\]/) writing += pct
  else if ($0 ~ /power|Pow|Batch|scalarLane/) powers += pct
  else if ($0 ~ /writeFixed|writeSnapshot|writeScientific|format|Format|to_chars/) formatting += pct
  else if ($0 ~ /libc|write|memcpy|memmove|flush/) writing += pct
  else rest += pct }
END { printf "%s: powers %.1f%%  formatting %.1f%%  writing %.1f%%  rest %.1f%%\n", kernel, powers, formatting, writing, rest }'
