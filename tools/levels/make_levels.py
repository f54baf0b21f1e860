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
    #    time  reward        waves      shot        aim  gren truck tank drone heli bomb
    2:  (300, (5, 1500),   (3, 4),    (2.0, 3.4), 1.2, 0, 0, 0, 0, 0, 0),
    3:  (300, (5, 1750),   (3, 4),    (2.0, 3.3), 1.2, 1, 0, 0, 0, 0, 0),
    4:  (310, (10, 2000),  (4, 4),    (1.9, 3.2), 1.15, 1, 1, 0, 0, 0, 0),
    5:  (310, (10, 2250),  (4, 4),    (1.9, 3.2), 1.1, 1, 1, 0, 0, 0, 0),
    6:  (320, (15, 2500),  (4, 4, 3), (1.9, 3.1), 1.1, 1, 1, 0, 1, 1, 0),
    7:  (320, (10, 2750),  (4, 5),    (1.8, 3.0), 1.05, 2, 1, 1, 1, 0, 0),
    8:  (330, (15, 3000),  (4, 4, 4), (1.8, 3.0), 1.0, 2, 2, 0, 1, 1, 0),
    9:  (330, (20, 3250),  (4, 5),    (1.8, 2.9), 1.0, 2, 1, 1, 1, 0, 1),
    10: (340, (15, 3500),  (4, 4, 4), (1.7, 2.9), 1.0, 2, 1, 1, 1, 1, 0),
    11: (340, (25, 3750),  (5, 5),    (1.7, 2.8), 0.95, 2, 1, 1, 1, 1, 1),
    12: (350, (20, 4000),  (4, 4, 4), (1.7, 2.8), 0.95, 3, 2, 1, 1, 1, 0),
    13: (350, (30, 4250),  (4, 4),    (1.6, 2.7), 0.9, 3, 1, 1, 2, 1, 1),
    14: (360, (20, 4500),  (4, 4, 4), (1.6, 2.7), 0.9, 3, 2, 0, 1, 1, 1),
    15: (380, (35, 4750),  (4, 4, 4), (1.6, 2.6), 0.85, 4, 2, 2, 2, 1, 1),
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
                         "color": COLORS[color], "material": material, "collider": "none"})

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


# ---- enemies and targets ----

def soldier(L, pos, wave_i, k, p, grenadier=False, route_len=6):
    shot, aim = p["shot"], p["aim"]
    pattern = PATTERNS[(k + wave_i + L.n) % len(PATTERNS)]
    x, z = pos
    e = {"type": "soldier", "name": L.name("Soldier"), "position": [x, 0, z], "yaw": 180,
         "state": "IdleWalk",
         "route": [[x, 0, z], [x + (1.5 if k % 2 else -1.5), 0, z - route_len]],
         "next_state": pattern, "shot_interval": list(shot), "sight_distance": 35,
         "aim_offset": aim}
    if soldier_health(L.n) != 100:
        e["health"] = soldier_health(L.n)
    if pattern != "StandandFire":
        e["cover"] = [[x + (1 if k % 2 else -1), 0, z + 3]]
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
    return 420 + 20 * n


def supply_health(n):
    return 900 + 20 * n


def soldier_health(n):
    # The last levels have fewer soldiers a wave, each taking more to fell.
    return 100 + 5 * max(0, n - 4)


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
            if g.get("collider") == "none" or g.get("shape") != "box":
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


# How far behind its fight's soldiers a fight's vehicles stand.
DEPTH = 12


def make_level(n, layout):
    time, reward, waves, shot, aim, gren, trucks, tanks, drones, helis, bombers = TABLE[n]
    random.seed(n * 7919)
    L = Level(n)
    p = {"shot": shot, "aim": aim}
    plan = layout(L)  # the fights: list of (centre, width) from south to north; start; bomber base
    fights, start = plan["fights"], plan["start"]
    enemy_waves = []
    gren_left = gren
    for wi, count in enumerate(waves):
        c, width = fights[wi % len(fights)]
        enemies = []
        for k, pos in enumerate(spread(c, count, width, depth=3)):
            g = gren_left > 0 and k == count - 1
            gren_left -= 1 if g else 0
            enemies.append(soldier(L, pos, wi, k, p, grenadier=g))
        enemy_waves.append({"name": "Wave %d" % (wi + 1), "enemies": enemies})
    # Aircraft among the soldiers of the later waves, one kind per wave where there are
    # waves enough: drones with the second wave, helicopters with the last.
    drone_wave = min(1, len(enemy_waves) - 1)
    for i in range(drones):
        c = fights[drone_wave % len(fights)][0]
        enemy_waves[drone_wave]["enemies"].append(
            {"type": "drone", "name": L.name("Drone"),
             "position": [c[0] + (8 if i % 2 else -8), 12, c[1] + 14], "yaw": 180,
             "start_delay": 2 + 4 * i})
    heli_wave = len(enemy_waves) - 1
    for i in range(helis):
        c = fights[heli_wave % len(fights)][0]
        enemy_waves[heli_wave]["enemies"].append(
            {"type": "helicopter", "name": L.name("Helicopter"),
             "position": [c[0] + (12 if i % 2 else -12), 20, c[1] + 24], "yaw": 180,
             "start_delay": 6 + 6 * i})

    # Target waves, one per fight from the south: each fight's vehicles beside it, bombers over
    # the last; from the second wave on the player is sent running to the next fight.
    tx = plan.get("vehicle_spots", [(c[0] + w / 2 + 6, c[1]) for c, w in fights])
    ty = plan.get("vehicle_spots", [(c[0] - w / 2 - 7, c[1]) for c, w in fights])
    per_fight = [[] for _ in fights]
    for i in range(trucks):
        f = i % len(fights)
        x, z = tx[f]
        per_fight[f].append({"type": "GunTruck", "name": L.name("GunTruck"),
                             "position": [x, 0, z + DEPTH + 8 * (i // len(fights))], "yaw": 180,
                             "health": truck_health(n), "fire_range": truck_reach(n)})
    for i in range(tanks):  # from the last fight back, so trucks and tanks meet apart
        f = (len(fights) - 1 - i) % len(fights)
        x, z = ty[f]
        per_fight[f].append({"type": "Panzer", "name": L.name("Panzer"),
                             "position": [x, 0, z + DEPTH + 2], "yaw": 180, "health": tank_health(n),
                             "fire_range": 30})
    for i in range(bombers):
        bx, bz = plan["bomber"]
        per_fight[-1].append({"type": "bomber", "name": L.name("Bomber"),
                              "position": [bx + 10 * i, 0, bz], "exit": [bx + 10 * i, 30, -bz],
                              "start_delay": 6 + 8 * i})
    for f, targets in enumerate(per_fight):
        if targets:
            continue
        # A supply truck parked with the fight's guards, so every fight has its target.
        x, z = tx[f]
        targets.append({"type": "GunTruck", "name": L.name("SupplyTruck"),
                              "position": [x, 0, z + DEPTH + 1], "yaw": 180, "health": supply_health(n),
                              "fire_range": 25, "shell_speed": 22})
    target_waves = []
    for f, targets in enumerate(per_fight):
        if not targets:
            continue
        w = {"targets": targets}
        if target_waves:
            c = fights[f][0]
            x, z = clear_spot(L, (c[0], c[1] - 14))
            w["player_pos"] = {"position": [x, 0, z], "yaw": 0}
        target_waves.append(w)

    # Barrels beside the soldiers (a shot there rewards the player), mines on a side path,
    # medkits on the way, a mounted gun on some levels.
    for wi, (c, width) in enumerate(fights):
        L.prop("barrel", (c[0] - width / 2 - 1.5, c[1] + 1.5))
        if wi % 2 == 0:
            L.prop("barrel", (c[0] + width / 2 + 1.5, c[1] - 1))
        L.prop("medkit", (c[0] + 3, c[1] - 16), name=L.name("MedKit"),
               count=1 + (n >= 6))
    for m in plan.get("mines", []):
        L.prop("mine", m)
    for d in plan.get("doors", []):
        L.prop("door", d[:2], yaw=d[2])
    if n % 2 == 1 or n in (4, 6):
        gx, gz = plan.get("gun", (start[0] - 4, start[1] + 24))
        L.prop("mounted_gun", (gx, gz), name=L.name("VulcanGun"), yaw=0)

    return {"level": n, "time": time, "reward": list(reward),
            "start": {"position": [start[0], 0, start[1]], "yaw": 0},
            "geometry": L.geo, "props": L.props, "target_waves": target_waves,
            "enemy_waves": enemy_waves}


# ---- layouts (fight centres run south to north, inside each scene's ground) ----

def military_layout(variant):
    def lay(L):
        v = variant
        sx = [0, -30, 25, -10, 35, 10, -40][v]
        start = (sx, -66)
        fights = []
        # Sandbag line near the start, then the base.
        for dx in (-8, 0, 8):
            L.cover((sx + dx, start[1] + 10))
        fence(L, -75, -40 + 4 * v, 75, -40 + 4 * v, gap=sx)
        runway(L, 45 - 12 * v if v % 2 else -45 + 10 * v, 10, 110)
        hangars = [(sx - 22, -14 + 3 * v), (sx + 20, 10 - 2 * v), (sx - 14, 40)]
        for i, (hx, hz) in enumerate(hangars[: 2 + v % 2]):
            hangar(L, max(-62, min(62, hx)), hz, w=14 + 2 * (v % 3), d=12)
        for tx, tz in [(sx + 14, -34 + 4 * v), (sx - 18, 22), (sx + 24, 48)][: 2 + v % 2]:
            tower(L, max(-70, min(70, tx)), tz)
        f1 = ((sx, -22 + 2 * v), 14)
        f2 = ((max(-50, min(50, sx + (12 if v % 2 else -12))), 14), 16)
        f3 = ((sx, 44), 18)
        fights = [f1, f2, f3]
        for c, w in fights:
            L.cover((c[0] - w / 3, c[1] - 9), material="concrete", color="concrete")
            L.cover((c[0] + w / 3, c[1] - 9))
            L.box("Crate", (c[0] - w / 2 - 4, c[1] - 2), (1.4, 1.4, 1.4), "wood", "wood")
            L.box("Crate", (c[0] + w / 2 + 4, c[1] + 2), (1.4, 1.4, 1.4), "wood", "wood")
        mines = [(sx + 16, -6 + v), (sx - 16, 28)]
        doors = []
        return {"fights": fights, "start": start, "mines": mines, "doors": doors,
                "bomber": (max(-60, min(60, -sx)), 60), "gun": (sx - 5, start[1] + 22)}
    return lay


def city_layout(variant):
    def lay(L):
        v = variant
        street = [0, -18, 16, -6][v]
        start = (street, -68)
        # Rows of buildings along the main street, every other one a ruin with its doorways.
        for i, z in enumerate(range(-50, 60, 18)):
            for side in (-1, 1):
                ruined = (i + v + (side > 0)) % 2 == 0
                x = street + side * (13 + (i % 2) * 2)
                doors = ("east",) if side < 0 else ("west",)
                if ruined:
                    doors = doors + ("south",)
                building(L, x, z + (v * 2) % 6, 12, 12, 7 + (i % 3) * 2,
                         color="ruin" if ruined else "brick", doors=doors, ruined=ruined)
        L.flat("Street", (street, 0), (10, 140), "asphalt", "asphalt")
        # A cross street.
        L.flat("CrossStreet", (street, -5 + 6 * v), (60, 8), "asphalt", "asphalt")
        fights = [((street, -30), 7), ((street - 1, 4 + 2 * v), 8), ((street, 38), 8)]
        for c, w in fights:
            car(L, c[0] - 3, c[1] - 9, rot=15)
            car(L, c[0] + 3.5, c[1] - 10, rot=-10)
            L.cover((c[0], c[1] - 14), material="concrete", color="concrete", width=2.5)
        doors = [(street - 7, -50 + (v * 2) % 6, 90), (street + 7, -14 + (v * 2) % 6, 270)]
        mines = [(street + 3, -42), (street - 3, 22)]
        return {"fights": fights, "start": start, "mines": mines, "doors": doors,
                "bomber": (street, 62), "gun": (street - 3, -52),
                "vehicle_spots": [(street, -24), (street, 10), (street, 44)]}
    return lay


def mud_layout(variant):
    def lay(L):
        v = variant
        start = (0, -64)
        trench(L, -48 + 2 * v, -24, 24, gaps=[-10 + 2 * v, 12])
        trench(L, -6 + 3 * v, -24, 24, gaps=[0, -16 + v, 16])
        barn(L, -16 + 4 * v, 20, w=10, d=8)
        building(L, 14 - 3 * v, 32, 7, 6, 3.5, color="wood", doors=("south",))
        for i in range(4):  # beside the fields, clear of the fights
            haystack(L, (-21 if i % 2 else 21) + v, -40 + 16 * i)
        wood_fence(L, -24, -4, 8 + v)
        wood_fence(L, 6, 24, 10 + v)
        fights = [((2 * v, -30 + v), 12), ((-2, 8 + 2 * v), 16), ((3, 40), 14)]
        for c, w in fights:
            L.cover((c[0] - w / 3, c[1] - 10))
            L.cover((c[0] + w / 3, c[1] - 10))
        mines = [(18, -20 + v), (-20, 30)]
        doors = [(-16 + 4 * v, 16, 0)]
        return {"fights": fights, "start": start, "mines": mines, "doors": doors,
                "bomber": (-10, 45), "gun": (-4, -40 + 2 * v)}
    return lay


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

LAYOUTS = {
    2: military_layout(0), 4: military_layout(1), 6: military_layout(2), 9: military_layout(3),
    11: military_layout(4), 13: military_layout(5), 15: military_layout(6),
    3: city_layout(0), 7: city_layout(1), 10: city_layout(2), 14: city_layout(3),
    5: mud_layout(0), 8: mud_layout(1), 12: mud_layout(2),
}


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
                levels.append(make_level(n, LAYOUTS[n]))
        doc["levels"] = levels
        with open(path, "w") as f:
            f.write(dump_compact(doc) + "\n")


if __name__ == "__main__":
    main()
