"""Cinematic records: commands (opcode and argument bytes), keyframes, tracks,
cinematics and the cinematic table of a level pack."""

from binio import s16le, s8, u8

CINE_ARG_SIZES = [6, 2, 3, 0, 2, 1, 1, 4, 4, 0, 0, 8, 1, 0, 4, 0, 4, 2, 0, 0, 1, 0]
_FIXED = {11: 5, 12: 5, 21: 5, 23: 5, 24: 5, 31: 5, 41: 5, 43: 5, 44: 5,
          22: 2, 32: 2, 42: 2, 34: 5, 35: 7, 36: 9, 37: 3, 38: 5, 39: 7}


def command_size(opcode):
    """Total bytes of a command (opcode included) by its opcode byte value (-128..255)."""
    op = opcode if opcode < 128 else opcode - 256
    if op in _FIXED:
        return _FIXED[op]
    if 100 <= op <= 121:
        return 1 + CINE_ARG_SIZES[op - 100]
    if 122 <= op <= 127:
        raise ValueError('opcode %d has no size' % op)
    return 1


def command(opcode, args=b''):
    if len(args) + 1 != command_size(opcode):
        raise ValueError('opcode %d takes %d argument bytes' % (opcode, command_size(opcode) - 1))
    return u8(opcode) + bytes(args)


def keyframe(frame, commands):
    return s16le(frame) + s8(len(commands)) + b''.join(commands)


def track(kind, keyframes, ref=0):
    """kind 1 camera; 2 existing actor (ref = UID); 3 spawned actor (ref = sprite sheet)."""
    head = u8(kind) + u8(0)
    if kind in (2, 3):
        head += s16le(ref)
    return head + s16le(len(keyframes)) + b''.join(keyframes)


def cinematic(cid, tracks):
    return s16le(cid) + s8(len(tracks)) + b'\0\0' + b''.join(tracks)


def cinematic_table(cinematics):
    return s8(len(cinematics)) + b''.join(cinematics)
