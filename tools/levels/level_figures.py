#!/usr/bin/env python3
"""Measures the campaign's figures and prints them as a table, one row a level.

- skilled bot: whole-campaign runs through the menus on each bot seed (each level from the store
  the level before left); its wins, win times, kills per win, health lost and shots per kill;
- average-player profile: each level on its own on each average seed, with the gun the skilled
  run of the first seed had for it; wins, win times, kills per win, health lost, shots per kill;
- idle: a player who never touches the controls (standing still must lose every level);
- difficulty: from the average profile's runs (see DIFFICULTY below), and whether each level is
  harder than the one before;
- the whole campaign's wall time per bot seed, and its wall time and peak memory on seed 1.

Health lost is 100 less the health at the end (a medkit puts health back to 100, so this is what
the level cost at its end, not all that was taken); a loss counts 100. Shots per kill counts the
rifle's shots and a mounted gun's rounds.

Run from the repository root after a build:
  tools/levels/level_figures.py [--build build-dev] [--bot-seeds 10] [--average-seeds 5]
      [--levels 1-15] [--only skilled,average,idle,cost] [--jobs 4]
"""
import argparse
import glob
import json
import os
import re
import sqlite3
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

DIFFICULTY = ("difficulty = the average profile's mean health lost (a loss counts 100) "
              "+ 10 x its mean minutes in the level + its shots per kill")


def scene_of_levels(root):
    """Level number -> scene, from the shipped level files."""
    out = {}
    for path in glob.glob(os.path.join(root, "content", "levels", "*.json")):
        with open(path) as f:
            doc = json.load(f)
        for lv in doc.get("levels", []):
            out[int(lv["level"])] = doc.get("scene") or os.path.basename(path)[:-5]
    return out


def json_lines(out):
    for line in out.splitlines():
        try:
            j = json.loads(line)
        except ValueError:
            continue
        if isinstance(j, dict):
            yield j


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


class Runs:
    """The runs of one player on one level: (outcome, time, health, kills, shots)."""

    def __init__(self):
        self.runs = []

    def add(self, j):
        self.runs.append((j["outcome"], float(j["level_time"]), float(j.get("health", 0)),
                          int(j.get("kills", 0)),
                          int(j.get("shots_fired", 0)) + int(j.get("gun_shots", 0))))

    def wins(self):
        return [r for r in self.runs if r[0] == "win"]

    def won(self):
        return "%d/%d" % (len(self.wins()), len(self.runs)) if self.runs else "-"

    def times(self):
        t = [r[1] for r in self.wins()]
        if not t:
            return "-"
        return "%.0f (%.0f-%.0f)" % (statistics.mean(t), min(t), max(t))

    def kills(self):
        k = [r[3] for r in self.wins()]
        return "%.1f" % statistics.mean(k) if k else "-"

    def health_lost_value(self):
        if not self.runs:
            return None
        return statistics.mean(100.0 - r[2] if r[0] == "win" else 100.0 for r in self.runs)

    def health_lost(self):
        v = self.health_lost_value()
        return "-" if v is None else "%.0f" % v

    def shots_per_kill_value(self):
        k = sum(r[3] for r in self.runs)
        s = sum(r[4] for r in self.runs)
        return s / k if k else None

    def shots_per_kill(self):
        v = self.shots_per_kill_value()
        return "-" if v is None else "%.1f" % v

    def minutes(self):
        return statistics.mean(r[1] for r in self.runs) / 60.0 if self.runs else None

    def difficulty(self):
        h, m, s = self.health_lost_value(), self.minutes(), self.shots_per_kill_value()
        if h is None:
            return None
        return h + 10.0 * m + (s if s is not None else 50.0)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build-dev")
    ap.add_argument("--bot-seeds", type=int, default=10)
    ap.add_argument("--average-seeds", type=int, default=5)
    ap.add_argument("--only", default="skilled,average,idle,cost")
    ap.add_argument("--levels", default="1-15")
    ap.add_argument("--jobs", type=int, default=4, help="runs at once (each run is one thread)")
    a = ap.parse_args()
    binary = os.path.join(a.build, "strikepoint")
    scene_of = scene_of_levels(".")
    parts = set(a.only.split(","))
    lo, _, hi = a.levels.partition("-")
    levels = [n for n in range(int(lo), int(hi or lo) + 1) if n in scene_of]
    bot_seeds = list(range(1, a.bot_seeds + 1))
    avg_seeds = list(range(1, a.average_seeds + 1))
    pool = ThreadPoolExecutor(max_workers=max(1, a.jobs))

    skilled = {n: Runs() for n in levels}
    died_on = {}  # seed -> the level the campaign ended on
    gun_for = {}
    totals = []
    if "skilled" in parts or "average" in parts:
        seeds = bot_seeds if "skilled" in parts else bot_seeds[:1]
        campaigns = pool.map(lambda s: run(binary, ["--headless", "--campaign", "--json",
                                                    "--seed", str(s)]), seeds)
        for s, (rc, out, _) in zip(seeds, campaigns):
            for j in json_lines(out):
                if j.get("total"):
                    totals.append((s, j))
                    continue
                n = j["level"]
                if s == seeds[0]:
                    gun_for[n] = j.get("gun", 1)
                if n in skilled:
                    skilled[n].add(j)
                if j["outcome"] != "win":
                    died_on[s] = n
        # Levels the first seed did not reach take the gun of the last level it reached.
        last = 1
        for n in range(1, max(levels) + 1):
            last = gun_for.get(n, last)
            gun_for[n] = last

    average = {n: Runs() for n in levels}
    if "average" in parts:
        with tempfile.TemporaryDirectory() as tmp:
            def average_run(ns):
                n, s = ns
                store = os.path.join(tmp, "store-%d-%d.db" % (n, s))
                store_with_gun(store, gun_for[n])
                return run(binary, ["--headless", "--autoplay", "--json", "--scene",
                                    scene_of[n], "--level", str(n), "--seed", str(s),
                                    "--prefs", store])
            jobs = [(n, s) for n in levels for s in avg_seeds]
            for (n, s), (rc, out, _) in zip(jobs, pool.map(average_run, jobs)):
                for j in json_lines(out):
                    average[n].add(j)

    idle = {}
    if "idle" in parts:
        with tempfile.TemporaryDirectory() as tmp:
            def idle_run(n):
                store = os.path.join(tmp, "idle-%d.db" % n)
                store_with_gun(store, 1, help_done=True)
                return run(binary, ["--headless", "--json", "--scene", scene_of[n],
                                    "--level", str(n), "--seed", "1", "--prefs", store])
            for n, (rc, out, _) in zip(levels, pool.map(idle_run, levels)):
                for j in json_lines(out):
                    idle[n] = (j["outcome"], j["level_time"], j.get("reason", ""))

    print("| level | bot wins | bot win time s | bot kills/win | bot health lost | "
          "bot shots/kill | avg wins | avg win time s | avg kills/win | avg health lost | "
          "avg shots/kill | idle | difficulty |")
    print("|" + "---|" * 13)
    before = None
    for n in levels:
        b, v = skilled[n], average[n]
        d = v.difficulty()
        mark = ""
        if d is not None and before is not None:
            mark = " (up)" if d > before else " (NOT up)"
        row = [str(n), b.won(), b.times(), b.kills(), b.health_lost(), b.shots_per_kill(),
               v.won(), v.times(), v.kills(), v.health_lost(), v.shots_per_kill()]
        if n in idle:
            o, t, why = idle[n]
            row.append("%s %.0f s%s" % (o, t, (" (" + why + ")") if why else ""))
        else:
            row.append("-")
        row.append("-" if d is None else "%.0f%s" % (d, mark))
        if d is not None:
            before = d
        print("| " + " | ".join(row) + " |")
    if "average" in parts:
        print()
        print(DIFFICULTY)

    if totals and "skilled" in parts:
        print()
        all_won = sum(1 for _, t in totals if t["won"] == t["levels"])
        print("skilled bot: all levels won on %d of %d seeds" % (all_won, len(totals)))
        for s, t in totals:
            print("  seed %d: %d/%d won, %.1f s game, %.2f s wall%s" % (
                s, t["won"], t["levels"], t["game_time"], t["wall_time"],
                (", ended on level %d" % died_on[s]) if s in died_on else ""))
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
