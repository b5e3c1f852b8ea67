#!/usr/bin/env bash
# The tarvokin tool on the LV2 plug-in, against the same tool on the VST 2.4
# module:
#   check_tool.sh TOOL LV2_FOLDER
# - info names the plug-in by its URI and lists its 44 ports and 4 presets;
# - demo renders every take through the LV2 bundle exactly as through the
#   module (the audio data bit for bit; the headers hold a time stamp);
# - render with the transport options gives the same samples in both formats.
set -euo pipefail
tool=$1
export LV2_PATH=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The audio data of a WAV file: everything after its data chunk's header.
same_audio() {
  local a b
  a=$(LC_ALL=C grep -obUa data "$1" | head -n 1 | cut -d: -f1)
  b=$(LC_ALL=C grep -obUa data "$2" | head -n 1 | cut -d: -f1)
  cmp -s <(tail -c +$((a + 9)) "$1") <(tail -c +$((b + 9)) "$2")
}

info=$("$tool" info --plugin urn:tarvokin:gate)
grep -qx 'plugin         urn:tarvokin:gate' <<<"$info" || { echo "$info"; exit 1; }
grep -q '^ports          44$' <<<"$info" || { echo "$info"; exit 1; }
grep -q '^presets        4$' <<<"$info" || { echo "$info"; exit 1; }

"$tool" demo "$work/vst" >/dev/null
"$tool" demo "$work/lv2" --plugin "$2/Tarvokin.lv2" >/dev/null
for take in default probability triplets-legato mix; do
  same_audio "$work/vst/$take.wav" "$work/lv2/$take.wav" || { echo "demo $take differs"; exit 1; }
done

for options in "--tempo 133 --start-beat 3.3" "--stopped --block 100" \
  "--position-grid 1920 --position-jitter 6.5 --block 1024"; do
  # shellcheck disable=SC2086
  "$tool" render "$work/vst/dry.wav" "$work/vst.wav" $options --set Step=5 --set Duratio=0.5
  # shellcheck disable=SC2086
  "$tool" render "$work/vst/dry.wav" "$work/lv2.wav" $options --plugin urn:tarvokin:gate \
    --set step=5 --set duration=50
  same_audio "$work/vst.wav" "$work/lv2.wav" || { echo "render $options differs"; exit 1; }
done
echo "info, demo and render agree between the LV2 plug-in and the VST 2.4 module"
