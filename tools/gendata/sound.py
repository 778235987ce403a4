"""Sound entries of pack "/24": Standard MIDI Files (formats 0 and 1) and RIFF/WAVE PCM."""

import math
import struct


def vlq(n):
    if n < 0 or n > 0x0FFFFFFF:
        raise ValueError('variable-length value out of range')
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def meta(mtype, data):
    return bytes([0xFF, mtype]) + vlq(len(data)) + bytes(data)


def tempo(us_per_quarter):
    return meta(0x51, us_per_quarter.to_bytes(3, 'big'))


END_OF_TRACK = meta(0x2F, b'')


def track_chunk(events, running_status=True, end=True):
    """events: list of (delta ticks, event bytes).  Channel messages may drop a repeated
    status byte (running status)."""
    body = bytearray()
    status = None
    for delta, ev in events:
        body += vlq(delta)
        ev = bytes(ev)
        if ev[0] < 0xF0 and running_status and ev[0] == status:
            body += ev[1:]
        else:
            body += ev
        # After a system exclusive or meta event the next channel message carries its status
        # byte again, which every reader accepts.
        status = ev[0] if ev[0] < 0xF0 else None
    if end:
        body += vlq(0) + END_OF_TRACK
    return b'MTrk' + struct.pack('>I', len(body)) + bytes(body)


def midi_file(fmt, division, tracks):
    """tracks: list of already built track chunks."""
    return b'MThd' + struct.pack('>IHHH', 6, fmt, len(tracks), division) + b''.join(tracks)


def note_events(channel, notes, division, velocity=96, gap=0):
    """notes: list of (midi note or None for a rest, length in quarter notes * 4 (sixteenths))."""
    evs = []
    pending = 0
    step = division // 4
    for note, length in notes:
        ticks = length * step
        if note is None:
            pending += ticks
            continue
        evs.append((pending, bytes([0x90 | channel, note, velocity])))
        evs.append((ticks - gap, bytes([0x80 | channel, note, 64])))
        pending = gap
    return evs


def _melody(seed, bars, scale=(0, 2, 4, 7, 9, 12)):
    out = []
    v = seed
    for i in range(bars * 8):
        v = (v * 1103515245 + 12345) & 0x7FFFFFFF
        out.append((60 + scale[(v >> 16) % len(scale)], 2))
    return out


def music(seed, program, bpm_us, bars=4, fmt=1, bass_program=33):
    division = 96
    lead = [(0, bytes([0xC0, program]))] + note_events(0, _melody(seed, bars), division)
    bass_notes = [(36 + (seed + i) % 12, 8) for i in range(bars * 2)]
    bass = [(0, bytes([0xC1, bass_program])), (0, bytes([0xB1, 7, 90]))] + \
        note_events(1, bass_notes, division, velocity=80)
    if fmt == 0:
        merged = _merge([[(0, tempo(bpm_us))], lead, bass])
        return midi_file(0, division, [track_chunk(merged)])
    conductor = [(0, meta(0x03, b'sample')), (0, tempo(bpm_us)),
                 (division * 8, tempo(bpm_us * 3 // 4))]
    sysex = [(0, bytes([0xF0]) + vlq(5) + bytes([0x7E, 0x7F, 0x09, 0x01, 0xF7]))]
    return midi_file(1, division, [track_chunk(conductor), track_chunk(sysex + lead),
                                   track_chunk(bass)])


def _merge(tracks):
    """Merge delta-timed event lists into one (format 0)."""
    timed = []
    for ti, evs in enumerate(tracks):
        t = 0
        for k, (d, ev) in enumerate(evs):
            t += d
            timed.append((t, ti, k, ev))
    timed.sort()
    out = []
    prev = 0
    for t, _, _, ev in timed:
        out.append((t - prev, ev))
        prev = t
    return out


def effect(seed, program=80, notes=4):
    division = 48
    mel = [((72 + (seed * 5 + 3 * i) % 24), 1) for i in range(notes)]
    evs = [(0, bytes([0xC0, program]))] + note_events(0, mel, division, velocity=110)
    return midi_file(0, division, [track_chunk(evs)])


def wav(samples, rate=8000, bits=16, extra_chunk=None):
    """RIFF/WAVE PCM mono.  extra_chunk: (tag, data) placed before "fmt " (odd lengths padded)."""
    if bits == 16:
        data = b''.join(struct.pack('<h', s) for s in samples)
    else:
        data = bytes(samples)
    block = bits // 8
    fmt = struct.pack('<HHIIHH', 1, 1, rate, rate * block, block, bits)
    body = b'WAVE'
    if extra_chunk is not None:
        tag, payload = extra_chunk
        body += tag + struct.pack('<I', len(payload)) + payload + (b'\0' if len(payload) & 1 else b'')
    body += b'fmt ' + struct.pack('<I', len(fmt)) + fmt
    body += b'data' + struct.pack('<I', len(data)) + data
    return b'RIFF' + struct.pack('<I', len(body)) + body


def tone(freq, seconds, rate, amp, bits):
    n = int(rate * seconds)
    out = []
    for i in range(n):
        env = 1.0 - i / n
        v = math.sin(2 * math.pi * freq * i / rate) * env
        if bits == 16:
            out.append(int(round(v * amp)))
        else:
            out.append(128 + int(round(v * amp)))
    return out


# ------------------------------------------------------------ hostile songs
# Valid Standard MIDI Files at the edges of what the format allows, for the
# damaged-data kinds that the game must play.

LONGEST_DELTA = 0x0FFFFFFF   # the largest variable-length delta time (4 bytes)
LAST_TICK = 0x7FFFFFFF       # the last tick a signed 32-bit count reaches
LARGEST_TEMPO = 0xFFFFFF     # microseconds per quarter note: the most a tempo event holds
HOSTILE_MELODY = (60, 62, 64, 67, 69, 67, 64, 62)


def at_ticks(events):
    """events: (absolute tick, event bytes) in tick order -> (delta, event bytes).  A gap longer
    than the longest delta time is bridged by empty text events."""
    out = []
    now = 0
    for tick, ev in events:
        if tick < now:
            raise ValueError('events out of order')
        while tick - now > LONGEST_DELTA:
            out.append((LONGEST_DELTA, meta(0x01, b'')))
            now += LONGEST_DELTA
        out.append((tick - now, ev))
        now = tick
    return out


def _melody_at(channel, start, step, notes=HOSTILE_MELODY):
    """A note on and its note off per note, one every `step` ticks from `start`."""
    evs = []
    for i, n in enumerate(notes):
        evs.append((start + i * step, bytes([0x90 | channel, n, 96])))
        evs.append((start + (i + 1) * step, bytes([0x80 | channel, n, 64])))
    return evs


def song_ticks_near_max():
    """Format 1, 96 ticks a quarter at 500000 us: the melody over its first 384 ticks, then
    track 2's controller at tick 0x7FFFFFFD and track 1's last note from 0x7FFFFFFE to 0x7FFFFFFF,
    where its track ends (track 2 ends a tick earlier).  22 channel messages; the song lasts
    0x7FFFFFFF ticks: 2147483647 * 500000 / 96 us = 11184810.66 s."""
    conductor = [(0, tempo(500000))]
    lead = [(0, bytes([0xC0, 48]))] + _melody_at(0, 0, 48) + \
        [(LAST_TICK - 1, bytes([0x90, 72, 96])), (LAST_TICK, bytes([0x80, 72, 64]))]
    bass = [(0, bytes([0x91, 36, 80])), (384, bytes([0x81, 36, 64])),
            (LAST_TICK - 2, bytes([0xB1, 7, 90])), (LAST_TICK - 1, END_OF_TRACK)]
    return midi_file(1, 96, [track_chunk(conductor), track_chunk(at_ticks(lead)),
                             track_chunk(at_ticks(bass), end=False)])


def song_largest_tempo():
    """Format 0, one tick a quarter at the largest tempo (16.777215 s a quarter): the melody a
    note a tick, then silence up to tick 0x7FFFFFFF, where the track ends.  17 channel messages;
    the song lasts 2147483647 * 16777215 us = 36028794854.7 s (about 1142 years)."""
    evs = [(0, tempo(LARGEST_TEMPO)), (0, bytes([0xC0, 48]))] + _melody_at(0, 0, 1) + \
        [(LAST_TICK, END_OF_TRACK)]
    return midi_file(0, 1, [track_chunk(at_ticks(evs), end=False)])


def song_meta_only():
    """Format 0 whose one track holds meta events only, every kind of them and a text of 200
    bytes (a two-byte length): 192 ticks at 500000 us, a tempo event, 192 at 250000 us.
    No channel message; the song lasts 1.5 s."""
    evs = [(0, meta(0x00, b'\x00\x01')), (0, meta(0x03, b'meta only')), (0, meta(0x02, b'(c) kit')),
           (0, tempo(500000)), (0, meta(0x58, bytes([4, 2, 24, 8]))), (0, meta(0x59, bytes([0, 0]))),
           (0, meta(0x20, b'\x00')), (96, meta(0x01, bytes(range(32, 232)))), (96, meta(0x06, b'A')),
           (192, tempo(250000)), (288, meta(0x07, b'cue')), (288, meta(0x7F, b'\x7d\x01')),
           (384, meta(0x05, b'end'))]
    return midi_file(0, 96, [track_chunk(at_ticks(evs))])


def song_length_0():
    """Format 0 whose one track is its End of Track event alone: no message, 0 s."""
    return midi_file(0, 96, [track_chunk([])])


def song_notes_at_tick_0():
    """Format 0: a program change, the melody's eight note ons and their note offs (running
    status), every one at tick 0, where the track also ends: 17 channel messages, 0 s."""
    evs = [(0, bytes([0xC0, 48]))] + [(0, bytes([0x90, n, 96])) for n in HOSTILE_MELODY] + \
        [(0, bytes([0x80, n, 64])) for n in HOSTILE_MELODY]
    return midi_file(0, 96, [track_chunk(evs)])


MUSIC_IDS = (0, 1, 2, 3, 7)
WAV_IDS = (4, 6)


def sounds():
    """The 18 sounds, index = sound id."""
    out = []
    for i in range(18):
        if i == 0:
            out.append(music(11, 48, 600000, bars=4, fmt=1))
        elif i in (1, 2, 3):
            out.append(music(20 + i, (24, 73, 19)[i - 1], 500000 - 40000 * i, bars=4,
                             fmt=0 if i == 2 else 1))
        elif i == 7:
            out.append(music(77, 30, 400000, bars=4, fmt=1, bass_program=38))
        elif i == 4:
            out.append(wav(tone(660, 0.25, 8000, 9000, 16), 8000, 16,
                           extra_chunk=(b'LIST', b'INFOsmp')))
        elif i == 6:
            out.append(wav(tone(440, 0.3, 8000, 90, 8), 8000, 8))
        else:
            out.append(effect(i, program=(80 + i) % 128, notes=3 + i % 4))
    return out
