// The level editor in Chromium, driven by input alone: on a phone with
// touches and on a desktop with the mouse, a small occupation level is
// built on an empty page, the game's solver (in the worker) says it is
// winnable with the expected counts, it is play-tested and won, exported
// and accepted by the game's builder, and its share link plays without
// changing the saved progress.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { root, serve_page, until, settle, tap, tap_into } = require('./support/page_server');

let site;
const shots = path.join(root, 'build', 'web-test');
// The desktop solvers, to hold the page's figures against (the release build's when there is one).
const tools = ['release', 'debug'].map((b) => path.join(root, 'build', b, 'tools'))
  .find((d) => fs.existsSync(path.join(d, 'solver', 'level-solver')));

// The figures the page showed for the exported file are the command line's.
function same_as_command_line(page_measures, command, file) {
  if (!tools) return;
  const printed = JSON.parse(execFileSync(path.join(tools, command[0]), [...command.slice(1), file], { encoding: 'utf8' }));
  const { level: page_level, ...shown } = page_measures;
  const { level: printed_level, ...expected } = printed;
  assert.deepEqual(shown, expected, `${command[0]} on the exported file`);
}

before(async () => {
  site = await serve_page();
  fs.mkdirSync(shots, { recursive: true });
});

after(async () => {
  if (site) await site.close();
});

const devices = {
  phone: { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true },
  desktop: { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1 },
};

// A press on the map at a world point, as a finger or the mouse makes it.
async function press_map(page, at, mouse) {
  const p = await page.evaluate(([x, y]) => {
    const map = document.getElementById('map');
    const point = map.createSVGPoint();
    point.x = x;
    point.y = -y;
    const screen = point.matrixTransform(map.getScreenCTM());
    return { x: screen.x, y: screen.y };
  }, at);
  if (mouse) await page.mouse.click(p.x, p.y);
  else await page.touchscreen.tap(p.x, p.y);
}

async function press(page, selector, mouse) {
  const box = await page.locator(selector).boundingBox();
  assert.ok(box, `${selector} is not shown`);
  if (mouse) await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  else await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// Types a number into a field and leaves it, as a player would.
async function enter(page, selector, value, mouse) {
  await press(page, selector, mouse);
  await page.locator(selector).fill(String(value));
  await page.keyboard.press('Enter');
  await page.locator(selector).evaluate((input) => input.blur());
}

async function figures(page) {
  await until(page, 'the solver\'s answer', () => !window.editor.busy() && document.getElementById('winnable'), null, 60000);
  return page.evaluate(() => Object.fromEntries(['play-orders', 'winning-orders', 'shortest-win'].map((id) => [id, document.getElementById(id).textContent]).concat([['winnable', document.getElementById('winnable').dataset.winnable]])));
}

// Builds the fixture tests/data/custom/two_guards.json's level by input:
// three checkpoints, two roads, two enemies, the hero's power.
async function build_two_guards(page, mouse) {
  await press(page, '[data-tool=checkpoint]', mouse);
  for (const at of [[-3, -4], [1, -4], [1, 0]]) await press_map(page, at, mouse);
  await press(page, '[data-tool=road]', mouse);
  await press_map(page, [-3, -4], mouse);
  await press_map(page, [1, -4], mouse);
  await press_map(page, [1, -4], mouse);
  await press_map(page, [1, 0], mouse);
  await press(page, '[data-tool=select]', mouse);
  for (const [at, power, count] of [[[1, -4], 8, 1], [[1, 0], 11, 2]]) {
    await press_map(page, at, mouse);
    await page.locator('#thing').selectOption('enemy');
    await enter(page, '#thing-power', power, mouse);
    if (count > 1) await enter(page, '#thing-count', count, mouse);
  }
  await enter(page, '#hero-power', 12, mouse);
}

// The game's frame over the editor, once it shows the play-tested level.
async function playtest_frame(page) {
  for (let i = 0; i < 100; ++i) {
    const frame = page.frames().find((f) => /index\.html#level=/.test(f.url()));
    if (frame) return frame;
    await page.waitForTimeout(100);
  }
  throw new Error('no play-test frame');
}

// The share link, opened in a tab of its own after the game has kept a
// record there, plays the level: `play` wins it; the record stays as it was.
async function play_shared(page, context, mouse, play) {
  await press(page, '#share', mouse);
  const link = await until(page, 'the share link', () => window.editor.shareLink());
  assert.match(link, /\/index\.html#level=[A-Za-z0-9_-]+$/);
  const game = await context.newPage();
  await game.goto(`${site.origin}/index.html`);
  await until(game, 'the first record', () => localStorage.getItem('quillon/PlayerData'));
  const kept = await game.evaluate(() => localStorage.getItem('quillon/PlayerData'));
  await game.goto('about:blank');
  await game.goto(link);
  await until(game, 'the shared level', () => window.quillon.ready && window.quillon.state().scene === 'custom_level');
  await play(game);
  assert.equal(await settle(game), 'won');
  assert.equal(await game.evaluate(() => localStorage.getItem('quillon/PlayerData')), kept);
}

// A fresh tab of the editor on `device`, keeping the page's errors.
async function open_editor(device) {
  const context = await site.browser.newContext({ ...devices[device], acceptDownloads: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${site.origin}/editor.html`);
  await until(page, 'the editor', () => window.editor);
  return { context, page, errors };
}

for (const [device, mouse] of [['phone', false], ['desktop', true]]) {
  test(`a level built on the ${device} is solved, play-tested, exported and shared`, async () => {
    const { context, page, errors } = await open_editor(device);
    assert.equal((await page.evaluate(() => window.editor.level())).checkpoints.length, 0, 'an empty page');

    await build_two_guards(page, mouse);
    const level = await page.evaluate(() => window.editor.level());
    assert.deepEqual(level.checkpoints.map((c) => c.at), [[-3, -4], [1, -4], [1, 0]]);
    assert.equal(level.roads.length, 2);
    assert.equal(level.hero.start, level.checkpoints[0].name);
    assert.equal(await page.locator('#verdict').getAttribute('data-accepted'), 'true');
    // One road out of every checkpoint: one way to play, and it wins in two steps.
    assert.deepEqual(await figures(page), { 'play-orders': '1', 'winning-orders': '1', 'shortest-win': '2', winnable: 'true' });
    assert.equal(await page.locator('.step').count(), 2, 'the shortest win drawn as numbered steps');
    await page.screenshot({ path: path.join(shots, `editor-${device}.png`) });

    // Undo takes the last edit back, redo brings it again.
    await press(page, '#undo', mouse);
    assert.equal((await page.evaluate(() => window.editor.level())).hero.power, 10);
    await press(page, '#redo', mouse);
    assert.equal((await page.evaluate(() => window.editor.level())).hero.power, 12);
    await figures(page);

    // Exported, the game's own builder accepts the file and its tips win.
    const [download] = await Promise.all([page.waitForEvent('download'), press(page, '#export', mouse)]);
    const exported = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'editor-')), 'level.json');
    await download.saveAs(exported);
    const file = JSON.parse(fs.readFileSync(exported, 'utf8'));
    assert.deepEqual(file.tips, file.checkpoints.slice(1).map((c) => c.name));
    same_as_command_line((await page.evaluate(() => window.editor.analysis())).solver.measures, ['solver/level-solver', '--measures'], exported);
    const runner = path.join(root, 'build', 'web-cmake', 'node', 'quillon-sim.js');
    const script = path.join(path.dirname(exported), 'tips.json');
    fs.writeFileSync(script, JSON.stringify(file.tips.flatMap((t) => [{ wait_until: 'idle' }, { tap: `map/${t}` }]).concat([{ wait_until: 'won' }])));
    const trace = execFileSync('node', [runner, '--ads', 'no-fill', '--level-file', exported, '--script', script], { encoding: 'utf8' });
    assert.equal(JSON.parse(trace.trim().split('\n').pop()).is_win, true);

    // Play-tested in the game, in the editor's own tab, and back where it was.
    await press(page, '#play', mouse);
    const frame = await playtest_frame(page);
    await until(frame, 'the play-test', () => window.quillon && window.quillon.ready && window.quillon.state().scene === 'custom_level');
    const offset = await page.locator('#playtest-frame').boundingBox();
    for (const name of file.tips) {
      assert.equal(await settle(frame), 'idle');
      const at = await frame.evaluate((p) => window.quillon.screenPoint(p), `map/${name}`);
      if (mouse) await page.mouse.click(offset.x + at.x, offset.y + at.y);
      else await page.touchscreen.tap(offset.x + at.x, offset.y + at.y);
    }
    assert.equal(await settle(frame), 'won');
    assert.equal(await frame.evaluate(() => document.getElementById('editor-offer').hidden), true,
      'the play-test has its own way back to the editor');
    await press(page, '#playtest-back', mouse);
    assert.equal((await page.evaluate(() => window.editor.level())).checkpoints.length, 3, 'the editor as it was');

    await play_shared(page, context, mouse, async (game) => {
      for (const name of file.tips) {
        assert.equal(await settle(game), 'idle');
        await tap(game, `map/${name}`, { mouse });
      }
    });
    assert.deepEqual(errors, []);
    await context.close();
  });
}

// Builds tests/data/custom/one_gate_line.json's level by touch or mouse: a
// rope closes the gap in a wall between the hero and a guard, and a third
// light lets either end of it be moved away. The presses land a little off
// the grid's nodes, which the editor snaps to.
async function build_one_gate(page, mouse) {
  await page.locator('#mode').selectOption('line');
  await press(page, '[data-tool=light]', mouse);
  for (const at of [[-1.05, -1.9], [1.05, -1.85], [2.95, -4.9]]) await press_map(page, at, mouse);
  await press(page, '[data-tool=wall]', mouse);
  for (const at of [[-3, -1.9], [3.05, -1.85]]) {
    await press_map(page, at, mouse);
    await enter(page, '#wall-width', 4.75, mouse);
  }
  await press(page, '[data-tool=rope]', mouse);
  await press_map(page, [-1, -1.875], mouse);
  await press_map(page, [1, -1.875], mouse);
  await press(page, '[data-tool=item]', mouse);
  await press_map(page, [0.05, 3.1], mouse);
}

// A rope moved in the game by a finger or the mouse: pressed on one light,
// moved across, let go over another. A finger's drag goes through the
// browser's own touch input (playwright has only taps).
async function drag_rope(frame_page, offset, from, to, mouse) {
  const page = frame_page.page ? frame_page.page() : frame_page;
  const a = await frame_page.evaluate((p) => window.quillon.screenPoint(p), `map/lights/${from}`);
  const b = await frame_page.evaluate((p) => window.quillon.screenPoint(p), `map/lights/${to}`);
  const at = (i) => ({ x: offset.x + a.x + ((b.x - a.x) * i) / 12, y: offset.y + a.y + ((b.y - a.y) * i) / 12 });
  if (mouse) {
    await page.mouse.move(at(0).x, at(0).y);
    await page.mouse.down();
    for (let i = 1; i <= 12; ++i) {
      await page.mouse.move(at(i).x, at(i).y);
      await page.waitForTimeout(30);
    }
    await page.mouse.up();
    return;
  }
  const touch = await page.context().newCDPSession(page);
  await touch.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at(0)] });
  for (let i = 1; i <= 12; ++i) {
    await touch.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [at(i)] });
    await page.waitForTimeout(30);
  }
  await touch.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await touch.detach();
}

for (const [device, mouse] of [['phone', false], ['desktop', true]]) {
  test(`a line level built on the ${device} is solved, play-tested, exported and shared`, async () => {
    const { context, page, errors } = await open_editor(device);
    await build_one_gate(page, mouse);
    const level = await page.evaluate(() => window.editor.level());
    const fixture = JSON.parse(fs.readFileSync(path.join(root, 'tests', 'data', 'custom', 'one_gate_line.json'), 'utf8'));
    for (const kind of ['walls', 'lights', 'items']) assert.deepEqual(level[kind].map((x) => x.at), fixture[kind].map((x) => x.at), `${kind} on the fixture's nodes`);
    assert.deepEqual(level.hero.at, fixture.hero.at);
    assert.deepEqual(level.walls.map((w) => w.size), [[4.75, 0.5], [4.75, 0.5]]);
    assert.deepEqual(level.ropes.map((r) => [r.from, r.to]), [['l1', 'l2']]);
    assert.equal(level.items[0].enemy.power, 5);
    // Either end of the one rope moved to the third light opens the gap: two ways, both winning in one move.
    assert.deepEqual(await figures(page), { 'play-orders': '2', 'winning-orders': '2', 'shortest-win': '1', winnable: 'true' });
    assert.equal(await page.locator('#verdict').getAttribute('data-accepted'), 'true');
    assert.equal(await page.locator('.move-line').count(), 1, 'the winning move drawn');
    await page.screenshot({ path: path.join(shots, `editor-line-${device}.png`) });

    const [download] = await Promise.all([page.waitForEvent('download'), press(page, '#export', mouse)]);
    const exported = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'editor-')), 'level.json');
    await download.saveAs(exported);
    const file = JSON.parse(fs.readFileSync(exported, 'utf8'));
    assert.equal(file.solution.length, 1);
    same_as_command_line((await page.evaluate(() => window.editor.analysis())).solver.measures,
      ['line_solver/line-solver', '--measures', '--depth', '3'], exported);
    const runner = path.join(root, 'build', 'web-cmake', 'node', 'quillon-sim.js');
    const trace = execFileSync('node', [runner, '--ads', 'no-fill', '--level-file', exported, '--solution'], { encoding: 'utf8' });
    assert.equal(JSON.parse(trace.trim().split('\n').pop()).is_win, true, 'the builder takes it and its solution wins');

    await press(page, '#play', mouse);
    const frame = await playtest_frame(page);
    await until(frame, 'the play-test', () => window.quillon && window.quillon.ready && window.quillon.state().scene === 'custom_level');
    const offset = await page.locator('#playtest-frame').boundingBox();
    assert.equal(await settle(frame), 'idle');
    await drag_rope(frame, offset, file.solution[0][0], file.solution[0][1], mouse);
    assert.equal(await settle(frame), 'won');
    await press(page, '#playtest-back', mouse);

    await play_shared(page, context, mouse, async (game) => {
      assert.equal(await settle(game), 'idle');
      await drag_rope(game, { x: 0, y: 0 }, file.solution[0][0], file.solution[0][1], mouse);
    });
    assert.deepEqual(errors, []);
    await context.close();
  });
}

// A level as the player will see it: the showcase tests/data/editor/every_thing.json,
// imported by the file input, has each enemy group drawn as as many of the
// game's enemy figures as its size, under its power as the game writes it.
const showcase = path.join(root, 'tests', 'data', 'editor', 'every_thing.json');
const groups = JSON.parse(fs.readFileSync(showcase, 'utf8')).checkpoints.filter((c) => c.enemy);

async function import_level(page, file) {
  await page.locator('#import').setInputFiles(file);
  await until(page, 'the level checked', () => !window.editor.busy() && document.getElementById('verdict'), null, 60000);
}

for (const [device, mouse] of [['phone', false], ['desktop', true]]) {
  test(`the map draws the game's own figures on the ${device}`, async () => {
    const { context, page, errors } = await open_editor(device);
    await import_level(page, showcase);
    // Every picture is in once no thing is left drawn as a tile.
    await until(page, 'the pictures', () => document.querySelectorAll('#map image').length && !document.querySelector('#map text.thing'));
    for (const group of groups) {
      const shown = await page.locator(`#map [data-kind=checkpoint][data-name=${group.name}]`).evaluate((g) => ({
        figures: [...g.querySelectorAll('image')].filter((i) => /figure\/enemy\.[0-9a-f]{10}\.svg$/.test(i.getAttribute('href'))).length,
        power: [...g.querySelectorAll('text.plate-text')].map((t) => t.textContent),
      }));
      assert.deepEqual(shown, { figures: group.enemy.count, power: [String(group.enemy.power)] }, group.name);
    }
    // Chosen by a tap, the checkpoint is outlined over its pictures.
    await press_map(page, groups[1].at, mouse);
    assert.equal(await page.locator('#map .checkpoint.chosen').getAttribute('data-name'), groups[1].name);
    await page.screenshot({ path: path.join(shots, `editor-figures-${device}.png`) });

    await import_level(page, path.join(root, 'tests', 'data', 'editor', 'every_thing_line.json'));
    await until(page, 'the line level\'s pictures', () => document.querySelector('#map image[href*="figure/boss_2."]') && !document.querySelector('#map text.thing'));
    await until(page, 'the solver\'s answer', () => document.getElementById('winnable'), null, 60000);
    await page.screenshot({ path: path.join(shots, `editor-figures-line-${device}.png`) });
    assert.deepEqual(errors, []);
    await context.close();
  });
}

test('a figure whose picture does not load is drawn as its tile', async () => {
  const { context, page, errors } = await open_editor('phone');
  await page.route('**/editor/pictures/figure/**', (route) => route.abort());
  await import_level(page, showcase);
  await until(page, 'the checkpoints\' pictures', () => document.querySelector('#map image[href*="checkpoint/autumn."]'));
  const pair = groups.find((g) => g.enemy.count === 2);
  assert.equal(await page.locator(`#map [data-name=${pair.name}] text.thing`).textContent(), `敌${pair.enemy.power}×2`);
  assert.equal(await page.locator('#map image[href*="figure/"]').count(), 0);
  assert.deepEqual(errors, []);
  await context.close();
});

// Whether the object drawn for `kind` and `index` is outlined as refused.
const marked = (page, kind, index) => page.evaluate(([k, i]) => {
  const node = document.querySelector(`#map [data-kind=${k}][data-index="${i}"]`);
  return !!node && (node.classList.contains('faulty') || !!node.querySelector('.faulty'));
}, [kind, index]);

// Two objects the checker refuses, made by taps alone: a checkpoint under
// the HUD's title and a scenery spot on another checkpoint. Each is
// outlined and numbered, the list under the map gives each its own
// message, and tapping one on the map (or in the list) shows its message.
test('every object the checker refuses is marked with its own message', async () => {
  const { context, page, errors } = await open_editor('phone');
  await press(page, '[data-tool=checkpoint]', false);
  for (const at of [[-3, -4], [1, -4], [0, 8]]) await press_map(page, at, false);
  await press(page, '[data-tool=road]', false);
  await press_map(page, [-3, -4], false);
  await press_map(page, [1, -4], false);
  await press(page, '[data-tool=select]', false);
  await press_map(page, [1, -4], false);
  await page.locator('#thing').selectOption('enemy');
  await press(page, '[data-tool=decoration]', false);
  await press_map(page, [1, -5.5], false);
  await until(page, 'the checker\'s answer', () => !window.editor.busy() && document.getElementById('verdict'), null, 60000);
  assert.equal(await page.locator('#verdict').getAttribute('data-accepted'), 'false');

  const listed = await page.locator('#faults li').allTextContents();
  assert.equal(listed.length, 2, listed.join('\n'));
  assert.match(listed[0], /^decorations\[0\]：overlaps checkpoint p2 \(a spot covers/);
  assert.match(listed[1], /^checkpoints\[2\]（p3）：lies under the HUD's Canvas\/hud\/title/);
  assert.equal(await marked(page, 'decoration', 0), true, 'the spot outlined');
  assert.equal(await marked(page, 'checkpoint', 2), true, 'the checkpoint outlined');
  for (const [kind, index] of [['checkpoint', 0], ['checkpoint', 1], ['road', 0]])
    assert.equal(await marked(page, kind, index), false, `${kind} ${index} is accepted`);
  assert.deepEqual(await page.locator('#map .fault-mark').evaluateAll((marks) => marks.map((m) => m.dataset.fault)), ['1', '2']);
  await page.screenshot({ path: path.join(shots, 'editor-faults-phone.png') });

  // The spot, tapped where it shows below the checkpoint's platform.
  await press(page, '[data-tool=select]', false);
  await press_map(page, [1, -5.2], false);
  assert.match(await page.locator('#selection-faults').textContent(), /^✘ 1\. decorations\[0\]：overlaps checkpoint p2/);
  // The checkpoint, tapped in the list.
  await press(page, '#faults li:nth-child(2)', false);
  assert.match(await page.locator('#selection-faults').textContent(), /^✘ 2\. checkpoints\[2\]（p3）：lies under the HUD's/);
  assert.equal(await page.locator('#map [data-kind=checkpoint][data-index="2"].chosen').count(), 1, 'the checkpoint selected');
  assert.deepEqual(errors, []);
  await context.close();
});

// The grid set in the panel by input alone: its node size, centre and
// size in nodes and then as an area, each in the exported file, drawn on
// the map and snapped to; a light left off the smaller grid is the
// checker's to refuse; undo brings the grid back.
for (const [device, mouse] of [['phone', false], ['desktop', true]]) {
  test(`the grid is set in the panel on the ${device}, drawn, snapped to and exported`, async () => {
    const { context, page, errors } = await open_editor(device);
    await build_one_gate(page, mouse);
    await figures(page);
    const exported = async () => {
      const [download] = await Promise.all([page.waitForEvent('download'), press(page, '#export', mouse)]);
      return JSON.parse(fs.readFileSync(await download.path(), 'utf8'));
    };
    await page.locator('#grid-node').selectOption('0.125');
    await enter(page, '#grid-center-x', 0.5, mouse);
    await enter(page, '#grid-center-y', 1, mouse);
    await page.locator('#grid-size-by').selectOption('nodes');
    await enter(page, '#grid-width', 60, mouse);
    await enter(page, '#grid-depth', 120, mouse);
    assert.deepEqual((await exported()).grid, { node_size: 0.125, center: [0.5, 1], width: 60, depth: 120 });
    const extent = await page.locator('#grid-extent').evaluate((r) => ['x', 'y', 'width', 'height'].map((k) => Number(r.getAttribute(k))));
    assert.deepEqual(extent, [0.5 - 3.75, -(1 + 7.5), 7.5, 15], 'the extent drawn where the grid lies');
    await page.screenshot({ path: path.join(shots, `editor-grid-${device}.png`) });
    // A light placed now sits on a node of this grid (nodes of 0.125 from
    // x = -3.25 and y = -6.5), even left of the grid's edge.
    await press(page, '[data-tool=light]', mouse);
    await press_map(page, [-4.05, 6.08], mouse);
    assert.deepEqual((await page.evaluate(() => window.editor.level())).lights[3].at, [-4.0625, 6.0625]);

    await page.locator('#grid-size-by').selectOption('area');
    assert.equal(await page.locator('#grid-area-x').inputValue(), '7.5', 'the area starts as the grid was');
    await enter(page, '#grid-area-x', 8, mouse);
    await enter(page, '#grid-area-y', 16, mouse);
    assert.deepEqual((await exported()).grid, { node_size: 0.125, center: [0.5, 1], area: [8, 16] });
    // The new light is past the grid's west edge (0.5 - 4): the checker says so.
    await until(page, 'the checker\'s verdict', () => !window.editor.busy() && document.getElementById('verdict'), null, 60000);
    assert.equal(await page.locator('#verdict').getAttribute('data-accepted'), 'false');
    assert.match(await page.locator('#faults').textContent(), /lights\[3\].*outside the grid/);
    for (let i = 0; i < 3; ++i) await press(page, '#undo', mouse);
    assert.deepEqual((await page.evaluate(() => window.editor.level())).grid, { node_size: 0.125, center: [0.5, 1], width: 60, depth: 120 });
    assert.equal(await page.locator('#grid-size-by').inputValue(), 'nodes');
    assert.equal(await page.locator('#grid-width').inputValue(), '60');
    // Back past the light, the depth, the width and the choice of nodes.
    for (let i = 0; i < 4; ++i) await press(page, '#undo', mouse);
    assert.equal(await page.locator('#grid-size-by').inputValue(), 'map');
    assert.equal(await page.locator('#grid-width').inputValue(), '86', 'the whole map in nodes of 0.125');
    await press(page, '#redo', mouse);
    assert.equal(await page.locator('#grid-size-by').inputValue(), 'nodes');
    assert.deepEqual(errors, []);
    await context.close();
  });
}

// A bigger line level answers a move deeper at a time: the page shows the
// first figures with a note that a deeper search is running, and that
// search's last answer never comes once the level is edited (the test
// reads every message the page's workers send, through a wrapped Worker).
test('a line level\'s figures come depth by depth, and an edit drops the deeper search', async () => {
  const context = await site.browser.newContext({ ...devices.desktop });
  await context.addInitScript(() => {
    window.worker_messages = [];
    const Base = window.Worker;
    window.Worker = class extends Base {
      constructor(...args) {
        super(...args);
        this.addEventListener('message', (e) => {
          const s = e.data.result && e.data.result.solver;
          if (s) window.worker_messages.push({ id: e.data.id, partial: Boolean(e.data.partial), depth: s.depth, measures: s.measures });
        });
      }
    };
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${site.origin}/editor.html`);
  await until(page, 'the editor', () => window.editor);
  // map_1_4 takes the worker seconds at depth 3, a fraction of one at depth 1.
  const big = path.join(root, 'content', 'levels', 'map_1_4.json');
  await page.locator('#import').setInputFiles(big);
  await until(page, 'the first figures', () => document.getElementById('deeper'), null, 60000);
  assert.equal(await page.evaluate(() => window.editor.busy()), true, 'the search goes on');
  assert.match(await page.locator('#deeper').textContent(), /正在搜索更深的走法/);
  const first = await page.evaluate(() => window.worker_messages[window.worker_messages.length - 1]);
  assert.deepEqual([first.partial, first.depth], [true, 1]);
  if (tools) {
    const printed = JSON.parse(execFileSync(path.join(tools, 'line_solver/line-solver'), ['--measures', '--depth', '1', big], { encoding: 'utf8' }));
    assert.equal(first.measures.play_orders, printed.play_orders, 'depth 1 as the command line');
  }
  await page.screenshot({ path: path.join(shots, 'editor-deeper.png') });
  // An edit: the small fixture imported over it, answered in full.
  await page.locator('#import').setInputFiles(path.join(root, 'tests', 'data', 'custom', 'one_gate_line.json'));
  assert.deepEqual(await figures(page), { 'play-orders': '2', 'winning-orders': '2', 'shortest-win': '1', winnable: 'true' });
  assert.equal(await page.locator('#deeper').count(), 0);
  const messages = await page.evaluate(() => window.worker_messages);
  const last = messages[messages.length - 1];
  assert.deepEqual([last.partial, last.depth], [false, 3]);
  assert.ok(!messages.some((m) => m.id === first.id && !m.partial), 'the big level\'s deeper search was dropped');
  assert.deepEqual(errors, []);
  await context.close();
});

test('the game\'s start screen leads to the editor, and only the start screen shows the way', async () => {
  const context = await site.browser.newContext(devices.phone);
  const page = await context.newPage();
  await page.goto(`${site.origin}/index.html`);
  await until(page, 'the link on the start screen', () => !document.getElementById('editor-link').hidden);
  await press(page, '#editor-link', false);
  await until(page, 'the editor', () => window.editor);
  assert.match(page.url(), /\/editor\.html$/);
  // In the menu it is gone: it would cover the game's own buttons.
  const menu = await context.newPage();
  await menu.goto(`${site.origin}/index.html`);
  await until(menu, 'the link on the start screen', () => !document.getElementById('editor-link').hidden);
  await tap_into(menu, 'Canvas/start screen/btnStart', 'Main');
  await until(menu, 'the link gone', () => document.getElementById('editor-link').hidden);
  await context.close();
});
