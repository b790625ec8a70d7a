"""CAR ESCAPE (Mode2): cross the road to the finish flag.

Pieces: roads of one to three lanes across the screen, cars and vans driving along them (each drives off
one side and comes back in from the other; red, blue cars and vans send the hand back, yellow and green
ones freeze it), grass medians between two roads where the hand can wait, and parked cars, barriers and
cones as solids the arm wraps round. Cars catch the arm as well as the hand: once the hand is past a
lane the arm lies across it, so the traffic leaves room for the whole trip, home walk included.

The straight drag always meets something: a barrier or a parked car stands where it crosses the median
or the far pavement, so the way goes round its end. Difficulty rises with the number: one slow lane,
then two, two roads with a median, denser and faster traffic, vans, parked cars narrowing the median.
"""

import math

from challenge import CAR_LENGTH, LANE_HEIGHT, ChallengeLevel, clamp_speed, difficulty, first_kept, lerp

COUNT = 70
FLAG_Y = 4.9
MEDIAN = 2.0
FINISH = ("Safe and sound!", "Look both ways - you did!", "Traffic? What traffic?", "Road runner!",
          "Green light all the way!", "Beep beep, well done!", "Crossing champion!", "Not a scratch!")
SEND_BACK = ("car_red", "car_blue", "van")
FREEZE = ("car_yellow", "car_green")
PARKED = ("parked_red", "parked_blue", "parked_yellow", "parked_green")


def build(number, rng):
    return first_kept(2, number, rng, _attempt, 80)


def _roads(rng, number):
    """Lane counts of the roads, bottom first."""
    if number <= 3:
        return [1]
    if number <= 10:
        return rng.choice(([1], [2], [2]))
    if number <= 25:
        return rng.choice(([1, 1], [2, 1], [1, 2], [2]))
    if number <= 45:
        return rng.choice(([2, 1], [1, 2], [2, 2], [3], [1, 1]))
    return rng.choice(([2, 2], [3], [2, 1], [1, 2]))


def _attempt(number, rng):
    d = difficulty(number, COUNT)
    lv = ChallengeLevel(2, number, rng.choice(FINISH), "suburb")
    hand = (lv.arm_root[0], lv.arm_root[1] + 0.3)
    roads = _roads(rng, number)
    height = sum(n * LANE_HEIGHT for n in roads) + MEDIAN * (len(roads) - 1)
    room = FLAG_Y - 1.5 - (-4.4)  # from the lowest road start to under the flag
    # Leave a far pavement of 2.4 above the roads when there is room for a barrier there.
    far = height + 2.4 <= room + 0.01
    top_limit = FLAG_Y - 3.3 if far else FLAG_Y - 1.6
    y0 = rng.uniform(-4.4, max(-4.4, top_limit - height))
    tx = rng.choice((-1, 1)) * rng.uniform(0.6, 3.2)
    lv.add_target("finish_flag", tx, FLAG_Y)

    def straight_x(y):
        t = (y - hand[1]) / (FLAG_Y - hand[1])
        return hand[0] + (tx - hand[0]) * t

    # The arm lies across every lane crossed until the walk home has pulled it in, and a car that
    # meets it loses the level: the traffic leaves room for the whole trip, not only for the hand.
    speed = lerp(1.0, 2.2, d)
    gap = lerp(5.0, 3.8, d)
    direction = rng.choice((True, False))
    route = [hand]
    y = y0
    x_prev = None
    for i, lanes in enumerate(roads):
        centres = lv.add_road(y, lanes)
        for yc in centres:
            kinds = _cars(rng, number, gap)
            lv.add_traffic(yc, kinds, direction, clamp_speed(speed * rng.uniform(0.85, 1.15)), rng.random())
            direction = not direction
        bottom, y = y, y + lanes * LANE_HEIGHT
        # Where the hand crosses this road: away from the median's blocker below/above it.
        if i + 1 < len(roads):
            median_c = y + MEDIAN / 2
            bx = max(-3.4, min(3.4, straight_x(median_c)))
            side = 1 if bx < 0 else -1
            if rng.random() < 0.3:
                side = -side
            x_cross = bx + side * rng.uniform(2.2, 3.0)
            if abs(x_cross) > 4.3:
                return None
            _median_blocker(lv, rng, number, bx, median_c, side)
            if x_prev is None:
                route += [(x_cross, bottom - 0.6)]
            else:
                route += [(x_cross, bottom + 0.0 - MEDIAN / 2)]
            route += [(x_cross, median_c)]
            x_prev = x_cross
            y += MEDIAN
        else:
            # The last road: cross where the way to the flag is free.
            if far:
                fy = FLAG_Y - 0.75 - 0.3 - 0.3  # the flag stands just behind it
                fx = max(-3.0, min(3.0, straight_x(fy)))
                side = 1 if fx < tx else -1
                if rng.random() < 0.4:
                    side = -side
                half = _far_blocker(lv, rng, fx, fy)
                end = fx + side * (half + 1.0)
                if abs(end) > 4.4:
                    return None
                x_cross = end if x_prev is None else x_prev
                if x_prev is None:
                    route += [(x_cross, bottom - 0.6)]
                route += [(x_cross, y + 0.5), (end, fy), (end, FLAG_Y), (tx + math.copysign(1.0, end - tx), FLAG_Y)]
            else:
                x_cross = x_prev if x_prev is not None else rng.uniform(-3.5, 3.5)
                route += [(x_cross, y + 0.7), (tx + math.copysign(1.0, x_cross - tx), FLAG_Y - 0.6)]
    lv.set_route(_dedupe(route))
    return lv


def _cars(rng, number, gap):
    """The cars of one lane, so that at least `gap` units of road lie between two of them."""
    vans = number >= 30
    kinds = []
    while True:
        pool = SEND_BACK + FREEZE if vans else SEND_BACK[:2] + FREEZE
        kind = rng.choice(pool)
        trial = kinds + [kind]
        need = sum(CAR_LENGTH[k] + gap for k in trial)
        if need > 15.0 and kinds:
            return kinds
        if need > 15.0:
            return [kind]
        kinds = trial
        if len(kinds) >= 4:
            return kinds


def _median_blocker(lv, rng, number, x, y, side):
    """On the median where the straight drag crosses it: a parked car or a barrier. From level 35 a
    second parked car narrows the median on the far side, so the hand cannot stroll along it."""
    # Parked cars stand nose to the kerb, so they never read as traffic.
    if rng.random() < 0.5:
        lv.add_solid("barrier", x, y)
    else:
        lv.add_solid(rng.choice(PARKED), x, y, angle=rng.choice((0, 180)))
    if number >= 35 and rng.random() < 0.6:
        x2 = x - side * 2.6
        if abs(x2) < 4.2:
            lv.add_solid(rng.choice(PARKED), x2, y, angle=rng.choice((0, 180)))


def _far_blocker(lv, rng, x, y):
    """A barrier (sometimes with a cone at each end) between the road and the flag; returns its half
    width."""
    lv.add_solid("barrier", x, y)
    if rng.random() < 0.6:
        return 1.1
    lv.add_solid("cone", x - 1.4, y)
    lv.add_solid("cone", x + 1.4, y)
    return 1.7


def _dedupe(route):
    out = []
    for p in route:
        if not out or math.hypot(p[0] - out[-1][0], p[1] - out[-1][1]) > 0.3:
            out.append(p)
    return out
