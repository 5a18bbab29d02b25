// The page on a slow phone network: its own loading screen with a growing
// bar before the program arrives, the start screen within the byte and time
// budgets, level 1's pack fetched when the level is wanted and the level won
// by touch, and a file that fails to download shown with a retry that
// recovers. Served as deployed (web/tests/static_server.js: compressed
// copies, caching), first visits with the cache off.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { page_under_test, until, tap } = require('./play.js');
const { timing_goal } = require('./timing_goal.js');

const root = path.resolve(__dirname, '..', '..');
const page_folder = process.env.QUILLON_WEB_PAGE || path.join(root, 'build', 'web');
const shots = path.join(root, 'build', 'web-test');
const first_level = JSON.parse(fs.readFileSync(path.join(root, 'content', 'levels', 'map_0_0.json'), 'utf8'));

// A slow phone network: 1.6 Mbit/s down, 150 ms round trip.
const SLOW = { offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8 };
const KB = 1024;

const site = page_under_test(page_folder, shots);

// `offline_copy: false` keeps the service worker out: a file routed to fail
// would otherwise come from the copy it keeps.
async function phone({ offline_copy = true } = {}) {
  const context = await site.browser.newContext({
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: 2,
    hasTouch: true,
    isMobile: true,
    serviceWorkers: offline_copy ? 'allow' : 'block',
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });
  return { context, page, errors };
}

// The bytes the page has received over the wire (headers and compressed
// bodies), request by request, through the DevTools protocol; the cache off.
async function network(page, conditions) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (conditions) await cdp.send('Network.emulateNetworkConditions', conditions);
  const requests = new Map();
  const missing = [];
  cdp.on('Network.responseReceived', (e) => { if (e.response.status >= 400) missing.push(e.response.url); });
  cdp.on('Network.requestWillBeSent', (e) => requests.set(e.requestId, { url: e.request.url, bytes: 0, done: false }));
  cdp.on('Network.dataReceived', (e) => {
    const r = requests.get(e.requestId);
    if (r && !r.done) r.bytes += e.encodedDataLength;
  });
  cdp.on('Network.loadingFinished', (e) => {
    const r = requests.get(e.requestId);
    if (r) Object.assign(r, { bytes: e.encodedDataLength, done: true });
  });
  return {
    // Finished requests count whole; those still coming, what has come.
    bytes: () => Array.from(requests.values()).reduce((sum, r) => sum + r.bytes, 0),
    urls: () => Array.from(requests.values()).map((r) => r.url),
    // What the server did not have (the browser's own favicon.ico aside:
    // the page names no icon of its own).
    missing: () => missing.filter((url) => !url.endsWith('/favicon.ico')),
  };
}

const state = (page) => page.evaluate(() => window.quillon.state());

// Taps `button` until the game goes for `scene` (loads it, or waits for its
// content); returns the bytes received before the tap that took.
async function tap_towards(page, net, button, scene, timeout = 30000) {
  const end = Date.now() + timeout;
  while (Date.now() < end) {
    const before_tap = net.bytes();
    if (await page.evaluate((p) => window.quillon.screenPoint(p) !== null, button)) await tap(page, button);
    await page.waitForTimeout(60);
    const s = await state(page);
    if (s.scene === scene || s.waiting === scene) return before_tap;
    await page.waitForTimeout(100);
  }
  assert.fail(`${button} did not lead to ${scene}`);
}

async function loading_screen(page) {
  return page.evaluate(() => {
    const screen = document.getElementById('loading');
    const shown = screen && getComputedStyle(screen).opacity !== '0' && !screen.classList.contains('gone');
    const bar = document.getElementById('loading-bar');
    return {
      shown,
      failed: screen ? screen.classList.contains('failed') : false,
      text: screen ? screen.innerText : '',
      bar: bar ? bar.getBoundingClientRect().width : 0,
    };
  });
}

// Every content file the game opens or looks up that is not in the file
// system (its pack not there yet), and every picture the painter had to
// wait for: a scene must never start before its content.
async function watch_content(page) {
  await page.addInitScript(() => {
    window.quillonAbsent = [];
    const hook = setInterval(() => {
      const FS = window.Module && window.Module.FS;
      if (!FS) return;
      clearInterval(hook);
      for (const name of ['open', 'stat']) {
        const original = FS[name];
        FS[name] = function (file) {
          try {
            return original.apply(this, arguments);
          } catch (e) {
            if (String(file).startsWith('/content/')) window.quillonAbsent.push(String(file));
            throw e;
          }
        };
      }
    }, 1);
  });
  return () => page.evaluate(() => window.quillonAbsent.concat(window.Module.quillonContent.missed.map((s) => 'picture ' + s)));
}

// Console errors but the "Failed to load resource" of a 404, which
// network().missing() checks by address.
const not_a_404 = (errors) => errors.filter((e) => !/Failed to load resource: .*404/.test(e));

// The level's tip checkpoints, each once the level waits for the player.
async function win_first_level(page) {
  for (const checkpoint of first_level.tips) {
    await until(page, `the level waiting before ${checkpoint}`, () => window.quillon.state().level === 'idle');
    await page.waitForTimeout(800);
    await tap(page, `map/${checkpoint}`);
    await page.waitForTimeout(1200);
  }
  await until(page, 'the won screen', () => window.quillon.state().level === 'won');
}

test('on a slow phone network the loading screen shows, the start screen and level 1 come within budget, and the level is won', async () => {
  const { context, page, errors } = await phone();
  const net = await network(page, SLOW);
  const absent = await watch_content(page);
  // The loading screen as the page shows it, sampled in the page every 50 ms
  // until the first frame (a busy machine cannot slow the sampling down to
  // a few looks).
  await page.addInitScript(() => {
    window.loadingSeen = [];
    const look = setInterval(() => {
      const screen = document.getElementById('loading');
      if (window.quillon && window.quillon.firstFrameMs !== null) clearInterval(look);
      if (!screen || screen.classList.contains('gone')) return;
      window.loadingSeen.push({ text: screen.innerText, bar: document.getElementById('loading-bar').getBoundingClientRect().width });
    }, 50);
  });
  await page.goto(site.server.url, { waitUntil: 'commit' });

  // The page's own screen, before the program: the game's name, Chinese
  // words, a bar that grows, and no byte counts.
  let screenshot = false;
  for (let look = 0; (await page.evaluate(() => window.quillon && window.quillon.firstFrameMs)) == null; ++look) {
    const seen = await loading_screen(page).catch(() => null);
    if (!screenshot && seen && seen.shown && seen.bar > 0) {
      await page.screenshot({ path: path.join(shots, 'loading.png') });
      screenshot = true;
    }
    assert.ok(look < 400, 'the first frame came within 40 s');
    await page.waitForTimeout(100);
  }
  const seen = await page.evaluate(() => window.loadingSeen);
  for (const { text } of seen) {
    assert.match(text, /千力小骑士/);
    assert.match(text, /正在加载/);
    assert.doesNotMatch(text, /[0-9]+\s*\/\s*[0-9]+|bytes|Downloading/i);
  }
  const widths = seen.map((s) => s.bar);
  const first_frame = await page.evaluate(() => window.quillon.firstFrameMs);
  const bytes_first_frame = net.bytes();
  console.log(`throttled first frame: ${first_frame.toFixed(0)} ms`);
  console.log(`bytes before the first frame: ${bytes_first_frame}`);
  assert.ok(widths.length >= 5, `the loading screen was seen ${widths.length} times`);
  const growth = widths.filter((w, i) => i > 0 && w > widths[i - 1]).length;
  assert.ok(growth >= 3, `the bar grew: ${widths.map((w) => w.toFixed(0)).join(' ')}`);
  assert.ok(screenshot, 'a screenshot of the loading screen');
  timing_goal(first_frame, 3000, "the start screen's first frame on the slow link");

  // Interactive: a tap on the start button reaches it (its entrance played).
  const interactive = await until(page, 'the start button taking taps', () =>
    window.quillon.answers('Canvas/start screen/btnStart') && performance.now());
  const bytes_start = net.bytes();
  console.log(`start screen interactive: ${interactive.toFixed(0)} ms`);
  console.log(`bytes before start screen: ${bytes_start}`);
  assert.ok(bytes_start <= 350 * KB, `${bytes_start} bytes before the start screen took taps`);
  await tap_towards(page, net, 'Canvas/start screen/btnStart', 'Main');

  await until(page, 'the menu', () => window.quillon.state().scene === 'Main');
  // The menu fetches the next level ahead; the tap then waits for what is
  // left of it, if anything.
  await page.waitForTimeout(1200);
  await tap_towards(page, net, 'Canvas/menu/btnStart', 'map_0_0');
  await until(page, 'level 1 waiting for the player', () => {
    const s = window.quillon.state();
    return s.scene === 'map_0_0' && s.level === 'idle';
  });
  const bytes_level = net.bytes();
  console.log(`bytes before level 1: ${bytes_level}`);
  assert.ok(bytes_level <= 450 * KB, `${bytes_level} bytes before level 1 could be played`);
  const urls = net.urls();
  assert.ok(urls.some((u) => /map_0_0(\.[0-9a-f]{10})?\.pack$/.test(u)), 'level 1 came in a pack of its own');
  assert.ok(!urls.some((u) => /quillon\.data/.test(u)), 'no whole-content download');
  await page.screenshot({ path: path.join(shots, 'slow-level.png') });

  await win_first_level(page);
  assert.deepEqual(await absent(), [], 'the game found every file it looked for');
  assert.deepEqual(net.missing(), []);
  assert.deepEqual(not_a_404(errors), []);
  await context.close();
});

test('on localhost the start screen draws its first frame within 0.4 s', async () => {
  // The best of five first visits: a machine busy with other work only
  // ever makes a load slower.
  const times = [];
  for (let visit = 0; visit < 5; ++visit) {
    // A new context: an empty cache, a first visit.
    const { context, page, errors } = await phone();
    await page.goto(site.server.url);
    await until(page, 'the first frame', () => window.quillon.firstFrameMs !== null, null, 10000);
    times.push(await page.evaluate(() => window.quillon.firstFrameMs));
    assert.deepEqual(not_a_404(errors), []);
    await context.close();
  }
  const best = Math.min(...times);
  console.log(`localhost first frame: ${best.toFixed(0)} ms (of ${times.map((t) => t.toFixed(0)).join(', ')})`);
  timing_goal(best, 400, 'the first frame on localhost');
});


test('a start pack that fails to download says so in Chinese, and the retry starts the game once it is there', async () => {
  const { context, page, errors } = await phone({ offline_copy: false });
  await network(page, null);
  const broken = (route) => route.fulfill({ status: 404, body: 'gone' });
  await page.route(/start(\.[0-9a-f]{10})?\.pack/, broken);
  await page.goto(site.server.url);
  await until(page, 'the error', () => document.getElementById('loading').classList.contains('failed'));
  const seen = await loading_screen(page);
  assert.match(seen.text, /网络/);
  assert.match(seen.text, /重试/);
  assert.equal(await page.evaluate(() => window.quillon.firstFrameMs), null);
  await page.unroute(/start(\.[0-9a-f]{10})?\.pack/, broken);
  await page.click('#loading-retry');
  await until(page, 'the first frame after the retry', () => window.quillon.firstFrameMs !== null);
  assert.equal((await state(page)).scene, 'start');
  assert.deepEqual(not_a_404(errors), []);
  await context.close();
});

test('a level pack that fails shows the error over the menu, and the retry enters the level', async () => {
  const { context, page, errors } = await phone({ offline_copy: false });
  const net = await network(page, null);
  const broken = (route) => route.fulfill({ status: 404, body: 'gone' });
  const level_pack = /map_0_0(\.[0-9a-f]{10})?\.pack/;
  await page.route(level_pack, broken);
  await page.goto(site.server.url);
  await until(page, 'the first frame', () => window.quillon.firstFrameMs !== null);
  await tap_towards(page, net, 'Canvas/start screen/btnStart', 'Main');
  await until(page, 'the menu', () => window.quillon.state().scene === 'Main');
  await page.waitForTimeout(800);
  await tap_towards(page, net, 'Canvas/menu/btnStart', 'map_0_0');
  await until(page, 'the error', () => document.getElementById('loading').classList.contains('failed'));
  const seen = await loading_screen(page);
  assert.match(seen.text, /网络/);
  const waiting = await state(page);
  assert.equal(waiting.scene, 'Main', 'the menu stays while the level cannot come');
  assert.equal(waiting.waiting, 'map_0_0', 'the level waits for its content');
  await page.screenshot({ path: path.join(shots, 'load-error.png') });
  await page.unroute(level_pack, broken);
  await page.click('#loading-retry');
  await until(page, 'level 1 after the retry', () => window.quillon.state().scene === 'map_0_0');
  await until(page, 'the level waiting for the player', () => window.quillon.state().level === 'idle');
  assert.equal((await loading_screen(page)).shown, false, 'the loading screen is gone');
  assert.deepEqual(not_a_404(errors), []);
  await context.close();
});

test('a browser without WebAssembly is told so', async () => {
  const { context, page } = await phone();
  await page.addInitScript(() => { delete window.WebAssembly; });
  await page.goto(site.server.url);
  await until(page, 'the error', () => document.getElementById('loading').classList.contains('failed'));
  assert.match((await loading_screen(page)).text, /WebAssembly/);
  assert.match((await loading_screen(page)).text, /浏览器/);
  await context.close();
});
