#!/usr/bin/env python3
"""Synthesises the game's sounds into content/sounds/ as 16-bit mono WAVs.

Everything is made here from sines, noise and envelopes (standard library
only), so nothing is downloaded and the files can be remade at will:

    python3 scripts/make_sounds.py [output folder]

The same seed gives the same bytes every run.
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
MUSIC_RATE = 16000


def envelope(t, attack, decay):
    """A quick rise, then an exponential fall with time constant `decay`."""
    if t < attack:
        return t / attack
    return math.exp(-(t - attack) / decay)


def lowpass(samples, amount):
    """One-pole smoothing: amount near 1 keeps only the low end."""
    out, y = [], 0.0
    for x in samples:
        y += (1.0 - amount) * (x - y)
        out.append(y)
    return out


def normalise(samples, peak=0.9):
    top = max(1e-9, max(abs(s) for s in samples))
    return [s * peak / top for s in samples]


def fade_out(samples, rate, seconds=0.01):
    n = min(len(samples), int(rate * seconds))
    for i in range(n):
        samples[-1 - i] *= i / n
    return samples


def shot(rng):
    n = int(RATE * 0.2)
    noise = lowpass([rng.uniform(-1, 1) for _ in range(n)], 0.35)
    out = []
    for i in range(n):
        t = i / RATE
        thump = math.sin(2 * math.pi * (95 - 40 * t) * t) * envelope(t, 0.002, 0.05)
        out.append(noise[i] * envelope(t, 0.001, 0.03) + 0.8 * thump)
    return fade_out(normalise(out), RATE)


def hit(rng):
    n = int(RATE * 0.12)
    out = []
    for i in range(n):
        t = i / RATE
        f = 220 - 900 * t
        body = math.sin(2 * math.pi * f * t) * envelope(t, 0.001, 0.03)
        click = rng.uniform(-1, 1) * envelope(t, 0.0005, 0.006)
        out.append(body + 0.6 * click)
    return fade_out(normalise(out, 0.8), RATE)


def explosion(rng):
    n = int(RATE * 1.0)
    noise = lowpass([rng.uniform(-1, 1) for _ in range(n)], 0.82)
    out = []
    for i in range(n):
        t = i / RATE
        rumble = math.sin(2 * math.pi * (60 - 25 * t) * t) * envelope(t, 0.005, 0.3)
        out.append(noise[i] * envelope(t, 0.004, 0.28) * 3 + rumble)
    return fade_out(normalise(out), RATE, 0.05)


def death(rng):
    n = int(RATE * 0.75)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = 150 * (1 - 0.5 * t / 0.75) * (1 + 0.04 * math.sin(2 * math.pi * 7 * t))
        phase += f / RATE
        saw = 2 * (phase % 1.0) - 1
        out.append(saw * envelope(t, 0.03, 0.3) + 0.15 * rng.uniform(-1, 1) * envelope(t, 0.01, 0.2))
    return fade_out(normalise(lowpass(out, 0.7), 0.8), RATE, 0.05)


def bill(_rng):
    n = int(RATE * 0.4)
    out = []
    for i in range(n):
        t = i / RATE
        first = math.sin(2 * math.pi * 1568 * t) * envelope(t, 0.002, 0.08)
        second = math.sin(2 * math.pi * 2093 * t) * envelope(t - 0.07, 0.002, 0.12) if t >= 0.07 else 0.0
        shimmer = 0.3 * math.sin(2 * math.pi * 4186 * t) * envelope(t, 0.001, 0.03)
        out.append(first + second + shimmer)
    return fade_out(normalise(out, 0.7), RATE, 0.03)


def button(_rng):
    n = int(RATE * 0.07)
    out = [math.sin(2 * math.pi * 880 * i / RATE) * envelope(i / RATE, 0.001, 0.015) for i in range(n)]
    return fade_out(normalise(out, 0.6), RATE, 0.005)


def toggle(_rng):
    n = int(RATE * 0.14)
    out = []
    for i in range(n):
        t = i / RATE
        f = 660 if t < 0.06 else 990
        start = 0 if t < 0.06 else 0.06
        out.append(math.sin(2 * math.pi * f * t) * envelope(t - start, 0.001, 0.018))
    return fade_out(normalise(out, 0.6), RATE, 0.005)


def music(rng):
    """Four bars at 128 beats a minute that loop seamlessly: each note's
    tail that runs past the end is laid over the start."""
    beat = 60 / 128
    n = int(round(MUSIC_RATE * beat * 16))
    out = [0.0] * n

    def lay(start, seconds, voice):
        first = int(start * MUSIC_RATE)
        for k in range(int(seconds * MUSIC_RATE)):
            out[(first + k) % n] += voice(k / MUSIC_RATE)

    def note(semitones):
        return 110 * 2 ** (semitones / 12)  # from A2

    bass = [0, 0, 3, 3, 5, 5, 3, 2]  # two beats each
    for i, step in enumerate(bass):
        f = note(step - 12)
        lay(i * 2 * beat, 2 * beat,
            lambda t, f=f: 0.35 * (1 if math.sin(2 * math.pi * f * t) > 0 else -1) * envelope(t, 0.01, 0.35))
    chords = [[0, 3, 7], [3, 7, 10], [5, 8, 12], [2, 5, 9]]  # a bar each
    for bar, chord in enumerate(chords):
        for k in range(8):
            f = note(chord[k % 3] + 12)
            lay(bar * 4 * beat + k * beat / 2, beat / 2,
                lambda t, f=f: 0.18 * (2 / math.pi) * math.asin(math.sin(2 * math.pi * f * t)) * envelope(t, 0.005, 0.12))
    for b in range(16):
        lay(b * beat, 0.25, lambda t: 0.6 * math.sin(2 * math.pi * (120 - 200 * t) * t) * envelope(t, 0.001, 0.06))
        hat = [rng.uniform(-1, 1) for _ in range(int(0.05 * MUSIC_RATE))]
        lay(b * beat + beat / 2, 0.05, lambda t, hat=hat: 0.12 * hat[min(len(hat) - 1, int(t * MUSIC_RATE))] * envelope(t, 0.001, 0.012))
    # Smoothed round the loop: a pass over it twice, keeping the second.
    return normalise(lowpass(out + out, 0.2)[n:], 0.7)


def write(path, samples, rate):
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32767)) for s in samples))


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "content" / "sounds"
    folder.mkdir(parents=True, exist_ok=True)
    rng = random.Random(20240611)
    sounds = [("shot", shot), ("hit", hit), ("explosion", explosion), ("death", death), ("bill", bill),
              ("button", button), ("toggle", toggle)]
    for name, make in sounds:
        write(folder / f"{name}.wav", make(rng), RATE)
    write(folder / "music.wav", music(rng), MUSIC_RATE)
    for path in sorted(folder.glob("*.wav")):
        print(f"{path}: {path.stat().st_size} bytes")


if __name__ == "__main__":
    main()
