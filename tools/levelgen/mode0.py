"""ZAVUZ ARAD levels 31-275: puzzles built from horizontal bands between the hand and the target.

A band is a row across the screen the hand must get through: a wall with a gap, a wall whose straight
crossing is a hazard, a patrolling saw, water with a shark. Each family stacks one to three of them and
puts the target on top (in the open, behind solids, or moving). Gaps are never on the straight line from
the hand to the target, so the straight drag gets stuck on a solid or touches an obstacle.
"""

import math

import level
from level import TARGETS
from mode0_bands import (FIRST, HAND, HAZARD_KEEP, HEAD_Y, LAST, MAX_THINGS, SIZES, TARGET_Y, THEMES, WIN_LINES,
                         Plan, Retry, alternate_gaps, band_heights, cup_target, finish_route, gap_width, gap_x,
                         hazard_run, island_band, maybe_block, mid_saw, patrol_band, patrol_heights, place_target, solid_block,
                         straight_x, target_spot, wall_band, win_line)

__all__ = ["FIRST", "LAST", "HAND", "WIN_LINES", "FAMILIES", "build", "family_of", "win_line"]


# ---- families ------------------------------------------------------------------------------------------


def low_wall(p, th):
    """A wall low on the route, its gap off the straight drag to the target."""
    y = round(p.rng.uniform(-3.8, -3.2), 2)
    g = gap_width(p)
    gx = gap_x(p, y, g + HAZARD_KEEP, straight_x(p.target, y))
    if gx is None:
        raise Retry("no room for the low gap")
    wall_band(p, y, g, gx, th["wall"], **low_wall_hazards(p, y))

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
    low = not intro and d > 0.45
    if low:
        low_wall(p, th)
    solid_block(p, cx, by, count, block)
    if low and d > 0.55 and p.rng.random() < d:
        # A saw patrols between the low wall and the block.
        mid_saw(p, -3.5, by, round(1.2 + 1.4 * d, 2))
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
        low_wall(p, th)
    for x in (-0.7, 0.7):
        p.lv.add_solid("crate", cx + x, by)
    for x in (-2.1, 2.1):
        for dy in (0.0, 1.4):
            p.lv.add_solid("crate", cx + x, by + dy)
    if p.rng.random() < 0.5:
        mid_saw(p, -3.5, by, round(1.2 + 1.4 * p.d, 2))
    s = p.side()
    rim = by + 2.1
    p.route += [(cx + s * 3.6, by - 1.2), (cx + s * 3.6, rim + 0.9), (cx, rim + 0.9)]
    finish_route(p)
    return kind


def fam_hazard_wall(p, pool, intro=False):
    """Walls whose straight crossing is a hazard; the way through is a gap elsewhere."""
    d = p.d
    th = THEMES[p.theme]
    if intro:
        place_target(p, *target_spot(p))
        # One obstacle on the straight line and nothing else: go round it.
        y = round(p.rng.uniform(-1.4, 0.2), 2)
        kind = p.pick(pool)
        xs = straight_x(p.target, y)
        p.lv.add_obstacle(kind, xs, y)
        w = SIZES[kind][0]
        s = 1 if xs < 0 else -1
        # Beside it on the way round, a prop the arm wraps: obstacles catch the arm too.
        post = th["block"]
        pw = level.SOLIDS[post][2][1]
        p.lv.add_solid(post, xs + s * (w / 2 + pw / 2 + 0.05), y)
        out = w / 2 + pw + 1.2
        p.route += [(xs + s * out, y - 1.0), (xs + s * out, y + 1.2)]
        finish_route(p)
        return
    count = 1 if d < 0.3 else (2 if d < 0.6 or p.rng.random() < 0.3 else 3)
    cup = count == 2 and d > 0.45 and p.rng.random() < 0.4
    if cup:
        cup_target(p)
    else:
        place_target(p, *target_spot(p))
    ys = band_heights(count, p.rng, low_top=cup)
    g = gap_width(p)
    gaps = alternate_gaps(p, ys, g)
    if gaps is None:
        raise Retry("no room for the gaps")
    # Late, one band of three is an island of props standing where the straight drag goes.
    island = p.rng.randrange(3) if count == 3 and p.rng.random() < 0.4 else -1
    for i, (y, gx) in enumerate(zip(ys, gaps)):
        if i == island:
            island_band(p, y, gaps[i + 1] if i + 1 < len(gaps) else None)
            continue
        kind = p.pick(pool)
        xs = straight_x(p.target, y)
        beside = None
        if d > 0.5 and p.rng.random() < 0.4:
            beside = p.pick(pool)
        wall_band(p, y, g, gx, th["wall"], hazards=[(kind, xs)], beside=beside, run=hazard_run(p))
    if count == 2 and d > 0.7 and p.rng.random() < d - 0.2:
        mid_saw(p, ys[0], ys[1], round(1.2 + 1.4 * d, 2))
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
    count = 1 if intro or d < 0.2 else (2 if d < 0.5 or p.rng.random() < 0.25 else 3)
    cup = count == 2 and d > 0.4 and p.rng.random() < 0.45
    if cup:
        cup_target(p)
    else:
        place_target(p, *target_spot(p))
    ys = band_heights(count, p.rng, low_top=cup)
    g = 2.8 if intro else gap_width(p)
    gaps = alternate_gaps(p, ys, g, keep=0.6)
    if gaps is None:
        raise Retry("no room for the gaps")
    # Later, one gap has a hazard standing right beside it: a tight pass.
    tight = p.rng.randrange(count) if d > 0.6 and p.rng.random() < 0.6 else -1
    pool = th["freeze"] + th["back"]
    # Later, the middle of three walls is often an island of props to wrap round instead.
    island = 1 if count == 3 and p.rng.random() < 0.5 else -1
    for i, (y, gx) in enumerate(zip(ys, gaps)):
        if i == island:
            island_band(p, y, gaps[i + 1])
            continue
        beside = p.pick(pool) if i == tight else None
        wall_band(p, y, g, gx, th["wall"], block=None if intro else maybe_block(p), beside=beside)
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
            saws = 2 if d > 0.6 and p.rng.random() < 0.6 else 1
            patrol_band(p, py, speed, max(-3.6, gx - 2.6), min(3.6, gx + 2.6), saws=saws)
            p.route.append((gx, py - 1.2))
            pool = th["freeze"] + th["back"]
            if d > 0.6 and pool and p.rng.random() < 0.6:
                # Late, the top wall's straight crossing is a hazard too.
                wall_band(p, y, g, gx, th["wall"], hazards=[(p.pick(pool), straight_x(p.target, y))],
                          run=hazard_run(p))
                continue
        elif d > 0.55 and p.rng.random() < 0.5:
            # The low band is an island to wrap round before the saw.
            island_band(p, y, gaps[i + 1])
            continue
        wall_band(p, y, g, gx, th["wall"], block=maybe_block(p))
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
    # Late, the lower band is an island of props to wrap round first.
    island = 0 if count == 2 and d > 0.65 and p.rng.random() < 0.5 else -1
    # Wherever the target is on its run, one wall's gap is off the straight drag to it.
    if not any(all(abs(gx - straight_x((tx, ty), y)) >= g / 2 + 0.6 for tx in (-span, 0.0, span))
               for i, (y, gx) in enumerate(zip(ys, gaps)) if i != island):
        raise Retry("a straight line to the moving target through every gap")
    pool = th["freeze"] + th["back"]
    for i, (y, gx) in enumerate(zip(ys, gaps)):
        if i == island:
            island_band(p, y, gaps[i + 1])
            continue
        hazards = []
        if not intro and d > 0.3 and p.rng.random() < 0.6:
            hazards = [(p.pick(pool), straight_x(p.target, y))]
        wall_band(p, y, g, gx, th["wall"], hazards=hazards, run=hazard_run(p) if d > 0.6 else 1)
    if island < 0 and count == 2 and d > 0.7 and p.rng.random() < 0.5:
        # Late, a saw patrols between the walls as well: two things to time.
        mid_saw(p, ys[0], ys[1], round(1.0 + 1.2 * d, 2))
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
    yw = round(p.rng.uniform(-0.4, 0.5), 2)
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
        y = round(p.rng.uniform(-3.9, -3.8), 2)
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
        hz = p.lv.add_obstacle("shark", 0.0, yw)
    else:
        hz = p.lv.add_obstacle("saw", 0.0, yw)
    speed = round(1.5 + 1.2 * d, 2)
    p.lv.add_mover(hz, (-reach, yw), (reach, yw), min(speed, 3.0), flip=shark)
    wall_band(p, yw - 1.5, g, gx, th["wall"])
    top_hazards = []
    if not intro and d > 0.6 and th["freeze"] and p.rng.random() < 0.5:
        # Late, the wall above the band also has a hazard where the straight drag crosses it.
        top_hazards = [(p.pick(th["freeze"]), straight_x(p.target, yw + 1.5))]
    wall_band(p, yw + 1.5, g, gx, th["wall"], hazards=top_hazards)
    finish_route(p)


def fam_combo(p, intro=False):
    """Two or three different bands stacked: walls, hazard crossings, a patrolling saw."""
    d = p.d
    th = THEMES[p.theme]
    pool = th["freeze"] + th["back"]
    moving = d > 0.55 and p.rng.random() < 0.35
    cup = not moving and d > 0.45 and p.rng.random() < 0.35
    if not cup:
        place_target(p, *target_spot(p))
    # Three bands come in from the middle of the range and are the rule at the end.
    if not cup and d > 0.4 and p.rng.random() < min(0.85, (d - 0.25) * 1.3):
        kinds = p.pick([["hazard", "wall", "hazard"], ["wall", "hazard", "hazard"], ["hazard", "hazard", "wall"],
                        ["hazard", "island", "wall"], ["wall", "island", "hazard"], ["island", "hazard", "wall"],
                        ["hazard", "island", "hazard"]])
        ys = band_heights(3, p.rng)
    else:
        kinds = p.pick([["hazard", "wall"], ["wall", "hazard"], ["hazard", "hazard"]] + (
            [] if cup else [["hazard", "patrol"], ["wall", "patrol"]]) + (
            [["island", "patrol"], ["island", "hazard"], ["wall", "island"]] if d > 0.25 and not cup else []))
        ys = patrol_heights(p.rng) if kinds[-1] == "patrol" else band_heights(2, p.rng, low_top=cup)
        if cup:
            cup_target(p)
    g = gap_width(p)
    gaps = alternate_gaps(p, ys, g)
    if gaps is None:
        raise Retry("no room for the gaps")
    for i, (kind, y, gx) in enumerate(zip(kinds, ys, gaps)):
        if kind == "island":
            # Round the island on the side of the next gap.
            island_band(p, y, gaps[i + 1] if i + 1 < len(gaps) else None)
        elif kind == "patrol":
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
    if len(ys) == 2 and "patrol" not in kinds and d > 0.6 and p.rng.random() < min(0.9, d):
        # Late, a saw also patrols between the two bands.
        mid_saw(p, ys[0], ys[1], round(1.2 + 1.4 * d, 2))
    if moving:
        tx, ty = p.target
        p.lv.add_mover("Target", (-2.6, ty), (2.6, ty), round(0.8 + 0.8 * d, 2), loop=True)
        p.target = (0.0, ty)
        finish_route(p, (p.route[-1][0], ty - 1.4))
        p.target = (tx, ty)
    else:
        finish_route(p)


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


def route_problems(points, things):
    """The hint must keep a palm's width from everything that stands still."""
    still = [sh for sh in things if not sh.sweep and not sh.sweep_disc]
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        seg = level.Shape("probe", "line", "line", (ax + bx) / 2, (ay + by) / 2, hw=math.dist((ax, ay), (bx, by)) / 2,
                          hh=0.001, angle=math.degrees(math.atan2(by - ay, bx - ax)))
        near = [sh.name for sh in still if level.shape_distance(seg, sh) < 0.5]
        if near:
            return [f"the hint runs past {near[0]}"]
    return []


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
        problems += route_problems(p.lv.hint_points, things)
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
