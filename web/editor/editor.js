// The level editor (docs/editor.md): a level file of either mode edited
// on a map of world units, checked by the game's own checker and solved by
// the game's own solvers in a Web Worker after every edit, play-tested in
// the game page with the level carried in its link, exported, imported and
// shared. The model is the level file itself (docs/levels.md).
'use strict';

(function () {
  // The map the game shows: 10.75 x 19.11 world units around the origin.
  const MAP = { half_width: 5.375, half_height: 9.555 };
  // A checkpoint's platform is 1.7 x 1.7: centres on a one-unit lattice, at
  // least two apart on one axis, never overlap.
  const PLATFORM = 1.7;
  const LATTICE = 1;
  const THINGS = ['none', 'enemy', 'boss', 'dragon', 'prop', 'captive', 'princess', 'switch'];
  const THING_NAMES = { none: '空地', enemy: '敌人', boss: '首领', dragon: '龙', prop: '道具', captive: '俘虏', princess: '公主', switch: '开关' };
  const PROPS = ['DOUBLE', 'INCREASE', 'TRAPINCREASE', 'TRAPDOUBLE', 'WEAKEN', 'MACHINE'];
  const STORE = 'quillon-editor/level';
  // How many rope moves the line solver tries in a row (the shipped levels win in two or three).
  const LINE_DEPTH = 3;
  const svg_ns = 'http://www.w3.org/2000/svg';

  const ITEM_KINDS = ['enemy', 'boss', 'prop', 'captive', 'princess'];
  // Line-mode things sit on the walking grid's nodes (a quarter unit apart unless the level says finer).
  const node = () => (level.grid && level.grid.node_size) || 0.25;
  // The walking grid as the game lays it (docs/levels.md, Line-mode level
  // files): `nodes` along x and y around `center`, from `area` (the whole
  // map unless given) in whole nodes, or `width` and `depth` given in nodes.
  const MAP_SIZE = [10.75, 10.75 * 1920 / 1080];
  function grid_frame() {
    const g = level.grid || {};
    const size = node();
    const center = g.center || [0, 0];
    const by_nodes = g.width !== undefined || g.depth !== undefined;
    const area = g.area || MAP_SIZE;
    const nodes = by_nodes ? [g.width || 0, g.depth || 0] : area.map((a) => Math.floor(a / size + 1e-3));
    return { size, center, nodes, corner: [0, 1].map((k) => center[k] - (nodes[k] * size) / 2), by: by_nodes ? 'nodes' : g.area ? 'area' : 'map' };
  }
  // A road needs room for its indicator and machine (docs/levels.md, Checks).
  const SHORTEST_ROAD = 2.4;

  const empty_level = (mode = 'occupation') => (mode === 'line'
    ? { mission: 'FIGHT', season: 'SPRING', hero: { at: [0, -6.125], power: 10 }, walls: [], lights: [], ropes: [], items: [], marshal_points: [] }
    : { mission: 'FIGHT', season: 'SPRING', hero: { start: '', power: 10 }, checkpoints: [], roads: [] });
  const is_line = () => Array.isArray(level.lights);

  let level = load_kept() || empty_level();
  let undo_stack = [];
  let redo_stack = [];
  let tool = 'select';
  let chosen = null; // {kind: 'checkpoint'|'road'|'tower'|'decoration', index}
  let road_from = null; // the first checkpoint of a road (or light of a rope) being drawn
  let drag = null;
  let analysis = null; // the worker's last answer, for `analysed_text`
  let analysed_text = null;
  let asked_text = null;
  let pending_text = null;

  const $ = (id) => document.getElementById(id);
  const map = $('map');

  function load_kept() {
    try {
      const kept = sessionStorage.getItem(STORE);
      return kept ? JSON.parse(kept) : null;
    } catch (e) {
      return null;
    }
  }

  // ----- the file -----

  // The level file's text: the model, with the solver's shortest win as its
  // tips when it is known for this very level.
  function file_text(with_tips = true) {
    const file = JSON.parse(JSON.stringify(level));
    if (!file.towers || !file.towers.length) delete file.towers;
    if (!file.decorations || !file.decorations.length) delete file.decorations;
    if (!file.hero.soldiers) delete file.hero.soldiers;
    if (!file.marshal_points || (is_line() && !file.marshal_points.length)) delete file.marshal_points;
    if (with_tips) {
      const solved = analysis && analysed_text === file_text(false) && analysis.solver;
      // The shortest win becomes the tips (a line level's solution, which it needs).
      if (solved && solved.winnable) file[is_line() ? 'solution' : 'tips'] = solved.shortest_win;
    }
    return JSON.stringify(file, null, 2) + '\n';
  }

  async function compressed(text) {
    const stream = new Blob([new TextEncoder().encode(text)]).stream().pipeThrough(new CompressionStream('deflate-raw'));
    const bytes = new Uint8Array(await new Response(stream).arrayBuffer());
    let binary = '';
    for (const b of bytes) binary += String.fromCharCode(b);
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  async function game_link() {
    const page = window.quillonAsset ? window.quillonAsset('index.html') : 'index.html';
    return new URL(page, location.href).href.replace(/#.*$/, '') + '#level=' + (await compressed(file_text()));
  }

  // ----- edits -----

  function edit(change) {
    undo_stack.push(JSON.stringify(level));
    redo_stack = [];
    change(level);
    changed();
  }

  function changed() {
    try {
      sessionStorage.setItem(STORE, JSON.stringify(level));
    } catch (e) { /* a private window: the level lives as long as the page */ }
    if (chosen && !object_of(chosen)) chosen = null;
    draw();
    show_selection();
    show_level_fields();
    ask_solver();
  }

  function step_history(from, to) {
    if (!from.length) return;
    to.push(JSON.stringify(level));
    level = JSON.parse(from.pop());
    chosen = null;
    road_from = null;
    changed();
  }

  function object_of(c) {
    if (c.kind === 'hero') return is_line() ? level.hero : null;
    const list = {
      checkpoint: level.checkpoints, road: level.roads, tower: level.towers, decoration: level.decorations,
      wall: level.walls, light: level.lights, rope: level.ropes, item: level.items, rally: level.marshal_points,
    }[c.kind];
    return list ? list[c.index] || null : null;
  }

  function fresh_name(prefix, taken) {
    for (let n = 1; ; ++n) if (!taken.includes(prefix + n)) return prefix + n;
  }

  const snap = (v, step) => Math.round(v / step) * step;
  const clamp = (v, low, high) => Math.min(high, Math.max(low, v));

  // Where a checkpoint may stand near `at`: on the lattice, on the map, clear
  // of every other platform (`except` is the one being moved).
  function checkpoint_spot(at, except = -1) {
    const x = clamp(snap(at[0], LATTICE), -Math.floor(MAP.half_width - PLATFORM / 2), Math.floor(MAP.half_width - PLATFORM / 2));
    const y = clamp(snap(at[1], LATTICE), -Math.floor(MAP.half_height - PLATFORM / 2), Math.floor(MAP.half_height - PLATFORM / 2));
    const clear = level.checkpoints.every((c, i) => i === except || Math.abs(c.at[0] - x) >= PLATFORM || Math.abs(c.at[1] - y) >= PLATFORM);
    return clear ? [x, y] : null;
  }

  function free_spot(at, step = 0.5) {
    return [clamp(snap(at[0], step), -MAP.half_width + 0.75, MAP.half_width - 0.75),
      clamp(snap(at[1], step), -MAP.half_height + 1, MAP.half_height - 1.25)];
  }

  // The centre of the grid's node under `at` (on the map). The node rows
  // go on past the grid's edge: a thing left off the grid is the checker's
  // to refuse, with its place shown.
  function node_spot(at) {
    const { size, corner } = grid_frame();
    const on_map = [clamp(at[0], -MAP.half_width + 0.75, MAP.half_width - 0.75), clamp(at[1], -MAP.half_height + 1, MAP.half_height - 1.25)];
    return on_map.map((v, k) => Math.round((corner[k] + (Math.floor((v - corner[k]) / size) + 0.5) * size) * 1e4) / 1e4);
  }

  function add_checkpoint(at) {
    const spot = checkpoint_spot(at);
    if (!spot) return hint('这里离别的格子太近（格子之间至少隔 2 格）');
    edit((l) => {
      const name = fresh_name('p', l.checkpoints.map((c) => c.name));
      l.checkpoints.push({ name, at: spot });
      // The first checkpoint is where the hero starts.
      if (!l.hero.start) l.hero.start = name;
      chosen = { kind: 'checkpoint', index: l.checkpoints.length - 1 };
    });
  }

  function add_road(a, b) {
    const from = level.checkpoints[a].name;
    const to = level.checkpoints[b].name;
    if (a === b) return;
    const [ax, ay] = level.checkpoints[a].at;
    const [bx, by] = level.checkpoints[b].at;
    if (Math.hypot(ax - bx, ay - by) < SHORTEST_ROAD) return hint(`道路太短（至少 ${SHORTEST_ROAD} 格）`);
    if (level.roads.some((r) => (r.from === from && r.to === to) || (r.from === to && r.to === from)))
      return hint('这两个格子之间已经有路了');
    edit((l) => {
      l.roads.push({ from, to });
      chosen = { kind: 'road', index: l.roads.length - 1 };
    });
  }

  function remove(c) {
    edit((l) => {
      if (c.kind === 'checkpoint') {
        const name = l.checkpoints[c.index].name;
        l.checkpoints.splice(c.index, 1);
        l.roads = l.roads.filter((r) => r.from !== name && r.to !== name);
        for (const t of l.towers || []) t.guards = t.guards.filter((g) => g !== name);
        if (l.hero.start === name) l.hero.start = l.checkpoints.length ? l.checkpoints[0].name : '';
      } else if (c.kind === 'road') {
        l.roads.splice(c.index, 1);
      } else if (c.kind === 'tower') {
        l.towers.splice(c.index, 1);
      } else if (c.kind === 'decoration') {
        l.decorations.splice(c.index, 1);
      } else if (c.kind === 'light') {
        const name = l.lights[c.index].name;
        l.lights.splice(c.index, 1);
        l.ropes = l.ropes.filter((r) => r.from !== name && r.to !== name);
      } else if (c.kind === 'wall' || c.kind === 'rope' || c.kind === 'item') {
        l[c.kind + 's'].splice(c.index, 1);
      } else if (c.kind === 'rally') {
        l.marshal_points.splice(c.index, 1);
      }
      chosen = null;
    });
  }

  // ----- input -----

  function world_point(event) {
    const point = map.createSVGPoint();
    point.x = event.clientX;
    point.y = event.clientY;
    const p = point.matrixTransform(map.getScreenCTM().inverse());
    return [p.x, -p.y];
  }

  function target_of(event) {
    const node = event.target.closest('[data-kind]');
    return node ? { kind: node.dataset.kind, index: Number(node.dataset.index) } : null;
  }

  map.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    const at = world_point(event);
    const hit = target_of(event);
    hint('');
    if (tool === 'delete') {
      if (hit) remove(hit);
      return;
    }
    if (tool === 'road') {
      if (hit && hit.kind === 'checkpoint') {
        if (road_from === null) {
          road_from = hit.index;
          hint('再点另一个格子');
          draw();
        } else {
          const from = road_from;
          road_from = null;
          add_road(from, hit.index);
          draw();
        }
      } else if (hit && hit.kind === 'road') {
        chosen = hit;
        road_from = null;
        draw();
        show_selection();
      }
      return;
    }
    if (tool === 'rope') {
      if (hit && hit.kind === 'light') {
        if (road_from === null) {
          road_from = hit.index;
          hint('再点另一盏灯');
        } else {
          const a = level.lights[road_from].name;
          const b = level.lights[hit.index].name;
          road_from = null;
          const held = (n) => level.ropes.some((r) => r.from === n || r.to === n);
          if (a === b) hint('');
          else if (held(a) || held(b)) hint('一盏灯只能挂一根绳子');
          else edit((l) => {
            l.ropes.push({ name: fresh_name('rope', l.ropes.map((r) => r.name)), from: a, to: b });
            chosen = { kind: 'rope', index: l.ropes.length - 1 };
          });
        }
        draw();
      } else if (hit && hit.kind === 'rope') {
        chosen = hit;
        road_from = null;
        draw();
        show_selection();
      }
      return;
    }
    if (!hit && ['wall', 'light', 'item', 'rally', 'hero'].includes(tool)) return add_line_thing(tool, node_spot(at));
    if (tool === 'checkpoint' && !hit) return add_checkpoint(at);
    if (tool === 'tower' && !hit) {
      return edit((l) => {
        l.towers = l.towers || [];
        const near = nearest_checkpoints(at, 2);
        l.towers.push({ name: fresh_name('tower', l.towers.map((t) => t.name)), at: free_spot(at), guards: near, power: 1, archers: 1, soldiers: 1 });
        chosen = { kind: 'tower', index: l.towers.length - 1 };
      });
    }
    if (tool === 'decoration' && !hit) {
      return edit((l) => {
        l.decorations = l.decorations || [];
        l.decorations.push({ at: free_spot(at) });
        chosen = { kind: 'decoration', index: l.decorations.length - 1 };
      });
    }
    chosen = hit;
    draw();
    show_selection();
    if (hit && hit.kind !== 'road' && hit.kind !== 'rope') {
      map.setPointerCapture(event.pointerId);
      drag = { target: hit, start: JSON.stringify(level), moved: false };
    }
  });

  map.addEventListener('pointermove', (event) => {
    if (!drag) return;
    const at = world_point(event);
    const thing = object_of(drag.target);
    const spot = drag.target.kind === 'checkpoint' ? checkpoint_spot(at, drag.target.index) : is_line() ? node_spot(at) : free_spot(at, 0.5);
    if (!spot || (spot[0] === thing.at[0] && spot[1] === thing.at[1])) return;
    thing.at = spot;
    drag.moved = true;
    draw();
  });

  const end_drag = () => {
    if (!drag) return;
    if (drag.moved) {
      undo_stack.push(drag.start);
      redo_stack = [];
      changed();
    }
    drag = null;
  };
  map.addEventListener('pointerup', end_drag);
  map.addEventListener('pointercancel', end_drag);

  function add_line_thing(kind, at) {
    edit((l) => {
      if (kind === 'hero') {
        l.hero.at = at;
        chosen = { kind: 'hero', index: 0 };
        return;
      }
      const list = { wall: 'walls', light: 'lights', item: 'items', rally: 'marshal_points' }[kind];
      const made = { wall: () => ({ at, size: [2, 0.5] }),
        light: () => ({ name: fresh_name('l', l.lights.map((x) => x.name)), at }),
        item: () => ({ name: fresh_name('i', l.items.map((x) => x.name)), at, enemy: { power: 5, count: 1 } }),
        rally: () => ({ name: fresh_name('camp', l.marshal_points.map((x) => x.name)), at }) }[kind]();
      l[list].push(made);
      chosen = { kind, index: l[list].length - 1 };
    });
  }

  function nearest_checkpoints(at, count) {
    return level.checkpoints
      .map((c) => ({ name: c.name, d: Math.hypot(c.at[0] - at[0], c.at[1] - at[1]) }))
      .sort((a, b) => a.d - b.d).slice(0, count).map((c) => c.name);
  }

  for (const button of document.querySelectorAll('[data-tool]')) {
    button.addEventListener('click', () => {
      tool = button.dataset.tool;
      road_from = null;
      for (const b of document.querySelectorAll('[data-tool]')) b.classList.toggle('on', b === button);
      hint({ checkpoint: '点空地放格子', road: '点两个格子连路', tower: '点空地放箭塔', decoration: '点空地种景物', delete: '点要删的东西',
        wall: '点空地砌墙', light: '点空地放灯', rope: '点两盏灯拉绳子', item: '点空地放物件', rally: '点空地放集合点', hero: '点空地放英雄' }[tool] || '');
      draw();
    });
  }
  $('undo').addEventListener('click', () => step_history(undo_stack, redo_stack));
  $('redo').addEventListener('click', () => step_history(redo_stack, undo_stack));
  document.addEventListener('keydown', (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.target.matches('input, select')) return;
    if (event.key === 'z') step_history(undo_stack, redo_stack);
    else if (event.key === 'y' || event.key === 'Z') step_history(redo_stack, undo_stack);
    else return;
    event.preventDefault();
  });

  function hint(text) {
    $('hint').textContent = text;
  }

  // ----- drawing -----

  function el(name, attributes, parent) {
    const node = document.createElementNS(svg_ns, name);
    for (const [k, v] of Object.entries(attributes)) node.setAttribute(k, v);
    if (parent) parent.appendChild(node);
    return node;
  }

  function thing_of(c) {
    return THINGS.find((t) => t !== 'none' && c[t] !== undefined) || 'none';
  }

  function thing_label(c) {
    if (c.enemy) return `敌${c.enemy.power}${(c.enemy.count || 1) > 1 ? '×' + c.enemy.count : ''}`;
    if (c.boss) return `王${c.boss.power}`;
    if (c.dragon) return `龙${c.dragon.power}`;
    if (c.prop) return { DOUBLE: '×', INCREASE: '+', TRAPINCREASE: '-', TRAPDOUBLE: '÷', WEAKEN: '弱', MACHINE: '机' }[c.prop.type] + (c.prop.amount || '');
    if (c.captive) return `俘${c.captive.power}`;
    if (c.princess) return '公主';
    if (c.switch) return '开关';
    return '';
  }

  // ----- the checker's faults -----

  // The file's collection of each kind of object on the map.
  const FAULT_COLLECTION = { checkpoint: 'checkpoints', road: 'roads', tower: 'towers', decoration: 'decorations', wall: 'walls', light: 'lights',
    rope: 'ropes', item: 'items', rally: 'marshal_points' };

  // Every fault the checker found in the level as it is now; none while it is being checked.
  function current_faults() {
    return (analysis && analysed_text === file_text(false) && analysis.faults) || [];
  }

  // The object on the map a fault is about ({kind, index}), or null for a
  // fault of the whole level. The hero's stand on its start checkpoint.
  function object_of_fault(f) {
    if (f.kind === 'hero') {
      if (is_line()) return { kind: 'hero', index: 0 };
      const start = level.checkpoints.findIndex((c) => c.name === level.hero.start);
      return start >= 0 ? { kind: 'checkpoint', index: start } : null;
    }
    const kind = Object.keys(FAULT_COLLECTION).find((k) => FAULT_COLLECTION[k] === f.kind);
    return kind && f.index !== null && object_of({ kind, index: f.index }) ? { kind, index: f.index } : null;
  }

  // The faults about one object, with their places in the list.
  function faults_of(kind, index) {
    return current_faults().map((f, n) => ({ f, n })).filter(({ f }) => {
      const o = object_of_fault(f);
      return o && o.kind === kind && o.index === index;
    });
  }

  const faulty = (kind, index) => faults_of(kind, index).length > 0;

  const fault_text = (f) => `${f.object ? f.object + (f.name ? '（' + f.name + '）' : '') + '：' : ''}${f.message}`;

  // Where an object is on the map, for the number that ties it to the list.
  function fault_mark_place(o) {
    const thing = object_of(o);
    if (!thing) return null;
    if (o.kind !== 'road' && o.kind !== 'rope') return thing.at;
    const ends = (o.kind === 'road' ? level.checkpoints : level.lights).filter((e) => e.name === thing.from || e.name === thing.to);
    return ends.length === 2 ? [(ends[0].at[0] + ends[1].at[0]) / 2, (ends[0].at[1] + ends[1].at[1]) / 2] : null;
  }

  // Each refused object is outlined (the draw functions ask `faulty`) and
  // carries the number of its first message in the list, at its top left.
  function draw_fault_marks() {
    const marked = new Set();
    current_faults().forEach((f, n) => {
      const o = object_of_fault(f);
      const at = o && fault_mark_place(o);
      if (!at || marked.has(o.kind + o.index)) return;
      marked.add(o.kind + o.index);
      const offset = { road: 0, rope: 0, checkpoint: 0.7, tower: 0.7 }[o.kind] ?? 0.45;
      const g = el('g', { class: 'fault-mark', 'data-fault': n + 1 }, map);
      el('circle', { cx: at[0] - offset, cy: -at[1] - offset, r: 0.32 }, g);
      el('text', { x: at[0] - offset, y: -at[1] - offset }, g).textContent = String(n + 1);
    });
  }

  function select_object(o) {
    chosen = o;
    road_from = null;
    draw();
    show_selection();
  }

  // The messages about the selected object, over its settings.
  function show_selection_faults() {
    const box = $('selection-faults');
    box.textContent = '';
    for (const item of document.querySelectorAll('#faults li')) {
      item.classList.toggle('chosen', !!chosen && item.dataset.objectKind === chosen.kind && Number(item.dataset.objectIndex) === chosen.index);
    }
    if (!chosen) return;
    for (const { f, n } of faults_of(chosen.kind, chosen.index)) {
      box.appendChild(Object.assign(document.createElement('p'), { className: 'fault', textContent: `✘ ${n + 1}. ${fault_text(f)}` }));
    }
  }

  // The checker's verdict: every fault, numbered as on the map; tapping one
  // selects its object.
  function show_fault_list(check) {
    const faults = analysis.faults;
    const verdict = document.createElement('p');
    verdict.className = 'fault';
    verdict.id = 'verdict';
    verdict.dataset.accepted = 'false';
    verdict.textContent = faults.length > 1 ? `✘ 游戏不接受这个关卡：${faults.length} 处问题` : '✘ 游戏不接受这个关卡';
    check.appendChild(verdict);
    const list = document.createElement('ol');
    list.id = 'faults';
    faults.forEach((f) => {
      const item = document.createElement('li');
      item.className = 'fault';
      item.textContent = fault_text(f);
      const o = object_of_fault(f);
      if (o) {
        item.dataset.objectKind = o.kind;
        item.dataset.objectIndex = o.index;
        item.classList.add('on-map');
        if (chosen && chosen.kind === o.kind && chosen.index === o.index) item.classList.add('chosen');
        item.addEventListener('click', () => select_object(o));
      }
      list.appendChild(item);
    });
    check.appendChild(list);
  }

  // ----- the game's pictures -----

  // The map is drawn with the game's own art, which web/editor/editor_pictures.py
  // writes beside the editor at build time: each figure posed once into one
  // picture, the sprites as they are, and frames.json with where each goes
  // ([left, bottom, width, height] in world units around the thing's origin).
  // A picture is drawn once the browser holds it (it is asked for once and
  // then comes from the cache); until then, or if it never comes, the thing
  // is drawn as a plain tile.
  const PICTURES = 'editor/pictures/';
  const asset = (name) => (window.quillonAsset ? window.quillonAsset(name) : name);
  const picture_url = (name) => asset(PICTURES + name + '.svg');
  let frames = null;
  const pictures = new Map(); // name -> 'loading' | 'ok' | 'failed'
  let redraw_asked = false;

  fetch(asset(PICTURES + 'frames.json'))
    .then((r) => (r.ok ? r.json() : null))
    .then((f) => {
      frames = f;
      redraw_soon();
    })
    .catch(() => { /* no pictures: the tiles stay */ });

  function redraw_soon() {
    if (redraw_asked) return;
    redraw_asked = true;
    requestAnimationFrame(() => {
      redraw_asked = false;
      draw();
    });
  }

  // The frame of a picture the browser holds; the first call asks for it.
  function art(name) {
    if (!frames || !frames[name]) return null;
    const state = pictures.get(name);
    if (state === 'ok') return frames[name];
    if (!state) {
      pictures.set(name, 'loading');
      const image = new Image();
      image.onload = () => {
        pictures.set(name, 'ok');
        redraw_soon();
      };
      image.onerror = () => pictures.set(name, 'failed');
      image.src = picture_url(name);
    }
    return null;
  }

  // A picture with its origin at the world point `at`, mirrored to face -x when `flip`.
  function put(parent, name, at, flip = false) {
    const f = art(name);
    if (!f) return null;
    const attributes = { href: picture_url(name), x: at[0] + f[0], y: -(at[1] + f[1] + f[3]), width: f[2], height: f[3],
      preserveAspectRatio: 'none', class: 'picture', 'data-picture': name };
    if (flip) attributes.transform = `matrix(-1 0 0 1 ${2 * at[0]} 0)`;
    return el('image', attributes, parent);
  }

  // A number on its plate, as the game writes it over a thing.
  function plate(parent, sprite, at, text) {
    put(parent, sprite, at);
    el('text', { x: at[0], y: -at[1], class: 'plate-text' }, parent).textContent = text;
  }

  // A sprite the game tiles along a strip (a road, the river, a rope, a wall):
  // a pattern of it in the strip's own units, from its left edge.
  function tiled(parent, sprite, from, length, height, rotation, extra = '') {
    const f = art(sprite);
    if (!f) return null;
    const id = 'tile-' + sprite.replace(/\W/g, '-');
    if (!map.querySelector('#' + id)) {
      const defs = map.querySelector('defs') || el('defs', {}, map);
      const pattern = el('pattern', { id, patternUnits: 'userSpaceOnUse', width: f[2], height: f[3], y: -f[3] / 2 }, defs);
      el('image', { href: picture_url(sprite), width: f[2], height: f[3], preserveAspectRatio: 'none' }, pattern);
    }
    return el('rect', { x: 0, y: -height / 2, width: length, height, fill: `url(#${id})`, class: `tiled${extra}`,
      transform: `translate(${from[0]} ${-from[1]}) rotate(${-rotation})` }, parent);
  }

  // Where a group's figures stand around its centre, as the game places them
  // (game/opponents/group_formation.cpp): x, y and depth, the front one lowest.
  const FORMATION = {
    1: [[0, 0, 0]],
    2: [[-0.02, -0.16, -1], [0.46, 0, 0]],
    3: [[0.13, -0.25, -1], [-0.31, -0.08, 0], [0.34, 0.08, 1]],
    4: [[0.08, -0.34, -2], [-0.41, -0.17, -1], [-0.01, 0.23, 1], [0.43, 0.05, 0]],
  };
  // The hero's soldiers' places beside it (game/data/soldier_msg.cpp).
  const SOLDIER_PLACES = [[-0.533, 0.2, -8], [-0.664, 0.02, -5], [-0.78, 0.49, -4], [-0.9, -0.37, -7]];
  const back_to_front = (places) => [...places].sort((a, b) => b[2] - a[2]);

  function group_of(parent, figure, at, count) {
    for (const [dx, dy] of back_to_front(FORMATION[clamp(count || 1, 1, 4)])) put(parent, figure, [at[0] + dx, at[1] + dy]);
  }

  // A prop's picture and label, as the game's prop shows them (game/opponents/props.cpp).
  function prop_picture(prop) {
    const n = prop.amount || 0;
    return {
      DOUBLE: [n === 2 ? 'figure/prop_double' : 'figure/prop_double_more', 'X' + n],
      INCREASE: ['props/increase', '+' + n],
      TRAPINCREASE: ['props/stake', '-' + n],
      TRAPDOUBLE: ['figure/prop_bomb', `-${n}%`],
      WEAKEN: ['figure/prop_weaken', '-' + n],
      MACHINE: ['figure/lever', null],
    }[prop.type] || [null, null];
  }

  // The thing of a checkpoint or line item standing at `at`, with its power
  // on its plate as the game writes it; false when its picture is not there.
  function draw_thing(g, c, at) {
    const [x, y] = at;
    if (c.enemy) {
      if (!art('figure/enemy')) return false;
      group_of(g, 'figure/enemy', at, c.enemy.count);
      plate(g, 'ui/plate_enemy', [x, y + 1.1], String(c.enemy.power));
    } else if (c.boss) {
      const figure = `figure/boss_${clamp(c.boss.skin || 0, 0, 2)}`;
      if (!put(g, figure, at)) return false;
      plate(g, 'ui/plate_boss', [x, y + 1.8], String(c.boss.power));
    } else if (c.dragon) {
      if (!put(g, 'figure/dragon', at, !c.dragon.face_left)) return false;
      plate(g, 'ui/plate_enemy', [x, y + 1.4], '- ' + c.dragon.power);
    } else if (c.prop) {
      const [picture, label] = prop_picture(c.prop);
      if (!picture || !put(g, picture, at)) return false;
      if (label !== null) plate(g, 'ui/plate_prop', [x, y + 0.9], label);
    } else if (c.captive) {
      if (!put(g, 'figure/captive', at)) return false;
      plate(g, 'ui/plate_own', [x, y + 1.1], '+' + c.captive.power);
    } else if (c.princess) {
      if (!put(g, 'figure/princess', at)) return false;
    } else if (c.switch) {
      if (!put(g, 'figure/lever', at)) return false;
    }
    return true;
  }

  // The hero with its power and its starting soldiers beside it.
  function draw_hero(g, at) {
    if (!art('figure/hero')) return false;
    const soldiers = SOLDIER_PLACES.slice(0, clamp(level.hero.soldiers || 0, 0, 4));
    const behind = back_to_front(soldiers.concat([[0, 0, 0, 'hero']]));
    for (const [dx, dy, , who] of behind) put(g, who ? 'figure/hero' : 'figure/soldier', [at[0] + dx, at[1] + dy]);
    plate(g, 'ui/plate_hero', [at[0], at[1] + 1.3], String(level.hero.power || 0));
    return true;
  }

  const season_name = () => (level.season || 'SPRING').toLowerCase();

  // ----- the map -----

  function draw_ground() {
    map.textContent = '';
    if (!put(map, 'map/' + season_name(), [0, 0]))
      el('rect', { x: -MAP.half_width, y: -MAP.half_height, width: 2 * MAP.half_width, height: 2 * MAP.half_height, class: `ground ${level.season}` }, map);
    for (let x = -4; x <= 4; ++x) for (let y = -8; y <= 8; ++y) el('circle', { cx: x, cy: -y, r: 0.05, class: 'dot' }, map);
  }

  function draw_decoration(d, i) {
    const g = el('g', { class: `decoration${faulty('decoration', i) ? ' faulty' : ''}`, 'data-kind': 'decoration', 'data-index': i }, map);
    // The game picks each part at random; the editor keeps one look a spot.
    const s = season_name();
    const drawn = [['tree', 0, 0.8], ['grass', -0.6, 0.15], ['stone', 0.6, 0.12]]
      .map(([kind, dx, dy], n) => put(g, `decor/${s}/${kind}_${(i + n) % 2}`, [d.at[0] + dx, d.at[1] + dy]));
    el('circle', { cx: d.at[0], cy: -d.at[1] - 0.7, r: 0.5, class: drawn.every(Boolean) ? 'hit' : '' }, g);
  }

  function draw() {
    draw_ground();
    if (is_line()) return draw_line_level();
    const by_name = new Map(level.checkpoints.map((c) => [c.name, c]));
    const s = season_name();
    level.roads.forEach((r, i) => {
      const a = by_name.get(r.from);
      const b = by_name.get(r.to);
      if (!a || !b) return;
      const g = el('g', { 'data-kind': 'road', 'data-index': i }, map);
      const kind = r.river ? ' river' : r.thorn ? ' thorn' : '';
      const chosen_class = chosen && chosen.kind === 'road' && chosen.index === i ? ' chosen' : '';
      const length = Math.hypot(b.at[0] - a.at[0], b.at[1] - a.at[1]);
      const turn = (Math.atan2(b.at[1] - a.at[1], b.at[0] - a.at[0]) * 180) / Math.PI;
      const pictured = art('road/' + s) && (!r.river || art('machine/river')) && (!r.thorn || art('figure/thorn'));
      el('line', { x1: a.at[0], y1: -a.at[1], x2: b.at[0], y2: -b.at[1], class: 'road-hit' }, g);
      el('line', { x1: a.at[0], y1: -a.at[1], x2: b.at[0], y2: -b.at[1], class: `road${kind}${chosen_class}${faulty('road', i) ? ' faulty' : ''}${pictured ? ' pictured' : ''}` }, g);
      if (!pictured) return;
      tiled(g, 'road/' + s, a.at, length, 0.4, turn);
      if (r.river) tiled(g, 'machine/river', a.at, length, 0.65, turn);
      if (r.thorn) {
        // The game fits the trap between the platforms (game/content/level_thorn_roads.cpp); the
        // road's middle is near enough, and clear of the step numbers beside the checkpoints.
        const at = [(a.at[0] + b.at[0]) / 2, (a.at[1] + b.at[1]) / 2];
        put(g, 'figure/thorn', at);
        el('text', { x: at[0], y: -at[1] - 0.5, class: 'plate-text' }, g).textContent = String(r.thorn.power);
      }
    });
    // Back to front, as the game stands them: the higher on the map, the further back.
    const standing = [
      ...(level.decorations || []).map((d, i) => [d.at[1], () => draw_decoration(d, i)]),
      ...(level.towers || []).map((t, i) => [t.at[1], () => draw_tower(t, i)]),
      ...level.checkpoints.map((c, i) => [c.at[1], () => draw_checkpoint(c, i)]),
    ].sort((p, q) => q[0] - p[0]);
    for (const [, draw_one] of standing) draw_one();
    // The shortest win, as numbered steps on the checkpoints it taps.
    const solved = analysis && analysed_text === file_text(false) && analysis.solver;
    if (solved && solved.winnable) {
      solved.shortest_win.forEach((name, n) => {
        const c = by_name.get(name);
        if (!c) return;
        el('circle', { cx: c.at[0] + 0.85, cy: -c.at[1] - 0.4, r: 0.3, class: 'step', 'data-step': n + 1 }, map);
        el('text', { x: c.at[0] + 0.85, y: -c.at[1] - 0.4, class: 'step-number' }, map).textContent = String(n + 1);
      });
    }
    draw_fault_marks();
  }

  function draw_tower(t, i) {
    const chosen_class = chosen && chosen.kind === 'tower' && chosen.index === i ? ' chosen' : '';
    const g = el('g', { class: `tower${chosen_class}${faulty('tower', i) ? ' faulty' : ''}`, 'data-kind': 'tower', 'data-index': i }, map);
    if (put(g, 'tower/base', [t.at[0], t.at[1] - 0.3]) && art('figure/archer')) {
      group_of(g, 'figure/archer', t.at, t.archers);
      el('rect', { x: t.at[0] - 0.75, y: -t.at[1] - 1, width: 1.5, height: 1.9, class: 'hit' }, g);
      return;
    }
    el('rect', { x: t.at[0] - 0.5, y: -t.at[1] - 0.6, width: 1, height: 1.2 }, g);
    el('text', { x: t.at[0], y: -t.at[1], class: 'thing' }, g).textContent = '塔';
  }

  function draw_checkpoint(c, i) {
    const classes = ['checkpoint'];
    const start = c.name === level.hero.start;
    if (start) classes.push('start');
    if ((chosen && chosen.kind === 'checkpoint' && chosen.index === i) || road_from === i) classes.push('chosen');
    if (faulty('checkpoint', i)) classes.push('faulty');
    const ground = art('checkpoint/' + season_name());
    if (ground) classes.push('pictured');
    const g = el('g', { class: classes.join(' '), 'data-kind': 'checkpoint', 'data-index': i, 'data-name': c.name }, map);
    if (ground) put(g, 'checkpoint/' + season_name(), c.at);
    else el('rect', { x: c.at[0] - PLATFORM / 2, y: -c.at[1] - PLATFORM / 2, width: PLATFORM, height: PLATFORM, rx: 0.35, class: 'platform' }, g);
    if (start) put(g, 'figure/flag', [c.at[0] + 0.4, c.at[1] + 0.45]);
    const shown = start ? draw_hero(g, c.at) : draw_thing(g, c, c.at);
    if (!shown) {
      const label = start ? `英雄${level.hero.power || 0}` : thing_label(c);
      el('text', { x: c.at[0], y: -c.at[1], class: 'thing' }, g).textContent = label;
    }
    el('text', { x: c.at[0], y: -c.at[1] + 0.65, class: 'name' }, g).textContent = c.name;
    // Over the pictures: what a tap hits, outlined when chosen or refused.
    if (ground) el('rect', { x: c.at[0] - PLATFORM / 2, y: -c.at[1] - PLATFORM / 2, width: PLATFORM, height: PLATFORM, rx: 0.35, class: 'platform hit' }, g);
  }

  const is_chosen = (kind, i) => chosen && chosen.kind === kind && chosen.index === i;

  function draw_line_level() {
    draw_grid();
    level.walls.forEach((w, i) => {
      const g = el('g', { class: `wall${is_chosen('wall', i) ? ' chosen' : ''}${faulty('wall', i) ? ' faulty' : ''}`, 'data-kind': 'wall', 'data-index': i }, map);
      const transform = `rotate(${-(w.rotation || 0)} ${w.at[0]} ${-w.at[1]})`;
      const rect = { x: w.at[0] - w.size[0] / 2, y: -w.at[1] - w.size[1] / 2, width: w.size[0], height: w.size[1], transform };
      const pictured = tiled(g, 'line/wall', [w.at[0] - w.size[0] / 2, w.at[1]], w.size[0], w.size[1], 0);
      if (pictured) pictured.setAttribute('transform', `${transform} ${pictured.getAttribute('transform')}`);
      el('rect', { ...rect, class: pictured ? 'hit' : 'wall-tile' }, g);
    });
    (level.decorations || []).forEach((d, i) => draw_decoration(d, i));
    const lights = new Map(level.lights.map((l) => [l.name, l]));
    level.ropes.forEach((r, i) => {
      const a = lights.get(r.from);
      const b = lights.get(r.to);
      if (!a || !b) return;
      const g = el('g', { 'data-kind': 'rope', 'data-index': i }, map);
      const length = Math.hypot(b.at[0] - a.at[0], b.at[1] - a.at[1]);
      const turn = (Math.atan2(b.at[1] - a.at[1], b.at[0] - a.at[0]) * 180) / Math.PI;
      el('line', { x1: a.at[0], y1: -a.at[1], x2: b.at[0], y2: -b.at[1], class: 'rope-hit' }, g);
      const pictured = art('line/rope');
      el('line', { x1: a.at[0], y1: -a.at[1], x2: b.at[0], y2: -b.at[1], class: `rope${is_chosen('rope', i) ? ' chosen' : ''}${faulty('rope', i) ? ' faulty' : ''}${pictured ? ' pictured' : ''}` }, g);
      if (pictured) tiled(g, 'line/rope', a.at, length, 0.3, turn);
    });
    level.marshal_points.forEach((m, i) => {
      const g = el('g', { class: `rally${is_chosen('rally', i) ? ' chosen' : ''}${faulty('rally', i) ? ' faulty' : ''}`, 'data-kind': 'rally', 'data-index': i, 'data-name': m.name }, map);
      const pictured = put(g, 'line/marshal_flag', [m.at[0], m.at[1] + 0.3]);
      el('circle', { cx: m.at[0], cy: -m.at[1], r: 0.3, class: pictured ? 'hit' : '' }, g);
      el('text', { x: m.at[0], y: -m.at[1] + 0.55, class: 'name' }, g).textContent = m.name;
    });
    level.lights.forEach((l, i) => {
      const g = el('g', { class: `light${is_chosen('light', i) || road_from === i ? ' chosen' : ''}${faulty('light', i) ? ' faulty' : ''}`, 'data-kind': 'light', 'data-index': i, 'data-name': l.name }, map);
      const pictured = put(g, 'line/light_empty', l.at);
      el('circle', { cx: l.at[0], cy: -l.at[1], r: 0.35, class: pictured ? 'hit' : '' }, g);
      el('text', { x: l.at[0], y: -l.at[1] + 0.6, class: 'name' }, g).textContent = l.name;
    });
    // Back to front, as the game stands them.
    const standing = level.items.map((it, i) => [it.at[1], i]).sort((p, q) => q[0] - p[0]);
    for (const [, i] of standing) {
      const it = level.items[i];
      const own = it.prop || it.captive || it.princess;
      const g = el('g', { class: `item${own ? ' own' : ''}${is_chosen('item', i) ? ' chosen' : ''}${faulty('item', i) ? ' faulty' : ''}`, 'data-kind': 'item', 'data-index': i, 'data-name': it.name }, map);
      put(g, `line/plate_${it.prop ? 'prop' : own ? 'own' : 'enemy'}`, [it.at[0], it.at[1] - 0.3]);
      const pictured = draw_thing(g, it, it.at);
      el('circle', { cx: it.at[0], cy: -it.at[1], r: 0.5, class: pictured ? 'hit' : '' }, g);
      if (!pictured) el('text', { x: it.at[0], y: -it.at[1], class: 'thing' }, g).textContent = thing_label(it);
    }
    const hero = el('g', { class: `hero${is_chosen('hero', 0) ? ' chosen' : ''}${faulty('hero', 0) ? ' faulty' : ''}`, 'data-kind': 'hero', 'data-index': 0 }, map);
    put(hero, 'line/plate_player', [level.hero.at[0], level.hero.at[1] - 0.3]);
    const pictured = draw_hero(hero, level.hero.at);
    el('circle', { cx: level.hero.at[0], cy: -level.hero.at[1], r: 0.4, class: pictured ? 'hit' : '' }, hero);
    if (!pictured) el('text', { x: level.hero.at[0], y: -level.hero.at[1], class: 'thing' }, hero).textContent = `英雄${level.hero.power || 0}`;
    // The shortest win: each move a dashed line from the light pressed to the
    // light let go over, numbered in order.
    const solved = analysis && analysed_text === file_text(false) && analysis.solver;
    if (solved && solved.winnable) {
      solved.shortest_win.forEach(([from, to], n) => {
        const a = lights.get(from);
        const b = lights.get(to);
        if (!a || !b) return;
        el('line', { x1: a.at[0], y1: -a.at[1], x2: b.at[0], y2: -b.at[1], class: 'move-line' }, map);
        el('circle', { cx: b.at[0] + 0.45, cy: -b.at[1] - 0.45, r: 0.3, class: 'step', 'data-step': n + 1 }, map);
        el('text', { x: b.at[0] + 0.45, y: -b.at[1] - 0.45, class: 'step-number' }, map).textContent = String(n + 1);
      });
    }
    draw_fault_marks();
  }

  // The grid's extent, and its nodes, faintly, where the map is drawn large
  // enough to tell them apart.
  function draw_grid() {
    const { size, nodes, corner } = grid_frame();
    const [width, height] = [nodes[0] * size, nodes[1] * size];
    const top = -(corner[1] + height);
    const pixels = map.getScreenCTM() ? map.getScreenCTM().a * size : 0;
    if (pixels >= 6) {
      const defs = el('defs', {}, map);
      const pattern = el('pattern', { id: 'grid-node-dots', patternUnits: 'userSpaceOnUse', x: corner[0], y: top, width: size, height: size }, defs);
      el('circle', { cx: size / 2, cy: size / 2, r: Math.min(0.03, size / 6), class: 'grid-node' }, pattern);
      el('rect', { x: corner[0], y: top, width, height, fill: 'url(#grid-node-dots)', class: 'grid-nodes-fill' }, map);
    }
    el('rect', { x: corner[0], y: top, width, height, class: 'grid-extent', id: 'grid-extent' }, map);
  }

  // ----- panels -----

  function field(parent, label, input) {
    const row = document.createElement('label');
    row.append(label, input);
    parent.appendChild(row);
    return input;
  }

  function number_input(value, on_change, { min = 0, max } = {}) {
    const input = document.createElement('input');
    input.type = 'number';
    input.min = min;
    if (max !== undefined) input.max = max;
    input.step = 1;
    input.value = value;
    input.addEventListener('change', () => {
      const v = Number(input.value);
      if (Number.isFinite(v)) edit((l) => on_change(l, v));
    });
    return input;
  }

  function select_input(options, value, on_change, names = {}) {
    const select = document.createElement('select');
    for (const o of options) {
      const option = document.createElement('option');
      option.value = o;
      option.textContent = names[o] || o;
      select.appendChild(option);
    }
    select.value = value;
    select.addEventListener('change', () => edit((l) => on_change(l, select.value)));
    return select;
  }

  const THING_DEFAULTS = {
    enemy: () => ({ power: 5, count: 1 }), boss: () => ({ power: 30, skin: 0 }), dragon: () => ({ power: 8, kill_soldiers: 1 }),
    prop: () => ({ type: 'DOUBLE', amount: 2 }), captive: () => ({ power: 3 }), princess: () => ({}), switch: () => ({}),
  };

  function show_selection() {
    show_selection_faults();
    const props = $('props');
    props.textContent = '';
    const thing = chosen && object_of(chosen);
    if (!thing) {
      props.innerHTML = '<p class="quiet">选择工具下点一个格子、道路或箭塔来编辑它。</p>';
      return;
    }
    const i = chosen.index;
    if (chosen.kind === 'checkpoint') {
      const title = document.createElement('p');
      title.textContent = `格子 ${thing.name}（${thing.at[0]}, ${thing.at[1]}）`;
      props.appendChild(title);
      field(props, '放什么', select_input(THINGS, thing_of(thing), (l, v) => {
        const c = l.checkpoints[i];
        for (const t of THINGS) delete c[t];
        if (v !== 'none') c[v] = THING_DEFAULTS[v]();
      }, THING_NAMES)).id = 'thing';
      const kind = thing_of(thing);
      if (['enemy', 'boss', 'dragon', 'captive'].includes(kind))
        field(props, '战力', number_input(thing[kind].power, (l, v) => { l.checkpoints[i][kind].power = v; })).id = 'thing-power';
      if (kind === 'enemy')
        field(props, '人数', number_input(thing.enemy.count || 1, (l, v) => { l.checkpoints[i].enemy.count = v; }, { min: 1, max: 4 })).id = 'thing-count';
      if (kind === 'dragon')
        field(props, '吃掉士兵', number_input(thing.dragon.kill_soldiers || 0, (l, v) => { l.checkpoints[i].dragon.kill_soldiers = v; })).id = 'thing-kill';
      if (kind === 'prop') {
        field(props, '道具', select_input(PROPS, thing.prop.type, (l, v) => { l.checkpoints[i].prop.type = v; })).id = 'thing-prop';
        field(props, '数量', number_input(thing.prop.amount || 0, (l, v) => { l.checkpoints[i].prop.amount = v; })).id = 'thing-amount';
      }
      if (thing.name !== level.hero.start) {
        const start = document.createElement('button');
        start.id = 'hero-start';
        start.textContent = '英雄从这里出发';
        start.addEventListener('click', () => edit((l) => {
          for (const t of THINGS) delete l.checkpoints[i][t];
          l.hero.start = l.checkpoints[i].name;
        }));
        props.appendChild(start);
      }
    } else if (chosen.kind === 'road') {
      const title = document.createElement('p');
      title.textContent = `道路 ${thing.from} – ${thing.to}`;
      props.appendChild(title);
      const machine = thing.river ? 'river' : thing.thorn ? 'thorn' : 'none';
      field(props, '机关', select_input(['none', 'river', 'thorn'], machine, (l, v) => {
        const r = l.roads[i];
        delete r.river;
        delete r.thorn;
        if (v === 'river') r.river = {};
        if (v === 'thorn') r.thorn = { power: 2 };
      }, { none: '无', river: '河（要开关）', thorn: '荆棘' })).id = 'road-machine';
      if (thing.thorn) field(props, '荆棘伤害', number_input(thing.thorn.power, (l, v) => { l.roads[i].thorn.power = v; })).id = 'thorn-power';
    } else if (chosen.kind === 'tower') {
      const title = document.createElement('p');
      title.textContent = `箭塔 ${thing.name}`;
      props.appendChild(title);
      field(props, '每箭伤害', number_input(thing.power, (l, v) => { l.towers[i].power = v; }));
      field(props, '弓箭手', number_input(thing.archers, (l, v) => { l.towers[i].archers = v; }, { min: 1, max: 4 }));
      field(props, '每箭射倒士兵', number_input(thing.soldiers, (l, v) => { l.towers[i].soldiers = v; }));
      for (const c of level.checkpoints) {
        const box = document.createElement('input');
        box.type = 'checkbox';
        box.checked = thing.guards.includes(c.name);
        box.addEventListener('change', () => edit((l) => {
          const guards = l.towers[i].guards.filter((g) => g !== c.name);
          if (box.checked) guards.push(c.name);
          l.towers[i].guards = guards;
        }));
        field(props, `守着 ${c.name}`, box);
      }
    } else if (chosen.kind === 'item') {
      const title = document.createElement('p');
      title.textContent = `物件 ${thing.name}（${thing.at[0]}, ${thing.at[1]}）`;
      props.appendChild(title);
      field(props, '是什么', select_input(ITEM_KINDS, thing_of(thing), (l, v) => {
        const it = l.items[i];
        for (const t of THINGS) delete it[t];
        it[v] = THING_DEFAULTS[v]();
      }, THING_NAMES)).id = 'item-kind';
      const kind = thing_of(thing);
      if (['enemy', 'boss', 'captive'].includes(kind))
        field(props, '战力', number_input(thing[kind].power, (l, v) => { l.items[i][kind].power = v; })).id = 'item-power';
      if (kind === 'enemy')
        field(props, '人数', number_input(thing.enemy.count || 1, (l, v) => { l.items[i].enemy.count = v; }, { min: 1, max: 4 })).id = 'item-count';
      if (kind === 'prop') {
        field(props, '道具', select_input(PROPS.filter((p) => p !== 'MACHINE'), thing.prop.type, (l, v) => { l.items[i].prop.type = v; })).id = 'item-prop';
        field(props, '数量', number_input(thing.prop.amount || 0, (l, v) => { l.items[i].prop.amount = v; })).id = 'item-amount';
      }
    } else if (chosen.kind === 'wall') {
      props.appendChild(Object.assign(document.createElement('p'), { textContent: `墙（${thing.at[0]}, ${thing.at[1]}）` }));
      const size = (axis) => (l, v) => { l.walls[i].size[axis] = Math.max(node(), Math.round(v / node()) * node()); };
      field(props, '宽', number_input(thing.size[0], size(0), { min: node() })).id = 'wall-width';
      field(props, '高', number_input(thing.size[1], size(1), { min: node() })).id = 'wall-height';
      field(props, '转角（度）', number_input(thing.rotation || 0, (l, v) => { l.walls[i].rotation = v; }, { min: -180 })).id = 'wall-rotation';
      for (const input of props.querySelectorAll('input')) input.step = node();
    } else if (chosen.kind === 'rope') {
      props.innerHTML = '';
      props.appendChild(Object.assign(document.createElement('p'), { textContent: `绳子 ${thing.name}：${thing.from} – ${thing.to}` }));
    } else if (chosen.kind === 'light' || chosen.kind === 'rally' || chosen.kind === 'hero') {
      const names = { light: '灯', rally: '集合点', hero: '英雄（战力和士兵在下面的关卡设置里）' };
      props.appendChild(Object.assign(document.createElement('p'), { textContent: `${names[chosen.kind]}：拖动它换个地方` }));
    } else {
      props.innerHTML = '<p>景物：拖动它换个地方，或用删除工具去掉。</p>';
    }
  }

  function show_level_fields() {
    $('mode').value = is_line() ? 'line' : 'occupation';
    for (const b of document.querySelectorAll('[data-tool][data-mode]')) b.hidden = b.dataset.mode !== $('mode').value;
    $('grid-row').hidden = !is_line();
    $('grid-node').value = String(node());
    const grid = grid_frame();
    $('grid-center-x').value = grid.center[0];
    $('grid-center-y').value = grid.center[1];
    $('grid-size-by').value = grid.by;
    $('grid-area-x').value = grid.by === 'area' ? level.grid.area[0] : grid.nodes[0] * grid.size;
    $('grid-area-y').value = grid.by === 'area' ? level.grid.area[1] : grid.nodes[1] * grid.size;
    $('grid-width').value = grid.nodes[0];
    $('grid-depth').value = grid.nodes[1];
    for (const row of document.querySelectorAll('.grid-area')) row.hidden = grid.by !== 'area';
    for (const row of document.querySelectorAll('.grid-nodes')) row.hidden = grid.by !== 'nodes';
    $('mission').value = level.mission;
    $('season').value = level.season || 'SPRING';
    $('hero-power').value = level.hero.power || 0;
    $('hero-soldiers').value = level.hero.soldiers || 0;
    $('undo').disabled = !undo_stack.length;
    $('redo').disabled = !redo_stack.length;
  }
  $('mode').addEventListener('change', (e) => {
    const mode = e.target.value;
    if ((mode === 'line') === is_line()) return;
    // A new, empty level of the other mode; undo brings the old one back.
    edit((l) => {
      for (const k of Object.keys(l)) delete l[k];
      Object.assign(l, empty_level(mode));
    });
    chosen = null;
    road_from = null;
  });
  // The grid's fields: each change one edit of `level.grid`, which keeps
  // only what differs from the game's defaults (the origin, the whole map).
  function edit_grid(change) {
    edit((l) => {
      const g = { node_size: node(), ...(l.grid || {}) };
      change(g, grid_frame());
      if (g.center && !g.center[0] && !g.center[1]) delete g.center;
      l.grid = g;
    });
  }
  const number_of = (input) => (input.value === '' || !Number.isFinite(Number(input.value)) ? null : Number(input.value));
  $('grid-node').addEventListener('change', (e) => edit_grid((g) => { g.node_size = Number(e.target.value); }));
  for (const [id, k] of [['grid-center-x', 0], ['grid-center-y', 1]]) {
    $(id).addEventListener('change', (e) => {
      const v = number_of(e.target);
      if (v !== null) edit_grid((g, frame) => { g.center = frame.center.slice(); g.center[k] = v; });
    });
  }
  $('grid-size-by').addEventListener('change', (e) => edit_grid((g, frame) => {
    delete g.area;
    delete g.width;
    delete g.depth;
    // The grid keeps its extent: the fields start from what it covers now.
    if (e.target.value === 'area') g.area = frame.nodes.map((n) => n * frame.size);
    if (e.target.value === 'nodes') [g.width, g.depth] = frame.nodes;
  }));
  for (const [id, field_name, k] of [['grid-area-x', 'area', 0], ['grid-area-y', 'area', 1], ['grid-width', 'width'], ['grid-depth', 'depth']]) {
    $(id).addEventListener('change', (e) => {
      const v = number_of(e.target);
      if (v === null) return;
      edit_grid((g, frame) => {
        if (field_name === 'area') {
          g.area = g.area ? g.area.slice() : frame.nodes.map((n) => n * frame.size);
          g.area[k] = v;
        } else {
          g[field_name] = Math.round(v);
        }
      });
    });
  }
  // The nodes show or hide as the map is drawn larger or smaller.
  window.addEventListener('resize', () => draw());
  $('mission').addEventListener('change', (e) => edit((l) => { l.mission = e.target.value; }));
  $('season').addEventListener('change', (e) => edit((l) => { l.season = e.target.value; }));
  $('hero-power').addEventListener('change', (e) => edit((l) => { l.hero.power = Number(e.target.value) || 0; }));
  $('hero-soldiers').addEventListener('change', (e) => edit((l) => { l.hero.soldiers = Number(e.target.value) || 0; }));

  // ----- the solver -----

  let worker = null;
  let asked = 0;
  // The worker has answered the level it works on and searches deeper.
  let deepening = false;
  function start_worker() {
    if (worker) worker.terminate();
    worker = new Worker(window.quillonAsset ? window.quillonAsset('editor/solver_worker.js') : 'editor/solver_worker.js');
    // The worker finds the engine's files by their built names.
    worker.postMessage({ assets: window.quillonAssets || {} });
    worker.onmessage = answered;
  }
  start_worker();

  function answered(event) {
    if (event.data.ready || event.data.id !== asked) return;
    analysis = event.data.result;
    analysed_text = asked_text;
    deepening = Boolean(event.data.partial);
    if (deepening) {
      // A first answer: shown while the search goes a move deeper.
      show_results();
      draw();
      return;
    }
    asked_text = null;
    if (pending_text !== null && pending_text !== analysed_text) {
      const next = pending_text;
      pending_text = null;
      send(next);
    } else {
      pending_text = null;
    }
    show_results();
    show_selection_faults();
    draw();
  };

  function send(text) {
    asked_text = text;
    worker.postMessage({ id: ++asked, what: 'analyse', text, depth: LINE_DEPTH });
    show_results();
  }

  // Every edit asks again; while the worker is busy only the newest level waits.
  function ask_solver() {
    const text = file_text(false);
    if (asked_text !== null && deepening && text !== asked_text) {
      // The deeper search is of a level no longer shown: a new worker
      // takes the next one (a worker cannot be stopped midway otherwise).
      start_worker();
      asked_text = null;
      pending_text = null;
      deepening = false;
      analysis = null;
      analysed_text = null;
    }
    if (is_empty()) {
      analysis = null;
      analysed_text = null;
      show_results();
      return;
    }
    if (asked_text !== null) {
      pending_text = text;
    } else if (text !== analysed_text) {
      send(text);
    }
  }

  const is_empty = () => (is_line() ? !level.ropes.length : !level.checkpoints.length);

  function show_results() {
    const check = $('check');
    const solver = $('solver');
    const current = analysed_text !== null && analysed_text === file_text(false);
    if (is_empty()) {
      check.innerHTML = is_line() ? '<p class="quiet">放几盏灯，用绳子连起来拦住路，再放上敌人。</p>'
        : '<p class="quiet">点“格子”再点地图，放下第一个格子（英雄从这里出发）。</p>';
      solver.textContent = '';
      return;
    }
    if (!current || !analysis) {
      check.innerHTML = '<p class="quiet" id="busy">检查、求解中…</p>';
      solver.textContent = '';
      return;
    }
    if (analysis.fault && !analysis.faults) {
      check.innerHTML = '';
      check.appendChild(Object.assign(document.createElement('p'), { className: 'fault', textContent: analysis.fault }));
      return;
    }
    check.textContent = '';
    if (analysis.accepted) {
      check.innerHTML = '<p class="good" id="verdict" data-accepted="true">✔ 游戏接受这个关卡</p>';
    } else {
      show_fault_list(check);
    }
    solver.textContent = '';
    const s = analysis.solver;
    if (!s) return;
    if (s.fault && s.winnable === undefined) {
      solver.appendChild(Object.assign(document.createElement('p'), { className: 'fault', textContent: s.fault }));
      return;
    }
    const verdict = document.createElement('p');
    verdict.id = 'winnable';
    verdict.dataset.winnable = String(s.winnable);
    verdict.className = s.winnable ? 'good' : s.deeper ? 'quiet' : 'fault';
    verdict.textContent = s.winnable ? `可以获胜：最短 ${s.shortest_win.length} 步（图上的红色数字）`
      : is_line() ? `${s.depth} 步之内无法获胜` : '无法获胜';
    solver.appendChild(verdict);
    if (s.deeper) {
      solver.appendChild(Object.assign(document.createElement('p'), { className: 'quiet', id: 'deeper',
        textContent: `已搜完 ${s.depth} 步之内的走法，正在搜索更深的走法…` }));
    }
    const m = s.measures;
    const rows = [
      ['玩法（走到底的点击顺序）', 'play-orders', s.play_orders],
      ['获胜的玩法', 'winning-orders', s.winning_orders],
      ['最短获胜步数', 'shortest-win', m.shortest_win],
      ['第一步就注定输的比例', 'dead-first-moves', (100 * m.dead_first_moves).toFixed(0) + '%'],
      ['关键选择', 'critical-choices', m.critical_choices],
      ['随便点也能赢的机会', 'random-win', (100 * m.random_win).toFixed(1) + '%'],
    ];
    const table = document.createElement('table');
    table.className = 'figures';
    for (const [name, id, value] of rows) {
      const row = table.insertRow();
      row.insertCell().textContent = name;
      const cell = row.insertCell();
      cell.id = id;
      cell.textContent = value;
    }
    solver.appendChild(table);
    if (!s.winnable && s.closest.length) {
      const closest = document.createElement('p');
      const step_text = (step) => (Array.isArray(step) ? step.join('→') : step);
      closest.textContent = '最接近获胜的走法：' + s.closest.map((c) => `${c.steps.map(step_text).join('，')}（${c.ending === 'lost' ? '输' : '无路'}，战力 ${c.power}）`).join('；');
      solver.appendChild(closest);
    }
  }

  // ----- play-test, export, import, share -----

  $('play').addEventListener('click', async () => {
    $('playtest-frame').src = await game_link();
    $('playtest').hidden = false;
  });
  $('playtest-back').addEventListener('click', () => {
    $('playtest').hidden = true;
    $('playtest-frame').src = 'about:blank';
  });
  $('export').addEventListener('click', () => {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([file_text()], { type: 'application/json' }));
    a.download = 'level.json';
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
  });
  // A level file's text becomes the level edited (one edit: undo brings
  // back the one before).
  function take_level(text) {
    const read = JSON.parse(text);
    const line = Array.isArray(read.lights) || Array.isArray(read.ropes);
    if (!line && !Array.isArray(read.checkpoints)) throw new Error('这不是关卡文件');
    edit((l) => {
      for (const k of Object.keys(l)) delete l[k];
      Object.assign(l, empty_level(line ? 'line' : 'occupation'), read);
      // The solver finds them again for the level as it is edited.
      delete l.tips;
      delete l.solution;
      delete l.tutorial;
    });
    chosen = null;
  }
  $('import').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    if (!file) return;
    try {
      take_level(await file.text());
    } catch (e) {
      hint('导入失败：' + e.message);
    }
    event.target.value = '';
  });

  // A shared level opened in the editor (editor.html#level=..., the game
  // page offers it): taken once, and the link's level dropped from the
  // address so that a reload keeps the edits made since.
  async function take_linked_level() {
    const match = /[#&]level=([A-Za-z0-9_-]+)/.exec(location.hash);
    if (!match) return;
    history.replaceState(null, '', location.pathname + location.search);
    try {
      const base64 = match[1].replace(/-/g, '+').replace(/_/g, '/');
      const bytes = Uint8Array.from(atob(base64 + '='.repeat((4 - base64.length % 4) % 4)), (c) => c.charCodeAt(0));
      const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('deflate-raw'));
      take_level(await new Response(stream).text());
      hint('已打开链接里的关卡');
    } catch (e) {
      hint('链接里的关卡打不开：' + e.message);
    }
  }
  $('share').addEventListener('click', async () => {
    const link = await game_link();
    $('share-box').hidden = false;
    $('share-link').value = link;
    $('share-link').select();
    try {
      await navigator.clipboard.writeText(link);
      hint('分享链接已复制');
    } catch (e) {
      hint('复制下面的分享链接');
    }
  });

  // For the browser tests: what the editor holds, read only.
  window.editor = {
    file: () => file_text(),
    level: () => JSON.parse(JSON.stringify(level)),
    analysis: () => (analysed_text === file_text(false) ? analysis : null),
    busy: () => asked_text !== null || pending_text !== null,
    shareLink: () => $('share-link').value,
  };

  changed();
  take_linked_level();
})();
