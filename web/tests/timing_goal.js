// The page's speed goals (first frames on localhost, on a slow link, offline).
// A developer's `make web-test` holds them; a machine whose speed nobody
// knows (CI's, shared with other jobs) sets QUILLON_TIMING_GOALS=report and
// only hears how far it was, since a slow machine is not a broken page.
'use strict';
const assert = require('node:assert');

function timing_goal(measured_ms, goal_ms, what) {
  if (measured_ms <= goal_ms) return;
  const message = `${what}: ${measured_ms.toFixed(0)} ms, goal ${goal_ms} ms`;
  if (process.env.QUILLON_TIMING_GOALS === 'report') {
    console.log(`timing goal missed on this machine (reported only): ${message}`);
    return;
  }
  assert.fail(message);
}

module.exports = { timing_goal };
