#!/usr/bin/env python3
"""Writes the levels and the extra arenas of content/game.json from a designed curve.

    design_levels.py [content/game.json [variant [choices]]]

Each level's place on the curve (its pressure) decides its waves, zombies a
wave, the mix of kinds, and how strong and quick they are; a breather after
a hard stretch eases off; every tenth level brings a boss. Spawn points are
drawn (seeded per level and variant) around each wave's focus, inside the
camera's framing and clear of obstacles. CHOSEN names, per level, the variant
the balance report measured nearest the curve's target win rate; the shipped
levels are this script's output with it.
"""
import json
import random
import sys

PATH = sys.argv[1] if len(sys.argv) > 1 else "content/game.json"
VARIANT = int(sys.argv[2]) if len(sys.argv) > 2 else 1
CHOSEN = {"1": 1, "2": 2, "3": 6, "4": 2, "5": 2, "6": 3, "7": 5, "8": 8, "9": 1, "10": 5, "11": 12, "12": 9, "13": 4, "14": 7, "15": 12, "16": 8, "17": 10, "18": 4, "19": 5, "20": 12, "21": 7, "22": 2, "23": 3, "24": 9, "25": 3, "26": 6, "27": 1, "28": 4, "29": 2, "30": 2}
PICK = json.loads(sys.argv[3]) if len(sys.argv) > 3 else CHOSEN

# Where waves stand when the level starts, inside the camera's framing: a
# wave's focus (x, z) and how far its zombies spread around it.
FOCUS_X = (-0.5, 0.5)
FIRST_FOCUS_Z = (13.0, 14.5)
LATER_FOCUS_Z = (14.0, 17.0)
SPREAD_X = 1.7
SPREAD_Z = (-2.0, 4.0)

MORE_ARENAS = [
    {"name": "Street",
     "ground": {"center": [0, -0.5, 9], "size": [14, 1, 44]},
     "obstacles": [
         {"name": "Car A", "center": [-3.9, 0.65, 3.5], "size": [2.0, 1.3, 4.0]},
         {"name": "Car B", "center": [4.0, 0.65, 24], "size": [2.0, 1.3, 4.0]},
         {"name": "Barricade", "center": [1.8, 0.45, 1.5], "size": [3.0, 0.9, 0.6]},
         {"name": "Bins", "center": [-5.2, 0.6, 22], "size": [1.2, 1.2, 2.4]}],
     "walls": [
         {"name": "Shops West", "center": [-6.5, 1.5, 9], "size": [1, 3, 44]},
         {"name": "Shops East", "center": [6.5, 1.5, 9], "size": [1, 3, 44]},
         {"name": "Shops North", "center": [0, 1.5, 31.5], "size": [14, 3, 1]}]},
    {"name": "Depot",
     "ground": {"center": [0, -0.5, 9], "size": [18, 1, 44]},
     "obstacles": [
         {"name": "Container West", "center": [-6.6, 1.3, 7], "size": [2.4, 2.6, 6]},
         {"name": "Container East", "center": [6.6, 1.3, 9], "size": [2.4, 2.6, 6]},
         {"name": "Pallets", "center": [0, 0.6, 24], "size": [4, 1.2, 1.2]},
         {"name": "Sandbags West", "center": [-2.4, 0.4, 3.5], "size": [2.6, 0.8, 0.7]},
         {"name": "Sandbags East", "center": [2.6, 0.4, 1], "size": [2.6, 0.8, 0.7]}],
     "walls": [
         {"name": "Fence West", "center": [-8.5, 1.5, 9], "size": [1, 3, 44]},
         {"name": "Fence East", "center": [8.5, 1.5, 9], "size": [1, 3, 44]},
         {"name": "Fence North", "center": [0, 1.5, 31.5], "size": [18, 3, 1]}]},
]

LEVELS = 30
BOSS_EVERY = 10
BREATHERS = {6: 0.8, 11: 0.75, 16: 0.85, 21: 0.8, 26: 0.88}
# Teaching levels that would end too quickly get sturdier walkers.
TEACHING_HEALTH = {2: 1.45, 4: 1.45}
# A boss's crowd moves at least this quickly, so the first boss level bites
# like its neighbours instead of being won every time.
BOSS_SPEED = 1.4


def pressure(level):
    """The curve: 0 at level 1, rising to 1 at level 30; a breather eases off."""
    base = (level - 1) / (LEVELS - 1)
    base = base ** 0.9
    return 0.85 * base * BREATHERS.get(level, 1.0)


def mix(p, level):
    """Kinds and their weights at a pressure."""
    weights = {"walker": 1.0}
    if level >= 2:
        weights["runner"] = 0.15 + 0.35 * p
    if level >= 3:
        weights["crawler"] = 0.1 + 0.25 * p
    if level >= 5:
        weights["brute"] = 0.05 + 0.3 * p
    return weights


def clear(arena, x, z):
    for box in arena["obstacles"] + arena.get("walls", []):
        cx, _, cz = box["center"]
        sx, _, sz = box["size"]
        if abs(x - cx) < sx / 2 + 0.9 and abs(z - cz) < sz / 2 + 0.9:
            return False
    return True


def spawn_points(rng, arena, count, focus):
    fx, fz = focus
    points = []
    tries = 0
    while len(points) < count and tries < 20000:
        tries += 1
        x = round(rng.uniform(fx - SPREAD_X, fx + SPREAD_X), 1)
        z = round(rng.uniform(fz + SPREAD_Z[0], fz + SPREAD_Z[1]), 1)
        if not clear(arena, x, z):
            continue
        if any((x - px) ** 2 + (z - pz) ** 2 < 1.3 ** 2 for px, pz in points):
            continue
        points.append((x, z))
    if len(points) < count:
        raise SystemExit(f"no room for {count} zombies around {focus}")
    points.sort(key=lambda p: p[1])
    return points


def design(doc):
    doc["arena"] = {"name": "Yard", **{k: v for k, v in doc["arena"].items() if k != "name"}}
    arenas = [doc["arena"]] + MORE_ARENAS
    doc["moreArenas"] = MORE_ARENAS
    levels = []
    for level in range(1, LEVELS + 1):
        rng = random.Random(1000 * PICK.get(str(level), VARIANT) + level)
        p = pressure(level)
        arena = arenas[(level - 1) % len(arenas)]
        waves_count = 4 + round(2 * p)
        per_wave = 6 + round(3 * p)
        weights = mix(p, level)
        kinds, wts = list(weights), list(weights.values())
        waves = []
        for w in range(waves_count):
            n = per_wave + (1 if w == waves_count - 1 and p > 0.3 else 0)
            fz = rng.uniform(*(FIRST_FOCUS_Z if w == 0 else LATER_FOCUS_Z))
            focus = (round(rng.uniform(*FOCUS_X), 1), round(fz, 1))
            points = spawn_points(rng, arena, n, focus)
            zombies = [[rng.choices(kinds, wts)[0], x, z] for x, z in points]
            waves.append((focus, zombies))
        if level % BOSS_EVERY == 0:
            # The boss stands at the back of the last wave, among the others.
            last = waves[-1][1]
            last.sort(key=lambda zz: zz[2])
            last[-1][0] = "boss"
        out_waves = []
        for (fx, fz), zombies in waves:
            out_waves.append({"focus": [fx, 1, fz], "zombies": zombies})
        entry = {"name": f"Level {level}", "reward": 100 + 20 * (level - 1)}
        # The first levels teach: tougher walkers make them last, not bite.
        floor = TEACHING_HEALTH.get(level, 1.35) if level <= 5 else 1.2
        health = round(max(floor, 1.0 + 1.0 * p), 2)
        speed = round(1.0 + 0.6 * p, 2)
        if level % BOSS_EVERY == 0:
            speed = max(speed, BOSS_SPEED)
        if health != 1.0:
            entry["partHealth"] = health
        if speed != 1.0:
            entry["speed"] = speed
        entry["waves"] = out_waves
        levels.append(entry)
    doc["levels"] = levels


def compact(value):
    return json.dumps(value, separators=(", ", ": "), ensure_ascii=False)


def write(doc, path):
    lines = ["{"]
    keys = list(doc)
    for i, key in enumerate(keys):
        value = doc[key]
        comma = "," if i < len(keys) - 1 else ""
        if key in ("arena",):
            lines.append(f'  "{key}": {{')
            sub = list(value)
            for j, k in enumerate(sub):
                c = "," if j < len(sub) - 1 else ""
                v = value[k]
                if isinstance(v, list):
                    lines.append(f'    "{k}": [')
                    lines += [f"      {compact(b)}" + ("," if n < len(v) - 1 else "") for n, b in enumerate(v)]
                    lines.append(f"    ]{c}")
                else:
                    lines.append(f'    "{k}": {compact(v)}{c}')
            lines.append(f"  }}{comma}")
        elif key == "moreArenas":
            lines.append(f'  "{key}": [')
            for j, a in enumerate(value):
                c = "," if j < len(value) - 1 else ""
                lines.append(f'    {{ "name": {compact(a["name"])}, "ground": {compact(a["ground"])},')
                lines.append('      "obstacles": [')
                lines += [f"        {compact(b)}" + ("," if n < len(a["obstacles"]) - 1 else "") for n, b in enumerate(a["obstacles"])]
                lines.append("      ],")
                lines.append('      "walls": [')
                lines += [f"        {compact(b)}" + ("," if n < len(a["walls"]) - 1 else "") for n, b in enumerate(a["walls"])]
                lines.append(f"      ] }}{c}")
            lines.append(f"  ]{comma}")
        elif key == "zombieTypes":
            lines.append(f'  "{key}": {{')
            sub = list(value)
            for j, k in enumerate(sub):
                c = "," if j < len(sub) - 1 else ""
                fields = list(value[k].items())
                lines.append(f'    "{k}": {{')
                lines += [f'      "{f}": {compact(v)}' + ("," if n < len(fields) - 1 else "") for n, (f, v) in enumerate(fields)]
                lines.append(f"    }}{c}")
            lines.append(f"  }}{comma}")
        elif key == "upgrades":
            lines.append(f'  "{key}": {{')
            sub = list(value)
            for j, k in enumerate(sub):
                c = "," if j < len(sub) - 1 else ""
                lines.append(f'    "{k}": {compact(value[k])}{c}')
            lines.append(f"  }}{comma}")
        elif key == "levels":
            lines.append('  "levels": [')
            for j, lv in enumerate(value):
                c = "," if j < len(value) - 1 else ""
                head = {k: v for k, v in lv.items() if k != "waves"}
                lines.append("    " + compact(head)[:-1] + ', "waves": [')
                for n, wv in enumerate(lv["waves"]):
                    wc = "," if n < len(lv["waves"]) - 1 else ""
                    lines.append(f'      {{ "focus": {compact(wv["focus"])}, "zombies": {compact(wv["zombies"])} }}{wc}')
                lines.append(f"    ] }}{c}")
            lines.append(f"  ]{comma}")
        else:
            lines.append(f'  "{key}": {compact(value)}{comma}')
    lines.append("}")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


doc = json.load(open(PATH))
order = list(doc)
if "moreArenas" not in order:
    order.insert(order.index("arena") + 1, "moreArenas")
design(doc)
doc = {k: doc[k] for k in order}
write(doc, PATH)
