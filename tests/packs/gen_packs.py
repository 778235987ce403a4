# Resource pack files built here with struct and Python's lzma, independently
# of the C++ reader. Usage: gen_packs.py OUTDIR
# Pack "5": 7 entries in 3 sub-files (first entries 0, 3, 5):
#   entry 0: 40 bytes, 1: absent, 2: empty, 3: 300 bytes, 4: 5 bytes,
#   5: 700 bytes, 6: 1 byte.
# Files: 5, 5.1, 5.2 (the resources) and entry<j>.bin (expected contents).
# Also: "6" with a negative stored length, "7" shorter than its stored length.
import lzma
import os
import random
import struct
import sys

out_dir = sys.argv[1]
os.makedirs(out_dir, exist_ok=True)
rng = random.Random(7)


def write(name, data):
    with open(os.path.join(out_dir, name), "wb") as f:
        f.write(data)


def compress(data):
    blob = lzma.compress(data, format=lzma.FORMAT_ALONE)
    blob = blob[:5] + struct.pack("<Q", len(data)) + blob[13:]
    # Stored length, the stream, then bytes that the reader ignores.
    return struct.pack(">i", len(blob)) + blob + b"\x99\x98"


entries = [
    bytes(rng.getrandbits(8) for _ in range(40)),
    None,
    b"",
    bytes(rng.getrandbits(8) for _ in range(300)),
    b"hello",
    bytes((i * 7) & 0xFF for i in range(700)),
    b"\x80",
]
first = [0, 3, 5]


def sub_file(k, header):
    lo = first[k]
    hi = first[k + 1] if k + 1 < len(first) else len(entries)
    n = hi - lo
    table_size = 4 * (n + 1)
    pos = len(header) + table_size
    offsets = []
    body = b""
    for j in range(lo, hi):
        offsets.append(pos)
        if entries[j] is not None:
            chunk = bytes([0xA5]) + entries[j]  # lead byte, then the content
            body += chunk
            pos += len(chunk)
    offsets.append(pos)
    return header + b"".join(struct.pack("<I", o) for o in offsets) + body


header = struct.pack("<HH", len(entries), len(first)) + b"".join(struct.pack("<H", f) for f in first)
write("5", compress(sub_file(0, header)))
write("5.1", compress(sub_file(1, b"")))
write("5.2", compress(sub_file(2, b"")))
for j, e in enumerate(entries):
    if e is not None:
        write("entry%d.bin" % j, e)

write("6", struct.pack(">i", -5) + b"\x00" * 20)
good = compress(sub_file(0, header))
write("7", good[: len(good) // 2])
