#!/usr/bin/env python3
"""Writes the game's sound effects and the menu's music as small mono 16-bit WAV files.

    python3 tools/make_sounds.py [assets/sounds]

Every sound is synthesised from a fixed random seed, so running the script again
gives the same files byte for byte.
"""
import math
import random
import struct
import sys
import wave
from pathlib import Path

RATE = 22050
LOUDEST = 0.89  # the peak of a sound played on its own, a little under full scale

# A crash starts its three sounds at once (the bones, the hit, the crowd), so each
# gets a share of one sound's peak and the three together stay under it.
CRASH_LAYER_PEAKS = {"crash_hit.wav": 0.5, "crash_bones.wav": 0.35, "crash_ooh.wav": 0.75}


def write_wav(path, samples, loudest=LOUDEST):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = loudest / peak if peak > loudest else 1.0
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s * scale)) * 32767)) for s in samples)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(frames)


def one_pole_lowpass(samples, cutoff, looped=False):
    a = math.exp(-2 * math.pi * cutoff / RATE)
    y, out = 0.0, []
    if looped:  # start from the filter's state at the loop's end, so the seam is smooth
        for s in samples:
            y = (1 - a) * s + a * y
    for s in samples:
        y = (1 - a) * s + a * y
        out.append(y)
    return out


def engine_loop():
    """A single-cylinder motor at idle: 50 firings a second, each a decaying
    burst of low harmonics with a little roughness. One second long, made of
    whole cycles of every component, so it loops without a click."""
    rng = random.Random(7)
    firing = 50
    period = RATE // firing  # 441 samples
    out = []
    for cycle in range(firing):
        loudness = 0.85 + 0.15 * rng.random()
        for i in range(period):
            t = i / RATE
            env = math.exp(-t * 160)
            tone = (math.sin(2 * math.pi * 100 * t) * 0.6 + math.sin(2 * math.pi * 150 * t) * 0.3 +
                    math.sin(2 * math.pi * 250 * t) * 0.15)
            hum = 0.25 * math.sin(2 * math.pi * firing * (cycle * period + i) / RATE)
            out.append(loudness * env * tone + hum + 0.04 * (rng.random() * 2 - 1) * env)
    return one_pole_lowpass(out, 1800, looped=True)


def bones_crack():
    """Three sharp cracks close together."""
    rng = random.Random(11)
    out = [0.0] * int(RATE * 0.35)
    for start, strength in ((0.0, 1.0), (0.06, 0.7), (0.13, 0.5)):
        first = int(start * RATE)
        for i in range(int(RATE * 0.05)):
            t = i / RATE
            out[first + i] += strength * math.exp(-t * 120) * (rng.random() * 2 - 1)
    return out


def hit():
    """A low thud with a short noisy attack."""
    rng = random.Random(13)
    out = []
    for i in range(int(RATE * 0.5)):
        t = i / RATE
        freq = 70 + 90 * math.exp(-t * 25)
        thud = math.sin(2 * math.pi * freq * t) * math.exp(-t * 9)
        noise = (rng.random() * 2 - 1) * math.exp(-t * 40) * 0.6
        out.append(thud + noise)
    return one_pole_lowpass(out, 2500)


def ooh_crowd():
    """A crowd's groan: many voices on a vowel, each sliding down in pitch."""
    rng = random.Random(17)
    length = int(RATE * 1.4)
    out = [0.0] * length
    for _ in range(14):
        base = rng.uniform(140, 260)
        phase = rng.random() * 2 * math.pi
        onset = rng.uniform(0, 0.12)
        vibrato = rng.uniform(4, 7)
        for i in range(length):
            t = i / RATE - onset
            if t < 0:
                continue
            env = min(1.0, t / 0.15) * math.exp(-max(0.0, t - 0.3) * 2.2)
            f = base * (1 - 0.18 * min(1.0, t / 1.1)) * (1 + 0.01 * math.sin(2 * math.pi * vibrato * t))
            phase += 2 * math.pi * f / RATE
            # An "oo" vowel: strong fundamental, a weak second harmonic.
            out[i] += env * (math.sin(phase) + 0.3 * math.sin(2 * phase) + 0.08 * math.sin(3 * phase))
    return one_pole_lowpass(out, 900)


def win():
    """A bright rising arpeggio ending on a held chord."""
    notes = [523.25, 659.25, 783.99, 1046.5]
    out = [0.0] * int(RATE * 1.3)
    for n, freq in enumerate(notes):
        start = int(n * 0.12 * RATE)
        held = n == len(notes) - 1
        duration = 0.9 if held else 0.3
        for i in range(int(duration * RATE)):
            t = i / RATE
            env = min(1.0, t / 0.01) * math.exp(-t * (2.5 if held else 8))
            tone = math.sin(2 * math.pi * freq * t) + 0.35 * math.sin(4 * math.pi * freq * t)
            out[start + i] += 0.5 * env * tone
    chord = int(0.36 * RATE)
    for freq in (523.25, 659.25, 783.99):
        for i in range(int(0.9 * RATE)):
            t = i / RATE
            out[chord + i] += 0.18 * min(1.0, t / 0.02) * math.exp(-t * 2.5) * math.sin(2 * math.pi * freq * t)
    return out


def bell_chime(notes, spacing, seconds, ring, attack, decay, gain, partial, partial_gain):
    """Notes struck `spacing` seconds apart, each ringing `ring` seconds with a bell
    partial (`partial` times its frequency) over it."""
    out = [0.0] * int(RATE * seconds)
    for n, freq in enumerate(notes):
        start = int(n * spacing * RATE)
        for i in range(int(ring * RATE)):
            t = i / RATE
            env = min(1.0, t / attack) * math.exp(-t * decay)
            out[start + i] += gain * env * (math.sin(2 * math.pi * freq * t)
                                            + partial_gain * math.sin(2 * math.pi * partial * freq * t))
    return out


def checkpoint():
    """A short two-note chime."""
    return bell_chime((880.0, 1318.5), spacing=0.09, seconds=0.6, ring=0.45, attack=0.004, decay=7,
                      gain=0.5, partial=2.76, partial_gain=0.25)


def landing_thud():
    """The bike coming down on its wheels: a deep body thump under a short
    rattle of the suspension. Played louder the harder the landing."""
    rng = random.Random(19)
    out = []
    for i in range(int(RATE * 0.4)):
        t = i / RATE
        freq = 55 + 70 * math.exp(-t * 30)
        thump = math.sin(2 * math.pi * freq * t) * math.exp(-t * 11)
        rattle = (rng.random() * 2 - 1) * math.exp(-t * 55) * 0.45
        out.append(min(1.0, t / 0.002) * (thump + rattle))
    return one_pole_lowpass(out, 1200)


def flip_chime():
    """A quick rising three-note chime with a bell partial, brighter than the
    checkpoint's, for a flip that pays."""
    return bell_chime((1046.5, 1318.5, 1568.0), spacing=0.06, seconds=0.7, ring=0.5, attack=0.003,
                      decay=8, gain=0.4, partial=3.01, partial_gain=0.3)


def button_click():
    """A short soft tick: a damped high tone over a burst of noise."""
    rng = random.Random(23)
    out = []
    for i in range(int(RATE * 0.05)):
        t = i / RATE
        env = math.exp(-t * 140)
        out.append(env * (0.7 * math.sin(2 * math.pi * 1900 * t) + 0.3 * (rng.random() * 2 - 1)))
    return one_pole_lowpass(out, 6000)


def menu_music():
    """A calm loop for the menu: four bars of a chord progression at 100 beats a
    minute, a soft pad, a plucked bass on the beats and an arpeggio over it.
    Every note is added around the loop's end, so it loops without a seam."""
    beat = 0.6
    length = int(RATE * beat * 16)
    out = [0.0] * length

    def note(start, freq, duration, loudness, decay, harmonics):
        first = int(start * RATE)
        for i in range(int(duration * RATE)):
            t = i / RATE
            env = min(1.0, t / 0.01) * math.exp(-t * decay)
            tone = sum(weight * math.sin(2 * math.pi * freq * k * t) for k, weight in harmonics)
            out[(first + i) % length] += loudness * env * tone

    def hz(midi):
        return 440.0 * 2 ** ((midi - 69) / 12)

    # A minor, F major, C major, G major: root of the bass, then the chord's notes.
    bars = [(45, (57, 60, 64)), (41, (57, 60, 65)), (48, (55, 60, 64)), (43, (55, 59, 62))]
    for bar, (bass, chord) in enumerate(bars):
        start = bar * 4 * beat
        for midi in chord:
            note(start, hz(midi), 4 * beat, 0.09, 0.35, ((1, 1.0), (2, 0.2)))
        for b in range(4):
            note(start + b * beat, hz(bass), beat, 0.35, 4.0, ((1, 1.0), (2, 0.35), (3, 0.1)))
        arpeggio = list(chord) + [chord[1] + 12]
        for step in range(8):
            midi = arpeggio[step % 4] + 12
            note(start + step * beat / 2, hz(midi), 0.5, 0.16, 7.0, ((1, 1.0), (3, 0.12)))
    return one_pole_lowpass(out, 3500, looped=True)


SOUNDS = {
    "engine_loop.wav": engine_loop,
    "crash_bones.wav": bones_crack,
    "crash_hit.wav": hit,
    "crash_ooh.wav": ooh_crowd,
    "win.wav": win,
    "checkpoint.wav": checkpoint,
    "landing_thud.wav": landing_thud,
    "flip_chime.wav": flip_chime,
    "button_click.wav": button_click,
    "menu_music.wav": menu_music,
}


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "assets" / "sounds")
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in SOUNDS.items():
        write_wav(folder / name, make(), CRASH_LAYER_PEAKS.get(name, LOUDEST))
        print(folder / name)


if __name__ == "__main__":
    main()
