#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loops into content/sounds/ (16-bit mono WAV).

Standard library only and seeded, so running it again writes the same files.
Usage: scripts/gen_sounds.py [OUTPUT_DIR]
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = 0.89 / peak if peak > 0.89 else 1.0
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * gain)) * 32767)) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


def n(seconds):
    return int(seconds * RATE)


def noise(rng, count):
    return [rng.uniform(-1.0, 1.0) for _ in range(count)]


def lowpass(samples, cutoff):
    """One-pole low-pass filter."""
    a = 1.0 - math.exp(-2.0 * math.pi * cutoff / RATE)
    out, y = [], 0.0
    for s in samples:
        y += a * (s - y)
        out.append(y)
    return out


def sine(freq, t):
    return math.sin(2.0 * math.pi * freq * t)


def mix(*tracks):
    length = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(length)]


def gunshot(rng):
    count = n(0.35)
    crack = [s * math.exp(-i / n(0.025)) for i, s in enumerate(noise(rng, count))]
    body = lowpass(noise(rng, count), 900.0)
    body = [s * 3.0 * math.exp(-i / n(0.08)) for i, s in enumerate(body)]
    thump = [0.8 * sine(70.0 * math.exp(-i / n(0.1)), i / RATE) * math.exp(-i / n(0.06)) for i in range(count)]
    return mix(crack, body, thump)


def click_at(rng, start, count, length=0.012, tone=2500.0, level=1.0):
    out = [0.0] * count
    for i in range(n(length)):
        j = start + i
        if j < count:
            env = math.exp(-i / n(length / 4))
            out[j] = level * env * (0.6 * rng.uniform(-1, 1) + 0.4 * sine(tone, i / RATE))
    return out


def reload(rng):
    count = n(0.9)
    out = [0.0] * count
    for start, tone, level in ((0.05, 1800.0, 0.8), (0.12, 1200.0, 0.6), (0.55, 2200.0, 1.0), (0.62, 900.0, 0.9)):
        out = mix(out, click_at(rng, n(start), count, 0.02, tone, level))
    slide = lowpass(noise(rng, n(0.25)), 2500.0)
    for i, s in enumerate(slide):
        j = n(0.25) + i
        out[j] += 0.5 * s * math.sin(math.pi * i / len(slide))
    return out


def explosion(rng):
    count = n(1.8)
    rumble = lowpass(noise(rng, count), 300.0)
    rumble = [s * 6.0 * (1 - math.exp(-i / n(0.01))) * math.exp(-i / n(0.45)) for i, s in enumerate(rumble)]
    blast = lowpass(noise(rng, count), 2500.0)
    blast = [s * 1.5 * math.exp(-i / n(0.08)) for i, s in enumerate(blast)]
    boom = [sine(45.0 + 40.0 * math.exp(-i / n(0.2)), i / RATE) * math.exp(-i / n(0.35)) for i in range(count)]
    return mix(rumble, blast, boom)


def hit(rng):
    count = n(0.18)
    thud = [sine(140.0 * math.exp(-i / n(0.05)), i / RATE) * math.exp(-i / n(0.04)) for i in range(count)]
    slap = lowpass(noise(rng, count), 1500.0)
    slap = [s * 2.0 * math.exp(-i / n(0.015)) for i, s in enumerate(slap)]
    return mix(thud, slap)


def heartbeat():
    """Two low thumps, "lub-dub", for the low-health warning."""
    out = []
    for i in range(n(0.55)):
        t = i / RATE
        v = 0.0
        for start, level, freq in ((0.0, 1.0, 52.0), (0.17, 0.7, 46.0)):
            u = t - start
            if u >= 0:
                v += level * math.exp(-u * 22.0) * min(1.0, u * 200.0) * sine(freq * (1 - 0.25 * u), u)
        out.append(v * 0.8)
    return out


def click(rng):
    count = n(0.06)
    return [0.9 * sine(1800.0, i / RATE) * math.exp(-i / n(0.008)) for i in range(count)]


def square(freq, t):
    return 1.0 if math.sin(2.0 * math.pi * freq * t) >= 0 else -1.0


def coin(rng):
    out = []
    for freq, length in ((987.77, 0.08), (1318.51, 0.35)):
        for i in range(n(length)):
            out.append(0.35 * square(freq, i / RATE) * math.exp(-i / n(length / 2.5)))
    return out


def die(rng):
    count = n(1.0)
    return [0.6 * sine(220.0 * math.exp(-i / n(0.6)), i / RATE) * math.exp(-i / n(0.4)) for i in range(count)]


def footstep(rng):
    """A soft heel-and-toe thud on dirt."""
    count = n(0.22)
    out = [0.0] * count
    for start, level, cutoff in ((0.0, 1.0, 700.0), (0.07, 0.6, 1100.0)):
        grit = lowpass(noise(rng, n(0.1)), cutoff)
        for i, s in enumerate(grit):
            j = n(start) + i
            if j < count:
                out[j] += level * 2.5 * s * math.exp(-i / n(0.018))
        for i in range(n(0.06)):
            j = n(start) + i
            if j < count:
                out[j] += level * 0.5 * sine(90.0, i / RATE) * math.exp(-i / n(0.02))
    return out


def gunfire_loop(rng):
    """Automatic fire, eight rounds a second; the last round ends inside the loop."""
    period = n(0.125)
    shot = gunshot(rng)[: period]
    out = []
    for _ in range(8):
        out.extend(shot[:period] + [0.0] * (period - len(shot[:period])))
    return out


def jingle(notes, step):
    out = []
    for k, freq in enumerate(notes):
        length = step * (3 if k == len(notes) - 1 else 1)
        for i in range(n(length)):
            t = i / RATE
            env = min(1.0, i / n(0.01)) * math.exp(-t / (length * 0.6))
            out.append(0.4 * env * (sine(freq, t) + 0.3 * sine(2 * freq, t)))
    return out


def note_freq(semitones_from_a4):
    return 440.0 * 2.0 ** (semitones_from_a4 / 12.0)


def music(chords, bpm, bars, lead, drums):
    """A loop of `bars` bars of four beats; every voice ends inside the loop so it repeats cleanly."""
    beat = 60.0 / bpm
    count = n(beat * 4 * bars)
    out = [0.0] * count
    rng = random.Random(7)

    def add_tone(start, length, freq, level, harmonics=(1.0,), decay=0.5):
        s0 = n(start)
        for i in range(n(length)):
            j = s0 + i
            if j >= count:
                break
            t = i / RATE
            env = min(1.0, i / n(0.005)) * math.exp(-t / (length * decay)) * min(1.0, (n(length) - i) / n(0.01))
            out[j] += level * env * sum(h * sine(freq * (k + 1), t) for k, h in enumerate(harmonics))

    for bar in range(bars):
        root, third, fifth = chords[bar % len(chords)]
        t0 = bar * 4 * beat
        for b in range(4):  # bass on every beat, octave on the off-beats
            add_tone(t0 + b * beat, beat * 0.9, note_freq(root - 24), 0.35, (1.0, 0.5, 0.25), 0.4)
            add_tone(t0 + (b + 0.5) * beat, beat * 0.4, note_freq(root - 12), 0.15, (1.0, 0.3), 0.4)
        for k in range(8):  # arpeggio in eighths
            tone = (root, third, fifth, third + 12)[k % 4] + (12 if lead else 0)
            add_tone(t0 + k * beat / 2, beat * 0.45, note_freq(tone - 12), 0.12, (1.0, 0.4, 0.2), 0.35)
        if drums:
            for b in range(4):
                start = n(t0 + b * beat)
                kick = b % 2 == 0
                length = n(0.15 if kick else 0.08)
                for i in range(length):
                    j = start + i
                    if j >= count:
                        break
                    if kick:
                        out[j] += 0.5 * sine(60 * math.exp(-i / n(0.05)), i / RATE) * math.exp(-i / n(0.05))
                    else:
                        out[j] += 0.25 * rng.uniform(-1, 1) * math.exp(-i / n(0.02))
                hat = n(t0 + (b + 0.5) * beat)
                for i in range(n(0.03)):
                    if hat + i < count:
                        out[hat + i] += 0.08 * rng.uniform(-1, 1) * math.exp(-i / n(0.006))
    return out


def grenade_land(rng):
    """A falling whistle that ends in a dull thud: a grenade coming down."""
    whistle = [sine(1800.0 - 900.0 * (i / n(0.45)), i / RATE) * 0.35 * (i / n(0.45))
               for i in range(n(0.45))]
    thud = [math.sin(2 * math.pi * 90.0 * i / RATE) * math.exp(-i / n(0.05)) for i in range(n(0.15))]
    thud = mix(thud, [s * 0.4 * math.exp(-i / n(0.02)) for i, s in enumerate(noise(rng, n(0.15)))])
    return whistle + thud


def aircraft(rng):
    """A propeller engine's drone swelling as it comes closer, then easing off."""
    count = n(1.6)
    rough = lowpass(noise(rng, count), 400.0)
    out = []
    for i in range(count):
        t = i / RATE
        swell = math.sin(math.pi * i / count)
        tone = sine(110.0, t) * 0.5 + sine(220.0, t) * 0.25 + sine(55.0, t) * 0.2
        out.append(swell * (tone * (0.8 + 0.2 * math.sin(2 * math.pi * 18.0 * t)) + rough[i] * 0.6))
    return out


def vehicle_fire(rng):
    """A tank gun: a sharp crack over a long low boom."""
    crack = [s * math.exp(-i / n(0.01)) for i, s in enumerate(noise(rng, n(0.06)))]
    boom = [math.sin(2 * math.pi * 45.0 * i / RATE) * math.exp(-i / n(0.25)) for i in range(n(0.9))]
    rumble = [s * math.exp(-i / n(0.3)) for i, s in enumerate(lowpass(noise(rng, n(0.9)), 200.0))]
    return mix(crack, mix(boom, rumble))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    outdir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "sounds")
    os.makedirs(outdir, exist_ok=True)
    rng = random.Random(20240611)
    # Semitones from A4: A minor, F, C, G for the level; C, A minor, F, G for the menu.
    level_chords = [(0, 3, 7), (-4, 0, 3), (3, 7, 10), (-2, 2, 5)]
    menu_chords = [(3, 7, 10), (0, 3, 7), (-4, 0, 3), (-2, 2, 5)]
    sounds = {
        "gunshot": gunshot(rng),
        "reload": reload(rng),
        "explosion": explosion(rng),
        "hit": hit(rng),
        "click": click(rng),
        "coin": coin(rng),
        "die": die(rng),
        "footstep": footstep(rng),
        "gunfire_loop": gunfire_loop(rng),
        "level_complete": jingle([note_freq(3), note_freq(7), note_freq(10), note_freq(15)], 0.14),
        "level_fail": jingle([note_freq(3), note_freq(2), note_freq(1), note_freq(-2)], 0.22),
        "music_level": music(level_chords, 120, 8, lead=False, drums=True),
        "music_menu": music(menu_chords, 90, 4, lead=True, drums=False),
        "heartbeat": heartbeat(),
        # Later additions draw last from the generator, so the sounds above stay as they were.
        "grenade_land": grenade_land(rng),
        "aircraft": aircraft(rng),
        "vehicle_fire": vehicle_fire(rng),
    }
    for name, samples in sounds.items():
        path = os.path.join(outdir, name + ".wav")
        write(path, samples)
        print(f"{path}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
