"""The progress record: 1741 bytes, little-endian fields (the save file holds exactly the
record's bytes)."""

import struct

RECORD_LENGTH = 1741
ACTOR_CAPACITY = 550

FLAG_OFFSETS = list(range(781, 792))


def new_game_record():
    """The record a new game writes: all zero except 36 (1) and 64, 66, 70, 72 (60)."""
    rec = bytearray(RECORD_LENGTH)
    struct.pack_into('<h', rec, 36, 1)
    for off in (64, 66, 70, 72):
        struct.pack_into('<h', rec, off, 60)
    return rec


def progress_record(level=0, max_unlocked=0, checkpoint=0, pos=(0, 0), facing_left=False,
                    finished=False, player_state=0, form=0, weapon=0, weapon_levels=(0, 0),
                    track1=(1, 0), track2=(0, 0), track3=(0, 0), invested=(0,) * 8,
                    max_health=60, health=60, health_pieces=0, max_magic=60, magic=60,
                    magic_pieces=0, points=0, killed=None, flags=(0,) * 11,
                    object_states=None):
    rec = bytearray(RECORD_LENGTH)
    struct.pack_into('<bb', rec, 14, level, max_unlocked)
    struct.pack_into('<8h', rec, 16, checkpoint, pos[0], pos[1], 1 if facing_left else 0,
                     1 if finished else 0, player_state, form, weapon)
    struct.pack_into('<8h', rec, 32, *weapon_levels, *track1, *track2, *track3)
    struct.pack_into('<8h', rec, 48, *invested)
    struct.pack_into('<6hi', rec, 64, max_health, health, health_pieces, max_magic, magic,
                     magic_pieces, points)
    killed = killed or {}
    for lv in range(11):
        ids = list(killed.get(lv, []))[:30]
        struct.pack_into('<h', rec, 90 + 2 * lv, len(ids))
        for k, uid in enumerate(ids):
            struct.pack_into('<h', rec, 112 + 60 * lv + 2 * k, uid)
    for off, f in zip(FLAG_OFFSETS, flags):
        rec[off] = 1 if f else 0
    if object_states is not None:
        for i, s in enumerate(object_states[:ACTOR_CAPACITY]):
            struct.pack_into('<b', rec, 1127 + i, s)
    return bytes(rec)


def sample_record():
    """A mid-game record: levels up to 3 unlocked, a checkpoint on level 2, a few kills."""
    return progress_record(level=2, max_unlocked=3, checkpoint=5, pos=(120, 260),
                           weapon_levels=(1, 0), track1=(2, 0), track2=(1, 0),
                           invested=(3, 1, 0, 0, 0, 0, 0, 0), max_health=80, health=70,
                           health_pieces=1, points=1234, killed={0: [7, 9], 1: [3]},
                           flags=(1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0))
