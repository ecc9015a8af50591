#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_ini, fuzz_download and fuzz_sound into
fuzz/ini-seeds, fuzz/download-seeds and fuzz/sound-seeds.

fuzz_ini       section NUL key NUL value NUL, then the bytes of Vira.ini
fuzz_download  6 clock bytes (year-2000, month-1, day-1, hour, minute,
               second), a byte of what is planted in the courses folder
               (1: a link at the first row's name, 2: a folder there, 4: a
               link at the next free name), then courses.xml
fuzz_sound     the bytes of a sound file

The sound seeds are tiny files of the formats the game reads: wave files of
each common encoding (made with Python's wave module, the rest by hand),
AIFF, and MP3 when the machine's libsndfile can write it. Run it again after
changing them; the seeds are committed.
"""
import ctypes
import ctypes.util
import math
import pathlib
import shutil
import struct
import tempfile
import wave

HERE = pathlib.Path(__file__).resolve().parent


def fresh(name):
    folder = HERE / name
    if folder.exists():
        shutil.rmtree(folder)
    folder.mkdir()
    return folder


# ---- Vira.ini ------------------------------------------------------------

GAME_INI = (
    b"[Options]\rUseMusic=1\rUseSounds=1\rSoundVolume=80\rBackgroundVolume=60\rUse3DCube=1\r"
    b"[Party]\rPlayers=2\rName1=Ann\rName2=Bo\rBallColor1=3\rBallColor2=5\r"
    b"[Network]\rIP=127.0.0.1\rCourseServer=http://courses.example.org:8080\r"
    b"[Course]\rLastPlayed=1\r"
)


def ini_seeds():
    out = fresh("ini-seeds")
    seeds = {
        "empty-file": (b"Options", b"UseMusic", b"0", b""),
        "game-file-change": (b"Options", b"SoundVolume", b"35", GAME_INI),
        "game-file-new-key": (b"Party", b"Name3", "Zo\u00eb".encode(), GAME_INI),
        "game-file-new-section": (b"Standard", b"Score", b"41", GAME_INI),
        "case-and-lf": (b"options", b"usemusic", b"0", b"[OPTIONS]\nUSEMUSIC=1\nUseSounds=0\n"),
        "crlf-no-last-end": (b"Network", b"IP", b"10.0.0.2", b"[Network]\r\nIP=1.2.3.4\r\n[Party]\r\nName1=A"),
        "bom-latin1": (b"Party", b"Name1", b"J\xc3\xbcrgen", b"\xef\xbb\xbf[Party]\rName1=J\xfcrgen\rName2=\xe9\r"),
        "value-with-line-ends": (b"Party", b"Name2", b"a\r\nb\rc\nd", b"[Party]\rName2=x\r[Course]\rLastPlayed=0\r"),
        "duplicate-sections": (b"Options", b"Use3DCube", b"0",
                               b"[Options]\rUse3DCube=1\r[Options]\rUse3DCube=1\rUse3DCube=0\r"),
        "value-with-equals": (b"Network", b"CourseServer", b"http://a=b",
                              b"[Network]\rCourseServer==x=y\rIP=\r\r; comment\r[Other]\rIP=9\r"),
        "key-before-sections": (b"Course", b"LastPlayed", b"2", b"LastPlayed=7\r\r[Course]\r[Course2]\rLastPlayed=5\r"),
    }
    for name, (section, key, value, file) in seeds.items():
        (out / name).write_bytes(section + b"\0" + key + b"\0" + value + b"\0" + file)


# ---- courses.xml ---------------------------------------------------------

def course_list(rows, declaration=True):
    xml = b'<?xml version="1.0" encoding="UTF-8"?>\n' if declaration else b""
    xml += b"<Courses>\n"
    for row in rows:
        xml += b"  <Course>" + b"".join(b"<%s>%s</%s>" % (tag, text, tag) for tag, text in row) + b"</Course>\n"
    return xml + b"</Courses>\n"


def download_seeds():
    out = fresh("download-seeds")
    clock = bytes([26, 11, 14, 3, 4, 5])
    url = b"http://courses.example.org/vellmark/more/deze/courses/"
    seeds = {
        "two-courses": (0, [[(b"Name", b"Desert Dunes"), (b"URL", url + b"desert.vmg")],
                            [(b"Name", b"Lantern Hollow"), (b"URL", url + b"lantern.vmg")]]),
        "same-name-twice": (0, [[(b"Name", b"Twice"), (b"URL", url + b"a.vmg")],
                                [(b"Name", b"Twice"), (b"URL", url + b"b.vmg")]]),
        "paths-in-names": (0, [[(b"Name", b"../../../outside/escape"), (b"URL", url + b"x.vmg")],
                               [(b"Name", b"/tmp/absolute"), (b"URL", url + b"y.vmg")],
                               [(b"Name", b"..\\..\\back"), (b"URL", url + b"z.vmg")],
                               [(b"Name", b"&#x2E;&#x2E;&#x2F;entity"), (b"URL", url + b"e.vmg")],
                               [(b"Name", b".."), (b"URL", url + b"d.vmg")],
                               [(b"Name", b"."), (b"URL", url + b"d.vmg")]]),
        "odd-characters": (0, [[(b"Name", b"a:b*c?d<e>f|g\"h&amp;i'j"), (b"URL", url + b"q.vmg")],
                               [(b"Name", "\u00e9t\u00e9 \U0001F3CC".encode()), (b"URL", url + b"u.vmg")],
                               [(b"Name", b"  "), (b"URL", url + b"s.vmg")],
                               [(b"Name", b"&#9;tab&#13;&#10;lines"), (b"URL", url + b"t.vmg")]]),
        "long-name": (0, [[(b"Name", b"L" * 300), (b"URL", url + b"l.vmg")],
                          [(b"Name", "\U0001F3CC".encode() * 20), (b"URL", url + b"m.vmg")]]),
        "planted-link": (1, [[(b"Name", b"Linked"), (b"URL", url + b"k.vmg")]]),
        "planted-folder-and-link": (6, [[(b"Name", b"Taken"), (b"URL", url + b"t.vmg")]]),
        "broken-entry": (0, [[(b"Name", b"Only a name")], [(b"Name", b"Never read"), (b"URL", url)]]),
    }
    for name, (planted, rows) in seeds.items():
        (out / name).write_bytes(clock + bytes([planted]) + course_list(rows))
    (out / "not-xml").write_bytes(clock + b"\0<Courses><Course><Name>cut")


# ---- Sound files ---------------------------------------------------------

def tone(frames, rate, channels, scale, offset=0, quiet_ends=0):
    """Integer samples of a short tone, silent for `quiet_ends` frames at
    both ends (the loop's quiet ends the music reader leaves out)."""
    samples = []
    for i in range(frames):
        heard = quiet_ends <= i < frames - quiet_ends
        for c in range(channels):
            v = math.sin(2 * math.pi * 440 * i / rate + c) if heard else 0.0
            samples.append(int(round(v * scale)) + offset)
    return samples


def write_wave(path, rate, channels, width, frames, quiet_ends=0):
    scale = {1: 120, 2: 30000, 3: 8000000, 4: 2000000000}[width]
    offset = 128 if width == 1 else 0
    samples = tone(frames, rate, channels, scale, offset, quiet_ends)
    data = b"".join(s.to_bytes(width, "little", signed=(width > 1)) for s in samples)
    with wave.open(str(path), "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate)
        w.writeframes(data)


def chunk(tag, body):
    return tag + struct.pack("<I", len(body)) + body + (b"\0" if len(body) % 2 else b"")


def riff(fmt, data, extra=b""):
    body = b"WAVE" + chunk(b"fmt ", fmt) + extra + chunk(b"data", data)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def float_wave(frames=64, rate=22050):
    samples = [math.sin(i / 3) * 1.5 for i in range(frames)]  # beyond full scale: clipped
    samples[5] = float("nan")
    data = struct.pack("<%df" % frames, *samples)
    fmt = struct.pack("<HHIIHH", 3, 1, rate, rate * 4, 4, 32)
    fact = chunk(b"fact", struct.pack("<I", frames))
    return riff(fmt, data, fact)


def aiff(frames=48, rate=8000):
    samples = tone(frames, rate, 1, 20000)
    data = struct.pack(">%dh" % frames, *samples)
    # 80-bit extended rate
    exponent = 16383 + int(math.log2(rate))
    mantissa = rate << (63 - int(math.log2(rate)))
    comm = struct.pack(">hIh", 1, frames, 16) + struct.pack(">HQ", exponent, mantissa)
    ssnd = struct.pack(">II", 0, 0) + data

    def c(tag, body):
        return tag + struct.pack(">I", len(body)) + body + (b"\0" if len(body) % 2 else b"")
    body = b"AIFF" + c(b"COMM", comm) + c(b"SSND", ssnd)
    return b"FORM" + struct.pack(">I", len(body)) + body


class SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


def mp3(frames=1152 * 3, rate=8000):
    """A short MP3 written by the machine's libsndfile, or None."""
    name = ctypes.util.find_library("sndfile")
    if not name:
        return None
    lib = ctypes.CDLL(name)
    lib.sf_open.restype = ctypes.c_void_p
    lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(SfInfo)]
    lib.sf_writef_short.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_short), ctypes.c_int64]
    lib.sf_close.argtypes = [ctypes.c_void_p]
    info = SfInfo(0, rate, 1, 0x230000 | 0x0082, 0, 0)  # SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "seed.mp3"
        handle = lib.sf_open(str(path).encode(), 0x20, ctypes.byref(info))  # SFM_WRITE
        if not handle:
            return None
        samples = tone(frames, rate, 1, 12000, quiet_ends=200)
        buffer = (ctypes.c_short * frames)(*samples)
        lib.sf_writef_short(handle, buffer, frames)
        lib.sf_close(handle)
        return path.read_bytes()


def sound_seeds():
    out = fresh("sound-seeds")
    write_wave(out / "u8-mono-8k.wav", 8000, 1, 1, 40)
    write_wave(out / "s16-stereo-44k.wav", 44100, 2, 2, 64, quiet_ends=8)
    write_wave(out / "s24-mono-1k.wav", 1000, 1, 3, 24)
    write_wave(out / "s32-three-channels-48k.wav", 48000, 3, 4, 16)
    write_wave(out / "s16-quiet.wav", 16000, 1, 2, 32, quiet_ends=16)
    (out / "float-nan-clipped.wav").write_bytes(float_wave())
    # A header that promises more sound than the file holds.
    short = bytearray(riff(struct.pack("<HHIIHH", 1, 1, 11025, 22050, 2, 16),
                           struct.pack("<32h", *tone(32, 11025, 1, 9000))))
    short[-64 - 4:-64] = struct.pack("<I", 100000)
    (out / "s16-truncated.wav").write_bytes(bytes(short))
    (out / "mono.aiff").write_bytes(aiff())
    data = mp3()
    if data:
        (out / "mono.mp3").write_bytes(data)
    else:
        print("no MP3 seed: this libsndfile cannot write MP3")


if __name__ == "__main__":
    ini_seeds()
    download_seeds()
    sound_seeds()
