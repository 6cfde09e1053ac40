#!/usr/bin/env python3
"""Writes the slalom catalogue and its courses:
assets/data/levels/slalom.json and assets/data/levels/slalom/<n>.json.

Each course is a centre line (straights and arcs from the start), gates set
along it with sideways offsets, optional walls following the line, cones and
parked cars. The route written into each file is the line the solution
replay's driver follows, with the speed it aims for at each point.

    python3 tools/levelgen/slalom_levels.py   (from the repository root)
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
LATERAL_GRIP = 4.5  # m/s^2 the driver allows itself in a bend


class Line:
    """A centre line built from straights and arcs, sampled every metre."""

    def __init__(self, x=0.0, z=0.0, yaw=0.0):
        self.pts = [(x, z, yaw)]

    def straight(self, length):
        x, z, yaw = self.pts[-1]
        for i in range(1, int(round(length)) + 1):
            self.pts.append((x + math.sin(math.radians(yaw)) * i,
                             z + math.cos(math.radians(yaw)) * i, yaw))
        return self

    def arc(self, degrees, radius):
        steps = max(1, int(round(abs(math.radians(degrees)) * radius)))
        for _ in range(steps):
            x, z, yaw = self.pts[-1]
            yaw2 = yaw + degrees / steps
            mid = math.radians((yaw + yaw2) / 2)
            seg = abs(math.radians(degrees)) * radius / steps
            self.pts.append((x + math.sin(mid) * seg, z + math.cos(mid) * seg, yaw2))
        return self

    def at(self, s):
        i = max(0, min(len(self.pts) - 1, int(round(s))))
        return self.pts[i]

    def offset(self, s, side):
        x, z, yaw = self.at(s)
        r = math.radians(yaw)
        # Right of the heading is (cos, -sin) on the ground (x, z).
        return (x + math.cos(r) * side, z - math.sin(r) * side, yaw)


def r1(v):
    return round(v, 2)


def course(n, name, line, gates, width, speed, walls=None, cones=(), cars=(), lead=12):
    """gates: (distance along the line, sideways offset); walls: half distance apart."""
    out_gates = []
    for s, side in gates:
        x, z, yaw = line.offset(s, side)
        out_gates.append({"at": [r1(x), r1(z)], "yaw": r1(yaw), "width": width})
    end_s = gates[-1][0] + 10
    obstacles = []
    if walls:
        step = 10
        s = 0.0
        while s < end_s + 6:
            for side in (-walls, walls):
                a = line.offset(s, side)
                b = line.offset(min(s + step, len(line.pts) - 1), side)
                mx, mz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
                length = math.hypot(b[0] - a[0], b[1] - a[1]) + 0.6
                yaw = math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])) - 90
                obstacles.append({"type": "wall", "at": [r1(mx), r1(mz)], "yaw": r1(yaw),
                                  "length": r1(length), "height": 1.0})
            s += step
    for s, side in cones:
        x, z, _ = line.offset(s, side)
        obstacles.append({"type": "cone", "at": [r1(x), r1(z)]})
    for s, side, color in cars:
        x, z, yaw = line.offset(s, side)
        obstacles.append({"type": "car", "at": [r1(x), r1(z)], "yaw": r1(yaw), "color": color})

    # The driven line: the start, then through every gate centre along the
    # line's heading there, then on past the last gate.
    x0, z0, yaw0 = line.pts[0]
    route = [(x0, z0)]
    for g, (s, side) in zip(out_gates, gates):
        for ds in (-3.0, 0.0, 3.0):
            x, z, _ = line.offset(s + ds, side)
            route.append((x, z))
    x, z, _ = line.offset(end_s, gates[-1][1])
    route.append((x, z))
    speeds = []
    for i, (x, z) in enumerate(route):
        v = speed
        if 0 < i < len(route) - 1:
            ax, az = route[i - 1]
            bx, bz = route[i + 1]
            a = math.hypot(x - ax, z - az)
            b = math.hypot(bx - x, bz - z)
            c = math.hypot(bx - ax, bz - az)
            area2 = abs((x - ax) * (bz - az) - (z - az) * (bx - ax))
            if area2 > 1e-6:
                radius = a * b * c / (2 * area2)
                v = min(v, math.sqrt(LATERAL_GRIP * radius))
        speeds.append(max(4.0, v))
    length = sum(math.hypot(route[i + 1][0] - route[i][0], route[i + 1][1] - route[i][1])
                 for i in range(len(route) - 1))
    avg = sum(speeds) / len(speeds)

    xs = [p[0] for p in route] + [g["at"][0] for g in out_gates]
    zs = [p[1] for p in route] + [g["at"][1] for g in out_gates]
    pad = 9 if not walls else walls + 3
    level = {
        "name": name,
        "ground": {"center": [r1((min(xs) + max(xs)) / 2), r1((min(zs) + max(zs)) / 2)],
                   "size": [r1(max(xs) - min(xs) + 2 * pad), r1(max(zs) - min(zs) + 2 * pad)]},
        "start": {"at": [r1(x0), r1(z0)], "yaw": r1(yaw0)},
        "gates": out_gates,
        "obstacles": obstacles,
        "route": [[r1(p[0]), r1(p[1]), r1(v)] for p, v in zip(route, speeds)],
    }
    # Time: the driven length at a cautious average, plus a start allowance.
    level_time = math.ceil(length / (avg * 0.55) + 10)
    return level, level_time


def weave(first, count, spacing, amplitude, phase=1):
    return [(first + i * spacing, amplitude * (phase if i % 2 == 0 else -phase))
            for i in range(count)]


def levels():
    L = []
    # -- open asphalt: wide gates, gentle weaves
    L.append(("First gates", Line(0, 0).straight(120), weave(15, 4, 16, 1.5), 7.0, 9))
    L.append(("Left, right", Line(0, 0).straight(130), weave(15, 6, 15, 2.5), 6.5, 9))
    L.append(("Soft curve", Line(0, 0).straight(20).arc(60, 45).straight(80),
              weave(16, 6, 16, 2.0), 6.0, 9))
    L.append(("Wide bend", Line(0, 0).straight(15).arc(-90, 35).straight(70),
              weave(14, 7, 15, 2.5), 6.0, 10))
    # -- between walls
    L.append(("Corridor", Line(0, 0).straight(150), weave(16, 7, 16, 2.5), 5.5, 10, 7))
    L.append(("Walled bend", Line(0, 0).straight(20).arc(75, 40).straight(80),
              weave(16, 7, 16, 2.5), 5.5, 10, 7))
    L.append(("Narrow lane", Line(0, 0).straight(160), weave(16, 8, 15, 2.0), 5.0, 10, 5.5))
    L.append(("S between walls", Line(0, 0).straight(15).arc(60, 35).arc(-60, 35).straight(60),
              weave(14, 8, 15, 2.0), 5.0, 10, 6.5))
    # -- tight chicanes
    L.append(("Chicane", Line(0, 0).straight(140), weave(16, 8, 12, 3.0), 5.0, 8))
    L.append(("Tight chicane", Line(0, 0).straight(140), weave(16, 9, 11, 3.0), 4.6, 8, 7.5))
    L.append(("Cone alley", Line(0, 0).straight(150), weave(16, 9, 12, 3.0), 4.6, 8, None,
              [(10 + 6 * i, side) for i in range(20) for side in (-8, 8)]))
    L.append(("Hairpin", Line(0, 0).straight(40).arc(180, 16).straight(60),
              [(14, 2), (28, -2), (55, 0), (75, 0), (98, 2), (112, -2), (126, 2)], 5.0, 9))
    # -- long fast sequences
    L.append(("Fast lane", Line(0, -150).straight(330), weave(18, 12, 24, 1.5), 6.0, 17))
    L.append(("Highway weave", Line(0, -150).straight(330), weave(18, 13, 22, 2.0), 5.5, 14))
    L.append(("Long sweep", Line(-60, -150).straight(40).arc(70, 120).straight(130),
              weave(20, 12, 23, 1.8), 5.5, 14))
    L.append(("Speed corridor", Line(0, -150).straight(100).arc(-40, 150).straight(120),
              weave(18, 13, 22, 2.0), 5.2, 14, 6.5))
    # -- mixed, narrower
    L.append(("City block", Line(0, 0).straight(50).arc(90, 18).straight(50).arc(90, 18)
              .straight(40), weave(14, 10, 15, 2.0), 4.6, 9, 6.5))
    L.append(("Parked cars", Line(0, 0).straight(160), weave(16, 9, 14, 2.6), 4.4, 9, 7.5, (),
              [(23, -5.3, 1), (37, 5.3, 2), (51, -5.3, 3), (65, 5.3, 4), (79, -5.3, 5),
               (93, 5.3, 0), (107, -5.3, 2)]))
    L.append(("Snake", Line(0, 0).straight(15).arc(90, 22).arc(-180, 22).arc(90, 22).straight(50),
              weave(14, 12, 13, 1.6), 4.4, 9))
    L.append(("Grand slalom", Line(-50, -140).straight(60).arc(90, 30).straight(40).arc(-90, 30)
              .straight(120), weave(18, 16, 17, 2.2), 4.2, 10, 6.5))
    return L


def main():
    os.makedirs(os.path.join(ROOT, "assets/data/levels/slalom"), exist_ok=True)
    catalogue = []
    for i, spec in enumerate(levels(), start=1):
        name, line, gates, width, speed = spec[:5]
        walls = spec[5] if len(spec) > 5 else None
        cones = spec[6] if len(spec) > 6 else ()
        cars = spec[7] if len(spec) > 7 else ()
        level, level_time = course(i, name, line, gates, width, speed, walls, cones, cars)
        # Once a level has its solution replay, its time limit follows from
        # how long the replay drives: less to spare the further on.
        replay = os.path.join(ROOT, f"assets/replays/slalom/{i}.json")
        if os.path.exists(replay):
            with open(replay) as f:
                driven = json.load(f)[-1]["at"]
            level_time = math.ceil(driven * (1.6 - 0.015 * (i - 1)) + 4)
        with open(os.path.join(ROOT, f"assets/data/levels/slalom/{i}.json"), "w") as f:
            json.dump(level, f, indent=1)
            f.write("\n")
        catalogue.append({"levelName": name, "levelBonus": 200 + 40 * i, "levelTime": level_time,
                          "maxMargin": round(level_time * 0.2), "levelTemplate": f"slalom/{i}"})
    with open(os.path.join(ROOT, "assets/data/levels/slalom.json"), "w") as f:
        json.dump({"levels": catalogue}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
