#!/usr/bin/env python3
"""Writes the level editor's pictures of the game's things (docs/editor.md).

    python3 web/editor/editor_pictures.py CONTENT OUT_DIR

The editor draws its map with the game's own art. A figure (content/figures)
is a rig of part pictures; the browser cannot pose one cheaply on every
redraw, so each figure the map shows is composed here, once, into a single
SVG: the rig in the first pose of the animation the game idles it in, with
the game's skin and tints, the parts in the game's drawing order. Plain
sprites (checkpoints, roads, plates, the map) are copied as they are.

OUT_DIR/frames.json tells the editor where each picture goes: its box in
world units, [left, bottom, width, height], relative to the object's origin
(a figure's feet, a sprite's centre), y up as in the game.
"""

import json
import math
import re
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

SVG = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG)
# World pictures are drawn at 100 pixels a world unit (docs/art.md).
PIXELS_PER_UNIT = 100

# name: (rig, skin or None, the animation whose first pose is shown)
FIGURES = {
    "enemy": ("enemy", None, "idle"),
    "boss_0": ("boss", 0, "idle"),
    "boss_1": ("boss", 1, "idle"),
    "boss_2": ("boss", 2, "idle"),
    "dragon": ("dragon", None, "hover"),
    "captive": ("captive", None, "tied"),
    "princess": ("princess", None, "call_for_help"),
    "hero": ("hero", 0, "idle"),
    "soldier": ("soldier", 0, "idle"),
    "archer": ("archer", None, "idle"),
    "lever": ("lever", None, "open_idle"),
    "prop_double": ("prop_double", None, "double_x2"),
    "prop_double_more": ("prop_double", None, "double_x3"),
    "prop_bomb": ("prop_bomb", None, "bomb_fuse"),
    "prop_weaken": ("prop_weaken", None, "weaken_sword"),
    "thorn": ("thorn_trap", None, "open_idle"),
    "flag": ("flag", None, "flag_wave"),
}
# Which skin list of content/tables/base_helper.json a rig's skin number reads.
SKIN_LISTS = {"boss": "walk_boss_skin_name", "hero": "player_skin_name", "soldier": "entourage_skin_name"}

SEASONS = ("spring", "summer", "autumn", "winter")
SPRITES = (
    [f"map/{s}" for s in SEASONS]
    + [f"checkpoint/{s}" for s in SEASONS]
    + [f"road/{s}" for s in SEASONS]
    + [f"decor/{s}/{kind}_{n}" for s in SEASONS for kind in ("tree", "grass", "stone") for n in (0, 1)]
    + ["road/indicator", "machine/river", "machine/bridge", "tower/base", "props/increase", "props/stake"]
    + ["ui/plate_enemy", "ui/plate_boss", "ui/plate_own", "ui/plate_prop", "ui/plate_hero"]
    + ["line/wall", "line/rope", "line/light_empty", "line/marshal_flag"]
    + ["line/plate_enemy", "line/plate_own", "line/plate_prop", "line/plate_player"]
)

URL_REF = re.compile(r"url\(#([^)]+)\)")


def multiply(a, b):
    """Affine matrices as (a, b, c, d, e, f): x' = a x + c y + e, y' = b x + d y + f."""
    return (
        a[0] * b[0] + a[2] * b[1],
        a[1] * b[0] + a[3] * b[1],
        a[0] * b[2] + a[2] * b[3],
        a[1] * b[2] + a[3] * b[3],
        a[0] * b[4] + a[2] * b[5] + a[4],
        a[1] * b[4] + a[3] * b[5] + a[5],
    )


def trs(position, degrees, scale):
    r = math.radians(degrees)
    c, s = math.cos(r), math.sin(r)
    return (c * scale[0], s * scale[0], -s * scale[1], c * scale[1], position[0], position[1])


def apply(m, x, y):
    return (m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5])


def first_key(keys):
    return keys[0][1:] if keys else None


def sprite_root(content, name):
    return ET.parse(content / "sprites" / f"{name}.svg").getroot()


def size_of(root):
    _, _, w, h = (float(v) for v in root.get("viewBox").split())
    return w, h


def inlined(root, prefix):
    """The sprite's children in a group, its ids made unique with `prefix`."""
    group = ET.Element(f"{{{SVG}}}g")
    for child in root:
        group.append(child)
    for node in group.iter():
        if node.get("id"):
            node.set("id", prefix + node.get("id"))
        for key, value in list(node.attrib.items()):
            if "url(#" in value:
                node.set(key, URL_REF.sub(lambda m: f"url(#{prefix}{m[1]})", value))
    return group


def tint_filter(defs, tint, filters):
    """A filter multiplying the colours by `tint` (the game's part tint), one per colour."""
    if tint.lower() in ("#ffffff", "#ffffffff"):
        return None
    if tint not in filters:
        r, g, b = (int(tint[i : i + 2], 16) / 255 for i in (1, 3, 5))
        a = int(tint[7:9], 16) / 255 if len(tint) == 9 else 1
        fid = f"tint{len(filters)}"
        f = ET.SubElement(defs, f"{{{SVG}}}filter", id=fid, x="0", y="0", width="1", height="1")
        f.set("color-interpolation-filters", "sRGB")
        ET.SubElement(
            f, f"{{{SVG}}}feColorMatrix", type="matrix", values=f"{r:g} 0 0 0 0 0 {g:g} 0 0 0 0 0 {b:g} 0 0 0 0 0 {a:g} 0"
        )
        filters[tint] = fid
    return filters[tint]


def compose(content, rig_name, skin_index, animation, skin_lists):
    rig = json.loads((content / "figures" / f"{rig_name}.json").read_text(encoding="utf-8"))
    skin = {}
    if skin_index is not None:
        skin = rig["skins"][skin_lists[SKIN_LISTS[rig_name]][skin_index]]
    moves = rig["animations"][animation]
    bones = {}
    for bone in rig["bones"]:
        channels = moves.get("bones", {}).get(bone["name"], {})
        position = bone.get("position", [0, 0])
        offset = first_key(channels.get("offset"))
        if offset:
            position = [position[0] + offset[0], position[1] + offset[1]]
        rotation = bone.get("rotation", 0) + (first_key(channels.get("rotation")) or [0])[0]
        scale = bone.get("scale", [1, 1])
        grow = first_key(channels.get("scale"))
        if grow:
            scale = [scale[0] * grow[0], scale[1] * grow[1]]
        local = trs(position, rotation, scale)
        bones[bone["name"]] = multiply(bones[bone["parent"]], local) if bone.get("parent") else local
    parts = []
    for i, part in enumerate(rig["parts"]):
        sprite = skin.get("sprites", {}).get(part["name"], part["sprite"])
        tint = skin.get("tints", {}).get(part["name"], part.get("tint", "#ffffff"))
        alpha = part.get("alpha", 1)
        fade = first_key(moves.get("parts", {}).get(part["name"], {}).get("alpha"))
        if fade:
            alpha = fade[0]
        if not sprite or alpha <= 0:
            continue
        placed = multiply(bones[part["bone"]], trs(part.get("offset", [0, 0]), part.get("rotation", 0), [1, 1]))
        parts.append((part.get("order", i), i, part, sprite, tint, alpha, placed))
    parts.sort(key=lambda p: (p[0], p[1]))

    corners = []
    for _, _, part, _, _, _, placed in parts:
        hx, hy = part["size"][0] / 2, part["size"][1] / 2
        corners += [apply(placed, x, y) for x in (-hx, hx) for y in (-hy, hy)]
    left = min(x for x, _ in corners)
    right = max(x for x, _ in corners)
    bottom = min(y for _, y in corners)
    top = max(y for _, y in corners)
    width, height = right - left, top - bottom

    px = PIXELS_PER_UNIT
    root = ET.Element(f"{{{SVG}}}svg", width=f"{width * px:.1f}", height=f"{height * px:.1f}")
    root.set("viewBox", f"0 0 {width * px:.1f} {height * px:.1f}")
    defs = ET.SubElement(root, f"{{{SVG}}}defs")
    filters = {}
    # World units (y up, from the box's top left) to the picture's pixels.
    to_picture = (px, 0, 0, -px, -left * px, top * px)
    for n, (_, _, part, sprite, tint, alpha, placed) in enumerate(parts):
        sprite_svg = sprite_root(content, sprite)
        w, h = size_of(sprite_svg)
        # The sprite's pixels onto the part's quad: its top edge at +size.y / 2.
        to_quad = (part["size"][0] / w, 0, 0, -part["size"][1] / h, -part["size"][0] / 2, part["size"][1] / 2)
        m = multiply(to_picture, multiply(placed, to_quad))
        group = inlined(sprite_svg, f"p{n}_")
        group.set("transform", "matrix(" + " ".join(f"{v:.5g}" for v in m) + ")")
        if alpha < 1:
            group.set("opacity", f"{alpha:g}")
        fid = tint_filter(defs, tint, filters)
        if fid:
            outer = ET.SubElement(root, f"{{{SVG}}}g", filter=f"url(#{fid})")
            outer.append(group)
        else:
            root.append(group)
    if not len(defs):
        root.remove(defs)
    return root, [round(left, 4), round(bottom, 4), round(width, 4), round(height, 4)]


def main(content, out):
    content = Path(content)
    out = Path(out)
    skin_lists = json.loads((content / "tables" / "base_helper.json").read_text(encoding="utf-8"))
    frames = {}
    for name, (rig, skin, animation) in FIGURES.items():
        root, frame = compose(content, rig, skin, animation, skin_lists)
        target = out / "figure" / f"{name}.svg"
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(ET.tostring(root, encoding="utf-8"))
        frames[f"figure/{name}"] = frame
    for name in SPRITES:
        source = content / "sprites" / f"{name}.svg"
        w, h = size_of(ET.parse(source).getroot())
        target = out / f"{name}.svg"
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(source.read_bytes())
        frames[name] = [-w / 2 / PIXELS_PER_UNIT, -h / 2 / PIXELS_PER_UNIT, w / PIXELS_PER_UNIT, h / PIXELS_PER_UNIT]
    (out / "frames.json").write_text(json.dumps(frames, sort_keys=True, separators=(",", ":")) + "\n", encoding="utf-8")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: editor_pictures.py CONTENT OUT_DIR")
    main(sys.argv[1], sys.argv[2])
