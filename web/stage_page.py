#!/usr/bin/env python3
"""Stages the built page for serving (make web, after the cmake build).

    python3 web/stage_page.py build/web

In the folder, in place:
- draws the icons from web/pwa/icon.svg (rsvg-convert);
- gives every file but the html files, manifest.webmanifest and sw.js a
  content-hashed name, name.<10 hex of sha256>.ext in the same folder, so
  that it can be cached for ever;
- writes the map of logical name -> hashed name into each html file at the
  marker `<!-- quillon:assets -->`, and points the html's own src/href
  attributes that name a staged file at its hashed name;
- writes manifest.webmanifest and the service worker sw.js (from
  web/pwa/sw.js, with this build's id and file list);
- writes brotli (quality 11) and gzip (level 9) copies beside every file.

The same input gives the same bytes and names. Run again on a folder it has
staged, it first undoes its own output: a hashed file whose unhashed name the
build has written again is stale and goes; one that the build did not write
again stays, under its logical name.
"""
import gzip
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path

PWA = Path(__file__).resolve().parent / "pwa"
MARKER = "<!-- quillon:assets -->"
UNHASHED = {"manifest.webmanifest", "sw.js"}
HASHED = re.compile(r"^(?P<stem>.+?)\.(?P<hash>[0-9a-f]{10})(?P<ext>\.[^.]+)?$")
COMPRESSED = (".br", ".gz")

NAME = "千力小骑士"
SHORT_NAME = "小骑士"
# The start screen's evening sky, top and bottom.
THEME = "#ff9e7a"
BACKGROUND = "#ffe6a8"

SVG = "http://www.w3.org/2000/svg"
ET.register_namespace("", SVG)

# The icons: file, size in pixels, how it is drawn from icon.svg, its manifest
# purpose (None: linked from the html only).
ICONS = [
    ("icon-192.png", 192, "rounded", "any"),
    ("icon-512.png", 512, "rounded", "any"),
    ("icon-maskable-512.png", 512, "maskable", "maskable"),
    ("apple-touch-icon.png", 180, "square", None),
    ("favicon.png", 48, "rounded", None),
]


def digest(data):
    return hashlib.sha256(data).hexdigest()[:10]


def hashed_name(path, data):
    return path.with_name(f"{path.stem}.{digest(data)}{path.suffix}")


def icon_variant(kind):
    """icon.svg as drawn for one kind of icon, as SVG text.

    square: as drawn, full bleed (iOS rounds the corners itself);
    rounded: clipped to a rounded square, for browsers and launchers that
    show the picture as it is; maskable: the background full bleed and the
    knight shrunk into the middle 76 %, inside the circle of 40 % radius that
    every launcher's mask keeps.
    """
    root = ET.parse(PWA / "icon.svg").getroot()
    size = float(root.get("width"))
    if kind == "square":
        return ET.tostring(root, encoding="unicode")
    if kind == "rounded":
        defs = root.find(f"{{{SVG}}}defs")
        clip = ET.SubElement(defs, f"{{{SVG}}}clipPath", id="rounded")
        ET.SubElement(clip, f"{{{SVG}}}rect", width=str(size), height=str(size), rx=str(size * 0.22))
        group = ET.Element(f"{{{SVG}}}g", {"clip-path": "url(#rounded)"})
        for child in [c for c in root if c.tag != f"{{{SVG}}}defs"]:
            root.remove(child)
            group.append(child)
        root.append(group)
        return ET.tostring(root, encoding="unicode")
    front = root.find(f"{{{SVG}}}g[@id='front']")
    half = size / 2
    front.set("transform", f"translate({half} {half}) scale(0.76) translate({-half} {-half})")
    return ET.tostring(root, encoding="unicode")


def draw_icons(folder):
    with tempfile.TemporaryDirectory() as scratch:
        for name, size, kind, _ in ICONS:
            svg = Path(scratch) / f"{kind}.svg"
            if not svg.exists():
                svg.write_text(icon_variant(kind), encoding="utf-8")
            subprocess.run(
                ["rsvg-convert", "--width", str(size), "--height", str(size), "--output", str(folder / name), str(svg)],
                check=True,
            )


def clear_own_output(folder):
    """Removes what an earlier staging wrote, so that only the build's files remain."""
    files = sorted(p for p in folder.rglob("*") if p.is_file())
    # A compressed copy lies beside its file; a build's own .gz does not.
    copies = [p for p in files if p.suffix in COMPRESSED and p.with_suffix("") in files]
    for path in copies + [folder / name for name in sorted(UNHASHED) if folder / name in files]:
        path.unlink()
    for path in sorted(folder.rglob("*")):
        match = HASHED.match(path.name)
        if not path.is_file() or not match or digest(path.read_bytes()) != match["hash"]:
            continue
        logical = path.with_name(match["stem"] + (match["ext"] or ""))
        if logical.exists():
            path.unlink()
        else:
            path.rename(logical)


def hash_files(folder):
    """Renames every file that gets a hashed name; returns {logical: hashed}, by logical name."""
    assets = {}
    for path in sorted(folder.rglob("*")):
        if not path.is_file() or path.suffix == ".html" or (path.parent == folder and path.name in UNHASHED):
            continue
        target = hashed_name(path, path.read_bytes())
        path.rename(target)
        assets[path.relative_to(folder).as_posix()] = target.relative_to(folder).as_posix()
    return dict(sorted(assets.items()))


def write_manifest(folder, assets):
    icons = [
        {"src": assets[name], "sizes": f"{size}x{size}", "type": "image/png", "purpose": purpose}
        for name, size, _, purpose in ICONS
        if purpose
    ]
    manifest = {
        "name": NAME,
        "short_name": SHORT_NAME,
        "lang": "zh-CN",
        "start_url": "./",
        "scope": "./",
        "id": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "theme_color": THEME,
        "background_color": BACKGROUND,
        "icons": icons,
    }
    text = json.dumps(manifest, ensure_ascii=False, indent=2) + "\n"
    (folder / "manifest.webmanifest").write_text(text, encoding="utf-8")


def inject(folder, assets):
    """Writes the asset map into every html file and points its attributes at hashed names.

    The game's page gets the map of the game's files only: the level
    editor's (its script, engine and pictures) would be bytes every player
    downloads for nothing."""
    game_assets = {k: v for k, v in assets.items() if not is_editor_file(k)}
    pages = sorted(folder.rglob("*.html"))
    for page in pages:
        own = assets if is_editor_file(page.relative_to(folder).as_posix()) else game_assets
        script = "<script>window.quillonAssets=" + json.dumps(own, separators=(",", ":")) + "</script>"
        text = page.read_text(encoding="utf-8")
        if MARKER not in text:
            sys.exit(f"{page}: no {MARKER} marker for the asset map")
        text = re.sub(re.escape(MARKER) + r"(<script>window\.quillonAssets=.*?</script>)?", lambda _: MARKER + script, text)
        base = page.parent.relative_to(folder).as_posix()

        def point(match):
            name = match["name"]
            # A name an earlier staging hashed stands for its logical name.
            earlier = HASHED.match(name.rsplit("/", 1)[-1])
            if earlier:
                name = name[: -len(earlier[0])] + earlier["stem"] + (earlier["ext"] or "")
            logical = os.path.normpath(name if base == "." else f"{base}/{name}")
            if logical not in assets:
                return match[0]
            hashed = assets[logical]
            return f'{match["attr"]}="{hashed if base == "." else os.path.relpath(hashed, base)}"'

        text = re.sub(r'(?P<attr>\b(?:src|href))="(?P<name>[^"#?:]+)"', point, text)
        page.write_text(text, encoding="utf-8")
    return [p.relative_to(folder).as_posix() for p in pages]


def is_editor_file(name):
    return name == "editor.html" or name.startswith("editor/")


def write_worker(folder, assets, pages):
    """sw.js: this build's id and the files it keeps for offline play.

    The game's files only: the level editor (its page and its folder, with a
    copy of the content of its own) is fetched when it is opened, so that a
    player's phone does not download it in the background."""
    files = [
        name
        for name in pages + ["manifest.webmanifest"] + list(assets.values())
        if not is_editor_file(name)
    ]
    build = hashlib.sha256()
    for name in files:
        build.update(name.encode() + b"\0" + (folder / name).read_bytes())
    template = (PWA / "sw.js").read_text(encoding="utf-8")
    settings = {"__BUILD__": json.dumps(build.hexdigest()[:16]), "__FILES__": json.dumps(files, indent=2)}
    for key, value in settings.items():
        if key not in template:
            sys.exit(f"web/pwa/sw.js: no {key} to fill in")
        template = template.replace(key, value)
    (folder / "sw.js").write_text(template, encoding="utf-8")


def compress(folder):
    for path in sorted(p for p in folder.rglob("*") if p.is_file()):
        data = path.read_bytes()
        # No name and no time in the header: the same file gives the same bytes.
        path.with_name(path.name + ".gz").write_bytes(gzip.compress(data, compresslevel=9, mtime=0))
        subprocess.run(
            ["brotli", "--quality=11", "--force", "--output=" + str(path) + ".br", str(path)], check=True
        )


def stage(folder):
    if not (folder / "index.html").is_file():
        sys.exit(f"no page in {folder}: run the cmake build first")
    clear_own_output(folder)
    draw_icons(folder)
    assets = hash_files(folder)
    write_manifest(folder, assets)
    pages = inject(folder, assets)
    write_worker(folder, assets, pages)
    compress(folder)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: stage_page.py FOLDER")
    stage(Path(sys.argv[1]).resolve())
