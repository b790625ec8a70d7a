#!/usr/bin/env python3
"""Writes the touch scripts of the Mode0 level runs: "Level N.win.txt" solves level N, "Level N.straight.txt"
drags straight at the target, which the level must not let win.

A script line is "SECONDS down|move|up X Y": seconds from the level start, 1080x1920 screen pixels, y down.
Paths below are in world units (x right, y up, the screen's middle at 0, 100 px to a unit). The finger
touches down at the arm's root and slides along the path; the hand follows it. It keeps wriggling by a
pixel at the end, because the hand only moves on steps where the finger does, then lifts.

    python3 tests/e2e/data/Mode0/make_scripts_1_to_10.py
"""
import math
import os

FPS = 60        # one move a frame
SPEED = 5.0     # world units a second: slow enough that the hand stays close behind the finger
START = 0.5     # seconds into the level
HOLD = 1.2      # wriggle time at the end, while the hand catches up

# Where the arm starts for a character standing at x: the end of its right upper arm, 0.558 to the screen's left.
def root(x):
    return (round(x - 0.558, 2), -7.35)

# level: (win path, straight path, release time or None). Each path starts at the arm's root.
LEVELS = {
    1: ([root(0), (-0.56, 1.3)], None, None),
    2: ([root(0), (1.0, -4.2), (1.7, -2.2), (1.0, 0.4), (-0.56, 2.6)], [root(0), (-0.56, 2.6)], None),
    3: ([root(0), (-3.4, -3.4), (-3.4, -1.6), (3.0, 0.8), (3.0, 2.6), (-2.2, 2.6)], [root(0), (-2.2, 2.45)], None),
    4: ([root(0), (-3.4, -4.3), (-3.4, -2.4), (3.3, -1.3), (3.3, 0.7), (-3.4, 1.7), (-3.4, 3.9), (2.4, 3.9)],
        [root(0), (2.4, 3.75)], None),
    5: ([root(0), (3.2, -1.0), (3.2, 4.4), (0.0, 4.4), (0.0, 1.5)], [root(0), (0.0, 1.5)], None),
    6: ([root(0), (-0.8, 0.4), (-0.6, 2.6), (2.8, 2.6)], [root(0), (2.8, 2.6)], None),
    7: ([root(0.4), (2.9, -3.0), (3.0, 0.8), (1.8, 2.5), (0.4, 2.5)], [root(0.4), (0.4, 2.5)], None),
    8: ([root(-1.6), (1.9, -1.2), (1.9, 1.4), (-1.5, 1.2)], [root(-1.6), (-1.5, 0.82)], None),
    9: ([root(0), (3.0, -4.0), (3.0, 0.2), (-1.6, 0.8), (-1.6, 3.0), (2.8, 2.9)], [root(0), (2.8, 2.77)], None),
    # The fish swims past the waiting hand at about 6.75 s.
    10: ([root(0.6), (3.2, -4.0), (3.3, -1.0), (1.5, -0.2), (-1.6, -0.5)], [root(0.6), (0.8, -0.5)], 6.75),
}


def screen(x, y):
    return round(540 + 100 * x), round(960 - 100 * y)


def script(points, release=None):
    t = START
    px, py = screen(*points[0])
    out = [f"{t:.3f} down {px} {py}"]
    for (xa, ya), (xb, yb) in zip(points, points[1:]):
        n = max(1, math.ceil(math.hypot(xb - xa, yb - ya) / SPEED * FPS))
        for i in range(1, n + 1):
            t += 1 / FPS
            px, py = screen(xa + (xb - xa) * i / n, ya + (yb - ya) * i / n)
            out.append(f"{t:.3f} move {px} {py}")
    hold = HOLD if release is None else release - t
    for i in range(int(hold * FPS)):
        t += 1 / FPS
        out.append(f"{t:.3f} move {px + (i + 1) % 2} {py}")
    t += 1 / FPS
    out.append(f"{t:.3f} up {px} {py}")
    return "\n".join(out) + "\n"


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for n, (win, straight, release) in LEVELS.items():
        with open(os.path.join(here, f"Level {n}.win.txt"), "w") as f:
            f.write(f"# Level {n}: a winning drag (made by make_scripts_1_to_10.py)\n" + script(win, release))
        if straight:
            with open(os.path.join(here, f"Level {n}.straight.txt"), "w") as f:
                f.write(f"# Level {n}: straight at the target, which must not win (made by make_scripts_1_to_10.py)\n"
                        + script(straight))


if __name__ == "__main__":
    main()
