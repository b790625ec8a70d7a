#!/usr/bin/env python3
"""Writes the generated level templates of one mode, optionally keeping only what the bot wins.

    python3 tools/levelgen/levelgen.py --mode 0 --levels 31-275 [--verify build/debug/zavuz]

Each mode's levels come from modeM.py next to this file: build(number, rng) -> level.Level.
The seed of a level is its base seed plus 1000 per variant; seeds.json keeps the variant that was kept,
so a run without --verify writes exactly the committed files.
"""

import argparse
import importlib
import json
import os
import random
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
SEEDS = os.path.join(HERE, "seeds.json")
# Hand-made levels are never overwritten.
HANDMADE = {0: 30, 1: 0, 2: 0, 3: 0}
COUNTS = {0: 275, 1: 70, 2: 70, 3: 60}
MAX_VARIANT = 16

if HERE not in sys.path:
    sys.path.insert(0, HERE)


def base_seed(mode, number):
    return mode * 1_000_000 + number


def seed_of(mode, number, variant):
    return base_seed(mode, number) + 1000 * variant


def load_variants(path=SEEDS):
    try:
        with open(path, encoding="utf-8") as f:
            raw = json.load(f)
    except FileNotFoundError:
        return {}
    return {int(m): {int(n): int(k) for n, k in levels.items()} for m, levels in raw.items()}


def save_variants(variants, path=SEEDS):
    # Only non-zero variants are kept, in number order, so the file stays small and stable.
    out = {}
    for m in sorted(variants):
        levels = {str(n): k for n, k in sorted(variants[m].items()) if k}
        if levels:
            out[str(m)] = levels
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(json.dumps(out, indent=1, sort_keys=False) + "\n")


def level_path(assets, mode, number):
    return os.path.join(assets, f"Mode{mode}", f"Level {number}.json")


def build(mode, number, variant):
    """The Level for this number and variant; the same arguments always give the same level."""
    module = importlib.import_module(f"mode{mode}")
    rng = random.Random(seed_of(mode, number, variant))
    return module.build(number, rng)


def write_level(assets, mode, number, variant):
    lv = build(mode, number, variant)
    os.makedirs(os.path.join(assets, f"Mode{mode}"), exist_ok=True)
    lv.write(level_path(assets, mode, number))
    return lv


LINE = re.compile(r"Mode(\d+) Level (\d+): (.*)$")


def run_bot(zavuz, assets, mode, first, last, straight=False):
    """{level: result text} from one bot run over first..last."""
    with tempfile.TemporaryDirectory(prefix="levelgen_") as data:
        cmd = [zavuz, "--headless", "--bot", "--mode", str(mode), "--levels", f"{first}-{last}", "--data-dir", data]
        if straight:
            cmd.append("--straight")
        env = dict(os.environ, ZAVUZ_ASSETS=assets)
        proc = subprocess.run(cmd, env=env, capture_output=True, text=True)
    results = {}
    for line in proc.stdout.splitlines():
        m = LINE.match(line.strip())
        if m and int(m.group(1)) == mode:
            results[int(m.group(2))] = m.group(3)
    for n in range(first, last + 1):
        results.setdefault(n, f"no result (bot exit {proc.returncode})")
    return results


def won(result):
    return result.startswith("won") or result.startswith("straight drag won")


def verify(zavuz, assets, mode, numbers, variants):
    """Regenerates every level the bot does not win with the next variant, up to MAX_VARIANT."""
    mv = variants.setdefault(mode, {})
    first_time, later, never = 0, {}, []
    pending = []
    for lo, hi in ranges(numbers):
        res = run_bot(zavuz, assets, mode, lo, hi)
        for n in range(lo, hi + 1):
            if won(res[n]):
                first_time += 1
            else:
                pending.append(n)
                print(f"Mode{mode} Level {n}: variant {mv.get(n, 0)} {res[n]}", flush=True)
    for n in pending:
        start = mv.get(n, 0)
        kept = None
        for k in range(start + 1, MAX_VARIANT + 1):
            write_level(assets, mode, n, k)
            res = run_bot(zavuz, assets, mode, n, n)[n]
            print(f"Mode{mode} Level {n}: variant {k} {res}", flush=True)
            if won(res):
                kept = k
                break
        if kept is None:
            never.append(n)
            write_level(assets, mode, n, start)
        else:
            later[n] = kept
            mv[n] = kept
    return first_time, later, never


def ranges(numbers):
    """Consecutive runs of sorted numbers as (first, last) pairs."""
    out = []
    for n in sorted(numbers):
        if out and out[-1][1] == n - 1:
            out[-1] = (out[-1][0], n)
        else:
            out.append((n, n))
    return out


def parse_levels(text):
    m = re.fullmatch(r"(\d+)(?:-(\d+))?", text)
    if not m:
        raise argparse.ArgumentTypeError(f"levels are A-B or N, not {text!r}")
    a = int(m.group(1))
    b = int(m.group(2) or a)
    if b < a:
        raise argparse.ArgumentTypeError(f"empty range {text}")
    return a, b


def main(argv=None):
    ap = argparse.ArgumentParser(description="Generate level templates.")
    ap.add_argument("--mode", type=int, required=True, choices=sorted(COUNTS))
    ap.add_argument("--levels", type=parse_levels, required=True, help="A-B (inclusive) or N")
    ap.add_argument("--verify", metavar="ZAVUZ", help="the game binary: keep only levels its bot wins")
    ap.add_argument("--straight", metavar="ZAVUZ", help="after writing, count what the straight drag does")
    ap.add_argument("--assets", default=os.path.join(REPO, "assets"), help="the assets folder to write into")
    ap.add_argument("--seeds", default=SEEDS, help="the kept variants (seeds.json)")
    args = ap.parse_args(argv)

    a, b = args.levels
    mode = args.mode
    lo = HANDMADE[mode] + 1
    if a < lo or b > COUNTS[mode]:
        ap.error(f"Mode{mode} generates levels {lo}-{COUNTS[mode]}")
    assets = os.path.abspath(args.assets)
    variants = load_variants(args.seeds)
    mv = variants.get(mode, {})
    numbers = list(range(a, b + 1))
    for n in numbers:
        write_level(assets, mode, n, mv.get(n, 0))
    print(f"wrote Mode{mode} levels {a}-{b} into {assets}")

    status = 0
    if args.verify:
        first_time, later, never = verify(os.path.abspath(args.verify), assets, mode, numbers, variants)
        save_variants(variants, args.seeds)
        print(f"won first time: {first_time}; won with another variant: {len(later)} "
              f"({', '.join(f'{n}:{k}' for n, k in sorted(later.items())) or '-'}); never won: {len(never)} "
              f"({', '.join(map(str, never)) or '-'})")
        status = 1 if never else 0
    if args.straight:
        res = run_bot(os.path.abspath(args.straight), assets, mode, a, b, straight=True)
        counts = {}
        for n in numbers:
            word = res[n].split()[-1] if res[n].startswith("straight drag") else "unknown"
            counts[word] = counts.get(word, 0) + 1
        print("straight drag: " + ", ".join(f"{w} {c}" for w, c in sorted(counts.items())))
    return status


if __name__ == "__main__":
    sys.exit(main())
