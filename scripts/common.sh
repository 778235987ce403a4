# Shared by scripts/test.sh and scripts/play.sh: package installation and
# build helpers. Sourced, not run.

DKV_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
DKV_LOGS=$DKV_ROOT/build/logs
mkdir -p "$DKV_LOGS"

# Installs the Debian packages that are not installed yet (needs root).
dkv_install_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "installing: ${missing[*]}"
    local sudo=
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    if ! { $sudo apt-get update -qq && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"; } >"$DKV_LOGS/apt.log" 2>&1; then
        echo "package installation failed; see $DKV_LOGS/apt.log" >&2
        tail -20 "$DKV_LOGS/apt.log" >&2
        return 1
    fi
}

DKV_BUILD_PACKAGES=(g++ cmake ninja-build googletest python3 ccache
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix wine wine64 xvfb xauth x11-apps
    imagemagick xdotool zip unzip xz-utils)
DKV_TEST_PACKAGES=(default-jdk-headless libbenchmark-dev zlib1g-dev liblzma-dev libpng-dev libssl-dev)
# The fuzz tree: clang and its sanitizer and libFuzzer runtimes.
DKV_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# The compiler cache serves a checkout in any folder: paths below the
# checkout are taken relative to it and the working folder is not part of a
# cached entry (no compile line holds another path of the checkout).
export CCACHE_BASEDIR=$DKV_ROOT CCACHE_NOHASHDIR=true

# How a command that did not succeed ended, from its exit status: "failed",
# or "ended by signal NAME" when a signal ended it (a status above 128: the
# out-of-memory killer, someone's kill), which is no fault of what it ran.
dkv_how_ended() {
    local name
    if [ "$1" -gt 128 ] && name=$(kill -l $(($1 - 128)) 2>/dev/null); then
        echo "ended by signal $name"
    else
        echo failed
    fi
}

# Configures (once) and builds a preset; the compiler output goes to a log
# whose tail is shown on failure. Extra arguments are build targets.
dkv_build() {
    local preset=$1
    shift
    local dir=$DKV_ROOT/build/$preset
    local log=$DKV_LOGS/build-$preset.log
    local launcher=() rc
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    cmake --preset "$preset" "${launcher[@]}" >"$log" 2>&1
    rc=$?
    if [ $rc -ne 0 ]; then
        echo "configure of $preset $(dkv_how_ended $rc); see $log" >&2
        tail -30 "$log" >&2
        return 1
    fi
    local targets=()
    for t in "$@"; do targets+=(--target "$t"); done
    cmake --build "$dir" "${targets[@]}" >>"$log" 2>&1
    rc=$?
    if [ $rc -ne 0 ]; then
        echo "build of $preset $(dkv_how_ended $rc); see $log" >&2
        grep -E 'error|Error|FAILED' "$log" | head -30 >&2
        tail -15 "$log" >&2
        return 1
    fi
}

# Starts a private X server (Xvfb) for window tests and sets DISPLAY. Xvfb
# writes its display's number once it is ready; the wait ends then, or when
# Xvfb has exited (a busy machine may take many seconds to start it: the
# deadline of two minutes only guards against a hang).
dkv_start_xvfb() {
    local fdfile
    fdfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
    DKV_XVFB_PID=$!
    local t0=$SECONDS
    while [ ! -s "$fdfile" ] && kill -0 "$DKV_XVFB_PID" 2>/dev/null && [ $((SECONDS - t0)) -lt 120 ]; do
        sleep 0.1
    done
    if [ ! -s "$fdfile" ]; then
        echo "Xvfb did not start" >&2
        rm -f "$fdfile"
        return 1
    fi
    export DISPLAY=:$(head -n1 "$fdfile")
    rm -f "$fdfile"
}

dkv_stop_xvfb() {
    [ -n "${DKV_XVFB_PID:-}" ] && kill "$DKV_XVFB_PID" 2>/dev/null
    DKV_XVFB_PID=
}

# Boots a fresh Wine prefix to copy the run's prefixes from and names it in
# DKV_WINEPREFIX_TEMPLATE (the test programs that want a prefix of their own
# copy it too). Run it with the X display already set: a prefix booted
# without one lays out windows differently.
dkv_wineprefix_template() {
    local prefix=$1
    rm -rf "$prefix"
    export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    WINEPREFIX=$prefix wineboot -i >/dev/null 2>&1
    WINEPREFIX=$prefix wineserver -w
    export DKV_WINEPREFIX_TEMPLATE=$prefix
}

# Makes a fresh prefix as a copy of the template and uses it from here on:
# hard links for the files Wine only reads (the system folder, most of a
# prefix's 700 MB), real copies of the registry files, which the Wine server
# rewrites in place.
dkv_fresh_wineprefix() {
    local prefix=$1
    rm -rf "$prefix"
    cp -al "$DKV_WINEPREFIX_TEMPLATE" "$prefix" || return 1
    local reg
    for reg in "$DKV_WINEPREFIX_TEMPLATE"/*.reg; do
        cp --remove-destination "$reg" "$prefix/" || return 1
    done
    export WINEPREFIX=$prefix DKV_WINEPREFIX=$prefix
}
