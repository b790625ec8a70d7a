#!/bin/sh
# Fuzzes one harness for as long as asked: tools/fuzz/run.sh NAME SECONDS
#   NAME: tree, vocabulary, script, datetime, record or remote. Builds build/fuzz (clang, libFuzzer, ASan and
#   UBSan) once, starts from the committed corpus, and keeps new inputs and any crash under
#   build/fuzz/work-NAME/. A crash found is a new regression input: copy it into tools/fuzz/corpus/NAME/.
set -eu
name=${1:?usage: tools/fuzz/run.sh NAME SECONDS}
seconds=${2:?usage: tools/fuzz/run.sh NAME SECONDS}
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"${JOBS:-8}" --target "fuzz_$name"
work=build/fuzz/work-$name
mkdir -p "$work/corpus" "$work/crashes"
cp -n tools/fuzz/corpus/"$name"/* "$work/corpus/" 2>/dev/null || true
ZAVUZ_ASSETS="$root/assets" exec build/fuzz/tools/fuzz/fuzz_"$name" -max_total_time="$seconds" \
    -artifact_prefix="$work/crashes/" -print_final_stats=1 "$work/corpus"
