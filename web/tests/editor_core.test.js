// The editor's solver gives the figures of the solvers' command lines: for a
// few shipped levels of both modes, the worker's answer (its own code, over
// the editor's engine built for node) equals `level-solver --measures` and
// `line-solver --measures` of the desktop build, at every depth the page
// shows.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');
const core_file = path.join(root, 'build', 'web-cmake', 'node', 'quillon-editor-core.js');
const { answer } = require(path.join(root, 'web', 'editor', 'solver_worker.js'));
// The desktop solvers: the release build's when there is one (ten times faster).
const tools = ['release', 'debug'].map((b) => path.join(root, 'build', b, 'tools'))
  .find((d) => fs.existsSync(path.join(d, 'solver', 'level-solver')));
const content = path.join(root, 'content');
const line_depth = 2;

function core() {
  assert.ok(fs.existsSync(core_file), `no ${core_file}: run make web`);
  const module = require(core_file);
  assert.ok(module.calledRun, 'the engine is ready once loaded (its wasm compiles synchronously)');
  return module;
}

function without_level(measures) {
  const { level, ...rest } = measures;
  return rest;
}

const cases = [
  { level: 'map_0_0', command: ['solver/level-solver', '--measures'] },
  { level: 'map_0_2', command: ['solver/level-solver', '--measures'] },
  { level: 'map_1_0', command: ['line_solver/line-solver', '--measures', '--depth', String(line_depth)] },
  { level: 'map_1_1', command: ['line_solver/line-solver', '--measures', '--depth', String(line_depth)] },
];

test('the worker measures shipped levels of both modes as the solvers do on the command line', { skip: !tools && 'no desktop build' }, () => {
  const engine = core();
  for (const c of cases) {
    const file = path.join(content, 'levels', `${c.level}.json`);
    const printed = JSON.parse(execFileSync(path.join(tools, c.command[0]), [...c.command.slice(1), file], { encoding: 'utf8' }));
    const result = answer(engine, { what: 'analyse', text: fs.readFileSync(file, 'utf8'), depth: line_depth }, content);
    assert.equal(result.accepted, true, `${c.level}: ${JSON.stringify(result.faults)}`);
    assert.equal(result.solver.fault, null, c.level);
    assert.deepEqual(without_level(result.solver.measures), without_level(printed), c.level);
    assert.equal(result.solver.winnable, printed.winning_orders > 0, c.level);
    assert.equal(result.solver.shortest_win.length, printed.shortest_win, c.level);
  }
});

// A line level's search answers a move deeper at a time: the figures of
// depth 1, then 2, each as soon as it is known and marked as going on,
// then those of depth 3; each depth's are the command line's at that depth.
test('the worker answers a line level depth by depth, each as the command line at that depth', { skip: !tools && 'no desktop build' }, () => {
  const engine = core();
  for (const level of ['map_1_0', 'map_1_10']) {
    const file = path.join(content, 'levels', `${level}.json`);
    const answers = [];
    const final = answer(engine, { what: 'analyse', text: fs.readFileSync(file, 'utf8'), depth: 3 }, content, (early) => answers.push(early));
    answers.push(final);
    assert.deepEqual(answers.map((a) => [a.solver.depth, a.solver.deeper]), [[1, true], [2, true], [3, false]], level);
    for (const a of answers) {
      const depth = String(a.solver.depth);
      const printed = JSON.parse(execFileSync(path.join(tools, 'line_solver/line-solver'), ['--measures', '--depth', depth, file], { encoding: 'utf8' }));
      assert.equal(a.accepted, true, level);
      assert.deepEqual(without_level(a.solver.measures), without_level(printed), `${level} at depth ${depth}`);
      assert.equal(a.solver.winnable, printed.winning_orders > 0, `${level} at depth ${depth}`);
    }
  }
});

// The grid as the editor's panel writes it: the game reads a centre with
// an area or with nodes, and refuses a thing left off it, on its object.
test('the worker checks a line level\'s grid as the panel writes it', () => {
  const engine = core();
  const level = JSON.parse(fs.readFileSync(path.join(root, 'tests', 'data', 'custom', 'one_gate_line.json'), 'utf8'));
  const cases = [
    { grid: { node_size: 0.125, center: [0.5, 1], width: 60, depth: 120 }, fault: null },
    { grid: { node_size: 0.25, center: [0.5, 1], area: [8, 16] }, fault: null },
    // 4 wide about x = 0.5: light c at x = 3 is past the east edge (2.5).
    { grid: { node_size: 0.25, center: [0.5, 0], area: [4, 16] }, fault: 'lights[2]' },
    // 10 high about y = -3: the guard at y = 3.125 is past the north edge (2).
    { grid: { node_size: 0.25, center: [0, -3], width: 43, depth: 40 }, fault: 'items[0]' },
  ];
  for (const c of cases) {
    const result = answer(engine, { what: 'check', text: JSON.stringify({ ...level, grid: c.grid }) }, content);
    const where = JSON.stringify(c.grid);
    assert.equal(result.accepted, c.fault === null, `${where}: ${JSON.stringify(result.faults)}`);
    if (c.fault) {
      assert.equal(result.faults[0].object, c.fault, where);
      assert.match(result.faults[0].message, /outside the grid/, where);
    }
  }
});

test('the worker places a refused level\'s fault on its object', () => {
  const engine = core();
  const text = fs.readFileSync(path.join(root, 'tests', 'data', 'custom', 'under_the_hud.json'), 'utf8');
  const result = answer(engine, { what: 'check', text }, content);
  assert.equal(result.accepted, false);
  assert.equal(result.faults[0].object, 'checkpoints[1]');
  assert.equal(result.faults[0].name, 'scout');
  assert.match(result.faults[0].message, /^lies under the HUD's Canvas\/hud\/title/);
});
