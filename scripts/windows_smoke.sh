#!/usr/bin/env bash
# The Windows build under Wine: the Windows reference host loads each module, global set-up answers
# its version, flags and the folders of the module's Windows path, the textures read through GDI
# equal the Linux ones, a render equals the Linux render within one step per channel, every
# command in turn leaves the guard bytes after the host's records untouched, and a module unloaded
# without global set-down lets its process end cleanly.
# Needs build/linux (fxhost) and build/windows (fxhost.exe, unload_probe.exe).
set -euo pipefail
cd "$(dirname "$0")/.."
export WINEPREFIX=${WINEPREFIX:-$PWD/build/wineprefix} WINEDEBUG=-all
if [ ! -d "$WINEPREFIX" ]; then
  wineboot -i >/dev/null 2>&1 || true
  # No display here: the null graphics driver still gives GDI memory device contexts.
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
linux_host=build/linux/fxhost
win_host=build/windows/fxhost.exe
passed=0
failed=0
result() {
  if [ "$1" = ok ]; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAIL: $2"; fi
}
# compare_render MODULE DEPTH FRAMES [OPTIONS...]: the last frame from Windows and from Linux may
# differ by one step of the frame (two steps of a 16-bit picture file), where the C libraries'
# sine and cosine differ in their last bit.
compare_render() {
  local name=$1 depth=$2 frames=$3
  shift 3
  local last=$(printf '%02d' $((frames - 1)))
  wine "$win_host" render "build/windows/plugins/$name.AEX" --input "$work/sample.pam" --output "$work/win_%02d.pam" \
    --depth "$depth" --frames "$frames" "$@" >/dev/null 2>&1
  "$linux_host" render "build/linux/plugins/$name.AEX" --input "$work/sample.pam" --output "$work/linux_%02d.pam" \
    --depth "$depth" --frames "$frames" "$@"
  python3 tools/compare_pictures.py "$work/win_$last.pam" "$work/linux_$last.pam" $((depth / 8)) >/dev/null \
    && result ok || result fail "$name $depth-bit render $* differs between Windows and Linux"
}
declare -A folders=([TervoWaterFall64]=Waterfall [TervoRays64]=Rays [TervoLensFlare64]=LensFlare
                    [TervoHiLight64]=HighLight [TervoVirur64]=Virur)
winplugins='Z:'$(echo "$PWD/build/windows/plugins" | tr / '\\')
"$linux_host" convert samples/sample_1920x1080.png "$work/sample.pam"
for name in "${!folders[@]}"; do
  info=$(wine "$win_host" info "build/windows/plugins/$name.AEX" 2>/dev/null | tr -d '\r')
  grep -qF "global set-up: result 0, version 0x100001, flags 0x06008454, flags2 8" <<<"$info" \
    && result ok || result fail "$name global set-up under Wine"
  grep -qF "effect   $winplugins\\Kelvane\\${folders[$name]}\\" <<<"$info" \
    && result ok || result fail "$name folders under Wine: $(grep effect <<<"$info")"
  wine "$win_host" textures "build/windows/plugins/$name.AEX" 2>/dev/null | tr -d '\r' >"$work/tex-win"
  "$linux_host" textures "build/linux/plugins/$name.AEX" >"$work/tex-linux"
  cmp -s "$work/tex-win" "$work/tex-linux" && result ok || result fail "$name textures differ between GDI and Linux"
  # Resource 999, the modulation texture, is in every module's resource section, loaded or not.
  [ "$(sed -n 's/^texture 999 30x30: //p' "$work/tex-win" | wc -w)" -eq 900 ] \
    && result ok || result fail "$name carries no bitmap resource 999"
  # The threads and the C++ runtime are linked in: the module needs nothing but Windows' own DLLs.
  others=$(x86_64-w64-mingw32-objdump -p "build/windows/plugins/$name.AEX" | sed -n 's/^\s*DLL Name: //p' \
    | grep -viE '^(kernel32|user32|gdi32|shell32|comctl32|msvcrt)\.dll$' || true)
  [ -z "$others" ] && result ok || result fail "$name needs DLLs beyond the system's: $others"
  for depth in 8 16; do
    compare_render "$name" "$depth" 3
  done
  # Every command in turn with guard bytes after every record the host hands over (the host stops
  # at the first one damaged), each definition read back field by field: the Windows module gives
  # what the Linux one gives.
  wine "$win_host" walk "build/windows/plugins/$name.AEX" 2>"$work/walk-err" | tr -d '\r' >"$work/walk-win" \
    && "$linux_host" walk "build/linux/plugins/$name.AEX" >"$work/walk-linux" \
    && cmp -s "$work/walk-win" "$work/walk-linux" \
    && result ok \
    || result fail "$name walk under Wine: $(grep -E 'FAULT|fxhost' "$work/walk-win" "$work/walk-err" | head -3)"
done
# A host that unloads the module without global set-down and then ends: once and thirty times
# over, with one thread and with four; the process must end with status 0.
for name in "${!folders[@]}"; do
  for threads in 1 4; do
    for cycles in 1 30; do
      FX_THREADS=$threads wine build/windows/unload_probe.exe "build/windows/plugins/$name.AEX" "$cycles" >/dev/null 2>&1 \
        && result ok || result fail "$name unloaded without global set-down ($cycles cycles, $threads threads) under Wine"
    done
  done
done
# probe_growth THREADS MODULE ARGS...: the KiB the probe's process grew by from the second of 31
# cycles to the last ("none" when it did not run them all); THREADS "default" leaves FX_THREADS unset.
probe_growth() {
  local threads=$1 name=$2
  shift 2
  local environment=(env FX_THREADS="$threads")
  [ "$threads" = default ] && environment=(env -u FX_THREADS)
  "${environment[@]}" wine build/windows/unload_probe.exe "build/windows/plugins/$name.AEX" 31 "$@" 2>/dev/null \
    | tr -d '\r' | awk '{kib[NR] = $3} END {print NR == 31 ? kib[31] - kib[2] : "none"}'
}
# A host that goes on after such unloads gets back what the module held: 31 cycles of a full-HD
# frame (the emitter tracing its layer's contour; the highlights), one thread, so that the module
# really leaves at each unload; after the first cycle the process grows at most 0.5 MB a cycle.
for spec in "TervoWaterFall64 presets/Kelvane/Waterfall/contour_sparks.txt" "TervoHiLight64"; do
  set -- $spec
  growth=$(probe_growth 1 "$1" "$work/sample.pam" ${2:-})
  [ "$growth" != none ] && [ "$growth" -le $((29 * 512)) ] \
    && result ok || result fail "$1 grew the process by ${growth} KiB over 29 unloads without global set-down under Wine"
done
# It also gets back what the instances owned when the host drops the module without setting them
# down (a purge, a project that crashed), also right after a render it cancelled: their strips with
# the thumbnails, the emitter's particle array. A blank frame, one thread (more would keep the
# module loaded: its workers hold it); before, 0.12 to 1 MB a cycle stayed; now at most 48 KiB.
for name in "${!folders[@]}"; do
  for cancel in "" "--abort-after 0"; do
    growth=$(probe_growth 1 "$name" --setdown none $cancel)
    [ "$growth" != none ] && [ "$growth" -le $((29 * 48)) ] \
      && result ok || result fail "$name kept ${growth} KiB over 29 unloads of instances never set down${cancel:+, the render cancelled,} under Wine"
  done
done
# With both set-downs the module keeps nothing of the host's thread, which outlives every unload:
# the thread's colour table, random state and node pools, and the C++ runtime's reserve go at the
# unload. The full-HD frames above, one thread and the default; before, 0.14 to 0.25 MB a cycle
# stayed; now at most 32 KiB.
for spec in "TervoWaterFall64 presets/Kelvane/Waterfall/contour_sparks.txt" "TervoHiLight64"; do
  set -- $spec
  for threads in 1 default; do
    growth=$(probe_growth "$threads" "$1" "$work/sample.pam" ${2:-} --setdown both)
    [ "$growth" != none ] && [ "$growth" -le $((29 * 32)) ] \
      && result ok || result fail "$1 kept ${growth} KiB over 29 loads and unloads with both set-downs ($threads threads) under Wine"
  done
done
# The particle emitter over a sequence, with presets that reach the contour tracer, the layer's
# pixels and the hue shift.
for preset in contour_sparks rainbow_mix glitter_source; do
  for depth in 8 16; do
    compare_render TervoWaterFall64 "$depth" 10 --preset "presets/Kelvane/Waterfall/$preset.txt"
  done
done
# The kernels of every path of the table (the widest where the processor lacks one) give the
# pictures of the reference loops on Windows, byte for byte, at both depths: the emitter under each
# final mix, and the flare's looks made of sprites.
same_on_every_path() {
  local label=$1 name=$2 depth=$3 frames=$4
  shift 4
  local last=$(printf '%02d' $((frames - 1))) same=yes
  rm -f "$work"/path-*.pam
  for path in reference scalar sse2 avx2; do
    FX_VECTOR_PATH=$path wine "$win_host" render "build/windows/plugins/$name.AEX" --input "$work/sample.pam" \
      --output "$work/path-$path-%02d.pam" --depth "$depth" --frames "$frames" "$@" >/dev/null 2>&1
    cmp -s "$work/path-reference-$last.pam" "$work/path-$path-$last.pam" || same=no
  done
  [ "$same" = yes ] && result ok || result fail "$label at $depth bits differs between the paths under Windows"
}
declare -A mixes=([four_point]=Normal [blics_rings]=Add [glitter_source]=Replace)
for depth in 8 16; do
  for preset in "${!mixes[@]}"; do
    same_on_every_path "$preset" TervoWaterFall64 "$depth" 3 --preset "presets/Kelvane/Waterfall/$preset.txt" \
      --set "Mix with original=${mixes[$preset]}"
  done
  for preset in spot_sprites romb_sprites; do
    same_on_every_path "$preset" TervoLensFlare64 "$depth" 1 --preset "presets/Kelvane/LensFlare/$preset.txt"
  done
done
# A mask handed through the path suites, inverted, and a render at reduced resolution: the Windows
# modules read the host's path and input records as the Linux ones do.
printf 'path 1 inverted\n660 390 660 390 660 390\n1260 390 1260 390 1260 390\n1260 690 1260 690 1260 690\n' >"$work/masks.txt"
compare_render TervoRays64 8 1 --mask "$work/masks.txt" --set Path=1 --set Orientation=Perpendicularly --downsample 1
compare_render TervoWaterFall64 8 10 --mask "$work/masks.txt" --set Path=1
compare_render TervoLensFlare64 16 1 --downsample 2
# The effect panel: presets read from the Windows plug-in folder, bitmaps through GDI, a click.
wine "$win_host" panel build/windows/plugins/TervoWaterFall64.AEX --output "$work/panel-win.pam" --click 30,160 >/dev/null 2>&1
"$linux_host" panel build/linux/plugins/TervoWaterFall64.AEX --output "$work/panel-linux.pam" --click 30,160
python3 tools/compare_pictures.py "$work/panel-win.pam" "$work/panel-linux.pam" 0 >/dev/null \
  && result ok || result fail "the particle emitter's panel differs between Windows and Linux"
# The About dialog on a virtual display: pictured while open (its face, the blue link, the
# skinned button), then closed with its Close button; the command answers 0.
about_prefix=${WINEPREFIX}-x11
if [ ! -d "$about_prefix" ]; then
  WINEPREFIX=$about_prefix xvfb-run -a wineboot -i >/dev/null 2>&1 || true
fi
about=$(WINEPREFIX=$about_prefix xvfb-run -a -s "-screen 0 1024x768x24" \
  wine "$win_host" about build/windows/plugins/TervoRays64.AEX --output "$work/about.pam" 2>/dev/null | tr -d '\r')
python3 - "$work/about.pam" <<'PY' && grep -q "about: result 0" <<<"$about" && result ok || result fail "the About dialog"
import sys
data = open(sys.argv[1], "rb").read()
body = data[data.index(b"ENDHDR\n") + 7:]
pixels = [tuple(body[i:i + 3]) for i in range(0, len(body), 4)]
face = pixels.count((232, 232, 232))
link = pixels.count((0, 0, 255))
sys.exit(0 if face > 10000 and link > 20 else 1)
PY
# The platform's warning box ("Low memory!") on the same display: its caption, the warning icon
# and one OK button, which closes it.
box=$(WINEPREFIX=$about_prefix xvfb-run -a -s "-screen 0 1024x768x24" \
  wine build/windows/tests/wine/warning_box_test.exe 2>/dev/null | tr -d '\r') \
  && result ok || result fail "$box"
echo "windows smoke: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
