#!/usr/bin/env python3
"""Synthesize the menu sound effects and menu music as WAV files.

Usage: python3 scripts/make_sounds.py [output_folder]

Default folder is scenes/sounds next to this script's parent. Output is
16-bit PCM mono at 44100 Hz. Everything is computed from fixed numbers and
a fixed-seed noise generator, so running it again writes the same bytes.
Only the Python standard library is used.
"""
import math
import os
import struct
import sys
import wave

RATE = 44100
TAU = 2.0 * math.pi


# ---------------------------------------------------------------- helpers
class Noise:
    """Tiny LCG white-noise source in [-1, 1); fixed seed, same on every run."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def env_ad(i, n, attack, decay_rate):
    """Linear attack over `attack` samples, then exponential decay."""
    if i < attack:
        return i / float(attack)
    return math.exp(-decay_rate * (i - attack) / RATE)


def fade_tail(buf, seconds=0.004):
    """Short fade at both ends so one-shots never click."""
    n = min(len(buf) // 2, int(seconds * RATE))
    for i in range(n):
        g = i / float(n)
        buf[i] *= g
        buf[-1 - i] *= g
    return buf


def normalize(buf, peak):
    top = max(abs(v) for v in buf) or 1.0
    g = peak / top
    return [v * g for v in buf]


def write_wav(path, buf):
    frames = bytearray()
    for v in buf:
        s = int(round(max(-1.0, min(1.0, v)) * 32767.0))
        frames += struct.pack("<h", s)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


# ---------------------------------------------------------------- effects
def make_click():
    """A short, dry tick: a high sine blip on a tiny burst of noise."""
    n = int(0.045 * RATE)
    noise = Noise(101)
    out = []
    for i in range(n):
        t = i / RATE
        tone = math.sin(TAU * 1850.0 * t) * math.exp(-t * 120.0)
        body = math.sin(TAU * 620.0 * t) * math.exp(-t * 70.0) * 0.5
        hiss = noise.next() * math.exp(-t * 400.0) * 0.6
        out.append(tone + body + hiss)
    return fade_tail(normalize(out, 0.7), 0.002)


def make_tap():
    """The tap effect's click: shorter and softer than the button click, a
    woody knock with a bright edge, so it sits under every other sound."""
    n = int(0.03 * RATE)
    noise = Noise(303)
    out = []
    for i in range(n):
        t = i / RATE
        knock = math.sin(TAU * 1100.0 * t) * math.exp(-t * 160.0)
        edge = math.sin(TAU * 3200.0 * t) * math.exp(-t * 420.0) * 0.35
        hiss = noise.next() * math.exp(-t * 600.0) * 0.3
        out.append(knock + edge + hiss)
    return fade_tail(normalize(out, 0.5), 0.0015)


def make_pop():
    """A bubbly pop: sine with a fast upward pitch sweep and quick decay."""
    n = int(0.16 * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        freq = 320.0 + 900.0 * (1.0 - math.exp(-t * 40.0))
        phase += TAU * freq / RATE
        a = env_ad(i, n, int(0.002 * RATE), 28.0)
        out.append((math.sin(phase) + 0.25 * math.sin(2.0 * phase)) * a)
    return fade_tail(normalize(out, 0.7))


def make_whoosh():
    """Airy sweep for a sliding panel: noise through a moving low-pass."""
    dur = 0.5
    n = int(dur * RATE)
    noise = Noise(202)
    out = []
    lp1 = lp2 = 0.0
    for i in range(n):
        x = i / float(n)
        # swell up then die away, brightest a little after the middle
        amp = math.sin(math.pi * x) ** 2
        cutoff = 300.0 + 3200.0 * math.sin(math.pi * min(1.0, x * 1.15)) ** 2
        k = 1.0 - math.exp(-TAU * cutoff / RATE)
        lp1 += k * (noise.next() - lp1)
        lp2 += k * (lp1 - lp2)
        # subtract a slower-moving copy so it stays airy, not rumbly
        out.append((lp1 - 0.6 * lp2) * amp)
    return fade_tail(normalize(out, 0.6))


def bell(buf, start, freq, length, gain):
    """Add a soft bell-like note (a few decaying harmonics) into buf."""
    partials = ((1.0, 1.0, 3.0), (2.0, 0.35, 5.0), (3.0, 0.12, 8.0), (4.2, 0.06, 11.0))
    attack = int(0.004 * RATE)
    n = int(length * RATE)
    for i in range(n):
        j = start + i
        if j >= len(buf):
            break
        t = i / RATE
        a = min(1.0, i / float(attack))
        v = 0.0
        for mult, amp, decay in partials:
            v += amp * math.sin(TAU * freq * mult * t) * math.exp(-decay * t)
        buf[j] += v * a * gain


def make_done():
    """Pleasant rising two-note chime (G5 then C6)."""
    buf = silence(1.1)
    bell(buf, 0, midi_hz(79), 1.1, 0.8)
    bell(buf, int(0.14 * RATE), midi_hz(84), 0.96, 1.0)
    return fade_tail(normalize(buf, 0.7), 0.01)


# ---------------------------------------------------------------- cutting board
def make_cut():
    """A knife chop: a sharp noise crack with a short woody knock under it."""
    n = int(0.18 * RATE)
    noise = Noise(404)
    out = []
    lp = 0.0
    for i in range(n):
        t = i / RATE
        x = noise.next()
        lp += 0.35 * (x - lp)
        crack = (x - lp) * math.exp(-t * 90.0)
        knock = math.sin(TAU * (240.0 + 160.0 * math.exp(-t * 60.0)) * t) * math.exp(-t * 35.0) * 0.8
        out.append(crack + knock)
    return fade_tail(normalize(out, 0.75), 0.002)


def make_mc():
    """A landing thunk: a low pitched drop with a soft body, for a piece falling into its bowl."""
    n = int(0.3 * RATE)
    noise = Noise(505)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        freq = 70.0 + 110.0 * math.exp(-t * 25.0)
        phase += TAU * freq / RATE
        body = math.sin(phase) * math.exp(-t * 16.0)
        thud = noise.next() * math.exp(-t * 160.0) * 0.3
        out.append(body + thud)
    return fade_tail(normalize(out, 0.75))


def make_well_done():
    """A cheerful jingle: a quick rising major arpeggio that lands on a ringing chord."""
    buf = silence(1.6)
    for k, note in enumerate((72, 76, 79, 84)):
        bell(buf, int(k * 0.11 * RATE), midi_hz(note), 0.6, 0.7)
    for note in (79, 84, 88):
        bell(buf, int(0.48 * RATE), midi_hz(note), 1.1, 0.5)
    return fade_tail(normalize(buf, 0.7), 0.01)


def make_line():
    """A short line-up chime: three soft notes, one per bowl settling in its place."""
    buf = silence(0.9)
    for k, note in enumerate((81, 83, 88)):
        bell(buf, int(k * 0.09 * RATE), midi_hz(note), 0.6, 0.45)
    return fade_tail(normalize(buf, 0.55), 0.01)


# ---------------------------------------------------------------- pan stations
def lowpass_noise(noise, n, cutoff_at, amp_at):
    """Noise through a two-pole low-pass whose cutoff and level follow t."""
    out = []
    lp1 = lp2 = 0.0
    for i in range(n):
        t = i / RATE
        k = 1.0 - math.exp(-TAU * cutoff_at(t) / RATE)
        lp1 += k * (noise.next() - lp1)
        lp2 += k * (lp1 - lp2)
        out.append(lp2 * amp_at(t))
    return out


def make_add():
    """Ingredients tipped into a pan: a soft rustling slide with a few grains landing."""
    dur = 0.9
    n = int(dur * RATE)
    noise = Noise(404)
    swell = lambda t: math.sin(math.pi * min(1.0, t / dur)) ** 1.5
    out = lowpass_noise(noise, n, lambda t: 900.0 + 1400.0 * swell(t), swell)
    # little taps of things landing, at fixed places
    for k, at in enumerate((0.12, 0.2, 0.31, 0.38, 0.47, 0.55, 0.66)):
        start = int(at * RATE)
        freq = 520.0 + 90.0 * (k % 3)
        for i in range(int(0.05 * RATE)):
            t = i / RATE
            if start + i < n:
                out[start + i] += 0.35 * math.sin(TAU * freq * t) * math.exp(-t * 90.0)
    return fade_tail(normalize(out, 0.6), 0.01)


def make_add_oil():
    """Oil or water poured into a hot pan: a glugging pour under a rising hiss."""
    dur = 1.2
    n = int(dur * RATE)
    noise = Noise(505)
    hiss_level = lambda t: min(1.0, t / 0.35) * math.exp(-max(0.0, t - 0.7) * 5.0)
    hiss = lowpass_noise(noise, n, lambda t: 5200.0, hiss_level)
    hiss_low = lowpass_noise(Noise(506), n, lambda t: 1800.0, hiss_level)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        # glugs: a low tone bent up and down four times a second
        freq = 180.0 + 60.0 * math.sin(TAU * 4.0 * t)
        phase += TAU * freq / RATE
        glug = math.sin(phase) * max(0.0, math.sin(TAU * 4.0 * t)) * math.exp(-t * 2.0) * 0.5
        out.append(glug + 0.8 * (hiss[i] - 0.7 * hiss_low[i]) * 3.0)
    return fade_tail(normalize(out, 0.6), 0.01)


def make_fry():
    """A frying sizzle that loops cleanly: crackle on a bed of hiss, equal at both ends."""
    dur = 2.0
    n = int(dur * RATE)
    noise = Noise(606)
    bed = lowpass_noise(noise, n + RATE // 10, lambda t: 6000.0, lambda t: 1.0)[RATE // 10:]
    low = lowpass_noise(Noise(607), n + RATE // 10, lambda t: 2000.0, lambda t: 1.0)[RATE // 10:]
    out = [0.5 * (bed[i] - 0.8 * low[i]) * 3.0 for i in range(n)]
    # crackles: short bright spits at fixed pseudo-random places
    spits = Noise(608)
    for _ in range(70):
        start = int((spits.next() * 0.5 + 0.5) * (n - RATE // 50))
        gain = 0.25 + 0.25 * (spits.next() * 0.5 + 0.5)
        for i in range(int(0.012 * RATE)):
            t = i / RATE
            out[start + i] += gain * spits.next() * math.exp(-t * 500.0)
    # cross-fade the last 0.1 s into the first so the loop has no seam
    m = int(0.1 * RATE)
    for i in range(m):
        g = i / float(m)
        out[i] = out[i] * g + out[n - m + i] * (1.0 - g)
    return normalize(out[: n - m], 0.45)


# ---------------------------------------------------------------- music
BPM = 120.0
BEAT = 60.0 / BPM
BARS = 4
LOOP_BEATS = 4 * BARS            # 16 beats at 120 bpm = 8 seconds

# melody: (start beat, length in beats, midi note)
MELODY = [
    # C major
    (0.0, 0.5, 76), (0.5, 0.5, 79), (1.0, 0.5, 81), (1.5, 0.5, 79), (2.0, 1.0, 76), (3.0, 0.5, 74), (3.5, 0.5, 72),
    # A minor
    (4.0, 0.5, 72), (4.5, 0.5, 76), (5.0, 1.0, 81), (6.0, 0.5, 79), (6.5, 0.5, 76), (7.0, 1.0, 74),
    # F major
    (8.0, 0.5, 81), (8.5, 0.5, 84), (9.0, 0.5, 81), (9.5, 0.5, 79), (10.0, 1.0, 77), (11.0, 0.5, 81), (11.5, 0.5, 79),
    # G major, ends on D so it leads back into the first E
    (12.0, 0.5, 79), (12.5, 0.5, 74), (13.0, 0.5, 76), (13.5, 0.5, 74), (14.0, 1.0, 71), (15.0, 0.75, 74),
]

# chord roots (bass, midi) and triads for the off-beat strums, one per bar
CHORDS = [
    (48, (60, 64, 67)),   # C
    (45, (57, 60, 64)),   # Am
    (41, (57, 60, 65)),   # F
    (43, (55, 59, 62)),   # G
]


def add_looped(buf, start, samples):
    """Mix samples into buf from `start`, wrapping past the end so tails
    ring into the beginning and the loop point is seamless."""
    n = len(buf)
    for i, v in enumerate(samples):
        buf[(start + i) % n] += v


def pluck(freq, length, gain, brightness=1.0):
    """Plucked-string-ish tone: a few harmonics, the upper ones fading faster."""
    n = int(length * RATE)
    attack = int(0.006 * RATE)
    rel = int(0.03 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        a = min(1.0, i / float(attack)) * math.exp(-3.2 * t)
        if i > n - rel:
            a *= (n - i) / float(rel)
        v = (math.sin(TAU * freq * t)
             + 0.45 * brightness * math.sin(TAU * 2 * freq * t) * math.exp(-6.0 * t)
             + 0.2 * brightness * math.sin(TAU * 3 * freq * t) * math.exp(-10.0 * t))
        out.append(v * a * gain)
    return out


def bass_note(freq, length, gain):
    """Round bass: sine plus a little second harmonic, soft attack and release."""
    n = int(length * RATE)
    attack = int(0.01 * RATE)
    rel = int(0.06 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        a = min(1.0, i / float(attack)) * math.exp(-1.5 * t)
        if i > n - rel:
            a *= (n - i) / float(rel)
        out.append((math.sin(TAU * freq * t) + 0.3 * math.sin(TAU * 2 * freq * t)) * a * gain)
    return out


def drum(kind, noise, gain):
    """Light hand-drum hits: 'low' is a pitched thump, 'tick' a short shaker."""
    if kind == "low":
        n = int(0.25 * RATE)
        out = []
        phase = 0.0
        for i in range(n):
            t = i / RATE
            freq = 95.0 + 70.0 * math.exp(-t * 30.0)
            phase += TAU * freq / RATE
            out.append(math.sin(phase) * math.exp(-t * 14.0) * gain)
        return out
    if kind == "high":
        n = int(0.18 * RATE)
        out = []
        for i in range(n):
            t = i / RATE
            v = math.sin(TAU * 330.0 * t) * 0.7 + math.sin(TAU * 505.0 * t) * 0.3
            out.append(v * math.exp(-t * 22.0) * gain)
        return out
    n = int(0.05 * RATE)
    out = []
    prev = 0.0
    for i in range(n):
        t = i / RATE
        x = noise.next()
        hp = x - prev          # crude high-pass keeps it a soft "tss"
        prev = x
        out.append(hp * math.exp(-t * 90.0) * gain)
    return out


def make_music():
    total = int(round(LOOP_BEATS * BEAT * RATE))
    buf = [0.0] * total

    def at(beat):
        return int(round(beat * BEAT * RATE))

    # melody
    for start, length, note in MELODY:
        add_looped(buf, at(start), pluck(midi_hz(note), length * BEAT + 0.25, 0.32))

    for bar, (root, triad) in enumerate(CHORDS):
        b0 = bar * 4
        # bass: root on 1, root again on the "and" of 2, fifth on 3, root on 4
        fifth = root + 7
        for beat, note, length in ((0, root, 1.3), (1.5, root, 0.45), (2, fifth, 1.0), (3, root, 0.9)):
            add_looped(buf, at(b0 + beat), bass_note(midi_hz(note), length * BEAT, 0.3))
        # soft chord strums on the off-beats of 2 and 4
        for beat in (1, 3):
            for k, note in enumerate(triad):
                add_looped(buf, at(b0 + beat) + k * int(0.012 * RATE),
                           pluck(midi_hz(note), 0.45, 0.07, brightness=0.5))

    # hand drums: low on 1 and 3, high on the "and" of 2 and 4, shaker on every off-beat
    noise = Noise(303)
    for beat in range(LOOP_BEATS):
        if beat % 2 == 0:
            add_looped(buf, at(beat), drum("low", noise, 0.35))
        else:
            add_looped(buf, at(beat + 0.5), drum("high", noise, 0.12))
        add_looped(buf, at(beat + 0.5), drum("tick", noise, 0.05))

    # quiet: it plays under everything else
    return normalize(buf, 0.32)


# The puzzle mode's loop: slower and lighter, a music-box tune over a soft
# pulse, so it sits under the water and the clicks while the player thinks.
PUZZLE_BEAT = 60.0 / 100.0
PUZZLE_MELODY = [
    # D major
    (0.0, 1.0, 74), (1.0, 0.5, 78), (1.5, 0.5, 81), (2.0, 1.5, 83), (3.5, 0.5, 81),
    # B minor
    (4.0, 1.0, 78), (5.0, 0.5, 81), (5.5, 0.5, 78), (6.0, 2.0, 76),
    # G major
    (8.0, 1.0, 79), (9.0, 0.5, 83), (9.5, 0.5, 86), (10.0, 1.5, 83), (11.5, 0.5, 81),
    # A major, leads back to D
    (12.0, 1.0, 81), (13.0, 0.5, 76), (13.5, 0.5, 78), (14.0, 1.0, 73), (15.0, 1.0, 76),
]
PUZZLE_CHORDS = [
    (50, (62, 66, 69)),   # D
    (47, (59, 62, 66)),   # Bm
    (43, (59, 62, 67)),   # G
    (45, (57, 61, 64)),   # A
]


def make_puzzle_music():
    total = int(round(LOOP_BEATS * PUZZLE_BEAT * RATE))
    buf = [0.0] * total

    def at(beat):
        return int(round(beat * PUZZLE_BEAT * RATE))

    for start, length, note in PUZZLE_MELODY:
        add_looped(buf, at(start), pluck(midi_hz(note), length * PUZZLE_BEAT + 0.3, 0.3, brightness=0.7))
        # a music-box shimmer an octave up, quietly
        add_looped(buf, at(start), pluck(midi_hz(note + 12), 0.35, 0.06, brightness=0.3))
    for bar, (root, triad) in enumerate(PUZZLE_CHORDS):
        b0 = bar * 4
        for beat, note, length in ((0, root, 1.8), (2, root + 7, 1.8)):
            add_looped(buf, at(b0 + beat), bass_note(midi_hz(note), length * PUZZLE_BEAT, 0.26))
        for beat in (1, 2, 3):
            for k, note in enumerate(triad):
                add_looped(buf, at(b0 + beat) + k * int(0.018 * RATE),
                           pluck(midi_hz(note), 0.5, 0.05, brightness=0.4))
    noise = Noise(909)
    for beat in range(LOOP_BEATS):
        add_looped(buf, at(beat + 0.5), drum("tick", noise, 0.035))
    return normalize(buf, 0.3)


# ---------------------------------------------------------------- serving and eating
def make_bite():
    """A bite crunch: a few quick bursts of band-limited noise over a low thud."""
    n = int(0.22 * RATE)
    noise = Noise(404)
    out = [0.0] * n
    for start in (0.0, 0.035, 0.07, 0.11):
        j0 = int(start * RATE)
        lp = 0.0
        for i in range(int(0.06 * RATE)):
            if j0 + i >= n:
                break
            t = i / RATE
            lp += 0.45 * (noise.next() - lp)
            out[j0 + i] += lp * math.exp(-t * 70.0) * (1.0 - start * 3.0)
    for i in range(n):
        t = i / RATE
        out[i] += 0.5 * math.sin(TAU * 110.0 * t) * math.exp(-t * 30.0)
    return fade_tail(normalize(out, 0.7))


def make_tasty():
    """A short happy jingle: three quick rising bell notes and a final chord."""
    buf = silence(0.9)
    for k, note in enumerate((76, 79, 84)):
        bell(buf, int(k * 0.09 * RATE), midi_hz(note), 0.5, 0.6)
    for note in (84, 88, 91):
        bell(buf, int(0.3 * RATE), midi_hz(note), 0.6, 0.35)
    return fade_tail(normalize(buf, 0.6), 0.01)


def make_sip():
    """A looping sip: gurgling low-passed noise with a slow bubbling wobble.
    Whole numbers of wobbles fit the loop, so it repeats without a seam."""
    dur = 0.8
    n = int(dur * RATE)
    noise = Noise(505)
    out = []
    lp = 0.0
    for i in range(n):
        t = i / RATE
        wob = 0.5 + 0.5 * math.sin(TAU * 5.0 * t)
        cutoff = 500.0 + 900.0 * wob
        k = 1.0 - math.exp(-TAU * cutoff / RATE)
        lp += k * (noise.next() - lp)
        gurgle = math.sin(TAU * (180.0 + 60.0 * wob) * t) * 0.25
        out.append((lp * 1.4 + gurgle) * (0.6 + 0.4 * wob))
    return normalize(out, 0.5)


def make_callout():
    """The call-out's chime: a bright rising arpeggio."""
    buf = silence(1.2)
    for k, note in enumerate((72, 76, 79, 84, 88)):
        bell(buf, int(k * 0.08 * RATE), midi_hz(note), 0.8, 0.5)
    return fade_tail(normalize(buf, 0.65), 0.01)


def make_choice_tap():
    """A soft wooden tap for a choice."""
    n = int(0.08 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        out.append(math.sin(TAU * 880.0 * t) * math.exp(-t * 60.0)
                   + 0.5 * math.sin(TAU * 1320.0 * t) * math.exp(-t * 90.0))
    return fade_tail(normalize(out, 0.6), 0.002)


def make_refill():
    """A refill whoosh: a rising airy sweep, shorter than the panel's."""
    dur = 0.45
    n = int(dur * RATE)
    noise = Noise(606)
    out = []
    lp = 0.0
    for i in range(n):
        x = i / float(n)
        cutoff = 400.0 + 4000.0 * x
        k = 1.0 - math.exp(-TAU * cutoff / RATE)
        lp += k * (noise.next() - lp)
        out.append(lp * math.sin(math.pi * x) ** 1.5)
    return fade_tail(normalize(out, 0.55))


def make_sparkle():
    """A sparkle: a shower of tiny high bell notes."""
    buf = silence(0.7)
    for k, note in enumerate((96, 100, 103, 98, 105, 101)):
        bell(buf, int(k * 0.045 * RATE), midi_hz(note), 0.4, 0.3)
    return fade_tail(normalize(buf, 0.5), 0.01)


def make_served():
    """The served flourish: a little fanfare, G C E G."""
    buf = silence(1.3)
    for k, note in enumerate((67, 72, 76, 79)):
        bell(buf, int(k * 0.13 * RATE), midi_hz(note), 0.9 if k == 3 else 0.5, 0.7)
    return fade_tail(normalize(buf, 0.7), 0.01)


def make_finished():
    """The finished flourish: a rising run that lands on a held major chord."""
    buf = silence(1.6)
    for k, note in enumerate((72, 74, 76, 77, 79, 81, 83)):
        bell(buf, int(k * 0.06 * RATE), midi_hz(note), 0.3, 0.35)
    for note in (84, 88, 91, 96):
        bell(buf, int(0.45 * RATE), midi_hz(note), 1.1, 0.4)
    return fade_tail(normalize(buf, 0.7), 0.01)


# ---------------------------------------------------------------- puzzle
def make_puzzle_water():
    """Two seconds of a running tap: band-passed noise with a soft gurgle."""
    dur = 2.0
    n = int(dur * RATE)
    noise = Noise(303)
    out = []
    lp1 = lp2 = 0.0
    for i in range(n):
        t = i / RATE
        cutoff = 1800.0 + 500.0 * math.sin(TAU * 3.1 * t) + 300.0 * math.sin(TAU * 7.3 * t)
        k = 1.0 - math.exp(-TAU * cutoff / RATE)
        lp1 += k * (noise.next() - lp1)
        lp2 += k * (lp1 - lp2)
        gurgle = 0.25 * math.sin(TAU * (420.0 + 80.0 * math.sin(TAU * 5.0 * t)) * t)
        amp = min(1.0, t / 0.08) * min(1.0, (dur - t) / 0.2)
        out.append(((lp1 - lp2) + gurgle * 0.3) * amp)
    return fade_tail(normalize(out, 0.5))


def make_puzzle_lava():
    """Two seconds of thick bubbling: low rumble with slow pops."""
    dur = 2.0
    n = int(dur * RATE)
    noise = Noise(404)
    out = []
    lp = 0.0
    for i in range(n):
        t = i / RATE
        k = 1.0 - math.exp(-TAU * 220.0 / RATE)
        lp += k * (noise.next() - lp)
        pops = 0.0
        for start in (0.15, 0.5, 0.82, 1.2, 1.45, 1.8):
            dt = t - start
            if 0 <= dt < 0.12:
                pops += math.sin(TAU * (140.0 + 500.0 * dt) * dt) * math.exp(-dt * 30.0)
        amp = min(1.0, t / 0.1) * min(1.0, (dur - t) / 0.2)
        out.append((lp * 2.5 + pops * 0.6) * amp)
    return fade_tail(normalize(out, 0.55))


def make_puzzle_win():
    """A rising major arpeggio with a bright last note."""
    buf = silence(1.4)
    for k, note in enumerate((72, 76, 79, 84)):
        bell(buf, int(0.12 * k * RATE), midi_hz(note), 0.9 if k == 3 else 0.45, 0.5)
    return fade_tail(normalize(buf, 0.7))


def make_puzzle_click():
    """A round wooden tock for the puzzle's buttons."""
    n = int(0.07 * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        out.append(math.sin(TAU * 880.0 * t) * math.exp(-t * 60.0) + 0.4 * math.sin(TAU * 1320.0 * t) * math.exp(-t * 90.0))
    return fade_tail(normalize(out, 0.6), 0.002)


# ---------------------------------------------------------------- main
def main(argv):
    if len(argv) > 1:
        out_dir = argv[1]
    else:
        here = os.path.dirname(os.path.abspath(__file__))
        out_dir = os.path.join(os.path.dirname(here), "scenes", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    sounds = (
        ("click.wav", make_click),
        ("pop.wav", make_pop),
        ("tap.wav", make_tap),
        ("whoosh.wav", make_whoosh),
        ("done.wav", make_done),
        ("music_menu.wav", make_music),
        ("cut.wav", make_cut),
        ("mc.wav", make_mc),
        ("well_done.wav", make_well_done),
        ("line.wav", make_line),
        ("add.wav", make_add),
        ("add_oil.wav", make_add_oil),
        ("fry.wav", make_fry),
        ("bite.wav", make_bite),
        ("tasty.wav", make_tasty),
        ("sip_loop.wav", make_sip),
        ("callout.wav", make_callout),
        ("choice_tap.wav", make_choice_tap),
        ("refill.wav", make_refill),
        ("sparkle.wav", make_sparkle),
        ("served.wav", make_served),
        ("finished.wav", make_finished),
        ("puzzle_water.wav", make_puzzle_water),
        ("puzzle_lava.wav", make_puzzle_lava),
        ("puzzle_win.wav", make_puzzle_win),
        ("puzzle_click.wav", make_puzzle_click),
        ("music_puzzle.wav", make_puzzle_music),
    )
    for name, fn in sounds:
        path = os.path.join(out_dir, name)
        data = fn()
        write_wav(path, data)
        print("%-16s %6.2f s  %8d bytes" % (name, len(data) / float(RATE), os.path.getsize(path)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
