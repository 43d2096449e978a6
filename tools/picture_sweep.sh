#!/usr/bin/env bash
# Renders a broad sweep of pictures of every module and writes one checksum a picture, so that a
# change meant to keep every picture can be checked with a diff of two manifests:
#   tools/picture_sweep.sh BUILD_DIR OUT_DIR        (writes OUT_DIR/manifest.txt)
#   diff before/manifest.txt after/manifest.txt
# The sweep: every module's defaults and every shipped preset at 8 and 16 bits on the sample frame
# (several frames of the emitter and the rays), every popup choice of every module at 1/3
# resolution, "Mix with original" values, low quality, and layers of 1, 3 and odd sizes.
set -euo pipefail
build=${1:?build dir}
out=${2:?output dir}
jobs=${SWEEP_JOBS:-$(nproc)}
cd "$(dirname "$0")/.."
host="$build/fxhost"
plugins="$build/plugins"
sample=samples/sample_1920x1080.png
mkdir -p "$out/raw"
cmds="$out/commands.txt"
: >"$cmds"

frames_of() {
  case "$1" in TervoWaterFall64) echo 6 ;; TervoRays64) echo 3 ;; *) echo 1 ;; esac
}
folder_of() {
  case "$1" in
    TervoWaterFall64) echo Waterfall ;; TervoRays64) echo Rays ;; TervoLensFlare64) echo LensFlare ;;
    TervoHiLight64) echo HighLight ;; TervoVirur64) echo Virur ;;
  esac
}

# Small layers: 1 row, 3 rows, an odd size, written as PAM from a gradient with alpha.
python3 - "$out" <<'EOF'
import sys
out = sys.argv[1]
for (w, h) in [(37, 1), (41, 3), (53, 29), (1, 1)]:
    px = bytearray()
    for y in range(h):
        for x in range(w):
            px += bytes([(x * 7 + y * 13) % 256, (x * 29) % 256, (y * 31 + x) % 256, 255 if (x + y) % 5 else 0])
    hdr = f"P7\nWIDTH {w}\nHEIGHT {h}\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n".encode()
    open(f"{out}/layer_{w}x{h}.pam", "wb").write(hdr + px)
EOF

add() { # name, then fxhost render arguments
  local name=$1; shift
  local IFS=$'\x1f'
  printf '%s\n' "$name$IFS$*" >>"$cmds"
}

for path in "$plugins"/*.AEX; do
  module=$(basename "$path" .AEX)
  frames=$(frames_of "$module")
  for depth in 8 16; do
    add "$module.default.d$depth" --depth "$depth" --frames "$frames" --input "$sample"
    add "$module.normal.d$depth" --depth "$depth" --frames "$frames" --input "$sample" --set "Mix with original=2"
    for preset in presets/Kelvane/"$(folder_of "$module")"/*.txt; do
      add "$module.$(basename "$preset" .txt).d$depth" --depth "$depth" --frames "$frames" --input "$sample" --preset "$preset"
    done
  done
  add "$module.lowq" --quality lo --frames "$frames" --input "$sample"
  for layer in "$out"/layer_*.pam; do
    for depth in 8 16; do
      add "$module.$(basename "$layer" .pam).d$depth" --depth "$depth" --frames "$frames" --input "$layer"
    done
  done
  # Every popup choice, one at a time, at 1/3 resolution.
  "$host" info "$path" | sed -n 's/^ *[0-9]*  popup     "\([^"]*\)" .* of \([0-9]*\)$/\1\t\2/p' |
    while IFS=$'\t' read -r name count; do
      for ((k = 1; k <= count; k++)); do
        add "$module.popup.${name// /_}.$k" --downsample 3 --frames "$frames" --input "$sample" --set "$name=$k" \
          --set "Mix with original=2"
      done
    done
done

render_one() { # one line of the command list: the name, then the arguments, split by \x1f
  local args
  IFS=$'\x1f' read -r -a args <<<"$1"
  local name=${args[0]} module=${args[0]%%.*} dir="$OUT/raw/${args[0]}"
  mkdir -p "$dir"
  "$HOST" render "$PLUGINS/$module.AEX" --output "$dir/f%03d.pam" --raw "$dir/f%03d.raw" "${args[@]:1}" \
    >"$dir/log" 2>&1 || echo "status $?" >>"$dir/log"
  rm -f "$dir"/*.pam
}
export -f render_one
export HOST="$host" PLUGINS="$plugins" OUT="$out"
tr '\n' '\0' <"$cmds" | xargs -0 -P "$jobs" -n 1 bash -c 'render_one "$1"' _
(cd "$out/raw" && find . -type f \( -name '*.raw' -o -name log \) | sort | xargs sha256sum) >"$out/manifest.txt"
echo "$(grep -c '\.raw$' "$out/manifest.txt") frames, manifest $out/manifest.txt"
