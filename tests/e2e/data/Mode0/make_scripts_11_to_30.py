#!/usr/bin/env python3
"""Writes the touch scripts of Mode0 levels 11 to 30 ("Level N.win.txt", "Level N.lose.txt") from waypoints.

The hand only moves on frames where the finger moves, so a drag needs a move line every frame (1/60 s):
down on the hand, 30 frames of sliding to each waypoint, then a one-pixel wiggle while the hand catches up
(90 frames, or the third number of a waypoint: a shorter one on the way, or a wait for a moving target),
then up. Every winning way keeps the arm off the obstacles (they catch the arm as well as the hand):
it wraps a solid beside them.
Waypoints are world points (units, y up); the script is in 1080x1920 screen pixels, y down.
Run: python3 tests/e2e/data/Mode0/make_scripts_11_to_30.py
"""
import os

HAND = (-0.558, -7.345)  # where the hand rests at the start of every level
HERE = os.path.dirname(os.path.abspath(__file__))

# level: (winning waypoints, the straight drag)
LEVELS = {
    11: ([[4.0, -2.2], [3.8, -0.5], [0, 3]], [[0, 3]]),
    12: ([[2.8, -1.8], [2.7, -0.2], [-2, 2.2]], [[-2, 2.2]]),
    13: ([[3.7, -1.5], [3.6, 0.6], [-0.5, 3]], [[-0.5, 3]]),
    14: ([[-4.0, -1.5], [-4.0, 0.2], [0, 3.2]], [[0, 3.2]]),
    15: ([[2.6, 0.5], [2.2, 3.0], [-2.8, 3]], [[-2.8, 3]]),
    16: ([[2.3, -2.0, 20], [2.3, -0.3, 20], [1.5, 2.5, 60]], [[-0.5, 2.5]]),
    17: ([[4.5, -1.5], [4.5, 2.8], [0.5, 4]], [[0.5, 4, 180]]),
    18: ([[-3.2, -2.4, 20], [-3.2, -0.3, 20], [-1.0, 2.2, 80]], [[2.4, 2.2]]),
    19: ([[-4.5, -1.5], [-4.5, 2.8], [0, 4]], [[0, 4, 180]]),
    20: ([[2.3, -2.4], [2.3, 1.2], [0.2, 1.3]], [[0.2, 1.2]]),
    21: ([[-2.6, -1.0], [-2.6, 0.6], [1.3, 4]], [[1.3, 4]]),
    22: ([[-3.2, 1.0], [-3.2, 3.6], [0, 4.3]], [[0, 4.3]]),
    23: ([[-4.2, 1.0], [-4.0, 2.8], [2.5, 4.5]], [[2.5, 4.5]]),
    24: ([[4.2, -0.5], [3.3, 4.0], [-0.8, 4.6]], [[-0.8, 4.6]]),
    25: ([[4.5, -3.0], [4.5, 1.3], [-1.5, 4.6]], [[-1.5, 4.6, 180]]),
    26: ([[2.2, -1], [2.0, 2.7, 270]], [[0, 2.7]]),
    27: ([[3.3, 1.0], [3.2, 3.4], [-2.8, 4.5]], [[-2.8, 4.5]]),
    28: ([[-4.5, -1.5], [-4.5, 2.8], [-2.5, 3.8, 120]], [[0, 3.8, 180]]),
    29: ([[-1.6, -0.6], [-1.5, 0.9], [2.5, 3.5]], [[2.5, 3.5]]),
    30: ([[-4.5, -3.0], [-4.5, 1.3], [1.5, 4.6]], [[1.5, 4.6, 180]]),
}


def px(p):
    return (p[0] * 100 + 540, 960 - p[1] * 100)


def script(path, way, travel=30, wait=90):
    dt = 1 / 60
    t = 0.5
    lines = ["%.4f down %.1f %.1f" % (t, *px(HAND))]
    cur = HAND
    for w in way:
        hold = w[2] if len(w) == 3 else wait
        w = w[:2]
        for i in range(1, travel + 1):
            t += dt
            p = (cur[0] + (w[0] - cur[0]) * i / travel, cur[1] + (w[1] - cur[1]) * i / travel)
            lines.append("%.4f move %.1f %.1f" % (t, *px(p)))
        cur = w
        for i in range(hold):
            t += dt
            q = px(cur)
            lines.append("%.4f move %.1f %.1f" % (t, q[0] + (1 if i % 2 else -1), q[1]))
    t += dt
    lines.append("%.4f up %.1f %.1f" % (t, *px(cur)))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    for n, (win, lose) in LEVELS.items():
        script(os.path.join(HERE, "Level %d.win.txt" % n), win)
        script(os.path.join(HERE, "Level %d.lose.txt" % n), lose)
