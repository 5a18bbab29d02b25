#!/usr/bin/env python3
"""The golden traces: every shipped level played by quillon-sim with a fixed
seed and --trace-random, each trace hashed (FNV-1a 64 of its bytes) and kept
in tests/data/golden_traces.json, which the tests (levels_golden_traces_test,
and web/tests/golden.test.js under node) play again and compare.

A default-mode level (map_0_N) plays its own tip path: the script comes from
`level-solver --tip-script` and is kept in the table, so that the web test
plays the very same steps. A line-mode level (map_1_N) plays its solution
(`--solution`).

    tools/golden_traces.py --write     # builds the debug runner, rewrites the table
    tools/golden_traces.py             # checks the table against the debug runner
    tools/golden_traces.py --sim "node build/web-cmake/node/quillon-sim.js" --no-build
                                       # checks it against the web build under node

Rewrite the table when a change of the game or its content is meant to
change what the levels play (and say so in the commit).
"""

import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "tests", "data", "golden_traces.json")
LEVELS = os.path.join(ROOT, "content", "levels")
SEED = 1


def fnv1a64(data):
    h = 0xCBF29CE484222325
    for byte in data:
        h = ((h ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def shipped_levels():
    """(mode, index, scene name) of every content/levels/map_M_N.json, in order."""
    found = []
    for name in os.listdir(LEVELS):
        m = re.fullmatch(r"map_([01])_(\d+)\.json", name)
        if m:
            found.append((int(m.group(1)), int(m.group(2)), name[: -len(".json")]))
    return sorted(found)


def tip_scripts(solver, names):
    files = [os.path.join(LEVELS, n + ".json") for n in names]
    out = subprocess.run([solver, "--tip-script", *files], check=True, capture_output=True, text=True).stdout
    lines = out.splitlines()
    if len(lines) != len(names):
        sys.exit("golden_traces: level-solver --tip-script gave %d scripts for %d levels" % (len(lines), len(names)))
    return {n: json.loads(line) for n, line in zip(names, lines)}


def play(sim, seed, run):
    """The trace's hash of one run of the table."""
    arguments = [*sim, "--seed", str(seed), "--trace-random"]
    script_file = None
    try:
        if "script" in run:
            with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
                json.dump(run["script"], f)
                script_file = f.name
            arguments += ["--script", script_file]
        else:
            arguments.append("--solution")
        arguments.append(run["level"])
        done = subprocess.run(arguments, capture_output=True, cwd=ROOT)
    finally:
        if script_file:
            os.unlink(script_file)
    if done.returncode != 0:
        raise RuntimeError("%s: exit %d: %s" % (" ".join(arguments), done.returncode, done.stderr.decode().strip()))
    return fnv1a64(done.stdout)


def write_table(runs):
    lines = [
        "{",
        '  "about": "FNV-1a 64 of the trace of quillon-sim --seed SEED --trace-random, with --script holding'
        " the run's script or with --solution, for each shipped level. Rewrite: tools/golden_traces.py --write\",",
        '  "seed": %d,' % SEED,
        '  "runs": [',
    ]
    for i, run in enumerate(runs):
        comma = "," if i + 1 < len(runs) else ""
        lines.append("    " + json.dumps(run, ensure_ascii=False, separators=(", ", ": ")) + comma)
    lines += ["  ]", "}"]
    with open(TABLE, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--write", action="store_true", help="rewrite the table from the runs")
    parser.add_argument("--sim", default=os.path.join(ROOT, "build/debug/apps/quillon-sim"),
                        help="the runner's command line (default: the debug build's)")
    parser.add_argument("--solver", default=os.path.join(ROOT, "build/debug/tools/solver/level-solver"))
    parser.add_argument("--no-build", action="store_true", help="use the programs as they are")
    parser.add_argument("--jobs", type=int, default=4)
    options = parser.parse_args()

    if not options.no_build:
        subprocess.run(["cmake", "--build", "--preset", "debug", "--target", "quillon-sim", "level-solver"],
                       check=True, cwd=ROOT, stdout=subprocess.DEVNULL)
    sim = shlex.split(options.sim)

    if options.write:
        levels = shipped_levels()
        scripts = tip_scripts(options.solver, [name for mode, _, name in levels if mode == 0])
        runs = []
        for mode, _, name in levels:
            runs.append({"level": name, "script": scripts[name]} if mode == 0 else {"level": name, "solution": True})
        seed = SEED
    else:
        with open(TABLE, encoding="utf-8") as f:
            table = json.load(f)
        runs, seed = table["runs"], table["seed"]

    with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        hashes = list(pool.map(lambda run: play(sim, seed, run), runs))

    if options.write:
        write_table([{"level": run["level"], "fnv1a64": h, **{k: v for k, v in run.items() if k != "level"}}
                     for run, h in zip(runs, hashes)])
        print("golden_traces: wrote %d runs to %s" % (len(runs), os.path.relpath(TABLE, ROOT)))
        return 0
    wrong = [(run["level"], run["fnv1a64"], h) for run, h in zip(runs, hashes) if run["fnv1a64"] != h]
    for level, expected, got in wrong:
        print("%s: the table says %s, the run gives %s" % (level, expected, got))
    print("golden_traces: %d of %d runs agree with the table" % (len(runs) - len(wrong), len(runs)))
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
