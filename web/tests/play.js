// What the browser tests share: Debian's Chromium through playwright-core,
// and a player's moves on the page (real touches at the shown objects, as
// window.quillon.screenPoint places them).
const { before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { chromium } = require('playwright-core');
const { serve } = require('./static_server.js');

function launch() {
  const args = [];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
}

// Polls `check` in the page until it returns something truthy.
async function until(page, what, check, arg, timeout = 30000) {
  try {
    const handle = await page.waitForFunction(check, arg, { timeout, polling: 100 });
    return handle.jsonValue();
  } catch (e) {
    const state = await page.evaluate(() => window.quillon.state()).catch(() => null);
    throw new Error(`${what} did not happen in ${timeout / 1000} s; state ${JSON.stringify(state)}`);
  }
}

// A touch on the shown object at `object_path`, where the page draws it.
async function tap(page, object_path) {
  const at = await page.evaluate((p) => window.quillon.screenPoint(p), object_path);
  assert.ok(at, `"${object_path}" is not shown`);
  await page.touchscreen.tap(at.x, at.y);
}

// Taps a button until the scene it leads to is loaded: buttons take taps
// only once their entrance has played.
async function tap_into(page, button, scene) {
  for (let attempt = 0; attempt < 20; ++attempt) {
    if ((await page.evaluate(() => window.quillon.state().scene)) === scene) return;
    if (await page.evaluate((p) => window.quillon.screenPoint(p) !== null, button)) await tap(page, button);
    await page.waitForTimeout(500);
  }
  assert.equal(await page.evaluate(() => window.quillon.state().scene), scene, `${button} did not lead to ${scene}`);
}

// The level waits for the player and has for a second (the runner's idle).
async function settle(page) {
  let quiet = 0;
  for (let i = 0; i < 600 && quiet < 10; ++i) {
    const state = await page.evaluate(() => window.quillon.state());
    if (state.level === 'won' || state.level === 'failed') return state.level;
    quiet = state.level === 'idle' ? quiet + 1 : 0;
    await page.waitForTimeout(100);
  }
  return (await page.evaluate(() => window.quillon.state())).level;
}

// The built page served and a browser launched before a file's tests, both
// closed after them: `site.server.url`, `site.browser`.
function page_under_test(page_folder, shots) {
  const site = { server: null, browser: null };
  before(async () => {
    assert.ok(fs.existsSync(path.join(page_folder, 'index.html')), `no page in ${page_folder}: run make web`);
    fs.mkdirSync(shots, { recursive: true });
    site.server = await serve(page_folder);
    site.browser = await launch();
  });
  after(async () => {
    if (site.browser) await site.browser.close();
    if (site.server) await site.server.close();
  });
  return site;
}

module.exports = { launch, until, tap, tap_into, settle, page_under_test };
