// web/stage_page.py on a small page folder (a page with the asset marker, a
// script, a file in a subfolder): hashed names with the file's own hash, the
// map and the hashed attributes in the page, the manifest and its icons, the
// worker's file list, brotli and gzip copies of every file, and the same
// bytes and names from the same input, also when staged a second time.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');

const stage_page = path.resolve(__dirname, '..', 'stage_page.py');

function fixture() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quillon-stage-'));
  const page = [
    '<!doctype html><html><head>',
    '<!-- quillon:assets -->',
    '<link rel="icon" href="favicon.png"><link rel="manifest" href="manifest.webmanifest">',
    '<a href="https://example.org/quillon.js">elsewhere</a>',
    '</head><body></body></html>',
    '',
  ].join('\n');
  fs.writeFileSync(path.join(folder, 'index.html'), page);
  fs.writeFileSync(path.join(folder, 'quillon.js'), 'console.log("the game");\n'.repeat(50));
  fs.mkdirSync(path.join(folder, 'packs'));
  fs.writeFileSync(path.join(folder, 'packs', 'map_0_0.pack'), Buffer.from(Array.from({ length: 3000 }, (_, i) => i % 7)));
  // A build's own .gz file, with nothing of its name beside it: a file like any other.
  fs.writeFileSync(path.join(folder, 'packs', 'notes.txt.gz'), zlib.gzipSync('notes'));
  // The level editor: a page and a folder of its own.
  fs.writeFileSync(path.join(folder, 'editor.html'), '<!doctype html><html><head><!-- quillon:assets --></head><body></body></html>\n');
  fs.mkdirSync(path.join(folder, 'editor'));
  fs.writeFileSync(path.join(folder, 'editor', 'editor.js'), 'console.log("the editor");\n');
  return folder;
}

// Every file under `folder`, by relative name, with its bytes.
function listing(folder) {
  const out = {};
  for (const entry of fs.readdirSync(folder, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const file = path.join(entry.parentPath || entry.path, entry.name);
    out[path.relative(folder, file).split(path.sep).join('/')] = fs.readFileSync(file);
  }
  return out;
}

// A compressed copy lies beside its file.
const is_copy = (name, files) => /\.(br|gz)$/.test(name) && name.slice(0, -3) in files;

const sha = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 10);

test('the stage script hashes, maps, compresses and writes the worker and manifest, the same every time', () => {
  const folder = fixture();
  const twin = fixture();
  const original = listing(folder);
  try {
    execFileSync('python3', [stage_page, folder]);
    const files = listing(folder);
    const page = files['index.html'].toString();
    const assets = JSON.parse(page.match(/window\.quillonAssets=(\{.*?\})<\/script>/)[1]);

    // The build's files under hashed names of their own bytes, in their folders.
    for (const logical of ['quillon.js', 'packs/map_0_0.pack', 'packs/notes.txt.gz']) {
      const hashed = assets[logical];
      const stem = logical.replace(/\.[^.]+$/, '');
      assert.equal(hashed, `${stem}.${sha(original[logical])}${path.extname(logical)}`);
      assert.ok(files[hashed].equals(original[logical]), `${hashed} holds ${logical}`);
      assert.equal(files[logical], undefined, `${logical} is gone under its own name`);
    }
    // The game's page does not name the editor's files; the editor's page does.
    assert.deepEqual(Object.keys(assets).filter((n) => n.startsWith('editor/')), []);
    const editor_assets = JSON.parse(files['editor.html'].toString().match(/window\.quillonAssets=(\{.*?\})<\/script>/)[1]);
    assert.match(editor_assets['editor/editor.js'], /^editor\/editor\.[0-9a-f]{10}\.js$/);
    // The page keeps its name and points at the hashed icon; other addresses stay.
    assert.match(page, new RegExp(`<link rel="icon" href="${assets['favicon.png'].replace(/\./g, '\\.')}">`));
    assert.match(page, /href="manifest\.webmanifest"/);
    assert.match(page, /href="https:\/\/example\.org\/quillon\.js"/);

    // The manifest names icons that exist at the sizes it gives (the PNG header's).
    const manifest = JSON.parse(files['manifest.webmanifest']);
    assert.equal(manifest.name, '千力小骑士');
    assert.ok(manifest.icons.some((i) => i.purpose === 'maskable'));
    for (const icon of manifest.icons) {
      const png = files[icon.src];
      assert.ok(png, `${icon.src} exists`);
      assert.equal(`${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`, icon.sizes, icon.src);
    }

    // The worker keeps every file of the game but itself and the compressed
    // copies; the level editor is fetched when it is opened.
    const worker = files['sw.js'].toString();
    const kept = JSON.parse(worker.match(/const FILES = (\[[\s\S]*?\]);/)[1]);
    const is_editor = (n) => n === 'editor.html' || n.startsWith('editor/');
    const expected = Object.keys(files).filter((n) => n !== 'sw.js' && !is_copy(n, files) && !is_editor(n));
    assert.deepEqual([...kept].sort(), expected.sort());
    assert.doesNotMatch(worker, /__BUILD__|__FILES__/);

    // A brotli and a gzip copy beside every file, each decoding to it.
    for (const [name, bytes] of Object.entries(files)) {
      if (is_copy(name, files)) continue;
      assert.ok(zlib.brotliDecompressSync(files[`${name}.br`]).equals(bytes), `${name}.br`);
      assert.ok(zlib.gunzipSync(files[`${name}.gz`]).equals(bytes), `${name}.gz`);
    }

    // The same input gives the same names and bytes; so does staging again.
    execFileSync('python3', [stage_page, twin]);
    assert.deepEqual(listing(twin), files);
    execFileSync('python3', [stage_page, folder]);
    assert.deepEqual(listing(folder), files);

    // A file the build writes again with other bytes replaces its older hashed copy.
    fs.writeFileSync(path.join(folder, 'quillon.js'), 'console.log("the next game");\n');
    execFileSync('python3', [stage_page, folder]);
    const next = listing(folder);
    const next_assets = JSON.parse(next['index.html'].toString().match(/window\.quillonAssets=(\{.*?\})<\/script>/)[1]);
    assert.notEqual(next_assets['quillon.js'], assets['quillon.js']);
    assert.equal(next[assets['quillon.js']], undefined, 'the older copy is gone');
    assert.equal(next_assets['packs/map_0_0.pack'], assets['packs/map_0_0.pack']);
    assert.notEqual(next['sw.js'].toString(), worker, 'a new build id and file list');
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
    fs.rmSync(twin, { recursive: true, force: true });
  }
});
