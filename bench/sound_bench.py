#!/usr/bin/env python3
"""The sound bench's parts, started by bench/measure-sound.sh; each runs its
own game and private PulseAudio server (see sound_onsets.Run) and prints a
report:

  play     the scripted round, or with --minutes the long run: each effect's
           delay and length heard (sound_onsets.analyse)
  idle     CPU (% of a core) and wake-ups (context switches a second, all
           threads) of the game and of its sound server over --seconds, at
           the hub and on a hole at rest, Sounds on and off, music off; and
           with the defaults (Sounds and music on) at the hub
  first    the delay of the first effect after --quiet seconds of silence,
           over --putts putts, beside the other effects of the same play
  restart  the time from the sound server's restart, and from its start
           --late seconds after the game's, to the first effect heard, with
           a short putt every two seconds or so
  seam     the silence at each loop seam of the hub's music
  load     the hub's music and a plain client (pacat, 200 ms buffer) playing
           the same track into two sinks of one server on a machine kept
           busy by stress-ng: the silences in each recording
  cost     CPU and wake-ups of the game at the hub with music, of the plain
           client, and of the sound server with each and with none
  memory   the game's resident memory with music and effects on and off, at
           the hub and on a hole, and over --changes switches of the music
  freeze   the sound server stopped (SIGSTOP) before the game starts and on a
           hole: the window's answers, Ctrl+Q, the sound once it goes on
  cycles   --cycles short putts on a loaded machine, the stream resting
           between them: every effect heard?
  change   --hole-changes hole changes with music on, the cube on and off:
           the silence after each click on "Next Hole", the new track heard
  hubstart the game started --starts times with no preferences: from the
           hub's window showing to the music heard
  musicload a round with music on and the plain client on a loaded machine
           for --seconds (default 120): the drop-outs in each recording,
           the game's hole changes left out, and its "feed gap" lines
  stall    the hub's music while the game is stopped for 0.6, 1.2 and 1.8 s,
           a low-latency client holding the sink to its short latency: the
           longest silence after each stop

With --analyse DIR it reads a kept run of play (or first, change, hubstart) again."""
import argparse
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import time

import numpy as np

from sound_onsets import LOUD, MIN_CORRELATION, RATE, Run, analyse, find_onset, read_sound_log, read_wav, recording

IDLE_STATES = [  # row, Sounds, music, on a hole
    ('Sounds off, music off, hub', False, False, False),
    ('Sounds on, music off, hub', True, False, False),
    ('Sounds off, music off, hole at rest', False, False, True),
    ('Sounds on, music off, hole at rest', True, False, True),
    ('Sounds on, music on, hub (defaults)', True, True, False),
]
SEAM_SILENCE_S = 0.005  # a silence this long or longer counts at a seam


def load_average(minutes=3):
    """The load average over 1, 5 and 15 minutes (or only the first)."""
    with open('/proc/loadavg') as f:
        return ' '.join(f.read().split()[:minutes])


def usage(pid):
    """{thread: (CPU ms, context switches)} of a process so far."""
    threads = {}
    for tid in os.listdir(f'/proc/{pid}/task'):
        try:
            with open(f'/proc/{pid}/task/{tid}/sched') as f:
                fields = dict(line.replace(' ', '').split(':', 1) for line in f if ':' in line)
        except (FileNotFoundError, ProcessLookupError):
            continue  # the thread ended meanwhile
        threads[tid] = (float(fields['se.sum_exec_runtime']), int(fields['nr_switches']))
    return threads


def rates(before, after, seconds):
    """% of a core and switches a second between two usage() readings; a
    thread that ended meanwhile is left out, one that started counts whole."""
    ms = sum(c - before.get(t, (0, 0))[0] for t, (c, _) in after.items())
    switches = sum(s - before.get(t, (0, 0))[1] for t, (_, s) in after.items())
    return ms / 10 / seconds, switches / seconds


def idle(run, a, resources):
    run.start_desktop()
    run.start_server(suspend_on_idle=True)
    head = (f'{"state":<38}{"game %core":>11}{"game sw/s":>10}{"server %core":>13}{"server sw/s":>12}'
            f'{"sink":>11}{"load 1 min before/after":>26}')
    lines = [head]
    for name, sounds, music, on_hole in IDLE_STATES:
        run.prepare(sounds, music)
        hub = run.start_game()
        if on_hole and not run.new_round(hub):
            raise SystemExit('no round window')
        time.sleep(3)
        load = load_average(1)
        pids = (run.game.pid, run.server.pid)
        before, start = [usage(p) for p in pids], time.monotonic()
        time.sleep(a.seconds or 20)
        after, seconds = [usage(p) for p in pids], time.monotonic() - start
        game, server = (rates(b, e, seconds) for b, e in zip(before, after))
        sink = run.sh('pactl', 'list', 'short', 'sinks').split()[-1:] or ['-']
        lines.append(f'{name:<38}{game[0]:>11.2f}{game[1]:>10.0f}{server[0]:>13.2f}{server[1]:>12.0f}'
                     f'{sink[0]:>11}{load + " / " + load_average(1):>26}')
        run.quit_game()
    return '\n'.join(lines)


def bench_round(run):
    """Starts the game and a round on the sound bench's course; its window."""
    window = run.new_round(run.start_game(), bench_course=True)
    if not window:
        raise SystemExit('no round window')
    return window


def play(run, a, resources):
    run.play()
    return analyse(run.dir, resources)[0]


def first(run, a, resources):
    """Putts of the scripted round, each once the effects have been silent
    for a.quiet seconds; then the delays of the first effect after each
    silence beside those of the other effects."""
    run.start_desktop()
    run.start_server()
    run.prepare(bench_course=True, music=a.music_volume > 0, music_volume=a.music_volume or None)
    run.start_recorder()
    time.sleep(1)
    run.reference_clicks(3)
    lengths = {}

    def length(name):
        if name not in lengths:
            lengths[name] = len(read_wav(os.path.join(resources, name))) / RATE
        return lengths[name]

    def wait_for_silence():
        while True:
            events, _ = read_sound_log(run.env['VIRA_SOUND_LOG'])
            end = max((t + length(name) for t, _, name in events), default=0)
            if time.monotonic() - end >= a.quiet:
                return
            time.sleep(0.1)

    window = bench_round(run)
    run.scripted_round(window, max_putts=a.putts, before_putt=wait_for_silence)
    time.sleep(3)
    run.quit_game()
    run.stop_all()
    run.reader.join(10)
    report, rows = analyse(run.dir, resources)

    # A play is the first after silence when every play before it had ended
    # a.quiet seconds earlier (its file's length after its onset, or its
    # event when not heard). Plays restarted at once by the next are left out.
    after_silence, during_play = [], []
    last_end = -np.inf
    for name, t, delay, onset, seconds, *_ in sorted(rows, key=lambda r: r[1]):
        if onset != 'merged':
            (after_silence if t - last_end >= a.quiet - 0.05 else during_play).append(delay)
        last_end = max(last_end, t + (delay or 0) + seconds)

    def line(label, delays):
        heard = [d * 1000 for d in delays if d is not None]
        figures = f'{min(heard):.0f} / {np.median(heard):.0f} / {max(heard):.0f}' if heard else '-'
        return f'{label:<44}{len(delays):>6}{len(heard):>7}{sum(d > 50 for d in heard):>9}   {figures}'
    return '\n'.join([report, '',
                      f'{"":<44}{"plays":>6}{"heard":>7}{"> 50 ms":>9}   delay ms min / median / max',
                      line(f'first effect after {a.quiet:g} s of silence', after_silence),
                      line('effects during play (the others)', during_play)])


def tap(run, window, k):
    """A short putt to one side (the next one back), then the turn passed on."""
    ball, top = run.ball_at_rest(window, wait=2)
    if ball is not None:
        run.putt_at(window, top, ball, (ball[0] + (30 if k % 2 else -30), ball[1]), 0)
    time.sleep(1.0)
    run.close_messages()
    run.click(window, 250, 220)


def server_back(run, stem):
    """Starts the sound server and a recording STEM of its sink; the time the
    server answered from."""
    back = run.start_server()
    run.loud_at = None
    run.start_recorder(stem)
    return back


def heard_after(run, window, since, stem, timeout):
    """Taps until the recording STEM (started at since) hears a sound, or
    timeout; then ends the game and the server. Seconds from since to the
    recording's first sound (or None), and whether the game was still running."""
    k = 0
    while run.loud_at is None and time.monotonic() < since + timeout:
        tap(run, window, k)
        k += 1
    time.sleep(0.5)
    alive = run.game.poll() is None
    run.quit_game()
    run.stop_server()
    if run.loud_at is None:
        return None, alive
    rec, _, time_of, _ = recording(run.dir, stem)
    return time_of(int(np.argmax(np.abs(rec) > LOUD))) - since, alive


def restart(run, a, resources):
    run.start_desktop()
    rows = []

    def row(case, since, heard, alive, log):
        """The effects asked for from since on: the last one asked before
        the first sound is taken as the one heard; those before it were not."""
        events, _ = read_sound_log(os.path.join(run.dir, log))
        asked = [t - since for t, _, _ in events if t >= since and (heard is None or t <= since + heard)]
        cells = [f'none in {a.timeout:g} s', len(asked), '-', '-', '-']
        if heard is not None:
            cells = [f'{heard:.2f}', len(asked) - 1, f'{asked[-2]:.2f}' if len(asked) > 1 else '-',
                     f'{asked[-1]:.2f}' if asked else '-', f'{(heard - asked[-1]) * 1000:.0f}' if asked else '-']
        rows.append(f'{case:<40}' + ''.join(f'{c:>{w}}' for c, w in zip(cells, (14, 11, 14, 12, 10)))
                    + f'{"yes" if alive else "NO":>7}')

    # The server goes away during a round and comes back on the same socket.
    run.start_server()
    run.prepare(bench_course=True, log='restart.log')
    run.start_recorder('before')
    window = bench_round(run)
    for k in range(2):
        tap(run, window, k)
    heard_before = run.loud_at is not None
    gone = run.stop_server()
    for k in range(2):
        tap(run, window, k)
    back = server_back(run, 'after-restart')
    print(f'server restarted {back - gone:.1f} s after it was stopped; effects heard before: '
          f'{"yes" if heard_before else "NO"}', flush=True)
    row('server restarted during a round', back, *heard_after(run, window, back, 'after-restart', a.timeout),
        'restart.log')

    # The server starts a.late seconds after the game (or once its round is
    # up, if that takes longer: the taps start there).
    run.prepare(bench_course=True, log='late.log')
    started = time.monotonic()
    window = bench_round(run)
    k = 0
    while time.monotonic() + 3 < started + a.late:
        tap(run, window, k)
        k += 1
    time.sleep(max(0.0, started + a.late - time.monotonic()))
    back = server_back(run, 'after-late-start')
    row(f'server started {back - started:.1f} s after the game', back,
        *heard_after(run, window, back, 'after-late-start', a.timeout), 'late.log')
    head = (f'{"":<40}{"heard after s":>14}{"not heard":>11}{"last not at s":>14}{"heard at s":>12}'
            f'{"delay ms":>10}{"alive":>7}')
    return '\n'.join([head] + rows + [
        '(heard after: from the server answering to the first sound in its sink; not heard: effects asked',
        ' for before it, the last of them at that many s; heard at: when the effect heard was asked for,',
        ' and its delay; alive: the game still running at the end)'])


def decode(path):
    raw = subprocess.run(['ffmpeg', '-v', 'error', '-i', path, '-f', 's16le', '-ac', '1', '-ar', str(RATE), '-'],
                         capture_output=True, check=True).stdout
    return np.frombuffer(raw, '<i2') / 32768.0


def silences(x, threshold):
    """(start, length) of each run of samples below threshold lasting SEAM_SILENCE_S or longer."""
    quiet = np.concatenate(([0], (np.abs(x) < threshold).astype(np.int8), [0]))
    edges = np.flatnonzero(np.diff(quiet))
    starts, lengths = edges[::2], edges[1::2] - edges[::2]
    keep = lengths >= SEAM_SILENCE_S * RATE
    return list(zip(starts[keep], lengths[keep]))


def seam(run, a, resources):
    """Records a.loops loops and one more of the hub's music (music on, Sounds
    off) and finds the first whole loop by the whole track (its first seconds
    come again in its middle), each next one by its first half second just
    after; a seam's silence is the longest quiet run from the end of one loop
    to the start of the next, beside the file's own quiet tail and head."""
    path = os.path.join(os.path.dirname(run.args.game), 'Music', 'mOpen.mp3')
    run.start_desktop()
    run.start_server()
    run.prepare(sounds=False, music=True)
    run.start_recorder()
    time.sleep(1)
    run.start_game()
    time.sleep((a.loops + 1) * len(decode(path)) / RATE + 2)
    run.quit_game()
    run.stop_all()
    run.reader.join(10)
    return seam_report(run.dir, path)


def seam_report(run_dir, path):
    rec, track = recording(run_dir)[0], decode(path)
    template = track
    onsets = []
    lo, hi = 0, len(rec)
    while True:
        at, score = find_onset(rec, template, lo, hi)
        if at is None or score < MIN_CORRELATION:
            break
        onsets.append(at)
        template = track[:RATE // 2]
        lo, hi = at + len(track) - RATE // 20, at + len(track) + 2 * RATE
    if not onsets:
        return 'the music was not heard'
    n = min(len(track), len(rec) - onsets[0])  # the first loop, whole
    gain = float(np.dot(rec[onsets[0]:onsets[0] + n], track[:n]) / np.dot(track[:n], track[:n]))
    own = silences(track, LOUD / max(gain, 1e-3))
    head = own[0][1] if own and own[0][0] == 0 else 0
    tail = own[-1][1] if own and own[-1][0] + own[-1][1] == len(track) else 0
    ms = 1000 / RATE
    lines = [f'mOpen.mp3: {len(track) / RATE:.3f} s, quiet at its start {head * ms:.0f} ms, at its end '
             f'{tail * ms:.0f} ms, longest quiet run {max((l for _, l in own), default=0) * ms:.0f} ms; '
             f'heard at {gain:.2f} of its level',
             f'{"seam":>4}{"at s":>8}{"loop s":>9}{"longer than the file, ms":>26}{"silence at the seam, ms":>25}']
    longest = 0
    for k in range(1, len(onsets)):
        lo, hi = onsets[k - 1] + len(track) - tail - RATE // 2, onsets[k] + RATE // 50
        gap = max((l for _, l in silences(rec[lo:hi], LOUD)), default=0)
        longest = max(longest, gap)
        lines.append(f'{k:>4}{onsets[k] / RATE:>8.2f}{(onsets[k] - onsets[k - 1]) / RATE:>9.3f}'
                     f'{(onsets[k] - onsets[k - 1] - len(track)) * ms:>26.0f}{gap * ms:>25.0f}')
    lines.append(f'loops heard {len(onsets)}; longest silence at a seam: '
                 + (f'{longest * ms:.0f} ms' if len(onsets) > 1 else '- (no seam recorded)')
                 + f' (the file\'s own tail and head: {(tail + head) * ms:.0f} ms)')
    return '\n'.join(lines)


# --- the music and the stream under load, its cost, memory, a frozen server, rest cycles ---
NEAR_ZERO = 1e-4       # |sample| below this (about -80 dBFS, three steps of 16 bits) is silence ...
GAP_S = SEAM_SILENCE_S  # ... when it lasts this long: a gap in the music (its own quiet runs are < 1 ms)
TRIM = 0.002           # the near-silence (below -54 dB) the game takes off a track's ends
PLAIN_LATENCY_MS = 200  # the plain client's buffer
HOLD_UP_S = 0.050      # the recorder's blocks this far apart: it was held up


def music_file(run):
    return os.path.join(os.path.dirname(run.args.game), 'Music', 'mOpen.mp3')


def trimmed_track(path):
    """The track decoded by ffmpeg (stereo 16 bits at RATE) without the
    near-silence at its ends, as the game loops it."""
    raw = subprocess.run(['ffmpeg', '-v', 'error', '-i', path, '-f', 's16le', '-ac', '2', '-ar', str(RATE), '-'],
                         capture_output=True, check=True).stdout
    pcm = np.frombuffer(raw, '<i2').reshape(-1, 2)
    loud = np.flatnonzero(np.abs(pcm.astype(np.int32)).max(axis=1) >= TRIM * 32768)
    return pcm[loud[0]:loud[-1] + 1]


def plain_client(run, pcm, sink, seconds):
    """pacat with a PLAIN_LATENCY_MS buffer playing pcm again and again for
    seconds into sink, fed from a file (so that nothing of the bench's own
    has to keep up with it)."""
    path = os.path.join(run.home, f'plain-{sink}.raw')
    np.tile(pcm, (int(seconds * RATE / len(pcm)) + 2, 1)).astype('<i2').tofile(path)
    with open(path, 'rb') as f:
        return run.start(['pacat', '--playback', f'--device={sink}', '--format=s16le', f'--rate={RATE}',
                          '--channels=2', f'--latency-msec={PLAIN_LATENCY_MS}', '--raw', '--client-name=plain'],
                         stdin=f, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def stress(run, seconds):
    """stress-ng with twice as many CPU hogs as the machine has cores (or
    --hogs), for seconds at most; (the process, how many hogs)."""
    hogs = run.args.hogs or 2 * (os.cpu_count() or 1)
    return run.start(['stress-ng', '--cpu', str(hogs), '--timeout', f'{int(seconds) + 1}s', '--quiet'],
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL), hogs


def end(proc):
    if proc.poll() is None:
        proc.terminate()
        try:
            proc.wait(10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def wait_heard(run, timeout=15):
    """Waits until the recorder hears a sound; whether it did."""
    end_at = time.monotonic() + timeout
    while run.loud_at is None and time.monotonic() < end_at:
        time.sleep(0.1)
    return run.loud_at is not None


def gaps_between(run_dir, stem, t0, t1, leave_out=()):
    """The silences (runs of |sample| < NEAR_ZERO lasting GAP_S or longer) in
    the recording STEM from monotonic t0 to t1, the spans of leave_out
    (monotonic (from, to) pairs) not counted: (% of the time counted that is
    silent, their number, the longest in ms, seconds counted, the recorder's
    hold-ups, [(seconds from t0, ms)] of each)."""
    rec, arrivals, _, sample_at = recording(run_dir, stem)
    lo, hi = max(0, sample_at(t0)), min(len(rec), sample_at(t1))
    part = rec[lo:hi].copy()
    left_out = np.zeros(len(part), bool)
    for a, b in leave_out:
        left_out[max(0, sample_at(a) - lo):max(0, sample_at(b) - lo)] = True
    part[left_out] = 1.0  # a span left out counts as sound: a silence across its edge is cut there
    counted = len(part) - int(left_out.sum())
    found = silences(part, NEAR_ZERO)
    quiet = sum(length for _, length in found)
    inside = arrivals[(arrivals >= t0) & (arrivals <= t1)]
    held = int(np.sum(np.diff(inside) > HOLD_UP_S)) if len(inside) > 1 else 0
    return (100 * quiet / max(counted, 1), len(found), max((l for _, l in found), default=0) * 1000 / RATE,
            counted / RATE, held, [(at / RATE, length * 1000 / RATE) for at, length in found])


def feed_gaps_between(run, t0, t1):
    _, gaps = read_sound_log(run.env['VIRA_SOUND_LOG'])
    mine = [g for t, g in gaps if t0 <= t <= t1]
    return f'{len(mine)}' + (f', longest {max(mine) * 1000:.0f} ms' if mine else '')


def record_beside_plain(run, **prepare):
    """A server with two sinks, each recorded: the game's music, Sounds off
    (the game prepared with prepare's further settings), into the first; the
    plain client's into the second (see plain_under_load)."""
    run.start_desktop()
    run.start_server(sinks=('bench', 'plain'))
    run.prepare(sounds=False, music=True, **prepare)
    run.start_recorder('game', 'bench', latency_ms=20)
    run.start_recorder('plain', 'plain', latency_ms=20, watch=False)


def plain_under_load(run, seconds, stress_seconds):
    """The plain client playing the hub's track for seconds, then stress-ng
    for stress_seconds; returns once the load has run 3 s: (the load average
    before it, the stress process, how many hogs)."""
    plain_client(run, trimmed_track(music_file(run)), 'plain', seconds)
    time.sleep(2)
    before = load_average(1)
    hog, hogs = stress(run, stress_seconds)
    time.sleep(3)
    return before, hog, hogs


def load(run, a, resources):
    """The hub's music (Sounds off) into one sink and the same track, looped
    by a plain client with a PLAIN_LATENCY_MS buffer, into another sink of
    the same server, both recorded, while stress-ng keeps every core busy
    twice over for a.seconds (default 60): the silences in each recording."""
    seconds = a.seconds or 60
    record_beside_plain(run)
    run.start_game()
    if not wait_heard(run):
        raise SystemExit('the hub\'s music was not heard')
    before, hog, hogs = plain_under_load(run, seconds + 20, seconds + 6)
    t0 = time.monotonic()
    time.sleep(seconds)
    t1 = time.monotonic()
    after = load_average(1)
    time.sleep(1)  # the end of the game's sound must not fall inside the recording's part read
    end(hog)
    gaps = feed_gaps_between(run, t0, t1)
    alive = run.game.poll() is None
    run.quit_game()
    run.stop_all()
    time.sleep(1)
    head = (f'{"":<34}{"silent %":>9}{"gaps":>6}{"longest ms":>11}{"recorded s":>11}'
            f'{"recorder held up > 50 ms":>26}')
    lines = [f'stress-ng --cpu {hogs}, {seconds:g} s measured; load 1 min before/after {before} / {after}', head]
    for name, stem in (('game (hub music, Sounds off)', 'game'),
                       (f'plain client (pacat {PLAIN_LATENCY_MS} ms)', 'plain')):
        pct, count, longest, recorded, held, found = gaps_between(run.dir, stem, t0, t1)
        lines.append(f'{name:<34}{pct:>9.2f}{count:>6}{longest:>11.0f}{recorded:>11.1f}{held:>26}')
        if found:
            lines.append(' ' * 4 + 'at s (ms): ' + '  '.join(f'{at:.2f} ({ms:.0f})' for at, ms in found[:20]))
    lines += [f'game stream topped up > 25 ms late ("# effects feed gap" lines in its log): {gaps}',
              f'game still running at the end: {"yes" if alive else "NO"}',
              f'(silent: runs of |sample| < {NEAR_ZERO:g} lasting {GAP_S * 1000:.0f} ms or longer in the sink\'s '
              f'recording; the track itself has none, its ends trimmed below {TRIM:g} as the game does)']
    return '\n'.join(lines)


def measure(pids, seconds):
    """% of a core and switches a second of each process over seconds."""
    before, start = [usage(p) for p in pids], time.monotonic()
    time.sleep(seconds)
    after, took = [usage(p) for p in pids], time.monotonic() - start
    return [rates(b, e, took) for b, e in zip(before, after)]


def cost(run, a, resources):
    """CPU (% of a core) and wake-ups (context switches a second, all
    threads) over a.seconds (default 20) of the sound server with no stream,
    of the game at the hub (Sounds and music on) and its server, and of a
    plain client (pacat, PLAIN_LATENCY_MS buffer) looping the same track
    and its server. Each player is heard before it is measured; the
    recorder is gone by then."""
    seconds = a.seconds or 20
    track = trimmed_track(music_file(run))
    run.start_desktop()
    run.start_server()
    head = (f'{"":<40}{"player %core":>13}{"player sw/s":>12}{"server %core":>13}{"server sw/s":>12}'
            f'{"load 1 min before/after":>26}')
    lines = [head]

    def row(name, player):
        if player:
            run.loud_at = None
            run.start_recorder(latency_ms=20)
            heard = wait_heard(run)
            end(run.recorder)
            if not heard:
                return lines.append(f'{name:<40}  not heard')
        time.sleep(3)
        load = load_average(1)
        pids = [player.pid, run.server.pid] if player else [run.server.pid]
        figures = measure(pids, seconds)
        own = figures[0] if player else ('-', '-')
        server = figures[-1]
        cells = ''.join(f'{c:>{w}.2f}' if isinstance(c, float) and w == 13 else
                        f'{c:>{w}.0f}' if isinstance(c, float) else f'{c:>{w}}'
                        for c, w in zip((*own, *server), (13, 12, 13, 12)))
        lines.append(f'{name:<40}{cells}{load + " / " + load_average(1):>26}')

    row('sound server, no stream', None)
    run.prepare(sounds=True, music=True)
    run.start_game()
    row('game, hub, Sounds and music on', run.game)
    run.quit_game()
    time.sleep(2)
    plain = plain_client(run, track, 'bench', seconds + 30)
    row(f'plain client (pacat {PLAIN_LATENCY_MS} ms), same track', plain)
    end(plain)
    return '\n'.join(lines + ['(player: the game, or the plain client; each from /proc/PID/task/*/sched: '
                               'run time and switches, voluntary and not, of all threads)'])


GAME_MENU = (20, 10)     # the menu bar's "Game", from a window's top left corner
MUSIC_ITEM = (89, 141)   # its "Background Music" when open
MENU_PATCH = (175, 100, 50, 45)  # x, y, width, height: a part of the open menu with no text in it


def menu_shows(run, origin):
    """Whether the Game menu's list shows: its patch is (mostly) the menu's light grey."""
    x, y, w, h = MENU_PATCH
    raw = subprocess.run(['import', '-window', 'root', '-crop', f'{w}x{h}+{origin[0] + x}+{origin[1] + y}',
                          '-depth', '8', 'rgb:-'], env=run.env, capture_output=True).stdout
    img = np.frombuffer(raw[:w * h * 3], np.uint8).reshape(-1, 3).astype(int)
    grey = (img.min(axis=1) > 200) & (img.max(axis=1) - img.min(axis=1) < 12)
    return len(img) > 0 and grey.mean() > 0.7


def open_game_menu(run, origin, timeout=3.0):
    """Clicks "Game" in the menu bar; seconds until its list showed, or None."""
    start = time.monotonic()
    run.sh('xdotool', 'mousemove', str(origin[0] + GAME_MENU[0]), str(origin[1] + GAME_MENU[1]), 'click', '1')
    while time.monotonic() < start + timeout:
        if menu_shows(run, origin):
            return time.monotonic() - start
        time.sleep(0.01)
    return None


def close_menu(run, origin, timeout=3.0):
    end_at = time.monotonic() + timeout
    while time.monotonic() < end_at:
        run.sh('xdotool', 'key', 'Escape')
        time.sleep(0.1)
        if not menu_shows(run, origin):
            return True
    return False


def toggle_music(run, win):
    """"Background Music" in the Game menu; whether the menu opened."""
    origin = run.origin(win)
    if open_game_menu(run, origin) is None:
        close_menu(run, origin)
        return False
    # The list takes no click at once: the pointer rests on the item first.
    run.sh('xdotool', 'mousemove', str(origin[0] + MUSIC_ITEM[0]), str(origin[1] + MUSIC_ITEM[1]))
    time.sleep(0.3)
    run.sh('xdotool', 'click', '1')
    return True


def memory_kb(pid):
    """(VmRSS, VmHWM) of a process in kB."""
    with open(f'/proc/{pid}/status') as f:
        fields = dict(line.split(':', 1) for line in f if ':' in line)
    return int(fields['VmRSS'].split()[0]), int(fields['VmHWM'].split()[0])


def memory(run, a, resources):
    """The game's resident memory (VmRSS; and its peak, VmHWM) at the hub with
    music off and on, on a hole (after two putts) with Sounds and music on and
    with both off; and as the music is switched off and on again (Game >
    Background Music) a.changes times at the hub: each switch on starts the
    track anew. Each change is checked in the recording: silent while off,
    heard once on."""
    run.start_desktop()
    run.start_server()
    run.start_recorder(latency_ms=20)
    mb = lambda kb: f'{kb / 1024:.1f}'
    lines = [f'{"":<44}{"VmRSS MB":>10}{"VmHWM MB":>10}']
    for name, sounds, music, on_hole in (('hub, music off', True, False, False),
                                         ('hub, music on', True, True, False),
                                         ('round, on a hole, Sounds and music on', True, True, True),
                                         ('round, on a hole, Sounds and music off', False, False, True)):
        run.prepare(sounds, music, bench_course=on_hole)
        run.loud_at = None
        if on_hole:
            window = bench_round(run)
            for k in range(2):
                tap(run, window, k)
        else:
            run.start_game()
        if music and not wait_heard(run):
            lines.append(f'{name:<44}  music not heard')
        time.sleep(5)
        rss, hwm = memory_kb(run.game.pid)
        lines.append(f'{name:<44}{mb(rss):>10}{mb(hwm):>10}')
        run.quit_game()

    run.prepare(True, True)
    run.loud_at = None
    hub = run.start_game()
    wait_heard(run)
    time.sleep(2)
    changes, at = [], []  # (off, on) times; (change, VmRSS, VmHWM)
    for k in range(1, a.changes + 1):
        off = time.monotonic()
        if not toggle_music(run, hub):
            lines.append(f'the menu did not open at change {k}')
            break
        time.sleep(1.5)
        on = time.monotonic()
        toggle_music(run, hub)
        time.sleep(2.5)
        changes.append((off, on))
        at.append((k, *memory_kb(run.game.pid)))
    run.quit_game()
    run.stop_all()
    run.reader.join(10)
    with open(os.path.join(run.dir, 'changes.tsv'), 'w') as f:
        f.writelines(f'{off:.3f}\t{on:.3f}\t{rss}\t{hwm}\n' for (off, on), (_, rss, hwm) in zip(changes, at))
    rec, _, _, sample_at = recording(run.dir)
    confirmed = 0
    for off, on in changes:
        quiet = rec[sample_at(off + 0.8):sample_at(on)]
        heard = rec[sample_at(on + 1.0):sample_at(on + 2.4)]
        confirmed += len(quiet) > 0 and np.max(np.abs(quiet)) < LOUD and len(heard) > 0 and np.max(np.abs(heard)) > LOUD
    lines.append(f'music switched off and on at the hub {len(changes)} times '
                 f'(silent while off and heard once on: {confirmed} of them):')
    lines.append('  ' + '  '.join(f'{k}: {mb(r)}' for k, r, _ in at if k == 1 or k % 10 == 0 or k == len(at)))
    if len(at) > 1:
        lines.append(f'  VmRSS growth from change 1 to {at[-1][0]}: {(at[-1][1] - at[0][1]) / 1024:+.1f} MB '
                     f'(VmHWM {mb(at[-1][2])} MB)')
    return '\n'.join(lines)


ANSWER_S = 0.5  # the window should show a change asked for this soon
QUIT_WAIT_S = 10
FREEZE_MUSIC_VOLUME = 25  # of 100 (the game's default is 70)


def probes(run, win, seconds, between=None):
    """Opens the Game menu (and closes it again) about once a second for
    seconds, between(k) after each; the seconds each took to show, None for
    one that did not show within 3 s."""
    origin = run.origin(win)
    took, k = [], 0
    end_at = time.monotonic() + seconds
    while time.monotonic() < end_at:
        took.append(open_game_menu(run, origin))
        if took[-1] is None and not os.path.exists(os.path.join(run.dir, 'not-shown.png')):
            run.sh('import', '-window', 'root', os.path.join(run.dir, 'not-shown.png'))
        close_menu(run, origin)
        if between:
            between(k)
        k += 1
        time.sleep(0.5)
    return took


def answers(took):
    shown = [t for t in took if t is not None]
    slow = sum(1 for t in took if t is None or t > ANSWER_S)
    figures = (f'{min(shown) * 1000:.0f} / {np.median(shown) * 1000:.0f} / {max(shown) * 1000:.0f}'
               if shown else '-')
    return f'{len(took)} probes, shown in ms min / median / max {figures}, over {ANSWER_S:g} s or not shown: {slow}'


def quit_time(run, win):
    """Ctrl+Q to the window; seconds until the game's process ended (None:
    not within QUIT_WAIT_S, then it is killed)."""
    origin = run.origin(win)
    close_menu(run, origin, timeout=0.5)
    run.sh('xdotool', 'mousemove', str(origin[0] + 130), str(origin[1] + 200))
    run.sh('xdotool', 'windowfocus', win)
    start = time.monotonic()
    run.sh('xdotool', 'key', 'ctrl+q')
    while time.monotonic() < start + QUIT_WAIT_S:
        if run.game.poll() is not None:
            return time.monotonic() - start
        time.sleep(0.005)
    end(run.game)
    return None


def freeze_case(run, a, resources, name, at_start, resume):
    """One game with Music on and a sound server stopped (SIGSTOP) before
    the game starts (at_start) or on a hole; with resume, the server goes on
    (SIGCONT) after a while, effects are asked for and looked for, and it is
    stopped again before the quit. Report lines."""
    lines = [f'{name}:']
    run.start_server()
    # The music quieter than by default: an effect over it then neither
    # clips nor is lost in it when it is looked for in the recording.
    run.prepare(True, True, bench_course=True, music_volume=FREEZE_MUSIC_VOLUME)
    server = run.server.pid
    if at_start:
        os.kill(server, signal.SIGSTOP)
        started = time.monotonic()
        game_log = open(os.path.join(run.dir, 'game.log'), 'a')
        run.game = run.start([run.args.game], cwd=os.path.dirname(run.args.game), stdout=game_log,
                             stderr=subprocess.STDOUT)
        win = run.window('The Quillmere', wait=30)
        lines.append(f'  hub window shown after {time.monotonic() - started:.1f} s' if win
                     else '  no hub window in 30 s')
        if not win:
            os.kill(server, signal.SIGCONT)
            end(run.game)
            return lines
        time.sleep(1)
        lines.append('  frozen, at the hub: ' + answers(probes(run, win, a.frozen)))
    else:
        win = bench_round(run)
        for k in range(2):
            tap(run, win, k)
        os.kill(server, signal.SIGSTOP)
        lines.append('  frozen, on a hole, putting: ' + answers(probes(run, win, a.frozen, lambda k: tap(run, win, k))))
    if resume:
        os.kill(server, signal.SIGCONT)
        # The null sink first makes up for the time it stood still, all at
        # once; a recording that took that in would misdate what follows.
        time.sleep(1.5)
        resumed = time.monotonic()
        folder = os.path.join(run.dir, 'resumed')
        os.makedirs(folder, exist_ok=True)
        run.loud_at = None
        run.start_recorder('resumed/record', latency_ms=20)
        time.sleep(3)
        music = run.loud_at is not None
        if at_start:
            win = run.new_round(win, bench_course=True)
            if not win:
                raise SystemExit('no round window')
        for k in range(3):
            tap(run, win, k)
        time.sleep(2)
        end(run.recorder)
        run.reader.join(10)
        events, _ = read_sound_log(run.env['VIRA_SOUND_LOG'])
        with open(run.env['VIRA_SOUND_LOG']) as f, open(os.path.join(folder, 'sound.log'), 'w') as out:
            out.writelines(line for line in f if not line.startswith('#') and float(line.split('\t')[0]) > resumed)
        rows = analyse(folder, resources)[1]
        heard = sum(1 for r in rows if r[2] is not None)
        lines.append(f'  going on: music heard 1.5 to 4.5 s after: {"yes" if music else "NO"}; effects asked for '
                     f'after that {len(rows)}, heard {heard}')
        os.kill(server, signal.SIGSTOP)
        time.sleep(1)
        lines.append('  frozen again: ' + answers(probes(run, win, 3)))
    took = quit_time(run, win)
    lines.append('  Ctrl+Q to the process ending, server frozen: '
                 + (f'{took:.2f} s' if took is not None else f'not in {QUIT_WAIT_S} s (killed)'))
    os.kill(server, signal.SIGCONT)
    run.stop_server()
    return lines


def freeze(run, a, resources):
    """The sound server frozen (SIGSTOP) before the game starts and on a
    hole, Music on, each case with a game and server of its own: whether the
    window answers (the Game menu opened by a click shows within ANSWER_S),
    the time from Ctrl+Q to the game's end with the server frozen, and
    after the server goes on (SIGCONT) whether the music and the effects are
    heard."""
    run.start_desktop()
    lines = []
    for name, at_start, resume in (('stopped before the game starts, quit at the hub', True, False),
                                   ('stopped before the game starts, then going on', True, True),
                                   ('stopped on a hole, then going on', False, True)):
        case = Run(a, os.path.join(run.dir, name.split(',')[0].replace(' ', '-') + ('-resumed' if resume else '')))
        try:
            lines += freeze_case(case, a, resources, name, at_start, resume)
        finally:
            case.stop_all()
            shutil.rmtree(case.home, ignore_errors=True)
    return '\n'.join(lines)


OPEN_HOLE = dict(name='open', par=4, tee=(60, 185), cup=(400, 193), aims=[])
REST_S = 0.5          # the game's stream rests after this much silence
STILL_S = 0.3         # the ball seen in one place this long stands still
STEP_PX = 8           # each putt of cycles rolls the ball about this far, to and fro
HOLE_OUT_AT = 90      # strokes on a hole before the ball is putted into the cup (the game stops a hole at 99)


def hole_out(run, window):
    """Putts at the cup of the open hole until the ball drops, then on to
    the next hole; the ball's spot on the tee there (or None)."""
    cups = run.cups_logged()
    cup = (OPEN_HOLE['cup'][0] + 7, OPEN_HOLE['cup'][1] + 7)
    for _ in range(10):
        ball, top = run.ball_at_rest(window)
        if ball is None or run.cups_logged() > cups:
            break
        run.putt_at(window, top, ball, cup, 40)
        time.sleep(1.0)
        run.ball_at_rest(window, holed=lambda: run.cups_logged() > cups)
        run.close_messages()
    time.sleep(2.0)
    run.close_messages()
    run.click(window, 250, 220)  # on to the next hole
    time.sleep(2.5)
    return run.ball_at_rest(window, wait=5)[0]


def cycles(run, a, resources):
    """a.cycles short putts on an open hole while stress-ng keeps every core
    busy twice over, each a.period seconds after the one before (its Putt
    sound, then silence long enough for the game's stream to rest): every
    effect asked for and whether it was heard (sound_onsets.analyse)."""
    run.start_desktop()
    run.start_server()
    run.prepare(sounds=True, music=False, bench_course=True, holes=[OPEN_HOLE])
    run.start_recorder()
    window = bench_round(run)
    before = load_average(1)
    hog, hogs = stress(run, a.cycles * a.period * 2 + 300)
    time.sleep(3)
    home, _ = run.ball_at_rest(window, wait=5)
    if home is None:
        raise SystemExit('no ball on the tee')
    strokes = putts = misses = 0
    last_release, drag = time.monotonic(), 0.25
    started = time.monotonic()
    while putts < a.cycles and misses < 20:
        if strokes >= HOLE_OUT_AT:
            home = hole_out(run, window)
            strokes = 0
            if home is None:
                break
            last_release = time.monotonic()
        # The ball where it stands still (the looks over STILL_S agree; the
        # game draws less often on a loaded machine): a putt is aimed from
        # where the ball is seen, a press while it rolls would putt it on.
        ball, since, give_up = None, None, time.monotonic() + 5
        while time.monotonic() < give_up:
            field, top = run.field_image(window)
            seen, now = run.find_ball(field), time.monotonic()
            if seen is None or seen != ball:
                ball, since = seen, now
            elif now - since >= STILL_S:
                break
            time.sleep(0.05)
        else:
            ball = None
        if ball is None:
            misses += 1
            time.sleep(0.2)
            continue
        misses = 0
        target = (ball[0] + STEP_PX if ball[0] <= home[0] else ball[0] - STEP_PX, home[1])
        time.sleep(max(0.0, last_release + a.period - drag - time.monotonic()))
        begun = time.monotonic()
        run.putt_at(window, top, ball, target, 0)
        last_release = time.monotonic()
        drag = last_release - begun
        strokes += 1
        putts += 1
    took = time.monotonic() - started
    after = load_average(1)
    time.sleep(3)
    end(hog)
    run.quit_game()
    run.stop_all()
    run.reader.join(10)
    report, rows = analyse(run.dir, resources)
    # A play after a rest: every play before it had ended (its event and
    # its file's length) REST_S + 0.05 s before it was asked for.
    rested, last_end = [], -np.inf
    for name, t, delay, onset, seconds, *_ in sorted(rows, key=lambda r: r[1]):
        if t - last_end >= REST_S + 0.05 and onset != 'merged':
            rested.append(delay)
        last_end = max(last_end, t + (delay or 0) + seconds)
    heard = [d * 1000 for d in rested if d is not None]
    figures = f'{min(heard):.0f} / {np.median(heard):.0f} / {max(heard):.0f}' if heard else '-'
    return '\n'.join([
        report, '',
        f'stress-ng --cpu {hogs}; {putts} putts in {took:.0f} s (one each {took / max(putts, 1):.2f} s); '
        f'load 1 min before/after {before} / {after}',
        f'effects after {REST_S + 0.05:g} s or more of silence: {len(rested)}, heard {len(heard)}, '
        f'not heard {len(rested) - len(heard)}, later than 50 ms {sum(d > 50 for d in heard)}; '
        f'delay ms min / median / max {figures}'])


# --- the music at hole changes, at the first start, and in play on a loaded machine ---
NEXT_HOLE = (700, 338)             # the middle of "Next Hole", from the round window's left and the field's top
BUTTON_PATCH = (670, 308, 60, 60)  # x, y, width, height (the same way): its caption, black once it is offered
CHANGE_S = 1.5      # a hole change's silence is looked for this long after its click
# A track is found in the recording by its first OPENING_S seconds, matching at
# least TRACK_MATCH. The tracks share phrases: a quarter second of one comes
# again in others, two seconds do not (best 0.53 elsewhere); at a hole change
# only the new hole's own track is looked for.
OPENING_S = 2.0
TRACK_MATCH = 0.8
LEAVE_OUT_S = 0.3   # musicload: the music is not judged this long after a hole change's click
LAST_HOLE = 18      # holing it ends the round


def next_hole_offered(run, window, top):
    """Whether "Next Hole" is offered (the ball dropped): its caption is drawn
    black then, grey before. With Sounds off the game logs no cup."""
    x, y, w, h = BUTTON_PATCH
    ox, oy = run.origin(window)
    raw = subprocess.run(['import', '-window', 'root', '-crop', f'{w}x{h}+{ox + x}+{oy + top + y}',
                          '-depth', '8', 'rgb:-'], env=run.env, capture_output=True).stdout
    img = np.frombuffer(raw[:w * h * 3], np.uint8).reshape(-1, 3)
    return len(img) > 0 and (img.max(axis=1) < 60).mean() > 0.01


class XServer:
    """A connection of its own to the X server, for clicks (XTest) and windows
    mapped whose times must be known to the millisecond: xdotool takes some to
    start and to end, tens of ms on a loaded machine."""
    MAP_NOTIFY, SUBSTRUCTURE_NOTIFY = 19, 1 << 19

    def __init__(self, display):
        self.x11, self.xtst = ctypes.CDLL('libX11.so.6'), ctypes.CDLL('libXtst.so.6')
        ptr, ulong = ctypes.c_void_p, ctypes.c_ulong
        for name, res, args in (('XOpenDisplay', ptr, [ctypes.c_char_p]), ('XSync', None, [ptr, ctypes.c_int]),
                                ('XCloseDisplay', None, [ptr]), ('XDefaultRootWindow', ulong, [ptr]),
                                ('XSelectInput', None, [ptr, ulong, ctypes.c_long]), ('XPending', ctypes.c_int, [ptr]),
                                ('XNextEvent', None, [ptr, ptr]), ('XFree', None, [ptr]),
                                ('XFetchName', ctypes.c_int, [ptr, ulong, ctypes.POINTER(ctypes.c_char_p)])):
            getattr(self.x11, name).restype = res
            getattr(self.x11, name).argtypes = args
        self.xtst.XTestFakeMotionEvent.argtypes = [ptr, ctypes.c_int, ctypes.c_int, ctypes.c_int, ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ptr, ctypes.c_uint, ctypes.c_int, ulong]
        self.display = self.x11.XOpenDisplay(f':{display}'.encode())
        if not self.display:
            raise SystemExit(f'no X display :{display}')

    def click(self, x, y):
        """A left click at (x, y) on the screen; the time the release was sent
        (a button acts on it) and the time the X server had taken it."""
        self.xtst.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        self.x11.XSync(self.display, 0)
        time.sleep(0.05)
        sent = time.monotonic()
        self.xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        self.x11.XSync(self.display, 0)
        return sent, time.monotonic()

    def watch_maps(self):
        """From now on, the top-level windows mapped are noted (see mapped)."""
        self.x11.XSelectInput(self.display, self.x11.XDefaultRootWindow(self.display), self.SUBSTRUCTURE_NOTIFY)
        self.x11.XSync(self.display, 0)
        self.maps = []

    def mapped(self, name, timeout):
        """Waits for a top-level window whose title holds name to be mapped
        (its title may come later); the time its map was seen, or None."""
        event = (ctypes.c_long * 24)()
        end_at = time.monotonic() + timeout
        while time.monotonic() < end_at:
            while self.x11.XPending(self.display):
                self.x11.XNextEvent(self.display, event)
                if event[0] & 0xffffffff == self.MAP_NOTIFY:
                    self.maps.append((time.monotonic(), event[5]))  # XMapEvent's window
            for seen, window in self.maps:
                title = ctypes.c_char_p()
                if self.x11.XFetchName(self.display, window, ctypes.byref(title)) and title.value is not None:
                    found = name.encode() in title.value
                    self.x11.XFree(title)
                    if found:
                        return seen
            time.sleep(0.001)
        return None

    def close(self):
        self.x11.XCloseDisplay(self.display)


def hole_in(run, window, top):
    """Putts at the cup of the open hole until the ball drops; whether it did."""
    cup = (OPEN_HOLE['cup'][0] + 7, OPEN_HOLE['cup'][1] + 7)
    offered = lambda: next_hole_offered(run, window, top)
    for _ in range(10):
        ball, _ = run.ball_at_rest(window, wait=8, holed=offered)
        if offered():
            return True
        if ball is None:
            return False
        run.putt_at(window, top, ball, cup, 40)
        time.sleep(1.0)
    return offered()


def change_holes(run, window, count, until=None, putts_first=0):
    """On the open holes: putts_first short putts beside the ball, then the ball
    holed and "Next Hole" clicked, count times (or until the monotonic time
    until; before the last hole, which would end the round). The clicks
    [(hole left, time the release was sent, time the X server had it)]."""
    _, top = run.field_image(window)
    pointer = XServer(run.args.display)
    clicks = []
    for hole in range(1, LAST_HOLE):
        if len(clicks) == count or (until and time.monotonic() >= until):
            break
        for k in range(putts_first):
            ball, _ = run.ball_at_rest(window, wait=5)
            if ball is not None:
                run.putt_at(window, top, ball, (ball[0] + (30 if k % 2 else -30), ball[1]), 0)
            time.sleep(1.0)
        if until and time.monotonic() >= until:
            break
        if not hole_in(run, window, top):
            run.sh('import', '-window', 'root', os.path.join(run.dir, f'stuck-hole-{hole}.png'))
            print(f'hole {hole} not holed', file=sys.stderr)
            break
        time.sleep(1.0)  # the banner comes; the hole's music goes on
        ox, oy = run.origin(window)
        clicks.append((hole, *pointer.click(ox + NEXT_HOLE[0], oy + top + NEXT_HOLE[1])))
        time.sleep(CHANGE_S + 1.5)  # the turn (about a second with the cube), and the next hole's music
    pointer.close()
    return clicks


def music_tracks(game):
    """{file name: the track as the game plays it (mono)} of every music file beside the game."""
    folder = os.path.join(os.path.dirname(game), 'Music')
    return {name: trimmed_track(os.path.join(folder, name)).mean(axis=1) / 32768
            for name in sorted(os.listdir(folder)) if name.endswith('.mp3')}


def hole_track(hole):
    """The file of the music the game plays on a hole."""
    return 'mOpen.mp3' if hole % 7 == 0 else f'Hole{hole % 7}.mp3'


def track_heard(rec, tracks, lo, hi):
    """The track whose opening the recording in rec[lo:hi] matches best:
    where its first sample falls, where its first sound is heard from there
    on, and its file name; (None, None, None) if none matches."""
    best = (TRACK_MATCH, None, None)
    for name, track in tracks.items():
        at, score = find_onset(rec, track[:int(OPENING_S * RATE)], lo, hi, near_best=0)
        if at is not None and score >= best[0]:
            best = (score, at, name)
    _, at, name = best
    if at is None:
        return None, None, None
    loud = np.flatnonzero(np.abs(rec[at:at + RATE]) >= NEAR_ZERO)
    return at, at + int(loud[0]) if len(loud) else None, name


def ms(seconds):
    return f'{seconds * 1000:.0f}' if seconds is not None else '-'


def spread(values, scale=1000, digits=0):
    shown = [v * scale for v in values if v is not None]
    return (f'{min(shown):.{digits}f} / {np.median(shown):.{digits}f} / {max(shown):.{digits}f}' if shown else '-') \
        + (f' ({len(values) - len(shown)} not found)' if len(shown) < len(values) else '')


def change(run, a, resources):
    """a.hole_changes hole changes with music on (Sounds off), the cube on and
    then off: per change the longest silence from the click to CHANGE_S after
    it, the first sound after that silence, and where the new track's opening
    is heard, each from the click."""
    run.start_desktop()
    run.start_server()
    run.start_recorder(latency_ms=20)
    clicks = {}
    for cube in (True, False):
        run.prepare(sounds=False, music=True, bench_course=True, holes=[OPEN_HOLE], cube=cube,
                    log=f'cube-{"on" if cube else "off"}.log')
        clicks[cube] = change_holes(run, bench_round(run), a.hole_changes)
        time.sleep(OPENING_S + 3)  # the last new track's opening, whole
        run.quit_game()
        time.sleep(1)
    run.stop_all()
    run.reader.join(10)
    with open(os.path.join(run.dir, 'clicks.tsv'), 'w') as f:
        f.writelines(f'{int(cube)}\t{hole}\t{t:.6f}\t{taken:.6f}\n' for cube in clicks for hole, t, taken in clicks[cube])
    return change_report(run.dir, music_tracks(run.args.game))


def change_report(run_dir, tracks):
    """The report of change on its recording and clicks.tsv in run_dir."""
    clicks = {True: [], False: []}
    with open(os.path.join(run_dir, 'clicks.tsv')) as f:
        for line in f:
            cube, hole, t, _ = line.split()
            clicks[cube == '1'].append((int(hole), float(t)))
    rec, _, time_of, sample_at = recording(run_dir)
    lines = []
    for cube in (True, False):
        rows = []
        lines += [f'the cube {"on" if cube else "off"}: {len(clicks[cube])} hole changes',
                  f'{"hole":>8}{"silence ms":>12}{"sound again ms":>16}{"new track ms":>14}{"start missed":>15}  track']
        for hole, t in clicks[cube]:
            lo, hi = sample_at(t), sample_at(t + CHANGE_S)
            found = silences(rec[lo:hi], NEAR_ZERO)
            silence = again = None
            if found:
                start, length = max(found, key=lambda f: f[1])
                silence = length / RATE
                # The first sound after it (the silence may go on past the window).
                loud = np.flatnonzero(np.abs(rec[lo + start:sample_at(t + 10)]) >= NEAR_ZERO)
                again = time_of(lo + start + int(loud[0])) - t if len(loud) else None
            # The new track cannot start before the click (its time and the
            # recording's clock agree within some 10 ms).
            # The new hole's track is known (hole mod 7; 0 is the hub's): only
            # its opening is looked for, as the tracks share phrases.
            track = hole_track(hole + 1)
            placed, heard, name = track_heard(rec, {track: tracks[track]} if track in tracks else tracks,
                                              lo - RATE // 50, sample_at(t + 5))
            new = time_of(heard) - t if heard is not None else None
            missed = (heard - placed) / RATE if heard is not None else None
            rows.append((silence or 0, again, new, missed))
            lines.append(f'{f"{hole}>{hole + 1}":>8}{ms(silence or 0):>12}{ms(again):>16}{ms(new):>14}'
                         f'{ms(missed):>15}  {name or "-"}')
        if rows:
            lines += [f'  min / median / max ms: longest silence {spread([r[0] for r in rows])}; '
                      f'sound again {spread([r[1] for r in rows])}; new track {spread([r[2] for r in rows])}; '
                      f'start missed {spread([r[3] for r in rows])}']
        lines.append('')
    return '\n'.join(lines + [
        f'(all from the click: when the release of the button was sent. silence: the longest run of |sample| < '
        f'{NEAR_ZERO:g} lasting {GAP_S * 1000:.0f} ms or longer from the click to {CHANGE_S:g} s after it, 0 if none; '
        f'sound again: the first sample after it that is not silent, - if none; new track: its first sound heard, '
        f'the new hole\'s track found by where its opening ({OPENING_S:g} s) matches the '
        f'recording best; start missed: from '
        f'where the track\'s first sample falls to its first sound heard)'])


def hubstart(run, a, resources):
    """The game started a.starts times, each as on its first start (a home
    with no preferences): the time from the hub's window showing (mapped,
    asked for again and again) to the music first heard."""
    run.start_desktop()
    run.start_server()
    run.start_recorder(latency_ms=20)
    x = XServer(a.display)
    starts = []
    for k in range(a.starts):
        for name in os.listdir(run.home):
            if name != 'run':  # the sound server's socket
                shutil.rmtree(os.path.join(run.home, name), ignore_errors=True)
        run.env['VIRA_SOUND_LOG'] = os.path.join(run.dir, f'start-{k + 1}.log')
        open(run.env['VIRA_SOUND_LOG'], 'w').close()
        run.loud_at = None
        x.watch_maps()
        launched = time.monotonic()
        run.game = run.start([run.args.game], cwd=os.path.dirname(run.args.game),
                             stdout=open(os.path.join(run.dir, 'game.log'), 'a'), stderr=subprocess.STDOUT)
        shown = x.mapped('The Quillmere', 30)
        wait_heard(run)
        time.sleep(OPENING_S + 2)
        run.quit_game()
        time.sleep(2)
        starts.append((launched, shown))
    x.close()
    run.stop_all()
    run.reader.join(10)
    with open(os.path.join(run.dir, 'starts.tsv'), 'w') as f:
        f.writelines(f'{launched:.6f}\t{shown or 0:.6f}\n' for launched, shown in starts)
    return hubstart_report(run.dir, music_tracks(run.args.game))


def hubstart_report(run_dir, tracks):
    """The report of hubstart on its recording and starts.tsv in run_dir."""
    with open(os.path.join(run_dir, 'starts.tsv')) as f:
        starts = [(float(launched), float(shown) or None) for launched, shown in (line.split() for line in f)]
    rec, _, time_of, sample_at = recording(run_dir)
    lines = [f'{"start":>5}{"hub shown s":>13}{"first sound ms":>16}{"music heard ms":>16}{"start missed":>14}  track']
    rows = []
    for k, (launched, shown) in enumerate(starts):
        lo = sample_at(launched)
        hi = sample_at(starts[k + 1][0]) if k + 1 < len(starts) else len(rec)
        loud = np.flatnonzero(np.abs(rec[lo:hi]) >= NEAR_ZERO)
        first = time_of(lo + int(loud[0])) - shown if len(loud) and shown else None
        placed, heard, name = track_heard(rec, tracks, lo, hi - int(OPENING_S * RATE))
        music = time_of(heard) - shown if heard is not None and shown else None
        missed = (heard - placed) / RATE if heard is not None else None
        rows.append((shown and shown - launched, first, music, missed))
        lines.append(f'{k + 1:>5}{f"{shown - launched:.2f}" if shown else "not shown":>13}{ms(first):>16}'
                     f'{ms(music):>16}{ms(missed):>14}  {name or "-"}')
    return '\n'.join(lines + [
        f'min / median / max: hub shown s {spread([r[0] for r in rows], 1, 2)}; first sound ms '
        f'{spread([r[1] for r in rows])}; music heard ms {spread([r[2] for r in rows])}; start missed ms '
        f'{spread([r[3] for r in rows])}',
        f'(from the hub\'s window mapped, as its MapNotify event came; first sound: the first sample '
        f'with |sample| >= {NEAR_ZERO:g}; music heard: the first sound of the track found by where its opening '
        f'({OPENING_S:g} s) matches the recording best; start missed: from where the track\'s first sample falls '
        f'to that; each start with no preferences)'])


def feed_gap_lines(path, t0, t1):
    """The late top-ups a sound log tells of from t0 to t1 (its lines with
    "feed gap"), by the stream the line names: {stream: [ms late or None]}."""
    found = {}
    with open(path) as f:
        for line in f:
            if 'feed gap' not in line:
                continue
            words, numbers = [], []
            for field in line.lstrip('#').strip().split('\t'):
                try:
                    numbers.append(float(field))
                except ValueError:
                    words.append(field)
            if numbers and t0 <= numbers[0] <= t1:
                stream = ' '.join(words).replace('feed gap', '').strip() or 'stream not named'
                found.setdefault(stream, []).append(numbers[1] if len(numbers) > 1 else None)
    return found


def musicload(run, a, resources):
    """A round with music on (Sounds off) into one sink, the plain client
    looping the hub's track into another of the same server, both recorded
    while stress-ng keeps every core busy twice over for a.seconds (default
    120): two short putts on each hole, the ball holed, "Next Hole". Per
    recording the drop-outs, LEAVE_OUT_S after each hole change's click
    left out (the game's track changes there on purpose), and the game's
    late top-ups ("feed gap" lines of its sound log)."""
    seconds = a.seconds or 120
    record_beside_plain(run, bench_course=True, holes=[OPEN_HOLE], cube=True)
    window = bench_round(run)
    if not wait_heard(run):
        raise SystemExit('the round\'s music was not heard')
    before, hog, hogs = plain_under_load(run, seconds + 120, seconds + 90)
    t0 = time.monotonic()
    clicks = [t for _, t, _ in change_holes(run, window, None, until=t0 + seconds, putts_first=2)]
    time.sleep(max(0.0, t0 + seconds - time.monotonic()))
    t1 = time.monotonic()
    after = load_average(1)
    time.sleep(1)
    end(hog)
    gaps = feed_gap_lines(run.env['VIRA_SOUND_LOG'], t0, t1)
    alive = run.game.poll() is None
    run.quit_game()
    run.stop_all()
    time.sleep(1)
    windows = [(t, t + LEAVE_OUT_S) for t in clicks if t < t1]
    head = (f'{"":<36}{"drop-outs":>10}{"after a change":>15}{"longest ms":>11}{"silent %":>9}{"counted s":>10}'
            f'{"recorder held up":>17}')
    lines = [f'stress-ng --cpu {hogs}, {t1 - t0:.0f} s measured, {len(windows)} hole changes (the cube on); '
             f'load 1 min before/after {before} / {after}', head]
    for name, stem in (('game (round music, Sounds off)', 'game'),
                       (f'plain client (pacat {PLAIN_LATENCY_MS} ms)', 'plain')):
        pct, count, longest, counted, held, found = gaps_between(run.dir, stem, t0, t1, windows)
        near = sum(1 for at, _ in found if any(0 <= t0 + at - t <= CHANGE_S for t, _ in windows))
        lines.append(f'{name:<36}{count:>10}{near:>15}{longest:>11.0f}{pct:>9.2f}{counted:>10.1f}{held:>17}')
        if found:
            lines.append(' ' * 4 + 'at s (ms): ' + '  '.join(f'{at:.2f} ({ms:.0f})' for at, ms in found[:20]))
    lines.append('hole changes at s: ' + '  '.join(f'{t - t0:.2f}' for t, _ in windows))
    lines.append('game\'s late top-ups ("feed gap" lines of its sound log): '
                 + ('; '.join(f'{stream} {len(ms)}' + (f', longest {max(m for m in ms if m is not None):.0f} ms'
                                                       if any(m is not None for m in ms) else '')
                              for stream, ms in sorted(gaps.items())) or 'none'))
    lines += [f'game still running at the end: {"yes" if alive else "NO"}',
              f'(drop-outs: runs of |sample| < {NEAR_ZERO:g} lasting {GAP_S * 1000:.0f} ms or longer, in both '
              f'recordings, left out: {LEAVE_OUT_S:g} s from each click on "Next Hole" (a silence across its edge '
              f'counts from there); after a change: those that start within {CHANGE_S:g} s of a click; recorder held '
              f'up: its blocks more than {HOLD_UP_S * 1000:.0f} ms apart)']
    return '\n'.join(lines)


STALLS_MS = (600, 1200, 1800)  # stall: how long the game is stopped each time


def stall(run, a, resources):
    """The hub's music while the whole game is stopped (SIGSTOP) for each of
    STALLS_MS, as a machine too busy to run it would hold it, beside a
    low-latency client playing silence into the same sink (as the effects'
    stream does in play), which holds the sink to its short latency: the
    longest silence from each stop to 1.5 s after it goes on."""
    run.start_desktop()
    run.start_server()
    run.start_recorder(latency_ms=20)
    run.prepare(sounds=False, music=True)
    silence = os.path.join(run.home, 'silence.raw')
    with open(silence, 'wb') as f:
        f.write(bytes(4 * RATE * (len(STALLS_MS) * 5 + 30)))
    with open(silence, 'rb') as f:
        low = run.start(['pacat', '--playback', '--device=bench', '--format=s16le', f'--rate={RATE}', '--channels=2',
                         '--latency-msec=20', '--raw', '--client-name=low-latency'],
                        stdin=f, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run.start_game()
    if not wait_heard(run):
        raise SystemExit('the hub\'s music was not heard')
    time.sleep(3)
    stops = []
    for ms_stopped in STALLS_MS:
        at = time.monotonic()
        run.game.send_signal(signal.SIGSTOP)
        time.sleep(ms_stopped / 1000)
        run.game.send_signal(signal.SIGCONT)
        stops.append((at, ms_stopped))
        time.sleep(3)
    end(low)
    run.stop_all()
    run.reader.join(10)
    lines = [f'{"stopped ms":>10}{"longest silence ms":>20}']
    for at, ms_stopped in stops:
        _, _, longest, _, _, _ = gaps_between(run.dir, 'record', at, at + ms_stopped / 1000 + 1.5)
        lines.append(f'{ms_stopped:>10}{longest:>20.0f}')
    return '\n'.join(lines + [f'(silence: runs of |sample| < {NEAR_ZERO:g} lasting {GAP_S * 1000:.0f} ms or longer, '
                               f'from the stop to 1.5 s after the game goes on; 0: none)'])


PARTS = {'play': play, 'idle': idle, 'first': first, 'restart': restart, 'seam': seam, 'load': load,
         'cost': cost, 'memory': memory, 'freeze': freeze, 'cycles': cycles, 'change': change,
         'hubstart': hubstart, 'musicload': musicload, 'stall': stall}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser()
    p.add_argument('--parts', default=','.join(PARTS))
    p.add_argument('--display', default='94')
    p.add_argument('--game', default=os.path.join(here, '..', 'build', 'bin', 'QuillmereRiraVira'))
    p.add_argument('--minutes', type=float, default=0)
    p.add_argument('--out')
    p.add_argument('--seconds', type=float,
                   help='each idle and cost row (default 20), load (default 60), musicload (default 120)')
    p.add_argument('--putts', type=int, default=24)
    p.add_argument('--quiet', type=float, default=5)
    p.add_argument('--hogs', type=int, default=0,
                   help='CPU hogs of load, cycles and musicload (default twice the cores)')
    p.add_argument('--music-volume', type=int, default=0, help='first: with the music on at this volume under the effects')
    p.add_argument('--late', type=float, default=10)
    p.add_argument('--timeout', type=float, default=30)
    p.add_argument('--loops', type=int, default=2)
    p.add_argument('--changes', type=int, default=50, help='music changes of memory')
    p.add_argument('--frozen', type=float, default=10, help='seconds of freeze with the server stopped')
    p.add_argument('--cycles', type=int, default=1000, help='rest cycles of cycles')
    p.add_argument('--period', type=float, default=0.75, help='seconds from one putt of cycles to the next')
    p.add_argument('--hole-changes', type=int, default=8, help='hole changes of change, with the cube on and off')
    p.add_argument('--starts', type=int, default=5, help='starts of the game of hubstart')
    p.add_argument('--analyse', metavar='DIR')
    p.add_argument('--resources')
    a = p.parse_args()
    a.game = os.path.abspath(a.game)
    resources = a.resources or os.path.join(os.path.dirname(a.game), '..', 'Resources')
    if a.analyse:
        if os.path.exists(os.path.join(a.analyse, 'clicks.tsv')):
            print(change_report(a.analyse, music_tracks(a.game)))
        elif os.path.exists(os.path.join(a.analyse, 'starts.tsv')):
            print(hubstart_report(a.analyse, music_tracks(a.game)))
        else:
            print(analyse(a.analyse, resources)[0])
        return
    parts = a.parts.split(',')
    unknown = set(parts) - set(PARTS)
    if unknown:
        raise SystemExit(f'unknown parts: {", ".join(sorted(unknown))} (known: {", ".join(PARTS)})')
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    for part in parts:
        run = Run(a, os.path.join(a.out, part) if a.out else None)
        print(f'== {part}   {time.strftime("%H:%M:%S")}   load average {load_average()}', flush=True)
        try:
            report = PARTS[part](run, a, resources)
        finally:
            run.stop_all()
            shutil.rmtree(run.home, ignore_errors=True)
        print(report + f'\n(ended {time.strftime("%H:%M:%S")}, load average {load_average()})\n', flush=True)
        with open(os.path.join(run.dir, 'report.txt'), 'w') as f:
            f.write(report + '\n')
        if not a.out:
            shutil.rmtree(run.dir, ignore_errors=True)


if __name__ == '__main__':
    main()
