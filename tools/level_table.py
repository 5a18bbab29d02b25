#!/usr/bin/env python3
"""Builds the docs' table of level measures and the difficulty curve.

    tools/level_table.py                 # builds the release solvers if needed,
                                         # measures every shipped level, writes
                                         # docs/levels.md's table and docs/difficulty_curve.svg
    tools/level_table.py --check         # exits 1 when either is out of date
    tools/level_table.py --from FILE     # takes the measures from FILE (JSON lines,
                                         # as the solvers' --measures print them)

Each solver's `--measures` prints one JSON object a line for each level file:
{"level":"map_0_3","mode":"occupation","play_orders":N,"winning_orders":N,
 "shortest_win":N,"dead_first_moves":X,"critical_choices":N,"random_win":X}.
The table joins the level file's mission and season and the campaign
recipe's `teaches` (tools/level_generator/campaign_occupation.json and
campaign_line.json, when present). The plot shows difficulty = 1 - random_win
per level for both modes, boss levels and levels with a tutorial hint (the
first level of each new idea) marked. Python's standard library only.
"""

import argparse
import glob
import json
import os
import re
import subprocess
import sys
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVELS = os.path.join(ROOT, "content", "levels")
DOC = os.path.join(ROOT, "docs", "levels.md")
SVG = os.path.join(ROOT, "docs", "difficulty_curve.svg")
START = "<!-- level-table:start -->"
END = "<!-- level-table:end -->"
CAMPAIGNS = {
    "occupation": os.path.join(ROOT, "tools", "level_generator", "campaign_occupation.json"),
    "line": os.path.join(ROOT, "tools", "level_generator", "campaign_line.json"),
}
SOLVERS = {
    "occupation": ("tools/solver/level-solver", "map_0_*.json"),
    "line": ("tools/line_solver/line-solver", "map_1_*.json"),
}
# MissionType numbers of content/tables/missions.json.
MISSION_NAMES = {0: "BOSS", 1: "FIGHT", 2: "SAVE"}
FIELDS = ("play_orders", "winning_orders", "shortest_win", "dead_first_moves", "critical_choices", "random_win")


def level_index(name):
    match = re.fullmatch(r"map_([01])_(\d+)", name)
    if not match:
        raise ValueError("not a level name: " + name)
    return int(match.group(1)), int(match.group(2))


def files_of(pattern):
    files = [os.path.relpath(f, ROOT) for f in glob.glob(os.path.join(LEVELS, pattern))]
    return sorted(files, key=lambda f: level_index(os.path.splitext(os.path.basename(f))[0]))


def run(command, **options):
    try:
        return subprocess.run(command, cwd=ROOT, check=True, **options)
    except subprocess.CalledProcessError as fault:
        sys.exit("level_table: %s ... exited with %d" % (" ".join(command[:3]), fault.returncode))
    except OSError as fault:
        sys.exit("level_table: %s cannot be run: %s" % (command[0], fault))


def build_solvers(build_dir, jobs):
    # The default build preset is the release one's: build_dir is where it builds.
    if not os.path.exists(os.path.join(build_dir, "CMakeCache.txt")):
        run(["cmake", "--preset", "release"], stdout=sys.stderr)
    run(["cmake", "--build", "--preset", "release", "-j", str(jobs), "--target", "level-solver", "line-solver"],
        stdout=sys.stderr)


def measure(build_dir):
    lines = []
    for solver, pattern in SOLVERS.values():
        files = files_of(pattern)
        if not files:
            continue
        out = run([os.path.relpath(os.path.join(build_dir, solver), ROOT), "--measures"] + files, stdout=subprocess.PIPE,
                  text=True).stdout
        lines += [line for line in out.splitlines() if line.strip()]
    return lines


def read_measures(lines, source):
    rows = {}
    for number, line in enumerate(lines, 1):
        line = line.strip()
        if not line:
            continue
        try:
            m = json.loads(line)
            level_index(m["level"])
            if m["mode"] not in SOLVERS:
                raise ValueError("mode " + repr(m["mode"]))
            for field in FIELDS:
                float(m[field])
        except (ValueError, KeyError, TypeError) as fault:
            sys.exit("level_table: %s:%d: not a line of measures (%s): %s" % (source, number, fault, line))
        rows[m["level"]] = m
    return rows


def teaches_of():
    teaches = {}
    for path in CAMPAIGNS.values():
        if not os.path.exists(path):
            continue
        with open(path, encoding="utf-8") as f:
            for recipe in json.load(f).get("levels", []):
                if "level" in recipe and recipe.get("teaches"):
                    teaches[recipe["level"]] = recipe["teaches"]
    return teaches


def level_facts(name, missions):
    """Mission, season and whether the level shows a tutorial hint."""
    mode, index = level_index(name)
    path = os.path.join(LEVELS, name + ".json")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            level = json.load(f)
        return level.get("mission", "?"), level.get("season", "SPRING"), "tutorial" in level
    table = missions.get("line_mission_data" if mode else "default_mission_data", [])
    mission = MISSION_NAMES.get(table[index], "?") if index < len(table) else "?"
    return mission, "?", False


def rows_of(measures):
    with open(os.path.join(ROOT, "content", "tables", "missions.json"), encoding="utf-8") as f:
        missions = json.load(f)
    teaches = teaches_of()
    rows = []
    for name in sorted(measures, key=level_index):
        m = measures[name]
        mission, season, hint = level_facts(name, missions)
        rows.append(dict(m, mission=mission, season=season, hint=hint, teaches=teaches.get(name, ""),
                         index=level_index(name)[1]))
    return rows


def percent(x):
    return "%.0f" % (100.0 * float(x))


def table_of(rows):
    out = [START, ""]
    for mode, title in (("occupation", "Occupation (default) mode"), ("line", "Line mode")):
        part = [r for r in rows if r["mode"] == mode]
        if not part:
            continue
        out += ["%s, as `%s --measures` measures it:" % (title, os.path.basename(SOLVERS[mode][0])), ""]
        out.append("| Level | Mission | Season | Teaches | Play orders | Winning orders | Shortest win "
                   "| Dead first moves % | Critical choices | Random win % |")
        out.append("|---|---|---|---|---|---|---|---|---|---|")
        for r in part:
            teaches = r["teaches"].replace("|", "/")
            if r["hint"]:
                teaches = (teaches + " " if teaches else "") + "(hint)"
            out.append("| %d | %s | %s | %s | %d | %d | %d | %s | %d | %s |" % (
                r["index"], r["mission"], r["season"], teaches, r["play_orders"], r["winning_orders"],
                r["shortest_win"], percent(r["dead_first_moves"]), r["critical_choices"],
                percent(r["random_win"])))
        out.append("")
    out += ["![Difficulty per level](difficulty_curve.svg)", "", END]
    return "\n".join(out)


def document_with(table, text):
    if START in text and END in text:
        before = text[:text.index(START)]
        after = text[text.index(END) + len(END):]
        return before + table + after
    return text.rstrip("\n") + "\n\n## Difficulty per level\n\n" + \
        "Written by `tools/level_table.py` from the solvers' measures; do not edit by hand.\n\n" + \
        table + "\n"


# The plot: one panel a mode, difficulty (1 - random win) against the level.
WIDTH = 760
PANEL_HEIGHT = 250
LEFT, RIGHT, TOP, GAP, BOTTOM = 64, 24, 72, 84, 84
COLOURS = {"occupation": "#2f6fb2", "line": "#2e9a5b"}


def svg_of(rows):
    modes = [m for m in ("occupation", "line") if any(r["mode"] == m for r in rows)]
    height = TOP + len(modes) * PANEL_HEIGHT + (len(modes) - 1) * GAP + BOTTOM
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d" '
           'font-family="DejaVu Sans, Arial, sans-serif" font-size="12">' % (WIDTH, height, WIDTH, height),
           '<rect width="100%" height="100%" fill="#ffffff"/>',
           '<text x="%d" y="26" font-size="17" font-weight="bold" fill="#222">'
           'Difficulty per level (1 - chance that random play wins)</text>' % LEFT]
    plot_width = WIDTH - LEFT - RIGHT
    for n, mode in enumerate(modes):
        part = [r for r in rows if r["mode"] == mode]
        top = TOP + n * (PANEL_HEIGHT + GAP)
        bottom = top + PANEL_HEIGHT
        last = max(r["index"] for r in part)
        span = max(last, 1)

        def x_of(i, span=span):
            return LEFT + plot_width * i / span

        def y_of(d, top=top):
            return top + PANEL_HEIGHT * (1.0 - d)

        title = "Occupation mode (map_0_N)" if mode == "occupation" else "Line mode (map_1_N)"
        out.append('<text x="%d" y="%d" font-size="14" font-weight="bold" fill="%s">%s</text>' % (
            LEFT, top - 10, COLOURS[mode], escape(title)))
        # Grid and the difficulty axis.
        for step in range(0, 5):
            d = step / 4
            y = y_of(d)
            out.append('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="#e3e3e3"/>' % (
                LEFT, y, WIDTH - RIGHT, y))
            out.append('<text x="%d" y="%.1f" text-anchor="end" fill="#555">%d%%</text>' % (
                LEFT - 8, y + 4, round(d * 100)))
        out.append('<text transform="translate(%d %.1f) rotate(-90)" text-anchor="middle" fill="#333">'
                   'difficulty</text>' % (18, (top + bottom) / 2))
        # The level axis: a tick every level, a number every fifth (every level when few).
        every = 1 if last < 16 else 5
        out.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="#333"/>' % (LEFT, bottom, WIDTH - RIGHT,
                                                                               bottom))
        out.append('<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="#333"/>' % (LEFT, top, LEFT, bottom))
        for i in range(0, last + 1):
            x = x_of(i)
            tick = 6 if i % every == 0 else 3
            out.append('<line x1="%.1f" y1="%d" x2="%.1f" y2="%d" stroke="#333"/>' % (x, bottom, x,
                                                                                       bottom + tick))
            if i % every == 0 or i == last:
                out.append('<text x="%.1f" y="%d" text-anchor="middle" fill="#555">%d</text>' % (
                    x, bottom + 19, i))
        out.append('<text x="%.1f" y="%d" text-anchor="middle" fill="#333">level</text>' % (
            LEFT + plot_width / 2, bottom + 38))
        # The curve, then the marks on it.
        points = " ".join("%.1f,%.1f" % (x_of(r["index"]), y_of(1.0 - float(r["random_win"]))) for r in part)
        out.append('<polyline points="%s" fill="none" stroke="%s" stroke-width="2" '
                   'stroke-linejoin="round"/>' % (points, COLOURS[mode]))
        for r in part:
            x, y = x_of(r["index"]), y_of(1.0 - float(r["random_win"]))
            label = "%s: %s%% difficulty%s" % (r["level"], percent(1.0 - float(r["random_win"])),
                                               ", " + r["teaches"] if r["teaches"] else "")
            out.append('<g><title>%s</title>' % escape(label))
            if r["hint"]:
                out.append('<circle cx="%.1f" cy="%.1f" r="7" fill="none" stroke="#e08a00" '
                           'stroke-width="2"/>' % (x, y))
            if r["mission"] == "BOSS":
                out.append('<rect x="%.1f" y="%.1f" width="9" height="9" fill="#c8322d" '
                           'transform="rotate(45 %.1f %.1f)"/>' % (x - 4.5, y - 4.5, x, y))
            else:
                out.append('<circle cx="%.1f" cy="%.1f" r="3.2" fill="%s"/>' % (x, y, COLOURS[mode]))
            out.append('</g>')
    # The legend, under the panels.
    y = height - 16
    out.append('<circle cx="%d" cy="%d" r="3.2" fill="#555"/>' % (LEFT + 4, y - 4))
    out.append('<text x="%d" y="%d" fill="#333">a level</text>' % (LEFT + 14, y))
    out.append('<rect x="%d" y="%d" width="9" height="9" fill="#c8322d" transform="rotate(45 %d %d)"/>' % (
        LEFT + 100, y - 8.5, LEFT + 104.5, y - 4))
    out.append('<text x="%d" y="%d" fill="#333">boss level</text>' % (LEFT + 114, y))
    out.append('<circle cx="%d" cy="%d" r="7" fill="none" stroke="#e08a00" stroke-width="2"/>' % (
        LEFT + 220, y - 4))
    out.append('<text x="%d" y="%d" fill="#333">a new idea (the level shows a hint)</text>' % (LEFT + 232, y))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--from", dest="source", metavar="FILE",
                        help="read the measures from FILE (JSON lines) instead of running the solvers")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 when the table or the plot is out of date")
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build", "release"),
                        help="the release build holding the solvers (default build/release)")
    parser.add_argument("--no-build", action="store_true", help="use the solvers as they are built")
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1),
                        help="parallel build jobs (default: 6 at most)")
    args = parser.parse_args()

    if args.source:
        with open(args.source, encoding="utf-8") as f:
            lines = f.read().splitlines()
        source = args.source
    else:
        if not args.no_build:
            build_solvers(args.build_dir, args.jobs)
        lines = measure(args.build_dir)
        source = "the solvers"
    rows = rows_of(read_measures(lines, source))
    if not rows:
        sys.exit("level_table: no measures in " + source)

    with open(DOC, encoding="utf-8") as f:
        doc = f.read()
    new_doc = document_with(table_of(rows), doc)
    new_svg = svg_of(rows)
    old_svg = open(SVG, encoding="utf-8").read() if os.path.exists(SVG) else ""
    if args.check:
        stale = [path for path, old, new in ((DOC, doc, new_doc), (SVG, old_svg, new_svg)) if old != new]
        for path in stale:
            print("level_table: %s is out of date (run tools/level_table.py)" % os.path.relpath(path, ROOT))
        return 1 if stale else 0
    with open(DOC, "w", encoding="utf-8") as f:
        f.write(new_doc)
    with open(SVG, "w", encoding="utf-8") as f:
        f.write(new_svg)
    print("level_table: %d levels; wrote %s and %s" % (len(rows), os.path.relpath(DOC, ROOT),
                                                      os.path.relpath(SVG, ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
