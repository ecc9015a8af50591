#!/usr/bin/env python3
"""Plays the game into a recorded PulseAudio null sink and reports, for each
sound effect, the delay from the game's event to the sound's onset in the
recording and the length heard against the file's; and runs the game, its
sound server and the recorder for the parts of bench/sound_bench.py
(started by bench/measure-sound.sh).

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
leaves silent (a new play of the same sound may end it earlier: restarted).

Quick repeats of one sound (a ball rattling along a wall) restart it: a play
followed by the next play of that sound within MERGE_S sounds too briefly
(or, in one block of the stream, not at all) to be told apart from the next,
so it is counted apart ("restarted at once"), never as lost; a play followed
within TEMPLATE_S is looked for with only the part of its file that plays
before the next one starts.

Each play that failed (not heard, late, cut short) is listed with what else
happened meanwhile: a hold-up of the sound server or the whole machine (the
recorder's own blocks, due every 5 ms, arrived more than STALL_S apart; the
stream holds 30 ms, so a hold-up near that long may leave a gap in it) or a
late top-up of the game's stream (the game logs each one later than 25 ms)."""
import os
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
STALL_S = 0.020        # the recorder's blocks (5 ms apart) this far apart: a hold-up
FEED_GAP_S = 0.025     # the game's stream topped up this late may run dry
# Two plays' delays differ by up to a block or two of the stream, so a play
# restarted by the next one sounds for its time apart give or take JITTER_S.
# A play restarted sooner than MERGE_S sounds too briefly to be told apart
# from the next (the effects are tones: their starts look alike every few ms).
JITTER_S = 0.010
MERGE_S = 0.015
TOGETHER_S = 0.005     # different sounds asked for this close start together
NEAR_S = 0.100
LOUD = 0.003           # a sample above this (about -50 dBFS) is sound, not silence
FEED_S = 0.005         # the game tops its stream up every 5 ms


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


def find_onset(rec, template, lo, hi, near_best=0.1):
    """Best normalised correlation of template in rec[lo:hi + len]; (index,
    score): the earliest place within near_best of the best score."""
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
    good = np.nonzero(score >= max(MIN_CORRELATION, top - near_best))[0]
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


def recording(run_dir, stem='record'):
    """The recording STEM.raw of run_dir as samples, the arrival times of its
    blocks, and its clock: time_of(sample) and sample_at(monotonic time)."""
    rec = np.fromfile(os.path.join(run_dir, stem + '.raw'), dtype='<i2').astype(np.float64) / 32768.0
    # Samples follow each other at the sink's rate, on the monotonic clock; a
    # block can arrive late (this reader was not scheduled) but never early.
    # So each sample is dated by the earliest (arrival - samples before it)
    # within five seconds around it.
    blocks = np.loadtxt(os.path.join(run_dir, stem + '.times'), ndmin=2)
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

    return rec, arrivals, time_of, sample_at


def read_sound_log(path):
    """The effects asked for [(time, volume, file name)] and the late top-ups
    of the game's stream [(time, seconds late)] in a VIRA_SOUND_LOG file."""
    events, feed_gaps = [], []
    with open(path) as f:
        for line in f:
            parts = line.rstrip('\n').split('\t')
            # The effects' stream: "# effects feed gap" (older games: "# feed gap").
            if len(parts) == 3 and parts[0] in ('# effects feed gap', '# feed gap'):
                feed_gaps.append((float(parts[1]), float(parts[2]) / 1000))
            elif len(parts) == 3 and not parts[0].startswith('#'):
                events.append((float(parts[0]), int(parts[1]), parts[2]))
    return events, feed_gaps


def analyse(run_dir, resources):
    """The report on the recording of run_dir, and a row for each play:
    [name, event time, delay or None, 'merged' or onset sample or None,
    file's seconds, seconds heard, restarted by the next play] (the last two
    for plays heard)."""
    rec, arrivals, time_of, sample_at = recording(run_dir)
    events, feed_gaps = read_sound_log(os.path.join(run_dir, 'sound.log'))
    # Times when the recorder itself was held up: the sound server or the machine was.
    held = np.diff(arrivals)
    machine_stalls = [(float(arrivals[i + 1]), float(held[i])) for i in np.nonzero(held > STALL_S)[0]]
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

    def seconds(name):
        _, first, last = sound(name)
        return (last - first) / RATE

    # The time of the next play of the same sound, for each play.
    next_play = [None] * len(events)
    seen = {}
    for k in range(len(events) - 1, -1, -1):
        next_play[k] = seen.get(events[k][2])
        seen[events[k][2]] = events[k][0]

    # Each sound found is taken out of the recording before the next one is
    # looked for. Different sounds asked for together (a putt and a wall in
    # the same millisecond) start in the same block of the stream: they are
    # looked for as one, by the sum of their starts. A second pass looks for
    # every play again with all the others taken out (its own put back), so
    # that a play first hidden under a louder one is found in its place.
    at_once = [next_play[k] is not None and next_play[k] - events[k][0] < MERGE_S for k in range(len(events))]
    together = [[k] for k in range(len(events))]
    for k in range(1, len(events)):
        j = together[k - 1][0]
        if not at_once[k] and not at_once[j] and events[k][0] - events[j][0] < TOGETHER_S and \
                events[k][2] not in {events[i][2] for i in together[j]}:
            together[j].append(k)
            together[k] = together[j]
    residual = rec.copy()
    rows = [None] * len(events)
    taken = [None] * len(events)  # (onset, samples, gain) taken out of the residual

    def place(parts, last_found, near=False):
        """Looks for the plays of parts [(event, offset, template, body)] as one
        from the time of the first; when found, records each and takes it out.
        With near (a play that started with others), or for several parts, it
        looks near the time asked for first: a sum of sounds, or one sound
        under another, matches a later play of its own about as well."""
        t, volume, name = events[parts[0][0]]
        at = sample_at(t)
        lo = at - int(SEARCH_BEFORE_S * RATE)
        if name in last_found:
            # Past the last play of this sound: by 20 ms, or less for a quick repeat.
            onset, when = last_found[name]
            lo = max(lo, onset + int(min(0.020, max(0.001, t - when - 1.5 * JITTER_S)) * RATE))
        # Plays asked for a few ms apart may land in the same block of the
        # stream or in the next: each later member is tried one block either way.
        shifts = [0] if len(parts) == 1 else [0, -FEED_S, FEED_S]
        best = (None, 0.0, parts)
        for shift in shifts:
            moved = [(m, off + (int(shift * RATE) if c else 0), tpl, body) for c, (m, off, tpl, body) in enumerate(parts)]
            low = min(off for _, off, _, _ in moved)
            moved = [(m, off - low, tpl, body) for m, off, tpl, body in moved]
            template = np.zeros(max(off + len(tpl) for _, off, tpl, _ in moved))
            for _, off, tpl, _ in moved:
                template[off:off + len(tpl)] += tpl
            found = (None, 0.0)
            if near or len(parts) > 1:
                found = find_onset(residual, template, lo, at + int(NEAR_S * RATE))
            if found[0] is None or found[1] < MIN_CORRELATION:
                found = find_onset(residual, template, lo, at + int(SEARCH_AFTER_S * RATE))
            if found[0] is not None and found[1] > best[1]:
                best = (found[0], found[1], moved)
        idx, score, parts = best
        if idx is None or score < MIN_CORRELATION or volume == 0:
            return False
        # The members' gains together (least squares), then each taken out.
        span = min(max(off + len(body) for _, off, _, body in parts), len(residual) - idx)
        basis = np.zeros((max(span, 0), len(parts)))
        for c, (_, off, _, body) in enumerate(parts):
            n = max(0, min(len(body), span - off))
            basis[off:off + n, c] = body[:n]
        gains = np.linalg.lstsq(basis, residual[idx:idx + span], rcond=None)[0] if span > 0 else np.zeros(len(parts))
        for c, (m, off, _, body) in enumerate(parts):
            tm, _, nm = events[m]
            at_m = idx + off
            last_found[nm] = (at_m, tm)
            rows[m] = [nm, tm, time_of(at_m) - tm, at_m, seconds(nm)]
            n = max(0, min(len(body), len(residual) - at_m))
            residual[at_m:at_m + n] -= gains[c] * body[:n]
            taken[m] = (at_m, n, float(gains[c]))
        return True
    for _ in range(2):
        last_found = {}  # sound -> (onset sample, event time) of its last play found
        for k, (t, _, name) in enumerate(events):
            if at_once[k]:
                rows[k] = (name, t, None, 'merged', seconds(name))
                continue
            group = together[k]
            if group[0] != k:
                continue  # looked for with the first of its group
            # Each member: its start, placed as far after the group's first as it was asked for.
            parts = []
            for m in group:
                tm, _, nm = events[m]
                dm, fm, lm = sound(nm)
                gap = None if next_play[m] is None else next_play[m] - tm
                # Only what surely plays before the next play restarts it.
                length = TEMPLATE_S if gap is None else min(TEMPLATE_S, gap - JITTER_S)
                n = lm - fm if gap is None else max(0, min(lm - fm, int((gap - JITTER_S) * RATE)))
                parts.append((m, int(round((tm - t) * RATE)), dm[fm:fm + int(length * RATE)], dm[fm:fm + n]))
                if taken[m]:
                    idx, n_taken, gain = taken[m]
                    residual[idx:idx + n_taken] += gain * dm[fm:fm + n_taken]
                    taken[m] = None
            # Together first; a member whose part of the sum does not show
            # (one sound far louder than the other) is then looked for alone.
            if not place(parts, last_found):
                for m, _, tpl, body in parts:
                    if len(parts) == 1 or not place([(m, 0, tpl, body)], last_found, near=True):
                        tm, _, nm = events[m]
                        rows[m] = (nm, tm, None, None, seconds(nm))
    timeline = [(r[3], r[0]) for r in rows if r[2] is not None]
    # Lengths: a later play of the same sound may cut an earlier one short.
    # Each is read from the recording with every other sound found taken
    # out, so that one starting with it (a cheer with the cup) does not count.
    for k, row in enumerate(rows):
        if row[2] is None:
            continue
        name, idx = row[0], row[3]
        later = [i for i, n in timeline if n == name and i > idx]
        limit = min(later) if later else len(rec)
        data, first, last = sound(name)
        own = residual[idx:idx + (last - first)].copy()
        if taken[k]:
            _, n, gain = taken[k]
            own[:n] += gain * data[first:first + n]
        heard = heard_length(own, data, 0, limit - idx)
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
    out.append(f'{"effect":<18}{"plays":>6}{"heard":>6}{"at once":>8}{"delay ms min/med/max":>24}'
               f'{"length ms heard min/med vs file":>34}{"whole":>8}')
    lost = 0
    for name in sorted({r[0] for r in rows}):
        mine = [r for r in rows if r[0] == name]
        heard = [r for r in mine if r[2] is not None]
        at_once = sum(1 for r in mine if r[3] == 'merged')
        lost += len(mine) - len(heard) - at_once
        file_ms = mine[0][4] * 1000
        if heard:
            d = [r[2] * 1000 for r in heard]
            lengths = [r[5] * 1000 for r in heard]
            whole = sum(1 for r in heard if r[5] * 1000 >= file_ms - 11 or r[6])
            out.append(f'{name:<18}{len(mine):>6}{len(heard):>6}{at_once:>8}{min(d):>10.0f}/{np.median(d):.0f}/{max(d):.0f}'
                       f'{min(lengths):>18.0f}/{np.median(lengths):.0f} vs {file_ms:.0f}{whole:>8}')
        else:
            out.append(f'{name:<18}{len(mine):>6}{0:>6}{at_once:>8}{"-":>24}{"-":>24} vs {file_ms:.0f}{0:>8}')
    late = sum(1 for r in rows if r[2] is not None and r[2] > 0.05)
    cut = sum(1 for r in rows if r[2] is not None and not (r[5] * 1000 >= r[4] * 1000 - 11 or r[6]))
    merged = sum(1 for r in rows if r[3] == 'merged')
    out.append(f'total plays {len(rows)}  not heard {lost}  later than 50 ms {late}  cut short {cut}  '
               f'restarted at once by the next play (within {MERGE_S * 1000:.0f} ms) {merged}')
    out.append(f'hold-ups (recorder held up > {STALL_S * 1000:.0f} ms): {len(machine_stalls)}'
               + (f', longest {max(g for _, g in machine_stalls) * 1000:.0f} ms' if machine_stalls else '')
               + f'   game stream topped up > {FEED_GAP_S * 1000:.0f} ms late: {len(feed_gaps)}'
               + (f', longest {max(g for _, g in feed_gaps) * 1000:.0f} ms' if feed_gaps else ''))
    # Each play that failed, with what the machine and the game's stream did meanwhile.
    failed = []
    for r in rows:
        if r[3] == 'merged':
            continue
        if r[2] is None:
            kind, end = 'not heard', r[1] + SEARCH_AFTER_S
        elif r[2] > 0.05:
            kind, end = f'late {r[2] * 1000:.0f} ms', r[1] + r[2] + r[4]
        elif not (r[5] * 1000 >= r[4] * 1000 - 11 or r[6]):
            kind, end = f'cut {r[5] * 1000:.0f}/{r[4] * 1000:.0f} ms', r[1] + r[2] + r[4]
        else:
            continue
        lo, hi = r[1] - 0.1, end + 0.1
        stall = max([g for at, g in machine_stalls if lo <= at <= hi + g], default=0)
        gap = max([g for at, g in feed_gaps if lo <= at <= hi + g], default=0)
        cause = (f'recorder held up {stall * 1000:.0f} ms' if stall else
                 f'stream topped up {gap * 1000:.0f} ms late' if gap else 'no stall seen')
        failed.append((r[1], r[0], kind, cause))
    if failed:
        start = events[0][0]
        during = sum(1 for f in failed if f[3].startswith('recorder'))
        late_feed = sum(1 for f in failed if f[3].startswith('stream'))
        out.append(f'failed plays: {len(failed)}, of which during a hold-up {during}, '
                   f'after a late top-up of the stream {late_feed}, other {len(failed) - during - late_feed}')
        for t, name, kind, cause in failed[:30]:
            out.append(f'  {t - start:9.3f} s  {name:<16} {kind:<18} {cause}')
    # Losses over time, for the long run: plays not heard per 10 minutes.
    if events and events[-1][0] - events[0][0] > 600:
        start = events[0][0]
        buckets = {}
        for r in rows:
            b = int((r[1] - start) // 600)
            total, missing = buckets.get(b, (0, 0))
            buckets[b] = (total + 1, missing + (r[2] is None and r[3] != 'merged'))
        out.append('per 10 min (plays/not heard): ' + '  '.join(f'{b * 10}-{b * 10 + 10}: {t}/{m}' for b, (t, m) in sorted(buckets.items())))
    with open(os.path.join(run_dir, 'events.tsv'), 'w') as f:
        for r in rows:
            f.write('\t'.join(str(x) for x in r) + '\n')
    return '\n'.join(out), rows


# The scripted round's course: one hole for each kind of effect, walled
# all round except where the ball is meant to leave the field. Each hole
# names what its first putts aim at (the thing that makes the sound), then
# the ball is putted at the cup until it drops. Points are field pixels; an
# object's point is its picture's top-left corner.
RING = [(20, 20), (480, 20), (480, 380), (20, 380)]
BENCH_HOLES = [
    dict(name='straight', par=4, tee=(60, 185), cup=(400, 193), aims=[]),
    dict(name='over the cup', par=4, tee=(60, 185), cup=(250, 193), aims=[(257, 200)], beyond=500),
    dict(name='rock', par=4, tee=(60, 185), cup=(150, 300), rocks=[(2, (300, 180))], aims=[(320, 197)]),
    dict(name='pond', par=4, tee=(60, 185), cup=(60, 300), sands=[(5, (230, 120))], aims=[(255, 145)]),
    dict(name='sand', par=4, tee=(60, 185), cup=(420, 193), sands=[(2, (220, 170))], aims=[]),
    dict(name='edge', par=4, tee=(380, 185), cup=(100, 193),
         walls=[((480, 20), (20, 20)), ((20, 20), (20, 380)), ((20, 380), (480, 380))], aims=[(700, 200)]),
    dict(name='kicker', par=4, tee=(60, 185), cup=(420, 80), misc=[(3, (240, 170))], aims=[(260, 190)]),
    dict(name='spinner', par=4, tee=(60, 185), cup=(420, 193), misc=[(1, (200, 160))], aims=[]),
    dict(name='gopher', par=4, tee=(60, 185), cup=(420, 80), misc=[(4, (240, 180))], aims=[(252, 192)]),
]


def bench_course_xml(bench_holes=None):
    """The sound bench's course: 18 holes of BENCH_HOLES (or of bench_holes) in turn."""
    bench_holes = bench_holes or BENCH_HOLES
    def objects(outer, inner, items):
        return f'<{outer}>' + ''.join(f'<{inner}><Shape>{shape}</Shape><Position>{x},{y}</Position></{inner}>'
                                      for shape, (x, y) in items) + f'</{outer}>'
    holes = []
    for k in range(18):
        h = bench_holes[k % len(bench_holes)]
        walls = h.get('walls') or [(RING[i], RING[(i + 1) % 4]) for i in range(4)]
        boards = ''.join(f'<Board><Start>{a[0]},{a[1]}</Start><End>{b[0]},{b[1]}</End></Board>' for a, b in walls)
        holes.append(f'<Hole><Par>{h["par"]}</Par><HoleXY>{h["cup"][0]},{h["cup"][1]}</HoleXY>'
                     f'<Tee>{h["tee"][0]},{h["tee"][1]}</Tee><Boards>{boards}</Boards>'
                     + objects('Rocks', 'Rock', h.get('rocks', [])) + objects('Sands', 'Sand', h.get('sands', []))
                     + '<Hills></Hills>' + objects('Misc', 'Misc', h.get('misc', []))
                     + f'<Clipart></Clipart><Text><Text><Text>Sound bench: {h["name"]}.</Text></Text></Text></Hole>')
    return ('<VMKDeze><CourseName>Sound Bench</CourseName><Holes>' + ''.join(holes) + '</Holes>'
            '<BestScore><Name>Unknown</Name><Score>1800</Score><Date>1/1/2026</Date></BestScore>'
            '<Version>2</Version></VMKDeze>')


class Run:
    """One part of the bench: its own HOME, sound server, game and folder
    (out, or a temporary one)."""
    def __init__(self, args, out=None):
        self.args = args
        self.procs = []
        self.server = None
        self.servers = 0
        self.reader = None
        self.loud_at = None  # when the recorder first got a sound
        self.dir = out or tempfile.mkdtemp(prefix='vira-sound-')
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

    def new_round(self, hub, bench_course=False):
        """Starts a round from the hub: four golfers on the standard course, or
        one golfer on the sound bench's course (the first in the list)."""
        self.click(hub, 62, 232)  # Play Vira
        party = self.window('Configure Vira Party')
        if not party:
            raise SystemExit('no party window')
        time.sleep(1)
        if bench_course:
            # The wheel over a closed list moves to its first row: the
            # course (files come before the built-in ones), one golfer.
            ox, oy = self.origin(party)
            for x, y in ((333, 212), (316, 254)):
                self.sh('xdotool', 'mousemove', str(ox + x), str(oy + y), 'click', '--repeat', '5', '--delay', '150', '4')
                time.sleep(1)
        self.click(party, 412, 411)  # Play
        round_window = self.window('Sound Bench' if bench_course else 'Rira-Vira Course')
        time.sleep(4)
        return round_window

    # --- the scripted round: the ball found on the screen, putts aimed ---
    def field_image(self, win):
        """The round window's field (400 x 500 x RGB) and its offset in the window."""
        geo = dict(l.split('=', 1) for l in self.sh('xdotool', 'getwindowgeometry', '--shell', win).split())
        w, h = int(geo['WIDTH']), int(geo['HEIGHT'])
        raw = subprocess.run(['import', '-window', win, '-depth', '8', 'rgb:-'], env=self.env,
                             capture_output=True).stdout
        img = np.frombuffer(raw[:w * h * 3], np.uint8).reshape(h, w, 3).astype(int)
        # The field starts below the menu bar: the first grass row.
        col = img[:, 250]
        grass = np.nonzero((col[:, 1] > col[:, 0] + 30) & (col[:, 1] > col[:, 2] + 30))[0]
        top = int(grass[0]) if len(grass) else 0
        return img[top:top + 400, :500], top

    @staticmethod
    def find_ball(field):
        """The centre of the ball (field pixels), or None: the ball is the only
        5 x 5 block of near-white pixels (the cup's rim is a thin ring, the
        text thin strokes); its lit side is the upper one."""
        white = (field.min(axis=2) > 0xd0).astype(int)
        sums = np.zeros((white.shape[0] + 1, white.shape[1] + 1), int)
        sums[1:, 1:] = white.cumsum(0).cumsum(1)
        box = sums[5:, 5:] - sums[:-5, 5:] - sums[5:, :-5] + sums[:-5, :-5]
        ys, xs = np.nonzero(box == 25)
        if not len(ys):
            return None
        return int(np.median(xs)) + 2, int(np.median(ys)) + 3

    def ball_at_rest(self, win, wait=12.0, holed=lambda: False):
        """Waits until the ball stands still (or holed() says it dropped);
        its centre and the field's offset. Each look is a screenshot, which
        holds up the X server a moment: none is taken once the ball dropped,
        while the cheers play."""
        end = time.monotonic() + wait
        last, top = None, 0
        while time.monotonic() < end and not holed():
            field, top = self.field_image(win)
            ball = self.find_ball(field)
            if ball is not None and ball == last:
                return ball, top
            last = ball
            time.sleep(0.4)
        return last, top

    def putt_at(self, win, top, ball, target, beyond):
        """A putt from the ball towards target (field pixels) that would roll
        `beyond` pixels past it on open grass."""
        bx, by = ball
        dx, dy = target[0] - bx, target[1] - by
        length = max(1.0, (dx * dx + dy * dy) ** 0.5)
        speed = min(5.5, (2 * 0.029 * (length + beyond)) ** 0.5)  # friction 0.029 a step
        drag = max(12.0, 30 * speed)
        rx, ry = round(bx - dx / length * drag), round(by - dy / length * drag)
        ox, oy = self.origin(win)
        oy += top
        self.sh('xdotool', 'mousemove', str(ox + bx), str(oy + by), 'mousedown', '1')
        for s in range(1, 5):
            self.sh('xdotool', 'mousemove', str(ox + bx + (rx - bx) * s // 4), str(oy + by + (ry - by) * s // 4))
            time.sleep(0.05)
        self.sh('xdotool', 'mouseup', '1')

    def cups_logged(self):
        with open(self.env['VIRA_SOUND_LOG']) as f:
            return sum(1 for line in f if line.rstrip('\n').endswith('\tIn Cup.wav'))

    def scripted_round(self, window, max_putts=None, before_putt=lambda: None):
        """Plays the sound bench's 18 holes (or up to max_putts putts): each
        hole's aims first (the things that make its sounds), then putts at the
        cup until it drops. before_putt() is called as each putt is due."""
        putts = 0
        for k in range(18):
            hole = BENCH_HOLES[k % len(BENCH_HOLES)]
            cup = (hole['cup'][0] + 7, hole['cup'][1] + 7)  # the middle of the cup's 14 px picture
            cups = self.cups_logged()
            plan = [(aim, hole.get('beyond', 60)) for aim in hole['aims']] + [(cup, 40)] * 8
            for target, beyond in plan:
                if putts == max_putts:
                    return putts
                before_putt()
                ball, top = self.ball_at_rest(window)
                if ball is None:
                    break
                self.putt_at(window, top, ball, target, beyond)
                putts += 1
                time.sleep(1.0)
                self.ball_at_rest(window, holed=lambda: self.cups_logged() > cups)
                self.close_messages()
                if self.cups_logged() > cups:
                    break
                self.click(window, 250, 220)  # passes the turn on
                time.sleep(1.0)
            if self.cups_logged() == cups:
                self.sh('import', '-window', 'root', os.path.join(self.dir, f'stuck-hole-{k + 1}.png'))
                print(f'hole {k + 1} ({hole["name"]}) not holed', file=sys.stderr)
                break
            time.sleep(2.0)
            self.click(window, 250, 220)  # on to the next hole
            time.sleep(2.0)
        return putts

    def start_desktop(self):
        if subprocess.run(['xdpyinfo'], env=self.env, capture_output=True).returncode != 0:
            self.start(['Xvfb', f':{self.args.display}', '-screen', '0', '1600x1200x24', '-nolisten', 'tcp'],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(1)

    def start_server(self, suspend_on_idle=False, sinks=('bench',)):
        """Starts the sound server (again) on the same socket, with a null
        sink for each of sinks, the first the default (suspended after a
        second without a stream that plays, with suspend_on_idle; a recording
        of its monitor does not wake it up); returns the monotonic time from
        which it answers."""
        self.servers += 1
        self.server = self.start(['pulseaudio', '-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no',
                                  '--disable-shm=no', '-L', 'module-native-protocol-unix',
                                  *(arg for sink in sinks
                                    for arg in ('-L', f'module-null-sink sink_name={sink} rate={RATE} channels=2')),
                                  *(['-L', 'module-suspend-on-idle timeout=1'] if suspend_on_idle else []),
                                  '--log-target=file:' + os.path.join(self.dir, f'pulse-{self.servers}.log')],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = os.path.join(self.env['XDG_RUNTIME_DIR'], 'pulse', 'native')
        for _ in range(100):
            if os.path.exists(socket) and \
                    subprocess.run(['pactl', 'info'], env=self.env, capture_output=True).returncode == 0:
                break
            time.sleep(0.1)
        ready = time.monotonic()
        self.sh('pactl', 'set-default-sink', sinks[0])
        return ready

    def stop_server(self):
        """Ends the sound server (and with it the recorder); the time it went."""
        self.server.terminate()
        self.server.wait(10)
        if self.reader:
            self.reader.join(10)
        return time.monotonic()

    def prepare(self, sounds=True, music=False, bench_course=False, log='sound.log', holes=None, music_volume=None,
                cube=False):
        """The game's preferences (effects at full volume, the music's at its
        default or music_volume, the turning cube between holes off unless
        cube) and an empty sound log; with bench_course, the sound bench's
        course (of holes, default BENCH_HOLES) first in the list."""
        prefs = os.path.join(self.home, '.local', 'share', 'QuillmereDeze')
        os.makedirs(prefs, exist_ok=True)
        with open(os.path.join(prefs, 'Vira.ini'), 'w') as f:
            f.write(f'[Options]\nUseSounds={int(sounds)}\nUseMusic={int(music)}\nSoundVolume=100\nUse3DCube={int(cube)}\n'
                    + (f'BackgroundVolume={music_volume}\n' if music_volume is not None else ''))
        log = os.path.join(self.dir, log)
        open(log, 'w').close()
        self.env['VIRA_SOUND_LOG'] = log
        if bench_course:
            courses = os.path.join(self.home, 'Documents', 'Quillmere Rira-Vira', 'Courses')
            os.makedirs(courses, exist_ok=True)
            with open(os.path.join(courses, 'Sound Bench.vmg'), 'w') as f:
                f.write(bench_course_xml(holes))

    def start_recorder(self, stem='record', sink='bench', latency_ms=5, watch=True):
        """Records the sink's monitor to STEM.raw and STEM.times until the
        server goes; returns once the first block came (parec may take a
        second or two). With watch, loud_at tells when it first heard a sound."""
        self.recording = False
        self.recorder = self.start(['parec', f'--device={sink}.monitor', '--format=s16le', f'--rate={RATE}',
                                    '--channels=1', f'--latency-msec={latency_ms}', '--raw'], stdout=subprocess.PIPE,
                                   stderr=open(os.path.join(self.dir, 'parec.log'), 'a'))
        self.reader = threading.Thread(target=self.record, args=(stem, self.recorder, watch), daemon=True)
        self.reader.start()
        end = time.monotonic() + 10
        while not self.recording and time.monotonic() < end:
            time.sleep(0.05)

    def quit_game(self):
        self.game.terminate()
        self.game.wait(10)

    def play(self):
        """The scripted round (or the long run): the recording for analyse()."""
        a = self.args
        self.start_desktop()
        self.start_server()
        scripted = a.minutes <= 0
        self.prepare(bench_course=scripted)
        self.start_recorder()
        time.sleep(1)
        self.reference_clicks(3)

        hub = self.start_game()
        window = self.new_round(hub, bench_course=scripted)
        if not window:
            raise SystemExit('no round window')
        if scripted:
            putts = self.scripted_round(window)
        else:
            putts = self.repeated_putts(window, time.monotonic() + a.minutes * 60)
        time.sleep(3)
        self.sh('import', '-window', 'root', os.path.join(self.dir, 'last.png'))
        self.reference_clicks(3)
        time.sleep(1)
        self.quit_game()
        time.sleep(0.5)
        self.stop_all()
        self.reader.join(10)
        with open(os.path.join(self.dir, 'putts'), 'w') as f:
            f.write(f'{putts}\n')

    def repeated_putts(self, window, deadline):
        """The long run: putts on the standard course until the deadline, a
        new round whenever one ends."""
        # Drags (from a press inside the field): long and short, in all directions.
        drags = [(-130, 65), (60, 40), (-80, 30), (40, -70), (150, -20), (-20, -150), (100, 100), (-60, -60),
                 (200, 10), (10, 200), (-200, -10), (30, 30)]
        putts = 0
        while time.monotonic() < deadline:
            dx, dy = drags[putts % len(drags)]
            self.putt(window, 250, 220, dx, dy)
            putts += 1
            time.sleep(6)
            self.close_messages()
            self.click(window, 250, 220)  # passes the turn on once the ball lies still
            time.sleep(1.5)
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
        return putts

    def close_messages(self):
        """Answers any message box (\"Too many strokes!\" and the like), which
        would otherwise hold up the putts of a long run."""
        for box in self.sh('xdotool', 'search', '--onlyvisible', '--name', '^Quillmere Rira-Vira$').split():
            self.sh('xdotool', 'windowactivate', '--sync', box, 'key', 'Return')
            time.sleep(0.5)

    def record(self, stem, recorder, watch):
        """Copies the recording to STEM.raw and the arrival time of every
        block (samples so far, monotonic seconds) to STEM.times."""
        total = 0
        fd = recorder.stdout.fileno()
        with open(os.path.join(self.dir, stem + '.raw'), 'wb') as out, \
                open(os.path.join(self.dir, stem + '.times'), 'w') as times:
            while True:
                block = os.read(fd, 4096)
                now = time.monotonic()
                if not block:
                    break
                out.write(block)
                total += len(block)
                self.recording = True
                if watch and self.loud_at is None and \
                        np.max(np.abs(np.frombuffer(block[:len(block) & ~1], '<i2')), initial=0) > LOUD * 32768:
                    self.loud_at = now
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

