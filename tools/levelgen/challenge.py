"""What the three challenge modes (snakes, cars, dots) share on top of level.Level: their own props, the
road lanes, a check of the intended route, and small geometry helpers.

Every prop here is built the way level.Level builds its own (same components, same layers), so the bot
and the shipped-levels test see nothing new: solids on layer 0, obstacles on layer 10 with a BlockObj,
movers through Level.add_mover.
"""

import math

import level
from level import OUTCOME, Level, Shape, _call, _r, _sprite

# Solids of the challenge modes: sprite, picture size, collider ("box", w, h) / ("circle", r).
SOLIDS = {
    "cone": ("sprites/props/cone.svg", (0.8, 1.0), ("box", 0.6, 0.8)),
    "barrier": ("sprites/props/barrier.svg", (2.4, 1.0), ("box", 2.2, 0.6)),
    "parked_red": ("sprites/props/car_red.svg", (1.0, 1.7), ("box", 0.84, 1.5)),
    "parked_blue": ("sprites/props/car_blue.svg", (1.0, 1.7), ("box", 0.84, 1.5)),
    "parked_yellow": ("sprites/props/car_yellow.svg", (1.0, 1.7), ("box", 0.84, 1.5)),
    "parked_green": ("sprites/props/car_green.svg", (1.0, 1.7), ("box", 0.84, 1.5)),
    "parked_van": ("sprites/props/van.svg", (1.2, 2.3), ("box", 1.0, 2.1)),
}

# Obstacles: sprite, collider a little smaller than the picture, whether a touch sends the hand back.
# Cars are drawn nose up: turned -90 they drive to +x, 90 to -x. spike_bar is sliced and takes a length.
HAZARDS = {
    "snake_green": ("sprites/props/snake.svg", ("box", 1.5, 1.3), True),
    "snake_purple": ("sprites/props/snake_purple.svg", ("box", 1.5, 1.3), True),
    "slither": ("sprites/props/snake_slither.svg", ("box", 2.0, 0.6), True),
    "car_red": ("sprites/props/car_red.svg", ("box", 0.84, 1.5), True),
    "car_blue": ("sprites/props/car_blue.svg", ("box", 0.84, 1.5), True),
    "car_yellow": ("sprites/props/car_yellow.svg", ("box", 0.84, 1.5), False),
    "car_green": ("sprites/props/car_green.svg", ("box", 0.84, 1.5), False),
    "van": ("sprites/props/van.svg", ("box", 1.0, 2.1), True),
    "spike_ball": ("sprites/props/spike_ball.svg", ("circle", 0.36), False),
    "spike_bar": ("sprites/props/spike_bar.svg", ("box", None, 0.44), False),
}
CAR_LENGTH = {"car_red": 1.7, "car_blue": 1.7, "car_yellow": 1.7, "car_green": 1.7, "van": 2.3}

# Targets of the challenge modes: sprite and a trigger a little larger than the picture.
TARGETS = {
    "finish_flag": ("sprites/props/finish_flag.svg", (1.2, 1.5)),
    "dot_goal": ("sprites/props/dot_goal.svg", (1.0, 1.0)),
}

LANE_HEIGHT = 1.4
# What a player can take in at phone size: the target and every solid or hazard, a peg on a bar's tip
# being part of its bar and a lane of traffic one thing.
MAX_THINGS = 10


class ChallengeLevel(Level):
    """A Level that also knows the challenge modes' props and backgrounds."""

    targets = {**level.TARGETS, **TARGETS}

    def __init__(self, mode, number, finish_str, background):
        super().__init__(mode, number, finish_str)
        self.background = f"sprites/backgrounds/{background}.svg"
        self.set_goal(f"Goal/Mode{mode}")
        # Names of obstacles that leave the play field on purpose (traffic driving on and off screen).
        self.off_field = set()
        self.route = []

    def _goal(self):
        goal = super()._goal()
        if self.mode == 3:
            # "Wrap the pegs, reach the dot!" is the longest goal line: two lines must fit the plate.
            for c in goal["children"][1]["components"]:
                if c["component"] == "Label":
                    c["fontSize"] = 46
        return goal

    def add_solid(self, kind, x, y, name=None, length=None, angle=0.0, scale=1.0, outline=True):
        if kind not in SOLIDS:
            return super().add_solid(kind, x, y, name=name, length=length, angle=angle, scale=scale,
                                     outline=outline)
        sprite, _pic, col = SOLIDS[kind]
        name = self._claim(name, kind.split("_")[0].capitalize())
        comps = [_sprite(sprite), {"component": "BoxCollider2D", "size": [_r(col[1]), _r(col[2])]}]
        if outline:
            comps.append({"component": "SpriteOutline", "color": "#FFFFFF", "_outlineSize": 0})
        self.dynamic.append(self._obj(name, x, y, comps, angle=angle, scale=scale))
        self.shapes.append(Shape("solid", name, kind, x, y, hw=col[1] * scale / 2, hh=col[2] * scale / 2,
                                 angle=angle))
        return name

    def add_obstacle(self, kind, x, y, hand_back=None, name=None, angle=0.0, scale=1.0,
                     flip=False, length=None):
        if kind not in HAZARDS:
            return super().add_obstacle(kind, x, y, hand_back=hand_back, name=name,
                                        angle=angle, scale=scale, flip=flip)
        sprite, col, back = HAZARDS[kind]
        if hand_back is None:
            hand_back = back
        base = {"snake_green": "Snake", "snake_purple": "Snake", "slither": "Slither", "van": "Van",
                "spike_ball": "Ball", "spike_bar": "Bar"}.get(kind, "Car")
        name = self._claim(name, base)
        path = f"Content/Dynamic/{name}"
        extra = {"flipX": True} if flip else {}
        if kind == "spike_bar":
            if not length:
                raise ValueError("a spike bar needs a length")
            extra.update(drawMode="Sliced", size=[_r(length), 0.64], border=[24, 0, 24, 0])
            col = ("box", length - 0.2, col[2])
        comps = [_sprite(sprite, order=3, **extra)]
        if col[0] == "circle":
            comps.append({"component": "CircleCollider2D", "radius": col[1]})
            shape = Shape("obstacle", name, kind, x, y, r=col[1] * scale)
        else:
            comps.append({"component": "BoxCollider2D", "size": [_r(col[1]), _r(col[2])]})
            shape = Shape("obstacle", name, kind, x, y, hw=col[1] * scale / 2, hh=col[2] * scale / 2, angle=angle)
        comps.append({"component": "BlockObj", "handBack": bool(hand_back), "ctrl": OUTCOME,
                      "preAction": [_call(path, "EffectSpot", "Play")]})
        comps.append({"component": "EffectSpot", "type": 0})
        obj = self._obj(name, x, y, comps, angle=angle, scale=scale)
        self.dynamic.append({"name": obj.pop("name"), "layer": 10, **obj})
        self.shapes.append(shape)
        return name

    def add_road(self, y0, lanes, name="Road"):
        """Scenery: `lanes` lanes of asphalt stacked up from y0 (bottom edge), a kerb on each side.
        Returns the lanes' centre heights, bottom first."""
        centres = []
        for i in range(lanes):
            yc = y0 + (i + 0.5) * LANE_HEIGHT
            centres.append(yc)
            # The top lane's dashed line would sit on the kerb: the kerb covers it.
            self.add_decor("road_lane", 0.0, yc, order=-3, name=self._free(f"{name}Lane"))
        top = y0 + lanes * LANE_HEIGHT
        self.add_decor("kerb", 0.0, y0, order=-2, name=self._free(f"{name}Kerb"))
        self.add_decor("kerb", 0.0, top, order=-2, name=self._free(f"{name}Kerb"))
        return centres

    def _free(self, base):
        """A name not taken yet (not claimed: the add_* call claims it)."""
        name, i = base, 2
        while name in self._names:
            name, i = f"{base}{i}", i + 1
        return name

    def add_traffic(self, lane_y, kinds, rightward, speed, phase):
        """Cars following each other along a lane: each drives off one side of the screen and comes
        back in from the other (MoveObject without loop). kinds: one car kind per car; they are spaced
        evenly over the loop. phase (0..1) shifts the whole lane along it."""
        x_from, x_to = (-7.5, 7.5) if rightward else (7.5, -7.5)
        span = abs(x_to - x_from)
        step = span / len(kinds)
        angle = -90.0 if rightward else 90.0
        names = []
        for i, kind in enumerate(kinds):
            d = (phase * span + i * step) % span
            x = x_from + d if rightward else x_from - d
            car = self.add_obstacle(kind, x, lane_y, angle=angle)
            self.add_mover(car, (x_from, lane_y), (x_to, lane_y), speed, loop=False)
            self.off_field.add(car)
            names.append(car)
        return names

    def set_route(self, points):
        """The intended way from the hand to the target: checked by route_problems, shown as the hint.
        A mode's first level also shows it as the tutorial's drag."""
        self.route = [(float(x), float(y)) for x, y in points]
        self.set_hint_path(self.route)
        if self.number == 1:
            self.set_tutorial(self.route)

    def check(self):
        """Level.problems() without the traffic that drives off screen on purpose, plus the route's
        clearance from every still obstacle and solid."""
        out = []
        for p in self.problems():
            if any(p.startswith(f"{n} leaves") for n in self.off_field):
                continue
            out.append(p)
        out += route_problems(self.shapes, self.route)
        n = things(self.shapes)
        if n > MAX_THINGS:
            out.append(f"{n} things to read, more than {MAX_THINGS}")
        return out


def first_kept(mode, number, rng, attempt, tries):
    """The first layout `attempt(number, rng)` draws that keeps every promise. A broken one is thrown
    away and drawn again from the same rng, so the result still depends on the seed alone."""
    for _ in range(tries):
        lv = attempt(number, rng)
        if lv is not None and not lv.check():
            return lv
    raise RuntimeError(f"Mode{mode} level {number}: no layout keeps the rules")


def things(shapes):
    bars = [s for s in shapes if s.kind == "spike_bar"]
    lanes = {s.sweep for s in shapes if s.kind in CAR_LENGTH and s.sweep}
    return len(lanes) + sum(1 for s in shapes
                            if not (s.kind == "peg" and any(level.shape_distance(s, b) == 0 for b in bars))
                            and not (s.kind in CAR_LENGTH and s.sweep))


def route_problems(shapes, route, hazard_clear=0.75, solid_clear=0.3):
    """Where the intended route runs too close to a still obstacle (the palm is 0.3 round and reaches
    0.35 ahead) or through a solid. Movers are the bot's timing problem, not the route's."""
    out = []
    for s in shapes:
        if s.role == "target" or s.sweep or s.sweep_disc:
            continue
        need = hazard_clear if s.role == "obstacle" else solid_clear
        for a, b in zip(route, route[1:]):
            probe = _segment_shape(a, b)
            d = level.shape_distance(s, probe)
            if d < need - 1e-6:
                out.append(f"route {a}->{b} passes {d:.2f} from {s.name}")
    return out


def _segment_shape(a, b):
    """A segment as a thin box Shape, so level.shape_distance measures against it."""
    (ax, ay), (bx, by) = a, b
    length = math.hypot(bx - ax, by - ay)
    angle = math.degrees(math.atan2(by - ay, bx - ax))
    return Shape("probe", "route", "route", (ax + bx) / 2, (ay + by) / 2, hw=length / 2 + 1e-3, hh=1e-3,
                 angle=angle)


def clamp_speed(speed):
    """Moving hazards keep to 1-3 units a second."""
    return max(1.0, min(3.0, speed))


def lerp(a, b, t):
    return a + (b - a) * t


def difficulty(number, count):
    """0 at the first level of a mode, 1 at its last."""
    return (number - 1) / max(1, count - 1)
