#!/usr/bin/env bash
# The main job: builds the plug-ins and the reference host, then renders every finished effect
# onto the shipped sample frame into out/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset linux -DFX_BUILD_TESTS=OFF -DFX_BUILD_BENCH=OFF >/dev/null
cmake --build build/linux
mkdir -p out
host=build/linux/fxhost
plugins=build/linux/plugins
sample=samples/sample_1920x1080.png

# Effects whose render is built, with the frames to render.
finished=()

for module in "$plugins"/*.AEX; do
  "$host" info "$module" | head -3
done
if ((${#finished[@]} == 0)); then
  echo "No effect renders yet: the modules load and answer the host, and draw nothing."
fi
for entry in "${finished[@]}"; do
  name=${entry%%:*}
  frames=${entry##*:}
  for depth in 8 16; do
    "$host" render "$plugins/$name.AEX" --input "$sample" --output "out/${name}_${depth}bit_%03d.png" \
      --depth "$depth" --frames "$frames"
  done
done
echo "Pictures: $(pwd)/out/"
