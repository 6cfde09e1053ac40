#!/usr/bin/env python3
"""Writes the stunt catalogue and its courses:
assets/data/levels/stunt.json and assets/data/levels/stunt/<n>.json.

A course is laid like a road by a turtle from the fixed start (the origin,
facing +z): straights that may climb or fall (ramps), arcs that may bank,
gaps to jump, checkpoints and the finish platform. The route written into
each file is the line the solution replay's driver follows, with the speed
it aims for at each point.

    python3 tools/levelgen/stunt_levels.py   (from the repository root)
"""
import json
import math
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))


def r2(v):
    return round(v, 2)


class Course:
    def __init__(self, name, width=7.0, rails=True, speed=10.0):
        self.name = name
        self.x, self.y, self.z, self.yaw = 0.0, 0.0, -8.0, 0.0
        self.width, self.rails, self.speed = width, rails, speed
        self.pieces, self.checkpoints, self.route = [], [], [(0.0, -8.0, speed)]
        self.finish = None

    def _dir(self):
        r = math.radians(self.yaw)
        return math.sin(r), math.cos(r)

    def _trail(self, x0, z0, x1, z1, speed):
        n = max(1, int(math.hypot(x1 - x0, z1 - z0) / 4))
        for i in range(1, n + 1):
            t = i / n
            self.route.append((x0 + (x1 - x0) * t, z0 + (z1 - z0) * t, speed))

    def road(self, length, dy=0.0, width=None, rails=None, bank=0.0, speed=None, piece=True):
        dx, dz = self._dir()
        x1, y1, z1 = self.x + dx * length, self.y + dy, self.z + dz * length
        if piece:
            self.pieces.append({"from": [r2(self.x), r2(self.y), r2(self.z)],
                                "to": [r2(x1), r2(y1), r2(z1)],
                                "width": width or self.width, "bank": bank,
                                "rails": self.rails if rails is None else rails})
        self._trail(self.x, self.z, x1, z1, speed or self.speed)
        self.x, self.y, self.z = x1, y1, z1
        return self

    def gap(self, length, dy=0.0, speed=None):
        return self.road(length, dy, speed=speed, piece=False)

    def arc(self, degrees, radius, width=None, bank=0.0, rails=None, speed=None, step=15.0):
        steps = max(1, int(round(abs(degrees) / step)))
        # Banked into the turn: the outer edge up (positive lifts the right edge).
        lean = -abs(bank) if degrees > 0 else abs(bank)
        for _ in range(steps):
            turn = degrees / steps
            chord = 2 * radius * math.sin(math.radians(abs(turn)) / 2)
            self.yaw += turn / 2
            self.road(chord, width=width, rails=rails, bank=lean, speed=speed)
            self.yaw += turn / 2
        return self

    def cp(self):
        self.checkpoints.append({"at": [r2(self.x), r2(self.y), r2(self.z)], "yaw": r2(self.yaw),
                                 "width": self.width})
        return self

    def finish_platform(self, length=16.0, width=10.0):
        dx, dz = self._dir()
        x0, z0 = self.x, self.z
        self.road(length, width=width, rails=True, speed=4)
        self.route.pop()  # the driver stops at the zone's middle, not the platform's end
        cx, cz = x0 + dx * length / 2, z0 + dz * length / 2
        self.route = [p for p in self.route
                      if (p[0] - x0) * dx + (p[1] - z0) * dz <= length / 2 - 0.01]
        self.route.append((cx, cz, 0.0))
        self.finish = {"at": [r2(cx), r2(self.y), r2(cz)], "yaw": r2(self.yaw),
                       "size": [width - 2, length - 6]}
        return self

    def run_up(self, speed, distance=30.0):
        """The driver is up to `speed` over the last `distance` metres."""
        x, z = self.x, self.z
        self.route = [(px, pz, max(v, speed) if math.hypot(px - x, pz - z) <= distance else v)
                      for px, pz, v in self.route]
        return self

    def jump(self, run=10.0, rise=1.5, gap=6.0, drop=1.0, landing=10.0, speed=14.0):
        """A ramp, a gap and a landing that slopes down a little."""
        self.run_up(speed)
        self.road(run, rise, speed=speed, rails=False)
        self.gap(gap, -drop * 0.6, speed=speed)
        self.road(landing, -drop * 0.4, speed=speed, rails=False)
        return self

    def level(self):
        return {"name": self.name, "pieces": self.pieces, "checkpoints": self.checkpoints,
                "finish": self.finish,
                "route": [[r2(x), r2(z), r2(v)] for x, z, v in self.route]}


def courses():
    L = []
    L.append(Course("First run").road(40).cp().road(30).finish_platform())
    L.append(Course("Over the hill").road(20).road(20, 3).road(15).road(20, -3).cp().road(15)
             .finish_platform())
    L.append(Course("First jump").road(30).jump().cp().road(20).finish_platform())
    L.append(Course("Narrow bridge").road(20).road(60, width=4.2, rails=False).cp().road(20)
             .finish_platform())
    L.append(Course("Right turn", speed=9).road(25).arc(90, 20, speed=8).cp().road(25)
             .finish_platform())
    L.append(Course("Banked left", rails=False).road(25).arc(-120, 22, bank=12, speed=10).cp()
             .road(20).finish_platform())
    L.append(Course("Double jump").road(30).jump().cp().road(15).jump(gap=8, speed=15)
             .road(10).finish_platform())
    L.append(Course("Bridge bend", width=4.5, rails=False, speed=8).road(20, width=7)
             .road(25).arc(60, 25).road(20).cp().road(10).finish_platform())
    L.append(Course("High deck").road(20).road(30, 5).road(30).cp().road(30, -5).road(10)
             .finish_platform())
    L.append(Course("The drop").road(20).road(20, 5).road(15).gap(6, -3, speed=12)
             .road(20, rails=False).cp().road(10).finish_platform())
    L.append(Course("S-bends", width=5.5, rails=False, speed=8).road(20).arc(60, 18)
             .arc(-120, 18).arc(60, 18).cp().road(20).finish_platform())
    L.append(Course("Banked hairpin", rails=False).road(30).arc(180, 18, bank=14, speed=9).cp()
             .road(30).finish_platform())
    L.append(Course("Long jump").road(40).jump(run=12, rise=2.0, gap=10, drop=1.5, landing=12,
                                               speed=17).cp().road(20).finish_platform())
    stairs = Course("Stairs").road(40)
    for _ in range(3):
        # Each step lands lower than it takes off, and a step higher than the last.
        stairs.run_up(13).road(8, 1.5, rails=False, speed=13).gap(4, -0.5, speed=13)
        stairs.road(14, rails=False, speed=13)
    L.append(stairs.cp().road(10).finish_platform())
    L.append(Course("Zigzag bridges", width=4.5, rails=False, speed=8).road(20, width=7)
             .arc(45, 15).road(15).arc(-90, 15).road(15).arc(45, 15).road(15).cp().road(10)
             .finish_platform())
    L.append(Course("Banked chicane", rails=False, speed=10).road(25)
             .arc(70, 25, bank=10).arc(-140, 25, bank=10).arc(70, 25, bank=10).cp().road(20)
             .finish_platform())
    L.append(Course("Jump and turn", rails=False).road(30).jump(speed=14).arc(90, 20, speed=9)
             .cp().road(20).finish_platform())
    L.append(Course("Skyline", speed=9).road(20).road(30, 6).road(40, width=4.5, rails=False)
             .cp().arc(-90, 25, width=4.5, rails=False).road(30, width=4.5, rails=False)
             .finish_platform())
    L.append(Course("Mixed bag", rails=False, speed=9).road(30).jump(speed=14).cp()
             .arc(90, 22, bank=12).road(40, width=4.5).cp().road(10).finish_platform())
    L.append(Course("Grand tour", rails=False, speed=10).road(20).road(25, 5, rails=True)
             .road(15).jump(speed=15).cp().arc(180, 20, bank=14, speed=9).road(30, width=4.5)
             .cp().road(15).jump(gap=8, speed=15).road(10).finish_platform())
    return L


def main():
    os.makedirs(os.path.join(ROOT, "assets/data/levels/stunt"), exist_ok=True)
    catalogue = []
    for i, course in enumerate(courses(), start=1):
        with open(os.path.join(ROOT, f"assets/data/levels/stunt/{i}.json"), "w") as f:
            json.dump(course.level(), f, indent=1)
            f.write("\n")
        # The stunt bonus of the level, so the catalogue and the payout agree.
        catalogue.append({"levelName": course.name, "levelBonus": 500 * i,
                          "levelTemplate": f"stunt/{i}"})
    with open(os.path.join(ROOT, "assets/data/levels/stunt.json"), "w") as f:
        json.dump({"levels": catalogue}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
