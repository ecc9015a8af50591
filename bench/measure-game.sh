#!/usr/bin/env bash
# Measures the built game from the outside under Xvfb, sound off, no session
# bus, private HOME:
#   - resident memory at the hub and after a few putts on hole 1;
#   - CPU (% of one core) and wake-ups (context switches of all threads per
#     second) on hole 1 at rest;
#   - CPU (% of one core) during two seconds of a rolling ball;
#   - with -k N: start-up to the first window mapped, N alternating rounds of
#     the game and Kolf (each round starts each program twice and keeps the
#     second, warm, start), min and median of each and their ratio. The game
#     runs without a session bus; Kolf will not start without one, so it gets
#     a private bus started once before the rounds.
#
#   bench/measure-game.sh [-d DISPLAY_NUMBER] [-g GAME_EXECUTABLE] [-k ROUNDS]
#
# The frames presented per second of a roll are counted inside the game by
# bench_play (see bench/bench_play.cpp).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
display=22
game=$here/../build/bin/QuillmereRiraVira
rounds=0
while getopts "d:g:k:" opt; do
  case $opt in
    d) display=$OPTARG ;;
    g) game=$OPTARG ;;
    k) rounds=$OPTARG ;;
    *) sed -n '2,15p' "$0" >&2; exit 2 ;;
  esac
done
game=$(readlink -f "$game")
[ -x "$game" ] || { echo "no game at $game" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
game_pid=
bus_pid=
cleanup() {
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null && wait "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export DISPLAY=:$display
if ! xdpyinfo >/dev/null 2>&1; then
  Xvfb "$DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
fi
export HOME=$work/home XDG_RUNTIME_DIR=$work/run VIRA_SILENT=1 QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/ctxt_switches/ {s += $2} END {print s}'; }
rss_mb() { awk '/VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$1/status"; }
window_of() { # title part -> window id, waits up to 20 s
  for _ in $(seq 200); do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  echo "no window '$1'" >&2
  return 1
}
origin() { eval "$(xdotool getwindowgeometry --shell "$1")"; echo "$X $Y"; }
click() { read -r ox oy <<<"$(origin "$1")"; xdotool mousemove $((ox + $2)) $((oy + $3)) click 1; }
# Press at (x, y) of the game window, drag in four moves and release at (x + dx, y + dy).
putt() {
  read -r ox oy <<<"$(origin "$1")"
  xdotool mousemove $((ox + $2)) $((oy + $3)) mousedown 1
  for s in 1 2 3 4; do
    xdotool mousemove $((ox + $2 + $4 * s / 4)) $((oy + $3 + $5 * s / 4))
    sleep 0.05
  done
  xdotool mouseup 1
}

(cd "$(dirname "$game")" && exec "$game") >"$work/game.log" 2>&1 &
game_pid=$!
hub=$(window_of "The Quillmere")
sleep 2
echo "rss_hub_mb $(rss_mb $game_pid)"

click "$hub" 62 232        # Play Vira
party=$(window_of "Configure Vira Party")
sleep 1
click "$party" 412 411     # Play
round=$(window_of "Rira-Vira Course")
sleep 4

# Hole 1 at rest.
c0=$(cpu_ticks $game_pid); s0=$(switches $game_pid); t0=$(date +%s.%N)
sleep 10
c1=$(cpu_ticks $game_pid); s1=$(switches $game_pid); t1=$(date +%s.%N)
awk -v c=$((c1 - c0)) -v s=$((s1 - s0)) -v t0="$t0" -v t1="$t1" -v hz="$ticks" \
  'BEGIN {t = t1 - t0; printf "rest_cpu_percent %.2f\nrest_wakeups_per_s %.0f\n", 100 * c / hz / t, s / t}'

# A roll: the ball on its mat, pulled back down and left, so it runs up and
# right off the walls.
putt "$round" 48 207 -130 65
sleep 0.4
c0=$(cpu_ticks $game_pid); t0=$(date +%s.%N)
sleep 2
c1=$(cpu_ticks $game_pid); t1=$(date +%s.%N)
awk -v c=$((c1 - c0)) -v t0="$t0" -v t1="$t1" -v hz="$ticks" \
  'BEGIN {printf "roll_cpu_percent %.1f\n", 100 * c / hz / (t1 - t0)}'
sleep 4
import -window root "$work/after-roll.png" 2>/dev/null && cp "$work/after-roll.png" "${SHOT_DIR:-/tmp}/measure-after-roll.png" || true

# A few more putts: each presses at the tee; when the ball lies elsewhere the
# press does nothing (or passes the turn on), which is play too.
for drag in "60 40" "-80 30" "40 -70"; do
  set -- $drag
  putt "$round" 48 207 "$1" "$2"
  sleep 5
done
echo "rss_round_mb $(rss_mb $game_pid)"
kill $game_pid; wait $game_pid 2>/dev/null || true
game_pid=

if [ "$rounds" -gt 0 ]; then
  probe=$work/map_probe
  cc -O2 -o "$probe" "$here/map_probe.c" -lX11
  kolf=$(command -v kolf || command -v /usr/games/kolf || true)
  [ -n "$kolf" ] || { echo "kolf is not installed" >&2; exit 1; }
  read -r bus_address bus_pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -s -d' ')
  ours=() theirs=()
  for _ in $(seq "$rounds"); do
    (cd "$(dirname "$game")" && "$probe" 20 "$game" >/dev/null)
    ours+=("$(cd "$(dirname "$game")" && "$probe" 20 "$game")")
    DBUS_SESSION_BUS_ADDRESS=$bus_address "$probe" 30 "$kolf" >/dev/null 2>&1
    theirs+=("$(DBUS_SESSION_BUS_ADDRESS=$bus_address "$probe" 30 "$kolf" 2>/dev/null)")
  done
  stats() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.1f %.1f", v[1], m}'; }
  read -r our_min our_median <<<"$(stats "${ours[@]}")"
  read -r kolf_min kolf_median <<<"$(stats "${theirs[@]}")"
  echo "startup_ms game min $our_min median $our_median"
  echo "startup_ms kolf min $kolf_min median $kolf_median"
  awk -v a="$our_min" -v b="$kolf_min" -v c="$our_median" -v d="$kolf_median" \
    'BEGIN {printf "startup_ratio min %.2f median %.2f\n", a / b, c / d}'
fi
