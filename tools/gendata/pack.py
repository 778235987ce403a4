"""Resource packs: an LZMA-compressed table of entries, optionally split into sub-files.

File form (pack and every sub-file): s32 big-endian length L of the compressed data,
then L bytes of LZMA data in the 13-byte-header form ("LZMA alone"), with the exact
unpacked size in the header.

Unpacked sub-file 0: u16 E (entries of the whole pack), u16 S (sub-files), S x u16 first
global entry of each sub-file, the offset table of sub-file 0, entry bytes.  Sub-file k >= 1
starts directly with its offset table.  Offset table: N+1 u32 values counted from the start
of the unpacked sub-file.  Each present entry begins with one lead byte that readers skip.
"""

import lzma
import struct

from binio import u16le, u32le, u32be

LEAD_BYTE = 0x5A

# (lc, lp, pb) by default; packs may choose others to exercise decoders.
DEFAULT_PROPS = (3, 0, 2)


def props_byte(lc, lp, pb):
    return (pb * 5 + lp) * 9 + lc


def lzma_alone(data, props=DEFAULT_PROPS, dict_size=1 << 16):
    """Compress `data` into the 13-byte-header LZMA form with the exact unpacked size."""
    lc, lp, pb = props
    filt = {'id': lzma.FILTER_LZMA1, 'preset': 9, 'lc': lc, 'lp': lp, 'pb': pb,
            'dict_size': dict_size}
    raw = lzma.compress(data, format=lzma.FORMAT_RAW, filters=[filt])
    header = bytes([props_byte(lc, lp, pb)]) + u32le(dict_size) + struct.pack('<Q', len(data))
    return header + raw


def lzma_unpack(blob):
    """Reference unpacking through Python's lzma (used by the kit's own checks)."""
    d = blob[0]
    lc, rem = d % 9, d // 9
    lp, pb = rem % 5, rem // 5
    size = struct.unpack_from('<Q', blob, 5)[0]
    dict_size = struct.unpack_from('<I', blob, 1)[0]
    filt = {'id': lzma.FILTER_LZMA1, 'lc': lc, 'lp': lp, 'pb': pb, 'dict_size': max(dict_size, 4096)}
    dec = lzma.LZMADecompressor(format=lzma.FORMAT_RAW, filters=[filt])
    out = dec.decompress(blob[13:], max_length=size)
    return out


def pack_file(unpacked, props=DEFAULT_PROPS):
    """A pack (or sub-file) as stored: s32 BE length, then the LZMA data."""
    comp = lzma_alone(unpacked, props)
    return u32be(len(comp)) + comp


def entry_blob(content):
    """Stored bytes of one entry: lead byte + content; None means an absent entry."""
    if content is None:
        return b''
    return bytes([LEAD_BYTE]) + bytes(content)


def build_unpacked(entries, firsts=None):
    """Unpacked sub-files of a pack.

    entries: list of bytes (entry content) or None (absent entry).
    firsts: global index of the first entry of each sub-file (F[0] must be 0); None = one sub-file.
    Returns a list of unpacked byte strings, index = sub-file number.
    """
    e = len(entries)
    if firsts is None:
        firsts = [0]
    firsts = list(firsts)
    if firsts[0] != 0 or any(b <= a for a, b in zip(firsts, firsts[1:])) or firsts[-1] > e:
        raise ValueError('bad sub-file split %r for %d entries' % (firsts, e))
    s = len(firsts)
    subs = []
    for k in range(s):
        lo = firsts[k]
        hi = firsts[k + 1] if k + 1 < s else e
        header = b''
        if k == 0:
            header = u16le(e) + u16le(s) + b''.join(u16le(f) for f in firsts)
        n = hi - lo
        table_size = 4 * (n + 1)
        pos = len(header) + table_size
        offsets = []
        body = bytearray()
        for j in range(lo, hi):
            offsets.append(pos + len(body))
            body += entry_blob(entries[j])
        offsets.append(pos + len(body))
        subs.append(header + b''.join(u32le(o) for o in offsets) + bytes(body))
    return subs


def build_pack(name, entries, firsts=None, props=DEFAULT_PROPS):
    """Resource files of one pack: {name: bytes, name + '.k': bytes, ...}.

    name is the resource name without a leading slash ("5" for pack "/5").
    """
    out = {}
    for k, unpacked in enumerate(build_unpacked(entries, firsts)):
        out[name if k == 0 else '%s.%d' % (name, k)] = pack_file(unpacked, props)
    return out


def read_pack(files, name):
    """Decode a pack written by build_pack back into its entry list (None for absent)."""
    return read_pack_layout(files, name)[0]


def read_pack_layout(files, name):
    """(entries, sub-file firsts) of a pack written by build_pack."""
    def unpack(fname):
        blob = files[fname]
        length = struct.unpack_from('>i', blob, 0)[0]
        return lzma_unpack(blob[4:4 + length])

    sub0 = unpack(name)
    e, s = struct.unpack_from('<HH', sub0, 0)
    firsts = list(struct.unpack_from('<%dH' % s, sub0, 4))
    entries = []
    for k in range(s):
        data = sub0 if k == 0 else unpack('%s.%d' % (name, k))
        start = 4 + 2 * s if k == 0 else 0
        hi = firsts[k + 1] if k + 1 < s else e
        n = hi - firsts[k]
        offs = struct.unpack_from('<%dI' % (n + 1), data, start)
        for i in range(n):
            a, b = offs[i], offs[i + 1]
            entries.append(None if a == b else data[a + 1:b])
    return entries, firsts
