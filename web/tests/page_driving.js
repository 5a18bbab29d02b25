// What the browser tests do to the game's page as a player would: wait for
// something the page says, touch a shown object where the page draws it, and
// tap a button until the scene it leads to is there.
const assert = require('node:assert/strict');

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

module.exports = { until, tap, tap_into };
