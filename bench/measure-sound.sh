#!/usr/bin/env bash
# Measures the sound of the built game as a listener hears it: a private
# PulseAudio with a null sink (suspended after 1 s without streams), the game
# under Xvfb, the sink's monitor recorded with parec. The game writes the
# CLOCK_MONOTONIC time of each effect it plays to the file named by
# VIRA_SOUND_LOG; bench/sound_onsets.py finds each effect in the recording.
#
#   bench/measure-sound.sh [-d DISPLAY_NUMBER] [-g GAME_EXECUTABLE] [-o OUT_DIR]
#                          [-p PARTS] [-m MINUTES] [-s SECONDS] [-n COUNT]
#
# PARTS (comma-separated, default all, in this order; each with a game and
# a sound server of its own). "Loaded" means stress-ng with twice as many CPU
# hogs as the machine has cores; the plain client is pacat with a 200 ms
# buffer looping the hub's track (Music/mOpen.mp3 decoded with ffmpeg, its
# near-silent ends taken off as the game does):
#   play     a scripted round (about five minutes) on a course of its own, one
#            hole for each kind of effect, finding the ball on the screen and
#            aiming each putt; per effect, its delay from its event and the
#            length heard against its file's. With -m it putts again and
#            again on the standard course for that many minutes (the long run).
#   idle     CPU (% of a core) and wake-ups (context switches a second, all
#            threads) of the game and of the sound server over SECONDS
#            (default 20) in five states: hub and hole at rest, each with
#            Sounds on and off (music off), and the defaults (Sounds and
#            music on) at the hub; the sink's state and the load average.
#   first    COUNT putts (default 24) of the scripted round, each after 5 s of
#            silence: the delay of the first effect after the silence (min,
#            median, max) beside the other effects' of the same play.
#   restart  the sound server stopped during a round and started again on the
#            same socket; then the game started 10 s before the server: the
#            time from the server answering to the first effect heard, with
#            a short putt every two seconds or so (30 s at most).
#   seam     the hub's music (Music/mOpen.mp3 beside the game, decoded with
#            ffmpeg) recorded for three loops: the silence at each
#            loop seam against the file's own.
#   load     the hub's music (Sounds off) into one null sink and the plain
#            client into another of the same server, both recorded, on a
#            loaded machine for SECONDS (default 60): the % of the time each
#            is silent (runs of |sample| < 1e-4, about -80 dBFS, lasting 5 ms
#            or longer), how many such gaps and the longest; the game's late
#            top-ups of its stream ("# feed gap" lines of its sound log).
#   cost     CPU and wake-ups as in idle over SECONDS (default 20): the sound
#            server with no stream; the game at the hub, Sounds and music on,
#            and its server; the plain client and its server.
#   memory   the game's VmRSS (and VmHWM) at the hub with music off and on,
#            on a hole with Sounds and music on and with both off; then the
#            music switched off and on 50 times at the hub (Game > Background
#            Music; each switch on starts the track anew, each checked in the
#            recording): VmRSS after each change, the growth from 1 to 50.
#   freeze   the sound server stopped (SIGSTOP) before the game starts and
#            on a hole, Music on (at 25 of 100, so that the effects stand
#            out from it): whether the window answers (the Game menu,
#            clicked about once a second for 10 s, shows within 0.5 s), the
#            time from Ctrl+Q to the game's end with the server stopped, and
#            after it goes on (SIGCONT) whether the music and effects are heard.
#   cycles   COUNT short putts (default 1000, some 1.3 s each) on an open
#            hole on a loaded machine, each once the ball stands still, so
#            that the stream rests between them: each effect logged and
#            whether it was heard, those after 0.55 s of silence apart
#            (1,000 take some 21 minutes).
#   change   COUNT hole changes (default 8) with music on (Sounds off), the
#            turning cube between holes on (the default), then as many with
#            it off: per change, from the click on "Next Hole", the longest
#            silence of the music in the next 1.5 s, the first sound after
#            it, and the new track's first sound heard (the track found by
#            its opening); min, median, max.
#   hubstart the game started COUNT times (default 5), each as on its first
#            start (no preferences): from the hub's window showing (mapped)
#            to the music's first sound; min, median, max.
#   musicload a round with music on (Sounds off) on a loaded machine for
#            SECONDS (default 120): two short putts on each hole, the ball
#            holed, "Next Hole" (the cube on); the plain client into another
#            sink of the same server. In each recording the drop-outs
#            (silences as in load), 0.3 s after each "Next Hole" left out;
#            the game's "feed gap" lines, by the stream they name.
#   stall    the hub's music while the whole game is stopped (SIGSTOP) for
#            0.6, 1.2 and 1.8 s, as a machine too busy to run it holds it,
#            beside a low-latency client playing silence into the same sink
#            (as the effects' stream does in play): the longest silence
#            after each stop.
# The driver, bench/sound_bench.py, takes more: --hogs N (CPU hogs of load,
# cycles and musicload), --music-volume V (first with the music on under the
# effects).
# OUT_DIR/PART keeps each part's recordings, logs and report (default: a
# temporary folder, removed at the end); bench/sound_bench.py --analyse
# OUT_DIR/PART reads a kept play (first, change, hubstart) again. Run it on
# an otherwise idle machine: each part prints the load average as it starts
# and ends, the idle rows theirs, and the play report names each failed play
# that fell in a hold-up of the sound server or the machine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
display=94
game=$here/../build/bin/QuillmereRiraVira
minutes=0
out=
parts=play,idle,first,restart,seam,load,cost,memory,freeze,cycles,change,hubstart,musicload,stall
seconds=
count=
while getopts "d:g:m:o:p:s:n:" opt; do
  case $opt in
    d) display=$OPTARG ;;
    g) game=$OPTARG ;;
    m) minutes=$OPTARG ;;
    o) out=$OPTARG ;;
    p) parts=$OPTARG ;;
    s) seconds=$OPTARG ;;
    n) count=$OPTARG ;;
    *) sed -n '2,89p' "$0" >&2; exit 2 ;;
  esac
done
game=$(readlink -f "$game")
[ -x "$game" ] || { echo "no game at $game" >&2; exit 1; }

need=()
command -v pulseaudio >/dev/null || need+=(pulseaudio)
command -v parec >/dev/null || need+=(pulseaudio-utils)
command -v xdotool >/dev/null || need+=(xdotool)
command -v ffmpeg >/dev/null || need+=(ffmpeg)
command -v stress-ng >/dev/null || need+=(stress-ng)
/usr/bin/python3 -c "import numpy" 2>/dev/null || need+=(python3-numpy)
if [ ${#need[@]} -gt 0 ]; then
  [ "$(id -u)" = 0 ] || { echo "missing: ${need[*]} (run as root to install them)" >&2; exit 1; }
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" >/dev/null
fi

exec /usr/bin/python3 "$here/sound_bench.py" --parts "$parts" --display "$display" --game "$game" \
  --minutes "$minutes" ${seconds:+--seconds "$seconds"} \
  ${count:+--putts "$count" --cycles "$count" --hole-changes "$count" --starts "$count"} ${out:+--out "$out"}
