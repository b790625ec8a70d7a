"""The generator's promises: same seed, same bytes; and every level it writes keeps its layout rules.

    cd tools/levelgen && python3 -m unittest -v
"""

import contextlib
import hashlib
import io
import json
import math
import os
import random
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import level  # noqa: E402
import levelgen  # noqa: E402
import mode0  # noqa: E402

MODE0 = range(mode0.FIRST, mode0.LAST + 1)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def quiet_main(args):
    with contextlib.redirect_stdout(io.StringIO()), contextlib.redirect_stderr(io.StringIO()):
        return levelgen.main(args)


def mode0_levels():
    variants = levelgen.load_variants().get(0, {})
    return {n: levelgen.build(0, n, variants.get(n, 0)) for n in MODE0}


class Determinism(unittest.TestCase):
    def test_same_seed_same_bytes_and_another_variant_differs(self):
        for n in (31, 77, 150, 275):
            with self.subTest(level=n):
                a = levelgen.build(0, n, 0).dumps()
                self.assertEqual(a, levelgen.build(0, n, 0).dumps())
                self.assertNotEqual(a, levelgen.build(0, n, 1).dumps())

    def test_a_rerun_of_the_command_rewrites_identical_files(self):
        with tempfile.TemporaryDirectory() as tmp:
            seeds = os.path.join(tmp, "seeds.json")
            with open(seeds, "w") as f:
                json.dump({"0": {"41": 3}}, f)
            args = ["--mode", "0", "--levels", "40-42", "--assets", tmp, "--seeds", seeds]
            quiet_main(args)
            first = {n: read(levelgen.level_path(tmp, 0, n)) for n in (40, 41, 42)}
            quiet_main(args)
            for n, data in first.items():
                self.assertEqual(data, read(levelgen.level_path(tmp, 0, n)), n)
            # The kept variant is what was written.
            self.assertEqual(first[41].decode(), levelgen.build(0, 41, 3).dumps())

    def test_verify_keeps_the_first_variant_the_bot_wins(self):
        # A stand-in bot that wins a level when its file's digest starts with a low digit (about half).
        with tempfile.TemporaryDirectory() as tmp:
            bot = os.path.join(tmp, "fakebot")
            with open(bot, "w") as f:
                f.write(FAKE_BOT)
            os.chmod(bot, 0o755)
            seeds = os.path.join(tmp, "seeds.json")
            status = quiet_main(["--mode", "0", "--levels", "40-49", "--assets", tmp, "--seeds", seeds, "--verify", bot])
            kept = levelgen.load_variants(seeds).get(0, {})
            self.assertTrue(kept, "some level needed another variant")
            for n in range(40, 50):
                with self.subTest(level=n):
                    data = read(levelgen.level_path(tmp, 0, n))
                    self.assertEqual(data.decode(), levelgen.build(0, n, kept.get(n, 0)).dumps())
                    if status == 0:
                        self.assertTrue(fake_wins(data))
                    for k in range(kept.get(n, 0)):
                        self.assertFalse(fake_wins(levelgen.build(0, n, k).dumps().encode()), "an earlier variant won")

    def test_hand_made_levels_are_refused(self):
        with self.assertRaises(SystemExit):
            quiet_main(["--mode", "0", "--levels", "30-31", "--assets", tempfile.gettempdir()])


FAKE_BOT = """#!/usr/bin/env python3
import hashlib, os, sys
args = sys.argv
mode = int(args[args.index("--mode") + 1])
a, b = map(int, args[args.index("--levels") + 1].split("-"))
for n in range(a, b + 1):
    path = os.path.join(os.environ["ZAVUZ_ASSETS"], "Mode%d" % mode, "Level %d.json" % n)
    won = hashlib.sha1(open(path, "rb").read()).hexdigest()[0] in "01234567"
    print("Mode%d Level %d: %s" % (mode, n, "won in 1 try, 4.0 s of game time" if won else "not won in 6 tries"))
"""


def fake_wins(data):
    return hashlib.sha1(data).hexdigest()[0] in "01234567"


class Checks(unittest.TestCase):
    """problems() is what every generated level is held to, so it must catch what it claims to."""

    def level_with(self, *adds):
        lv = level.Level(0, 99, "ok")
        lv.add_target("cake", 0, 4.5)
        for fn, args, kw in adds:
            getattr(lv, fn)(*args, **kw)
        return lv

    def test_each_rule(self):
        cases = [
            ("clear field", [], None),
            ("gap under 1.6 between crates", [("add_solid", ("crate", 0, 0), {}), ("add_solid", ("crate", 2.4, 0), {})], "gap"),
            ("crates side by side: a wall", [("add_solid", ("crate", 0, 0), {}), ("add_solid", ("crate", 1.6, 0), {})], None),
            ("gap of 1.6 or more", [("add_solid", ("crate", 0, 0), {}), ("add_obstacle", ("fire", 3.1, 0), {})], None),
            ("fire too near the edge", [("add_obstacle", ("fire", 4.6, 0), {})], "play field"),
            ("plank may run past the edge", [("add_solid", ("plank", 4.0, 0), {"length": 3.5})], None),
            ("fire on the hand", [("add_obstacle", ("fire", -0.5, -6.5), {})], "hand's start"),
            ("a middle crate fills the space", [("add_solid", ("crate", x, 0), {}) for x in (0, 1.4, 2.8)], None),
            ("target inside a crate", [("add_solid", ("crate", 0, 3.8), {})], "sits on"),
        ]
        for name, adds, expect in cases:
            with self.subTest(name):
                found = self.level_with(*adds).problems()
                if expect is None:
                    self.assertEqual(found, [])
                else:
                    self.assertTrue(any(expect in p for p in found), found)

    def test_a_mover_is_checked_along_its_whole_travel(self):
        lv = self.level_with(("add_solid", ("crate", 3.0, 0), {}), ("add_obstacle", ("saw", 0, 0), {}))
        self.assertEqual(lv.problems(), [])
        lv.add_mover("Saw", (-2, 0), (2.5, 0), 2)
        self.assertTrue(any("runs into Crate" in p for p in lv.problems()))

    def test_a_flipping_mover_sets_off_facing_its_first_leg(self):
        # (picture, start x, first goal x, mirrored at the start)
        cases = [("fish", 0, 2.6, True), ("fish", 0, -2.6, False),
                 ("shark", 0, 2.0, True), ("shark", 0, -2.0, False),
                 ("saw", 0, 2.0, False)]
        for kind, x, goal, mirrored in cases:
            with self.subTest(kind=kind, goal=goal):
                lv = level.Level(0, 99, "ok")
                if kind == "fish":
                    name = lv.add_target("fish", x, 4.5)
                else:
                    name = lv.add_obstacle(kind, x, 0)
                lv.add_mover(name, (-goal, 0), (goal, 0), 1.5, flip=kind != "saw")
                o = next(d for d in lv.dynamic if d["name"] == name)
                self.assertEqual(o.get("scale", [1, 1, 1])[0] < 0, mirrored)

    def test_distance_between_shapes(self):
        box = level.Shape("solid", "a", "crate", 0, 0, hw=1, hh=1)
        cases = [
            (level.Shape("solid", "b", "crate", 3, 0, hw=1, hh=1), 1.0),
            (level.Shape("solid", "c", "peg", 0, 3, r=0.5), 1.5),
            (level.Shape("solid", "d", "crate", 0.5, 0.5, hw=1, hh=1), 0.0),
            (level.Shape("solid", "e", "plank", 3, 0, hw=1, hh=0.2, angle=90), 1.8),
        ]
        for other, want in cases:
            with self.subTest(other.name):
                self.assertAlmostEqual(level.shape_distance(box, other), want, places=5)


class Mode0Catalogue(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.levels = mode0_levels()

    def test_every_level_keeps_the_layout_rules(self):
        for n, lv in self.levels.items():
            with self.subTest(level=n):
                self.assertEqual(lv.problems(), [])
                data = lv.to_json()
                self.assertEqual([c["name"] for c in data["children"]], ["Content", "Tutorial"])
                self.assertFalse(data["children"][0]["active"])
                goal = json.dumps(data)
                self.assertIn(f'"_id": "Goal/Grab/{lv.target_kind}"', goal)
                self.assertIn(lv.hint_type, ("GameObject", "NoHint"))
                if lv.hint_type == "GameObject":
                    self.assertGreaterEqual(len(lv.hint_points), 2)
                    self.assertLessEqual(len(lv.hint_points), 9, "a hint path of too many corners")
                obstacles = [s for s in lv.shapes if s.role != "target"]
                self.assertLessEqual(len(obstacles), 12, "too many things to read at a glance")

    def test_the_straight_drag_runs_into_something(self):
        # From the hand to where the target starts, the straight line meets a solid or an obstacle.
        blocked = 0
        for n, lv in self.levels.items():
            tgt = next(s for s in lv.shapes if s.role == "target")
            line = _segment(mode0.HAND, (tgt.x, tgt.y))
            things = [s for s in lv.shapes if s.role != "target" and not s.sweep]
            if any(level.shape_distance(line, s) == 0 for s in things):
                blocked += 1
        self.assertGreaterEqual(blocked, len(self.levels) * 0.9)

    def test_the_hint_keeps_the_palm_clear_of_everything_still(self):
        for n, lv in self.levels.items():
            pts = lv.hint_points or lv.tutorial
            things = [s for s in lv.shapes if s.role != "target" and not s.sweep]
            with self.subTest(level=n):
                self.assertGreaterEqual(len(pts), 2)
                self.assertLess(math.dist(pts[0], mode0.HAND), 0.5, "the hint starts at the hand")
                for a, b in zip(pts, pts[1:]):
                    seg = _segment(a, b)
                    self.assertGreaterEqual(min(level.shape_distance(seg, s) for s in things), 0.5, (a, b))

    def test_families_take_turns_and_each_starts_easy(self):
        fams = [mode0.family_of(n) for n in MODE0]
        for a, b in zip(fams, fams[1:]):
            self.assertNotEqual(a, b)
        for name, (_, _, first) in mode0.FAMILIES.items():
            with self.subTest(family=name):
                self.assertEqual(fams.index(name) + mode0.FIRST, first)
                self.assertEqual(self.levels[first].hint_type, "NoHint")
                self.assertTrue(self.levels[first].tutorial, "the first level of a family shows the way")

    def test_difficulty_rises(self):
        def things(ns):
            return sum(len([s for s in self.levels[n].shapes if s.role != "target"]) for n in ns) / len(ns)
        early, late = range(45, 105), range(215, 276)
        self.assertGreater(things(late), things(early) + 1)

    def test_neighbours_never_share_a_win_line(self):
        lines = [mode0.win_line(n) for n in MODE0]
        self.assertTrue(all(a != b for a, b in zip(lines, lines[1:])))
        self.assertEqual(len(set(lines)), len(mode0.WIN_LINES))


def _segment(a, b):
    """A line from a to b as a very thin box, for the shape distances."""
    (ax, ay), (bx, by) = a, b
    return level.Shape("probe", "line", "line", (ax + bx) / 2, (ay + by) / 2, hw=math.dist(a, b) / 2, hh=0.001,
                       angle=math.degrees(math.atan2(by - ay, bx - ax)))


if __name__ == "__main__":
    unittest.main()
