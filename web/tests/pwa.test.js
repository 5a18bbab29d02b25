// The page as an installable, offline phone web app, in Chromium on a phone
// (390 x 844, touch): the manifest and its icons; the service worker keeping
// the build, so that with the network gone (the browser offline and the
// server stopped) the page starts and a level never opened online is played
// to the win; a second build picked up on the next visit while a page of the
// first keeps working. No console error and no failed request in any of it.
// Prints the offline start ("offline start: N ms").
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { serve } = require('./static_server');
const { timing_goal } = require('./timing_goal.js');
const { launch, until, tap, tap_into, settle } = require('./play');

const root = path.resolve(__dirname, '..', '..');
const page_folder = process.env.QUILLON_WEB_PAGE || path.join(root, 'build', 'web');
const first_level = JSON.parse(fs.readFileSync(path.join(root, 'content', 'levels', 'map_0_0.json'), 'utf8'));

let browser;
const cleanups = [];

before(async () => {
  assert.ok(fs.existsSync(path.join(page_folder, 'sw.js')), `no staged page in ${page_folder}: run make web`);
  browser = await launch();
});

after(async () => {
  for (const cleanup of cleanups.reverse()) await cleanup();
  if (browser) await browser.close();
});

// A copy of the build this test may change, served on a port of its own.
async function serve_copy() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quillon-pwa-'));
  fs.cpSync(page_folder, folder, { recursive: true });
  const server = await serve(folder);
  cleanups.push(async () => {
    await server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  });
  return { folder, server };
}

async function phone(density) {
  const context = await browser.newContext({
    viewport: { width: 390, height: 844 },
    deviceScaleFactor: density,
    hasTouch: true,
    isMobile: true,
  });
  cleanups.push(() => context.close().catch(() => {}));
  return context;
}

// Everything that went wrong in a page: errors thrown or logged, requests failed.
function watch(page, problems) {
  page.on('pageerror', (e) => problems.push(`error: ${e.message}`));
  page.on('console', (m) => m.type() === 'error' && problems.push(`console: ${m.text()}`));
  page.on('requestfailed', (r) => problems.push(`failed: ${r.url()} ${r.failure() && r.failure().errorText}`));
  page.on('response', (r) => r.status() >= 400 && problems.push(`${r.status()}: ${r.url()}`));
  return page;
}

async function first_frame(page) {
  await until(page, 'the first frame', () => window.quillon.firstFrameMs !== null || window.quillon.failed, null, 10000);
  assert.equal(await page.evaluate(() => window.quillon.failed), null);
  return page.evaluate(() => window.quillon.firstFrameMs);
}

// Like until, for checks that need a promise settled (the worker's state, the caches).
async function eventually(page, what, check, arg, timeout = 30000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await page.evaluate(check, arg);
    if (value) return value;
    assert.ok(Date.now() < end, `${what} did not happen in ${timeout / 1000} s`);
    await page.waitForTimeout(100);
  }
}

// The active worker has kept its build: resolves with its cache's names.
async function worker_ready(page) {
  await eventually(page, 'the active service worker', () =>
    navigator.serviceWorker.getRegistration().then((r) => r && r.active && r.active.state === 'activated'),
  );
  return page.evaluate(() => caches.keys());
}

const assets_of = (page) => page.evaluate(() => window.quillonAssets);

function png_size(bytes) {
  assert.equal(bytes.subarray(0, 8).toString('hex'), '89504e470d0a1a0a', 'a PNG');
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

test('installable, and after the first visit the game starts and plays offline', async () => {
  const { server } = await serve_copy();
  const context = await phone(2);
  const problems = [];
  const page = watch(await context.newPage(), problems);
  await page.goto(`${server.url}/`);
  await first_frame(page);

  // The manifest the page links, and the icons it names at the sizes it gives.
  const linked = await page.evaluate(() => ({
    manifest: document.querySelector('link[rel=manifest]').href,
    theme: document.querySelector('meta[name=theme-color]').content,
    icon: document.querySelector('link[rel=icon]').href,
    apple: document.querySelector('link[rel=apple-touch-icon]').href,
  }));
  const manifest_answer = await fetch(linked.manifest);
  assert.equal(manifest_answer.headers.get('content-type'), 'application/manifest+json');
  const manifest = await manifest_answer.json();
  assert.equal(manifest.name, '千力小骑士');
  assert.ok(manifest.short_name && manifest.short_name.length <= 12, `short name ${manifest.short_name}`);
  assert.equal(new URL(manifest.start_url, linked.manifest).href, `${server.url}/`);
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'portrait');
  assert.equal(manifest.theme_color, linked.theme);
  assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
  const sizes = [];
  for (const icon of manifest.icons) {
    const bytes = Buffer.from(await (await fetch(new URL(icon.src, linked.manifest))).arrayBuffer());
    assert.equal(png_size(bytes), icon.sizes, icon.src);
    assert.equal(icon.type, 'image/png');
    sizes.push(`${icon.sizes} ${icon.purpose}`);
  }
  assert.ok(sizes.includes('192x192 any') && sizes.includes('512x512 any') && sizes.includes('512x512 maskable'), `${sizes}`);
  assert.equal(png_size(Buffer.from(await (await fetch(linked.apple)).arrayBuffer())), '180x180');
  assert.ok((await fetch(linked.icon)).ok, 'the favicon');

  // The worker keeps every file of the game (the level editor's are fetched
  // when it is opened), and controls the page after a reload.
  const cache_names = await worker_ready(page);
  assert.equal(cache_names.length, 1, `one cache: ${cache_names}`);
  const kept = await page.evaluate((name) => caches.open(name).then((c) => c.keys()).then((k) => k.map((r) => r.url)), cache_names[0]);
  const assets = Object.values(await assets_of(page));
  // The editor's files are named by the editor's page alone.
  const editor_page = await (await fetch(`${server.url}/editor.html`)).text();
  const editor = Object.values(JSON.parse(editor_page.match(/window\.quillonAssets=(\{.*?\})<\/script>/)[1]))
    .filter((file) => file.startsWith('editor/'));
  assert.deepEqual(assets.filter((file) => file.startsWith('editor/')), [], "the game's page names no editor file");
  assert.ok(editor.length > 0, "the build has the editor's files");
  for (const file of ['index.html', 'manifest.webmanifest', ...assets.filter((f) => !editor.includes(f))]) {
    assert.ok(kept.includes(`${server.url}/${file}`), `${file} is kept`);
  }
  for (const file of ['editor.html', ...editor]) assert.ok(!kept.includes(`${server.url}/${file}`), `${file} is left to the editor`);
  await page.reload();
  await first_frame(page);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the worker controls the page');
  // Chromium's own verdict: the manifest parses, and nothing keeps the page
  // from being installed but the test's private browsing.
  const cdp = await context.newCDPSession(page);
  assert.deepEqual((await cdp.send('Page.getAppManifest')).errors, []);
  const refusals = (await cdp.send('Page.getInstallabilityErrors')).installabilityErrors.map((e) => e.errorId);
  assert.deepEqual(refusals.filter((e) => e !== 'in-incognito'), [], 'installable');
  await cdp.detach();

  // No network at all: the browser offline and the server gone.
  await context.setOffline(true);
  await server.close();
  await page.reload();
  const offline_ms = await first_frame(page);
  console.log(`offline start: ${offline_ms.toFixed(0)} ms`);
  timing_goal(offline_ms, 1000, 'the start screen offline');
  assert.equal((await page.evaluate(() => window.quillon.state())).scene, 'start');

  // A level never opened online, played to the win offline.
  await page.waitForTimeout(2500);
  await tap_into(page, 'Canvas/start screen/btnStart', 'Main');
  await page.waitForTimeout(1000);
  await tap_into(page, 'Canvas/menu/btnStart', 'map_0_0');
  for (const checkpoint of first_level.tips) {
    assert.equal(await settle(page), 'idle', `the level did not wait for a tap on ${checkpoint}`);
    await tap(page, `map/${checkpoint}`);
    await page.waitForTimeout(1500);
  }
  await until(page, 'the won screen', () =>
    window.quillon.trace().some((l) => l.type === 'screen' && l.name === 'success' && l.shown));
  assert.deepEqual(problems, []);
});

// The cache the build's worker keeps it in (the page lies at the server's root).
const build_of = (folder) => `quillon / ${JSON.parse(fs.readFileSync(path.join(folder, 'sw.js'), 'utf8').match(/const BUILD = (".*?");/)[1])}`;

test('a new build is picked up on the next visit while an open page of the old one keeps working', async () => {
  const { folder, server } = await serve_copy();
  const first_build = build_of(folder);
  // Driven by playwright at an emulated density other than 1, a second
  // version of a worker never starts here (its registration and updates
  // hang), so this case runs at density 1.
  const context = await phone(1);
  const problems = [];
  const old_page = watch(await context.newPage(), problems);
  await old_page.goto(`${server.url}/`);
  await first_frame(old_page);
  assert.deepEqual(await worker_ready(old_page), [first_build]);
  await until(old_page, 'the worker controlling the page', () => navigator.serviceWorker.controller !== null);
  const old_assets = await assets_of(old_page);

  // The next build: the game's script with other bytes, staged again in place,
  // so that the server no longer has the old one.
  const script = fs.readFileSync(path.join(folder, old_assets['quillon.js']));
  fs.writeFileSync(path.join(folder, 'quillon.js'), Buffer.concat([script, Buffer.from('\n// the next build\n')]));
  execFileSync('python3', [path.join(root, 'web', 'stage_page.py'), folder]);
  const second_build = build_of(folder);
  assert.notEqual(second_build, first_build);
  assert.ok(!fs.existsSync(path.join(folder, old_assets['quillon.js'])), 'the old script is gone from the server');

  // The next visit runs the new build; its worker waits beside the old one.
  const new_page = watch(await context.newPage(), problems);
  await new_page.goto(`${server.url}/`);
  await first_frame(new_page);
  const new_assets = await assets_of(new_page);
  assert.notEqual(new_assets['quillon.js'], old_assets['quillon.js'], 'the new page runs the new script');
  // The page asks for the new worker once it has loaded. Under the driver
  // that asking now and then never comes back (also at density 1, on a
  // loaded machine), so after 3 s the wait asks again every 2 s, as a
  // browser's own periodic check would.
  await eventually(new_page, "the new build's worker installed and waiting", async () => {
    const r = await navigator.serviceWorker.getRegistration();
    if (r.waiting && r.waiting.state === 'installed') return true;
    if (window.quillonAskAgain === undefined) window.quillonAskAgain = performance.now() + 3000;
    if (!r.installing && performance.now() > window.quillonAskAgain) {
      window.quillonAskAgain = performance.now() + 2000;
      r.update().catch(() => {});
    }
    return false;
    // Installing keeps a whole build: a slow two-core machine takes a while.
  }, null, 90000);
  assert.deepEqual((await new_page.evaluate(() => caches.keys())).sort(), [first_build, second_build].sort(), 'both builds kept');

  // The open old page still has its files and plays on.
  const old_script = await old_page.evaluate((name) => fetch(name).then((r) => r.status), old_assets['quillon.js']);
  assert.equal(old_script, 200, "the old page's script comes from its build's cache");
  await old_page.waitForTimeout(2000);
  await tap_into(old_page, 'Canvas/start screen/btnStart', 'Main');
  await tap_into(old_page, 'Canvas/menu/btnStart', 'map_0_0');
  assert.equal(await settle(old_page), 'idle');

  // Once no page of the old build is open, the new worker takes over and the old cache goes.
  await old_page.close();
  await new_page.close();
  // A page opened before the new worker has taken over is the old one's,
  // and keeps it: on a slow machine that page is let go and the next one
  // looks again, as a player's next visit would.
  const give_up = Date.now() + 90000;
  let next_page;
  for (;;) {
    next_page = watch(await context.newPage(), problems);
    await next_page.goto(`${server.url}/`);
    await first_frame(next_page);
    const dropped = await next_page.evaluate(async (wanted) => {
      for (let look = 0; look < 20; ++look) {
        const k = await caches.keys();
        if (k.length === 1 && k[0] === wanted) return true;
        await new Promise((resolve) => setTimeout(resolve, 250));
      }
      return false;
    }, second_build);
    if (dropped) break;
    assert.ok(Date.now() < give_up, 'the old cache dropped within 90 s');
    await next_page.close();
  }
  assert.deepEqual(await assets_of(next_page), new_assets);
  assert.deepEqual(problems, []);
});
