import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
KIT = os.path.dirname(HERE)
sys.path.insert(0, KIT)
GENDATA = os.path.join(KIT, 'gendata.py')


def run_gendata(*args):
    return subprocess.run([sys.executable, GENDATA] + list(args), check=True,
                          capture_output=True)


def imagemagick():
    exe = shutil.which('convert')
    if not exe:
        return None
    try:
        out = subprocess.run([exe, '-version'], capture_output=True, timeout=20).stdout
    except (OSError, subprocess.TimeoutExpired):
        return None
    return exe if b'ImageMagick' in out else None
