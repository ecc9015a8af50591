#!/usr/bin/env bash
# scripts/setup --test installs the sound servers the sound test plays
# through, and the next login starts the one the machine ran before: a server
# it installs while the other one's user units are enabled gets its own units
# disabled for all users. Driven against fake package and unit tools that act
# as Debian's do (installing a server enables its user units for all users).
#   tst_setup_sound_units.sh SETUP
set -uo pipefail
setup=${1:?usage: tst_setup_sound_units.sh SETUP}
. "$(dirname "$0")/checks.sh"

# The fakes keep their state in $FAKE_STATE: installed/<package> and
# enabled/<unit>.
fakes=$work/bin
mkdir -p "$fakes"
cat >"$fakes/id" <<'EOF'
#!/bin/sh
[ "$1" = -u ] && { echo 0; exit 0; }
exec /usr/bin/id "$@"
EOF
cat >"$fakes/dpkg-query" <<'EOF'
#!/bin/sh
for last; do :; done
[ -e "$FAKE_STATE/installed/$last" ] || exit 1
printf 'install ok installed'
EOF
cat >"$fakes/apt-get" <<'EOF'
#!/bin/sh
[ "$1" = update ] && exit 0
[ "$1" = install ] || exit 2
shift
for p; do
  case $p in -*) continue ;; esac
  : >"$FAKE_STATE/installed/$p"
  case $p in
    pulseaudio) : >"$FAKE_STATE/enabled/pulseaudio.socket"; : >"$FAKE_STATE/enabled/pulseaudio.service" ;;
    pipewire-pulse) : >"$FAKE_STATE/enabled/pipewire-pulse.socket"; : >"$FAKE_STATE/enabled/pipewire-pulse.service" ;;
  esac
done
EOF
cat >"$fakes/systemctl" <<'EOF'
#!/bin/sh
[ "$1" = --global ] || { echo "fake systemctl: only --global, got $*" >&2; exit 3; }
shift
[ "$1" = --quiet ] && shift
action=$1
shift
case $action in
  is-enabled)
    for unit; do [ -e "$FAKE_STATE/enabled/$unit" ] && exit 0; done
    exit 1 ;;
  disable)
    for unit; do rm -f "$FAKE_STATE/enabled/$unit"; done ;;
  *) exit 3 ;;
esac
EOF
chmod +x "$fakes"/*

everything_but_servers=(
  build-essential cmake pkg-config ninja-build qt6-base-dev qt6-base-dev-tools libqt6svg6
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev libpulse-dev libsndfile1-dev
  fonts-dejavu-core python3 libbenchmark-dev clang libclang-rt-14-dev xvfb xauth xdotool
  x11-apps imagemagick pulseaudio-utils pipewire wireplumber dbus)

# One machine: the servers installed before, the units enabled before, the
# units enabled after scripts/setup --test, and whether it says it disabled
# some.
check() {
  local name=$1 before=$2 enabled=$3 want=$4 says=$5
  local state=$work/$name
  mkdir -p "$state/installed" "$state/enabled"
  for p in "${everything_but_servers[@]}" $before; do : >"$state/installed/$p"; done
  for u in $enabled; do : >"$state/enabled/$u"; done
  if ! FAKE_STATE=$state PATH=$fakes:$PATH SUDO_USER='' "$setup" --test >"$state/said" 2>&1; then
    fail "$name: scripts/setup failed: $(cat "$state/said")"
    return
  fi
  local got
  got=$(cd "$state/enabled" && printf "%s\n" * | grep -vx "\*" | sort | tr '\n' ' ')
  [ "$got" = "$want" ] || fail "$name: units enabled after the set-up: '$got', want '$want'"
  for p in pulseaudio pipewire-pulse; do
    [ -e "$state/installed/$p" ] || fail "$name: $p is not installed"
  done
  if grep -q "systemctl --global disable" "$state/said"; then
    [ "$says" = says ] || fail "$name: the set-up says it disables units: $(cat "$state/said")"
  else
    [ "$says" = quiet ] || fail "$name: the set-up does not say which units it disables"
  fi
}
check pulseaudio_desktop pulseaudio 'pulseaudio.socket pulseaudio.service' \
  'pulseaudio.service pulseaudio.socket ' says
check pipewire_desktop pipewire-pulse 'pipewire-pulse.socket pipewire-pulse.service' \
  'pipewire-pulse.service pipewire-pulse.socket ' says
# The socket alone enabled starts the server all the same.
check pulseaudio_socket_only pulseaudio 'pulseaudio.socket' 'pulseaudio.socket ' says
# Installed but disabled: no server that the next login starts to keep.
check pulseaudio_disabled pulseaudio '' 'pipewire-pulse.service pipewire-pulse.socket ' quiet
# Neither server before: both as Debian installs them.
check no_server '' '' 'pipewire-pulse.service pipewire-pulse.socket pulseaudio.service pulseaudio.socket ' quiet
# Both there before: nothing installed, nothing changed.
check both_installed 'pulseaudio pipewire-pulse' 'pulseaudio.socket pulseaudio.service' \
  'pulseaudio.service pulseaudio.socket ' quiet

finish "scripts/setup: the sound units of every machine are as wanted"
