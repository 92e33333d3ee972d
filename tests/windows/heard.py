#!/usr/bin/env python3
"""Whether a recording of the sound card holds the game's sound effects.

    heard.py RECORDING.raw RATE CHANNELS CLIP.wav:COUNT...

RECORDING is 16-bit little-endian samples as parec writes them. The
recording is cut into bursts of sound (10 ms steps louder than a whisper,
gaps under 60 ms kept together). Each clip (as in the game data) must be
heard at least COUNT times: bursts as loud for as long as the clip (within
a quarter, or 30 ms; the quiet steps of either left out) whose loudness has
the clip's shape. The level it was
played at and the device's resampling do not matter. Nothing may be
clipped (samples at full scale), and the loudest burst must be clearly
audible. Prints what it found; exits 1 when something is missing.
"""
import array
import math
import sys
import wave

STEP_S = 0.01
WHISPER = 300     # RMS of a 10 ms step that counts as sound
GAP_STEPS = 6     # quieter steps that still belong to the same burst
AUDIBLE = 3000    # the peak the loudest burst must reach


def envelope(samples, rate):
    step = max(1, int(rate * STEP_S))
    return [math.sqrt(sum(x * x for x in samples[i:i + step]) / step)
            for i in range(0, len(samples) - step + 1, step)]


def shape_match(a, b):
    n = min(len(a), len(b))
    if n < 2:
        return 1.0
    a, b = a[:n], b[:n]
    ma, mb = sum(a) / n, sum(b) / n
    da = [x - ma for x in a]
    db = [x - mb for x in b]
    na = math.sqrt(sum(x * x for x in da))
    nb = math.sqrt(sum(x * x for x in db))
    if na == 0 or nb == 0:
        return 1.0
    return sum(x * y for x, y in zip(da, db)) / (na * nb)


def squeezed(env):
    """The steps of a sound louder than a twentieth of its peak, in order."""
    top = max(env, default=0)
    return [v for v in env if v >= 0.05 * top]


def bursts_of(env):
    bursts = []
    for i, v in enumerate(env):
        if v < WHISPER:
            continue
        if bursts and i - bursts[-1][1] <= GAP_STEPS:
            bursts[-1][1] = i
        else:
            bursts.append([i, i])
    return [(a, b + 1) for a, b in bursts]


def main():
    raw, rate, channels = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    samples = array.array('h')
    with open(raw, 'rb') as f:
        data = f.read()
    samples.frombytes(data[:len(data) // 2 * 2])
    if sys.byteorder != 'little':
        samples.byteswap()
    mono = [sum(samples[i:i + channels]) / channels
            for i in range(0, len(samples) - channels + 1, channels)]
    heard = envelope(mono, rate)
    bursts = bursts_of(heard)
    print("bursts:", ", ".join(f"{a * STEP_S:.2f}s for {(b - a) * STEP_S:.2f}s"
                               for a, b in bursts) or "none")
    ok = True
    for wanted in sys.argv[4:]:
        path, count = wanted.rsplit(':', 1)
        with wave.open(path) as w:
            clip = array.array('h', w.readframes(w.getnframes()))
            clip_env = envelope(list(clip), w.getframerate())
        clip_loud = squeezed(clip_env)
        length = len(clip_loud)
        found = 0
        for a, b in bursts:
            # A burst the device stretched (a buffer that came late adds a
            # short silence) still holds the clip's sound: its loud steps.
            loud = squeezed(heard[a:b])
            if abs(len(loud) - length) > max(3, length // 4):
                continue
            if shape_match(loud, clip_loud) >= 0.5:
                found += 1
        name = path.rsplit('/', 1)[-1]
        print(f"{name}: {length * STEP_S:.2f}s long, heard {found} times (wanted {count})")
        ok = ok and found >= int(count)
    peak = max((abs(x) for x in samples), default=0)
    clipped = sum(1 for x in samples if x >= 32767 or x <= -32768)
    print(f"peak {peak}, {clipped} samples at full scale")
    if peak < AUDIBLE:
        print("the sound is too quiet to hear")
        ok = False
    if clipped:
        print("the sound is clipped")
        ok = False
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
