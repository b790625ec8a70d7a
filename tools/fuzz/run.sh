#!/bin/sh
# Fuzzes one harness for as long as asked: tools/fuzz/run.sh NAME SECONDS [LIBFUZZER OPTION...]
#   NAME: a harness of tools/fuzz/CMakeLists.txt (tree, vocabulary, script, datetime, record, remote).
#   Builds build/fuzz (clang, libFuzzer, ASan and UBSan) once, starts from the committed corpus with
#   the harness's dictionary (dict/NAME.dict) when it has one, and keeps what it finds under
#   build/fuzz/work-NAME/: corpus/ the inputs that reached new code, crashes/ any crash, leak, timeout
#   or out-of-memory input. A crash found is a new regression input: mend it, then copy the input into
#   tools/fuzz/corpus/NAME/. JOBS sets the build's parallelism (default 8); options after SECONDS go
#   to libFuzzer as they are (-jobs=N -workers=N to fuzz on several cores).
set -eu
name=${1:?usage: tools/fuzz/run.sh NAME SECONDS [LIBFUZZER OPTION...]}
seconds=${2:?usage: tools/fuzz/run.sh NAME SECONDS [LIBFUZZER OPTION...]}
shift 2
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
scripts/configure.sh fuzz
cmake --build --preset fuzz -j"${JOBS:-8}" --target "fuzz_$name"
work=build/fuzz/work-$name
mkdir -p "$work/corpus" "$work/crashes"
dict=""
[ -f "tools/fuzz/dict/$name.dict" ] && dict="-dict=tools/fuzz/dict/$name.dict"
# Inputs past 8 KB only slow the search down: every fault found so far fits well inside that. The
# harness's own stderr is closed (-close_fd_mask=2): the loaders log a warning for nearly every input,
# which is right but floods the output; libFuzzer's and the sanitizers' reports still come through.
# To see what the game logs for one input, run the harness on that file alone.
ZAVUZ_ASSETS="$root/assets" exec build/fuzz/tools/fuzz/fuzz_"$name" -max_total_time="$seconds" \
    -max_len=8192 -timeout=10 -rss_limit_mb=2048 -close_fd_mask=2 -print_final_stats=1 $dict \
    -artifact_prefix="$work/crashes/" "$@" "$work/corpus" tools/fuzz/corpus/"$name"
