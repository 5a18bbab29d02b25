#!/usr/bin/env python3
"""Writes the fuzz harnesses' seed corpora and dictionaries (docs/fuzzing.md).

    fuzz/make_seeds.py OUT_DIR

OUT_DIR/seeds/<harness>/ gets the shipped files (content/**) in the form the
harness reads (a naming line first where it names a file of a folder),
and OUT_DIR/dictionaries/<harness>.dict the keys of those files as JSON
members, with the option names for the command lines. Nothing is kept in the
repository: a change to the content changes the seeds of the next run.
"""
import hashlib
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")


def read(path):
    with open(path, "rb") as f:
        return f.read()


def shipped(folder):
    """(stem, bytes) of every .json file of a content folder, sorted."""
    base = os.path.join(CONTENT, folder)
    return [(name[:-5], read(os.path.join(base, name)))
            for name in sorted(os.listdir(base)) if name.endswith(".json")]


def levels(mode):
    return [(stem, text) for stem, text in shipped("levels") if stem.startswith("map_%d_" % mode)]


def scene_using(word, fallback):
    """The first scene (the build's, then the levels) whose document mentions `word`."""
    for stem, text in shipped("scenes"):
        if stem != "build" and ('"%s"' % word).encode() in text:
            return stem
    for stem, text in levels(0) + levels(1):
        if word.encode() in text:
            return stem
    return fallback


# Words of a level file that show where a prefab or figure is used.
LEVEL_WORDS = {
    "river": "river", "thorn": "thorn", "tower": "guards", "archer": "guards", "boss": "boss",
    "dragon": "dragon", "machine_switch": "switch", "lever": "switch", "princess": "princess",
    "captive": "captive", "soldier": "captive", "prop": "prop", "prop_bomb": "prop",
    "prop_double": "DOUBLE", "prop_weaken": "WEAKEN", "thorn_trap": "thorn",
}


def scene_of(name):
    if name.startswith("line_"):
        return "map_1_0"
    found = scene_using(name, "")
    if found in ("start", "Main"):
        return found
    if name in LEVEL_WORDS:
        return scene_using(LEVEL_WORDS[name], "map_0_0")
    return found or "map_0_0"


def tap_script(level):
    steps = [{"wait_until": "idle"}]
    for tip in level.get("tips", []):
        steps += [{"tap": "map/" + tip}, {"wait_until": "idle"}, {"wait": 3}, {"wait_until": "idle"}]
    steps.append({"wait_until": "won"})
    return steps


def drag_script(level):
    steps = []
    for a, b in level.get("solution", []):
        steps += [{"wait_until": "idle"}, {"drag": ["map/lights/" + a, "map/lights/" + b]}]
    steps.append({"wait_until": "won"})
    return steps


MENU_SCRIPT = [{"wait": 2.5}, {"press": "Canvas/start screen/btnStart"}, {"wait": 0.5},
               {"press": "Canvas/menu/buttons/btnSkin"}, {"wait": 1},
               {"press": "Canvas/menu/buttons/btnChapter"}, {"wait": 1},
               {"press": "Canvas/menu/btnStart"}, {"wait": 1}]


def record(**changes):
    player = {"player_skin": 0, "coin": 0, "gamstone": 0, "remove_ads": False, "chapter_level": 0,
              "default_chapter_level": 0, "line_chapter_level": 0, "use_skin": 0, "chapter_msg": [],
              "default_chapter_msg": [{"passed": i < 3, "locked": i > 3} for i in range(15)],
              "line_chapter_msg": [{"passed": False, "locked": i > 0} for i in range(10)],
              "music_state": True, "sound_state": True, "tips_count": 2, "chapter_type": 0,
              "video_skin_step": 0, "version": 2, "guide_line_mode": False}
    player.update(changes)
    return json.dumps(player, ensure_ascii=False)


def seeds():
    out = {}
    out["level_default"] = [text for _, text in levels(0)]
    out["level_line"] = [text for _, text in levels(1)]
    out["play_level"] = [b"0\n" + t for _, t in levels(0)] + [b"1\n" + t for _, t in levels(1)]
    out["scene_document"] = [stem.encode() + b"\n" + text for stem, text in shipped("scenes") if stem != "build"]
    for harness, folder in (("prefab", "prefabs"), ("animator_clip", "animations"), ("figure_rig", "figures")):
        out[harness] = [("%s %s\n" % (stem, scene_of(stem))).encode() + text for stem, text in shipped(folder)]
    for harness, folder in (("sound_recipe", "sounds"), ("design_table", "tables"), ("settings", "settings")):
        out[harness] = [stem.encode() + b"\n" + text for stem, text in shipped(folder)]
    records = [record(), record(coin=950, chapter_level=3, default_chapter_level=3, use_skin=2),
               record(chapter_type=1, line_chapter_level=2, guide_line_mode=True, remove_ads=True)]
    out["player_record"] = [r.encode() for r in records]
    out["preferences"] = [json.dumps({"PlayerData": r}, ensure_ascii=False).encode() for r in records] + [b"{}"]
    scripts = [b"start\n" + json.dumps(MENU_SCRIPT).encode()]
    for stem, text in levels(0):
        scripts.append(stem.encode() + b"\n" + json.dumps(tap_script(json.loads(text))).encode())
    for stem, text in levels(1):
        scripts.append(stem.encode() + b"\n" + json.dumps(drag_script(json.loads(text))).encode())
    scripts.append(b"map_0_1\n" + json.dumps([{"wait": 1}, {"press": "Canvas/hud/tipsGroup/btnTips"},
                                               {"wait": 4}, {"snapshot": "after"}, {"tap": [0, 0]}]).encode())
    out["runner_script"] = scripts
    out["sim_command_line"] = [
        b"--seed\n7\n--max-seconds\n1\nmap_0_3", b"--help", b"--ads\nslow+no-reward\n--store\nfailure\n--until\nwon\nmap_1_0",
        b"--solution\n--trace-random\n--draw\nmap_1_0", b"--seed=18446744073709551615\n--script\nnone.json\nlevels/map_0_0.json",
        b"--content\ncontent\n--prefs\nprefs\n--until\nidle\nMain"]
    out["app_command_line"] = [
        b"--level\nmap_0_3\n--size\n390x844\n--screenshot\nx.png\n--after\n2", b"--report-frames\n3\n--ads\nno-reward",
        b"--seed\n5\n--prefs\np\n--content\nc\n--script\ns.json\n--screenshot\na.png", b"--help"]
    out["solver_command_line"] = [
        b"level-solver\n--check\n--all\nmap_0_0.json", b"line-solver\n--depth\n2\n--check\nlevels/map_1_0.json",
        b"level-solver\n--tip-script\nx.json", b"line-solver\n--seed\n18446744073709551615\n--all\na.json",
        b"level-solver\n--help", b"line-solver\n--content\nc\n--depth=0\nx.json",
        b"level-generator\n--seed\n4\n-o\nout.json\nrecipe.json", b"level-generator\n--campaign\nc.json\n--only\nmap_0_1",
        b"level-generator\n--help"]
    return out


def json_keys(value, keys):
    if isinstance(value, dict):
        for key, member in value.items():
            keys.add(key)
            json_keys(member, keys)
    elif isinstance(value, list):
        for member in value:
            json_keys(member, keys)
    elif isinstance(value, str) and len(value) <= 24:
        keys.add(value)


def option_names():
    names = set()
    for path in ("game/app/command_line.cpp", "game/content/sim_arguments.cpp", "frontends/desktop/app_options.cpp",
                 "tools/solver/main.cpp", "tools/line_solver/main.cpp"):
        full = os.path.join(ROOT, path)
        if os.path.exists(full):
            names.update(re.findall(r'"(--[a-z][a-z-]*)', read(full).decode("utf-8")))
    return names


NUMBERS = ["0", "-1", "1e999", "-1e999", "1e308", "2147483648", "-2147483649", "18446744073709551616",
           "0.0001", "1e-300", "null", "true", "[]", "{}", "\"\"", "NaN"]


def escape(token):
    return token.replace("\\", "\\\\").replace('"', '\\"')


def dictionary(harness, corpus):
    tokens = set(NUMBERS)
    if harness.endswith("command_line"):
        tokens.update(option_names())
        tokens.update(["level-solver", "line-solver", "level-generator", "--campaign", "--only", "--out", "map_0_0", "map_1_0", "Main", "start", "won", "failed",
                       "idle", "slow", "no-reward", "no-fill", "init-fail", "eu", "success", "failure", "cancelled"])
    else:
        keys = set()
        for seed in corpus:
            text = seed.decode("utf-8", "replace")
            body = text.split("\n", 1)[1] if harness not in ("level_default", "level_line", "player_record",
                                                               "preferences") and "\n" in text else text
            try:
                json_keys(json.loads(body), keys)
            except ValueError:
                pass
        for key in keys:
            tokens.add('"%s"' % key)
            tokens.add('"%s":' % key)
    lines = []
    for i, token in enumerate(sorted(tokens)):
        raw = token.encode("utf-8")
        if len(raw) > 64:
            continue
        lines.append('t%d="%s"' % (i, "".join(escape(c) if 32 <= ord(c) < 127 else "".join("\\x%02x" % b for b in c.encode("utf-8")) for c in token)))
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    for harness, corpus in seeds().items():
        folder = os.path.join(out, "seeds", harness)
        os.makedirs(folder, exist_ok=True)
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        for seed in corpus:
            with open(os.path.join(folder, hashlib.sha1(seed).hexdigest()), "wb") as f:
                f.write(seed)
        os.makedirs(os.path.join(out, "dictionaries"), exist_ok=True)
        with open(os.path.join(out, "dictionaries", harness + ".dict"), "w") as f:
            f.write(dictionary(harness, corpus))


if __name__ == "__main__":
    main()
