#!/usr/bin/env bash
# The game in a real window under a virtual display (xvfb-run, software GL): CPU time, peak resident
# memory and the first frame's time for a run of S seconds.
#
#   bench/window.sh idle [BINARY] [SECONDS]     the home screen left alone (default 20 s)
#   bench/window.sh bot  [BINARY] [LEVELS]      the bot plays Mode0 levels in one window (default 1-8)
#   bench/window.sh start [BINARY] [RUNS]       the first frame of RUNS launches (default 9), windowed
#                                               and headless: medians from the process's start and,
#                                               in the window, from the launch (loading the libraries too)
#   bench/window.sh heap [BINARY] [LEVELS]      bot, under heaptrack: the heap's peak, split into the
#                                               window's canvas and driver, pictures, and the game's own
#   bench/window.sh floor [BENCH]               the window's device alone before the game loads anything
#                                               (build/release/bench/bench_window_floor), its memory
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
# The game itself, not xvfb-run or time, which carry the same arguments.
game_pid() {
    local p
    for p in $(pgrep -f -- "--data-dir $data" || true); do
        if [ "$(cat "/proc/$p/comm" 2>/dev/null)" = "$(basename "$bin" | cut -c1-15)" ]; then
            echo "$p"
            return 0
        fi
    done
    return 0
}
case "$what" in
idle)
    # The CPU the process spends over SECONDS once the home screen is up (after SETTLE seconds of
    # start and boot screen), read from /proc; the whole run's figures follow on the line.
    secs="${3:-20}"
    settle="${SETTLE:-10}"
    xvfb-run -a -s "-screen 0 1280x2200x24" /usr/bin/time -f "%e %U %S %M" -o "$timing" \
        "$bin" --data-dir "$data" --seconds "$((settle + secs + 2))" >/dev/null 2>&1 &
    sleep "$settle"
    pid="$(game_pid)"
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
start)
    # One virtual display for every windowed launch, so its own start is not counted.
    runs="${3:-9}"
    disp=":$((200 + RANDOM % 300))"
    Xvfb "$disp" -screen 0 1280x2200x24 >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; rm -rf "$data"' EXIT
    for _ in 1 2 3 4 5 6 7 8 9 10; do DISPLAY="$disp" xdpyinfo >/dev/null 2>&1 && break; sleep 0.3; done 2>/dev/null || sleep 2
    median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "?" }'; }
    : >"$data/window.txt"
    : >"$data/launch.txt"
    : >"$data/headless.txt"
    for i in $(seq "$runs"); do
        rm -f "$data/zavuz.log"
        launched="$(date +%s%N)"
        # A run that does not end (a quit that hangs) is cut off; its first frame still counts.
        DISPLAY="$disp" timeout 20 "$bin" --data-dir "$data" --seconds 0.5 >/dev/null 2>&1 || true
        line="$(grep -o 'first frame after [0-9]* ms.*' "$data/zavuz.log" | head -n 1)"
        echo "$line" | awk '{ print $4 }' >>"$data/window.txt"
        # Builds that log the process's start on the system clock give the time from the launch.
        echo "$line" | awk -v l="$launched" '/process started at/ { printf "%d\n", $10 * 1000 + $4 - l / 1e6 }' >>"$data/launch.txt"
        rm -f "$data/zavuz.log"
        timeout 20 "$bin" --headless --data-dir "$data" --seconds 0.02 >/dev/null 2>&1 || true
        grep -o 'first frame after [0-9]* ms' "$data/zavuz.log" | head -n 1 | awk '{ print $4 }' >>"$data/headless.txt"
    done
    echo "first frame over $runs launches (medians): window $(median <"$data/window.txt") ms after the process's start," \
         "$(median <"$data/launch.txt") ms after its launch; headless $(median <"$data/headless.txt") ms; load $(cut -d' ' -f1-3 /proc/loadavg)"
    exit 0
    ;;
bot)
    # Besides the run's line, the resident memory when each level's line comes out (read from /proc
    # as the bot reports), so growth from level to level shows: after the first level, the highest,
    # and the last, and ROWS=1 prints every level's figure.
    levels="${3:-1-8}"
    xvfb-run -a -s "-screen 0 1280x2200x24" /usr/bin/time -f "%e %U %S %M" -o "$timing" \
        "$bin" --data-dir "$data" --bot --mode 0 --levels "$levels" >"$data/bot.txt" 2>&1 &
    pid=""
    for _ in $(seq 100); do
        pid="$(game_pid)"
        [ -n "$pid" ] && break
        sleep 0.1
    done
    seen=0
    : >"$data/rss.txt"
    while [ -n "$pid" ] && [ -e "/proc/$pid" ]; do
        n="$(grep -c ': won in \|: not won in ' "$data/bot.txt" || true)"
        if [ "$n" -gt "$seen" ]; then
            seen="$n"
            # Nothing when the game has just ended (its status is gone or empty).
            row="$(awk '/^(VmRSS|RssAnon|RssFile|RssShmem)/ { printf "%d ", $2 / 1024 }' "/proc/$pid/status" 2>/dev/null || true)"
            [ -n "$row" ] && echo "$n $row" >>"$data/rss.txt"
        fi
        sleep 0.2
    done
    wait || true
    tail -n 1 "$data/bot.txt"
    [ "${ROWS:-0}" = 1 ] && awk '{ printf "after level %d: rss %d MB (anonymous %d, files %d, shared %d)\n", $1, $2, $3, $4, $5 }' "$data/rss.txt"
    awk 'NR == 1 { first = $2 } $2 > peak { peak = $2; at = $0 } { last = $2; n = $1 }
         END { if (NR) { split(at, p, " ");
               printf "rss after the first level %d MB, highest %d MB (after level %d: anonymous %d, files %d, shared %d), after level %d %d MB (growth %d MB)\n",
                      first, peak, p[1], p[3], p[4], p[5], n, last, last - first } }' "$data/rss.txt"
    grep ': not won in ' "$data/bot.txt" || true
    ;;
heap)
    # The same bot run under heaptrack (slower, and its own bookkeeping adds to the resident size, so
    # no rss figures here). At the heap's peak, each allocation is put with what it was made for,
    # from its call stack: the window (its renderers' contexts, canvas and buffers), the
    # pictures (textures the driver holds for the game), the driver's own work while drawing
    # (programs it compiles, vertex data), SVGs and PNGs being rasterised into surfaces or read from
    # the raster cache (the worker too), other threads (the driver's rasterisers, the mixer), and
    # the rest: the game's own heap.
    levels="${3:-1-10}"
    command -v heaptrack >/dev/null || { echo "heaptrack is not installed" >&2; exit 2; }
    xvfb-run -a -s "-screen 0 1280x2200x24" heaptrack -o "$data/heap" \
        "$bin" --data-dir "$data" --bot --mode 0 --levels "$levels" >"$data/bot.txt" 2>&1 || true
    grep -E 'passed, [0-9]+ failed' "$data/bot.txt" | tail -n 1
    trace="$(ls "$data"/heap.* | head -n 1)"
    heaptrack_print -f "$trace" --print-peaks 0 --print-allocators 0 --print-temporary 0 --print-leaks 0 \
        -F "$data/peak.folded" --flamegraph-cost-type peak >"$data/summary.txt" 2>&1
    grep -E 'peak heap memory consumption' "$data/summary.txt"
    # Folded stacks run from the root to the allocation; the cost is the last field.
    awk '{ c = $NF; $NF = ""; k = "game";
           if ($0 ~ /RenderDevice::(MakeTexture|NewTexture)/) k = "pictures";
           else if ($0 ~ /TextureCache::LoadSurface|RasterDiskCache::/) k = "rasterising";
           else if ($0 ~ /RenderDevice::(CreateWindowed|LeaveSoftwareStart|MakeCanvas|NewCanvas|WindowRenderer|ApplyRenderScale)/) k = "window";
           else if ($0 !~ /(^|;)main( |;|$)/) k = "other threads";
           else {
               n = split($0, f, ";"); inner = "";
               for (i = 1; i <= n; ++i) if (f[i] ~ /zv::|App::/) inner = f[i];
               if (inner ~ /RenderDevice::|WindowPresenter::/) k = "driver drawing";
           }
           sum[k] += c }
         END { printf "at the peak: game %.1f MB, pictures %.1f MB, rasterising %.1f MB, window %.1f MB, driver drawing %.1f MB, other threads %.1f MB\n",
                      sum["game"] / 1048576, sum["pictures"] / 1048576, sum["rasterising"] / 1048576, sum["window"] / 1048576,
                      sum["driver drawing"] / 1048576, sum["other threads"] / 1048576 }' "$data/peak.folded"
    exit 0
    ;;
floor)
    bench="${2:-$here/build/release/bench/bench_window_floor}"
    xvfb-run -a -s "-screen 0 1280x2200x24" "$bench" 2>&1 | grep -E 'BM_|skipped|error' || true
    exit 0
    ;;
*)
    echo "usage: $0 idle|bot|start|heap [BINARY] [SECONDS|LEVELS|RUNS]  or  $0 floor [BENCH]" >&2
    exit 2
    ;;
esac
read -r wall user sys rss < <(tail -n 1 "$timing")
first="$(grep -o 'first frame after [0-9]* ms' "$data/zavuz.log" | head -n 1 | grep -o '[0-9]*' || echo '?')"
awk -v w="$wall" -v u="$user" -v s="$sys" -v r="$rss" -v f="$first" -v what="$what" 'BEGIN {
    printf "%s: %.1f s, cpu %.2f s (%.1f %% of a core), max rss %d MB, first frame after %s ms\n",
           what, w, u + s, 100 * (u + s) / w, r / 1024, f }'
