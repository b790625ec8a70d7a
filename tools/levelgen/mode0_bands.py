"""ZAVUZ ARAD levels: the pieces mode0.py builds its puzzles from. Themes and sizes, the plan of one
level (its Level, the route for the hint, the difficulty), and the bands: walls with a gap, hazards set
into them, patrolling saws, blocks of crates; the target and the end of the route.
"""

import math

import level
from level import Level

FIRST, LAST = 31, 275
HAND = (-0.558, -7.345)
EDGE = 5.6          # walls of planks and logs run just past the screen edge, so nothing slips round them
TARGET_Y = (4.0, 5.0)
MAX_THINGS = 12     # colliders besides the target: a wall's planks count one each
HEAD_Y = -4.6       # the hero's hair reaches up to about -5: nothing is set lower than this

# The win screen's line per level: EndGame/Level<N> (the vocabularies hold the translations).
WIN_LINES = [
    "Nailed it!", "Smooth move!", "Got it!", "What a reach!", "Easy peasy!", "Nice one!",
    "Stretch-tacular!", "Right on target!", "Sneaky and smart!", "Too easy!", "You did it!", "Bullseye!",
]

THEMES = {
    "kitchen": {"block": "crate", "wall": "plank", "solids": ["crate"], "freeze": ["fire"], "back": [],
                "targets": ["cake", "cup", "apple", "banana", "watermelon"]},
    "living_room": {"block": "book", "wall": "plank", "solids": ["crate"], "freeze": ["dog", "fire"], "back": [],
                    "targets": ["ball", "phone", "gift", "cup", "book"]},
    "garden": {"block": "rock", "wall": "log", "solids": ["rock", "crate"], "freeze": ["spikes", "cactus", "fire"],
               "back": ["snake"], "targets": ["apple", "ball", "watermelon", "bone"]},
    "jungle": {"block": "rock", "wall": "log", "solids": ["rock"], "freeze": ["spikes", "cactus"], "back": ["snake"],
               "targets": ["banana", "apple", "watermelon"]},
    "city_street": {"block": "crate", "wall": "plank", "solids": ["crate"], "freeze": ["spikes"], "back": ["fence"],
                    "targets": ["key", "phone", "coin", "gift"]},
    "beach": {"block": "rock", "wall": "log", "solids": ["rock"], "freeze": ["fire", "spikes"], "back": [],
              "targets": ["fish", "ball", "watermelon"]},
}

# What a theme sets in the way besides its walls. Islands stand on the straight drag between the walls, so
# the arm must wrap round them; ends are the pieces a wall stops with at its gap.
ISLANDS = {
    "kitchen": [["crate", "crate"], ["table"], ["chair"], ["chair", "crate"], ["crate"], ["pegs"]],
    "living_room": [["table"], ["chair", "lamp"], ["plant"], ["book", "book"], ["lamp", "chair"], ["pegs"]],
    "garden": [["rock"], ["plant"], ["rock", "rock"], ["plant", "crate"], ["pegs"]],
    "jungle": [["rock"], ["plant"], ["rock", "plant"], ["rock", "rock"], ["pegs"]],
    "city_street": [["crate"], ["crate", "crate"], ["crate", "crate", "crate"], ["pegs"]],
    "beach": [["rock"], ["rock", "rock"], ["pegs"]],
}
# A cup round the target: the piece it sits on and the stack guarding one side (open at the top and the
# other side, so the hand comes up beside it and reaches in).
CUPS = {
    "kitchen": [("table", ["chair"]), ("crate", ["crate", "crate"]), ("table", ["crate", "crate"])],
    "living_room": [("table", ["lamp"]), ("table", ["chair"]), ("book", ["plant"]), ("book", ["book", "book"])],
    "garden": [("rock", ["plant"]), ("rock", ["rock", "rock"]), ("crate", ["crate", "crate"])],
    "jungle": [("rock", ["plant"]), ("rock", ["rock", "rock"])],
    "city_street": [("crate", ["crate", "crate"])],
    "beach": [("rock", ["rock", "rock"])],
}
ENDS = {
    "kitchen": ["crate", "chair"], "living_room": ["book", "chair", "lamp", "plant"], "garden": ["rock", "plant"],
    "jungle": ["rock", "plant"], "city_street": ["crate"], "beach": ["rock"],
}

# Collider sizes (w, h) the layout needs; they match level.py's tables.
SIZES = {"crate": (1.4, 1.4), "rock": (1.5, 1.0), "chair": (1.2, 1.7), "plant": (1.0, 1.5), "lamp": (0.9, 1.7),
         "book": (1.3, 1.0), "table": (2.4, 0.6), "peg": (0.7, 0.7), "fire": (1.0, 1.3), "spikes": (2.0, 0.8), "cactus": (1.1, 1.6), "dog": (2.0, 1.2),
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
        self.tail = []      # the route's last corners before the target (round a cup)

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
    if bh > 1.4:
        most = 1    # a tall piece (chair, lamp, plant) stands alone at the gap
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
        if x1 > lo + 1e-6 and x0 < hi - 1e-6:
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
        bx = (hi + w / 2) if gx < 0 else (lo - w / 2)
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


def patrol_band(p, y, speed, x_lo=-3.6, x_hi=3.6, saws=1):
    """Saws sliding back and forth at y: time the crossing (the arm then lies across their track until
    the walk home, so it is a race).
    A second saw starts at the far end going the other way: they pass each other mid-run."""
    start = p.rng.uniform(x_lo, x_hi)
    a, b = (x_lo, y), (x_hi, y)
    if p.rng.random() < 0.5:
        a, b = b, a
    saw = p.lv.add_obstacle("saw", start, y)
    p.lv.add_mover(saw, a, b, speed)
    if saws > 1:
        saw2 = p.lv.add_obstacle("saw", b[0], y)
        p.lv.add_mover(saw2, b, a, speed)
    return 0.7


def mid_saw(p, y0, y1, speed):
    """A saw patrolling the open space between the bands at y0 and y1, when there is room for it (late
    levels: time the crossing between two walls). Returns whether one was set."""
    still = [s for s in p.lv.shapes if s.role != "target" and not s.sweep and y0 - 1.0 <= s.y <= y1 + 1.0]
    mid = (y0 + y1) / 2
    lower = max((s.bounds()[3] for s in still if s.y < mid), default=y0)
    upper = min((s.bounds()[1] for s in still if s.y > mid), default=y1)
    if upper - lower < 2.0:
        return False
    patrol_band(p, round((lower + upper) / 2, 2), min(3.0, speed))
    return True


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


def cup_target(p):
    """The target high up in a cup of props: one under it, a stack on one side. The straight drag meets
    the piece underneath; the way in is up the open side. The walls below must stay under y 0.6."""
    base, stack = p.pick(CUPS[p.theme])
    kind = p.pick(THEMES[p.theme]["targets"])
    t_h = level.TARGETS[kind][1][1]
    tx = round(p.rng.uniform(-2.0, 2.0), 2)
    ty = round(p.rng.uniform(5.2, 5.7), 2)
    place_target(p, tx, ty, kind)
    bw, bh = SIZES[base]
    floor = ty - t_h / 2 - 0.3 - bh
    p.lv.add_solid(base, tx, round(floor + bh / 2, 2))
    s = 1 if tx < 0 else -1           # the open side faces the middle of the screen
    sw = max(SIZES[k][0] for k in stack)
    # The stack keeps clear of a target wider than the piece it sits on.
    sx = tx - s * (max(bw / 2, level.TARGETS[kind][1][0] / 2 + 0.3) + sw / 2)
    # A table's top is its collider, its legs reach down to the floor the stack stands on.
    y = y0 = floor + bh / 2 - 0.75 if base == "table" else floor
    for k in stack:
        h = SIZES[k][1]
        p.lv.add_solid(k, round(sx, 2), round(y + h / 2, 2))
        y += h
    ax = round(tx + s * (bw / 2 + 1.0), 2)
    p.tail = [(ax, round(min(floor, y0) - 0.6, 2)), (ax, ty)]
    return kind


def finish_route(p, approach=None):
    """Ends the hint just short of the target (the hint line runs on up to 0.4 past its last point)."""
    p.route += p.tail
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


def band_heights(count, rng, low_top=False):
    """Centre heights of count bands, bottom first, with room to travel between them (low_top: the top one
    stays low, under a cup)."""
    if count == 1:
        return [round(rng.uniform(-1.6, 0.6), 2)]
    if count == 2:
        return [round(rng.uniform(-3.8, -3.2), 2), round(rng.uniform(0.0, 0.6) if low_top else rng.uniform(0.4, 1.6), 2)]
    return [round(rng.uniform(-3.8, -3.6), 2), round(rng.uniform(-0.8, -0.6), 2), round(rng.uniform(2.1, 2.3), 2)]


def patrol_heights(rng):
    """A low wall, then a high one with a saw running below its gap."""
    return [round(rng.uniform(-3.8, -3.4), 2), round(rng.uniform(1.8, 2.2), 2)]


def hazard_run(p):
    """How many obstacles side by side where the straight drag crosses a wall: more as levels go on."""
    return min(3, 1 + int(p.d * 2.2 + p.rng.random() * 0.8))


def maybe_block(p):
    """Sometimes a wall's ends at its gap are blocks (crates, rocks, books, a chair, a plant) instead of
    planks; later more often, and more of the theme's props."""
    if p.d <= 0.1 or p.rng.random() >= 0.35 + 0.3 * p.d:
        return None
    if p.d < 0.3:
        return THEMES[p.theme]["block"]
    return p.pick(ENDS[p.theme])


def island_band(p, y, toward_x=None):
    """Props standing on the straight drag at height y (bottoms level): the arm wraps round them, on the
    side of toward_x when given. A row of pegs instead leaves two narrow ways between them.
    Returns the island's half height."""
    pieces = p.pick(ISLANDS[p.theme])
    xs = straight_x(p.target, y)
    if pieces == ["pegs"]:
        # Three pegs, the middle one on the straight line; the palm slips between two of them.
        step = round(0.7 + max(1.7, gap_width(p) - 0.3), 2)
        cx = max(-4.1 + step, min(4.1 - step, xs))
        if abs(cx - xs) > 0.3:
            raise Retry("no room for the pegs")
        for k in (-1, 0, 1):
            p.lv.add_solid("peg", round(cx + k * step, 2), y)
        s = 1 if (toward_x if toward_x is not None else -cx) > cx else -1
        gx = cx + s * step / 2
        p.route += [(gx, y - 1.0), (gx, y + 1.0)]
        return 0.35
    width = sum(SIZES[k][0] for k in pieces)
    tall = max(SIZES[k][1] for k in pieces)
    # The straight line crosses the island well inside its ends.
    cx = round(xs + p.rng.uniform(-0.25, 0.25) * max(0.0, width - 0.8), 2)
    x0 = cx - width / 2
    base = y - tall / 2
    for k in pieces:
        w, h = SIZES[k]
        p.lv.add_solid(k, round(x0 + w / 2, 2), round(base + h / 2, 2))
        x0 += w
    s = 1 if (toward_x if toward_x is not None else -cx) > cx else -1
    sx = cx + s * (width / 2 + 1.1)
    if abs(sx) > 4.2:
        s = -s
        sx = cx + s * (width / 2 + 1.1)
        if abs(sx) > 4.2:
            raise Retry("no way round the island")
    p.route += [(round(sx, 2), round(base - 0.65, 2)), (round(sx, 2), round(base + tall + 0.65, 2))]
    return tall / 2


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


class Retry(Exception):
    """The layout drawn does not fit: draw again from the same random stream."""
