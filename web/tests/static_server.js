// Serves a built page folder as a real web server should (the browser tests
// load the page through it): MIME types, the precompressed copies that
// web/stage_page.py writes (file.br, file.gz) picked by the request's
// Accept-Encoding, and cache headers by name (hashed names for ever; pages,
// the worker and the manifest revalidated on every load).
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
  '.woff2': 'font/woff2',
};
const hashed = /\.[0-9a-f]{10}\.[^./]+$/;
// Preferred first when the request takes both equally.
const encodings = [
  { name: 'br', suffix: '.br' },
  { name: 'gzip', suffix: '.gz' },
];

// The weight the request's Accept-Encoding gives `coding` (0: refused).
function weight(accept, coding) {
  let star = 0;
  for (const part of (accept || '').split(',')) {
    const [token, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    const value = q ? Number(q.slice(2)) : 1;
    if (token === coding) return Number.isFinite(value) ? value : 0;
    if (token === '*') star = Number.isFinite(value) ? value : 0;
  }
  return star;
}

function is_file(file) {
  try {
    return fs.statSync(file).isFile();
  } catch {
    return false;
  }
}

// Hashed names never change; every other name (the pages, sw.js, the
// manifest, and everything in an unstaged build) is asked again each load.
function cache_control(name) {
  return hashed.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache';
}

async function serve(folder, { host = '127.0.0.1', port = 0 } = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' });
      response.end();
      return;
    }
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname).replace(/^\/+/, '');
    } catch {
      response.writeHead(400);
      response.end();
      return;
    }
    if (name === '' || name.endsWith('/')) name += 'index.html';
    const file = path.join(root, name);
    if (!file.startsWith(root + path.sep) || !is_file(file)) {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-cache' });
      response.end(request.method === 'HEAD' ? undefined : 'not found\n');
      return;
    }
    const headers = {
      'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': cache_control(name),
      Vary: 'Accept-Encoding',
    };
    let body = file;
    let best = 0;
    for (const { name: coding, suffix } of encodings) {
      const q = weight(request.headers['accept-encoding'], coding);
      if (q > best && is_file(file + suffix)) {
        best = q;
        body = file + suffix;
        headers['Content-Encoding'] = coding;
      }
    }
    headers['Content-Length'] = fs.statSync(body).size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') response.end();
    else fs.createReadStream(body).pipe(response);
  });
  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  const address = server.address();
  const shown = address.family === 'IPv6' ? `[${address.address}]` : address.address;
  return {
    url: `http://${shown}:${address.port}`,
    close: () =>
      new Promise((resolve) => {
        server.close(resolve);
        server.closeAllConnections();
      }),
  };
}

module.exports = { serve };
