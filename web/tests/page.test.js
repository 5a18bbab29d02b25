// The game's web page in Chromium: it starts, a player taps through the start
// screen and the menu into the first level and wins it with real touches,
// and the progress is still there after a reload. Screenshots of the start
// screen, the menu and the level go to build/web-test/.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { serve } = require('./static_server');
const { launch, until, tap, tap_into, settle } = require('./play');

const root = path.resolve(__dirname, '..', '..');
const page_folder = process.env.QUILLON_WEB_PAGE || path.join(root, 'build', 'web');
const shots = path.join(root, 'build', 'web-test');
const first_level = JSON.parse(fs.readFileSync(path.join(root, 'content', 'levels', 'map_0_0.json'), 'utf8'));
const levels = JSON.parse(fs.readFileSync(path.join(root, 'content', 'tables', 'missions.json'), 'utf8'))
  .default_mission_data.length;

let server;
let browser;
let origin;

before(async () => {
  assert.ok(fs.existsSync(path.join(page_folder, 'index.html')), `no page in ${page_folder}: run make web`);
  fs.mkdirSync(shots, { recursive: true });
  server = await serve(page_folder);
  origin = server.url;
  browser = await launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
});

async function open(page) {
  const started = Date.now();
  await page.goto(`${origin}/index.html`);
  await until(page, 'the first frame', () => window.quillon.firstFrameMs !== null || window.quillon.failed, null, 10000);
  const failed = await page.evaluate(() => window.quillon.failed);
  assert.equal(failed, null);
  return { first_frame_ms: await page.evaluate(() => window.quillon.firstFrameMs), waited_ms: Date.now() - started };
}

// A screenshot that shows a picture: many colours across the canvas.
async function shot(page, name) {
  await page.screenshot({ path: path.join(shots, `${name}.png`) });
  const colours = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const seen = new Set();
    const step = Math.max(1, Math.floor(data.length / 4 / 5000)) * 4;
    for (let i = 0; i < data.length; i += step) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return seen.size;
  });
  assert.ok(colours > 30, `${name}: only ${colours} colours drawn`);
}

function texts_at(trace, object_path) {
  return trace.filter((l) => l.type === 'text' && l.path === object_path).map((l) => l.text);
}

const level_line = 'Canvas/menu/levelBar/chapterText';

test('a player wins the first level in the page and finds the progress kept after a reload', async () => {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 2,
    hasTouch: true,
    isMobile: true,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));

  const opened = await open(page);
  console.log(`first frame ${opened.first_frame_ms.toFixed(0)} ms after navigation (page load waited ${opened.waited_ms} ms)`);
  await page.waitForTimeout(2500);
  await shot(page, 'start');
  assert.equal((await page.evaluate(() => window.quillon.state())).scene, 'start');
  // The page may not make sound before a tap: the music waits for it.
  const silent = await page.evaluate(() => window.quillon.audio());
  assert.notEqual(silent.context, 'running');
  assert.equal(silent.music, false);

  await tap_into(page, 'Canvas/start screen/btnStart', 'Main');
  await page.waitForTimeout(1000);
  await shot(page, 'menu');
  const menu_audio = await page.evaluate(() => window.quillon.audio());
  assert.equal(menu_audio.music, true, `the menu's music plays: ${JSON.stringify(menu_audio)}`);
  const menu_trace = await page.evaluate(() => window.quillon.trace());
  assert.deepEqual(texts_at(menu_trace, level_line).slice(-1), [`关卡 1 / ${levels}`]);

  await tap_into(page, 'Canvas/menu/btnStart', 'map_0_0');
  await page.waitForTimeout(1000);
  await shot(page, 'level');
  for (const checkpoint of first_level.tips) {
    const before_tap = await settle(page);
    assert.equal(before_tap, 'idle', `the level did not wait for a tap on ${checkpoint}`);
    await tap(page, `map/${checkpoint}`);
    await page.waitForTimeout(1500);
  }
  await until(page, 'the won screen', () =>
    window.quillon.trace().some((l) => l.type === 'screen' && l.name === 'success' && l.shown));
  assert.equal((await page.evaluate(() => window.quillon.state())).level, 'won');
  await page.waitForTimeout(1000);
  const trace = await page.evaluate(() => window.quillon.trace());
  const sounds = trace.filter((l) => l.type === 'sound').map((l) => l.name);
  assert.ok(sounds.includes('关卡胜利2'), `the win was heard: ${sounds}`);
  const saved = trace.filter((l) => l.type === 'save' && l.key === 'PlayerData');
  assert.ok(saved.length > 0, 'the record was saved');
  assert.equal(saved.slice(-1)[0].value.default_chapter_level, 1);
  await shot(page, 'won');
  const heard = await page.evaluate(() => window.quillon.audio());
  assert.equal(heard.context, 'running', 'the first tap let the page make sound');
  assert.ok(heard.clips.includes('关卡胜利2'), `the win sound went to Web Audio: ${heard.clips}`);

  await page.reload();
  await open(page);
  const record = await until(page, 'the record', () => window.quillon.state() && window.quillon.state().record);
  assert.equal(record.default_chapter_level, 1, 'the progress survived the reload');
  assert.equal(record.default_chapter_msg[0].passed, true);
  const stored = await page.evaluate(() => window.localStorage.getItem('quillon/PlayerData'));
  assert.deepEqual(JSON.parse(stored), record, 'the record is one localStorage entry of the JSON text');
  await page.waitForTimeout(2500);
  await tap_into(page, 'Canvas/start screen/btnStart', 'Main');
  await page.waitForTimeout(1000);
  const after_reload = await page.evaluate(() => window.quillon.trace());
  assert.deepEqual(texts_at(after_reload, level_line).slice(-1), [`关卡 2 / ${levels}`]);
  assert.deepEqual(errors, []);
  await context.close();
});

test('on a wide screen the game is letterboxed and takes the mouse', async () => {
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await open(page);
  await page.waitForTimeout(2500);
  const bars = await page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const g = canvas.getContext('2d');
    const at = (x, y) => Array.from(g.getImageData(x, y, 1, 1).data.slice(0, 3));
    return { size: [canvas.width, canvas.height], left: at(5, 360), right: at(canvas.width - 5, 360), middle: at(640, 360) };
  });
  assert.deepEqual(bars.size, [1280, 720]);
  assert.deepEqual(bars.left, [0, 0, 0], 'a bar left of the game');
  assert.deepEqual(bars.right, [0, 0, 0], 'a bar right of the game');
  assert.notDeepEqual(bars.middle, [0, 0, 0], 'the game in the middle');
  for (let attempt = 0; attempt < 20; ++attempt) {
    if ((await page.evaluate(() => window.quillon.state().scene)) === 'Main') break;
    const at = await page.evaluate(() => window.quillon.screenPoint('Canvas/start screen/btnStart'));
    // The game's screen is 720 px high here: the button is inside the middle 405 px.
    assert.ok(at.x > 437 && at.x < 843, `the start button at ${at.x} lies in the game's column`);
    await page.mouse.click(at.x, at.y);
    await page.waitForTimeout(500);
  }
  assert.equal(await page.evaluate(() => window.quillon.state().scene), 'Main');
  await context.close();
});

// A phone of three device pixels to the CSS pixel, played by touch alone.
async function open_phone() {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 3,
    hasTouch: true,
    isMobile: true,
  });
  const page = await context.newPage();
  await open(page);
  return { context, page };
}

test('on a dense phone one touch on the start button reaches the menu', async () => {
  const { context, page } = await open_phone();
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height];
  });
  assert.deepEqual(canvas, [390 * 3, 844 * 3], 'the canvas is drawn at the device pixels');
  // The title's intro and the button's entrance play first.
  await page.waitForTimeout(2500);
  const at = await page.evaluate(() => window.quillon.screenPoint('Canvas/start screen/btnStart'));
  assert.ok(at, 'the start button is shown');
  assert.ok(at.x > 0 && at.x < 390 && at.y > 0 && at.y < 844, `the start button at ${JSON.stringify(at)} is on the screen`);
  // A single touch at its centre: the button is what lies on top there.
  await page.touchscreen.tap(at.x, at.y);
  await until(page, 'the menu after one touch', () => window.quillon.state().scene === 'Main', null, 5000);
  await shot(page, 'phone-menu');
  await context.close();
});

test(
  "on a dense phone level 1's tutorial hand lies over the checkpoint its first step wants",
  async () => {
    const { context, page } = await open_phone();
    await page.waitForTimeout(2500);
    await tap_into(page, 'Canvas/start screen/btnStart', 'Main');
    await page.waitForTimeout(1000);
    await tap_into(page, 'Canvas/menu/btnStart', 'map_0_0');
    assert.equal(await settle(page), 'idle');
    const wanted = first_level.tips[0];
    const point = (p) => page.evaluate((q) => window.quillon.screenPoint(q), p);
    const hand = await point('guide/hint/slide/upright/hand');
    const target = await point(`map/${wanted}`);
    const start = await point(`map/${first_level.hero.start}`);
    assert.ok(hand && target && start, 'the hand and the checkpoints are shown');
    // Within one map unit of the checkpoint, measured by the map's own spacing.
    const at = (name) => first_level.checkpoints.find((c) => c.name === name).at;
    const units = Math.hypot(at(wanted)[0] - at(first_level.hero.start)[0], at(wanted)[1] - at(first_level.hero.start)[1]);
    const css_per_unit = Math.hypot(target.x - start.x, target.y - start.y) / units;
    const off = Math.hypot(hand.x - target.x, hand.y - target.y);
    assert.ok(off <= css_per_unit, `the hand ${JSON.stringify(hand)} is ${off.toFixed(0)} CSS px from ${wanted} ${JSON.stringify(target)}`);
    await shot(page, 'phone-tutorial');
    await context.close();
  },
);
