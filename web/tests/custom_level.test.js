// A level carried in the page's link (#level=) is played as a custom level:
// checked, won by touches, and the player's saved record in localStorage is
// left exactly as it was, through the won screen and back to the menu.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { root, serve_page, until, level_fragment, settle, tap, tap_into } = require('./support/page_server');

const fixture = (name) => fs.readFileSync(path.join(root, 'tests', 'data', 'custom', name), 'utf8');
let site;

before(async () => {
  site = await serve_page();
});

after(async () => {
  if (site) await site.close();
});

async function phone() {
  const context = await site.browser.newContext({
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  return context;
}

test('a level in the link is won by touches and leaves the saved record as it was', async () => {
  const context = await phone();
  // A record with progress of its own, kept by an earlier visit.
  const first = await context.newPage();
  await first.goto(`${site.origin}/index.html`);
  await until(first, 'the first record', () => localStorage.getItem('quillon/PlayerData'));
  await first.evaluate(() => {
    const record = JSON.parse(localStorage.getItem('quillon/PlayerData'));
    record.coin = 77;
    record.default_chapter_level = 2;
    record.default_chapter_msg[1].locked = false;
    record.default_chapter_msg[0].passed = true;
    record.default_chapter_msg[2].locked = false;
    record.default_chapter_msg[1].passed = true;
    localStorage.setItem('quillon/PlayerData', JSON.stringify(record));
  });
  const kept = await first.evaluate(() => localStorage.getItem('quillon/PlayerData'));
  await first.close();

  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(`${site.origin}/index.html${level_fragment(fixture('two_guards.json'))}`);
  await until(page, 'the custom level', () => window.quillon.ready && window.quillon.state().scene === 'custom_level');
  assert.equal(await settle(page), 'idle');
  // Its season's pictures came with it: the painter never had to wait for one.
  assert.deepEqual(await page.evaluate(() => (Module.quillonContent ? Module.quillonContent.missed : [])), []);
  await tap(page, 'map/scout');
  assert.equal(await settle(page), 'idle');
  await tap(page, 'map/keep');
  assert.equal(await settle(page), 'won');
  const trace = await page.evaluate(() => window.quillon.trace());
  assert.ok(trace.some((l) => l.type === 'text' && l.path === 'Canvas/hud/title' && l.text === '自制关卡'),
    JSON.stringify(trace.filter((l) => l.type === 'text' && l.path === 'Canvas/hud/title')));
  assert.deepEqual(trace.filter((l) => l.type === 'save'), [], 'nothing saved while the custom level is up');
  assert.equal(await page.evaluate(() => window.quillon.screenPoint('Canvas/success/panel/next')), null, 'no next level');
  await page.waitForTimeout(1500);
  await tap_into(page, 'Canvas/success/panel/main', 'Main');
  assert.equal(await page.evaluate(() => localStorage.getItem('quillon/PlayerData')), kept);
  await page.waitForTimeout(500);
  const menu = await page.evaluate(() => window.quillon.trace());
  assert.ok(menu.some((l) => l.type === 'text' && /关卡 3/.test(l.text)), 'the menu offers the campaign level it did before');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a level in the link that the checker refuses stops the page with its message', async () => {
  const context = await phone();
  const page = await context.newPage();
  await page.goto(`${site.origin}/index.html${level_fragment(fixture('road_to_nowhere.json'))}`);
  const failed = await until(page, 'the refusal', () => window.quillon.failed);
  assert.match(failed, /the level in the link: roads\[0\]\.to: no checkpoint named "cliff"/);
  await context.close();
});

test('a level in the link offers to be opened in the editor, which takes it', async () => {
  const context = await phone();
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  const text = fixture('two_guards.json');
  await page.goto(`${site.origin}/index.html${level_fragment(text)}`);
  await until(page, 'the custom level', () => window.quillon.ready && window.quillon.state().scene === 'custom_level');
  const offer = page.locator('#editor-offer');
  await offer.waitFor({ state: 'visible' });
  assert.equal(await offer.textContent(), '在关卡编辑器里打开');
  // Below the map and clear of every button the level shows.
  const box = await offer.boundingBox();
  assert.ok(box.y + box.height <= 844, JSON.stringify(box));
  for (const button of ['Canvas/hud/restart', 'Canvas/hud/home', 'Canvas/hud/tip', 'Canvas/hud/skip', 'map/scout', 'map/keep']) {
    const at = await page.evaluate((p) => window.quillon.screenPoint(p), button);
    if (at) assert.ok(at.y < box.y, `${button} at ${JSON.stringify(at)} is under the offer ${JSON.stringify(box)}`);
  }
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForURL(/editor\.html/);
  await until(page, 'the level in the editor', () => window.editor && window.editor.analysis());
  const level = await page.evaluate(() => window.editor.level());
  assert.deepEqual(level.checkpoints.map((c) => c.name), JSON.parse(text).checkpoints.map((c) => c.name));
  assert.equal((await page.evaluate(() => window.editor.analysis())).accepted, true);
  assert.doesNotMatch(page.url(), /#level=/, 'a reload keeps the edits, not the link');
  assert.deepEqual(errors, []);
  await context.close();
});
