"""Writes a ZIP archive with Python's zipfile from a JSON description:
{"out": path, "comment_size": n, "entries": [{"name": text, "data_hex": hex,
"method": 0|8|12|14, "folder": bool, "zeros": n}]} ("zeros": n zero bytes
instead of data_hex). Names are written as given (no
clean-up), so unsafe names reach the archive unchanged."""
import json
import sys
import zipfile

plan = json.load(open(sys.argv[1]))
with zipfile.ZipFile(plan["out"], "w") as z:
    for e in plan["entries"]:
        info = zipfile.ZipInfo("x")
        info.filename = e["name"]  # bypass the constructor's clean-up
        info.orig_filename = e["name"]
        info.compress_type = e.get("method", 8)
        if e.get("folder"):
            info.external_attr = 0o40755 << 16 | 0x10
        data = bytes(e["zeros"]) if "zeros" in e else bytes.fromhex(e.get("data_hex", ""))
        z.writestr(info, data)
    if plan.get("comment_size"):
        z.comment = b"c" * plan["comment_size"]
