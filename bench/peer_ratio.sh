#!/usr/bin/env bash
# The peer's replay benchmark and bench_render in a window, run in turn on the same cores, with
# the ratio of their frame rates pair by pair: the machine may be shared, so only runs made side
# by side compare. The peer (a 2D motocross game replaying its credits at 1280x720, frame cap off)
# comes with its own script, PEER_BENCH (default: ../shared/tools/peer/xmoto-bench.sh beside the
# repo); a pair takes about three minutes. Needs an X server ($DISPLAY) for Korvane's window and
# a release build.
#
#   bench/peer_ratio.sh [-n PAIRS] [-c CPUS] [-q QUALITY] [-s SCENES]
#     -n  pairs of runs (default 3)
#     -c  the cores both run on, as taskset takes them (default: all)
#     -q  Korvane's qualities, each run in every pair: Low, Medium, High or auto, as a list
#         (default auto)
#     -s  bench_render's scenes (default level1)
#
# Prints a line a pair and scene (each one's fps, Korvane's over the peer's) and the median ratio
# of each scene and quality.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
peer=${PEER_BENCH:-$repo/../shared/tools/peer/xmoto-bench.sh}
bench=$repo/build/release/bench_render
pairs=3 cpus="" quality=auto scenes=level1
while getopts "n:c:q:s:" option; do
  case $option in
    n) pairs=$OPTARG ;;
    c) cpus=$OPTARG ;;
    q) quality=$OPTARG ;;
    s) scenes=$OPTARG ;;
    *) sed -n '2,16p' "$0" >&2; exit 2 ;;
  esac
done
[ -x "$peer" ] || { echo "peer_ratio: no peer benchmark at $peer (set PEER_BENCH)" >&2; exit 1; }
[ -x "$bench" ] || { echo "peer_ratio: no $bench; run scripts/build release" >&2; exit 1; }
[ -n "${DISPLAY:-}" ] || { echo "peer_ratio: no X server (\$DISPLAY) for the window" >&2; exit 1; }

# The peer's files in a folder of this run's own, so two runs at once do not share them.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
pin=()
[ -n "$cpus" ] && pin=(taskset -c "$cpus")

peer_fps() {
  TMPDIR=$work "$peer" ${cpus:+"$cpus"} | sed -n 's/.*fps_from_mean=\([0-9.]*\).*/\1/p' | tail -1
}
korvane_fps() {  # one "scene@quality fps" line a scene and quality
  local each
  for each in ${quality//,/ }; do
    "${pin[@]}" "$bench" --scenes "$scenes" --paths window --quality "$each" --machine |
      sed -n "s/^render .* fps=\([0-9.]*\) .* scene=\([^ ]*\) .*/\2@$each \1/p"
  done
}

echo "pair  scene  peer fps  korvane fps  ratio (cores: ${cpus:-all}, quality $quality)"
results=$work/ratios
for pair in $(seq "$pairs"); do
  peer_run=$(peer_fps)
  while read -r scene fps; do
    ratio=$(awk -v a="$fps" -v b="$peer_run" 'BEGIN { printf "%.2f", a / b }')
    echo "$pair  $scene  $peer_run  $fps  $ratio"
    echo "$scene $ratio" >>"$results"
  done < <(korvane_fps)
done
sort -k1,1 -k2,2n "$results" | awk '
  { ratios[$1] = ratios[$1] " " $2; count[$1]++ }
  END { for (s in ratios) { n = split(substr(ratios[s], 2), r, " ");
        printf "%s: median ratio %.2f over %d pairs (%s)\n", s, (n % 2 ? r[(n + 1) / 2] : (r[n / 2] + r[n / 2 + 1]) / 2), n, substr(ratios[s], 2) } }'
