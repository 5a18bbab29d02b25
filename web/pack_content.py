#!/usr/bin/env python3
"""Splits the content folder into the web page's packs and writes the page.

The page downloads only what its first screen needs: `content/start.pack`
holds the start scene's files, `content/menu.pack` the menu's (and every
other table, prefab, figure and animation), `content/levels.pack` the
pictures all levels share, one pack a season its map, road and decoration
pictures, and one pack a level its level file. Each scene names the packs it
needs; the page fetches them ahead and the engine waits at its scene gate
until they are there (docs/web.md).

A pack is a little-endian 32-bit length, that many bytes of UTF-8 JSON
([[path, size], ...], paths relative to the content folder), then the files'
bytes one after another.

The page (web/index.html) gets the index at its `/*quillon:content*/null`
marker: the sizes of quillon.js, quillon.wasm and the shared packs (so that
its progress bar knows the whole download before it starts; a level's own
pack is a few hundred bytes and left out), the build list's scenes and each
season's levels. The page works out what a scene needs from it: the start
scene its pack, the other scenes of the build list the menu's too, and a
level "map_M_N" those, `levels`, its season's and `level/map_M_N`.

usage: pack_content.py CONTENT PAGE_DIR INDEX_HTML
"""

import argparse
import json
import os
import re
import struct
import sys

SEASONS = ("spring", "summer", "autumn", "winter")
# A name web/stage_page.py gave: name.<10 hex>.ext.
HASHED = re.compile(r"\.[0-9a-f]{10}\.[^./]+$")

# What the start scene reads, from the boot (the build list, the sounds it
# synthesises, the tables the holder loads) to its last picture. Paths or
# folders (ending in "/") under the content folder.
START = (
    "scenes/build.json",
    "scenes/start.json",
    "settings/",
    "sounds/",
    "tables/",
    "prefabs/dialog_service.json",
    "figures/title.json",
    "animations/In.json",
    "animations/standby.json",
    "sprites/title/",
    "sprites/menu/start_back.svg",
    "sprites/menu/btn_start.svg",
)
# The menu and its panels (the skins show the hero's pictures), and every
# document left, so that no later scene waits for a table or a prefab.
MENU = (
    "scenes/",
    "prefabs/",
    "figures/",
    "animations/",
    "sprites/menu/",
    "sprites/hero/",
    "sprites/head/",
)


def matches(path, rules):
    return any(path == rule or (rule.endswith("/") and path.startswith(rule)) for rule in rules)


def season_of_path(path):
    parts = os.path.splitext(path)[0].split("/")
    for season in SEASONS:
        if season in parts:
            return season
    return None


def pack_of(path):
    """The pack a content file goes in."""
    if path.startswith("levels/"):
        return "level/" + os.path.splitext(os.path.basename(path))[0]
    if matches(path, START):
        return "start"
    if matches(path, MENU):
        return "menu"
    if path.startswith("sprites/"):
        return season_of_path(path) or "levels"
    # Anything new in the content folder is there by the menu.
    return "menu"


def pack_file(name):
    return "content/" + name + ".pack"


def write_pack(path, files, content):
    header = json.dumps([[f, os.path.getsize(os.path.join(content, f))] for f in files],
                        ensure_ascii=False, separators=(",", ":")).encode("utf-8")
    data = bytearray(struct.pack("<I", len(header)) + header)
    for f in files:
        with open(os.path.join(content, f), "rb") as source:
            data += source.read()
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Unchanged packs keep their time stamp (and so their compressed copies).
    if os.path.exists(path):
        with open(path, "rb") as old:
            if old.read() == data:
                return len(data)
    with open(path, "wb") as out:
        out.write(data)
    return len(data)


def level_season(content, level):
    with open(os.path.join(content, "levels", level + ".json"), encoding="utf-8") as f:
        season = str(json.load(f).get("season", "SPRING")).lower()
    if season not in SEASONS:
        sys.exit(f"levels/{level}.json: no season {season!r}")
    return season


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("content")
    parser.add_argument("page")
    parser.add_argument("html")
    args = parser.parse_args()

    files = []
    for folder, dirs, names in os.walk(args.content):
        dirs.sort()
        for name in sorted(names):
            files.append(os.path.relpath(os.path.join(folder, name), args.content).replace(os.sep, "/"))
    packs = {}
    for f in files:
        packs.setdefault(pack_of(f), []).append(f)

    index = {"sizes": {}, "build": [], "seasons": {}}
    for name in ("quillon.js", "quillon.wasm"):
        index["sizes"][name] = os.path.getsize(os.path.join(args.page, name))
    for name, members in sorted(packs.items()):
        size = write_pack(os.path.join(args.page, pack_file(name)), members, args.content)
        if not name.startswith("level/"):
            index["sizes"][name] = size
    # Packs of an older content that are gone now go too (the staged,
    # hashed copies are web/stage_page.py's to clear).
    kept = {os.path.normpath(os.path.join(args.page, pack_file(n))) for n in packs}
    for folder, _, names in os.walk(os.path.join(args.page, "content")):
        for old in names:
            path = os.path.normpath(os.path.join(folder, old))
            if old.endswith(".pack") and not HASHED.search(old) and path not in kept:
                os.remove(path)
    with open(os.path.join(args.content, "scenes", "build.json"), encoding="utf-8") as f:
        build = json.load(f)["scenes"]
    index["build"] = build
    for name in sorted(packs):
        if name.startswith("level/"):
            level = name[len("level/"):]
            index["seasons"].setdefault(level_season(args.content, level), []).append(level)

    with open(args.html, encoding="utf-8") as f:
        html = f.read()
    marker = "/*quillon:content*/null"
    if marker not in html:
        sys.exit(f"{args.html}: no {marker} marker")
    text = json.dumps(index, ensure_ascii=False, separators=(",", ":"))
    with open(os.path.join(args.page, "index.html"), "w", encoding="utf-8") as f:
        f.write(html.replace(marker, text))


if __name__ == "__main__":
    main()
