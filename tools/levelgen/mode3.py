"""DOT CONNECT (Mode3): wrap the pegs, reach the dot.

Pieces: rows of spiked bars across the board (a touch freezes the hand), each with a peg on its tip that
the arm winds round, so the way snakes from gap to gap; coloured dots in the gaps show the stepping
stones; free pegs in the way between two gaps bend the line further; spiked balls roll along some
corridors (wait for them, then cross behind); the gold dot on top is the target.

Difficulty rises with the number: one bar with a wide gap, then rows whose gaps alternate sides,
narrower gaps, middle gaps and middle bars, free pegs (level 8 on), rolling balls (level 20 on), faster
balls, four rows.
"""

import math

from challenge import ChallengeLevel, clamp_speed, difficulty, first_kept, lerp, route_problems

COUNT = 60
GOAL_Y = 5.0
BAR_H = 0.44
PEG_R = 0.35
EDGE = 5.9  # bars run off screen at the sides
DOTS = ("dot_blue", "dot_green", "dot_pink", "dot_purple", "dot_yellow")
FINISH = ("Connected!", "Dot to dot, perfect!", "What a winding line!", "Peg-tastic!", "All wrapped up!",
          "Join the dots: done!", "A line well drawn!", "Right on the dot!")


def build(number, rng):
    return first_kept(3, number, rng, _attempt, 120)


def _rows(number, rng):
    if number <= 3:
        return 1
    if number <= 12:
        return 2
    if number <= 35:
        return rng.choice((2, 3, 3))
    return rng.choice((3, 3, 4))


def _attempt(number, rng):
    d = difficulty(number, COUNT)
    lv = ChallengeLevel(3, number, rng.choice(FINISH), "dot_board")
    hand = (lv.arm_root[0], lv.arm_root[1] + 0.3)
    rows = _rows(number, rng)
    lo, hi = -4.0, 2.6
    ys = [rng.uniform(-1.2, 0.8)] if rows == 1 else [lo + (hi - lo) * i / (rows - 1) for i in range(rows)]
    spacing = (hi - lo) / (rows - 1) if rows > 1 else 9.0
    tx = rng.uniform(-2.8, 2.8)
    target = lv.add_target("dot_goal", tx, GOAL_Y)
    side = rng.choice((-1, 1))
    gaps = []
    for y in ys:
        gap = lerp(2.9, 1.9, d) + rng.uniform(0.0, 0.3)
        kind = "side"
        if number >= 15 and rng.random() < 0.3:
            kind = "middle"
        if number >= 25 and rng.random() < 0.2:
            kind = "split"
        gx = _row(lv, rng, y, gap, kind, side)
        gaps.append((gx, y))
        lv.add_decor(rng.choice(DOTS), gx, y, order=1, name=lv._free("Stone"))
        side = -side
    route = [hand]
    pegged = set()
    for i, (gx, y) in enumerate(gaps):
        route.append((gx, y))
        nxt = gaps[i + 1] if i + 1 < len(gaps) else (tx, GOAL_Y - 0.8)
        # A free peg halfway to the next gap: the line winds round it too.
        if number >= 8 and rng.random() < 0.5 and spacing >= 2.0:
            mx, my = (gx + nxt[0]) / 2, (y + nxt[1]) / 2
            if abs(my - y) > 1.0:
                dx, dy = nxt[0] - gx, nxt[1] - y
                n = math.hypot(dx, dy)
                px, py = -dy / n, dx / n
                s = rng.choice((-1, 1))
                # From level 10 it may be a still spiked ball instead: go round it wider.
                if number >= 10 and rng.random() < 0.4:
                    lv.add_obstacle("spike_ball", mx + s * px * 0.2, my + s * py * 0.2)
                    route.append((mx - s * px * 1.3, my - s * py * 1.3))
                else:
                    lv.add_solid("peg", mx + s * px * 0.2, my + s * py * 0.2)
                    route.append((mx - s * px * 1.0, my - s * py * 1.0))
                pegged.add(i)
    route.append((tx, GOAL_Y - 0.8))
    route = _refine(lv, route, gaps)
    if route is None:
        return None
    # Rolling balls in the corridors the route crosses sideways.
    if number >= 20 and rows >= 2:
        balls = 1 if number < 40 else 2
        corridors = [c for c in range(len(gaps) - 1) if c not in pegged]
        rng.shuffle(corridors)
        for c in corridors[:balls]:
            cy = (gaps[c][1] + gaps[c + 1][1]) / 2
            b = lv.add_obstacle("spike_ball", rng.uniform(-3.0, 3.0), cy)
            lv.add_mover(b, (-4.0, cy), (4.0, cy), clamp_speed(lerp(1.0, 2.4, d) * rng.uniform(0.9, 1.1)),
                         loop=True)
    if number >= 50 and rng.random() < 0.4:
        lv.add_mover(target, (tx - 1.0, GOAL_Y), (tx + 1.0, GOAL_Y), 1.0, loop=True)
    lv.set_route(route)
    return lv


def _row(lv, rng, y, gap, kind, side):
    """A row of spiked bars at y; returns the x of the gap the route takes. side: which side the gap of
    a "side" row is on. A "split" row has one bar in the middle and gaps on both sides."""
    if kind == "side":
        gx = side * rng.uniform(4.6 - gap / 2 - 0.6, 4.6 - gap / 2)
        tip = gx - side * gap / 2 - side * PEG_R
        _bar(lv, -side * EDGE, tip, y)
        return gx
    if kind == "middle":
        gx = rng.uniform(-1.5, 1.5)
        left, right = gx - gap / 2 - PEG_R, gx + gap / 2 + PEG_R
        _bar(lv, -EDGE, left, y)
        _bar(lv, EDGE, right, y)
        return gx
    half = rng.uniform(1.2, 1.8)
    cx = rng.uniform(-0.5, 0.5)
    _bar(lv, cx - half, cx + half, y, pegs_both=True)
    gx = cx + side * (half + PEG_R + (4.7 - half - PEG_R - abs(cx)) / 2)
    return gx


def _bar(lv, a, b, y, pegs_both=False):
    """A spiked bar from x=a to x=b (b is its inner tip, where the peg sits)."""
    x0, x1 = min(a, b), max(a, b)
    bar = lv.add_obstacle("spike_bar", (x0 + x1) / 2, y, length=(x1 - x0))
    if max(abs(x0), abs(x1)) > 4.8:
        lv.off_field.add(bar)  # a wall running off screen, like a long log
    lv.add_solid("peg", b, y)
    if pegs_both:
        lv.add_solid("peg", a, y)


def _refine(lv, route, gaps):
    """Where passing a gap's centre at a slant runs too close to its pegs or bars, go through it
    straight: a point under and a point over the gap instead of its centre."""
    for gx, y in gaps:
        if not route_problems(lv.shapes, route):
            return route
        i = route.index((gx, y))
        route = route[:i] + [(gx, y - 0.8), (gx, y + 0.8)] + route[i + 1:]
    return route if not route_problems(lv.shapes, route) else None
