#!/bin/sh
# The browser tests (make web-test): the page in build/web, driven in
# Debian's Chromium by playwright-core (no browser download).
set -eu
cd "$(dirname "$0")"
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
npm ci --no-audit --no-fund --loglevel=error
# One test file at a time: the load test times the page's first frame, which
# other browsers starting beside it would only slow down.
node --test --test-concurrency=1 tests/
