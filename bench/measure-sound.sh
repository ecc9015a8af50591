#!/usr/bin/env bash
# Measures the sound effects of the built game as a listener hears them:
# a private PulseAudio with a null sink, the game under Xvfb (music off,
# sounds on) playing putts, the sink's monitor
# recorded with parec. The game writes the CLOCK_MONOTONIC time of each
# effect it plays to the file named by VIRA_SOUND_LOG; bench/sound_onsets.py
# finds each effect in the recording and prints, per effect, the delay from
# its event to its onset and the length heard against the file's.
#
#   bench/measure-sound.sh [-d DISPLAY_NUMBER] [-g GAME_EXECUTABLE] [-m MINUTES] [-o OUT_DIR]
#
# Without -m it plays a scripted round (about five minutes) on a course of
# its own, one hole for each kind of effect (cup, over the cup, rock, pond,
# sand, out of bounds, kicker, spinner, gopher; walls, putts and the score
# banners come with them), finding the ball on the screen and aiming each
# putt; with -m it putts again and again on the standard course for that
# many minutes (the long run). OUT_DIR keeps the recording, the event log
# and the report (default: a temporary folder, removed at the end). Run it on
# an otherwise idle machine: the report names each failed play that fell in
# a hold-up of the sound server or the machine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
display=94
game=$here/../build/bin/QuillmereRiraVira
minutes=0
out=
while getopts "d:g:m:o:" opt; do
  case $opt in
    d) display=$OPTARG ;;
    g) game=$OPTARG ;;
    m) minutes=$OPTARG ;;
    o) out=$OPTARG ;;
    *) sed -n '2,20p' "$0" >&2; exit 2 ;;
  esac
done
game=$(readlink -f "$game")
[ -x "$game" ] || { echo "no game at $game" >&2; exit 1; }

need=()
command -v pulseaudio >/dev/null || need+=(pulseaudio)
command -v parec >/dev/null || need+=(pulseaudio-utils)
command -v xdotool >/dev/null || need+=(xdotool)
/usr/bin/python3 -c "import numpy" 2>/dev/null || need+=(python3-numpy)
if [ ${#need[@]} -gt 0 ]; then
  [ "$(id -u)" = 0 ] || { echo "missing: ${need[*]} (run as root to install them)" >&2; exit 1; }
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" >/dev/null
fi

exec /usr/bin/python3 "$here/sound_onsets.py" --display "$display" --game "$game" --minutes "$minutes" ${out:+--out "$out"}
