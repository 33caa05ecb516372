#!/usr/bin/env python3
"""Writes the alarm sound Beep1.wav: two short beeps of a bright tone.

The program plays the file Beep1.wav of its working folder every three
seconds while an alarm window is open; an installation may replace it.
Usage: make_beep.py OUTPUT
"""

import math
import os
import struct
import sys
import wave

RATE = 22050
TONE_HZ = 1760.0
OVERTONE_HZ = 2640.0
BEEP_S = 0.14
GAP_S = 0.07
FADE_S = 0.008
LEVEL = 0.45


def beep():
    count = int(BEEP_S * RATE)
    fade = int(FADE_S * RATE)
    samples = []
    for i in range(count):
        t = i / RATE
        value = 0.8 * math.sin(2 * math.pi * TONE_HZ * t) + 0.2 * math.sin(2 * math.pi * OVERTONE_HZ * t)
        envelope = min(1.0, i / fade, (count - 1 - i) / fade)
        samples.append(value * envelope * LEVEL)
    return samples


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    samples = beep() + [0.0] * int(GAP_S * RATE) + beep()
    frames = b"".join(struct.pack("<h", int(round(s * 32767))) for s in samples)
    folder = os.path.dirname(os.path.abspath(sys.argv[1]))
    os.makedirs(folder, exist_ok=True)
    temporary = sys.argv[1] + ".tmp"
    with wave.open(temporary, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)
    os.replace(temporary, sys.argv[1])


if __name__ == "__main__":
    main()
