// What the editor's and the custom level's browser tests share: build/web
// served on a free localhost port, Debian's Chromium, and the page's test
// API polled until something happens.
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const zlib = require('node:zlib');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '..', '..', '..');
const page_folder = process.env.QUILLON_WEB_PAGE || path.join(root, 'build', 'web');
const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.json': 'application/json', '.css': 'text/css', '.svg': 'image/svg+xml',
};

// Starts the server and the browser: { origin, browser, close() }.
async function serve_page() {
  assert.ok(fs.existsSync(path.join(page_folder, 'index.html')), `no page in ${page_folder}: run make web`);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(page_folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(page_folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const args = [];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args });
  return {
    origin: `http://127.0.0.1:${server.address().port}`,
    browser,
    async close() {
      await browser.close();
      server.close();
    },
  };
}

// Polls `check` in the page until it returns something truthy, and gives that.
async function until(page, what, check, arg, timeout = 30000) {
  try {
    const handle = await page.waitForFunction(check, arg, { timeout, polling: 100 });
    return handle.jsonValue();
  } catch (e) {
    const state = await page.evaluate(() => window.quillon && window.quillon.state()).catch(() => null);
    throw new Error(`${what} did not happen in ${timeout / 1000} s; state ${JSON.stringify(state)}`);
  }
}

// The fragment that carries a level file's text: deflate-raw, base64url.
function level_fragment(text) {
  return '#level=' + zlib.deflateRawSync(Buffer.from(text, 'utf8')).toString('base64url');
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

// A touch (or a click) on the shown object at `object_path`, where the page draws it.
async function tap(page, object_path, { mouse = false } = {}) {
  const at = await page.evaluate((p) => window.quillon.screenPoint(p), object_path);
  assert.ok(at, `"${object_path}" is not shown`);
  if (mouse) {
    await page.mouse.click(at.x, at.y);
  } else {
    await page.touchscreen.tap(at.x, at.y);
  }
}

// Taps a button until the scene it leads to is loaded: buttons take taps
// only once their entrance has played.
async function tap_into(page, button, scene, options) {
  for (let attempt = 0; attempt < 20; ++attempt) {
    if ((await page.evaluate(() => window.quillon.state().scene)) === scene) return;
    if (await page.evaluate((p) => window.quillon.screenPoint(p) !== null, button)) await tap(page, button, options);
    await page.waitForTimeout(500);
  }
  assert.equal(await page.evaluate(() => window.quillon.state().scene), scene, `${button} did not lead to ${scene}`);
}

module.exports = { root, page_folder, serve_page, until, level_fragment, settle, tap, tap_into };
