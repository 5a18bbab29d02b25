#!/usr/bin/env python3
"""Renders sprites into one contact-sheet PNG, for reviewing the style.

    tools/sprite_sheet.py [-o sheet.png] [--cell 180] [--columns 8] [PREFIX ...]

PREFIX picks sprites by name ("ui/", "map/spring"); with none, every sprite
under content/sprites is drawn. Each picture is scaled to fit its cell, over
a checkerboard that shows its transparent parts, with its name and native
size underneath. Needs rsvg-convert (Debian package librsvg2-bin).
"""
import argparse
import os
import re
import subprocess
import sys
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
SPRITES = os.path.join(HERE, '..', 'content', 'sprites')
ROOT_TAG = re.compile(r'<svg\b([^>]*)>', re.S)
PROLOG = re.compile(r'^\s*(<\?.*?\?>\s*|<!--.*?-->\s*|<!DOCTYPE[^>]*>\s*)*', re.S)


def attribute(tag, name):
    m = re.search(r'\b' + name + r'\s*=\s*["\']([^"\']*)["\']', tag)
    return m.group(1) if m else None


def pixels(value):
    try:
        return float(value[:-2] if value.endswith('px') else value)
    except (TypeError, ValueError):
        return None


def sprite_names(prefixes):
    names = []
    for folder, _, files in os.walk(SPRITES):
        for f in files:
            if f.endswith('.svg'):
                rel = os.path.relpath(os.path.join(folder, f), SPRITES)[:-4].replace(os.sep, '/')
                if not prefixes or any(rel.startswith(p) for p in prefixes):
                    names.append(rel)
    return sorted(names)


def embedded(name, text, index, x, y, size):
    """The picture as a nested <svg> fitted into a size x size box; its ids are
    made unique so that pictures sharing an id do not paint each other."""
    text = PROLOG.sub('', text, count=1)
    m = ROOT_TAG.search(text)
    if not m:
        return None, None
    tag = m.group(1)
    w, h = pixels(attribute(tag, 'width')), pixels(attribute(tag, 'height'))
    view_box = attribute(tag, 'viewBox') or (f'0 0 {w} {h}' if w and h else None)
    if not view_box:
        return None, None
    body = text[m.end():text.rfind('</svg>')]
    prefix = f's{index}_'
    body = re.sub(r'\bid="([^"]+)"', lambda g: f'id="{prefix}{g.group(1)}"', body)
    body = re.sub(r'url\(#([^)]+)\)', lambda g: f'url(#{prefix}{g.group(1)})', body)
    body = re.sub(r'href="#([^"]+)"', lambda g: f'href="#{prefix}{g.group(1)}"', body)
    nested = (f'<svg x="{x}" y="{y}" width="{size}" height="{size}" viewBox="{view_box}" '
              f'preserveAspectRatio="xMidYMid meet">{body}</svg>')
    return nested, (w, h)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('prefixes', nargs='*')
    parser.add_argument('-o', '--output', default='sprite_sheet.png')
    parser.add_argument('--cell', type=int, default=180)
    parser.add_argument('--columns', type=int, default=8)
    args = parser.parse_args()

    names = sprite_names(args.prefixes)
    if not names:
        sys.exit('no sprites match')
    cell, label = args.cell, 34
    columns = min(args.columns, len(names))
    rows = (len(names) + columns - 1) // columns
    width, height = columns * cell, rows * (cell + label)
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">',
             '<defs><pattern id="checker" width="20" height="20" patternUnits="userSpaceOnUse">'
             '<rect width="20" height="20" fill="#e4e4e4"/><rect width="10" height="10" fill="#fafafa"/>'
             '<rect x="10" y="10" width="10" height="10" fill="#fafafa"/></pattern></defs>',
             f'<rect width="{width}" height="{height}" fill="#ffffff"/>']
    for i, name in enumerate(names):
        col, row = i % columns, i // columns
        x, y = col * cell, row * (cell + label)
        with open(os.path.join(SPRITES, name + '.svg'), encoding='utf-8') as f:
            nested, size = embedded(name, f.read(), i, x + 4, y + 4, cell - 8)
        parts.append(f'<rect x="{x + 4}" y="{y + 4}" width="{cell - 8}" height="{cell - 8}" fill="url(#checker)"/>')
        if nested:
            parts.append(nested)
            caption = f'{int(size[0])} x {int(size[1])}' if size[0] and size[1] else 'no size'
        else:
            caption = 'not an SVG picture'
        parts.append(f'<text x="{x + cell / 2}" y="{y + cell + 12}" font-family="sans-serif" font-size="12" '
                     f'text-anchor="middle">{escape(name)}</text>')
        parts.append(f'<text x="{x + cell / 2}" y="{y + cell + 27}" font-family="sans-serif" font-size="11" '
                     f'fill="#777777" text-anchor="middle">{caption}</text>')
    parts.append('</svg>')
    try:
        subprocess.run(['rsvg-convert', '-o', args.output], input='\n'.join(parts).encode('utf-8'), check=True)
    except FileNotFoundError:
        sys.exit('rsvg-convert is missing: apt-get install librsvg2-bin')
    print(f'{args.output}: {len(names)} sprites')


if __name__ == '__main__':
    main()
