#!/usr/bin/env python3
"""Makes the files the program expects beside itself: the four alert sounds
and the background picture. Everything is synthesised here; the only outside
tools are the Debian packages `lame` (MP3 encoder) and `libjpeg-turbo-progs`
(cjpeg). The results are small and are kept in the repository, so a build
does not need these tools; run this again only to change them.

    python3 resources/make-resources.py [output-folder]
"""
import math
import os
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 16000


def tone(freqs, seconds, volume=0.5, attack=0.01, release=0.05):
    """A sum of sines with a short fade in and out, as 16-bit samples."""
    n = int(RATE * seconds)
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack, (seconds - t) / release) if seconds > t else 0.0
        s = sum(math.sin(2 * math.pi * f * t) for f in freqs) / len(freqs)
        out.append(int(max(-1.0, min(1.0, s * volume * env)) * 32767))
    return out


def silence(seconds):
    return [0] * int(RATE * seconds)


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", s) for s in samples))


def sounds(folder):
    # Schedule request: a rising two-note chime.
    write_wav(os.path.join(folder, "Scheds.wav"),
              tone([659.3, 1318.5], 0.18) + silence(0.04) + tone([880.0, 1760.0], 0.32))
    # Confirmed admission: three soft ascending notes.
    write_wav(os.path.join(folder, "Admits.wav"),
              tone([523.3], 0.14) + tone([659.3], 0.14) + tone([784.0], 0.28))
    # Panic value: a short insistent double beep.
    write_wav(os.path.join(folder, "PanicValue.wav"),
              tone([1046.5, 1567.9], 0.12, 0.6) + silence(0.06) + tone([1046.5, 1567.9], 0.12, 0.6))
    # Released laboratory results: a two-tone alarm, encoded as MP3.
    alarm = []
    for _ in range(3):
        alarm += tone([740.0], 0.15, 0.55) + tone([988.0], 0.15, 0.55)
    with tempfile.TemporaryDirectory() as tmp:
        raw = os.path.join(tmp, "alarm.wav")
        write_wav(raw, alarm)
        subprocess.run(["lame", "--quiet", "-m", "m", "-b", "32", raw,
                        os.path.join(folder, "alarm-sound-37886.mp3")], check=True)


def picture(folder, width=1024, height=640):
    """A calm blue-green backdrop with a faint cross and soft bands."""
    rows = []
    cx, cy = width * 0.78, height * 0.36
    for y in range(height):
        row = bytearray()
        for x in range(width):
            g = y / height
            r = int(22 + 30 * g)
            gr = int(78 + 60 * g)
            b = int(104 + 50 * (1 - g))
            band = 0.5 + 0.5 * math.sin((x * 0.6 + y) / 38.0)
            r, gr, b = (int(c + 8 * band) for c in (r, gr, b))
            # a large, faint medical cross
            dx, dy = abs(x - cx), abs(y - cy)
            if (dx < 40 and dy < 120) or (dx < 120 and dy < 40):
                r, gr, b = (min(255, c + 38) for c in (r, gr, b))
            row += bytes((min(255, r), min(255, gr), min(255, b)))
        rows.append(bytes(row))
    with tempfile.TemporaryDirectory() as tmp:
        ppm = os.path.join(tmp, "menu.ppm")
        with open(ppm, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (width, height))
            for row in rows:
                f.write(row)
        with open(os.path.join(folder, "Main Menu1.jpg"), "wb") as out:
            subprocess.run(["cjpeg", "-quality", "80", ppm], stdout=out, check=True)


if __name__ == "__main__":
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    sounds(target)
    picture(target)
