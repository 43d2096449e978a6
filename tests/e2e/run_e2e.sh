#!/usr/bin/env bash
# End to end on Linux: every module loads in the reference host, describes itself, answers global
# set-up, goes through every command with guarded records and renders a frame at 8 and 16 bits.
set -euo pipefail
: "${FXHOST:?}" "${PLUGINS:?}" "${SOURCE_DIR:?}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check NAME TEXT PATTERN
  if ! grep -qF -- "$3" <<<"$2"; then
    echo "FAIL $1: expected \"$3\""
    failures=$((failures + 1))
  fi
}
declare -A folders=([TervoWaterFall64]=Waterfall [TervoRays64]=Rays [TervoLensFlare64]=LensFlare
                    [TervoHiLight64]=HighLight [TervoVirur64]=Virur)
"$FXHOST" convert "$SOURCE_DIR/samples/sample_1920x1080.png" "$work/sample.pam"
for name in "${!folders[@]}"; do
  module="$PLUGINS/$name.AEX"
  info=$("$FXHOST" info "$module")
  check "$name info" "$info" "global set-up: result 0, version 0x100001, flags 0x06008454, flags2 8"
  check "$name info" "$info" "flags 0x06008454, flags2 8, match name \"Ruvudi ("
  check "$name info" "$info" "plug-in  $PLUGINS/"
  check "$name info" "$info" "effect   $PLUGINS/Kelvane\\${folders[$name]}\\"
  # Every module carries the 30 x 30 modulation texture, bitmap resource 999, whether or not its
  # row loads it: 900 texels, not all of one value.
  texture=$("$FXHOST" textures "$module" | sed -n 's/^texture 999 30x30: //p')
  [ "$(wc -w <<<"$texture")" -eq 900 ] && [ "$(tr ' ' '\n' <<<"$texture" | sort -u | wc -l)" -gt 1 ] \
    || { echo "FAIL $name: no texture 999 of 30 x 30 texels"; failures=$((failures + 1)); }
  # Every command in turn through guarded records, every definition read back.
  "$FXHOST" walk "$module" >"$work/walk" 2>&1 \
    || { echo "FAIL $name walk"; grep -E "FAULT|fxhost" "$work/walk"; failures=$((failures + 1)); }
  for depth in 8 16; do
    "$FXHOST" render "$module" --input "$SOURCE_DIR/samples/sample_1920x1080.png" --output "$work/$name-$depth.png" \
      --depth "$depth" 2>"$work/err" || { echo "FAIL $name render $depth"; cat "$work/err"; failures=$((failures + 1)); }
    if grep -q warning "$work/err"; then echo "FAIL $name: $(cat "$work/err")"; failures=$((failures + 1)); fi
  done
done
# An unknown parameter is refused with its name.
if out=$("$FXHOST" render "$PLUGINS/TervoRays64.AEX" --input "$work/sample.pam" --output "$work/x.pam" --set "No such=1" 2>&1); then
  echo "FAIL: an unknown parameter was accepted"; failures=$((failures + 1))
fi
check "unknown parameter" "${out:-}" "the module has no parameter \"No such\""
# Hostile command lines: each is refused with its message, or (the first) rendered, never a crash.
# Rows: expected exit status, the message, then the options after the module and input.
python3 -c "import sys; sys.stdout.buffer.write(b'P7\nWIDTH 16\nHEIGHT 8\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n' + bytes(512))" >"$work/small.pam"
while IFS='|' read -r status message options; do
  read -ra args <<<"$options"
  rc=0
  out=$("$FXHOST" render "$PLUGINS/TervoRays64.AEX" --input "$work/small.pam" "${args[@]}" 2>&1) || rc=$?
  [ "$rc" = "$status" ] || { echo "FAIL \"$options\": exit $rc, not $status: $out"; failures=$((failures + 1)); }
  check "$options" "$out" "$message"
done <<EOF_ROWS
0||--output $work/t.pam --time -2147483648 --time-step -1
1|frame 1 would be at time 2147483648, outside the host's 32-bit times|--output $work/t.pam --time 2147483647 --frames 2
1|--frames takes a whole number from -2147483648 to 2147483647, not 4294967297|--output $work/t.pam --frames 4294967297
1|--output takes one frame number such as %04d (and %% for a percent sign); "%s.pam" is not one|--output $work/y_%s.pam
1|--raw takes at most one frame number, not 2|--output $work/t.pam --raw $work/%d_%d.raw
EOF_ROWS
# Every shipped preset names only parameters its module declares (the reader skips unknown names
# without a word, so a misspelt name would quietly do nothing).
declare -A presets=([TervoWaterFall64]=Waterfall [TervoRays64]=Rays [TervoLensFlare64]=LensFlare
                    [TervoHiLight64]=HighLight [TervoVirur64]=Virur)
for name in "${!presets[@]}"; do
  names=$("$FXHOST" params "$PLUGINS/$name.AEX" | sed -n 's/^ *[0-9]* *[a-z]* *"\(.*\)".*/\1/p')
  for file in "$SOURCE_DIR/presets/Kelvane/${presets[$name]}"/*.txt; do
    while IFS=$'\t' read -r param _; do
      param=${param%$'\r'}
      [ -z "$param" ] && continue
      grep -qxF "$param" <<<"$names" || { echo "FAIL $file: no parameter \"$param\""; failures=$((failures + 1)); }
    done < <(tail -n +2 "$file")
  done
done
# Every shipped preset file and index file ends each line with CR LF (the reader loses the line
# after every line that ends with a lone LF), and every value of a preset is a plain decimal number
# ('.5' would read as 5) within what its parameter accepts, as the parameter list shows it.
for name in "${!presets[@]}"; do
  "$FXHOST" params "$PLUGINS/$name.AEX" >"$work/params-$name"
  python3 - "$work/params-$name" "$SOURCE_DIR/presets/Kelvane/${presets[$name]}" <<'PY' || failures=$((failures + 1))
import glob, os, re, sys
params = {}
for line in open(sys.argv[1]):
    m = re.match(r' *\d+ +(\w+) +"(.*?)" +(.*)', line)
    if not m:
        continue
    kind, pname, shown = m.groups()
    limits = re.match(r'-?[\d.]+ \[(-?[\d.]+)\.\.(-?[\d.]+)\]', shown)
    choices = re.search(r'\) of (\d+)', shown)
    if limits:
        params[pname.lower()] = (float(limits[1]), float(limits[2]), 1)
    elif choices:
        params[pname.lower()] = (1, int(choices[1]), 1)
    elif kind == "colour":
        params[pname.lower()] = (0, 255, 4)
    elif kind == "point":  # fractions of the layer, beyond its edges too
        params[pname.lower()] = (float("-inf"), float("inf"), 2)
    elif kind == "checkbox":
        params[pname.lower()] = (0, 1, 1)
    else:
        params[pname.lower()] = (float("-inf"), float("inf"), 1)
bad = 0
files = glob.glob(os.path.join(sys.argv[2], "*.txt")) + glob.glob(os.path.join(sys.argv[2], "*.prs"))
for path in sorted(files):
    data = open(path, "rb").read()
    if not data.endswith(b"\r\n") or data.count(b"\n") != data.count(b"\r\n"):
        print(f"FAIL {path}: a line does not end with CR LF")
        bad += 1
    if not path.endswith(".txt"):
        continue
    for line in data.decode("ascii").splitlines()[1:]:
        pname, _, values = line.partition("\t")
        lo, hi, count = params.get(pname.lower(), (0, 0, 0))
        numbers = values.split()
        ok = len(numbers) == count and all(re.fullmatch(r"-?\d+(\.\d+)?", v) and lo <= float(v) <= hi for v in numbers)
        if not ok:
            print(f"FAIL {path}: \"{line}\" is not {count} number(s) within {lo}..{hi}")
            bad += 1
sys.exit(1 if bad else 0)
PY
done
echo "end to end: $failures failures"
[ "$failures" -eq 0 ]
