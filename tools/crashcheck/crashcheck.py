#!/usr/bin/env python3
"""Figures for what the game promises about its record and its memory (not a test: it measures).

  crashcheck.py kill [--trials 100] [--seed 1]
      Kills the bot with SIGKILL at a random moment of its play, over and over in one data folder,
      and after each kill checks the player record before the game starts on it again:
        - SQLite's integrity check passes and the game never had to move the record aside;
        - every win is whole: for each mode, levels 1..U-1 (U = TotalUnlockedLevel) are finished
          with 1 to 3 stars, level U is unlocked and untouched, nothing above it is written, and the
          coins are 10 a star of everything won (the bot earns coins only by first wins);
        - progress never goes backwards (unlocked levels, stars, coins, IQ), and the IQ rose by
          what the new first wins may add;
        - no acknowledged win is lost: every "won" line the bot printed before the kill is in.
      Trials take turns over the four modes, each going on from the mode's first unwon level.

  crashcheck.py soak
      The bot plays all 475 levels in one process (--levels all); prints its resident memory a
      little after start, at the end, and its peak.

Both take --binary (default build/release/zavuz) and --assets (default assets/) and print one
summary line per figure. Python 3, standard library only.
"""
import argparse
import os
import random
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
MODES = {0: 275, 1: 70, 2: 70, 3: 60}
WON = re.compile(r"^Mode(\d) Level (\d+): won in ")


def iq_gain(level):
    """The bounds of a first win's IQ gain (the level controller's table)."""
    if level < 100:
        return 0.35, 0.45
    if level < 200:
        return 0.15, 0.25
    return 0.05, 0.10


def read_record(path):
    """(integrity verdict, {key: value}) of player.db; opening it replays its WAL as the game would."""
    db = sqlite3.connect(path)
    try:
        verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
        rows = dict(db.execute("SELECT key, value FROM prefs").fetchall())
    finally:
        db.close()
    return verdict, rows


def as_int(rows, key, default=0):
    v = rows.get(key, default)
    try:
        return int(v)
    except (TypeError, ValueError):
        return default


class Snapshot:
    def __init__(self, rows):
        self.rows = rows
        self.unlocked = {m: as_int(rows, "TotalUnlockedLevel_Mode%d" % m, 1) for m in MODES}
        self.stars = {}
        for m in MODES:
            for level in range(1, MODES[m] + 1):
                s = as_int(rows, "Star%d_Mode%d" % (level, m))
                if s:
                    self.stars[(m, level)] = s
        self.coins = as_int(rows, "Coin")
        # None until the game's first start seeds it
        self.iq = float(rows["IQ"]) if "IQ" in rows else None


def whole(snap):
    """The problems of a record whose wins are not whole (empty when every win is)."""
    problems = []
    rows = snap.rows
    for m, count in MODES.items():
        u = snap.unlocked[m]
        if not 1 <= u <= count + 1:
            problems.append("Mode%d: unlocked %d outside 1..%d" % (m, u, count + 1))
            continue
        for level in range(1, count + 1):
            stats = rows.get("Stats_%d_Mode%d" % (level, m))
            star = snap.stars.get((m, level), 0)
            if level < u:
                if not (isinstance(stats, str) and stats[:1] == "3") or not 1 <= star <= 3:
                    problems.append("Mode%d Level %d: below the unlock but stats %r, stars %d" % (m, level, stats, star))
            elif level == u:
                if level > 1 and stats != "01" or star:
                    problems.append("Mode%d Level %d: the newest unlocked level has stats %r, stars %d" % (m, level, stats, star))
            elif stats is not None or star:
                problems.append("Mode%d Level %d: above the unlock but stats %r, stars %d" % (m, level, stats, star))
    total_stars = sum(snap.stars.values())
    if snap.coins != 10 * total_stars:
        problems.append("coins %d but the wins earned %d" % (snap.coins, 10 * total_stars))
    return problems


def run_kill(args):
    rng = random.Random(args.seed)
    work = tempfile.mkdtemp(prefix="zavuz-kill-")
    data = os.path.join(work, "data")
    os.makedirs(data)
    env = dict(os.environ, ZAVUZ_ASSETS=args.assets)
    counts = dict(trials=0, killed_playing=0, wins_acknowledged=0, integrity=0, quarantined=0, not_whole=0,
                  backwards=0, iq=0, lost=0)
    prev = None
    first_wins = 0
    rounds = 0
    started = time.time()
    for trial in range(args.trials):
        mode = trial % 4
        start = (prev.unlocked[mode] if prev else 1)
        if start > MODES[mode]:
            mode = min(MODES, key=lambda m: prev.unlocked[m] - MODES[m])
            start = prev.unlocked[mode]
            if start > MODES[mode]:
                # Everything is won: a new player starts in a fresh folder.
                rounds += 1
                data = os.path.join(work, "data%d" % rounds)
                os.makedirs(data)
                prev, mode, start = None, 0, 1
        cmd = [args.binary, "--headless", "--bot", "--mode", str(mode), "--levels", "%d-%d" % (start, MODES[mode]),
               "--data-dir", data]
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
        lines = []
        reader = threading.Thread(target=lambda: lines.extend(proc.stdout), daemon=True)
        reader.start()
        time.sleep(rng.uniform(args.min_delay, args.max_delay))
        alive = proc.poll() is None
        if alive:
            proc.send_signal(signal.SIGKILL)
        proc.wait()
        reader.join()
        counts["trials"] += 1
        counts["killed_playing"] += alive
        acknowledged = [(int(a), int(b)) for a, b in (WON.match(l).groups() for l in lines if WON.match(l))]
        counts["wins_acknowledged"] += len(acknowledged)

        broken = [f for f in os.listdir(data) if f.startswith("player.db.broken")]
        if broken:
            counts["quarantined"] += 1
            print("trial %d: the game moved the record aside: %s" % (trial, broken))
        verdict, rows = read_record(os.path.join(data, "player.db"))
        if verdict != "ok":
            counts["integrity"] += 1
            print("trial %d: integrity check: %s" % (trial, verdict))
        snap = Snapshot(rows)
        problems = whole(snap)
        if problems:
            counts["not_whole"] += 1
            print("trial %d: not whole: %s" % (trial, "; ".join(problems[:4])))
        for m, level in acknowledged:
            if snap.unlocked[m] <= level:
                counts["lost"] += 1
                print("trial %d: Mode%d Level %d was reported won but the record has unlocked %d" %
                      (trial, m, level, snap.unlocked[m]))
        new_wins = []
        if prev:
            back = [m for m in MODES if snap.unlocked[m] < prev.unlocked[m]]
            back += ["stars %s" % (k,) for k, s in prev.stars.items() if snap.stars.get(k, 0) < s]
            # A fresh player's first start seeds the IQ at 80 and one level's gain (SeedIQ).
            base_lo, base_hi = (prev.iq, prev.iq) if prev.iq is not None else (80.0 + 0.35, 80.0 + 0.45)
            if snap.coins < prev.coins or (snap.iq is not None and snap.iq < base_lo - 1e-4) or \
                    (snap.iq is None and prev.iq is not None):
                back.append("coins %d -> %d, IQ %s -> %s" % (prev.coins, snap.coins, prev.iq, snap.iq))
            if back:
                counts["backwards"] += 1
                print("trial %d: went backwards: %s" % (trial, back[:4]))
            for m in MODES:
                new_wins += [(m, level) for level in range(prev.unlocked[m], snap.unlocked[m])]
            lo = sum(iq_gain(level)[0] for _, level in new_wins)
            hi = sum(iq_gain(level)[1] for _, level in new_wins)
            if snap.iq is None:
                iq_off = bool(new_wins)  # wins without the seeding that comes before them
            else:
                iq_off = not base_lo + lo - 1e-3 <= snap.iq <= base_hi + hi + 1e-3
            if iq_off:
                counts["iq"] += 1
                print("trial %d: IQ %s -> %s for %d new wins (expected %.2f..%.2f)" %
                      (trial, prev.iq, snap.iq, len(new_wins), base_lo + lo, base_hi + hi))
        first_wins += len(new_wins) if prev else sum(u - 1 for u in snap.unlocked.values())
        prev = snap
    elapsed = time.time() - started
    print("kill trials: %(trials)d runs, %(killed_playing)d killed while playing, %(wins_acknowledged)d wins "
          "reported before the kills" % counts)
    print("  %d first wins in all, %d fresh players after the whole catalogue was won; the last one: %s" %
          (first_wins, rounds, ", ".join("Mode%d %d/%d" % (m, prev.unlocked[m] - 1, MODES[m]) for m in MODES)))
    print("  integrity check failed: %(integrity)d; record moved aside: %(quarantined)d; wins not whole: "
          "%(not_whole)d; progress backwards: %(backwards)d; IQ off: %(iq)d; reported wins lost: %(lost)d" % counts)
    print("  %.0f s in all; data folder %s" % (elapsed, data))
    bad = counts["integrity"] + counts["quarantined"] + counts["not_whole"] + counts["backwards"] + counts["iq"] + counts["lost"]
    if not args.keep and not bad:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if bad else 0


def rss_kib(pid, field):
    try:
        with open("/proc/%d/status" % pid) as f:
            for line in f:
                if line.startswith(field + ":"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def run_soak(args):
    work = tempfile.mkdtemp(prefix="zavuz-soak-")
    env = dict(os.environ, ZAVUZ_ASSETS=args.assets)
    cmd = [args.binary, "--headless", "--bot", "--levels", "all", "--data-dir", work]
    started = time.time()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    samples = []  # (seconds, levels reported so far, VmRSS KiB)
    lines = []
    peak = [0]

    def sample():
        while proc.poll() is None:
            rss = rss_kib(proc.pid, "VmRSS")
            hwm = rss_kib(proc.pid, "VmHWM")
            if rss:
                samples.append((time.time() - started, len(lines), rss))
            if hwm:
                peak[0] = max(peak[0], hwm)
            time.sleep(0.05)

    sampler = threading.Thread(target=sample, daemon=True)
    sampler.start()
    for line in proc.stdout:
        lines.append(line.rstrip("\n"))
    proc.wait()
    sampler.join()
    elapsed = time.time() - started
    played = [l for l in lines if re.match(r"^Mode\d Level \d+: ", l)]
    # "At start": the first sample after the first level is reported (the game scene, fonts and
    # sounds are in by then).
    after_first = [s for s in samples if s[1] >= 1]
    start_rss = after_first[0][2] if after_first else (samples[0][2] if samples else 0)
    # The end: the last sample before the closing line, not one taken while the process tears down.
    playing = [s for s in samples if s[1] < len(lines)]
    end_rss = playing[-1][2] if playing else (samples[-1][2] if samples else 0)
    print("soak: %d levels reported, closing line %r, exit status %d, %.0f s" %
          (len(played), lines[-1] if lines else "", proc.returncode, elapsed))
    print("  resident memory after the first level %.1f MB, at the end %.1f MB (growth %+.1f MB), peak %.1f MB" %
          (start_rss / 1024, end_rss / 1024, (end_rss - start_rss) / 1024, peak[0] / 1024))
    if args.samples:
        for t, n, rss in samples[:: max(1, len(samples) // 20)]:
            print("    %6.1f s  %3d levels  %.1f MB" % (t, n, rss / 1024))
    shutil.rmtree(work, ignore_errors=True)
    return proc.returncode


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("what", choices=["kill", "soak"])
    p.add_argument("--binary", default=os.path.join(ROOT, "build/release/zavuz"))
    p.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    p.add_argument("--trials", type=int, default=100)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--min-delay", type=float, default=0.1, help="earliest kill, seconds after the start")
    p.add_argument("--max-delay", type=float, default=1.0, help="latest kill")
    p.add_argument("--keep", action="store_true", help="keep the data folder")
    p.add_argument("--samples", action="store_true", help="soak: print the memory samples")
    args = p.parse_args()
    sys.exit(run_kill(args) if args.what == "kill" else run_soak(args))


if __name__ == "__main__":
    main()
