#!/usr/bin/env bash
# Peak resident size of a layer whose alpha changes every frame: eight one-pixel checkerboards
# (alpha alternating pixel by pixel), each with one pixel flipped at a place of its own, so that the
# emitter and the rays trace the layer's contour anew every frame. Prints the peak of one frame, of
# eight frames and their ratio, for each effect's contour look at one thread and at the default
# count; a module that keeps what a frame freed shows as a ratio above 1. Needs /usr/bin/time.
#   tools/mask_peak.sh BUILD_DIR [BUILD_DIR...]      (MASK_PEAK_SIZE=WxH, default 1920x1080;
#                                                      MASK_PEAK_RUNS=N takes the median of N runs)
set -euo pipefail
cd "$(dirname "$0")/.."
size=${MASK_PEAK_SIZE:-1920x1080}
runs=${MASK_PEAK_RUNS:-1}
layers=$(mktemp -d)
trap 'rm -rf "$layers"' EXIT

python3 - "$layers" "${size%x*}" "${size#*x}" <<'EOF'
import sys
out, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
header = f"P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n".encode()
pair = bytes([255, 255, 255, 255, 255, 255, 255, 0]) * (w // 2 + 1)
board = b"".join(pair[(y % 2) * 4:(y % 2) * 4 + 4 * w] for y in range(h))
for k in range(8):
    pixels = bytearray(board)
    x, y = (k * 211 + 97) % w, (k * 131 + 53) % h
    pixels[(y * w + x) * 4 + 3] ^= 255
    open(f"{out}/cb_{k}.pam", "wb").write(header + pixels)
EOF

# The peak resident KiB of one render, the median of $runs.
peak() {
  local build=$1 threads=$2 module=$3 preset=$4 frames=$5 i values=()
  for ((i = 0; i < runs; ++i)); do
    values+=("$(env ${threads:+FX_THREADS=$threads} /usr/bin/time -f %M "$build/fxhost" render \
      "$build/plugins/$module.AEX" --input "$layers/cb_%d.pam" --output "$layers/out_%d.pam" \
      --preset "$preset" --frames "$frames" 2>&1 >/dev/null | tail -n 1)")
  done
  printf '%s\n' "${values[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

printf '%-28s %-7s %-8s %10s %10s %6s\n' build effect threads "1 frame" "8 frames" ratio
for build in "$@"; do
  for look in emitter:TervoWaterFall64:Waterfall/contour_sparks rays:TervoRays64:Rays/contour_glow; do
    IFS=: read -r effect module preset <<<"$look"
    for threads in 1 ""; do
      one=$(peak "$build" "$threads" "$module" "presets/Kelvane/$preset.txt" 1)
      eight=$(peak "$build" "$threads" "$module" "presets/Kelvane/$preset.txt" 8)
      awk -v b="$build" -v e="$effect" -v t="${threads:-default}" -v one="$one" -v eight="$eight" \
        'BEGIN { printf "%-28s %-7s %-8s %10d %10d %6.3f\n", b, e, t, one, eight, eight / one }'
    done
  done
done
