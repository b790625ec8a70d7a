"""The challenge modes' generators (mode1 snakes, mode2 cars, mode3 dots): the same seed gives the same
bytes, the committed templates are what the generator writes, and every level keeps its promises.

    cd tools/levelgen && python3 -m unittest -v test_modes
"""

import json
import math
import os
import random
import unittest

import challenge
import levelgen
from level import PLAY_X, PLAY_Y_MAX, PLAY_Y_MIN, shape_distance

MODES = {1: 70, 2: 70, 3: 60}


def _levels():
    """Every level of the three modes as the committed seeds make it: (mode, number, Level)."""
    if not hasattr(_levels, "cache"):
        variants = levelgen.load_variants()
        _levels.cache = [(m, n, levelgen.build(m, n, variants.get(m, {}).get(n, 0)))
                         for m, count in MODES.items() for n in range(1, count + 1)]
    return _levels.cache


def _dynamic(lv):
    return lv.to_json()["children"][0]["children"][0]["children"]


def _movers(lv):
    """(driven object, MoveObject fields, start point, end point) for every mover of the level."""
    objs = {o["name"]: o for o in _dynamic(lv)}
    out = []
    for o in objs.values():
        for c in o.get("components", []):
            if c["component"] == "MoveObject":
                name = c["targetObj"].split("/")[-1]
                a = objs[c["startPoint"].split("/")[-1]]["position"]
                b = objs[c["endPoint"].split("/")[-1]]["position"]
                out.append((objs[name], c, a, b))
    return out


class Determinism(unittest.TestCase):
    def test_same_seed_same_bytes_and_another_seed_another_level(self):
        for mode, number in ((1, 3), (1, 60), (2, 5), (2, 66), (3, 2), (3, 55)):
            with self.subTest(mode=mode, level=number):
                mod = __import__(f"mode{mode}")
                first = mod.build(number, random.Random(123)).dumps()
                again = mod.build(number, random.Random(123)).dumps()
                other = mod.build(number, random.Random(124)).dumps()
                self.assertEqual(first, again)
                self.assertNotEqual(first, other, "the seed decides nothing")

    def test_committed_templates_are_what_the_generator_writes(self):
        assets = os.path.join(levelgen.REPO, "assets")
        for mode, number, lv in _levels():
            path = levelgen.level_path(assets, mode, number)
            with self.subTest(path=path):
                with open(path, encoding="utf-8") as f:
                    self.assertEqual(f.read(), lv.dumps(), "rerun levelgen.py for this mode")


class Promises(unittest.TestCase):
    def test_every_level_keeps_the_layout_rules(self):
        # Gaps, play field, the hand's start, and the hint route's clearance from still hazards.
        for mode, number, lv in _levels():
            with self.subTest(mode=mode, level=number):
                self.assertEqual(lv.check(), [])
                self.assertEqual(lv.hint_type, "GameObject")
                self.assertGreaterEqual(len(lv.route), 3)
                self.assertEqual(lv.goal_id, f"Goal/Mode{mode}")
                targets = [s for s in lv.shapes if s.role == "target"]
                self.assertEqual(len(targets), 1)
                t = targets[0]
                self.assertTrue(abs(t.x) + t.hw <= PLAY_X and PLAY_Y_MIN <= t.y - t.hh and t.y + t.hh <= PLAY_Y_MAX)
                bars = [s for s in lv.shapes if s.kind == "spike_bar"]
                tips = [s for s in lv.shapes if s.kind == "peg" and any(shape_distance(s, b) == 0 for b in bars)]
                cars = [s for s in lv.shapes if s.kind in challenge.CAR_LENGTH and s.sweep]
                lanes = {s.sweep for s in cars}
                self.assertLessEqual(len(lv.shapes) - len(tips) - len(cars) + len(lanes), 10,
                                     "too many things to read at phone size")

    def test_the_straight_drag_always_meets_something(self):
        for mode, number, lv in _levels():
            with self.subTest(mode=mode, level=number):
                hand = lv.arm_root
                t = next(s for s in lv.shapes if s.role == "target")
                line = challenge._segment_shape(hand, (t.x, t.y))
                met = False
                for s in lv.shapes:
                    if s.role == "target":
                        continue
                    if s.sweep:
                        reach = max(s.hw, s.hh, s.r)
                        sweep = challenge._segment_shape(*s.sweep)
                        met |= shape_distance(sweep, line) < reach
                    else:
                        met |= shape_distance(s, line) < 0.3
                self.assertTrue(met, "the straight drag would be a free win")

    def test_moving_hazards_are_fair(self):
        for mode, number, lv in _levels():
            for obj, move, a, b in _movers(lv):
                with self.subTest(mode=mode, level=number, mover=obj["name"]):
                    self.assertGreaterEqual(move["speed"], 0.8 if obj["name"] == "Target" else 1.0)
                    self.assertLessEqual(move["speed"], 3.0)
                    self.assertNotEqual(a, b)
                    comps = [c["component"] for c in obj["components"]]
                    # No body: snakes, cars and balls notice the hand only, so the arm may lie across.
                    self.assertNotIn("Rigidbody2D", comps)

    def test_traffic_leaves_gaps_to_cross(self):
        for number in range(1, MODES[2] + 1):
            lv = next(l for m, n, l in _levels() if m == 2 and n == number)
            lanes = {}
            for obj, move, a, b in _movers(lv):
                self.assertFalse(move["LoopMove"], "traffic drives off and comes back in")
                self.assertGreater(abs(a[0]), 5.4 + 1.2, "cars turn up off screen")
                lanes.setdefault((a[1], a[0] < b[0]), []).append((obj, move, a, b))
            self.assertTrue(lanes, f"level {number} has no traffic")
            for (y, rightward), cars in lanes.items():
                with self.subTest(level=number, lane=y):
                    self.assertEqual(len({c[1]["speed"] for c in cars}), 1, "one speed per lane")
                    span = abs(cars[0][3][0] - cars[0][2][0])
                    # Distance along the loop from the lane's start, and each car's length.
                    along = sorted((abs(o["position"][0] - a[0]) % span,
                                    challenge.CAR_LENGTH[_car_kind(o)]) for o, _, a, _ in cars)
                    for i, (d, length) in enumerate(along):
                        nd, nlength = along[(i + 1) % len(along)]
                        gap = (nd - d) % span - (length + nlength) / 2
                        if len(along) == 1:
                            gap = span - length
                        self.assertGreaterEqual(gap, 2.5)


def _car_kind(obj):
    sprite = obj["components"][0]["sprite"]
    return os.path.splitext(os.path.basename(sprite))[0]


if __name__ == "__main__":
    unittest.main()
