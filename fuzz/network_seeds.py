#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_network into fuzz/network-seeds/.

Each seed is a script in the fuzzer's input format: an operation byte, then
its operands. Operations (the byte modulo 8):
  0      bytes arrive on the host connection: a length byte (times 4), the bytes
  1-4    bytes arrive on player slot 1-4, the same way
  5      the machine's state: a state byte and the expected golfer count
  6      a pump tick: one line of each buffer goes to the dispatcher
  7      a slot is freed: its number byte
The scenarios below are honest rounds and the edges a peer may send. Run it
again after changing them; the seeds are committed.
"""
import base64
import pathlib

HERE = pathlib.Path(__file__).resolve().parent
OUT = HERE / "network-seeds"
COURSE = HERE.parent / "tests" / "fixtures" / "courses" / "lantern-hollow-v2.vmg"

SEP = "\u00bb"


def line(word, *fields, end=True):
    text = word + SEP + "".join(str(f) + SEP for f in fields)
    return text.encode("utf-8") + (b"\r" if end else b"")


class Script:
    def __init__(self):
        self.out = bytearray()

    def send(self, slot, data):
        """Bytes on connection `slot` (0 the host connection), in chunks of
        at most 1020 bytes; the last chunk is padded to a multiple of 4 with
        CRs, which cut only empty lines."""
        data = bytes(data)
        while data:
            piece, data = data[:1020], data[1020:]
            if len(piece) % 4:
                piece += b"\r" * (4 - len(piece) % 4)
            self.out += bytes([slot, len(piece) // 4]) + piece
        return self

    def state(self, game_state, round_state, field=False, count=2, current=1, expected=2):
        """game_state 1 (setting up) or 2 (started); round_state 0 closed,
        1 setting up, 2 open."""
        value = (game_state - 1) | (round_state << 1) | (8 if field else 0)
        value |= (count - 1) << 4 | (current - 1) << 6
        self.out += bytes([5, value, expected - 1])
        return self

    def tick(self, times=1):
        self.out += bytes([6]) * times
        return self

    def free(self, slot):
        self.out += bytes([7, slot])
        return self


def seeds():
    course = base64.b64encode(COURSE.read_bytes()).decode("ascii")

    # A host sets up: two golfers announce themselves, the round starts.
    s = Script().state(1, 0, expected=2)
    s.send(1, line("PlayerName", "Ann")).send(2, line("PlayerName", "Bo")).tick(3)
    s.state(2, 2, field=True, count=2, current=1).send(1, line("AniGolfer"))
    s.send(1, line("PlayData", "10,20,11,21,12,22,")).send(1, line("UpdateStrokes"))
    s.send(1, line("ClientNextPlayer")).tick(5)
    yield "host-round", s

    # A client: the course, the start, names, count and turns from the host.
    s = Script().state(1, 1, count=2, current=1)
    s.send(0, line("CourseData", course)).send(0, line("StartTheGame")).tick(2)
    s.state(2, 2, count=2, current=1)
    s.send(0, line("SetNames", 1, "Ann", 2, "Bo")).send(0, line("PlayerCount", 2))
    s.send(0, line("CurrentPlayer", 2)).send(0, line("NotYourTurn")).send(0, line("IsYourTurn"))
    s.send(0, line("AniGolfer")).send(0, line("PlayData", "100,200,101,201,")).send(0, line("UpdateStrokes"))
    s.tick(10)
    yield "client-round", s

    # Lines waiting while the window's set-up has not run, then the round.
    s = Script().state(2, 1, count=3, current=1)
    s.send(0, line("PlayerCount", 3) + line("CurrentPlayer", 1)).tick(2)
    s.state(2, 2, count=3, current=1).tick(2)
    yield "waiting-set-up", s

    # A line cut across two arrivals, two lines in one, a line without its CR.
    s = Script().state(2, 2, count=2, current=1)
    both = line("CurrentPlayer", 2) + line("UpdateStrokes")
    s.send(0, both[:7]).tick().send(0, both[7:]).tick(3)
    s.send(0, line("IsYourTurn", end=False)).tick(2)
    yield "split-lines", s

    # Numbers at and past their ranges, and numbers the number rule bends.
    s = Script().state(2, 2, count=2, current=1)
    for value in ["0", "5", "-1", "4", "2147483648", " 2", "+2", "2x", "", "1e3", "&H2"]:
        s.send(0, line("PlayerCount", value)).send(0, line("CurrentPlayer", value)).tick()
    s.send(0, line("SetNames", 0, "Zed")).send(0, line("SetNames", 1)).send(0, line("SetNames")).tick(3)
    yield "numbers", s

    # Names with control characters, the separator's bytes and a long name.
    s = Script().state(1, 0, expected=4)
    s.send(1, line("PlayerName", "A\tn\x01n"))
    s.send(2, "PlayerName\u00bbB\u00bb\u00bbo\u00bb\r".encode("utf-8"))
    s.send(3, line("PlayerName", "x" * 200)).send(4, line("PlayerName", "\u00e9\u00e8\u00fc"))
    s.send(1, line("PlayerName", "again")).tick(3)
    s.send(1, b"PlayerName\xc2\r").send(2, b"\xff\xfe\xc2\xbb\r").tick(2)
    yield "names", s

    # Shots: an odd count, text after the last comma, no numbers at all.
    s = Script().state(2, 2, field=False, count=2, current=2)
    for path in ["1,2,3,", "1,2,3,4", ",,,,", "a,b,", "-5,99999999999,", ""]:
        s.send(0, line("PlayData", path)).send(2, line("PlayData", path)).tick()
    yield "shots", s

    # A course that is not Base64, is not a course, and one sent too late.
    s = Script().state(1, 0)
    s.send(0, line("CourseData", "not base64!")).tick()
    s.state(1, 0).send(0, line("CourseData", base64.b64encode(b"<Course/>").decode())).tick()
    s.state(1, 0).send(0, line("StartTheGame")).tick()
    s.state(2, 2).send(0, line("CourseData", course)).tick(2)
    yield "courses", s

    # Lines from the wrong slot, unknown words, lines without a separator.
    s = Script().state(2, 2, count=3, current=2)
    s.send(1, line("PlayData", "1,1,")).send(3, line("ClientNextPlayer"))
    s.send(2, line("Hello", "x")).send(2, b"PlayData\r").send(2, b"\r\r\r\r").tick(3)
    yield "wrong-slot", s

    # A host whose golfers leave before and after the start.
    s = Script().state(1, 0, expected=3)
    s.send(1, line("PlayerName", "Ann")).send(2, line("PlayerName", "Bo")).tick()
    s.free(2).send(3, line("PlayerName", "Cy")).tick(2)
    s.state(2, 2, count=2, current=1).free(1).free(1).free(4).tick()
    yield "slots-freed", s


def main():
    OUT.mkdir(exist_ok=True)
    for name, script in seeds():
        (OUT / name).write_bytes(bytes(script.out))


if __name__ == "__main__":
    main()
