// The page on a phone's whole screen: the world fills a 390 x 844 phone to
// its corners on the start screen, the menu and a level of each mode, while
// every button keeps to the 9:16 frame inside the screen's safe insets; a
// phone turned on its side shows the hint to turn it back and the game rests
// (its clock stands, its sound is suspended) until it is upright again; a
// hidden page rests the same way and goes on where it was.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { page_under_test, until, tap, tap_into } = require('./play');

const root = path.resolve(__dirname, '..', '..');
const page_folder = process.env.QUILLON_WEB_PAGE || path.join(root, 'build', 'web');
const shots = path.join(root, 'build', 'web-test');

// The phone: 390 x 844 CSS pixels; a notch and a home bar simulated through
// the page's CSS override of its safe-area insets (docs/web.md).
const phone = { width: 390, height: 844 };
const insets = { top: 47, right: 0, bottom: 34, left: 0 };

const site = page_under_test(page_folder, shots);

// A phone page with its console watched: every console error fails the test.
async function phone_page() {
  const context = await site.browser.newContext({ viewport: phone, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  // (A page without an icon of its own is asked for /favicon.ico by the browser.)
  page.on('console', (m) => {
    if (m.type() === 'error' && !/\/favicon\.ico$/.test(m.location().url || '')) errors.push(m.text());
  });
  return { context, page, errors };
}

async function open(page, { with_insets = true } = {}) {
  await page.goto(`${site.server.url}/index.html`);
  await until(page, 'the first frame', () => window.quillon.firstFrameMs !== null || window.quillon.failed, null, 10000);
  assert.equal(await page.evaluate(() => window.quillon.failed), null);
  if (with_insets) {
    await page.evaluate((i) => {
      for (const side of Object.keys(i)) document.documentElement.style.setProperty(`--quillon-safe-${side}`, `${i[side]}px`);
    }, insets);
    await until(page, 'the insets taken', (top) => Math.abs(window.quillon.layout().insets.top - top) < 0.5, insets.top);
  }
}

// The canvas's pixels around its four corners (3 x 3 each, the brightest).
async function corners(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const g = canvas.getContext('2d');
    const at = (x, y) => {
      const d = g.getImageData(x, y, 3, 3).data;
      let best = [0, 0, 0];
      for (let i = 0; i < d.length; i += 4) if (d[i] + d[i + 1] + d[i + 2] > best[0] + best[1] + best[2]) best = [d[i], d[i + 1], d[i + 2]];
      return best;
    };
    const w = canvas.width - 3, h = canvas.height - 3;
    return { 'top left': at(0, 0), 'top right': at(w, 0), 'bottom left': at(0, h), 'bottom right': at(w, h) };
  });
}

// The world drawn to every corner: none is the black of the bars.
async function fills_screen(page, name) {
  await page.screenshot({ path: path.join(shots, `phone-${name}.png`) });
  for (const [corner, [r, g, b]] of Object.entries(await corners(page))) {
    assert.ok(r + g + b > 90, `${name}: the ${corner} corner is ${r},${g},${b}, a bar's black`);
  }
}

// The 9:16 frame inside the safe area, worked out here from the phone and
// its insets, and every shown button inside it.
async function buttons_in_frame(page, name, expect_buttons) {
  const safe = { top: insets.top, bottom: phone.height - insets.bottom, left: insets.left, right: phone.width - insets.right };
  const width = Math.min(safe.right - safe.left, ((safe.bottom - safe.top) * 9) / 16);
  const height = (width * 16) / 9;
  const frame = { left: (safe.left + safe.right - width) / 2, right: (safe.left + safe.right + width) / 2,
                  top: (safe.top + safe.bottom - height) / 2, bottom: (safe.top + safe.bottom + height) / 2 };
  const layout = await page.evaluate(() => window.quillon.layout());
  assert.ok(Math.abs(layout.frame.y - frame.top) < 1 && Math.abs(layout.frame.height - height) < 1,
    `${name}: the frame ${JSON.stringify(layout.frame)}, expected ${JSON.stringify(frame)}`);
  const paths = layout.buttons.map((b) => b.path);
  for (const wanted of expect_buttons) assert.ok(paths.includes(wanted), `${name}: ${wanted} is shown (${paths})`);
  const slack = 1;
  for (const b of layout.buttons) {
    // A full-screen layer (a guide's cover) covers the whole screen by design.
    if (b.x <= layout.frame.x + 1 && b.y <= layout.frame.y + 1 && b.x + b.width >= layout.frame.x + layout.frame.width - 1 &&
        b.y + b.height >= layout.frame.y + layout.frame.height - 1)
      continue;
    const where = `${name}: ${b.path} at ${Math.round(b.x)},${Math.round(b.y)} ${Math.round(b.width)} x ${Math.round(b.height)}`;
    assert.ok(b.x >= frame.left - slack && b.x + b.width <= frame.right + slack, `${where} leaves the frame sideways`);
    assert.ok(b.y >= frame.top - slack && b.y + b.height <= frame.bottom + slack, `${where} leaves the frame`);
    assert.ok(b.y >= safe.top && b.y + b.height <= safe.bottom, `${where} reaches into the safe insets`);
  }
  return layout;
}

// The start screen's and the menu's buttons once their entrance has played.
async function settled_buttons(page, name, expect_buttons) {
  let last;
  for (let i = 0; i < 20; ++i) {
    try {
      return await buttons_in_frame(page, name, expect_buttons);
    } catch (e) {
      last = e;
      await page.waitForTimeout(250);
    }
  }
  throw last;
}

test('the world fills a tall phone to its corners and the buttons keep to the safe 9:16 frame', async () => {
  const { context, page, errors } = await phone_page();
  await open(page);
  await page.waitForTimeout(2500);
  assert.equal((await page.evaluate(() => window.quillon.state())).scene, 'start');
  await fills_screen(page, 'start');
  await settled_buttons(page, 'the start screen', ['Canvas/start screen/btnStart']);

  await tap_into(page, 'Canvas/start screen/btnStart', 'Main');
  await page.waitForTimeout(1500);
  await fills_screen(page, 'menu');
  const menu = await settled_buttons(page, 'the menu', ['Canvas/menu/btnStart', 'Canvas/menu/buttons/btnSet']);
  assert.ok(menu.buttons.length >= 6, `the menu shows its buttons: ${menu.buttons.map((b) => b.path)}`);

  await tap_into(page, 'Canvas/menu/btnStart', 'map_0_0');
  await page.waitForTimeout(1500);
  await fills_screen(page, 'level');
  const state = await page.evaluate(() => window.quillon.state());
  assert.notEqual(state.level, null);

  // A player past the first ten levels may play the line mode: the record
  // says so, and the menu's start leads to the line mode's first level.
  const record = Object.assign({}, state.record, { default_chapter_level: 10, chapter_type: 1, guide_line_mode: true });
  await page.evaluate((r) => window.localStorage.setItem('quillon/PlayerData', JSON.stringify(r)), record);
  await open(page);
  await tap_into(page, 'Canvas/start screen/btnStart', 'Main');
  await tap_into(page, 'Canvas/menu/btnStart', 'map_1_0');
  await page.waitForTimeout(1500);
  await fills_screen(page, 'line-level');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a desktop window too short for the 9:16 frame asks to grow and rests until it has', async () => {
  const context = await site.browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  await open(page, { with_insets: false });
  const hint = page.locator('#quillon-turn');
  assert.equal(await hint.isVisible(), false, 'a wide desktop page plays on');
  await page.setViewportSize({ width: 1280, height: 300 });
  await until(page, 'the rest', () => window.quillon.state().resting);
  assert.match(await hint.innerText(), /窗口太矮了/);
  await page.setViewportSize({ width: 1280, height: 720 });
  await until(page, 'the game back', () => !window.quillon.state().resting);
  assert.equal(await hint.isVisible(), false);
  await context.close();
});

// The game clock over `ms` of real time.
async function clock_over(page, ms) {
  const before = (await page.evaluate(() => window.quillon.state())).clock;
  await page.waitForTimeout(ms);
  return (await page.evaluate(() => window.quillon.state())).clock - before;
}

// On the menu with the sound started by the first tap.
async function menu_with_sound(page) {
  await open(page, { with_insets: false });
  await tap_into(page, 'Canvas/start screen/btnStart', 'Main');
  await until(page, 'the menu music', () => window.quillon.audio().music && window.quillon.audio().context === 'running');
  assert.ok((await clock_over(page, 500)) > 0.2, 'the clock runs on the menu');
}

test('a phone turned on its side shows the hint and rests until it is upright again', async () => {
  const { context, page, errors } = await phone_page();
  await menu_with_sound(page);
  const hint = page.locator('#quillon-turn');
  assert.equal(await hint.isVisible(), false, 'no hint on an upright phone');

  await page.setViewportSize({ width: phone.height, height: phone.width });
  await until(page, 'the rest', () => window.quillon.state().resting);
  assert.equal(await hint.isVisible(), true, 'the hint to turn the phone shows');
  const words = await hint.innerText();
  assert.match(words, /请把手机竖过来/);
  assert.doesNotMatch(words, /窗口/, 'a phone is asked to turn, not a window to grow');
  await page.screenshot({ path: path.join(shots, 'phone-turned.png') });
  await until(page, 'the sound suspended', () => window.quillon.audio().context === 'suspended');
  assert.equal(await clock_over(page, 800), 0, 'the game clock stands');

  await page.setViewportSize(phone);
  await until(page, 'the sound back', () => window.quillon.audio().context === 'running');
  assert.equal(await hint.isVisible(), false);
  const went_on = await clock_over(page, 800);
  assert.ok(went_on > 0.3 && went_on < 1.2, `the clock goes on from where it stood: ${went_on} s in 0.8 s`);
  assert.equal((await page.evaluate(() => window.quillon.state())).scene, 'Main');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a hidden page rests, its sound suspended, and goes on where it was without a jump', async () => {
  const { context, page, errors } = await phone_page();
  await menu_with_sound(page);
  // The page told it is hidden, through its own visibilitychange handler;
  // and, as a hidden tab, given no frames once `hold` is set (the page's
  // requestAnimationFrame keeps its callbacks until it is shown).
  await page.evaluate(() => {
    const real = window.requestAnimationFrame.bind(window);
    let held = [];
    window.quillonTest = { hold: false, release() { const h = held; held = []; for (const f of h) real(f); } };
    window.requestAnimationFrame = (f) => (window.quillonTest.hold ? (held.push(f), 0) : real(f));
  });
  const hide = (hidden) =>
    page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
  await hide(true);
  await until(page, 'the sound suspended', () => window.quillon.audio().context === 'suspended');
  const state = await page.evaluate(() => window.quillon.state());
  assert.equal(state.resting, true);
  assert.equal(await clock_over(page, 1000), 0, 'the game clock stands while the page is hidden, frames or not');
  await page.evaluate(() => { window.quillonTest.hold = true; });
  await page.waitForTimeout(1500);

  // Shown again: the first frame counts one frame's time, not the 1.5 s away.
  const steps = await page.evaluate(
    () =>
      new Promise((resolve) => {
        Object.defineProperty(document, 'hidden', { configurable: true, get: () => false });
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => 'visible' });
        document.dispatchEvent(new Event('visibilitychange'));
        window.quillonTest.hold = false;
        const clocks = [window.quillon.state().clock];
        const sample = () => {
          clocks.push(window.quillon.state().clock);
          if (clocks.length > 10) resolve(clocks.slice(1).map((c, i) => c - clocks[i]));
          else window.requestAnimationFrame(sample);
        };
        // The game's held frame first, then the sampling one, in the same tick.
        window.quillonTest.release();
        window.requestAnimationFrame(sample);
      }),
  );
  assert.ok(steps[0] > 0 && steps[0] < 0.03, `the first frame after the rest played ${steps[0]} s`);
  assert.ok(steps.every((s) => s >= 0 && s <= 0.1 + 1e-6), `frame steps ${steps}`);
  await until(page, 'the sound back', () => window.quillon.audio().context === 'running');
  assert.ok((await clock_over(page, 500)) > 0.2, 'the clock goes on');
  assert.equal((await page.evaluate(() => window.quillon.audio())).music, true, 'the music goes on');
  assert.deepEqual(errors, []);
  await context.close();
});
