#!/usr/bin/env python3
"""Writes the random grids of bench/grids and their query lists.

Each grid has a fifth of its cells blocked at random; its query list holds a
few hundred start and goal pairs that are joined by a route, spread evenly
over lengths in steps of 4 nodes (the bucket is the length // 4), with the
shortest length moving to the 8 neighbours without cutting a blocked
corner. The same run always writes the same files: the random numbers come
from our own generator, not from Python's, whose algorithms may change.

    tools/make_grids.py [OUTPUT_DIR]     (default: bench/grids)

The file formats are described in docs/pathfinding.md.
"""

import heapq
import math
import os
import sys

SEED = 20240611
BLOCKED_SHARE = 0.2
BUCKET_SIDE = 4
# (width, height, queries per bucket): a few hundred queries on each grid.
GRIDS = [(24, 40, 25), (64, 96, 10), (100, 100, 10)]
TRIES_PER_QUERY = 40  # draws of a start before a bucket that cannot be filled is given up


class SplitMix64:
    """A small generator whose sequence is fixed by its seed alone."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def below(self, n):
        """A whole number in [0, n), without the bias of a plain modulo."""
        limit = (1 << 64) - (1 << 64) % n
        while True:
            r = self.next()
            if r < limit:
                return r % n


def blocked_cells(width, height, rng):
    """Exactly the blocked share of the cells, by a partial shuffle."""
    cells = list(range(width * height))
    count = round(BLOCKED_SHARE * len(cells))
    for i in range(count):
        j = i + rng.below(len(cells) - i)
        cells[i], cells[j] = cells[j], cells[i]
    return set(cells[:count])


def distances(width, height, blocked, start):
    """Shortest lengths from `start` to every cell it reaches (cells are y * width + x)."""
    def open_cell(x, y):
        return 0 <= x < width and 0 <= y < height and (y * width + x) not in blocked

    best = {start: 0.0}
    queue = [(0.0, start)]
    done = set()
    while queue:
        d, cell = heapq.heappop(queue)
        if cell in done:
            continue
        done.add(cell)
        x, y = cell % width, cell // width
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                if (dx == 0 and dy == 0) or not open_cell(x + dx, y + dy):
                    continue
                diagonal = dx != 0 and dy != 0
                # No corner cutting: a diagonal needs both side cells it passes between.
                if diagonal and not (open_cell(x + dx, y) and open_cell(x, y + dy)):
                    continue
                n = (y + dy) * width + x + dx
                nd = d + (math.sqrt(2.0) if diagonal else 1.0)
                if n not in best or nd < best[n]:
                    best[n] = nd
                    heapq.heappush(queue, (nd, n))
    return best


def queries_for(width, height, blocked, per_bucket, rng):
    walkable = [c for c in range(width * height) if c not in blocked]
    taken = {}  # bucket -> queries
    failures = 0
    while failures < TRIES_PER_QUERY:
        start = walkable[rng.below(len(walkable))]
        reach = distances(width, height, blocked, start)
        by_bucket = {}
        for cell, d in reach.items():
            if cell != start:
                by_bucket.setdefault(int(d // BUCKET_SIDE), []).append(cell)
        open_buckets = sorted(b for b in by_bucket if len(taken.get(b, [])) < per_bucket)
        if not open_buckets:
            failures += 1
            continue
        failures = 0
        bucket = open_buckets[rng.below(len(open_buckets))]
        goals = sorted(by_bucket[bucket])
        goal = goals[rng.below(len(goals))]
        taken.setdefault(bucket, []).append((start, goal, reach[goal]))
    return [(b, q) for b in sorted(taken) for q in taken[b]]


def write_map(path, width, height, blocked):
    with open(path, "w", newline="\n") as f:
        f.write(f"type octile\nheight {height}\nwidth {width}\nmap\n")
        # The top row first; rows in memory count y up from the bottom.
        for y in range(height - 1, -1, -1):
            f.write("".join("@" if y * width + x in blocked else "." for x in range(width)) + "\n")


def write_queries(path, map_name, width, height, queries):
    with open(path, "w", newline="\n") as f:
        f.write("version 1\n")
        for bucket, (start, goal, length) in queries:
            sx, sy = start % width, height - 1 - start // width
            gx, gy = goal % width, height - 1 - goal // width
            f.write(f"{bucket}\t{map_name}\t{width}\t{height}\t{sx}\t{sy}\t{gx}\t{gy}\t{length:.8f}\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "bench", "grids")
    os.makedirs(out, exist_ok=True)
    for width, height, per_bucket in GRIDS:
        rng = SplitMix64(SEED ^ (width << 16) ^ height)
        blocked = blocked_cells(width, height, rng)
        queries = queries_for(width, height, blocked, per_bucket, rng)
        name = f"random20_{width}x{height}.map"
        write_map(os.path.join(out, name), width, height, blocked)
        write_queries(os.path.join(out, name + ".scen"), name, width, height, queries)
        print(f"{name}: {len(blocked)} of {width * height} cells blocked, {len(queries)} queries")


if __name__ == "__main__":
    main()
