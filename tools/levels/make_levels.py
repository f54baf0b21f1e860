#!/usr/bin/env python3
"""Writes the content of levels 2-15 (and level 1's target wave) into content/levels/*.json.

The layouts are laid out here in a few lines each, from the pieces of each scene: the mud
fields' trenches, farm buildings and fences; the military base's hangars, towers, invisible
walls and runway; the city's streets, ruined buildings with doorways, rooftops and cars. Each
level is a run north from its start through two or three fights, every one with its cover,
props and targets. Difficulty is a table: soldiers, their fire, vehicles from level 4,
aircraft from level 6 and bombers from level 9.

Run from the repository root: tools/levels/make_levels.py; then strikepoint --check-levels.
Which scene plays which level is the game's own table (game/state/LevelScenes.h), read from
there; --check only reads it and the level files and says whether they agree.
"""
import json
import math
import os
import random
import re
import sys

REPO = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ROOT = os.path.join(REPO, "content", "levels")
# The game's table of which scene plays which levels, and the scenes' names.
LEVEL_SCENES_H = os.path.join(REPO, "game", "state", "LevelScenes.h")
SCENE_NAMES_H = os.path.join(REPO, "game", "state", "SceneNames.h")


def read_level_scenes(table_path=LEVEL_SCENES_H, names_path=SCENE_NAMES_H):
    """The game's level table as {scene name: [levels]}, in the game's lookup order."""
    with open(names_path) as f:
        names = dict(re.findall(r'std::string\s+(\w+)\s*=\s*"([^"]*)"', f.read()))
    with open(table_path) as f:
        text = f.read()
    table = re.search(r"kLevelScenes\s*\{(.*?)\n\};", text, re.S)
    if not table:
        raise SystemExit("%s: no kLevelScenes table found" % table_path)
    scenes = {}
    for field, levels in re.findall(r"\{&SceneNames::(\w+),\s*\{([\d,\s]*)\}\}", table.group(1)):
        if field not in names:
            raise SystemExit("%s: kLevelScenes: SceneNames::%s is not in %s"
                             % (table_path, field, names_path))
        scenes[names[field]] = [int(n) for n in levels.split(",") if n.strip()]
    if not scenes:
        raise SystemExit("%s: kLevelScenes: no entries read" % table_path)
    return scenes

# Per level: time limit, reward pair, soldiers per wave, the soldiers' fire (shot interval and
# how far their aim strays), grenadiers, trucks, tanks, drones, helicopters, bombers.
TABLE = {
    #    time  reward        waves         shot        aim  gren truck tank drone heli bomb
    2:  (340, (5, 1500),   (3, 3, 4),    (2.0, 3.4), 1.2, 0, 0, 0, 0, 0, 0),
    3:  (340, (5, 1750),   (3, 4, 4),    (2.0, 3.3), 1.2, 1, 0, 0, 0, 0, 0),
    4:  (350, (10, 2000),  (3, 4, 5),    (1.9, 3.2), 1.15, 1, 1, 0, 0, 0, 0),
    5:  (350, (10, 2250),  (4, 4, 5),    (1.9, 3.2), 1.1, 1, 1, 0, 0, 0, 0),
    6:  (360, (15, 2500),  (4, 5, 5),    (1.9, 3.1), 1.1, 1, 1, 0, 1, 1, 0),
    7:  (360, (10, 2750),  (4, 5, 5),    (1.8, 3.0), 1.05, 2, 1, 1, 1, 0, 0),
    8:  (370, (15, 3000),  (4, 5, 6),    (1.8, 3.0), 1.05, 2, 2, 0, 1, 1, 0),
    9:  (370, (20, 3250),  (4, 5, 6),    (1.8, 2.9), 1.0, 2, 1, 1, 1, 0, 1),
    10: (380, (15, 3500),  (5, 5, 6),    (1.7, 2.9), 1.0, 2, 1, 1, 1, 1, 0),
    11: (340, (25, 3750),  (5, 5),       (1.7, 2.8), 0.95, 2, 1, 1, 1, 1, 1),
    12: (390, (20, 4000),  (4, 5, 6),    (1.8, 3.0), 1.1, 2, 1, 1, 1, 1, 0),
    13: (390, (30, 4250),  (5, 5, 6),    (1.8, 3.0), 1.1, 2, 1, 1, 2, 1, 1),
    14: (400, (20, 4500),  (5, 6, 6),    (1.8, 3.0), 1.1, 3, 2, 0, 1, 1, 1),
    15: (560, (35, 4750),  (4, 5, 6, 6), (1.8, 2.9), 1.05, 3, 1, 2, 2, 1, 1),
}
PATTERNS = ["StandandFire", "Run", "FiretoRun"]

COLORS = {
    "concrete": [0.55, 0.55, 0.52, 1], "metal": [0.42, 0.45, 0.42, 1],
    "wood": [0.45, 0.32, 0.2, 1], "sandbags": [0.62, 0.55, 0.38, 1],
    "brick": [0.55, 0.36, 0.3, 1], "ruin": [0.5, 0.48, 0.44, 1],
    "asphalt": [0.22, 0.22, 0.24, 1], "grass": [0.35, 0.45, 0.28, 1],
    "mud": [0.33, 0.26, 0.17, 1], "hay": [0.78, 0.68, 0.35, 1],
    "roof": [0.35, 0.2, 0.16, 1], "car": [0.6, 0.15, 0.12, 1],
}


class Level:
    def __init__(self, n):
        self.n = n
        self.geo, self.props = [], []
        self.count = {}
        self.keepout = []  # (x, z, width, depth): ground kept clear of soldiers (vehicle bays)

    def name(self, base):
        self.count[base] = self.count.get(base, 0) + 1
        return "%s_%d" % (base, self.count[base])

    def box(self, base, pos, size, color, material, layer="Barrier", tag=None, rot=None,
            collider=None, height_base=0.0):
        g = {"name": self.name(base), "shape": "box",
             "position": [round(pos[0], 2), round(height_base + size[1] / 2, 2), round(pos[1], 2)],
             "size": [round(s, 2) for s in size], "color": COLORS[color] if isinstance(color, str) else color,
             "material": material}
        if layer:
            g["layer"] = layer
        if tag:
            g["tag"] = tag
        if rot:
            g["rotation"] = [0, rot, 0]
        if collider:
            g["collider"] = collider
        self.geo.append(g)
        return g

    def flat(self, base, pos, size, color, material):
        # Painted ground: seen, not solid.
        self.geo.append({"name": self.name(base), "shape": "box",
                         "position": [pos[0], 0.01, pos[1]], "size": [size[0], 0.02, size[1]],
                         "color": COLORS[color] if isinstance(color, str) else color,
                         "material": material, "collider": "none"})

    def cover(self, pos, facing_north=True, material="sandbags", color="sandbags", width=3.0):
        """A low wall with its crouch point on the player's side (south)."""
        self.box("Cover", pos, (width, 1.1, 0.7), color, material)
        dz = -1.1 if facing_north else 1.1
        self.props.append({"type": "cover", "name": self.name("CoverPoint"),
                           "position": [pos[0], 0, round(pos[1] + dz, 2)]})

    def prop(self, kind, pos, **kw):
        p = {"type": kind, "position": [round(pos[0], 2), 0, round(pos[1], 2)]}
        p.update(kw)
        self.props.append(p)


# ---- scene pieces ----

def hangar(L, x, z, w=14, d=12, open_side="south"):
    h = 6
    L.box("HangarWall", (x - w / 2, z), (0.5, h, d), "metal", "metal")
    L.box("HangarWall", (x + w / 2, z), (0.5, h, d), "metal", "metal")
    back = z + d / 2 if open_side == "south" else z - d / 2
    L.box("HangarWall", (x, back), (w, h, 0.5), "metal", "metal")
    L.box("HangarRoof", (x, z), (w + 0.6, 0.4, d + 0.6), "roof", "metal", height_base=h)


def tower(L, x, z):
    for dx in (-1.2, 1.2):
        for dz in (-1.2, 1.2):
            L.box("TowerLeg", (x + dx, z + dz), (0.3, 7, 0.3), "wood", "wood")
    L.box("TowerDeck", (x, z), (3.2, 0.3, 3.2), "wood", "wood", height_base=7)
    L.box("TowerRoof", (x, z), (3.6, 0.2, 3.6), "roof", "wood", height_base=9)


# The play-area walls that cross the military base block without being drawn (a colour with no
# opacity builds no mesh); posts and rails show where they stand.
INVISIBLE = [0.55, 0.58, 0.6, 0.0]


def fence(L, x0, z0, x1, z1, gap=None):
    """A fence from (x0, z0) to (x1, z1) along one axis, with an opening around `gap`: an invisible
    wall that blocks, and the posts and rails a person sees."""
    horizontal = z0 == z1
    a, b = (x0, x1) if horizontal else (z0, z1)
    parts = [(a, b)] if gap is None else [(a, gap - 2.5), (gap + 2.5, b)]
    for p, q in parts:
        if q - p < 0.5:
            continue
        mid, length = (p + q) / 2, q - p
        # The wall that stops people is not drawn; posts and rails show where it stands and
        # leave the view through it open.
        if horizontal:
            L.box("Fence", (mid, z0), (length, 2.2, 0.15), INVISIBLE, "metal")
        else:
            L.box("Fence", (x0, mid), (0.15, 2.2, length), INVISIBLE, "metal")
        posts = max(1, round(length / 3.0))
        for i in range(posts + 1):
            at = p + length * i / posts
            where = (at, z0) if horizontal else (x0, at)
            L.box("FencePost", where, (0.12, 2.3, 0.12), "metal", "metal", layer=None,
                  collider="none")
        for y in (0.35, 2.1):
            size = (length, 0.06, 0.06) if horizontal else (0.06, 0.06, length)
            where = (mid, z0) if horizontal else (x0, mid)
            L.box("FenceRail", where, size, "metal", "metal", layer=None, collider="none",
                  height_base=y)


def runway(L, x, z, length, width=12):
    L.flat("Runway", (x, z), (width, length), "asphalt", "asphalt")
    for i in range(int(length // 10)):
        L.geo.append({"name": L.name("RunwayMark"), "shape": "box",
                      "position": [x, 0.025, z - length / 2 + 5 + i * 10], "size": [0.6, 0.02, 4],
                      "color": [0.9, 0.9, 0.85, 1], "material": "plain", "collider": "none"})


def building(L, x, z, w, d, h, color="brick", doors=("south",), ruined=False):
    """Four walls with a doorway in each side named, a roof unless ruined."""
    t = 0.4
    for side in ("south", "north", "west", "east"):
        horizontal = side in ("south", "north")
        length = w if horizontal else d
        cx = x if horizontal else (x - w / 2 if side == "west" else x + w / 2)
        cz = (z - d / 2 if side == "south" else z + d / 2) if horizontal else z
        hh = h * (0.55 if ruined and side in ("north", "east") else 1)
        if side in doors:
            seg = (length - 2.4) / 2
            for sgn in (-1, 1):
                off = sgn * (1.2 + seg / 2)
                pos = (cx + off, cz) if horizontal else (cx, cz + off)
                size = (seg, hh, t) if horizontal else (t, hh, seg)
                L.box("Wall", pos, size, color, "concrete")
            L.box("Lintel", (cx, cz), (2.4, 0.8, t) if horizontal else (t, 0.8, 2.4), color,
                  "concrete", height_base=hh - 0.8)
        else:
            L.box("Wall", (cx, cz), (length, hh, t) if horizontal else (t, hh, length), color,
                  "concrete")
    if not ruined:
        L.box("Roof", (x, z), (w + 0.4, 0.3, d + 0.4), "roof", "concrete", height_base=h)
    else:
        L.box("Rubble", (x + w / 4, z + d / 4), (w / 3, 0.6, d / 4), "ruin", "concrete")


def car(L, x, z, rot=0, color=None):
    c = color or random.choice([[0.6, 0.15, 0.12, 1], [0.2, 0.3, 0.55, 1], [0.8, 0.8, 0.78, 1],
                                [0.15, 0.15, 0.17, 1]])
    L.box("Car", (x, z), (1.9, 1.3, 4.2), c, "metal", rot=rot)
    L.box("CarTop", (x, z), (1.7, 0.6, 2.2), c, "metal", rot=rot, height_base=1.3)


def trench(L, z, x0, x1, gaps):
    """A trench line: a sandbag parapet on the north side with openings to climb through."""
    edges = [x0] + [v for g in gaps for v in (g - 2, g + 2)] + [x1]
    for a, b in zip(edges[::2], edges[1::2]):
        if b - a > 0.5:
            L.box("Parapet", ((a + b) / 2, z), (b - a, 1.1, 0.8), "sandbags", "sandbags")
    L.flat("Trench", ((x0 + x1) / 2, z - 1.6), (x1 - x0, 2.2), "mud", "mud")


def barn(L, x, z, w=10, d=8):
    building(L, x, z, w, d, 4.5, color=[0.55, 0.18, 0.12, 1], doors=("south", "north"))


def haystack(L, x, z):
    L.geo.append({"name": L.name("Hay"), "shape": "cylinder", "position": [x, 0.8, z],
                  "size": [2.2, 1.6, 2.2], "color": COLORS["hay"], "material": "cloth",
                  "layer": "Barrier"})


def wood_fence(L, x0, x1, z):
    L.box("WoodFence", ((x0 + x1) / 2, z), (x1 - x0, 1.0, 0.2), "wood", "wood")


# ---- more pieces: landmarks and the walls a person sees ----

def wall(L, x0, z0, x1, z1, h=2.4, color="concrete", material="concrete", gaps=(), gap_w=5.0,
         t=0.5, base="Wall"):
    """A drawn wall along one axis from (x0, z0) to (x1, z1), open at each of `gaps`."""
    horizontal = z0 == z1
    a, b = sorted((x0, x1) if horizontal else (z0, z1))
    edges = [a] + [v for g in sorted(gaps) for v in (g - gap_w / 2, g + gap_w / 2)] + [b]
    for p, q in zip(edges[::2], edges[1::2]):
        if q - p < 0.5:
            continue
        mid, length = (p + q) / 2, q - p
        if horizontal:
            L.box(base, (mid, z0), (length, h, t), color, material)
        else:
            L.box(base, (x0, mid), (t, h, length), color, material)


def cyl(L, base, x, z, d, h, color, material="metal", y=0.0, collider=None, layer="Barrier"):
    g = {"name": L.name(base), "shape": "cylinder", "position": [round(x, 2), round(y + h / 2, 2),
                                                               round(z, 2)],
         "size": [d, h, d], "color": COLORS[color] if isinstance(color, str) else color,
         "material": material}
    if layer:
        g["layer"] = layer
    if collider:
        g["collider"] = collider
    L.geo.append(g)


def sphere(L, base, x, z, d, y, color, material="plain"):
    L.geo.append({"name": L.name(base), "shape": "sphere", "position": [x, y, z],
                  "size": [d, d, d], "color": COLORS[color] if isinstance(color, str) else color,
                  "material": material, "collider": "none"})


def disc(L, base, x, z, d, color, material="mud"):
    """A round mark on the ground: a crater, a pond, a landing pad."""
    L.geo.append({"name": L.name(base), "shape": "cylinder", "position": [x, 0.02, z],
                  "size": [d, 0.04, d], "color": COLORS[color] if isinstance(color, str) else color,
                  "material": material, "collider": "none"})


def mast(L, x, z, h=22):
    """A radio mast with a red top: seen from anywhere in the level."""
    L.box("Mast", (x, z), (0.6, h, 0.6), "metal", "metal")
    for y in range(4, int(h), 5):
        L.box("MastBar", (x, z), (2.4, 0.15, 0.15), "metal", "metal", layer=None,
              collider="none", height_base=y)
    L.box("MastLight", (x, z), (0.9, 0.9, 0.9), [0.85, 0.12, 0.1, 1], "metal", layer=None,
          collider="none", height_base=h)


def container(L, x, z, rot=0, color=None, stack=1):
    c = color or random.choice([[0.62, 0.22, 0.14, 1], [0.18, 0.36, 0.5, 1],
                                [0.25, 0.42, 0.25, 1], [0.7, 0.55, 0.2, 1]])
    size = (2.5, 2.6, 6.1) if rot == 0 else (6.1, 2.6, 2.5)
    for i in range(stack):
        L.box("Container", (x, z), size, model_shade(c, 1 - 0.12 * i), "metal",
              height_base=2.6 * i)


def model_shade(c, f):
    return [round(c[0] * f, 3), round(c[1] * f, 3), round(c[2] * f, 3), c[3]]


def tree(L, x, z, h=5.0):
    cyl(L, "Trunk", x, z, 0.5, h * 0.6, "wood", "wood")
    sphere(L, "Crown", x, z, h * 0.7, h * 0.75, [0.24, 0.38, 0.18, 1], "grass")


def church(L, x, z):
    """A chapel with a tall bell tower on its north-west corner."""
    building(L, x, z, 10, 14, 6, color=[0.7, 0.66, 0.58, 1], doors=("south",))
    L.box("BellTower", (x - 3.5, z + 5.5), (3.5, 16, 3.5), [0.68, 0.64, 0.56, 1], "concrete")
    L.box("Spire", (x - 3.5, z + 5.5), (2.2, 3, 2.2), "roof", "concrete", layer=None,
          collider="none", height_base=16)


def silo(L, x, z):
    cyl(L, "Silo", x, z, 5, 14, [0.72, 0.72, 0.68, 1])
    sphere(L, "SiloDome", x, z, 5, 14, [0.6, 0.2, 0.15, 1], "metal")


def windmill(L, x, z):
    cyl(L, "Windmill", x, z, 4, 10, [0.62, 0.58, 0.5, 1], "wood")
    # Two crossed sails on the south face.
    L.box("Sail", (x, z - 2.3), (0.5, 9, 0.15), "wood", "wood", layer=None, collider="none",
          height_base=5.5)
    L.box("Sail", (x, z - 2.3), (9, 0.5, 0.15), "wood", "wood", layer=None, collider="none",
          height_base=9.75)


def fuel_tank(L, x, z, d=7):
    cyl(L, "FuelTank", x, z, d, 6, [0.78, 0.78, 0.74, 1])
    cyl(L, "TankBand", x, z, d + 0.1, 0.5, [0.8, 0.3, 0.1, 1], y=4.5, collider="none", layer=None)


def control_tower(L, x, z):
    L.box("ControlTower", (x, z), (5, 12, 5), [0.75, 0.74, 0.7, 1], "concrete")
    L.box("TowerCab", (x, z), (7, 3, 7), [0.3, 0.45, 0.55, 1], "metal", height_base=12)
    L.box("TowerCabRoof", (x, z), (7.6, 0.4, 7.6), "roof", "metal", height_base=15)


def radar(L, x, z):
    L.box("RadarBase", (x, z), (6, 3, 6), "concrete", "concrete")
    cyl(L, "RadarPost", x, z, 1, 5, "metal", y=3)
    L.box("RadarDish", (x, z), (8, 4, 0.4), [0.85, 0.85, 0.82, 1], "metal", layer=None,
          collider="none", height_base=7, rot=20)


def fountain(L, x, z):
    cyl(L, "Fountain", x, z, 7, 0.8, "concrete", "concrete")
    disc(L, "Water", x, z, 6.2, [0.25, 0.4, 0.55, 1], "plain")
    L.box("Statue", (x, z), (1.2, 4.5, 1.2), [0.4, 0.42, 0.36, 1], "metal")


def bunker(L, x, z, w=12, d=8):
    L.box("Bunker", (x, z), (w, 3, d), [0.45, 0.45, 0.4, 1], "concrete")
    L.box("BunkerSlit", (x, z - d / 2 - 0.01), (w * 0.6, 0.4, 0.05), [0.08, 0.08, 0.08, 1],
          "plain", layer=None, collider="none", height_base=1.8)


def crater(L, x, z, d=5):
    disc(L, "Crater", x, z, d, [0.22, 0.17, 0.11, 1])
    L.box("CraterRim", (x, z + d / 2), (d * 0.8, 0.5, 0.6), "mud", "mud")


def wreck(L, x, z, rot=0):
    """A burnt-out truck: dark, lying still, scenery (the live vehicles are bright)."""
    L.box("Wreck", (x, z), (2.3, 1.6, 5.5), [0.16, 0.15, 0.14, 1], "metal", rot=rot)
    L.box("WreckCab", (x, z), (2.2, 1.0, 1.8), [0.12, 0.11, 0.1, 1], "metal", rot=rot,
          height_base=1.6)


# ---- enemies and targets ----

def soldier(L, pos, wave_i, k, p, grenadier=False, face=None, route_len=6):
    shot, aim = p["shot"], p["aim"]
    pattern = PATTERNS[(k + wave_i + L.n) % len(PATTERNS)]
    x, z = pos
    # Soldiers face and walk towards the point they guard (the way the player comes).
    fx, fz = face if face else (x, z - 10)
    dx, dz = fx - x, fz - z
    dist = max(1e-3, math.hypot(dx, dz))
    ux, uz = dx / dist, dz / dist
    step = min(route_len, dist * 0.6)
    yaw = round(math.degrees(math.atan2(ux, uz))) % 360
    side = 1.5 if k % 2 else -1.5
    e = {"type": "soldier", "name": L.name("Soldier"), "position": [x, 0, z], "yaw": yaw,
         "state": "IdleWalk",
         "route": [[x, 0, z], [round(x + ux * step - uz * side, 2), 0,
                               round(z + uz * step + ux * side, 2)]],
         "next_state": pattern, "shot_interval": list(shot), "sight_distance": 45,
         "aim_offset": aim}
    if soldier_health(L.n) != 100:
        e["health"] = soldier_health(L.n)
    if pattern != "StandandFire":
        # A fall-back spot behind the soldier (away from the player).
        e["cover"] = [[round(x - ux * 3 + (1 if k % 2 else -1) * uz, 2), 0,
                       round(z - uz * 3 - (1 if k % 2 else -1) * ux, 2)]]
    if pattern == "FiretoRun":
        e["wait_time"] = 2.5
    if grenadier:
        e["with_grenade"] = True
        e["throw_range"] = [8, 22]
        e["throw_delay"] = 5
    return e


def spread(center, n, width, depth=0.0):
    cx, cz = center
    if n == 1:
        return [(cx, cz)]
    return [(round(cx - width / 2 + width * i / (n - 1), 1),
             round(cz + (depth if i % 2 else 0), 1)) for i in range(n)]


# Targets take a fight's worth of fire: a rifle hit takes 20-30 from a truck, 5-10 from a tank.
def truck_health(n):
    return 380 + 12 * n


def supply_health(n):
    return 440 + 20 * n


def supply_reach(n):
    return 18 + n // 2


def soldier_health(n):
    # The last levels have fewer soldiers a wave, each taking more to fell.
    return 100 + 3 * max(0, n - 4)


def truck_reach(n):
    # Short of the fight's soldiers: a truck is met by walking on through them, not from the start.
    return 22 + min(n, 10) // 2


def tank_health(n):
    return 110 + 6 * n


def clear_spot(L, pos, margin=2.5):
    """`pos`, or the nearest point south of it at least `margin` from every solid block (the
    player is sent running there and fights from it)."""
    x, z = pos
    for _ in range(12):
        blocked = False
        for g in L.geo:
            if g.get("collider") == "none" or g.get("shape") not in ("box", "cylinder"):
                continue
            gx, _, gz = g["position"]
            sx, _, sz = g["size"]
            if g.get("rotation"):
                sx = sz = max(sx, sz)
            if abs(x - gx) < sx / 2 + margin and abs(z - gz) < sz / 2 + margin:
                blocked = True
                break
        if not blocked:
            break
        z -= 2
    return round(x, 2), round(z, 2)


def blocked_at(L, x, z, margin):
    for kx, kz, kw, kd in L.keepout:
        if abs(x - kx) < kw / 2 + margin and abs(z - kz) < kd / 2 + margin:
            return True
    for g in L.geo:
        if g.get("collider") == "none" or g.get("shape") not in ("box", "cylinder"):
            continue
        if g["name"].startswith(("Ground", "Boundary")):
            continue
        gx, _, gz = g["position"]
        sx, _, sz = g["size"]
        if g.get("rotation"):
            sx = sz = max(sx, sz)
        if abs(x - gx) < sx / 2 + margin and abs(z - gz) < sz / 2 + margin:
            return True
    return False


def free_spot(L, pos, margin=1.6):
    """`pos`, or the nearest point around it clear of every solid block by `margin`: soldiers,
    their routes and their cover stand on open ground."""
    x, z = pos
    if not blocked_at(L, x, z, margin):
        return round(x, 2), round(z, 2)
    for r in (1, 2, 3, 4, 5, 6, 8):
        for i in range(16):
            a = math.pi * 2 * i / 16
            cx, cz = x + r * math.sin(a), z - r * math.cos(a)
            if not blocked_at(L, cx, cz, margin):
                return round(cx, 2), round(cz, 2)
    return round(x, 2), round(z, 2)


def seg_hits_box(a, b, lo, hi):
    """Whether the segment a-b on the ground plan crosses the rectangle lo-hi."""
    t0, t1 = 0.0, 1.0
    for i in (0, 1):
        d = b[i] - a[i]
        if abs(d) < 1e-9:
            if a[i] < lo[i] or a[i] > hi[i]:
                return False
            continue
        u, v = (lo[i] - a[i]) / d, (hi[i] - a[i]) / d
        if u > v:
            u, v = v, u
        t0, t1 = max(t0, u), min(t1, v)
        if t0 > t1:
            return False
    return True


def seen_from(L, a, b):
    """Whether a standing person at `a` sees `b` over the ground plan: no solid block taller than
    a crouching man lies between."""
    for g in L.geo:
        if g.get("collider") == "none" or g["name"].startswith(("Ground", "Boundary")):
            continue
        if g["size"][1] < 1.7 or g["position"][1] - g["size"][1] / 2 > 1.0:
            continue
        gx, _, gz = g["position"]
        sx, _, sz = g["size"]
        if g.get("rotation"):
            sx = sz = max(sx, sz)
        if seg_hits_box(a, b, (gx - sx / 2, gz - sz / 2), (gx + sx / 2, gz + sz / 2)):
            return False
    return True


def in_sight(L, pos, at):
    """`pos`, or the first point on the way from it to `at` that `at` sees: a soldier stands
    where the player who reaches the fight can find him."""
    x, z = pos
    for _ in range(30):
        if seen_from(L, (at[0], at[1]), (x, z)):
            break
        dx, dz = at[0] - x, at[1] - z
        d = math.hypot(dx, dz)
        if d < 1.5:
            break
        x, z = x + dx / d * 1.5, z + dz / d * 1.5
    return round(x, 2), round(z, 2)


def settle_soldier(L, e, at=None):
    if at is not None:
        # Every spot a soldier walks or runs to is in sight of the point he guards.
        for key in ("route", "cover"):
            for pt in e.get(key, []):
                pt[0], pt[2] = in_sight(L, (pt[0], pt[2]), at)
    for key in ("route", "cover"):
        for pt in e.get(key, []):
            pt[0], pt[2] = free_spot(L, (pt[0], pt[2]))
    e["position"] = list(e["route"][0])


# How far from the point it guards a fight's group stands at most (metres).
GROUP_REACH = 13.0


def make_level(n, layout):
    time, reward, waves, shot, aim, gren, trucks, tanks, drones, helis, bombers = TABLE[n]
    random.seed(n * 7919)
    L = Level(n)
    p = {"shot": shot, "aim": aim}
    # The fights from south to north: each with the point its soldiers guard, the groups they
    # come from (more than one side), and the spots where its vehicles stand behind them.
    plan = layout(L)
    fights, start = plan["fights"], plan["start"]
    enemy_waves = []
    gren_left = gren
    # A fight's point is open ground: its soldiers are placed in sight of it.
    for f in fights:
        f["at"] = free_spot(L, f["at"], margin=2.0)
    if len(waves) != len(fights):
        raise SystemExit("level %d: %d waves for %d fights" % (n, len(waves), len(fights)))
    for wi, count in enumerate(waves):
        f = fights[wi]
        groups = f["groups"]
        # Later waves of a fight come from its other sides first.
        order = groups[wi // len(fights) % len(groups):] + groups[:wi // len(fights) % len(groups)]
        shares = [count // len(order) + (1 if g < count % len(order) else 0)
                  for g in range(len(order))]
        enemies = []
        k = 0
        for (gc, gw), share in zip(order, shares):
            # A group stands within sight of the point it guards, not out of the fight.
            ax, az = f["at"]
            dist = math.hypot(gc[0] - ax, gc[1] - az)
            if dist > GROUP_REACH:
                gc = (round(ax + (gc[0] - ax) * GROUP_REACH / dist, 1),
                      round(az + (gc[1] - az) * GROUP_REACH / dist, 1))
            for pos in spread(gc, share, gw, depth=2):
                g = gren_left > 0 and k == count - 1
                gren_left -= 1 if g else 0
                enemies.append(soldier(L, pos, wi, k, p, grenadier=g, face=f["at"]))
                k += 1
        for e in enemies:
            settle_soldier(L, e, f["at"])
        enemy_waves.append({"name": "Wave %d" % (wi + 1), "enemies": enemies})
    # Aircraft with the soldiers of the last wave, when the player has left the mounted gun by
    # the start behind.
    drone_wave = len(enemy_waves) - 1
    for i in range(drones):
        c = fights[drone_wave % len(fights)]["at"]
        enemy_waves[drone_wave]["enemies"].append(
            {"type": "drone", "name": L.name("Drone"),
             "position": [c[0] + (8 if i % 2 else -8), 12, c[1] + 14], "yaw": 180,
             "start_delay": 2 + 4 * i})
    heli_wave = len(enemy_waves) - 1
    for i in range(helis):
        c = fights[heli_wave % len(fights)]["at"]
        enemy_waves[heli_wave]["enemies"].append(
            {"type": "helicopter", "name": L.name("Helicopter"),
             "position": [c[0] + (12 if i % 2 else -12), 20, c[1] + 24], "yaw": 180,
             "start_delay": 6 + 6 * i})

    # Target waves, one per fight from the south, each at the fight's guarded spots; bombers
    # over the last; from the second wave on the player is sent running to the next fight.
    per_fight = [[] for _ in fights]
    used = [0] * len(fights)

    def spot(f):
        s = fights[f]["spots"][used[f] % len(fights[f]["spots"])]
        extra = used[f] // len(fights[f]["spots"])
        used[f] += 1
        return s[0] + 9 * extra, s[1]

    for i in range(trucks):
        f = i % len(fights)
        x, z = spot(f)
        per_fight[f].append({"type": "GunTruck", "name": L.name("GunTruck"),
                             "position": [x, 0, z], "yaw": 180, "health": truck_health(n),
                             "fire_range": truck_reach(n)})
    for i in range(tanks):  # from the last fight back, so trucks and tanks meet apart
        f = (len(fights) - 1 - i) % len(fights)
        x, z = spot(f)
        per_fight[f].append({"type": "Panzer", "name": L.name("Panzer"),
                             "position": [x, 0, z], "yaw": 180, "health": tank_health(n),
                             "fire_range": 30})
    for i in range(bombers):
        bx, bz = plan["bomber"]
        per_fight[-1].append({"type": "bomber", "name": L.name("Bomber"),
                              "position": [bx + 10 * i, 0, bz], "exit": [bx + 10 * i, 30, -bz],
                              "start_delay": 6 + 8 * i})
    for f, targets in enumerate(per_fight):
        if any(t["type"] != "bomber" for t in targets):
            continue
        # A supply truck parked with the fight's guards, so every fight has its target.
        x, z = spot(f)
        targets.append({"type": "GunTruck", "name": L.name("SupplyTruck"),
                        "position": [x, 0, z], "yaw": 180, "health": supply_health(n),
                        "fire_range": supply_reach(n), "shell_speed": 22})
    target_waves = []
    for f, targets in enumerate(per_fight):
        for t in targets:
            if t["type"] != "bomber":
                # Open away from the fight's middle: reached round the guards' flank, not met
                # face on by a player who has pushed through them.
                tx, tz = t["position"][0], t["position"][2]
                away = ["east", "west"] if tx >= fights[f]["at"][0] else ["west", "east"]
                if plan.get("bays_open_north"):
                    away = []
                ahead = {"east": (tx + 6, tz), "west": (tx - 6, tz), "north": (tx, tz + 7.5)}
                # Some place the player reaches (the start, a run point, a soldier's spot) must
                # see into the bay, or the target could only be found by walking into its walls.
                stands = [start] + [(w["player_pos"]["position"][0],
                                     w["player_pos"]["position"][2])
                                    for w in target_waves if "player_pos" in w]
                stands += [(e["position"][0], e["position"][2]) for w in enemy_waves
                           for e in w["enemies"] if e["type"] == "soldier"]
                side = "north"
                for o in away + ["north"]:
                    if blocked_at(L, *ahead[o], 2.0):
                        continue
                    trial = Level(n)
                    trial.geo = list(L.geo)
                    revetment(trial, tx, tz, tank=t["type"] == "Panzer", open_side=o)
                    if any(seen_from(trial, st, (tx, tz)) for st in stands):
                        side = o
                        break
                revetment(L, tx, tz, tank=t["type"] == "Panzer", open_side=side)
    for wi, w in enumerate(enemy_waves):
        for e in w["enemies"]:
            if e["type"] == "soldier":
                settle_soldier(L, e, fights[wi]["at"])
    for f, targets in enumerate(per_fight):
        w = {"targets": targets}
        if target_waves:
            run = fights[f].get("run")
            x, z = run or (fights[f]["at"][0], fights[f]["at"][1] - 22)
            # The run ends short of the fight's soldiers: the player arrives, then fights.
            for _ in range(20):
                if min(math.hypot(x - g[0][0], z - g[0][1]) for g in fights[f]["groups"]) >= 20:
                    break
                z -= 2
            x, z = clear_spot(L, (x, z))
            w["player_pos"] = {"position": [x, 0, z], "yaw": 0}
        target_waves.append(w)

    # Barrels beside the soldiers (a shot there rewards the player), mines on a side path,
    # medkits on the way, a mounted gun on some levels.
    for wi, f in enumerate(fights):
        c = f["at"]
        (gx, gz), gw = f["groups"][0]
        L.prop("barrel", (gx - gw / 2 - 1.5, gz + 1.5))
        if wi % 2 == 0 and len(f["groups"]) > 1:
            (gx, gz), gw = f["groups"][1]
            L.prop("barrel", (gx + gw / 2 + 1.5, gz - 1))
        # The medkit lies where the player fights this fight from: a step ahead of the start,
        # or on the spot the run to the fight ends, so it is picked up on the way.
        if wi == 0:
            mx, mz = free_spot(L, f.get("medkit", (start[0], start[1] + 4)), margin=1.5)
        else:
            mx, mz = (target_waves[wi]["player_pos"]["position"][0],
                      target_waves[wi]["player_pos"]["position"][2])
        L.prop("medkit", (mx, mz), name=L.name("MedKit"), count=1 + (n >= 6))
    for m in plan.get("mines", []):
        L.prop("mine", m)
    for d in plan.get("doors", []):
        L.prop("door", d[:2], yaw=d[2])
    for c in plan.get("covers", []):
        L.props.append({"type": "cover", "name": L.name("CoverPoint"),
                        "position": [c[0], 0, c[1]]})
    if "gun" in plan and n in GUN_LEVELS:
        gx, gz = plan["gun"]
        L.prop("mounted_gun", (gx, gz), name=L.name("VulcanGun"), yaw=plan.get("gun_yaw", 0))

    return {"level": n, "time": time, "reward": list(reward),
            "start": {"position": [start[0], 0, start[1]], "yaw": 0},
            "geometry": L.geo, "props": L.props, "target_waves": target_waves,
            "enemy_waves": enemy_waves}


def revetment(L, x, z, tank=False, open_side="north"):
    """Walls round a parked vehicle on three sides, open on `open_side`: it is hidden from the way
    the player comes and is shot at only from among its guards or round their flank."""
    w, d, h = (7.0, 10.0, 3.4) if tank else (6.0, 8.5, 3.2)
    c = [0.56, 0.5, 0.36, 1]
    L.keepout.append((x, z + 0.5, w + 0.8, d))
    walls = {"west": ((x - w / 2, z + 0.5), (0.8, h, d)),
             "east": ((x + w / 2, z + 0.5), (0.8, h, d)),
             "south": ((x, z - d / 2 + 0.5), (w + 0.8, h, 0.8)),
             "north": ((x, z + d / 2 + 0.5), (w + 0.8, h, 0.8))}
    for side, (at, size) in walls.items():
        if side != open_side:
            L.box("Revetment", at, size, c, "sandbags")


# The levels with a mounted gun near the start.
GUN_LEVELS = {3, 4, 5, 6, 7, 9, 13, 15}


def fight(at, groups, spots, **kw):
    d = {"at": at, "groups": groups, "spots": spots}
    d.update(kw)
    return d


# ---- the layouts, one a level (fights run south to north inside the scene's ground) ----

def level_2(L):
    """Checkpoint: a road north through a guarded gate in the base wall, a parade ground with its
    flagpole, and the barracks row at the far end."""
    start = (0, -66)
    L.flat("Road", (0, -20), (8, 110), "asphalt", "asphalt")
    for dx in (-7, 0, 7):
        L.cover((dx, -55))
    wall(L, -60, -30, 60, -30, h=3, gaps=[0], gap_w=8, color=[0.6, 0.58, 0.5, 1])
    L.box("GateBooth", (-6.5, -33), (2.5, 2.8, 2.5), [0.75, 0.72, 0.6, 1], "concrete")
    L.box("GateBooth", (6.5, -33), (2.5, 2.8, 2.5), [0.75, 0.72, 0.6, 1], "concrete")
    L.box("GateArm", (2, -32), (6, 0.2, 0.2), [0.9, 0.15, 0.1, 1], "metal", layer=None,
          collider="none", height_base=1.1)
    L.flat("ParadeGround", (0, 5), (40, 30), "concrete", "concrete")
    L.box("Flagpole", (0, 8), (0.3, 12, 0.3), "metal", "metal")
    L.box("Flag", (1.2, 8), (2.2, 1.4, 0.05), [0.8, 0.15, 0.1, 1], "cloth", layer=None,
          collider="none", height_base=10.4)
    for x in (-22, 22):
        building(L, x, 4, 10, 22, 4.5, color=[0.62, 0.6, 0.5, 1],
                 doors=("east",) if x < 0 else ("west",))
    for x in (-15, -5, 5, 15):
        building(L, x, 46, 8, 10, 4, color=[0.6, 0.62, 0.52, 1], doors=("south",))
    for x, z in ((-8, -40), (8, -38), (-10, -6), (10, -4), (-6, 28), (6, 30)):
        L.cover((x, z), material="concrete", color="concrete")
    fights = [
        fight((0, -30), [((-4, -24), 6), ((9, -22), 4)], [(-10, -20)]),
        fight((0, 8), [((-8, 14), 6), ((12, 12), 4)], [(0, 18)]),
        fight((0, 36), [((-12, 38), 5), ((12, 38), 5)], [(-2, 31), (24, 30)]),
    ]
    return {"fights": fights, "start": start, "mines": [(20, -10)], "bomber": (0, 60),
            "gun": (-4, -48)}


def level_4(L):
    """Fuel depot: rows of white fuel tanks with orange bands, pipe runs between them, a pump
    house in the middle; the way winds east then north between the tanks."""
    start = (-40, -66)
    L.flat("DepotYard", (-5, -5), (90, 120), "concrete", "concrete")
    for x in (-30, -10, 10):
        for z in (-40, -20):
            fuel_tank(L, x, z)
    for x in (-40, -20, 20):
        for z in (12, 30):
            fuel_tank(L, x, z, d=8)
    L.box("Pipe", (0, -30), (50, 0.8, 0.8), "metal", "metal", height_base=0.3)
    L.box("Pipe", (0, 21), (48, 0.8, 0.8), "metal", "metal", height_base=0.3)
    building(L, 0, 0, 10, 8, 4, color=[0.55, 0.58, 0.6, 1], doors=("south", "north"))
    mast(L, 30, 48)
    for x, z in ((-42, -54), (-36, -54), (-20, -10), (14, -8), (-4, 14), (8, 38), (-10, 38)):
        L.cover((x, z))
    fights = [
        fight((-20, -30), [((-20, -24), 6), ((-2, -26), 4)], [(-20, -16)],
              run=(-40, -44)),
        fight((0, 0), [((-12, 6), 5), ((13, 4), 5)], [(0, 10), (12, 12)]),
        fight((0, 40), [((-8, 46), 6), ((16, 42), 4)], [(0, 50), (-14, 52)]),
    ]
    return {"fights": fights, "start": start, "mines": [(-30, -5), (25, 0)], "bomber": (40, 60),
            "gun": (-44, -50)}


def level_6(L):
    """Airfield: an east-west runway crossed halfway, the control tower on its north side, three
    hangars open to the south, fuel carts and crates on the apron."""
    start = (0, -66)
    runway_x(L, 0, -22, 140)
    control_tower(L, -30, -8)
    for x in (-12, 12, 36):
        hangar(L, x, 30, w=16, d=14)
    L.flat("Apron", (12, 14), (70, 18), "concrete", "concrete")
    for x, z in ((-8, -40), (8, -40), (-16, 4), (16, 6), (2, 10), (-4, 44), (24, 46)):
        L.cover((x, z), material="concrete", color="concrete")
    for x, z in ((-22, 12), (28, 14), (44, 8)):
        L.box("Crate", (x, z), (2, 1.6, 2), "wood", "wood")
    wreck(L, -40, -30, rot=30)
    fights = [
        fight((0, -22), [((-14, -14), 6), ((14, -16), 6)], [(-24, -12)]),
        fight((12, 14), [((0, 20), 6), ((28, 18), 4)], [(-12, 30), (12, 30)]),
        fight((24, 44), [((12, 50), 6), ((38, 46), 4)], [(36, 30)], run=(24, 8)),
    ]
    return {"fights": fights, "start": start, "mines": [(-30, 20)], "bomber": (-40, 60),
            "gun": (-6, -48)}


def runway_x(L, x, z, length, width=14):
    L.flat("Runway", (x, z), (length, width), "asphalt", "asphalt")
    for i in range(int(length // 12)):
        L.geo.append({"name": L.name("RunwayMark"), "shape": "box",
                      "position": [x - length / 2 + 6 + i * 12, 0.025, z], "size": [5, 0.02, 0.6],
                      "color": [0.9, 0.9, 0.85, 1], "material": "plain", "collider": "none"})


def level_9(L):
    """Radar station on the west, a motor pool of sheds in a U on the east: cross the open
    ground, clear the sheds, then storm the radar compound behind its wall."""
    start = (30, -66)
    L.flat("Track", (30, -40), (8, 50), "mud", "mud")
    for x in (14, 46):
        building(L, x, -20, 12, 10, 4.5, color=[0.5, 0.52, 0.45, 1], doors=("north", "south"))
    building(L, 30, -6, 14, 8, 4.5, color=[0.5, 0.52, 0.45, 1], doors=("south",))
    wall(L, -45, 20, -5, 20, h=2.6, gaps=[-25], gap_w=6)
    wall(L, -45, 20, -45, 56, h=2.6)
    wall(L, -5, 20, -5, 56, h=2.6, gaps=[38], gap_w=6)
    radar(L, -25, 44)
    mast(L, -38, 50)
    for x, z in ((24, -52), (36, -52), (30, -32), (22, -34), (38, -34), (-20, 10), (-30, 8),
                 (-16, 30), (-34, 32)):
        L.cover((x, z))
    for z in (0, 8):
        L.box("Crate", (8, z), (2, 1.6, 2), "wood", "wood")
    wreck(L, 0, -30, rot=-40)
    fights = [
        fight((30, -26), [((22, -18), 4), ((38, -16), 4)], [(30, -12)]),
        fight((-10, 10), [((-20, 14), 4), ((4, 12), 4)], [(6, 24)], run=(10, -8)),
        fight((-25, 30), [((-32, 38), 4), ((-14, 40), 4), ((8, 38), 3)],
              [(-15, 50), (-35, 26)], run=(-25, 10)),
    ]
    return {"fights": fights, "start": start, "mines": [(0, 0)], "bomber": (-40, 64),
            "gun": (26, -50)}


def level_13(L):
    """Container yard: stacks of shipping containers make lanes; two gantry cranes stand over
    the yard; the fights are at the lane crossings."""
    start = (-10, -66)
    L.flat("Yard", (0, 0), (130, 130), "asphalt", "asphalt")
    for row, z in enumerate((-44, -26, -8, 10, 28, 46)):
        for col, x in enumerate(range(-48, 60, 12)):
            if (col + row) % 4 == 1 or x in (-12, 24) and row % 2 == 0:
                continue  # the lanes
            container(L, x, z, rot=0, stack=1 + (col * 3 + row) % 2)
    for x in (-30, 30):
        L.box("CraneLeg", (x - 8, 0), (1, 18, 1), [0.9, 0.7, 0.1, 1], "metal")
        L.box("CraneLeg", (x + 8, 0), (1, 18, 1), [0.9, 0.7, 0.1, 1], "metal")
        L.box("CraneBeam", (x, 0), (18, 1.2, 1.2), [0.9, 0.7, 0.1, 1], "metal", layer=None,
              collider="none", height_base=18)
    for x, z in ((-16, -56), (-4, -56), (-12, -34), (24, -16), (-12, 2), (24, 20), (0, 36)):
        L.cover((x, z), material="concrete", color="concrete")
    fights = [
        fight((-12, -26), [((-12, -16), 4), ((0, -18), 4)], [(-14, -4)]),
        fight((24, 0), [((24, 6), 4), ((4, 2), 4)], [(36, 18)], run=(20, -18)),
        fight((0, 36), [((-12, 40), 4), ((20, 38), 4)], [(-12, 52), (20, 54)], run=(0, 18)),
    ]
    return {"fights": fights, "start": start, "mines": [(36, -30)], "bomber": (40, 64),
            "gun": (-6, -50)}


def level_15(L):
    """The command post: a trench line across the approach, a fenced perimeter with a gate, the
    motor yard, then the walled inner compound with the bunker and its antenna mast."""
    start = (0, -70)
    trench(L, -52, -60, 60, gaps=[-30, 0, 30])
    wall(L, -70, -32, 70, -32, h=2.4, gaps=[-24, 20], gap_w=6, color=[0.5, 0.5, 0.44, 1])
    for x in (-24, 20):
        L.box("WatchPost", (x - 5, -34), (2.2, 2.6, 2.2), [0.55, 0.5, 0.38, 1], "wood")
    for x, z in ((-40, -14), (-30, -10), (30, -12), (40, -16)):
        container(L, x, z, rot=90)
    for x in (-10, 10):
        hangar(L, x, -2, w=12, d=10)
    # The inner compound's front wall is breast-high: fought over, not hidden behind.
    wall(L, -36, 22, 36, 22, h=1.4, gaps=[0], gap_w=8)
    wall(L, -36, 22, -36, 62, h=3)
    wall(L, 36, 22, 36, 62, h=3, gaps=[42], gap_w=6)
    bunker(L, 0, 52, w=14, d=8)
    mast(L, 12, 58, h=26)
    for x, z in ((-30, -44), (0, -44), (30, -44), (-24, -24), (20, -24), (-18, 10), (18, 10),
                 (-12, 30), (12, 32), (0, 40)):
        L.cover((x, z), material="concrete", color="concrete")
    fights = [
        fight((0, -32), [((-24, -26), 5), ((20, -24), 5)], [(-2, -20)]),
        fight((0, 0), [((-32, 4), 5), ((32, 4), 5), ((0, 12), 4)], [(-10, 6), (10, 6)]),
        fight((0, 24), [((-20, 30), 6), ((20, 30), 6)], [(24, 40)], run=(0, 12)),
        fight((0, 44), [((-16, 46), 6), ((16, 46), 6), ((44, 46), 4)], [(-20, 56), (20, 48)],
              run=(0, 30)),
    ]
    # The finale's bays face north, into the compounds the player fights through.
    return {"fights": fights, "start": start, "mines": [(-46, -20), (46, -22)],
            "bomber": (-30, 70), "gun": (-6, -60), "bays_open_north": True}


def level_3(L):
    """Main street: a long straight street between terraces, a church at its north end, a
    burnt-out bus across the middle; side alleys give ways round."""
    street = 0
    start = (street, -68)
    L.flat("Street", (street, 0), (10, 140), "asphalt", "asphalt")
    for i, z in enumerate(range(-50, 40, 18)):
        for side in (-1, 1):
            ruined = (i + (side > 0)) % 3 == 0
            x = street + side * 13
            doors = ("east",) if side < 0 else ("west",)
            building(L, x, z, 12, 12, 7 + (i % 3) * 2, color="ruin" if ruined else "brick",
                     doors=doors + (("south",) if ruined else ()), ruined=ruined)
    church(L, street, 52)
    L.box("Bus", (street - 1, -5), (8, 2.6, 2.5), [0.75, 0.6, 0.15, 1], "metal", rot=12)
    for c, z in ((-3, -34), (3, -12), (-2, 14), (3, 30)):
        car(L, street + c, z, rot=10 * c)
    for x, z in ((-3, -56), (3, -44), (-2, -22), (2, 4), (-3, 22)):
        L.cover((street + x, z), material="concrete", color="concrete", width=2.5)
    fights = [
        # The second group of each fight waits in a side alley, seen from the street.
        fight((street, -30), [((street - 2, -24), 4), ((street + 10, -23), 2)], [(street, -16)]),
        fight((street, 2), [((street + 2, 10), 4), ((street - 10, 13), 3)], [(street - 2, 20)]),
        fight((street, 34), [((street - 3, 40), 4), ((street + 12, 33), 3)],
              [(street + 2, 42)]),
    ]
    doors = [(street - 7, -50, 90), (street + 7, -14, 270)]
    return {"fights": fights, "start": start, "mines": [(street + 3, -40)], "doors": doors,
            "bomber": (street, 62), "gun": (street + 2, -58)}


def level_7(L):
    """Town square: in from a narrow alley on the south-west, a square with its fountain and
    market stalls, out through the arcade to the east street and the town hall."""
    start = (-30, -68)
    L.flat("Alley", (-30, -48), (7, 44), "asphalt", "asphalt")
    for x in (-40, -20):
        for z in (-60, -44):
            building(L, x, z, 12, 14, 8, color="brick", doors=("east",) if x < -30 else ("west",))
    L.flat("Square", (-10, -5), (44, 36), "concrete", "concrete")
    fountain(L, -10, -5)
    for x, z in ((-24, 4), (-20, -14), (2, 6), (0, -16)):
        L.box("Stall", (x, z), (3, 1.1, 1.6), [0.6, 0.3, 0.2, 1], "wood")
        L.box("Awning", (x, z), (3.4, 0.1, 2.2), [0.85, 0.75, 0.4, 1], "cloth", layer=None,
              collider="none", height_base=2.3)
    for x in (-34, 14):
        building(L, x, -4, 10, 30, 9, color=[0.62, 0.5, 0.42, 1],
                 doors=("east",) if x < 0 else ("west", "north"))
    building(L, -10, 22, 30, 10, 10, color=[0.6, 0.46, 0.38, 1], doors=("south", "north"))
    L.flat("EastStreet", (26, 30), (60, 9), "asphalt", "asphalt")
    building(L, 40, 52, 18, 12, 12, color=[0.72, 0.68, 0.6, 1], doors=("south",))
    L.box("HallClock", (40, 45.9), (3, 3, 0.2), [0.9, 0.88, 0.8, 1], "plain", layer=None,
          collider="none", height_base=8)
    for x, z in ((18, 24), (32, 36), (46, 26)):
        car(L, x, z, rot=80)
    for x, z in ((-28, -30), (-14, -20), (-4, 8), (24, 32), (38, 38)):
        L.cover((x, z), material="concrete", color="concrete", width=2.5)
    fights = [
        fight((-10, -5), [((-18, 6), 4), ((0, 0), 4)], [(-8, 10)], run=(-28, -26)),
        fight((30, 30), [((22, 36), 4), ((46, 28), 4)], [(50, 38)], run=(8, 28)),
        fight((40, 44), [((30, 42), 4), ((52, 42), 4), ((50, 32), 2)], [(26, 58), (56, 58)],
              run=(34, 24)),
    ]
    doors = [(-34, -19, 0)]
    return {"fights": fights, "start": start, "mines": [(-30, -36)], "doors": doors,
            "bomber": (30, 64), "gun": (-32, -56)}


def level_10(L):
    """The canal: a river crosses the town west to east; two bridges, the warehouse quay on the
    near bank and a tall apartment block on the far one."""
    start = (-20, -66)
    L.flat("Quay", (0, -20), (120, 30), "concrete", "concrete")
    L.flat("Canal", (0, 4), (150, 14), [0.2, 0.33, 0.45, 1], "plain")
    # The banks: low walls a person sees, open at the bridges.
    for z in (-3.5, 11.5):
        wall(L, -75, z, 75, z, h=1.2, gaps=[-24, 26], gap_w=8, color=[0.5, 0.5, 0.46, 1])
    for x in (-24, 26):
        L.flat("Bridge", (x, 4), (8, 18), "asphalt", "asphalt")
        for dx in (-4, 4):
            L.box("BridgeRail", (x + dx, 4), (0.4, 1.1, 15), [0.4, 0.4, 0.38, 1], "metal")
    # Water that cannot be walked: the canal is closed between its banks.
    for x0, x1 in ((-75, -28.6), (-19.4, 21.4), (30.6, 75)):
        L.box("CanalBed", ((x0 + x1) / 2, 4), (x1 - x0, 0.6, 14.4), [0.2, 0.33, 0.45, 1],
              "plain")
    for x in (-40, -4, 40):
        building(L, x, -32, 14, 10, 6, color=[0.5, 0.42, 0.35, 1], doors=("south", "north"))
    L.box("Apartments", (0, 44), (16, 24, 12), [0.66, 0.62, 0.56, 1], "concrete")
    for x in (-32, 32):
        building(L, x, 34, 12, 12, 8, color="brick", doors=("south",))
    for x, z in ((-26, -52), (-14, -52), (-24, -16), (0, -14), (26, -16), (-28, 22), (24, 24),
                 (0, 26)):
        L.cover((x, z), material="concrete", color="concrete", width=2.5)
    for x, z in ((-10, -12), (14, -20)):
        car(L, x, z, rot=90)
    fights = [
        fight((-4, -20), [((-18, -12), 4), ((10, -10), 4)], [(-4, -8)]),
        fight((0, 20), [((-24, 18), 4), ((26, 20), 4)], [(-12, 28)], run=(-24, -10)),
        fight((0, 34), [((-14, 36), 4), ((14, 36), 4), ((0, 28), 3)], [(14, 54), (-16, 52)],
              run=(0, 18)),
    ]
    return {"fights": fights, "start": start, "mines": [(40, -14)], "bomber": (0, 66),
            "gun": (-24, -48)}


def level_14(L):
    """The rail yard: tracks run north-east past a wrecked train, the station hall on the east,
    a road bridge over the tracks, rubble of shelled blocks on the west."""
    start = (-40, -66)
    for x in (-6, 2):
        L.flat("Track", (x, 0), (3, 150), [0.3, 0.26, 0.22, 1], "wood")
    for z in (-40, -30, 12):
        L.box("Wagon", (-6, z), (3, 3.2, 9), [0.35, 0.2, 0.15, 1], "metal")
    L.box("Engine", (2, -10), (3, 3.6, 12), [0.15, 0.2, 0.15, 1], "metal")
    L.box("Platform", (12, 0), (6, 0.8, 60), "concrete", "concrete")
    building(L, 28, 8, 16, 40, 8, color=[0.62, 0.56, 0.5, 1], doors=("west", "north"))
    L.box("StationClock", (28, 28.5), (3, 3, 0.3), [0.9, 0.88, 0.8, 1], "plain",
          layer=None, collider="none", height_base=9)
    L.box("BridgeDeck", (-2, 34), (40, 0.6, 8), [0.5, 0.48, 0.44, 1], "concrete",
          collider="none", layer=None, height_base=6)
    for x in (-20, 16):
        L.box("BridgePier", (x, 34), (2, 6, 6), [0.5, 0.48, 0.44, 1], "concrete")
    for x, z in ((-36, -40), (-30, -20), (-40, 0), (-28, 20)):
        building(L, x, z, 10, 10, 5, color="ruin", doors=("south", "east"), ruined=True)
    for x, z in ((-20, -50), (-16, -10), (-18, 10), (-10, 48), (8, 50)):
        L.box("Rubble", (x, z), (3, 1.0, 2), "ruin", "concrete")
    for x, z in ((-44, -54), (-36, -54), (-18, -34), (-16, 0), (-12, 24), (4, 40), (20, 44)):
        L.cover((x, z), material="concrete", color="concrete", width=2.5)
    fights = [
        fight((-24, -28), [((-16, -20), 4), ((-34, -12), 3)], [(-12, -16)]),
        fight((-14, 14), [((-6, 22), 4), ((-30, 28), 3)], [(-14, 24)], run=(-22, -8)),
        fight((4, 46), [((-8, 52), 4), ((16, 54), 4), ((12, 28), 2)], [(0, 60), (22, 60)],
              run=(-8, 30)),
    ]
    return {"fights": fights, "start": start, "mines": [(-40, 20)], "bomber": (30, 66),
            "gun": (-36, -50)}


def level_5(L):
    """The farm: a track between fenced paddocks to the farmyard, its red barn and grain silo,
    haystacks and a duck pond; the farmhouse stands behind."""
    start = (0, -64)
    L.flat("Track", (-4, -20), (5, 90), "mud", "mud")
    for z, gap in ((-44, -4), (-14, -4)):
        wood_fence(L, -34, gap - 3, z)
        wood_fence(L, gap + 3, 34, z)
    disc(L, "Pond", 20, -30, 9, [0.2, 0.33, 0.42, 1], "plain")
    barn(L, 16, 14, w=12, d=10)
    silo(L, 26, 28)
    for x, z in ((-22, -30), (-18, -4), (-26, 10), (-10, 22)):
        haystack(L, x, z)
    building(L, -12, 44, 10, 8, 4.5, color=[0.75, 0.72, 0.62, 1], doors=("south",))
    L.box("Tractor", (4, 6), (2.2, 2, 3.6), [0.2, 0.45, 0.2, 1], "metal")
    for x, z in ((-8, -54), (2, -54), (-10, -20), (6, -22), (-4, 10), (8, 30), (-14, 30)):
        L.cover((x, z))
    fights = [
        fight((-4, -26), [((-12, -18), 5), ((12, -20), 4)], [(-14, -10)]),
        fight((2, 14), [((-14, 18), 6), ((6, 22), 4)], [(20, 20)], run=(-4, -4)),
        fight((0, 40), [((-20, 44), 4), ((14, 44), 6)], [(-2, 50)], run=(-2, 24)),
    ]
    doors = [(16, 9, 0)]
    return {"fights": fights, "start": start, "mines": [(26, -6)], "doors": doors,
            "bomber": (-10, 50), "gun": (-4, -42)}


def level_8(L):
    """No man's land: shell craters across the mud, three zig-zag trench lines with dugouts,
    the shelled windmill on the rise behind the last line."""
    start = (0, -66)
    trench(L, -46, -34, 34, gaps=[-20, 10])
    trench(L, -14, -34, 34, gaps=[-6, 22])
    trench(L, 20, -34, 34, gaps=[-18, 14])
    for x, z in ((-14, -56), (12, -58), (-24, -30), (4, -32), (22, -26), (-10, 2), (16, 6),
                 (-22, 34), (6, 36)):
        crater(L, x, z, d=4 + (x % 3))
    for x, z in ((-26, -12), (26, 24)):
        L.box("Dugout", (x, z), (5, 1.6, 3), "wood", "wood")
    windmill(L, -14, 48)
    for x, z in ((-8, -56), (6, -50), (-14, -24), (14, -22), (-20, 10), (10, 12), (0, 42)):
        L.cover((x, z))
    fights = [
        fight((0, -46), [((-14, -40), 5), ((14, -40), 5)], [(-4, -34)]),
        fight((6, -14), [((-10, -8), 6), ((20, -6), 4)], [(8, -2)], run=(4, -30)),
        fight((-2, 20), [((-22, 28), 5), ((10, 28), 6)], [(-2, 36), (20, 40)], run=(4, 2)),
    ]
    return {"fights": fights, "start": start, "mines": [(24, -40), (-28, 0)], "bomber": (10, 50),
            "gun": (4, -58)}


def level_12(L):
    """The hill village: a stone wall with gaps across the fields, an orchard, cottages round a
    green, and the chapel with its bell tower at the top."""
    start = (10, -64)
    wall(L, -35, -40, 35, -40, h=1.2, gaps=[-16, 8, 24], gap_w=4, color=[0.5, 0.48, 0.42, 1],
         material="concrete", base="StoneWall")
    for i in range(12):
        tree(L, -28 + (i % 4) * 5, -30 + (i // 4) * 6)
    L.flat("Green", (4, 8), (26, 22), "grass", "grass")
    for x, z in ((-16, 0), (-16, 16), (24, 2), (24, 18)):
        building(L, x, z, 8, 7, 4, color=[0.68, 0.64, 0.56, 1],
                 doors=("east",) if x < 0 else ("west",))
    L.box("Well", (4, 8), (2, 1.2, 2), [0.5, 0.48, 0.42, 1], "concrete")
    church(L, 2, 46)
    for x, z in ((4, -56), (16, -56), (-4, -34), (18, -32), (-6, 4), (14, 14), (-10, 34),
                 (14, 34)):
        L.cover((x, z))
    fights = [
        fight((8, -32), [((-14, -26), 4), ((20, -24), 5)], [(4, -18)]),
        fight((4, 8), [((-6, 14), 4), ((16, 22), 4), ((4, 24), 2)], [(-2, 26)], run=(8, -12)),
        fight((2, 34), [((-20, 36), 4), ((20, 38), 6)], [(-22, 50), (22, 50)], run=(4, 22)),
    ]
    return {"fights": fights, "start": start, "mines": [(-28, -10)], "bomber": (-10, 50),
            "gun": (6, -42)}


LEVEL_LAYOUTS = {2: level_2, 4: level_4, 6: level_6, 9: level_9, 13: level_13, 15: level_15,
                 3: level_3, 7: level_7, 10: level_10, 14: level_14,
                 5: level_5, 8: level_8, 12: level_12}


def squad_battle(n):
    """Level 11: the player's squad against the enemy squad down a walled lane of low walls, with
    one gun truck at the middle as the target wave. The allies follow their leader from the
    start; the enemy squad advances to the middle of the lane."""
    L = Level(n)
    wall = [0.36, 0.35, 0.33, 1]
    for side, x in (("L", -14), ("R", 14)):
        for i, z in enumerate((-22, 22)):
            L.geo.append({"name": "Wall_%s%d" % (side, i + 1), "shape": "box",
                          "position": [x, 1.5, z], "size": [1, 3, 30], "color": wall,
                          "material": "concrete", "layer": "Barrier"})
    low = [(-6, -34), (6, -34), (0, -24), (-8, -14), (8, -14), (0, -4), (-8, 6), (8, 6), (0, 16),
           (-7, 26), (7, 26)]
    for i, (x, z) in enumerate(low):
        L.geo.append({"name": "LowWall_%d" % (i + 1), "shape": "box", "position": [x, 0.6, z],
                      "size": [3, 1.2, 0.6], "color": [0.47, 0.44, 0.36, 1],
                      "material": "concrete", "layer": "Barrier"})
    crates = [(-21, -28), (-23, -10), (-20, 6), (-22, 22), (21, -28), (23, -10), (20, 6), (22, 22)]
    for i, (x, z) in enumerate(crates):
        L.geo.append({"name": "Crate_%d" % (i + 1), "shape": "box", "position": [x, 0.7, z],
                      "size": [1.4, 1.4, 1.4], "color": [0.5, 0.38, 0.22, 1],
                      "material": "wood", "layer": "Barrier"})
    for i, (x, z) in enumerate([(-4, -46), (4, -46), (-4, 36), (4, 36)]):
        L.geo.append({"name": "Sandbags_%d" % (i + 1), "shape": "box",
                      "position": [x, 0.45, z], "size": [2.4, 0.9, 0.8],
                      "color": [0.62, 0.56, 0.4, 1], "material": "sandbags", "layer": "Barrier"})
    squad = [{"type": "squad_leader", "team": "player", "position": [3, 0, -52], "yaw": 0,
              "patrol_node": [0, 0, -5.3],
              "followers": [[-3, 0, -53], [6, 0, -55], [-6, 0, -55]]}]
    # The enemy squad: (spawn, the node it advances to, or None to hold).
    enemy = [((-8, 42), (-7, 7.2)), ((8, 42), (7, 7.2)), ((-3, 44), None), ((3, 44), None),
             ((-22, 38), (-22, 3.4)), ((22, 38), (22, 3.4)), ((-10, 48), None), ((10, 48), None)]
    enemies = []
    for (x, z), node in enemy:
        e = {"type": "squad_spawn", "team": "ai", "position": [x, 0, z], "yaw": 180}
        if node:
            e["patrol_node"] = [node[0], 0, node[1]]
        enemies.append(e)
    props = [{"type": "cover", "name": "CrouchPoint_%d" % (i + 1), "position": [x, 0, z]}
             for i, (x, z) in enumerate([(-6, -35), (6, -35), (0, -25), (-8, -15), (8, -15)])]
    props.append({"type": "medkit", "name": "MedKit_1", "position": [2, 0, -55]})
    truck = {"type": "GunTruck", "name": "GunTruck_1", "position": [11.0, 0, 26], "yaw": 180,
             "health": truck_health(n), "fire_range": 26 + min(n, 10)}
    return {"level": n, "time": TABLE[n][0], "reward": list(TABLE[n][1]),
            "start": {"position": [0, 0, -56], "yaw": 0}, "geometry": L.geo, "squad": squad,
            "enemy_waves": [{"name": "Enemy squad", "enemies": enemies}], "props": props,
            "target_waves": [{"targets": [truck]}]}


SQUAD_BATTLES = {11}



def level_one_target(level):
    # A supply truck at the far end, guarded by the last wave.
    level["target_waves"] = [{"targets": [{"type": "GunTruck", "name": "SupplyTruck",
                                           "position": [0, 0, 47], "yaw": 180, "health": 6000,
                                           "fire_range": 25, "shell_speed": 22}]}]


def dump_compact(v, depth=0):
    """JSON with one space of indent per level; a list of plain numbers or texts on one line."""
    pad, inner = " " * depth, " " * (depth + 1)
    if isinstance(v, dict):
        if not v:
            return "{}"
        items = ["%s%s: %s" % (inner, json.dumps(k), dump_compact(x, depth + 1)) for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        if all(not isinstance(x, (dict, list)) for x in v):
            return "[" + ", ".join(json.dumps(x) for x in v) + "]"
        return "[\n" + ",\n".join(inner + dump_compact(x, depth + 1) for x in v) + "\n" + pad + "]"
    return json.dumps(v)


def read_scene_file(scene, played):
    """The level file of `scene`, checked to hold exactly the levels the game plays there."""
    path = os.path.join(ROOT, scene + ".json")
    with open(path) as f:
        doc = json.load(f)
    have = sorted(old["level"] for old in doc["levels"])
    if have != sorted(played):
        raise SystemExit("%s: levels: the file has %s, the game plays %s in %s"
                         % (path, have, sorted(played), scene))
    return path, doc


def main():
    check_only = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check_only:
        raise SystemExit("usage: make_levels.py [--check]")
    for scene, played in read_level_scenes().items():
        path, doc = read_scene_file(scene, played)
        if check_only:
            continue
        levels = []
        for old in doc["levels"]:
            n = old["level"]
            if n == 1:
                level_one_target(old)
                levels.append(old)
            elif n in SQUAD_BATTLES:
                levels.append(squad_battle(n))
            else:
                levels.append(make_level(n, LEVEL_LAYOUTS[n]))
        doc["levels"] = levels
        with open(path, "w") as f:
            f.write(dump_compact(doc) + "\n")


if __name__ == "__main__":
    main()
