#!/usr/bin/env python3
"""Makes the suite's short WAV sounds: sound/snd*.wav and bg/bg.wav of a program folder.

Usage: make-sounds.py [HOME]   (default: demo/home beside this script's folder)

Each sound is a few soft notes or a swish, 22 050 Hz, 16-bit mono, well under 30 KB. Only the
standard library is used, and the output is the same on every run.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def note(freq, dur, vol=0.5, decay=6.0, harmonics=(1.0, 0.3, 0.12), attack=0.006):
    """A plucked, bell-like note: a quick attack, then an exponential fade."""
    n = int(RATE * dur)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-decay * t)
        # The last few milliseconds fade to zero, so no note ends in a click.
        tail = min(1.0, (n - i) / (RATE * 0.004))
        s = sum(a * math.sin(2 * math.pi * freq * (k + 1) * t) for k, a in enumerate(harmonics))
        out.append(vol * env * tail * s / sum(harmonics))
    return out


def bell(freq, dur, vol=0.45):
    """A small bell: partials that are not whole multiples, each fading at its own pace."""
    partials = ((1.0, 1.0, 3.0), (2.76, 0.45, 5.0), (5.40, 0.25, 8.0), (8.93, 0.12, 12.0))
    n = int(RATE * dur)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.003)
        tail = min(1.0, (n - i) / (RATE * 0.01))
        s = sum(a * math.exp(-d * t) * math.sin(2 * math.pi * freq * r * t) for r, a, d in partials)
        out.append(vol * env * tail * s / 1.8)
    return out


def swish(dur, vol=0.35, seed=7):
    """A page turning: noise, smoothed, swelling and fading."""
    rnd = random.Random(seed)
    n = int(RATE * dur)
    out, low = [], 0.0
    for i in range(n):
        t = i / dur / RATE
        low += 0.25 * (rnd.uniform(-1, 1) - low)  # a gentle low-pass
        out.append(vol * math.sin(math.pi * t) ** 2 * low * 2.2)
    return out


def silence(dur):
    return [0.0] * int(RATE * dur)


def mix(*parts):
    """Places parts at their start times (seconds) and adds them up."""
    end = max(int(start * RATE) + len(p) for start, p in parts)
    out = [0.0] * end
    for start, p in parts:
        o = int(start * RATE)
        for i, v in enumerate(p):
            out[o + i] += v
    return out


C5, E5, G5, A5, C6, E6, G6 = 523.25, 659.25, 783.99, 880.0, 1046.5, 1318.5, 1568.0

SOUNDS = {
    # The next question: two rising notes.
    "sound/sndNext.wav": mix((0, note(C6, 0.12, decay=18)), (0.07, note(E6, 0.16, decay=16))),
    # A skipped question: the same notes falling, softer.
    "sound/sndSkip.wav": mix((0, note(E5, 0.12, 0.4, decay=18)), (0.08, note(C5, 0.18, 0.4, decay=14))),
    # An answer chosen: one short, light pluck.
    "sound/sndSelect.wav": note(A5, 0.07, 0.55, decay=45, harmonics=(1.0, 0.2)),
    # A page of text scrolled: a swish.
    "sound/sndBook.wav": swish(0.16),
    # The test stopped or over: three falling notes.
    "sound/sndStop.wav": mix((0, note(G5, 0.14, decay=14)), (0.11, note(E5, 0.14, decay=14)),
                             (0.22, note(C5, 0.22, decay=9))),
    # A result saved: a rising major chord, broken.
    "sound/sndSave.wav": mix((0, note(C5, 0.2, 0.35, decay=10)), (0.08, note(E5, 0.2, 0.35, decay=10)),
                             (0.16, note(G5, 0.2, 0.35, decay=10)), (0.24, note(C6, 0.26, 0.4, decay=8))),
    # A new row in the results table: a soft double blip.
    "sound/sndTab.wav": mix((0, note(G6, 0.05, 0.5, decay=40)), (0.07, note(G6, 0.06, 0.5, decay=40))),
    # A new background picture: a small bell.
    "bg/bg.wav": bell(E6 / 2, 0.6),
}


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = 0.9 / peak if peak > 0.9 else 1.0
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    home = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "demo", "home")
    for name, samples in SOUNDS.items():
        path = os.path.join(home, name)
        write(path, samples)
        print(f"{os.path.normpath(path)}: {os.path.getsize(path)} bytes")


if __name__ == "__main__":
    main()
