#!/usr/bin/env bash
# The game in a real window under a virtual display (xvfb-run, software GL): CPU time, peak resident
# memory and the first frame's time for a run of S seconds.
#
#   bench/window.sh idle [BINARY] [SECONDS]     the home screen left alone (default 20 s)
#   bench/window.sh bot  [BINARY] [LEVELS]      the bot plays Mode0 levels in one window (default 1-8)
#
# BINARY defaults to build/release/zavuz. Each run gets a fresh data folder. Prints one line:
#   idle: 20.0 s, cpu 0.84 s (4.2 % of a core), max rss 128 MB, first frame after 142 ms
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
what="${1:-idle}"
bin="${2:-$here/build/release/zavuz}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export ZAVUZ_ASSETS="${ZAVUZ_ASSETS:-$here/assets}"
export SDL_AUDIODRIVER=dummy
timing="$data/time.txt"
case "$what" in
idle)
    # The CPU the process spends over SECONDS once the home screen is up (after SETTLE seconds of
    # start and boot screen), read from /proc; the whole run's figures follow on the line.
    secs="${3:-20}"
    settle="${SETTLE:-10}"
    xvfb-run -a -s "-screen 0 1280x2200x24" /usr/bin/time -f "%e %U %S %M" -o "$timing" \
        "$bin" --data-dir "$data" --seconds "$((settle + secs + 2))" >/dev/null 2>&1 &
    sleep "$settle"
    pid="$(pgrep -n -f -- "$bin --data-dir $data")"
    ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
    t0="$(ticks)"
    sleep "$secs"
    t1="$(ticks)"
    wait || true
    hz="$(getconf CLK_TCK)"
    awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$secs" 'BEGIN {
        printf "home screen idle: cpu %.2f s over %d s (%.1f %% of a core)\n", (b - a) / hz, s, 100 * (b - a) / hz / s }'
    grep -o '[0-9]* frames drawn, [0-9]* unchanged frames not drawn' "$data/zavuz.log" || true
    ;;
bot)
    levels="${3:-1-8}"
    xvfb-run -a -s "-screen 0 1280x2200x24" /usr/bin/time -f "%e %U %S %M" -o "$timing" \
        "$bin" --data-dir "$data" --bot --mode 0 --levels "$levels" >"$data/bot.txt" 2>&1 || true
    tail -n 1 "$data/bot.txt"
    ;;
*)
    echo "usage: $0 idle|bot [BINARY] [SECONDS|LEVELS]" >&2
    exit 2
    ;;
esac
read -r wall user sys rss < <(tail -n 1 "$timing")
first="$(grep -o 'first frame after [0-9]* ms' "$data/zavuz.log" | head -n 1 | grep -o '[0-9]*' || echo '?')"
awk -v w="$wall" -v u="$user" -v s="$sys" -v r="$rss" -v f="$first" -v what="$what" 'BEGIN {
    printf "%s: %.1f s, cpu %.2f s (%.1f %% of a core), max rss %d MB, first frame after %s ms\n",
           what, w, u + s, 100 * (u + s) / w, r / 1024, f }'
