// The golden traces under node: every run of tests/data/golden_traces.json
// (each shipped level's tip path or solution, one seed, --trace-random)
// played by the runner compiled for the web (build/web-cmake/node/
// quillon-sim.js) gives the trace whose hash the desktop build wrote, so a
// seed plays the same game in the browser as on the desktop.
const { test } = require('node:test');
const assert = require('node:assert/strict');
const { execFile } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const root = path.resolve(__dirname, '..', '..');
const runner = process.env.QUILLON_NODE_SIM || path.join(root, 'build', 'web-cmake', 'node', 'quillon-sim.js');
const table = JSON.parse(fs.readFileSync(path.join(root, 'tests', 'data', 'golden_traces.json'), 'utf8'));
const rewrite = 'A meant change rewrites the table with tools/golden_traces.py --write (on the desktop build); '
  + 'tools/golden_traces.py --no-build --sim "node build/web-cmake/node/quillon-sim.js" compares the two.';

function fnv1a64(bytes) {
  let hash = 0xcbf29ce484222325n;
  for (const byte of bytes) hash = BigInt.asUintN(64, (hash ^ BigInt(byte)) * 0x100000001b3n);
  return hash.toString(16).padStart(16, '0');
}

// The trace of one run of the table, as bytes.
function play(run, folder) {
  const args = [runner, '--seed', String(table.seed), '--trace-random'];
  if (run.script) {
    const file = path.join(folder, `${run.level}.json`);
    fs.writeFileSync(file, JSON.stringify(run.script));
    args.push('--script', file);
  } else {
    args.push('--solution');
  }
  args.push(run.level);
  return new Promise((resolve, reject) => {
    execFile(process.execPath, args, { cwd: root, encoding: 'buffer', maxBuffer: 256 * 1024 * 1024 },
      (error, stdout, stderr) => {
        if (error) reject(new Error(`${run.level}: ${error.message}\n${stderr.toString()}`));
        else resolve(stdout);
      });
  });
}

test('fnv1a64 is the one the table is written with', () => {
  assert.equal(fnv1a64(Buffer.from('')), 'cbf29ce484222325');
  assert.equal(fnv1a64(Buffer.from('foobar')), '85944171f73967e8');
});

test('every golden run hashes under node as on the desktop', { timeout: 600000 }, async () => {
  assert.ok(fs.existsSync(runner), `no runner at ${runner}: run make web`);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'quillon-golden-'));
  try {
    const wrong = [];
    const runs = [...table.runs];
    const worker = async () => {
      for (let run = runs.shift(); run; run = runs.shift()) {
        const got = fnv1a64(await play(run, folder));
        if (got !== run.fnv1a64) wrong.push(`${run.level}: the table says ${run.fnv1a64}, node gives ${got}`);
      }
    };
    await Promise.all(Array.from({ length: Math.min(4, os.cpus().length) }, worker));
    assert.deepEqual(wrong.sort(), [], `${wrong.length} of ${table.runs.length} runs differ. ${rewrite}`);
  } finally {
    fs.rmSync(folder, { recursive: true, force: true });
  }
});
