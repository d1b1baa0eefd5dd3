// The web version's service worker: keeps every file of one build of the site in a
// cache named for that build and answers the page from it, so that after one visit the
// game starts and plays without the network. web/service_worker.cmake writes it into
// the site as sw.js, with the build's files and their SHA-256 filled in.
'use strict';

const build = '@KVADREL_BUILD@';
const files = @KVADREL_FILES@;  // each file's path in the site: its SHA-256, in hex
const scope = new URL(self.registration.scope);
// Cache names are shared by the whole origin: each site folder keeps its own.
const cachePrefix = `kvadrel ${scope.pathname} `;
const cacheName = cachePrefix + build;

const urlOf = path => new URL(encodeURI(path), scope).href;

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, b => b.toString(16).padStart(2, '0')).join('');
}

// A file of this build from the server, as a response of its own that the cache may
// keep: its bytes checked against the build's hash. A server may answer through a
// redirect (`/index.html` sent on to `/`); a browser refuses to show a page from a
// response that was redirected, so only the bytes and the headers are kept, never
// the response itself. null when the server has no such file of this build.
async function fetchOfBuild(path) {
  const response = await fetch(urlOf(path), { cache: 'no-store' });
  if (!response.ok || response.type === 'opaque' || response.type === 'opaqueredirect') return null;
  const bytes = await response.arrayBuffer();
  if (await sha256(bytes) !== files[path]) return null;
  // The bytes as they are now, unpacked: of the headers only the type still holds.
  const type = response.headers.get('Content-Type');
  return new Response(bytes, { status: 200, statusText: 'OK', headers: type ? { 'Content-Type': type } : {} });
}

// All files of this build, each checked against its hash, or none: a server that holds
// another build's file by now fails the install, and the build in use stays whole.
self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const fetched = await Promise.all(Object.keys(files).map(async path => {
      const response = await fetchOfBuild(path);
      if (response === null) throw new Error(`${path} is not this build's on the server`);
      return [path, response];
    }));
    await caches.delete(cacheName);  // what a failed install may have left
    const cache = await caches.open(cacheName);
    await Promise.all(fetched.map(([path, response]) => cache.put(urlOf(path), response)));
  })());
});

// The build that takes over removes every other build's files.
self.addEventListener('activate', event => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(cachePrefix) && name !== cacheName) await caches.delete(name);
    }
  })());
});

// A file from this build's cache. Where the cache cannot give it (cleared by the
// browser, broken), the network does, and a copy of this build's bytes mends the cache.
async function answer(request, path) {
  try {
    const cached = await caches.match(urlOf(path), { cacheName });
    if (cached) return cached;
  } catch (error) {
    // A cache that cannot be read is one that cannot serve.
  }
  const mended = await fetchOfBuild(path).catch(() => null);
  if (mended === null) return fetch(request);  // another build's file, or none: the server's answer as it is
  try {
    const cache = await caches.open(cacheName);
    await cache.put(urlOf(path), mended.clone());
  } catch (error) {
    // Still served; the cache is mended on a later visit.
  }
  return mended;
}

// The site's own files come from this build's cache, the page itself included: a page
// and the scripts, the program and the generator it loads are always of one build,
// whatever the server holds by now. A newer build is found by the page, which offers
// to reload (page.js's offline module). Anything else goes to the network as usual.
self.addEventListener('fetch', event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  // The query is the page's own business (a set's address): any query gets the same file.
  let path;
  try {
    path = decodeURIComponent(url.pathname.substring(scope.pathname.length)) || 'index.html';
  } catch (error) {
    return;
  }
  if (!Object.hasOwn(files, path)) return;
  event.respondWith(answer(request, path));
});

// The player pressed the page's reload: this build, waiting, takes over the site's pages.
self.addEventListener('message', event => {
  if (event.data === 'take over') event.waitUntil(self.skipWaiting());
});
