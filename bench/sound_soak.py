#!/usr/bin/env python3
"""Kills and restarts the sound server under the running game, many times.

The game runs with its music on at full volume, on a sound server of this
script's own (PulseAudio, or PipeWire with WirePlumber and its PulseAudio
server, on one socket in a temporary folder, with a null sink whose monitor
is recorded). Each round waits a random moment (often a short one, so that
the game is caught connecting or opening its streams), kills the server and
starts one again on the same socket, PulseAudio or PipeWire at random, and
measures how long after the new server answers the game's music is heard
on it. The game must stay alive throughout.

    bench/sound_soak.py build/bin/QuillmereRiraVira [--rounds 200] [--pipewire 0.4] [--desktop]

Prints a line a round and, at the end, the rounds, how many brought the
sound back, and the shortest, median and longest wait. Exits non-zero when
the game died or the sound did not come back within --give-up seconds.
Needs pulseaudio, pipewire, wireplumber, pipewire-pulse, dbus-daemon,
pactl and parec (scripts/setup --test installs them).
"""
import argparse
import os
import random
import select
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import time

RATE = 48000
SINK = "quillmere"


class Servers:
    def __init__(self, folder):
        self.folder = folder
        self.socket = os.path.join(folder, "native")
        self.run = os.path.join(folder, "run")
        os.makedirs(self.run, mode=0o700, exist_ok=True)
        self.processes = []
        self.starts = 0
        self.desktop = False
        self.env = dict(os.environ,
                        HOME=folder, XDG_RUNTIME_DIR=self.run,
                        XDG_CONFIG_HOME=os.path.join(folder, "config"),
                        XDG_STATE_HOME=os.path.join(folder, "state"),
                        DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(self.run, "bus"),
                        PULSE_SERVER="unix:" + self.socket,
                        PULSE_CLIENTCONFIG=os.path.join(folder, "client.conf"),
                        PULSE_COOKIE=os.path.join(folder, "cookie"))
        with open(self.env["PULSE_CLIENTCONFIG"], "w") as f:
            f.write("autospawn = no\n")
        config = os.path.join(folder, "config", "pipewire")
        os.makedirs(os.path.join(config, "pipewire.conf.d"), exist_ok=True)
        os.makedirs(os.path.join(config, "pipewire-pulse.conf.d"), exist_ok=True)
        with open(os.path.join(config, "pipewire.conf.d", "sink.conf"), "w") as f:
            f.write('context.objects = [ { factory = adapter args = { factory.name = support.null-audio-sink '
                    'node.name = "%s" media.class = Audio/Sink audio.position = [ FL FR ] audio.rate = %d '
                    'monitor.channel-volumes = true } } ]\n' % (SINK, RATE))
        with open(os.path.join(config, "pipewire-pulse.conf.d", "socket.conf"), "w") as f:
            f.write('pulse.properties = { server.address = [ "unix:%s" ] }\n' % self.socket)

    def spawn(self, *command):
        log = open(os.path.join(self.folder, "%s-%d.log" % (os.path.basename(command[0]), self.starts)), "w")
        process = subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL, stderr=log,
                                   start_new_session=True)
        self.processes.append(process)
        return process

    def running(self):
        return self.processes and all(p.poll() is None for p in self.processes)

    def wait_for(self, done, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if done():
                return True
            if not self.running():
                return False
            time.sleep(0.02)
        return False

    def pactl(self, *arguments):
        try:
            return subprocess.run(("pactl",) + arguments, env=self.env, capture_output=True,
                                  timeout=10).stdout.decode(errors="replace")
        except subprocess.TimeoutExpired:
            return ""

    def start(self, kind):
        """Starts the server and returns once it answers with the sink as its default."""
        self.starts += 1
        for stale in (self.socket, os.path.join(self.run, "bus"), os.path.join(self.run, "pipewire-0")):
            if os.path.exists(stale):
                os.remove(stale)
        if kind == "PulseAudio":
            # As desktops start it, with every module of its default
            # configuration, or with only the module that restores volumes.
            modules = [] if self.desktop else ["-n", "-L", "module-stream-restore"]
            self.spawn("pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
                       "--use-pid-file=no", "--realtime=no", "--high-priority=no", *modules,
                       "-L", "module-null-sink sink_name=%s rate=%d channels=2" % (SINK, RATE),
                       "-L", "module-native-protocol-unix auth-anonymous=1 socket=%s" % self.socket)
            if self.desktop and self.wait_for(lambda: "Server Name" in self.pactl("info"), 30):
                self.pactl("set-default-sink", SINK)
        else:
            bus = os.path.join(self.run, "bus")
            self.spawn("dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=unix:path=" + bus)
            if not self.wait_for(lambda: os.path.exists(bus), 10):
                return False
            self.spawn("pipewire")
            if not self.wait_for(lambda: os.path.exists(os.path.join(self.run, "pipewire-0")), 10):
                return False
            self.spawn("wireplumber")
            self.spawn("pipewire-pulse")
        return self.wait_for(lambda: ("Default Sink: " + SINK) in self.pactl("info"), 30)

    def kill(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.kill()
                process.wait()
        self.processes = []


def heard_within(servers, seconds):
    """Records the sink's monitor until a loud sample comes; the seconds it took, or None."""
    recorder = subprocess.Popen(["parec", "--device=%s.monitor" % SINK, "--format=s16le", "--rate=%d" % RATE,
                                 "--channels=2", "--latency-msec=20", "--raw"],
                                env=servers.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    start = time.monotonic()
    pending = b""
    try:
        while time.monotonic() - start < seconds:
            ready, _, _ = select.select([recorder.stdout], [], [], 0.05)
            if not ready:
                if recorder.poll() is not None:
                    return None
                continue
            pending += os.read(recorder.stdout.fileno(), 65536)
            whole = len(pending) - len(pending) % 4
            for (left, _right) in struct.iter_unpack("<hh", pending[:whole]):
                if abs(left) > 300:
                    return time.monotonic() - start
            pending = pending[whole:]
        return None
    finally:
        recorder.kill()
        recorder.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game")
    parser.add_argument("--rounds", type=int, default=200)
    parser.add_argument("--pipewire", type=float, default=0.4, help="the share of rounds that start PipeWire")
    parser.add_argument("--give-up", type=float, default=20.0, help="seconds to wait for the sound")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--desktop", action="store_true",
                        help="start PulseAudio with its whole default configuration, as desktops do")
    arguments = parser.parse_args()
    for tool in ("pulseaudio", "pipewire", "wireplumber", "pipewire-pulse", "dbus-daemon", "pactl", "parec"):
        if not shutil.which(tool):
            sys.exit("%s is not installed (scripts/setup --test installs it)" % tool)
    rng = random.Random(arguments.seed)

    folder = tempfile.mkdtemp(prefix="vira-soak-")
    servers = Servers(folder)
    servers.desktop = arguments.desktop
    settings = os.path.join(folder, "share", "QuillmereDeze")
    os.makedirs(settings)
    with open(os.path.join(settings, "Vira.ini"), "w") as f:
        f.write("[Options]\rUseMusic=1\rUseSounds=1\rBackgroundVolume=100\r")
    game_env = dict(servers.env, XDG_DATA_HOME=os.path.join(folder, "share"),
                    XDG_DOCUMENTS_DIR=os.path.join(folder, "documents"), QT_QPA_PLATFORM="offscreen")
    game_env.pop("VIRA_SILENT", None)

    if not servers.start("PulseAudio"):
        sys.exit("the first server did not start (logs in %s)" % folder)
    game_log = open(os.path.join(folder, "game.log"), "w")
    game = subprocess.Popen([os.path.abspath(arguments.game)], env=game_env, stdout=game_log, stderr=game_log,
                            cwd=os.path.dirname(os.path.abspath(arguments.game)))
    waits, failures = [], 0
    try:
        first = heard_within(servers, 30)
        if first is None:
            sys.exit("the game's music is not heard at the start (logs in %s)" % folder)
        for round_ in range(1, arguments.rounds + 1):
            # Often at once, to catch the game connecting or opening its streams.
            time.sleep(rng.choice([rng.uniform(0, 0.3), rng.uniform(0, 0.3), rng.uniform(0.3, 4)]))
            kind = "PipeWire" if rng.random() < arguments.pipewire else "PulseAudio"
            servers.kill()
            if not servers.start(kind):
                print("round %d: %s did not start, tried again" % (round_, kind), flush=True)
                servers.kill()
                if not servers.start(kind):
                    sys.exit("%s did not start (logs in %s)" % (kind, folder))
            wait = heard_within(servers, arguments.give_up)
            alive = game.poll() is None
            print("round %d: %s, %s, %s" % (round_, kind, "game alive" if alive else "GAME DIED (%s)" % game.returncode,
                                            "back after %.0f ms" % (wait * 1000) if wait is not None else "NOT BACK"),
                  flush=True)
            if not alive:
                sys.exit("the game died; its output is in %s/game.log" % folder)
            if wait is None:
                failures += 1
            else:
                waits.append(wait)
    finally:
        if game.poll() is None:
            game.terminate()
            try:
                game.wait(10)
            except subprocess.TimeoutExpired:
                game.kill()
        servers.kill()
    print("rounds: %d, sound back: %d, not back: %d" % (arguments.rounds, len(waits), failures))
    if waits:
        print("wait for the sound (ms): min %.0f, median %.0f, max %.0f"
              % (min(waits) * 1000, statistics.median(waits) * 1000, max(waits) * 1000))
    shutil.rmtree(folder, ignore_errors=True) if failures == 0 else print("logs in", folder)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
