"""Small little/big-endian packing helpers shared by the format writers."""

import struct


def u8(v):
    return struct.pack('<B', v & 0xFF)


def s8(v):
    return struct.pack('<b', v)


def u16le(v):
    return struct.pack('<H', v & 0xFFFF)


def s16le(v):
    return struct.pack('<h', v)


def u32le(v):
    return struct.pack('<I', v & 0xFFFFFFFF)


def s32le(v):
    return struct.pack('<i', v)


def u16be(v):
    return struct.pack('>H', v & 0xFFFF)


def u32be(v):
    return struct.pack('>I', v & 0xFFFFFFFF)


def s32be(v):
    return struct.pack('>i', v)


def java_modified_utf8(text):
    """Bytes of `text` as Java's DataOutputStream.writeUTF stores them (without the length)."""
    out = bytearray()
    units = text.encode('utf-16-be')
    for i in range(0, len(units), 2):
        c = (units[i] << 8) | units[i + 1]
        if 0x0001 <= c <= 0x007F:
            out.append(c)
        elif c <= 0x07FF:
            out.append(0xC0 | (c >> 6))
            out.append(0x80 | (c & 0x3F))
        else:
            out.append(0xE0 | (c >> 12))
            out.append(0x80 | ((c >> 6) & 0x3F))
            out.append(0x80 | (c & 0x3F))
    return bytes(out)


def write_utf(text):
    """Java DataOutputStream.writeUTF: u16 big-endian byte length, then modified UTF-8."""
    body = java_modified_utf8(text)
    if len(body) > 0xFFFF:
        raise ValueError('text too long for writeUTF')
    return u16be(len(body)) + body
