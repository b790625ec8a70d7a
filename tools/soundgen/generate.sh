#!/usr/bin/env bash
# Rebuilds every file of assets/audio/ from the synthesiser in this folder, then prints each
# file's length, peak and RMS and checks that the music loops join without a click.
#   tools/soundgen/generate.sh [--plots DIR]    (--plots also draws every waveform as DIR/NAME.png)
# Needs g++ and sox (Debian: apt-get install sox libsox-fmt-all). Only this script needs them;
# the game just reads the files.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out="$root/assets/audio"
plots=""
if [[ ${1:-} == --plots ]]; then
    plots=${2:?--plots needs a folder}
    mkdir -p "$plots"
fi

command -v sox >/dev/null || { echo "sox is missing: apt-get install sox libsox-fmt-all" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

flags=(-std=c++20 -O2 -Wall -Wextra -Werror)
g++ "${flags[@]}" -o "$work/soundgen" "$here"/soundgen.cpp "$here"/UiSounds.cpp "$here"/PlaySounds.cpp \
    "$here"/Jingles.cpp "$here"/Music.cpp
g++ "${flags[@]}" -o "$work/wavetool" "$here/wavetool.cpp"

# Ogg Vorbis when this sox can write it, else the plain WAVs.
if sox -h 2>&1 | grep -q '^AUDIO FILE FORMATS:.* vorbis'; then ext=ogg; else ext=wav; fi

mkdir -p "$work/wav" "$out"
rm -f "$out"/*.ogg "$out"/*.wav
"$work/soundgen" "$work/wav" "$out/manifest.json" "$ext"

# One field of one file's line in the manifest.
field() { grep "\"name\": \"$1\"" "$out/manifest.json" | sed "s/.*\"$2\": \([^,}]*\).*/\1/"; }
peak() { sox "$1" -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}'; }

for f in "$work"/wav/*.wav; do
    name=$(basename "$f" .wav)
    if [[ $ext == ogg ]]; then
        # -R: sox's fixed random seed, so the Ogg stream serial and the bytes repeat run to run.
        sox -R -V1 "$f" -C 4 "$out/$name.ogg"
        # Lossy coding moves the peak of noisy sounds (whooshes) by a dB or two; correct once.
        fix=$(awk -v want="$(field "$name" peakDb)" -v got="$(peak "$out/$name.ogg")" \
            'BEGIN { d = want - got; if (d > 0.2 || d < -0.2) printf "%.2f", d; else print 0 }')
        if [[ $fix != 0 ]]; then sox -R -V1 "$f" -C 4 "$out/$name.ogg" gain "$fix"; fi
    else
        cp "$f" "$out/$name.wav"
    fi
done

status=0
printf '%-12s %8s %9s %9s\n' file seconds 'peak dB' 'RMS dB'
for f in "$out"/*."$ext"; do
    name=$(basename "$f" ".$ext")
    read -r len pk rms < <(sox "$f" -n stats 2>&1 |
        awk '/^Length s/ {l=$3} /^Pk lev dB/ {p=$4} /^RMS lev dB/ {r=$4} END {print l, p, r}')
    printf '%-12s %8s %9s %9s\n' "$name" "$len" "$pk" "$rms"
    # The decoded length must be the one the manifest promises.
    want=$(field "$name" samples)
    got=$(soxi -s "$f")
    if [[ $want != "$got" ]]; then echo "  $name: $got samples, manifest says $want" >&2; status=1; fi
    if [[ -n $plots ]]; then
        sox "$f" -b 16 "$work/check.wav"
        "$work/wavetool" png "$work/check.wav" "$plots/$name.png" 1200 260
    fi
done

for m in menutheme theme; do
    sox "$out/$m.$ext" -b 16 "$work/$m.wav"
    printf '%-12s ' "$m"
    "$work/wavetool" seam "$work/$m.wav" || status=1
done
du -sh "$out"
exit $status
