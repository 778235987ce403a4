"""The game JAR: a ZIP archive with a manifest folder and manifest, then every resource.
Written deterministically (fixed times and attributes).  Small entries and PNG files are
stored; the rest are deflated."""

import io
import zipfile

FIXED_TIME = (2001, 1, 1, 0, 0, 0)

MANIFEST = (
    'Manifest-Version: 1.0\r\n'
    'MIDlet-Name: Duskveil Sample\r\n'
    'MIDlet-Vendor: Duskveil sample data\r\n'
    'MIDlet-Version: 1.0.1\r\n'
    'MIDlet-1: Duskveil Sample,/logo.png,DuskveilMidlet\r\n'
    'MicroEdition-Profile: MIDP-2.0\r\n'
    'MicroEdition-Configuration: CLDC-1.1\r\n'
    '\r\n'
).encode('ascii')


def _info(name, method):
    zi = zipfile.ZipInfo(name, FIXED_TIME)
    zi.compress_type = method
    zi.create_system = 3
    zi.external_attr = (0o40755 << 16 | 0x10) if name.endswith('/') else (0o100644 << 16)
    return zi


def choose_method(name, data):
    if name.endswith('/') or name.endswith('.png') or len(data) < 64:
        return zipfile.ZIP_STORED
    return zipfile.ZIP_DEFLATED


def build_jar(files, order=None):
    """files: {name: bytes}.  order: names in archive order (default: sorted)."""
    buf = io.BytesIO()
    names = list(order) if order is not None else sorted(files)
    with zipfile.ZipFile(buf, 'w') as z:
        z.writestr(_info('META-INF/', zipfile.ZIP_STORED), b'')
        z.writestr(_info('META-INF/MANIFEST.MF', zipfile.ZIP_DEFLATED), MANIFEST,
                   compresslevel=9)
        for name in names:
            data = files[name]
            method = choose_method(name, data)
            z.writestr(_info(name, method), data,
                       compresslevel=9 if method == zipfile.ZIP_DEFLATED else None)
    return buf.getvalue()


def central_directory_offset(jar):
    i = jar.rfind(b'PK\x05\x06')
    return int.from_bytes(jar[i + 16:i + 20], 'little'), i
