#!/usr/bin/env python3
"""Measures the campaign's figures and prints them as a table.

Per level: the skilled bot's win time and health left over the seeds (whole-campaign runs, each
level from the store of the level before); the average-player profile's wins and mean win time
(each level on its own, with the gun the skilled run had for it); how long a player who stands
still lasts. Then the whole campaign's wall time and peak memory.

Run from the repository root after a build: tools/levels/level_figures.py [--build build]
[--seeds 5] [--only skilled,average,idle,cost] [--jobs 4]
"""
import argparse
import json
import os
import re
import sqlite3
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

SCENE_OF = {1: "1_Mud_Envi", 5: "1_Mud_Envi", 8: "1_Mud_Envi", 12: "1_Mud_Envi",
            2: "2_Military_Envi", 4: "2_Military_Envi", 6: "2_Military_Envi",
            9: "2_Military_Envi", 11: "2_Military_Envi", 13: "2_Military_Envi",
            15: "2_Military_Envi", 3: "3_City_Envi", 7: "3_City_Envi", 10: "3_City_Envi",
            14: "3_City_Envi"}


def json_lines(out):
    for line in out.splitlines():
        try:
            yield json.loads(line)
        except ValueError:
            continue


def run(binary, args):
    p = subprocess.run([binary] + args, capture_output=True, text=True)
    return p.returncode, p.stdout, p.stderr


def store_with_gun(path, gun, help_done=False):
    """A fresh store that owns the rifles up to `gun` and has it selected; `help_done`: the
    first level's help panel (which holds the game paused) was closed before."""
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, "
               "value)")
    owned = "".join("1" if i < gun else "0" for i in range(20))
    db.executemany("INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?, ?, ?)",
                   [("SelectedSharkA", 0, gun), ("strUnlockedSDinos", 2, owned),
                    ("UnlockedLevelsA", 0, 15)] + ([("HelpDone", 0, 1)] if help_done else []))
    db.commit()
    db.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build")
    ap.add_argument("--seeds", type=int, default=5)
    ap.add_argument("--only", default="skilled,average,idle,cost")
    ap.add_argument("--levels", default="1-15")
    ap.add_argument("--jobs", type=int, default=4, help="runs at once (each run is one thread)")
    a = ap.parse_args()
    binary = os.path.join(a.build, "strikepoint")
    parts = set(a.only.split(","))
    lo, _, hi = a.levels.partition("-")
    levels = list(range(int(lo), int(hi or lo) + 1))
    seeds = list(range(1, a.seeds + 1))

    skilled = {n: [] for n in levels}  # (time, health) of wins
    skilled_lost = {n: 0 for n in levels}
    gun_for = {n: 1 for n in levels}
    totals = []
    pool = ThreadPoolExecutor(max_workers=max(1, a.jobs))
    if "skilled" in parts or "average" in parts:
        campaigns = pool.map(lambda s: run(binary, ["--headless", "--campaign", "--json",
                                                    "--seed", str(s)]), seeds)
        for s, (rc, out, _) in zip(seeds, campaigns):
            for j in json_lines(out):
                if j.get("total"):
                    totals.append(j)
                    continue
                n = j["level"]
                if n not in skilled:
                    continue
                if s == seeds[0]:
                    gun_for[n] = j.get("gun", 1)
                if j["outcome"] == "win":
                    skilled[n].append((j["level_time"], j["health"]))
                else:
                    skilled_lost[n] += 1
            # Levels after a loss take the gun of the last level reached.
        last = 1
        for n in levels:
            last = gun_for.get(n, last) if n in gun_for else last
            gun_for[n] = last

    average = {n: [] for n in levels}  # (outcome, time)
    if "average" in parts:
        with tempfile.TemporaryDirectory() as tmp:
            def average_run(ns):
                n, s = ns
                store = os.path.join(tmp, "store-%d-%d.db" % (n, s))
                store_with_gun(store, gun_for[n])
                return run(binary, ["--headless", "--autoplay", "--json", "--scene",
                                    SCENE_OF[n], "--level", str(n), "--seed", str(s),
                                    "--prefs", store])
            jobs = [(n, s) for n in levels for s in seeds]
            for (n, s), (rc, out, _) in zip(jobs, pool.map(average_run, jobs)):
                for j in json_lines(out):
                    average[n].append((j["outcome"], j["level_time"]))

    idle = {}
    if "idle" in parts:
        with tempfile.TemporaryDirectory() as tmp:
            def idle_run(n):
                store = os.path.join(tmp, "idle-%d.db" % n)
                store_with_gun(store, 1, help_done=True)
                return run(binary, ["--headless", "--json", "--scene", SCENE_OF[n],
                                    "--level", str(n), "--seed", "1", "--prefs", store])
            for n, (rc, out, _) in zip(levels, pool.map(idle_run, levels)):
                for j in json_lines(out):
                    idle[n] = (j["outcome"], j["level_time"], j.get("reason", ""))

    print("| level | bot wins | bot win time s (min-max) | bot health left (min-max) | "
          "average wins | average mean win time s | idle outcome, time s |")
    print("|---|---|---|---|---|---|---|")
    for n in levels:
        row = [str(n)]
        if skilled[n] or skilled_lost[n]:
            w = skilled[n]
            row.append("%d/%d" % (len(w), len(w) + skilled_lost[n]))
            if w:
                t = [x[0] for x in w]
                h = [x[1] for x in w]
                row.append("%.0f (%.0f-%.0f)" % (statistics.mean(t), min(t), max(t)))
                row.append("%.0f (%.0f-%.0f)" % (statistics.mean(h), min(h), max(h)))
            else:
                row += ["-", "-"]
        else:
            row += ["-", "-", "-"]
        if average[n]:
            wins = [t for o, t in average[n] if o == "win"]
            row.append("%d/%d" % (len(wins), len(average[n])))
            row.append("%.0f" % statistics.mean(wins) if wins else "-")
        else:
            row += ["-", "-"]
        if n in idle:
            o, t, why = idle[n]
            row.append("%s %.0f%s" % (o, t, (" (" + why + ")") if why else ""))
        else:
            row.append("-")
        print("| " + " | ".join(row) + " |")

    if totals:
        print()
        print("whole campaign, per seed: " + ", ".join(
            "seed %d: %d/15 won, %.1f s game, %.2f s wall" % (s, t["won"], t["game_time"],
                                                             t["wall_time"])
            for s, t in zip(seeds, totals)))
    if "cost" in parts:
        p = subprocess.run(["/usr/bin/time", "-v", binary, "--headless", "--campaign",
                            "--seed", "1"], capture_output=True, text=True)
        wall = re.search(r"Elapsed \(wall clock\) time.*: (\S+)", p.stderr)
        rss = re.search(r"Maximum resident set size \(kbytes\): (\d+)", p.stderr)
        print("whole campaign seed 1: exit %d, wall %s, peak memory %.0f MB" % (
            p.returncode, wall.group(1) if wall else "?",
            int(rss.group(1)) / 1024 if rss else -1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
