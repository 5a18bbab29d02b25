// What the custom level's and the editor's browser tests add to the shared
// ones (../static_server.js, ../play.js): the page and Chromium started
// together, a level carried in a link, and a tap by finger or mouse.
const assert = require('node:assert/strict');
const path = require('node:path');
const zlib = require('node:zlib');
const { serve } = require('../static_server');
const { launch, until, settle, tap_into } = require('../play');

const root = path.resolve(__dirname, '..', '..', '..');
const page_folder = process.env.QUILLON_WEB_PAGE || path.join(root, 'build', 'web');

// The built page served on a free localhost port, and the browser: { origin, browser, close() }.
async function serve_page() {
  const server = await serve(page_folder);
  const browser = await launch();
  return {
    origin: server.url,
    browser,
    async close() {
      await browser.close();
      await server.close();
    },
  };
}

// The fragment that carries a level file's text: deflate-raw, base64url.
function level_fragment(text) {
  return '#level=' + zlib.deflateRawSync(Buffer.from(text, 'utf8')).toString('base64url');
}

// A touch (or a click) on the shown object at `object_path`, where the page draws it.
async function tap(page, object_path, { mouse = false } = {}) {
  const at = await page.evaluate((p) => window.quillon.screenPoint(p), object_path);
  assert.ok(at, `"${object_path}" is not shown`);
  if (mouse) await page.mouse.click(at.x, at.y);
  else await page.touchscreen.tap(at.x, at.y);
}

module.exports = { root, page_folder, serve_page, until, level_fragment, settle, tap, tap_into };
