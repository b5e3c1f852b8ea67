#!/usr/bin/env bash
# The built LV2 bundle as LV2's own tools see it:
#   check_bundle.sh validate BUNDLE   sord_validate with LV2's vocabulary in Turtle
#   check_bundle.sh listed BUNDLE     lv2ls lists it, lv2info shows every port
#   check_bundle.sh applies BUNDLE TOOL  lv2apply renders a file through it
#   check_bundle.sh alone BUNDLE      the DSP binary needs no window system
#   check_bundle.sh ui BUNDLE         the UI binary is the one that does, exports its
#                                     descriptor alone, and lv2info lists it as an X11 UI
set -euo pipefail
check=$1
bundle=$2
uri=urn:tarvokin:gate
export LV2_PATH="$(dirname "$bundle"):/usr/lib/lv2"

case $check in
validate)
  specs=()
  for spec in schemas core atom time units urid presets port-props ui parameters options \
    buf-size resize-port state data-access instance-access midi patch log worker port-groups \
    event uri-map morph dynmanifest; do
    specs+=(/usr/lib/lv2/"$spec".lv2/*.ttl)
  done
  report=$(sord_validate "${specs[@]}" "$bundle"/*.ttl 2>&1)
  echo "$report" | tail -n 1
  echo "$report" | grep -q "^Found 0 errors" || { echo "$report" | grep -B3 error | head -40; exit 1; }
  ;;
listed)
  lv2ls | grep -qx "$uri" || { echo "lv2ls does not list $uri"; exit 1; }
  info=$(lv2info "$uri")
  ports=$(echo "$info" | grep -c "^	Port [0-9]*:")
  echo "lv2info shows $ports ports"
  [[ $ports -eq 44 ]] || { echo "$info"; exit 1; }
  echo "$info" | grep -q "Class: *Gate Plugin" || { echo "not a gate plug-in"; exit 1; }
  ;;
applies)
  tool=$3
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  "$tool" demo "$work" >/dev/null
  lv2apply -i "$work/dry.wav" -o "$work/gated.wav" "$uri"
  # Stopped (lv2apply sends no position), every block runs the pattern from
  # beat 0: steps open and close, so the output is neither silent nor the input.
  [[ -s $work/gated.wav ]] || { echo "lv2apply wrote nothing"; exit 1; }
  cmp -s "$work/dry.wav" "$work/gated.wav" && { echo "output equals the input"; exit 1; }
  [[ $(od -An -v -tx1 -j 44 "$work/gated.wav" | tr -d ' \n0' | wc -c) -gt 0 ]] ||
    { echo "output is silent"; exit 1; }
  echo "lv2apply rendered $(stat -c %s "$work/gated.wav") bytes"
  ;;
alone)
  needed=$(readelf -d "$bundle"/tarvokin_dsp.so | grep NEEDED)
  echo "$needed"
  if echo "$needed" | grep -Eq "libX11|libcairo|libxcb"; then
    echo "the DSP binary links a window system"
    exit 1
  fi
  ;;
ui)
  binary="$bundle"/tarvokin_ui.so
  needed=$(readelf -d "$binary" | grep NEEDED)
  echo "$needed"
  for library in libX11 libcairo; do
    echo "$needed" | grep -q "$library" || { echo "the UI binary does not link $library"; exit 1; }
  done
  exported=$(nm -D --defined-only "$binary" | awk '{print $3}')
  [[ $exported == lv2ui_descriptor ]] || { echo "the UI binary exports: $exported"; exit 1; }
  uis=$(lv2info "$uri" | grep -A3 "^	UIs:")
  echo "$uis"
  echo "$uis" | grep -q "Class: *http://lv2plug.in/ns/extensions/ui#X11UI" ||
    { echo "lv2info lists no X11 UI"; exit 1; }
  echo "$uis" | grep -q "Binary: .*/tarvokin_ui.so" || { echo "lv2info lists no UI binary"; exit 1; }
  ;;
esac
