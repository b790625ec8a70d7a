"""SNAKE SNAKE (Mode1): slip past the snakes to the fruit.

Pieces: coiled snakes lying still (a touch sends the hand back), snakes slithering back and forth across
the jungle floor (MoveObject loops: wait below their lane, cross behind them), and logs and rocks the
arm wraps round. They come as rows across the field with one gap each (alternating sides, so the arm
wraps the row ends), slither lanes between the rows, a snake halfway between two gaps, and a log
under the fruit where nothing else stops the straight drag.

Difficulty rises with the number: a lone snake to go round (1-5), rows of logs (6, 7), snakes beside
the gaps (8 on), two rows, a slither lane (16 brings it, slow and alone), three slots of rows and
lanes, narrower gaps and faster snakes, snakes patrolling right over a gap (36 on), and fruit that
moves along the top (56 on).
"""

from challenge import ChallengeLevel, _segment_shape, clamp_speed, difficulty, first_kept, lerp
from level import shape_distance

COUNT = 70
TARGETS = ("banana", "apple", "watermelon", "coin")
FINISH = ("Not a single bite!", "Slippery, but you did it!", "The snakes never saw you!", "Hiss-terical!",
          "Past the jungle guards!", "Quick hands, calm snakes!", "Fruit secured!", "Smooth as a snake!")
SNAKE_W = 1.5    # still snake collider
SNAKE_H = 1.3
ROCK_W = 1.5
LOG_H = 0.52
TOP_Y = 4.9      # the fruit's height
EDGE = 5.6       # logs may run off screen; nothing the hand needs lies past 4.8


def build(number, rng):
    return first_kept(1, number, rng, _attempt, 80)


def _attempt(number, rng):
    d = difficulty(number, COUNT)
    lv = ChallengeLevel(1, number, rng.choice(FINISH), "jungle")
    hand = (lv.arm_root[0], lv.arm_root[1] + 0.3)
    if number <= 5:
        _guard(lv, rng, number, hand)
    elif not _field(lv, rng, number, d, hand):
        return None
    return lv


def _guard(lv, rng, number, hand):
    """One snake (two from level 4) right on the straight line, a rock beside it: go round the rock,
    so the arm wraps the rock and stays off the snake (a snake catches the arm as well as the hand)."""
    tx = 0.0 if number == 1 else rng.choice((-1, 1)) * rng.uniform(1.0, 2.6)
    lv.add_target(rng.choice(TARGETS), tx, TOP_Y)
    kinds = ("snake_green", "snake_purple")
    sy = rng.uniform(-1.0, 0.5) if number < 4 else rng.uniform(-2.4, -2.0)
    t = (sy - hand[1]) / (TOP_Y - hand[1])
    sx = hand[0] + (tx - hand[0]) * t
    lv.add_obstacle(rng.choice(kinds), sx, sy)
    side = 1 if sx < 0 else -1
    post = (SNAKE_W + ROCK_W) / 2 + 0.05
    lv.add_solid("rock", sx + side * post, sy)
    out = post + ROCK_W / 2 + 0.9
    route = [hand, (sx + side * out, sy - 1.2), (sx + side * out, sy + 1.2), (tx, TOP_Y - 0.9)]
    if number >= 4:
        # A second one higher up, where the way round the first one leads, its rock on the far side.
        s2y = sy + 3.4
        s2x = max(-3.2, min(3.2, sx + side * 2.0))
        lv.add_obstacle(rng.choice(kinds), s2x, s2y)
        lv.add_solid("rock", s2x - side * post, s2y)
        route = [hand, (sx + side * out, sy - 1.0), (sx + side * out, sy + 1.1), (s2x - side * out, s2y - 1.0),
                 (s2x - side * out, s2y + 1.0), (tx, TOP_Y - 0.9)]
    lv.set_route(route)


def _field(lv, rng, number, d, hand):
    """Rows with one gap each, slither lanes between them, the fruit on top. False: start again."""
    plan = _plan(rng, number)
    shelf = "row" not in plan or rng.random() < 0.3
    lo, hi = -4.0, (1.2 if shelf else 2.0)
    slots = len(plan)
    ys = [lo + (hi - lo) * i / (slots - 1) for i in range(slots)] if slots > 1 else [rng.uniform(-2.0, 0.0)]
    tx = rng.uniform(-2.4, 2.4)
    side = rng.choice((-1, 1))
    route = [hand]
    speed = lerp(1.0, 2.6, d) * rng.uniform(0.9, 1.1)
    below = None  # the gap of a row right under the current slot
    for kind, y in zip(plan, ys):
        if kind == "row":
            gap = lerp(2.8, 1.9, d) + rng.uniform(0.0, 0.3)
            gx = side * rng.uniform(1.2, 4.7 - gap / 2)
            h = SNAKE_H / 2 + 0.75
            if below is not None and plan == ["row", "row"] and number >= 10:
                _corridor_guard(lv, rng, route, route[-1], (gx, y - h))
            _row(lv, rng, number, y, gx, gap)
            route += [(gx, y - h), (gx, y + h)]
            side = -side
            below = gx
        else:
            a, b = -3.6, 3.6
            if below is not None and number >= 36:
                # A snake patrolling right over the gap under it: wait in the gap for it to pass.
                c = max(-1.4, min(1.4, below))
                a, b = c - 2.2, c + 2.2
            s = lv.add_obstacle("slither", rng.uniform(a + 0.5, b - 0.5), y)
            lv.add_mover(s, (a, y), (b, y), clamp_speed(speed), loop=True, flip=True)
            speed *= rng.uniform(0.85, 1.15)
            below = None
    target = lv.add_target(rng.choice(TARGETS), tx, TOP_Y)
    if shelf:
        # A log under the fruit: the straight drag sticks to it, the way in wraps its end.
        length = rng.uniform(2.6, 3.4)
        sy = TOP_Y - lv.shapes[-1].hh - LOG_H / 2 - 0.25  # the fruit rests just over it
        lv.add_solid("log", tx, sy, length=length)
        end = tx + side * (length / 2 + 0.9)
        if abs(end) > 4.6:
            return False
        route += [(end, sy - 0.3), (end, TOP_Y), (tx + side * 1.05, TOP_Y)]
    else:
        route.append((tx, TOP_Y - 0.9))
    if number >= 56 and rng.random() < 0.5:
        lv.add_mover(target, (tx - 1.2, TOP_Y), (tx + 1.2, TOP_Y), rng.uniform(0.8, 1.2), loop=True)
    lv.set_route(route)
    return shelf or not _straight_open(lv, hand, (tx, TOP_Y))


def _corridor_guard(lv, rng, route, a, b):
    """A still snake halfway between two gaps, so the way bends round it (on the side with room)."""
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    off = rng.uniform(-0.3, 0.3)
    lv.add_obstacle(rng.choice(("snake_green", "snake_purple")), mx + off, my)
    go = -1 if mx + off > 0 else 1
    # A rock beside it on the way round: the arm wraps the rock, not the snake.
    post = (SNAKE_W + ROCK_W) / 2 + 0.05
    lv.add_solid("rock", mx + off + go * post, my)
    route.append((mx + off + go * (post + ROCK_W / 2 + 0.9), my))


def _plan(rng, number):
    """The field from the bottom up: "row" and "lane" slots."""
    if number < 16:
        return ["row"] if number < 10 else rng.choice((["row", "row"], ["row", "row"], ["row"]))
    if number < 26:
        return ["lane"] if number == 16 else rng.choice((["row", "lane"], ["lane", "row"], ["lane"]))
    if number < 46:
        return rng.choice((["row", "lane", "row"], ["row", "row", "lane"], ["lane", "row", "lane"],
                           ["row", "lane"]))
    return rng.choice((["row", "lane", "row"], ["lane", "row", "lane"], ["row", "lane", "lane"],
                       ["lane", "row", "row"], ["row", "row"]))


def _row(lv, rng, number, y, gx, gap):
    """A wall across the field at y with one gap centred at gx: logs and rocks towards the sides,
    snakes beside the gap once the player knows them (level 8 on)."""
    g0, g1 = gx - gap / 2, gx + gap / 2
    for lo, hi, toward in ((-EDGE, g0, 1), (g1, EDGE, -1)):
        edge = hi if toward == 1 else lo  # the end beside the gap
        far = lo if toward == 1 else hi
        if number >= 8 and abs(edge - far) > ROCK_W + SNAKE_W + 0.8 and rng.random() < 0.9:
            # The gap's end is a rock the arm wraps; the snake lies just beyond it.
            lv.add_solid("rock", edge - toward * ROCK_W / 2, y)
            edge = edge - toward * ROCK_W
            sx = edge - toward * SNAKE_W / 2
            lv.add_obstacle(rng.choice(("snake_green", "snake_purple")), sx, y, flip=toward == -1)
            edge = edge - toward * SNAKE_W
        length = abs(edge - far)
        if length < 0.6:
            continue
        if length < 2.0 and abs(edge) < 4.0 and rng.random() < 0.5:
            lv.add_solid("rock", edge - toward * ROCK_W / 2, y)
        else:
            lv.add_solid("log", (edge + far) / 2, y, length=length + 0.1)


def _straight_open(lv, a, b):
    probe = _segment_shape(a, b)
    return all(shape_distance(s, probe) > 0.3 for s in lv.shapes if s.role != "target" and not s.sweep)
