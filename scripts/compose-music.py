#!/usr/bin/env python3
"""Writes the market's music loop as a standard MIDI file (format 1), using only the standard library.

A light marimba piece in C major at 100 beats a minute: eight bars over C - Am - F - G, played twice
with a small variation, a marimba melody over marimba broken chords and a soft fingered bass. The
loop is exactly 16 bars long, so the rendered audio can repeat without a seam.

    python3 scripts/compose-music.py content/sounds/music/market-loop.mid
"""
import struct
import sys

TICKS = 480  # per quarter note
TEMPO_BPM = 100
BARS = 16
MARIMBA, BASS = 12, 33  # General MIDI programs (0-based): marimba, electric bass (finger)

CHORDS = [  # root and the chord tones of each bar, as MIDI notes
    (48, [60, 64, 67]), (45, [57, 60, 64]), (41, [57, 60, 65]), (43, [55, 59, 62]),
    (48, [60, 64, 67]), (45, [57, 60, 64]), (41, [57, 60, 65]), (43, [55, 59, 62]),
]
# The melody, bar by bar: (beat offset in eighths, note, length in eighths).
MELODY_A = [
    [(0, 76, 2), (2, 79, 2), (4, 76, 1), (5, 74, 1), (6, 72, 2)],
    [(0, 72, 2), (2, 76, 2), (4, 74, 4)],
    [(0, 72, 2), (2, 69, 2), (4, 72, 1), (5, 74, 1), (6, 76, 2)],
    [(0, 74, 3), (3, 71, 1), (4, 67, 4)],
    [(0, 76, 2), (2, 79, 2), (4, 81, 1), (5, 79, 1), (6, 76, 2)],
    [(0, 76, 2), (2, 72, 2), (4, 74, 2), (6, 76, 2)],
    [(0, 77, 2), (2, 76, 2), (4, 74, 2), (6, 72, 2)],
    [(0, 74, 2), (2, 71, 2), (4, 72, 4)],
]
MELODY_B = [bar[:] for bar in MELODY_A]
MELODY_B[7] = [(0, 74, 2), (2, 79, 2), (4, 74, 2), (6, 71, 2)]  # leads back to the top


def var_len(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def track(events):
    """events: (tick, order, bytes); returns the track chunk."""
    events.sort(key=lambda e: (e[0], e[1]))
    data, now = b"", 0
    for tick, _, message in events:
        data += var_len(tick - now) + message
        now = tick
    data += var_len(0) + b"\xff\x2f\x00"
    return b"MTrk" + struct.pack(">I", len(data)) + data


def note(events, channel, start, length, pitch, velocity):
    events.append((start, 1, bytes([0x90 | channel, pitch, velocity])))
    events.append((start + length, 0, bytes([0x80 | channel, pitch, 0])))


def main(path):
    eighth = TICKS // 2
    bar = TICKS * 4
    tempo = [(0, 0, b"\xff\x51\x03" + (60_000_000 // TEMPO_BPM).to_bytes(3, "big")),
             (0, 0, b"\xff\x58\x04\x04\x02\x18\x08"),
             (0, 0, b"\xff\x03\x0bmarket loop")]
    melody, chords, bass = [], [], []
    melody.append((0, 0, bytes([0xC0, MARIMBA])))
    chords.append((0, 0, bytes([0xC1, MARIMBA])))
    bass.append((0, 0, bytes([0xC2, BASS])))
    for b in range(BARS):
        root, tones = CHORDS[b % 8]
        start = b * bar
        phrase = MELODY_A if b < 8 else MELODY_B
        for offset, pitch, length in phrase[b % 8]:
            note(melody, 0, start + offset * eighth, length * eighth - 20, pitch, 88)
        # Broken chords in eighths: low, middle, high, middle...
        pattern = [tones[0], tones[1], tones[2], tones[1]] * 2
        for i, pitch in enumerate(pattern):
            note(chords, 1, start + i * eighth, eighth - 10, pitch, 58 if i % 2 else 66)
        # Bass on beats one and three, a fifth on three.
        note(bass, 2, start, TICKS * 2 - 40, root, 70)
        note(bass, 2, start + TICKS * 2, TICKS * 2 - 40, root + 7, 62)
    header = b"MThd" + struct.pack(">IHHH", 6, 1, 4, TICKS)
    with open(path, "wb") as out:
        out.write(header + track(tempo) + track(melody) + track(chords) + track(bass))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: compose-music.py OUT.mid")
    main(sys.argv[1])
