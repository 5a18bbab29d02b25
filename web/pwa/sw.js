// The page's service worker: after the first visit the game starts and plays
// offline, every level included. web/stage_page.py writes it into the build
// as sw.js, with the build's id and the list of its files filled in.
//
// - On install it keeps every file of its build in a cache of its own.
// - Hashed files (name.<10 hex>.ext) never change: they come from any cache
//   that holds them, else from the network.
// - Pages, the manifest and other unhashed names come from the network
//   first, so that a new build is seen on the next visit; from this build's
//   cache when the network fails or hangs.
// - A new build's worker installs beside the running one and waits: no
//   skipWaiting, which would swap the files under a game being played. It
//   takes over once no page of the older build is open, and only then drops
//   the older caches.
const BUILD = __BUILD__;
const FILES = __FILES__;
const scope = new URL(self.registration.scope);
// Caches are the origin's: named by the page's folder too, so that two
// copies of the game on one site keep their own.
const CACHES = `quillon ${scope.pathname} `;
const CACHE = CACHES + BUILD;
const HASHED = /\.[0-9a-f]{10}\.[^./]+$/;
// A phone on a weak network: past this the kept copy is shown instead.
const NETWORK_WAIT_MS = 4000;

self.addEventListener('install', (event) => {
  event.waitUntil(
    caches.open(CACHE).then((cache) =>
      // Unhashed files past the browser's HTTP cache: this build's copy, not an older one.
      cache.addAll(FILES.map((name) => new Request(name, { cache: HASHED.test(name) ? 'default' : 'no-cache' }))),
    ),
  );
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    (async () => {
      // Without skipWaiting this runs only when no page of an older build is
      // left, so nothing reads the older caches any more.
      const names = await caches.keys();
      await Promise.all(names.filter((n) => n.startsWith(CACHES) && n !== CACHE).map((n) => caches.delete(n)));
      // The first visit's page too, so that the files it loads later (a
      // level's content) come through the cache.
      await self.clients.claim();
    })(),
  );
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (HASHED.test(name)) {
    event.respondWith(kept_first(event));
    return;
  }
  if (name === '' || name.endsWith('/')) name += 'index.html';
  event.respondWith(network_first(request, name));
});

async function kept_first(event) {
  // The bytes are the same whatever the request's Accept-Encoding was.
  const kept = await caches.match(event.request, { ignoreVary: true });
  if (kept) return kept;
  const response = await fetch(event.request);
  if (response.ok) {
    const copy = response.clone();
    event.waitUntil(caches.open(CACHE).then((cache) => cache.put(event.request, copy)));
  }
  return response;
}

async function network_first(request, name) {
  const network = fetch(request);
  network.catch(() => {}); // a failure after the kept copy was shown is no error
  const waited = new Promise((resolve) => setTimeout(resolve, NETWORK_WAIT_MS));
  const kept = () => caches.open(CACHE).then((cache) => cache.match(name, { ignoreVary: true }));
  try {
    const first = await Promise.race([network, waited]);
    if (first) return first;
    // The network hangs: the kept copy if there is one, else keep waiting.
    return (await kept()) || (await network);
  } catch (error) {
    const copy = await kept();
    if (copy) return copy;
    throw error;
  }
}
