#!/usr/bin/env bash
# Builds the Windows programs and plays the game under Wine.
#   scripts/play.sh [dusk_veil options]
#   scripts/play.sh --launcher
# Without --jar or --data the game runs on the sample data set that
# tools/gendata makes. Without a display it runs for a few seconds under Xvfb
# and saves a screenshot to build/play-screenshot.png.
set -uo pipefail
source "$(dirname "$0")/common.sh"
cd "$DKV_ROOT"

dkv_install_packages "${DKV_BUILD_PACKAGES[@]}" || exit 1
launcher=0
if [ "${1:-}" = "--launcher" ]; then
    launcher=1
    shift
fi
echo "building the Windows programs (log: $DKV_LOGS/build-windows.log)"
dkv_build windows dusk_veil Duskveil || exit 1
if cmake --build build/windows --target help 2>/dev/null | grep '^sample_data' >/dev/null; then
    cmake --build build/windows --target sample_data >>"$DKV_LOGS/build-windows.log" 2>&1 || {
        echo "making the sample data failed; see $DKV_LOGS/build-windows.log" >&2
        exit 1
    }
fi

if [ $launcher -eq 1 ]; then
    # An installation folder as a release lays it out: the launcher, the game
    # program in bin, and the sample JAR installed as the game file.
    dir=build/windows/launcher-play
    mkdir -p "$dir/bin" "$dir/game"
    cp build/windows/Duskveil.exe "$dir/"
    cp build/windows/dusk_veil.exe "$dir/bin/"
    cp build/windows/sample.jar "$dir/game/Duskveil.jar"
    [ -f "$dir/launcher.cfg" ] || printf 'jar=game/Duskveil.jar\r\nscale=3\r\nfullscreen=0\r\n' >"$dir/launcher.cfg"
    echo "launcher folder: $dir"
    program=$dir/Duskveil.exe
    args=()
else
    program=build/windows/dusk_veil.exe
    args=("$@")
fi
has_data=0
for a in "$@"; do
    case $a in --jar|--data|--jar=*|--data=*) has_data=1 ;; esac
done
if [ $launcher -eq 0 ] && [ $has_data -eq 0 ] && [ -d build/windows/sample-data ]; then
    echo "no --jar or --data given: playing the sample data set"
    args=(--data "$(winepath -w build/windows/sample-data 2>/dev/null || echo build/windows/sample-data)" "${args[@]}")
fi

export WINEPREFIX=${WINEPREFIX:-$DKV_ROOT/build/windows/play-prefix}
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml="}

headless=0
if [ -z "${DISPLAY:-}" ]; then
    headless=1
    dkv_start_xvfb || exit 1
    trap dkv_stop_xvfb EXIT
fi
# The prefix is booted with the display set: one booted without lays out
# windows differently.
if [ ! -d "$WINEPREFIX" ]; then
    echo "preparing the Wine prefix (first run only)"
    wineboot -i >/dev/null 2>&1
    wineserver -w
fi

if [ $headless -eq 0 ]; then
    exec wine "$program" "${args[@]}"
fi

shot=$DKV_ROOT/build/play-screenshot.png
seconds=${DKV_PLAY_SECONDS:-8}
echo "no display: running for $seconds s under Xvfb"
rm -f "$shot"
wine "$program" "${args[@]}" &
game=$!
sleep "$seconds"
import -window root "$shot"
kill $game 2>/dev/null
wineserver -k 2>/dev/null
wait $game 2>/dev/null
if [ -s "$shot" ]; then
    echo "screenshot written to build/play-screenshot.png"
else
    echo "no screenshot could be taken" >&2
    exit 1
fi
