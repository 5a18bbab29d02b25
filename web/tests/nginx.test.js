// The staged page (build/web) as the servers send it: nginx with
// web/nginx/quillon.conf (Debian's, run as the current user under a
// temporary prefix), and the same table for the tests' own server
// (static_server.js) and make serve's (web/serve.py). For the wasm, a content
// file, the page and the service worker: status, type, the precompressed copy
// by Accept-Encoding (and the file's own bytes for none), caching, Vary; and a
// 404 for a file that is not there.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const net = require('node:net');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const { serve } = require('./static_server');

const root = path.resolve(__dirname, '..', '..');
const page_folder = process.env.QUILLON_WEB_PAGE || path.join(root, 'build', 'web');
const forever = 'public, max-age=31536000, immutable';

let assets;
const started = [];

before(() => {
  const page = fs.readFileSync(path.join(page_folder, 'index.html'), 'utf8');
  const map = page.match(/window\.quillonAssets=(\{.*?\})<\/script>/);
  assert.ok(map, `${page_folder} is not staged: run make web`);
  assets = JSON.parse(map[1]);
});

after(async () => {
  for (const stop of started.reverse()) await stop();
});

// The files to ask for: [name, Content-Type, Cache-Control].
function files() {
  // The game's own packaged content (the editor's files lie in editor/).
  const content = Object.keys(assets).find((name) => /^content\/.*\.pack$/.test(name) || name === 'quillon.data');
  assert.ok(content, `a content file among ${Object.keys(assets)}`);
  return [
    [assets['quillon.wasm'], 'application/wasm', forever],
    [assets[content], 'application/octet-stream', forever],
    [assets['quillon.js'], 'text/javascript', forever],
    ['', 'text/html', 'no-cache'],
    ['index.html', 'text/html', 'no-cache'],
    ['sw.js', 'text/javascript', 'no-cache'],
    ['manifest.webmanifest', 'application/manifest+json', 'no-cache'],
  ];
}

// GET without any decoding: the status, headers and body bytes as sent.
function get(url, accept_encoding) {
  return new Promise((resolve, reject) => {
    const headers = accept_encoding === null ? {} : { 'Accept-Encoding': accept_encoding };
    http
      .get(url, { headers }, (response) => {
        const chunks = [];
        response.on('data', (c) => chunks.push(c));
        response.on('end', () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(chunks) }));
      })
      .on('error', reject);
  });
}

const decoders = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync };

async function check_server(origin) {
  for (const [name, type, caching] of files()) {
    const raw = fs.readFileSync(path.join(page_folder, name || 'index.html'));
    for (const [asked, coding] of [
      ['br', 'br'],
      ['gzip, deflate, br', 'br'],
      ['gzip', 'gzip'],
      ['br;q=0, gzip', 'gzip'],
      [null, undefined],
      ['identity', undefined],
    ]) {
      const what = `/${name} with Accept-Encoding ${asked}`;
      const answer = await get(`${origin}/${name}`, asked);
      assert.equal(answer.status, 200, what);
      assert.equal(answer.headers['content-type'].split(';')[0], type, what);
      assert.equal(answer.headers['content-encoding'], coding, what);
      assert.equal(answer.headers['cache-control'], caching, what);
      assert.match(answer.headers.vary || '', /accept-encoding/i, what);
      const body = coding ? decoders[coding](answer.body) : answer.body;
      assert.ok(body.equals(raw), `${what}: the file's bytes`);
      if (coding) assert.ok(answer.body.length < raw.length, `${what}: sent compressed`);
    }
  }
  for (const missing of ['no-such-file.js', 'quillon.0123456789.wasm', 'levels/none.json']) {
    assert.equal((await get(`${origin}/${missing}`, 'br')).status, 404, missing);
  }
}

function free_port() {
  return new Promise((resolve, reject) => {
    const probe = net.createServer();
    probe.once('error', reject);
    probe.listen(0, '127.0.0.1', () => {
      const { port } = probe.address();
      probe.close(() => resolve(port));
    });
  });
}

// Starts a server process and waits until `origin` answers.
async function start(command, args, origin, options = {}) {
  const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
  let output = '';
  child.stdout.on('data', (d) => (output += d));
  child.stderr.on('data', (d) => (output += d));
  const exited = new Promise((resolve) => child.once('exit', resolve));
  started.push(async () => {
    child.kill('SIGTERM');
    await exited;
  });
  for (let i = 0; i < 100; ++i) {
    if (child.exitCode !== null) break;
    try {
      await get(`${origin}/`, null);
      return;
    } catch {
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }
  throw new Error(`${command} did not start: ${output}`);
}

test('nginx with web/nginx/quillon.conf sends the precompressed files with the right headers', async () => {
  const prefix = fs.mkdtempSync(path.join(os.tmpdir(), 'quillon-nginx-'));
  // nginx started by root reads the files as its workers' user (nobody).
  fs.chmodSync(prefix, 0o755);
  started.push(async () => fs.rmSync(prefix, { recursive: true, force: true }));
  for (const folder of ['logs', 'tmp']) fs.mkdirSync(path.join(prefix, folder));
  fs.symlinkSync(path.resolve(page_folder), path.join(prefix, 'web'));
  const port = await free_port();
  const config = fs.readFileSync(path.join(root, 'web', 'nginx', 'quillon.conf'), 'utf8');
  assert.match(config, /listen 8080;/);
  fs.writeFileSync(path.join(prefix, 'quillon.conf'), config.replace('listen 8080;', `listen 127.0.0.1:${port};`));
  const origin = `http://127.0.0.1:${port}`;
  await start('nginx', ['-p', `${prefix}/`, '-c', path.join(prefix, 'quillon.conf'), '-e', 'stderr', '-g', 'daemon off;'], origin);
  await check_server(origin);
});

test("the browser tests' server sends the same", async () => {
  const server = await serve(page_folder);
  started.push(() => server.close());
  await check_server(server.url);
});

test("make serve's server sends the same", async () => {
  const port = await free_port();
  const origin = `http://127.0.0.1:${port}`;
  await start('python3', [path.join(root, 'web', 'serve.py'), page_folder], origin, {
    env: { ...process.env, HOST: '127.0.0.1', PORT: String(port) },
  });
  await check_server(origin);
});
