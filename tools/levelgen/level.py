"""Builder for one level template: the skeleton every level shares, plus the props the hand meets.

Every add_* call also records the collider's shape in world units (Level.shapes), so a generator can
check its gaps and margins before writing, and the tests can check what the generator promises.
Output is deterministic: objects keep the order they were added in, numbers are rounded to 3 places.
"""

import json
import math

# The play field: world x in +-5.4, y in +-9.6; the HUD covers the top ~1.8 and the bottom ~0.8 units.
PLAY_X = 5.4 - 0.6
PLAY_Y_MIN = -8.4
PLAY_Y_MAX = 7.4
# A gap the hand must pass is at least this wide; anything narrower than CLOSED_GAP is a wall to it.
MIN_GAP = 1.6
CLOSED_GAP = 0.5

# Things the arm wraps round: sprite, picture size, collider ("box", w, h) / ("circle", r).
SOLIDS = {
    "crate": ("sprites/props/crate.svg", (1.4, 1.4), ("box", 1.4, 1.4)),
    "rock": ("sprites/props/rock.svg", (1.6, 1.2), ("box", 1.5, 1.0)),
    "chair": ("sprites/props/chair.svg", (1.3, 1.8), ("box", 1.2, 1.7)),
    "table": ("sprites/props/table.svg", (2.6, 1.6), ("box", 2.4, 0.6)),
    "plant": ("sprites/props/plant.svg", (1.2, 1.7), ("box", 1.0, 1.5)),
    "lamp": ("sprites/props/lamp.svg", (1.1, 1.8), ("box", 0.9, 1.7)),
    "book": ("sprites/props/book.svg", (1.4, 1.1), ("box", 1.3, 1.0)),
    "peg": ("sprites/props/peg.svg", (0.7, 0.7), ("circle", 0.35)),
    # Sliced along x: the length is chosen per use.
    "plank": ("sprites/props/plank.svg", None, ("box", None, 0.36)),
    "log": ("sprites/props/log.svg", None, ("box", None, 0.52)),
}
SLICED = {"plank": (0.48, [24, 0, 24, 0]), "log": (0.64, [30, 0, 58, 0])}

# Obstacles: sprite, collider a little smaller than the picture, whether a touch sends the hand back.
OBSTACLES = {
    "fire": ("sprites/props/fire.svg", ("box", 1.0, 1.3), False),
    "spikes": ("sprites/props/spikes.svg", ("box", 2.0, 0.8), False),
    "cactus": ("sprites/props/cactus.svg", ("box", 1.1, 1.6), False),
    "dog": ("sprites/props/dog_sleep.svg", ("box", 2.0, 1.2), False),
    "snake": ("sprites/props/snake.svg", ("box", 1.6, 1.4), True),
    "fence": ("sprites/props/electric_fence.svg", ("box", 2.1, 1.2), True),
    "saw": ("sprites/props/saw.svg", ("circle", 0.7), True),
    "shark": ("sprites/props/shark_fin.svg", ("box", 1.3, 1.0), True),
}

# Targets: sprite and a trigger a little larger than the picture. The key is the goal line's <thing>.
TARGETS = {
    "apple": ("sprites/props/apple.svg", (1.2, 1.26)),
    "ball": ("sprites/props/ball.svg", (1.2, 1.2)),
    "banana": ("sprites/props/banana.svg", (1.6, 1.1)),
    "bone": ("sprites/props/bone.svg", (1.5, 0.8)),
    "book": ("sprites/props/book.svg", (1.5, 1.2)),
    "cake": ("sprites/props/cake.svg", (1.7, 1.6)),
    "coin": ("sprites/props/coin.svg", (1.0, 1.0)),
    "cup": ("sprites/props/cup.svg", (1.3, 1.2)),
    "fish": ("sprites/props/fish.svg", (1.5, 1.0)),
    "gift": ("sprites/props/gift.svg", (1.4, 1.4)),
    "key": ("sprites/props/key.svg", (1.5, 0.8)),
    "phone": ("sprites/props/phone.svg", (1.0, 1.6)),
    "watermelon": ("sprites/props/watermelon.svg", (1.6, 1.1)),
    "dot": ("sprites/props/dot.svg", (0.8, 0.8)),
}

BACKGROUNDS = ("beach", "city_street", "garden", "jungle", "kitchen", "living_room", "pastel", "home")

OUTCOME = "Content/Dynamic/Outcome:WinLoseController"

# Obstacles that show another picture once touched (a sleeping dog wakes up).
WAKES = {"dog": "sprites/props/dog_awake.svg"}

# The way a mover's picture looks as drawn (-1 left, +1 right). A flipping mover mirrors at each
# turn, so one whose first leg runs against its picture would swim tail first all the way.
FACING = {"sprites/props/fish.svg": -1, "sprites/props/shark_fin.svg": -1, "sprites/props/snake_slither.svg": 1}


def _r(v):
    """Rounds for the file: short, stable numbers (and no -0.0)."""
    v = round(float(v), 3)
    return 0.0 if v == 0 else v


def _pos(x, y, z=0.0):
    return [_r(x), _r(y), _r(z)]


def _call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def _sprite(path, layer="Props", order=0, **extra):
    c = {"component": "SpriteRenderer", "sprite": path, "sortingLayer": layer}
    if order:
        c["sortingOrder"] = order
    c.update(extra)
    return c


class Shape:
    """A collider in world units: a box (centre, half sizes, angle in degrees) or a circle.

    role is "solid", "obstacle" or "target"; sweep, for a mover, is the segment its centre travels
    (a rotating mover sweeps a disc: sweep_disc is its radius)."""

    def __init__(self, role, name, kind, x, y, hw=0.0, hh=0.0, r=0.0, angle=0.0):
        self.role, self.name, self.kind = role, name, kind
        self.x, self.y, self.hw, self.hh, self.r, self.angle = x, y, hw, hh, r, angle
        self.sweep = None
        self.sweep_disc = 0.0

    def is_circle(self):
        return self.r > 0

    def corners(self):
        a = math.radians(self.angle)
        ca, sa = math.cos(a), math.sin(a)
        out = []
        for sx, sy in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            lx, ly = sx * self.hw, sy * self.hh
            out.append((self.x + lx * ca - ly * sa, self.y + lx * sa + ly * ca))
        return out

    def bounds(self):
        """Axis-aligned extent (x0, y0, x1, y1), the whole sweep included."""
        if self.is_circle():
            pts = [(self.x - self.r, self.y - self.r), (self.x + self.r, self.y + self.r)]
        else:
            pts = self.corners()
        if self.sweep:
            (ax, ay), (bx, by) = self.sweep
            # It starts where it stands, then travels between a and b.
            pts = pts + [(px - self.x + ox, py - self.y + oy) for px, py in pts for ox, oy in ((ax, ay), (bx, by))]
        if self.sweep_disc:
            pts = pts + [(self.x - self.sweep_disc, self.y - self.sweep_disc),
                         (self.x + self.sweep_disc, self.y + self.sweep_disc)]
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        return min(xs), min(ys), max(xs), max(ys)


def _seg_dist(p, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    L = dx * dx + dy * dy
    t = 0.0 if L == 0 else max(0.0, min(1.0, ((p[0] - ax) * dx + (p[1] - ay) * dy) / L))
    return math.hypot(p[0] - ax - t * dx, p[1] - ay - t * dy)


def _segs_dist(a, b, c, d):
    def cross(o, p, q):
        return (p[0] - o[0]) * (q[1] - o[1]) - (p[1] - o[1]) * (q[0] - o[0])
    d1, d2, d3, d4 = cross(c, d, a), cross(c, d, b), cross(a, b, c), cross(a, b, d)
    if ((d1 > 0) != (d2 > 0)) and ((d3 > 0) != (d4 > 0)) and d1 * d2 != 0:
        return 0.0
    return min(_seg_dist(a, c, d), _seg_dist(b, c, d), _seg_dist(c, a, b), _seg_dist(d, a, b))


def _inside(p, poly):
    sign = 0
    for i in range(len(poly)):
        a, b = poly[i], poly[(i + 1) % len(poly)]
        c = (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0])
        if c != 0:
            if sign == 0:
                sign = 1 if c > 0 else -1
            elif (c > 0) != (sign > 0):
                return False
    return True


def shape_distance(s, t):
    """Clear distance between two static shapes (0 when they touch or overlap)."""
    if s.is_circle() and t.is_circle():
        return max(0.0, math.hypot(s.x - t.x, s.y - t.y) - s.r - t.r)
    if s.is_circle():
        s, t = t, s
    if t.is_circle():
        poly = s.corners()
        if _inside((t.x, t.y), poly):
            return 0.0
        d = min(_seg_dist((t.x, t.y), poly[i], poly[(i + 1) % 4]) for i in range(4))
        return max(0.0, d - t.r)
    p, q = s.corners(), t.corners()
    if any(_inside(c, q) for c in p) or any(_inside(c, p) for c in q):
        return 0.0
    return min(_segs_dist(p[i], p[(i + 1) % 4], q[j], q[(j + 1) % 4]) for i in range(4) for j in range(4))


def _bounds_shape(s):
    """The axis-aligned box round a shape and all of its travel."""
    x0, y0, x1, y1 = s.bounds()
    return Shape(s.role, s.name, s.kind, (x0 + x1) / 2, (y0 + y1) / 2, hw=(x1 - x0) / 2, hh=(y1 - y0) / 2)


class Level:
    """One level template. Positions are world units (x right, y up, origin mid-screen)."""

    # The target kinds this builder knows; a subclass may offer more.
    targets = TARGETS

    def __init__(self, mode, number, finish_str, character_x=0.0, character_y=-8.2, mirror=False, skin="1"):
        self.mode, self.number = mode, number
        self.finish_str = finish_str
        self.hint_type = "NoHint"
        self.map_extra = {}
        self.background = "sprites/backgrounds/garden.svg"
        self.goal_id = None
        self.dynamic = []
        self.static = []
        self.tutorial = []
        self.shapes = []
        self.hint_points = []
        self.target_name = None
        # The skeleton's own names, so no prop takes them.
        self._names = {"Character", "ArmRoot", "Oldpos", "Arm", "Hand", "Outcome", "Hint"}
        self._hint_names = []
        cx, cy = character_x, character_y
        side = 1.0 if mirror else -1.0
        self.character = (cx, cy)
        self.arm_root = (cx + side * 0.558, cy + 0.855)
        self.oldpos = (cx + side * 0.695, cy + 0.48)
        self._mirror = mirror
        self._skin = skin

    # ---- names -------------------------------------------------------------------------------------------
    def unique_name(self, base):
        """base, or base2, base3, ... whichever is free in this level."""
        name, i = base, 2
        while name in self._names:
            name, i = f"{base}{i}", i + 1
        self._names.add(name)
        return name

    def _claim(self, name, base):
        if name is None:
            return self.unique_name(base)
        if name in self._names:
            raise ValueError(f"level {self.number}: two objects named {name}")
        self._names.add(name)
        return name

    # ---- the level as a whole ------------------------------------------------------------------------------
    def set_background(self, name):
        """A file of sprites/backgrounds, by its base name ("kitchen")."""
        if name not in BACKGROUNDS:
            raise ValueError(f"unknown background {name}")
        self.background = f"sprites/backgrounds/{name}.svg"

    def set_goal(self, goal_id):
        """The goal line's vocabulary ID; by default Goal/Grab/<target kind>."""
        self.goal_id = goal_id

    def set_hint_path(self, points):
        """The GameObject hint: corners from the hand to just short of the target. Two points at least."""
        if len(points) < 2:
            raise ValueError("a hint path has two corners at least")
        self.set_no_hint()
        self.hint_type = "GameObject"
        self.hint_points = [(float(x), float(y)) for x, y in points]
        self._hint_names = [self.unique_name(f"H{i}") for i in range(len(points))]

    def set_no_hint(self):
        self.hint_type = "NoHint"
        self.hint_points = []
        self._names.difference_update(self._hint_names)
        self._hint_names = []

    def set_tutorial(self, points):
        """A pointing hand that drags itself along points (world), shown on the newest level only."""
        self.tutorial = [(float(x), float(y)) for x, y in points]

    # ---- props -----------------------------------------------------------------------------------------------
    def add_solid(self, kind, x, y, name=None, length=None, angle=0.0, scale=1.0, outline=True):
        """Something the arm wraps round and the hand cannot pass (layer 0). plank and log need a length."""
        sprite, pic, col = SOLIDS[kind]
        name = self._claim(name, kind.capitalize())
        comps = []
        if kind in SLICED:
            if not length:
                raise ValueError(f"a {kind} needs a length")
            thick, border = SLICED[kind]
            comps.append(_sprite(sprite, drawMode="Sliced", size=[_r(length), thick], border=border))
            col = ("box", length - 0.1, col[2])
        else:
            comps.append(_sprite(sprite))
        if col[0] == "circle":
            comps.append({"component": "CircleCollider2D", "radius": col[1]})
            shape = Shape("solid", name, kind, x, y, r=col[1] * scale)
        else:
            comps.append({"component": "BoxCollider2D", "size": [_r(col[1]), _r(col[2])]})
            shape = Shape("solid", name, kind, x, y, hw=col[1] * scale / 2, hh=col[2] * scale / 2, angle=angle)
        if outline:
            comps.append({"component": "SpriteOutline", "color": "#FFFFFF", "_outlineSize": 0})
        self.dynamic.append(self._obj(name, x, y, comps, angle=angle, scale=scale))
        self.shapes.append(shape)
        return name

    def add_obstacle(self, kind, x, y, hand_back=None, name=None, angle=0.0, scale=1.0,
                     flip=False):
        """A BlockObj on layer 10: touching it loses. hand_back: sent back (True) or frozen (False); the
        default is the kind's own (snake, fence, saw, shark send back). Every obstacle catches the arm
        as well as the hand (the BlockObj looks for it), so a way must keep the arm off it too."""
        sprite, col, back = OBSTACLES[kind]
        if hand_back is None:
            hand_back = back
        name = self._claim(name, kind.capitalize())
        path = f"Content/Dynamic/{name}"
        comps = [_sprite(sprite, order=3, **({"flipX": True} if flip else {}))]
        if col[0] == "circle":
            comps.append({"component": "CircleCollider2D", "radius": col[1]})
            shape = Shape("obstacle", name, kind, x, y, r=col[1] * scale)
        else:
            comps.append({"component": "BoxCollider2D", "size": [col[1], col[2]]})
            shape = Shape("obstacle", name, kind, x, y, hw=col[1] * scale / 2, hh=col[2] * scale / 2, angle=angle)
        pre = [_call(path, "EffectSpot", "Play")]
        if kind in WAKES:
            pre.append(_call(path, "SpriteRenderer", "SetSprite", WAKES[kind]))
        comps.append({"component": "BlockObj", "handBack": bool(hand_back), "ctrl": OUTCOME, "preAction": pre})
        comps.append({"component": "EffectSpot", "type": 0})
        obj = self._obj(name, x, y, comps, angle=angle, scale=scale)
        obj = {"name": obj.pop("name"), "layer": 10, **obj}
        self.dynamic.append(obj)
        self.shapes.append(shape)
        return name

    def add_target(self, kind, x, y, name="Target"):
        """The one thing to grab: a trigger a little larger than its picture, with the glow behind it."""
        if self.target_name:
            raise ValueError("one target per level")
        sprite, size = self.targets[kind]
        name = self._claim(name, "Target")
        comps = [_sprite(sprite, order=2),
                 {"component": "BoxCollider2D", "size": [size[0], size[1]], "isTrigger": True},
                 {"component": "HandGrap"}]
        obj = self._obj(name, x, y, comps)
        obj["children"] = [{"name": "Glow", "position": [0.0, 0.0, 0.01], "scale": [0.55, 0.55],
                            "components": [_sprite("sprites/ui/star_burst.svg", order=1)]}]
        self.dynamic.append(obj)
        self.shapes.append(Shape("target", name, kind, x, y, hw=size[0] / 2, hh=size[1] / 2))
        self.target_name = name
        self.target_kind = kind
        return name

    def add_mover(self, obj, a, b, speed, loop=True, flip=False, rotate=False, name=None):
        """A MoveObject driving the object named obj between points a and b (world). The object starts
        where it was added and heads for b first. loop False: it jumps back to a at each arrival.
        rotate: it stays and swings its up direction (speed 2 to 4 is calm)."""
        base = name or f"{obj}Driver"
        pa = self._claim(None, f"{base}A")
        pb = self._claim(None, f"{base}B")
        name = self._claim(name, base)
        self.dynamic.append({"name": pa, "position": _pos(*a)})
        self.dynamic.append({"name": pb, "position": _pos(*b)})
        mo = {"component": "MoveObject", "targetObj": f"Content/Dynamic/{obj}",
              "startPoint": f"Content/Dynamic/{pa}", "endPoint": f"Content/Dynamic/{pb}",
              "speed": _r(speed), "LoopMove": bool(loop), "flip": bool(flip)}
        if rotate:
            mo["rotate"] = True
        self.dynamic.append({"name": name, "components": [mo]})
        if flip and not rotate:
            self._face_first_leg(obj, b)
        for s in self.shapes:
            if s.name == obj:
                if rotate:
                    s.sweep_disc = max(s.hw, s.hh, s.r) * 1.42
                else:
                    s.sweep = ((float(a[0]), float(a[1])), (float(b[0]), float(b[1])))
        return name

    def _face_first_leg(self, obj, b):
        o = next((d for d in self.dynamic if d["name"] == obj), None)
        if o is None:
            return
        sprite = next((c.get("sprite") for c in o["components"] if c["component"] == "SpriteRenderer"), None)
        facing = FACING.get(sprite if isinstance(sprite, str) else None)
        heading = float(b[0]) - o["position"][0]
        if not facing or abs(heading) < 1e-6 or (facing > 0) == (heading > 0):
            return
        scale = list(o.get("scale", [1, 1, 1]))
        scale[0] = -scale[0]
        o["scale"] = scale

    def add_decor(self, sprite, x, y, scale=1.0, order=-1, name=None, angle=0.0):
        """Scenery in Static: a picture only, nothing to touch."""
        if not sprite.startswith("sprites/"):
            sprite = f"sprites/props/{sprite}.svg"
        name = self._claim(name, "Decor")
        self.static.append(self._obj(name, x, y, [_sprite(sprite, order=order)], angle=angle, scale=scale))
        return name

    def add_water(self, y, height=1.6, speed=1.0, name="Sea"):
        """A band of scrolling water across the screen at y (scenery: pair it with a shark)."""
        name = self._claim(name, "Sea")
        sy = height / 1.28
        tiles = [
            {"name": "Tile1", "position": _pos(-2.88, y), "scale": [4.5, _r(sy), 1],
             "components": [_sprite("sprites/props/water.svg", flipX=False)]},
            {"name": "Tile2", "position": _pos(2.88, y), "scale": [4.5, _r(sy), 1],
             "components": [_sprite("sprites/props/water.svg", flipX=False)]},
            {"name": "Under", "position": _pos(0, y, 0.01), "scale": [9.0, _r(sy), 1],
             "components": [_sprite("sprites/props/water.svg", order=-1, flipX=False)]},
        ]
        self.static.append({"name": name, "components": [
            {"component": "moveWater", "speed": _r(speed), "obj1": f"Content/Static/{name}/Tile1",
             "obj2": f"Content/Static/{name}/Tile2"}], "children": tiles})
        return name

    def add_belt(self, y, x0, x1, speed=1.0, leftward=True, name="Belt"):
        """A conveyor strip from x0 to x1 at y (scenery: move what rides on it with add_mover, same speed)."""
        name = self._claim(name, "Belt")
        w = (x1 - x0) / 2
        sx = w / 1.28
        cx = (x0 + x1) / 2
        first, second = (cx - w / 2, cx + w / 2) if leftward else (cx + w / 2, cx - w / 2)
        tiles = [
            {"name": "Tile1", "position": _pos(first, y), "scale": [_r(sx), 1.5, 1],
             "components": [_sprite("sprites/props/conveyor.svg", flipX=leftward)]},
            {"name": "Tile2", "position": _pos(second, y), "scale": [_r(sx), 1.5, 1],
             "components": [_sprite("sprites/props/conveyor.svg", flipX=leftward)]},
            {"name": "Under", "position": _pos(cx, y, 0.01), "scale": [_r(2 * sx), 1.5, 1],
             "components": [_sprite("sprites/props/conveyor.svg", order=-1, flipX=leftward)]},
        ]
        self.static.append({"name": name, "components": [
            {"component": "moveWater", "speed": _r(speed), "obj1": f"Content/Static/{name}/Tile1",
             "obj2": f"Content/Static/{name}/Tile2"}], "children": tiles})
        return name

    # ---- checks ------------------------------------------------------------------------------------------------
    def problems(self):
        """What breaks the generator's promises: something off the play field; a gap between two still
        things that a palm could enter but that is narrower than MIN_GAP (unless a third thing touching both
        fills it); a target closer than 0.2 to anything; a mover running into a still thing; an obstacle
        within 1 of the hand's start; no target. Empty when fine."""
        out = []
        if not self.target_name:
            out.append("no target")
        for s in self.shapes:
            x0, y0, x1, y1 = s.bounds()
            if x0 < -PLAY_X - 1e-6 or x1 > PLAY_X + 1e-6 or y0 < PLAY_Y_MIN - 1e-6 or y1 > PLAY_Y_MAX + 1e-6:
                # Long walls may run to the edge on purpose; only what the hand must reach counts.
                if s.role == "target" or s.kind not in ("plank", "log"):
                    out.append(f"{s.name} leaves the play field ({x0:.2f}, {y0:.2f}, {x1:.2f}, {y1:.2f})")
        still = [s for s in self.shapes if not s.sweep and not s.sweep_disc]
        things = [s for s in still if s.role != "target"]
        touching = {(s.name, t.name) for s in things for t in things
                    if s is not t and shape_distance(s, t) < CLOSED_GAP}
        for i, s in enumerate(things):
            for t in things[i + 1:]:
                d = shape_distance(s, t)
                # A third thing touching both (or closer than a palm) fills the space between them.
                bridged = any((s.name, r.name) in touching and (t.name, r.name) in touching for r in things)
                if CLOSED_GAP <= d < MIN_GAP - 1e-6 and not bridged:
                    out.append(f"gap of {d:.2f} between {s.name} and {t.name}")
        for tgt in (s for s in still if s.role == "target"):
            for t in things:
                if shape_distance(tgt, t) < 0.2:
                    out.append(f"{tgt.name} sits on {t.name}")
        moving = [s for s in self.shapes if s.sweep or s.sweep_disc]
        for m in moving:
            box = _bounds_shape(m)
            for t in still:
                if m.role != "target" and t.role != "target" and shape_distance(box, t) <= 0:
                    out.append(f"{m.name} runs into {t.name}")
        probe = Shape("probe", "hand", "hand", self.arm_root[0], self.arm_root[1], r=0.3)
        for s in self.shapes:
            if s.role == "obstacle":
                if shape_distance(_bounds_shape(s), probe) < 1.0:
                    out.append(f"{s.name} is within 1 unit of the hand's start")
        return out

    # ---- output ------------------------------------------------------------------------------------------------
    def _obj(self, name, x, y, comps, angle=0.0, scale=1.0):
        o = {"name": name, "position": _pos(x, y)}
        if angle:
            o["rotation"] = _r(angle)
        if scale != 1.0:
            o["scale"] = [_r(scale), _r(scale), 1]
        o["components"] = comps
        return o

    def _skeleton_dynamic(self):
        cx, cy = self.character
        char = {"name": "Character", "position": _pos(cx, cy)}
        if self._mirror:
            char["scale"] = [-1, 1, 1]
        char["components"] = [
            {"component": "SkeletonAnimation", "dataFile": "characters/hero.json", "animationName": "idle",
             "loop": True, "skin": self._skin, "sortingLayer": "Props", "sortingOrder": 10},
            {"component": "AnimControll", "ani": "Content/Dynamic/Character:SkeletonAnimation"}]
        hand_sprite = {"path": "sprites/hand_open.svg", "pivot": [0.5, 0.08]}
        arm = {"name": "Arm", "tag": "Line", "layer": 9, "components": [
            {"component": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 0]], "startWidth": 0.16,
             "endWidth": 0.16, "startColor": "#2E1006", "endColor": "#2E1006", "sortingLayer": "Hand"},
            {"component": "EdgeCollider2D", "points": []},
            {"component": "HandControll", "TouchOnly": False, "segment": 0.3,
             "handPos": "Content/Dynamic/Hand:Rigidbody2D", "OriginalHandPos": "Content/Dynamic/ArmRoot",
             "ani": "Content/Dynamic/Character:AnimControll", "handSc": "Content/Dynamic/Hand:HandScript",
             "lineCol": "Content/Dynamic/Arm:EdgeCollider2D",
             "handStreSFx": "Content/Dynamic/Arm/StretchSound:PlaySfx",
             "GrapBackSFx": "Content/Dynamic/Arm/GrabSound:PlaySfx",
             "speed": 100, "DrawSpeed": 15, "gameplay": 1, "IdleAnimName": "idle",
             "Oldpos": "Content/Dynamic/Oldpos", "target": f"Content/Dynamic/{self.target_name}/Glow",
             "handBackAnim": "sad",
             "onWin": [_call("Content/Dynamic/Outcome", "WinLoseController", "OnWin")],
             "onLose": [_call("Content/Dynamic/Outcome", "WinLoseController", "OnLose")],
             "startClick": [_call("Content/Dynamic/Character", "AnimControll", "SetAnimationNoLoop", "surprised")],
             "endClick": [_call("Content/Dynamic/Character", "AnimControll", "SetAnimation", "idle")]}],
            "children": [
                {"name": "StretchSound", "components": [{"component": "PlaySfx", "sfx": "audio/handStretch.ogg", "vol": 1}]},
                {"name": "GrabSound", "components": [{"component": "PlaySfx", "sfx": "audio/grabBack.ogg", "vol": 1}]}]}
        hand = {"name": "Hand", "tag": "Hand", "layer": 8, "position": _pos(*self.arm_root), "components": [
            {"component": "Rigidbody2D", "bodyType": "Dynamic", "gravityScale": 0, "freezeRotation": True,
             "continuous": True, "sleepAllowed": False},
            {"component": "CircleCollider2D", "radius": 0.3, "offset": [0, -0.35]},
            {"component": "SpriteRenderer", "sprite": dict(hand_sprite), "flipY": True, "sortingLayer": "Hand",
             "sortingOrder": 1},
            {"component": "HandScript", "handNor": dict(hand_sprite),
             "handGrap": {"path": "sprites/hand_grab.svg", "pivot": [0.5, 0.08]}}]}
        return [char, {"name": "ArmRoot", "position": _pos(*self.arm_root)},
                {"name": "Oldpos", "position": _pos(*self.oldpos)}, arm, hand]

    def _outcome(self):
        cx, cy = self.character
        char = "Content/Dynamic/Character"
        return {"name": "Outcome", "position": _pos(cx - 0.3, cy + 1.4), "components": [
            {"component": "WinLoseController", "ZoomCamScale": 0.5, "delayActionwin": 0.2, "delayWin": 1.0,
             "delayLose": 1.0, "winIMG": "sprites/ui/win.svg", "loseIMG": "sprites/ui/lose.svg",
             "preWinACtion": [],
             "winAction": [_call(char, "AnimControll", "SetAnimationNoLoop", "happy")],
             "LoseAction": [_call(char, "AnimControll", "SetAnimationNoLoop", "sad")]}]}

    def _hint_objects(self):
        if self.hint_type != "GameObject":
            return []
        objs, refs = [], []
        for n, (x, y) in zip(self._hint_names, self.hint_points):
            objs.append({"name": n, "position": _pos(x, y)})
            refs.append(f"Content/Dynamic/{n}")
        hint = "Hint"
        objs.append({"name": hint, "components": [
            {"component": "LineRenderer", "startWidth": 0.08, "endWidth": 0.08, "startColor": "#FFF0A8",
             "endColor": "#FFF0A8", "sortingLayer": "Foreground"},
            {"component": "HintSetUp", "point": refs, "line": f"Content/Dynamic/{hint}:LineRenderer"}]})
        return objs

    def _goal(self):
        return {"name": "Goal", "components": [{"component": "Canvas", "sortOrder": -1}], "children": [
            {"name": "Plate", "components": [
                {"component": "UiRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                 "sizeDelta": [900, 124], "anchoredPosition": [0, 690]},
                {"component": "Image", "sprite": "sprites/ui/panel_inset.svg", "type": "Sliced",
                 "border": [48, 48, 48, 48], "color": [1, 1, 1, 0.85], "raycastTarget": False}]},
            {"name": "Line", "components": [
                {"component": "UiRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                 "sizeDelta": [860, 116], "anchoredPosition": [0, 694]},
                {"component": "Label", "text": "", "fontSize": 60, "color": "#3B2218", "raycastTarget": False},
                {"component": "LocalizationText", "_id": self.goal_id or f"Goal/Grab/{self.target_kind}"}]}]}

    def _tutorial(self):
        if not self.tutorial:
            return {"name": "Tutorial", "children": []}
        kids, pts, segs = [], [], []
        for i, (x, y) in enumerate(self.tutorial):
            kids.append({"name": f"P{i}", "position": _pos(x, y)})
            pts.append(f"Tutorial/P{i}")
        for i in range(len(self.tutorial) - 1):
            kids.append({"name": f"Seg{i}", "components": [_sprite(
                {"path": "sprites/ui/loading_bar_fill.svg", "pivot": [0, 0.5]}, layer="Foreground",
                drawMode="Sliced", size=[0, 0.3], border=[22, 0, 22, 0])]})
            segs.append(f"Tutorial/Seg{i}:SpriteRenderer")
        kids.append({"name": "Finger", "components": [
            _sprite({"path": "sprites/hand_open.svg", "pivot": [0.5, 0.08]}, layer="Foreground", order=1, flipY=True),
            {"component": "HandMove", "point": pts, "line": segs}]})
        return {"name": "Tutorial", "children": kids}

    def to_json(self):
        if not self.target_name:
            raise ValueError(f"level {self.number} has no target")
        level_map = {"component": "ZavuzAradLevelMap", "hintType": self.hint_type, "finishStr": self.finish_str}
        level_map.update(self.map_extra)
        dynamic = self._skeleton_dynamic() + self.dynamic + [self._outcome()] + self._hint_objects()
        static = [{"name": "Background", "components": [_sprite(self.background, layer="Background")]}]
        static += self.static + [self._goal()]
        return {"name": f"Level {self.number}", "components": [level_map], "children": [
            {"name": "Content", "active": False, "children": [
                {"name": "Dynamic", "children": dynamic},
                {"name": "Static", "children": static}]},
            self._tutorial()]}

    def dumps(self):
        return json.dumps(self.to_json(), indent=1, ensure_ascii=False) + "\n"

    def write(self, path):
        text = self.dumps()
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        return text
