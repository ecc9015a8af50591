#!/usr/bin/env python3
"""Plays the game into a recorded PulseAudio null sink and reports, for each
sound effect, the delay from the game's event to the sound's onset in the
recording and the length heard against the file's. Started by
bench/measure-sound.sh; with --analyse DIR it reads a kept run again.

Time base: the game logs CLOCK_MONOTONIC (VIRA_SOUND_LOG). The recording is
read as parec delivers it and every block is stamped with the same clock
(time.monotonic) on arrival; as samples follow each other at the sink's rate
and no block arrives before it was recorded, a sample's time is the earliest
(arrival - samples before it) around it. So a delay is the time from the event
to the moment the sound server had mixed the sound's first sample. Reference
clicks written with pacat at logged times show what the method reads for a
sound that is on time (their first play also waits for pacat's pre-buffer).

Each effect is found by correlating the first 30 ms of its file with the
recording from 50 ms before its event to 3 s after; the length heard runs
from that onset to the first 10 ms that the file fills and the recording
leaves silent (a new play of the same sound may end it earlier: restarted)."""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import wave

import numpy as np

RATE = 44100
TEMPLATE_S = 0.030  # the start of each file looked for in the recording
SEARCH_BEFORE_S = 0.05
SEARCH_AFTER_S = 3.0
MIN_CORRELATION = 0.6


def read_wav(path):
    with wave.open(path, 'rb') as w:
        frames = w.readframes(w.getnframes())
        width, channels, rate = w.getsampwidth(), w.getnchannels(), w.getframerate()
    if width == 2:
        data = np.frombuffer(frames, dtype='<i2').astype(np.float64) / 32768.0
    elif width == 1:
        data = (np.frombuffer(frames, dtype=np.uint8).astype(np.float64) - 128.0) / 128.0
    else:
        raise ValueError(f'{path}: {width * 8}-bit samples')
    data = data.reshape(-1, channels).mean(axis=1)
    if rate != RATE:
        t_out = np.arange(int(len(data) * RATE / rate)) / RATE
        data = np.interp(t_out, np.arange(len(data)) / rate, data)
    return data


def audible_span(data, fraction=0.01):
    """First and last sample louder than fraction of the peak."""
    loud = np.nonzero(np.abs(data) > fraction * np.max(np.abs(data)))[0]
    return (int(loud[0]), int(loud[-1]) + 1) if len(loud) else (0, 0)


def find_onset(rec, template, lo, hi):
    """Best normalised correlation of template in rec[lo:hi + len]; (index, score)."""
    lo = max(lo, 0)
    hi = min(hi, len(rec) - len(template))
    if hi <= lo:
        return None, 0.0
    seg = rec[lo:hi + len(template)]
    n = len(seg) + len(template)
    size = 1 << (n - 1).bit_length()
    corr = np.fft.irfft(np.fft.rfft(seg, size) * np.conj(np.fft.rfft(template, size)), size)[:hi - lo]
    sq = np.concatenate(([0.0], np.cumsum(seg * seg)))
    energy = sq[len(template):len(template) + hi - lo] - sq[:hi - lo]
    score = corr / (np.sqrt(np.maximum(energy, 1e-12)) * np.linalg.norm(template))
    # The earliest place that matches about as well as the best one: a later
    # play of the same sound must not take an earlier one's place.
    top = float(np.max(score))
    good = np.nonzero(score >= max(MIN_CORRELATION, top - 0.1))[0]
    if not len(good):
        return lo + int(np.argmax(score)), top
    first = int(good[0])
    near = first + int(np.argmax(score[first:first + RATE // 200]))
    return lo + near, float(score[near])


def heard_length(rec, data, start, end_limit):
    """Seconds of the file heard from its onset at rec[start]: up to the first
    10 ms window that the file fills but the recording leaves (almost) silent."""
    win = RATE // 100
    first, last = audible_span(data)
    body = data[first:last]
    # Gain of this play (volume), from the start of the sound.
    n0 = min(len(body), int(0.02 * RATE))
    ref = rec[start:start + n0]
    gain = float(np.dot(ref, body[:len(ref)]) / max(np.dot(body[:len(ref)], body[:len(ref)]), 1e-12))
    gain = max(gain, 1e-3)
    for i in range(0, len(body), win):
        if start + i >= min(end_limit, len(rec)):
            return i / RATE
        want = gain * gain * float(np.mean(body[i:i + win] ** 2))
        if want < (gain * 0.01) ** 2:
            continue  # a quiet stretch of the file itself
        got = float(np.mean(rec[start + i:start + i + win] ** 2))
        if got < 0.1 * want:
            return i / RATE
    return len(body) / RATE


def analyse(run_dir, resources):
    rec = np.fromfile(os.path.join(run_dir, 'record.raw'), dtype='<i2').astype(np.float64) / 32768.0
    # Samples follow each other at the sink's rate, on the monotonic clock; a
    # block can arrive late (this reader was not scheduled) but never early.
    # So each sample is dated by the earliest (arrival - samples before it)
    # within five seconds around it.
    blocks = np.loadtxt(os.path.join(run_dir, 'record.times'), ndmin=2)
    ends, arrivals = blocks[:, 0], blocks[:, 1]
    offsets = arrivals - ends / RATE
    bins = (ends // RATE).astype(int)
    per_second = np.full(bins[-1] + 1, np.inf)
    np.minimum.at(per_second, bins, offsets)
    spread = np.array([per_second[max(0, i - 5):i + 6].min() for i in range(len(per_second))])

    def offset(sample):
        return float(spread[min(max(int(sample // RATE), 0), len(spread) - 1)])

    def sample_at(t):
        guess = int(np.interp(t, arrivals, ends))
        return int(round((t - offset(guess)) * RATE))

    def time_of(sample):
        return sample / RATE + offset(sample)

    events = []
    with open(os.path.join(run_dir, 'sound.log')) as f:
        for line in f:
            parts = line.rstrip('\n').split('\t')
            if len(parts) == 3:
                events.append((float(parts[0]), int(parts[1]), parts[2]))
    calib = []
    if os.path.exists(os.path.join(run_dir, 'click.log')):
        with open(os.path.join(run_dir, 'click.log')) as f:
            calib = [float(x) for x in f.read().split()]
    files = {}

    def sound(name):
        if name not in files:
            path = name if os.path.isabs(name) else os.path.join(resources, name)
            data = read_wav(path)
            first, last = audible_span(data)
            files[name] = (data, first, last)
        return files[name]

    rows = []
    last_onset = {}
    timeline = []
    # Each sound found is taken out of the recording before the next one is
    # looked for, so that two sounds starting together are both found.
    residual = rec.copy()
    for k, (t, volume, name) in enumerate(events):
        data, first, last = sound(name)
        template = data[first:first + int(TEMPLATE_S * RATE)]
        at = sample_at(t)
        lo = max(at - int(SEARCH_BEFORE_S * RATE), last_onset.get(name, -1) + int(0.02 * RATE))
        idx, score = find_onset(residual, template, lo, at + int(SEARCH_AFTER_S * RATE))
        if idx is None or score < MIN_CORRELATION or volume == 0:
            rows.append((name, t, None, None, (last - first) / RATE))
            continue
        last_onset[name] = idx
        timeline.append((idx, name))
        rows.append([name, t, time_of(idx) - t, idx, (last - first) / RATE])
        body = data[first:last]
        n = len(body)
        later = [sample_at(e[0]) for e in events[k + 1:] if e[2] == name]
        if later:
            n = max(0, min(n, later[0] - idx))  # a new play restarts it
        n = min(n, len(residual) - idx)
        head = min(n, int(0.02 * RATE))
        if head > 0:
            gain = float(np.dot(residual[idx:idx + head], body[:head]) / max(np.dot(body[:head], body[:head]), 1e-12))
            residual[idx:idx + n] -= gain * body[:n]
    # Lengths: a later play of the same sound may cut an earlier one short.
    for row in rows:
        if row[3] is None:
            continue
        name, idx = row[0], row[3]
        later = [i for i, n in timeline if n == name and i > idx]
        limit = min(later) if later else len(rec)
        data, first, last = sound(name)
        heard = heard_length(rec, data, idx, limit)
        restarted = bool(later) and idx + (last - first) > limit and heard >= (limit - idx) / RATE - 0.011
        row.append(heard)
        row.append(restarted)

    out = []
    out.append(f'events {len(events)}  recording {len(rec) / RATE:.1f} s')
    if calib:
        delays = []
        click = np.zeros(int(0.01 * RATE))
        click[:] = np.sin(np.arange(len(click)) * 2 * np.pi * 1000 / RATE)
        for tc in calib:
            at = sample_at(tc)
            idx, score = find_onset(rec, click, at - int(0.05 * RATE), at + int(1.0 * RATE))
            if idx is not None and score > MIN_CORRELATION:
                delays.append((time_of(idx) - tc) * 1000)
        if delays:
            out.append(f'reference click (pacat 5 ms): delay ms min {min(delays):.0f} median {np.median(delays):.0f} '
                       f'max {max(delays):.0f} over {len(delays)}')
    out.append(f'{"effect":<18}{"plays":>6}{"heard":>6}{"delay ms min/med/max":>24}{"length ms heard min/med vs file":>34}{"whole":>8}')
    lost = 0
    for name in sorted({r[0] for r in rows}):
        mine = [r for r in rows if r[0] == name]
        heard = [r for r in mine if r[2] is not None]
        lost += len(mine) - len(heard)
        file_ms = mine[0][4] * 1000
        if heard:
            d = [r[2] * 1000 for r in heard]
            lengths = [r[5] * 1000 for r in heard]
            whole = sum(1 for r in heard if r[5] * 1000 >= file_ms - 11 or r[6])
            out.append(f'{name:<18}{len(mine):>6}{len(heard):>6}{min(d):>10.0f}/{np.median(d):.0f}/{max(d):.0f}'
                       f'{min(lengths):>18.0f}/{np.median(lengths):.0f} vs {file_ms:.0f}{whole:>8}')
        else:
            out.append(f'{name:<18}{len(mine):>6}{0:>6}{"-":>24}{"-":>24} vs {file_ms:.0f}{0:>8}')
    late = sum(1 for r in rows if r[2] is not None and r[2] > 0.05)
    cut = sum(1 for r in rows if r[2] is not None and not (r[5] * 1000 >= r[4] * 1000 - 11 or r[6]))
    out.append(f'total plays {len(rows)}  not heard {lost}  later than 50 ms {late}  cut short {cut}')
    # Losses over time, for the long run: plays not heard per 10 minutes.
    if events and events[-1][0] - events[0][0] > 600:
        start = events[0][0]
        buckets = {}
        for r in rows:
            b = int((r[1] - start) // 600)
            total, missing = buckets.get(b, (0, 0))
            buckets[b] = (total + 1, missing + (r[2] is None))
        out.append('per 10 min (plays/not heard): ' + '  '.join(f'{b * 10}-{b * 10 + 10}: {t}/{m}' for b, (t, m) in sorted(buckets.items())))
    with open(os.path.join(run_dir, 'events.tsv'), 'w') as f:
        for r in rows:
            f.write('\t'.join(str(x) for x in r) + '\n')
    return '\n'.join(out)


class Run:
    def __init__(self, args):
        self.args = args
        self.procs = []
        self.dir = args.out or tempfile.mkdtemp(prefix='vira-sound-')
        os.makedirs(self.dir, exist_ok=True)
        self.env = dict(os.environ)
        home = tempfile.mkdtemp(prefix='vira-sound-home-')
        self.home = home
        run = os.path.join(home, 'run')
        os.makedirs(run, mode=0o700)
        for key in ('DBUS_SESSION_BUS_ADDRESS', 'SESSION_MANAGER', 'VIRA_SILENT', 'PULSE_SERVER'):
            self.env.pop(key, None)
        self.env.update(HOME=home, XDG_RUNTIME_DIR=run, DISPLAY=f':{args.display}', QT_QPA_PLATFORM='xcb',
                        PULSE_SERVER=f'unix:{run}/pulse/native')

    def start(self, cmd, **kw):
        p = subprocess.Popen(cmd, env=self.env, **kw)
        self.procs.append(p)
        return p

    def sh(self, *cmd):
        return subprocess.run(cmd, env=self.env, capture_output=True, text=True).stdout

    def stop_all(self):
        for p in reversed(self.procs):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(5)
                except subprocess.TimeoutExpired:
                    p.kill()

    # --- the desktop ---
    def window(self, name, wait=20.0):
        end = time.monotonic() + wait
        while time.monotonic() < end:
            ids = self.sh('xdotool', 'search', '--onlyvisible', '--name', name).split()
            if ids:
                return ids[0]
            time.sleep(0.1)
        return None

    def origin(self, win):
        geo = dict(l.split('=', 1) for l in self.sh('xdotool', 'getwindowgeometry', '--shell', win).split())
        return int(geo.get('X', 0)), int(geo.get('Y', 0))

    def click(self, win, x, y):
        ox, oy = self.origin(win)
        self.sh('xdotool', 'mousemove', str(ox + x), str(oy + y), 'click', '1')

    def putt(self, win, x, y, dx, dy):
        ox, oy = self.origin(win)
        self.sh('xdotool', 'mousemove', str(ox + x), str(oy + y), 'mousedown', '1')
        for s in range(1, 5):
            self.sh('xdotool', 'mousemove', str(ox + x + dx * s // 4), str(oy + y + dy * s // 4))
            time.sleep(0.05)
        self.sh('xdotool', 'mouseup', '1')

    def start_game(self):
        game = self.args.game
        self.game_log = open(os.path.join(self.dir, 'game.log'), 'a')
        self.game = self.start([game], cwd=os.path.dirname(game), stdout=self.game_log, stderr=subprocess.STDOUT)
        hub = self.window('The Quillmere')
        if not hub:
            raise SystemExit('no hub window')
        time.sleep(2)
        return hub

    def new_round(self, hub):
        self.click(hub, 62, 232)  # Play Vira
        party = self.window('Configure Vira Party')
        if not party:
            raise SystemExit('no party window')
        time.sleep(1)
        self.click(party, 412, 411)  # Play
        round_window = self.window('Rira-Vira Course')
        time.sleep(4)
        return round_window

    def main(self):
        a = self.args
        run = self.env['XDG_RUNTIME_DIR']
        if subprocess.run(['xdpyinfo'], env=self.env, capture_output=True).returncode != 0:
            self.start(['Xvfb', f':{a.display}', '-screen', '0', '1024x768x24', '-nolisten', 'tcp'],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1)
        self.start(['pulseaudio', '-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no',
                    '--disable-shm=no', '-L', 'module-native-protocol-unix',
                    '-L', f'module-null-sink sink_name=bench rate={RATE} channels=2',
                    '--log-target=file:' + os.path.join(self.dir, 'pulse.log')],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(os.path.join(run, 'pulse', 'native')) and \
                    subprocess.run(['pactl', 'info'], env=self.env, capture_output=True).returncode == 0:
                break
            time.sleep(0.1)
        self.sh('pactl', 'set-default-sink', 'bench')
        # Preferences: sounds on, music off, effects at full volume.
        prefs = os.path.join(self.home, '.local', 'share', 'QuillmereDeze')
        os.makedirs(prefs, exist_ok=True)
        with open(os.path.join(prefs, 'Vira.ini'), 'w') as f:
            f.write('[Options]\nUseSounds=1\nUseMusic=0\nSoundVolume=100\nUse3DCube=0\n')
        log = os.path.join(self.dir, 'sound.log')
        open(log, 'w').close()
        self.env['VIRA_SOUND_LOG'] = log

        self.recorder = self.start(['parec', '--device=bench.monitor', '--format=s16le', f'--rate={RATE}',
                                    '--channels=1', '--latency-msec=5', '--raw'], stdout=subprocess.PIPE)
        self.reader = threading.Thread(target=self.record, daemon=True)
        self.reader.start()
        time.sleep(1)
        self.reference_clicks(3)

        hub = self.start_game()
        window = self.new_round(hub)
        if not window:
            raise SystemExit('no round window')
        deadline = time.monotonic() + (a.minutes * 60 if a.minutes > 0 else 0)
        # Drags (from a press inside the field): long and short, in all directions.
        drags = [(-130, 65), (60, 40), (-80, 30), (40, -70), (150, -20), (-20, -150), (100, 100), (-60, -60),
                 (200, 10), (10, 200), (-200, -10), (30, 30)]
        putts = 0
        while True:
            dx, dy = drags[putts % len(drags)]
            self.putt(window, 250, 220, dx, dy)
            putts += 1
            time.sleep(6)
            self.close_messages()
            self.click(window, 250, 220)  # passes the turn on once the ball lies still
            time.sleep(1.5)
            if a.minutes <= 0 and putts >= len(drags):
                break
            if a.minutes > 0 and time.monotonic() > deadline:
                break
            if not self.sh('xdotool', 'search', '--onlyvisible', '--name', 'Rira-Vira Course').split():
                # The round is over: close the final score, start another round from the hub.
                final = self.window('Final Score', wait=2)
                if final:
                    self.sh('xdotool', 'windowactivate', '--sync', final, 'key', 'Escape')
                    time.sleep(1)
                hub = self.window('The Quillmere', wait=5)
                if hub:
                    window = self.new_round(hub) or window
                else:
                    self.sh('import', '-window', 'root', os.path.join(self.dir, f'stuck-{putts}.png'))
                    time.sleep(5)
        time.sleep(3)
        self.sh('import', '-window', 'root', os.path.join(self.dir, 'last.png'))
        self.reference_clicks(3)
        time.sleep(1)
        self.game.terminate()
        self.game.wait(10)
        time.sleep(0.5)
        self.stop_all()
        self.reader.join(10)
        with open(os.path.join(self.dir, 'putts'), 'w') as f:
            f.write(f'{putts}\n')

    def close_messages(self):
        """Answers any message box (\"Too many strokes!\" and the like), which
        would otherwise hold up the putts of a long run."""
        for box in self.sh('xdotool', 'search', '--onlyvisible', '--name', '^Quillmere Rira-Vira$').split():
            self.sh('xdotool', 'windowactivate', '--sync', box, 'key', 'Return')
            time.sleep(0.5)

    def record(self):
        """Copies the recording to record.raw and the arrival time of every
        block (samples so far, monotonic seconds) to record.times."""
        total = 0
        fd = self.recorder.stdout.fileno()
        with open(os.path.join(self.dir, 'record.raw'), 'wb') as out, \
                open(os.path.join(self.dir, 'record.times'), 'w') as times:
            while True:
                block = os.read(fd, 4096)
                now = time.monotonic()
                if not block:
                    break
                out.write(block)
                total += len(block)
                times.write(f'{total // 2} {now:.6f}\n')

    def reference_clicks(self, count):
        click = (np.sin(np.arange(int(0.01 * RATE)) * 2 * np.pi * 1000 / RATE) * 16000).astype('<i2').tobytes()
        path = os.path.join(self.dir, 'click.raw')
        with open(path, 'wb') as f:
            f.write(click)
        for _ in range(count):
            p = subprocess.Popen(['pacat', '--playback', '--device=bench', '--format=s16le', f'--rate={RATE}',
                                  '--channels=1', '--latency-msec=5', '--raw'], env=self.env, stdin=subprocess.PIPE)
            time.sleep(0.5)  # stream set up
            t = time.monotonic()
            p.stdin.write(click)
            p.stdin.close()
            p.wait()
            with open(os.path.join(self.dir, 'click.log'), 'a') as f:
                f.write(f'{t:.6f}\n')
            time.sleep(0.3)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser()
    p.add_argument('--display', default='94')
    p.add_argument('--game', default=os.path.join(here, '..', 'build', 'bin', 'QuillmereRiraVira'))
    p.add_argument('--minutes', type=float, default=0)
    p.add_argument('--out')
    p.add_argument('--analyse', metavar='DIR')
    p.add_argument('--resources')
    a = p.parse_args()
    resources = a.resources or os.path.join(os.path.dirname(os.path.abspath(a.game)), '..', 'Resources')
    if a.analyse:
        print(analyse(a.analyse, resources))
        return
    run = Run(a)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        run.main()
    finally:
        run.stop_all()
        shutil.rmtree(run.home, ignore_errors=True)
    report = analyse(run.dir, resources)
    print(report)
    with open(os.path.join(run.dir, 'report.txt'), 'w') as f:
        f.write(report + '\n')
    if not a.out:
        shutil.rmtree(run.dir, ignore_errors=True)


if __name__ == '__main__':
    main()
