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

// All files of this build, each checked against its hash, or none: a server that holds
// another build's file by now fails the install, and the build in use stays whole.
self.addEventListener('install', event => {
  event.waitUntil((async () => {
    const fetched = await Promise.all(Object.entries(files).map(async ([path, hash]) => {
      const response = await fetch(urlOf(path), { cache: 'no-store' });
      if (!response.ok) throw new Error(`${path}: HTTP ${response.status}`);
      if (await sha256(await response.clone().arrayBuffer()) !== hash) throw new Error(`${path} is of another build`);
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

// The site's own files come from the cache; anything else goes to the network as usual.
self.addEventListener('fetch', event => {
  const request = event.request;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let path;
  try {
    path = decodeURIComponent(url.pathname.substring(scope.pathname.length)) || 'index.html';
  } catch (error) {
    return;
  }
  if (!Object.hasOwn(files, path)) return;
  event.respondWith((async () => (await caches.match(urlOf(path), { cacheName })) ?? fetch(request))());
});

// A page whose game has started fetches nothing more. When it is the only page of the
// site, a new build takes over at once, and the next visit is wholly the new build;
// with other pages open it waits until they are gone, as they may still be loading.
self.addEventListener('message', event => {
  if (event.data !== 'started') return;
  event.waitUntil((async () => {
    const pages = (await self.clients.matchAll({ type: 'window', includeUncontrolled: true }))
      .filter(client => client.url.startsWith(scope.href));
    if (pages.length <= 1) await self.skipWaiting();
  })());
});
