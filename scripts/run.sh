#!/usr/bin/env bash
# The main job: builds the plug-ins and the reference host, then renders every finished effect
# onto the shipped sample frame into out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake --preset linux -DFX_BUILD_TESTS=OFF -DFX_BUILD_BENCH=OFF >/dev/null
cmake --build build/linux
mkdir -p out
host=build/linux/fxhost
plugins=build/linux/plugins
sample=samples/sample_1920x1080.png

# Effects whose render is built, with the frames to render.
finished=("TervoWaterFall64:48" "TervoRays64:3" "TervoLensFlare64:1" "TervoHiLight64:1" "TervoVirur64:1")

for module in "$plugins"/*.AEX; do
  "$host" info "$module" | grep -E "^module|global set-up"
done
for entry in "${finished[@]}"; do
  name=${entry%%:*}
  frames=${entry##*:}
  for depth in 8 16; do
    "$host" render "$plugins/$name.AEX" --input "$sample" --output "out/${name}_${depth}bit_%03d.png" \
      --depth "$depth" --frames "$frames" --set "Mix with original=Normal"
  done
done
# A few shipped presets of the particle emitter, and its effect panel.
for preset in fountain contour_sparks rainbow_mix; do
  "$host" render "$plugins/TervoWaterFall64.AEX" --input "$sample" --output "out/TervoWaterFall64_${preset}_%03d.png" \
    --frames 48 --preset "presets/Kelvane/Waterfall/$preset.txt" --set "Mix with original=Normal"
done
"$host" panel "$plugins/TervoWaterFall64.AEX" --output out/TervoWaterFall64_panel.png
echo "Pictures: $(pwd)/out/"
