# Test vectors for the LZMA decoder and the pack reader, made with Python's
# lzma module (liblzma) as the outside reference. Usage: gen_vectors.py OUTDIR
# Writes <name>.in (13-byte-header stream) and <name>.out (expected bytes).
import lzma
import os
import random
import struct
import sys

out_dir = sys.argv[1]
os.makedirs(out_dir, exist_ok=True)


def write(name, data):
    with open(os.path.join(out_dir, name), "wb") as f:
        f.write(data)


def props_byte(lc, lp, pb):
    return (pb * 5 + lp) * 9 + lc


def raw_lzma1(data, lc=3, lp=0, pb=2, dict_size=1 << 17, preset=6):
    filt = {"id": lzma.FILTER_LZMA1, "preset": preset, "lc": lc, "lp": lp, "pb": pb,
            "dict_size": dict_size}
    body = lzma.compress(data, format=lzma.FORMAT_RAW, filters=[filt])
    # The reference decodes its own stream back before we use it.
    assert lzma.decompress(body, format=lzma.FORMAT_RAW, filters=[filt])[:len(data)] == data
    return body, filt


def with_header(body, lc, lp, pb, size, dict_size=1 << 20, high=0):
    return bytes([props_byte(lc, lp, pb)]) + struct.pack("<IIi", dict_size, size, high) + body


def alone_with_size(data, high=0):
    # .lzma (alone) form as the reference writes it (size unknown, end
    # marker), then the real size written into the header.
    blob = lzma.compress(data, format=lzma.FORMAT_ALONE,
                         filters=[{"id": lzma.FILTER_LZMA1, "preset": 6, "dict_size": 1 << 17}])
    return blob[:5] + struct.pack("<Ii", len(data), high) + blob[13:]


rng = random.Random(20240611)
random64k = bytes(rng.getrandbits(8) for _ in range(65536))
repetitive = b"the quick brown fox jumps over the lazy dog; " * 2500
low = bytearray()
while len(low) < 20000:
    run = rng.choice([1, 1, 2, 3, 8, 17, 40])
    low += bytes([rng.choice(b"\x00\x01\x02\x07\x10\x11\xff")]) * run
low = bytes(low[:20000])

cases = {
    "empty": b"",
    "one": b"Z",
    "random64k": random64k,
    "repetitive": repetitive,
    "lowentropy": low,
}
for name, data in cases.items():
    write(name + ".in", alone_with_size(data))
    write(name + ".out", data)

# Raw LZMA1 with chosen properties and a header of our own.
for lc, lp, pb in [(3, 0, 2), (0, 4, 4), (4, 0, 0), (1, 1, 1), (0, 2, 0)]:
    data = low + repetitive[:3000] + random64k[:2000]
    body, _ = raw_lzma1(data, lc, lp, pb)
    name = "props_%d%d%d" % (lc, lp, pb)
    write(name + ".in", with_header(body, lc, lp, pb, len(data)))
    write(name + ".out", data)

# High 32 bits of the size field set; the low 32 bits are the size.
write("highsize.in", alone_with_size(low, high=-1))
write("highsize.out", low)

# Truncated body: the reference decodes what the bytes it has allow.
body, filt = raw_lzma1(low)
cut = body[: len(body) // 2]
d = lzma.LZMADecompressor(format=lzma.FORMAT_RAW, filters=[filt])
prefix = d.decompress(cut)
write("truncated.in", with_header(cut, 3, 0, 2, len(low)))
write("truncated.out", prefix)

# Long runs of short patterns (periods 1..17) between random bytes: long
# matches and repeated matches at every short distance.
periodic = bytearray()
for period in range(1, 18):
    pattern = bytes(rng.getrandbits(8) for _ in range(period))
    periodic += (pattern * (6000 // period + 2))[: 4000 + 97 * period]
    periodic += bytes(rng.getrandbits(8) for _ in range(rng.randrange(1, 40)))
periodic = bytes(periodic)
write("periodic.in", alone_with_size(periodic))
write("periodic.out", periodic)

# A size that ends the output inside a long match (the stream goes on).
run_end = 9000  # inside the run of period 2
blob = alone_with_size(periodic)
write("periodic_short.in", blob[:5] + struct.pack("<Ii", run_end, 0) + blob[13:])
write("periodic_short.out", periodic[:run_end])

# Bodies cut at several places, most of them inside long matches.
body, filt = raw_lzma1(periodic)
for k in range(1, 8):
    cut = body[: len(body) * k // 8]
    d = lzma.LZMADecompressor(format=lzma.FORMAT_RAW, filters=[filt])
    write("periodic_cut%d.in" % k, with_header(cut, 3, 0, 2, len(periodic)))
    write("periodic_cut%d.out" % k, d.decompress(cut))
