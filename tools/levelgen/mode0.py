"""ZAVUZ ARAD levels 31-275: puzzles built from horizontal bands between the hand and the target.

A band is a row across the screen the hand must get through: a wall with a gap, a wall whose straight
crossing is a hazard, a patrolling saw, water with a shark. Each family stacks one to three of them and
puts the target on top (in the open, behind solids, or moving). Gaps are never on the straight line from
the hand to the target, so the straight drag gets stuck on a solid or touches an obstacle.
"""

import math

import level
from level import TARGETS, Level

FIRST, LAST = 31, 275
HAND = (-0.558, -7.345)
EDGE = 5.6          # walls of planks and logs run just past the screen edge, so nothing slips round them
TARGET_Y = (4.0, 5.0)
MAX_THINGS = 12     # colliders besides the target: a wall's planks count one each
HEAD_Y = -5.0       # the hero's head reaches up to about here: nothing is set lower

# The win screen's line per level: EndGame/Level<N> (the vocabularies hold the translations).
WIN_LINES = [
    "Nailed it!", "Smooth move!", "Got it!", "What a reach!", "Easy peasy!", "Nice one!",
    "Stretch-tacular!", "Right on target!", "Sneaky and smart!", "Too easy!", "You did it!", "Bullseye!",
]

THEMES = {
    "kitchen": {"block": "crate", "wall": "plank", "solids": ["crate", "book", "crate"], "freeze": ["fire"], "back": [],
                "targets": ["cake", "cup", "apple", "banana", "watermelon"]},
    "living_room": {"block": "book", "wall": "plank", "solids": ["chair", "lamp", "plant", "book"], "freeze": ["dog", "fire"], "back": [],
                    "targets": ["ball", "phone", "gift", "cup", "book"]},
    "garden": {"block": "rock", "wall": "log", "solids": ["rock", "crate", "plant"], "freeze": ["spikes", "cactus", "fire"],
               "back": ["snake"], "targets": ["apple", "ball", "watermelon", "bone"]},
    "jungle": {"block": "rock", "wall": "log", "solids": ["rock"], "freeze": ["spikes", "cactus"], "back": ["snake"],
               "targets": ["banana", "apple", "watermelon"]},
    "city_street": {"block": "crate", "wall": "plank", "solids": ["crate"], "freeze": ["spikes"], "back": ["fence"],
                    "targets": ["key", "phone", "coin", "gift"]},
    "beach": {"block": "rock", "wall": "log", "solids": ["rock"], "freeze": ["fire", "spikes"], "back": [],
              "targets": ["fish", "ball", "watermelon"]},
}

# Collider sizes (w, h) the layout needs; they match level.py's tables.
SIZES = {"crate": (1.4, 1.4), "rock": (1.5, 1.0), "chair": (1.2, 1.7), "plant": (1.0, 1.5), "lamp": (0.9, 1.7),
         "book": (1.3, 1.0), "fire": (1.0, 1.3), "spikes": (2.0, 0.8), "cactus": (1.1, 1.6), "dog": (2.0, 1.2),
         "snake": (1.6, 1.4), "fence": (2.1, 1.2), "saw": (1.4, 1.4), "shark": (1.3, 1.0)}
THICK = {"plank": 0.36, "log": 0.52}
HAZARD_KEEP = 2.2   # extra distance of a gap from the straight line: room for the widest hazard set there


def straight_x(target, y):
    """Where the straight drag from the hand to the target crosses height y."""
    (hx, hy), (tx, ty) = HAND, target
    return hx + (tx - hx) * (y - hy) / (ty - hy)


class Plan:
    """The level being laid out: the Level, the route so far (for the hint), and the theme."""

    def __init__(self, number, rng, theme):
        self.n, self.rng, self.theme = number, rng, theme
        self.d = (number - FIRST) / (LAST - FIRST)
        self.lv = Level(0, number, WIN_LINES[win_line(number)])
        self.lv.set_background(theme)
        self.route = [(-0.56, -7.0)]
        self.target = None

    def pick(self, seq):
        return seq[self.rng.randrange(len(seq))]

    def side(self):
        return -1 if self.rng.random() < 0.5 else 1


def win_line(number):
    # Neighbouring levels never share a line.
    return (number * 5) % len(WIN_LINES)


# ---- bands -----------------------------------------------------------------------------------------------

def fill(p, y, x0, x1, material):
    """A wall piece of planks or logs from x0 to x1 (collider exactly that span)."""
    if x1 - x0 < 0.3:
        return
    length = (x1 - x0) + 0.1
    p.lv.add_solid(material, (x0 + x1) / 2, y, length=length)


def fill_blocks(p, y, x0, x1, material, block, gap_on_right, most=2):
    """Up to `most` blocks (crates, rocks) from the gap's side of [x0, x1], the rest planks or logs.
    Returns the blocks' height (0 when none fit)."""
    bw, bh = SIZES[block]
    placed = 0
    if gap_on_right:
        edge = x1
        while placed < most and edge - bw >= max(x0, -level.PLAY_X):
            p.lv.add_solid(block, edge - bw / 2, y)
            edge -= bw
            placed += 1
        fill(p, y, x0, edge + 0.05, material)
    else:
        edge = x0
        while placed < most and edge + bw <= min(x1, level.PLAY_X):
            p.lv.add_solid(block, edge + bw / 2, y)
            edge += bw
            placed += 1
        fill(p, y, edge - 0.05, x1, material)
    return bh if placed else 0.0


def gap_x(p, y, width, away_from, lo=-3.4, hi=3.4):
    """A gap centre at height y, at least width/2 + 1 from x away_from, within [lo, hi]."""
    keep = width / 2 + 1.0
    choices = [x / 10 for x in range(int(lo * 10), int(hi * 10) + 1) if abs(x / 10 - away_from) >= keep]
    if not choices:
        return None
    return p.pick(choices)


def wall_band(p, y, width, gx, material, hazards=(), beside=None, run=1, block=None):
    """A wall across at y with a gap [gx - width/2, gx + width/2].
    hazards: (kind, x) obstacles set into the wall (the wall stops at them), each the middle of a run of
    `run` of them side by side (those that would reach the gap or the screen edge are left out);
    beside: an obstacle kind standing next to the gap, on the middle's side;
    block: the wall's pieces next to the gap are blocks of that kind (crate, rock) instead of planks."""
    lo, hi = gx - width / 2, gx + width / 2
    cuts = []   # (x0, x1) spans that are not plank: the gap and the obstacles
    thick = THICK[material]
    placed = []

    def put(kind, x):
        w, h = SIZES[kind]
        x0, x1 = x - w / 2, x + w / 2
        if x1 > lo - 0.05 and x0 < hi + 0.05:
            return False
        if x0 < -level.PLAY_X or x1 > level.PLAY_X:
            return False
        if any(x1 > a + 0.06 and x0 < b - 0.06 for a, b in cuts):
            return False
        placed.append((kind, x))
        cuts.append((x0 + 0.05, x1 - 0.05))
        return True

    for kind, hxp in hazards:
        w = SIZES[kind][0] + 0.1
        offsets = [0.0] + [k * w * sgn for k in range(1, run) for sgn in (1, -1)]
        count = 0
        for off in offsets:
            if count < run and put(kind, hxp + off):
                count += 1
    if beside:
        w = SIZES[beside][0]
        bx = (hi + w / 2 + 0.01) if gx < 0 else (lo - w / 2 - 0.01)
        put(beside, bx)
    for kind, _ in placed:
        thick = max(thick, SIZES[kind][1])
    cuts.append((lo, hi))
    cuts.sort()
    x = -EDGE
    for a, b in cuts:
        if block and b == hi and a == lo:
            thick = max(thick, fill_blocks(p, y, x, a, material, block, gap_on_right=True))
        elif block and x == hi:
            thick = max(thick, fill_blocks(p, y, x, a, material, block, gap_on_right=False))
        else:
            fill(p, y, x, a, material)
        x = max(x, b)
    if block and x == hi:
        thick = max(thick, fill_blocks(p, y, x, EDGE, material, block, gap_on_right=False))
    else:
        fill(p, y, x, EDGE, material)
    for kind, hxp in placed:
        p.lv.add_obstacle(kind, hxp, y)
    half = thick / 2
    p.route += [(gx, y - half - 0.7), (gx, y + half + 0.7)]
    return half


def patrol_band(p, y, speed, x_lo=-3.6, x_hi=3.6):
    """A saw sliding back and forth at y (no body: only the hand can touch it, so time the crossing)."""
    start = p.rng.uniform(x_lo, x_hi)
    saw = p.lv.add_obstacle("saw", start, y)
    a, b = (x_lo, y), (x_hi, y)
    if p.rng.random() < 0.5:
        a, b = b, a
    p.lv.add_mover(saw, a, b, speed)
    return 0.7


def solid_block(p, cx, y, count, kind):
    """count solids of a kind side by side, centred at cx, on the centre line y."""
    w = SIZES[kind][0]
    x0 = cx - count * w / 2 + w / 2
    for i in range(count):
        p.lv.add_solid(kind, x0 + i * w, y)


# ---- targets and tops ------------------------------------------------------------------------------------

def place_target(p, x, y, kind=None):
    kind = kind or p.pick(THEMES[p.theme]["targets"])
    p.lv.add_target(kind, x, y)
    p.target = (x, y)
    return kind


def target_spot(p, x_lo=-2.8, x_hi=2.8):
    return (round(p.rng.uniform(x_lo, x_hi), 2), round(p.rng.uniform(*TARGET_Y), 2))


def finish_route(p, approach=None):
    """Ends the hint just short of the target (the hint line runs on up to 0.4 past its last point)."""
    if approach:
        p.route.append(approach)
    (px, py), (tx, ty) = p.route[-1], p.target
    dx, dy = tx - px, ty - py
    dist = math.hypot(dx, dy)
    if dist > 0.9:
        p.route.append((tx - dx / dist * 0.6, ty - dy / dist * 0.6))
    p.lv.set_hint_path(simplify(p.route))


def simplify(points):
    """Drops points that lie on the line through their neighbours (fewer corners, same path)."""
    out = []
    for pt in points:
        if len(out) >= 2:
            (ax, ay), (bx, by) = out[-2], out[-1]
            cross = (bx - ax) * (pt[1] - ay) - (by - ay) * (pt[0] - ax)
            if abs(cross) < 1e-3:
                out[-1] = pt
                continue
        out.append(pt)
    return [(round(x, 2), round(y, 2)) for x, y in out]


def band_heights(count, rng):
    """Centre heights of count bands, bottom first, with room to travel between them."""
    if count == 1:
        return [round(rng.uniform(-1.6, 0.6), 2)]
    if count == 2:
        return [round(rng.uniform(-4.2, -3.4), 2), round(rng.uniform(0.0, 1.4), 2)]
    return [round(rng.uniform(-4.2, -4.0), 2), round(rng.uniform(-1.1, -0.9), 2), round(rng.uniform(1.9, 2.1), 2)]


def patrol_heights(rng):
    """A low wall, then a high one with a saw running below its gap."""
    return [round(rng.uniform(-4.2, -3.8), 2), round(rng.uniform(1.4, 1.8), 2)]


def hazard_run(p):
    """How many obstacles side by side where the straight drag crosses a wall: more as levels go on."""
    return min(3, 1 + int(p.d * 2.2 + p.rng.random() * 0.8))


def maybe_block(p):
    """Sometimes a wall's ends at its gap are blocks (crates, rocks, books) instead of planks."""
    return THEMES[p.theme]["block"] if p.d > 0.1 and p.rng.random() < 0.45 else None


def gap_width(p):
    # Wide and friendly early, never under 1.8 (the rule is 1.6; the bot keeps a margin).
    return round(max(1.8, 2.6 - 0.8 * p.d + p.rng.uniform(-0.1, 0.1)), 2)


def alternate_gaps(p, ys, width, keep=HAZARD_KEEP):
    """Gap centres for stacked walls: each off the straight line (far enough that a hazard set on that line
    does not reach the gap), alternating sides when stacked."""
    out = []
    prev = None
    for y in ys:
        xs = straight_x(p.target, y)
        if prev is None:
            gx = gap_x(p, y, width + keep, xs)
        else:
            side = -1 if prev > 0 else 1
            lo, hi = (-3.4, -1.0) if side < 0 else (1.0, 3.4)
            gx = gap_x(p, y, width + keep, xs, lo, hi)
        if gx is None:
            return None
        out.append(gx)
        prev = gx
    return out


# ---- families ------------------------------------------------------------------------------------------

def fam_wrap(p, intro=False):
    """Target behind solids: wrap the arm round them. Later: a cap over it (a slot open at the sides),
    then one side of the slot shut, so only one way round leads in."""
    d = p.d
    th = THEMES[p.theme]
    if not intro and d > 0.5 and p.rng.random() < 0.35:
        return wrap_pocket(p)
    count = 1 if intro else min(3, 1 + int(d * 3 + p.rng.random()))
    # Crates stack into a tidy block; outdoors a lone piece is a rock.
    block = "rock" if count == 1 and "rock" in th["solids"] else "crate"
    bw, bh = SIZES[block]
    w2 = count * bw / 2
    by = round(p.rng.uniform(0.4, 1.6), 2)
    cx = round(p.rng.uniform(-1.2, 1.2), 2)
    kind = p.pick(th["targets"])
    t_h = TARGETS[kind][1][1]
    top = by + bh / 2
    ty = top + 0.25 + t_h / 2
    place_target(p, cx + round(p.rng.uniform(-0.2, 0.2), 2), ty, kind)
    # Lower walls come first on the route.
    if not intro and d > 0.45:
        y = round(p.rng.uniform(-4.2, -3.4), 2)
        g = gap_width(p)
        gx = gap_x(p, y, g + HAZARD_KEEP, straight_x(p.target, y))
        if gx is None:
            raise Retry("no room for the low gap")
        wall_band(p, y, g, gx, th["wall"], **low_wall_hazards(p, y))
    solid_block(p, cx, by, count, block)
    # The hand comes round the side with more room.
    s = 1 if cx < 0 else -1
    side_x = cx + s * (w2 + 1.1)
    capped = not intro and d > 0.3 and p.rng.random() < 0.7
    if capped:
        slot = max(1.8, t_h + 0.6)
        p.lv.add_solid(th["wall"], cx, top + slot + 0.18, length=2 * w2 + 0.5)
        if d > 0.6 and p.rng.random() < 0.6:
            # The near side of the slot is shut: round the cap to the far side.
            p.lv.add_solid(th["wall"], cx - s * (w2 - 0.2), top + slot / 2, length=slot + 0.1, angle=90)
        p.route += [(side_x, by - 1.2), (side_x, ty)]
    else:
        p.route += [(side_x, by - 1.2), (side_x, by + 1.6)]
    finish_route(p)
    return kind


def low_wall_hazards(p, y):
    """Later on, a low wall under a puzzle also has hazards where the straight drag crosses it."""
    pool = THEMES[p.theme]["freeze"] + THEMES[p.theme]["back"]
    if p.d > 0.6 and pool and p.rng.random() < 0.6:
        return {"hazards": [(p.pick(pool), straight_x(p.target, y))], "run": hazard_run(p)}
    return {}


def wrap_pocket(p):
    """The target sits in a cup of crates open at the top: round the side, over the rim, down in."""
    th = THEMES[p.theme]
    cx = round(p.rng.uniform(-0.4, 0.4), 2)
    by = round(p.rng.uniform(0.4, 1.8), 2)
    kind = p.pick(th["targets"])
    t_h = TARGETS[kind][1][1]
    place_target(p, cx, by + 0.7 + 0.25 + t_h / 2, kind)
    if p.rng.random() < 0.7:
        y = round(p.rng.uniform(-4.2, -3.4), 2)
        g = gap_width(p)
        gx = gap_x(p, y, g + HAZARD_KEEP, straight_x(p.target, y))
        if gx is None:
            raise Retry("no room for the low gap")
        wall_band(p, y, g, gx, th["wall"], **low_wall_hazards(p, y))
    for x in (-0.7, 0.7):
        p.lv.add_solid("crate", cx + x, by)
    for x in (-2.1, 2.1):
        for dy in (0.0, 1.4):
            p.lv.add_solid("crate", cx + x, by + dy)
    s = p.side()
    rim = by + 2.1
    p.route += [(cx + s * 3.6, by - 1.2), (cx + s * 3.6, rim + 0.9), (cx, rim + 0.9)]
    finish_route(p)
    return kind


def fam_hazard_wall(p, pool, intro=False):
    """Walls whose straight crossing is a hazard; the way through is a gap elsewhere."""
    d = p.d
    th = THEMES[p.theme]
    place_target(p, *target_spot(p))
    if intro:
        # One obstacle on the straight line and nothing else: go round it.
        y = round(p.rng.uniform(-1.4, 0.2), 2)
        kind = p.pick(pool)
        xs = straight_x(p.target, y)
        p.lv.add_obstacle(kind, xs, y)
        w = SIZES[kind][0]
        s = 1 if xs < 0 else -1
        p.route += [(xs + s * (w / 2 + 1.2), y - 1.0), (xs + s * (w / 2 + 1.2), y + 1.2)]
        finish_route(p)
        return
    count = 1 if d < 0.35 else (2 if d < 0.8 or p.rng.random() < 0.5 else 3)
    ys = band_heights(count, p.rng)
    g = gap_width(p)
    gaps = alternate_gaps(p, ys, g)
    if gaps is None:
        raise Retry("no room for the gaps")
    for i, (y, gx) in enumerate(zip(ys, gaps)):
        kind = p.pick(pool)
        xs = straight_x(p.target, y)
        beside = None
        if d > 0.5 and p.rng.random() < 0.4:
            beside = p.pick(pool)
        wall_band(p, y, g, gx, th["wall"], hazards=[(kind, xs)], beside=beside, run=hazard_run(p))
    finish_route(p)


def fam_freeze(p, intro=False):
    pool = THEMES[p.theme]["freeze"]
    fam_hazard_wall(p, pool, intro)


def fam_sendback(p, intro=False):
    pool = THEMES[p.theme]["back"]
    fam_hazard_wall(p, pool, intro)


def fam_walls(p, intro=False):
    """Plain walls with gaps, stacked so the arm zigzags round their ends."""
    d = p.d
    th = THEMES[p.theme]
    place_target(p, *target_spot(p))
    count = 1 if intro or d < 0.25 else (2 if d < 0.7 or p.rng.random() < 0.5 else 3)
    ys = band_heights(count, p.rng)
    g = 2.8 if intro else gap_width(p)
    gaps = alternate_gaps(p, ys, g)
    if gaps is None:
        raise Retry("no room for the gaps")
    for y, gx in zip(ys, gaps):
        wall_band(p, y, g, gx, th["wall"], block=None if intro else maybe_block(p))
    finish_route(p)


def fam_patrol(p, intro=False):
    """A saw slides across the way: wait for it. Later it runs below a wall's gap, behind a low wall."""
    d = p.d
    th = THEMES[p.theme]
    speed = min(3.0, round(1.0 + 1.6 * d + p.rng.uniform(0, 0.3), 2))
    if intro:
        # A slow saw and a crate in front of the target, so the straight drag still has to go round.
        cx = round(p.rng.uniform(-1.0, 1.0), 2)
        by = round(p.rng.uniform(1.6, 2.2), 2)
        place_target(p, cx, by + 1.85)
        patrol_band(p, -2.4, 1.0)
        sx = cx + 1.8 if cx < 0 else cx - 1.8
        p.route.append((sx, -2.4))
        solid_block(p, cx, by, 1, "crate")
        p.route += [(sx, by), (sx, by + 1.6)]
        finish_route(p)
        return
    place_target(p, *target_spot(p))
    walls = 1 if d < 0.5 else 2
    ys = patrol_heights(p.rng) if walls == 2 else [round(p.rng.uniform(0.2, 1.4), 2)]
    g = gap_width(p)
    gaps = alternate_gaps(p, ys, g, keep=0.6)
    if gaps is None:
        raise Retry("no room for the gaps")
    for i, (y, gx) in enumerate(zip(ys, gaps)):
        if i == len(ys) - 1:
            # The saw runs 1.8 below the top wall, across its gap.
            py = y - 0.18 - 1.8 - 0.7
            patrol_band(p, py, speed, max(-3.6, gx - 2.6), min(3.6, gx + 2.6))
            p.route.append((gx, py - 1.2))
        wall_band(p, y, g, gx, th["wall"])
    finish_route(p)


def fam_moving_target(p, intro=False):
    """The target moves along the top (swims, rolls, rides a belt): get through, then time the grab."""
    d = p.d
    th = THEMES[p.theme]
    ty = round(p.rng.uniform(*TARGET_Y), 2)
    span = round(p.rng.uniform(2.4, 3.2), 2)
    belt = not intro and p.theme == "kitchen" and p.rng.random() < 0.6
    kind = p.pick(th["targets"])
    x0 = round(p.rng.uniform(-span, span), 2)
    place_target(p, x0, ty, kind)
    speed = round(0.8 + 1.0 * d + p.rng.uniform(0, 0.2), 2)
    if belt:
        left = p.rng.random() < 0.5
        a, b = ((span, ty), (-span, ty)) if left else ((-span, ty), (span, ty))
        p.lv.add_belt(ty - 0.7, -span - 0.8, span + 0.8, speed=speed, leftward=left)
        p.lv.add_mover("Target", a, b, speed, loop=False)
    else:
        a, b = (-span, ty), (span, ty)
        if p.rng.random() < 0.5:
            a, b = b, a
        p.lv.add_mover("Target", a, b, speed, loop=True, flip=kind == "fish")
    count = 1 if intro or d < 0.5 else 2
    ys = band_heights(count, p.rng)
    g = 2.8 if intro else gap_width(p)
    gaps = alternate_gaps(p, ys, g)
    if gaps is None:
        raise Retry("no room for the gaps")
    pool = th["freeze"] + th["back"]
    for y, gx in zip(ys, gaps):
        hazards = []
        if not intro and d > 0.3 and p.rng.random() < 0.6:
            hazards = [(p.pick(pool), straight_x(p.target, y))]
        wall_band(p, y, g, gx, th["wall"], hazards=hazards)
    # The hint ends under the middle of the target's run.
    p.target = (0.0, ty)
    finish_route(p, (p.route[-1][0], ty - 1.4))
    p.target = (x0, ty)


def fam_guarded(p, intro=False):
    """A shark (or a heavy saw) sweeps a band and catches the arm too. Walls below and above the band
    leave a way up only beside its sweep, and their ends hold the arm out of it."""
    d = p.d
    th = THEMES[p.theme]
    shark = p.theme == "beach"
    yw = round(p.rng.uniform(-0.8, 0.4), 2)
    reach = round(1.5 + 0.5 * min(1.0, d * 2) + p.rng.uniform(-0.1, 0.1), 2)
    edge = reach + (0.65 if shark else 0.7)          # the sweep is x in +-edge
    s = p.side()
    kind = p.pick(th["targets"])
    t_h = TARGETS[kind][1][1]
    ty = round(min(5.0, yw + 1.76 + 1.7 + t_h / 2 + p.rng.uniform(0, 0.4)), 2)
    tx = round(p.rng.uniform(-1.5, 1.5), 2)
    place_target(p, tx, ty, kind)
    if not intro and d > 0.55 and p.rng.random() < 0.5:
        # The target swims too: time the grab above the band.
        p.lv.add_mover("Target", (-2.6, ty), (2.6, ty), round(0.8 + d, 2), loop=True, flip=kind == "fish")
    g = 2.4 if intro else max(1.8, round(2.4 - 0.6 * d, 2))
    gx = s * round(edge + 0.4 + g / 2, 2)
    # An optional low wall first (its gap anywhere off the straight line), then the channel.
    if not intro and d > 0.4:
        y = round(p.rng.uniform(-4.4, -4.0), 2)
        hazards = []
        pool = th["freeze"] + th["back"]
        if pool and p.rng.random() < 0.6:
            hazards = [(p.pick(pool), straight_x(p.target, y))]
        lx = gap_x(p, y, gap_width(p) + HAZARD_KEEP, straight_x(p.target, y))
        if lx is None:
            raise Retry("no room for the low gap")
        wall_band(p, y, gap_width(p), lx, th["wall"], hazards=hazards)
    if shark:
        p.lv.add_water(yw, 1.6)
        hz = p.lv.add_obstacle("shark", 0.0, yw, catches_arm=True)
    else:
        hz = p.lv.add_obstacle("saw", 0.0, yw, catches_arm=True)
    speed = round(1.5 + 1.2 * d, 2)
    p.lv.add_mover(hz, (-reach, yw), (reach, yw), min(speed, 3.0), flip=shark)
    wall_band(p, yw - 1.5, g, gx, th["wall"])
    wall_band(p, yw + 1.5, g, gx, th["wall"])
    finish_route(p)


def fam_combo(p, intro=False):
    """Two or three different bands stacked: walls, hazard crossings, a patrolling saw."""
    d = p.d
    th = THEMES[p.theme]
    pool = th["freeze"] + th["back"]
    moving = d > 0.55 and p.rng.random() < 0.35
    place_target(p, *target_spot(p))
    if d > 0.8 and p.rng.random() < 0.4:
        kinds = p.pick([["hazard", "wall", "hazard"], ["wall", "hazard", "hazard"], ["hazard", "hazard", "wall"]])
        ys = band_heights(3, p.rng)
    else:
        kinds = p.pick([["hazard", "wall"], ["wall", "hazard"], ["hazard", "patrol"], ["wall", "patrol"],
                        ["hazard", "hazard"]])
        ys = patrol_heights(p.rng) if kinds[-1] == "patrol" else band_heights(2, p.rng)
    g = gap_width(p)
    gaps = alternate_gaps(p, ys, g)
    if gaps is None:
        raise Retry("no room for the gaps")
    for kind, y, gx in zip(kinds, ys, gaps):
        if kind == "patrol":
            # The saw runs 1.8 below this wall, across its gap.
            py = y - 0.18 - 1.8 - 0.7
            patrol_band(p, py, min(3.0, round(1.2 + 1.4 * d, 2)), max(-3.6, gx - 2.6), min(3.6, gx + 2.6))
            p.route.append((gx, py - 1.2))
            wall_band(p, y, g, gx, th["wall"])
        elif kind == "hazard":
            beside = p.pick(pool) if d > 0.6 and p.rng.random() < 0.5 else None
            wall_band(p, y, g, gx, th["wall"], hazards=[(p.pick(pool), straight_x(p.target, y))], beside=beside,
                      run=hazard_run(p))
        else:
            wall_band(p, y, g, gx, th["wall"], block=maybe_block(p))
    if moving:
        tx, ty = p.target
        p.lv.add_mover("Target", (-2.6, ty), (2.6, ty), round(0.8 + 0.8 * d, 2), loop=True)
        p.target = (0.0, ty)
        finish_route(p, (p.route[-1][0], ty - 1.4))
        p.target = (tx, ty)
    else:
        finish_route(p)


class Retry(Exception):
    """The layout drawn does not fit: draw again from the same random stream."""


# family: (builder, themes it can use, first level)
FAMILIES = {
    "wrap": (fam_wrap, ["kitchen", "living_room", "garden", "city_street"], 31),
    "freeze": (fam_freeze, ["kitchen", "garden", "jungle", "living_room", "beach", "city_street"], 32),
    "walls": (fam_walls, ["kitchen", "living_room", "garden", "city_street", "jungle"], 33),
    "sendback": (fam_sendback, ["jungle", "garden", "city_street"], 34),
    "patrol": (fam_patrol, ["city_street", "kitchen", "living_room"], 35),
    "moving": (fam_moving_target, ["beach", "kitchen", "garden", "living_room"], 37),
    "guarded": (fam_guarded, ["beach", "city_street", "beach"], 39),
    "combo": (fam_combo, ["kitchen", "garden", "jungle", "city_street", "living_room"], 44),
}
# After the introductions the families take turns in this order; neighbours always differ, and combos
# come more often as the levels go on.
CYCLE = ["wrap", "freeze", "walls", "combo", "sendback", "patrol", "moving", "combo", "guarded", "freeze",
         "wrap", "combo", "walls", "sendback", "combo", "patrol", "freeze", "moving", "combo", "guarded"]
INTROS = {31: "wrap", 32: "freeze", 33: "walls", 34: "sendback", 35: "patrol", 36: "wrap", 37: "moving",
          38: "freeze", 39: "guarded", 40: "walls", 41: "sendback", 42: "patrol", 43: "moving", 44: "combo"}


def family_of(number):
    if number in INTROS:
        return INTROS[number]
    return CYCLE[(number - 45) % len(CYCLE)]


def is_intro(number):
    fam = family_of(number)
    return FAMILIES[fam][2] == number


def build(number, rng):
    if not FIRST <= number <= LAST:
        raise ValueError(f"Mode0 generates levels {FIRST}-{LAST}, not {number}")
    fam = family_of(number)
    builder, themes, first = FAMILIES[fam]
    intro = number == first
    last_problem = None
    for _ in range(200):
        theme = themes[rng.randrange(len(themes))]
        if fam in ("freeze", "sendback") and not THEMES[theme]["freeze" if fam == "freeze" else "back"]:
            continue
        p = Plan(number, rng, theme)
        try:
            builder(p, intro)
        except Retry as e:
            last_problem = str(e)
            continue
        problems = p.lv.problems()
        things = [sh for sh in p.lv.shapes if sh.role != "target"]
        if len(things) > MAX_THINGS:
            problems.append(f"{len(things)} things in the field")
        low = [sh.name for sh in things if sh.bounds()[1] < HEAD_Y]
        if low:
            problems.append(f"{low[0]} is down on the hero's head")
        if problems:
            last_problem = problems[0]
            continue
        if intro:
            p.lv.set_tutorial(p.lv.hint_points)
            p.lv.set_no_hint()
        return p.lv
    raise RuntimeError(f"Mode0 level {number} ({fam}): no layout fits ({last_problem})")
