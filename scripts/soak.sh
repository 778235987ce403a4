#!/usr/bin/env bash
# The long soak, on demand (CI runs a short one: tests/soak).
#
#   scripts/soak.sh [seeds] [ticks]     default: 4 seeds per level, 5000 ticks
#
# Two passes of tools/soak/soak.py over every generated level (0..10) at the
# four logical widths (240, 427, 569, 747; DKV_SOAK_WIDTHS to choose), each
# run a seeded random key script from the main menu into play by the route
# its seed draws (the hidden level select, Continue, the world map, the level
# after a finished one; on some of level 10's seeds the ending: the last
# fight, the closing card with the play keys pressed, About and Continue over
# the record it stored), with the tool's checks of each run (where play
# begins after an entry or a restart, the player in view, no full table or
# list) and its table of restarts by route:
#   1. the sanitizer tree (build/native-asan): no sanitizer report, no logged
#      exception, no hang; its memory limits are loose (the sanitizer's
#      shadow memory and quarantine);
#   2. the normal tree (build/native), the same scripts: peak resident memory
#      under 64 MB and no growth over a run beyond 12 MB (runs go from level
#      to level: at width 747 a later level's views hold up to some 9 MB more
#      than the first level's; a run of 30000 ticks over several levels stays
#      within 16 MB).
# The files of a failed run stay under build/soak/<tree>/levelLL-seedS/:
# its script, the harness command line that reruns it (command.txt), its log
# and trace.
# Runs go DKV_SOAK_JOBS at a time (default 2).
set -uo pipefail
source "$(dirname "$0")/common.sh"
cd "$DKV_ROOT"

seeds=${1:-4}
ticks=${2:-5000}
jobs=${DKV_SOAK_JOBS:-2}
widths=${DKV_SOAK_WIDTHS:-240,427,569,747}

dkv_install_packages "${DKV_BUILD_PACKAGES[@]}" || exit 1
status=0
for tree in native-asan native; do
    echo "== building $tree"
    dkv_build "$tree" dusk_veil_harness sample_data || exit 1
    if [ "$tree" = native-asan ]; then
        limits=(--max-rss-mb 1024 --max-growth-mb 64 --timeout 1800)
    else
        limits=(--max-rss-mb 64 --max-growth-mb 12 --timeout 300)
    fi
    echo "== soak in $tree: levels 0-10 at widths $widths, $seeds seeds each, $ticks ticks per run"
    python3 -B tools/soak/soak.py --harness "build/$tree/dusk_veil_harness" --data "build/$tree/sample-data" \
        --levels 0-10 --seeds "$seeds" --ticks "$ticks" --widths "$widths" --jobs "$jobs" "${limits[@]}" \
        --out "build/soak/$tree" --json "build/soak/$tree.json" || status=1
done
exit $status
