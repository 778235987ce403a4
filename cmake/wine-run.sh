#!/usr/bin/env bash
# Runs a Windows program of the build tree under Wine in the tree's own prefix.
# DKV_WINEPREFIX overrides the prefix (scripts/test.sh makes a fresh one per run).
set -u
prefix=${DKV_WINEPREFIX:-${WINEPREFIX:-$PWD/wineprefix}}
export WINEPREFIX=$prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec wine "$@"
