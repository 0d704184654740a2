// Keeps the page's files so that it starts without a network. Each release has a cache of its
// own, named by the page's scope and the hash of its files' contents, and takes its files only
// from it: two releases' files are never mixed, nor two copies' of the page under other paths.
// Every file is fetched with the SHA-384 of its content (written in by make web): a file that is
// not the one of this release fails the install, the release in use goes on serving, and the
// next visit tries again. A new release's cache is filled whole before it takes over; the
// caches of older releases of the same scope are removed then, and only those.

const VERSION = "@VERSION@";
const FILES = @FILES@;
const PREFIX = `tarvimo ${self.registration.scope} `;
const CACHE = PREFIX + VERSION;

async function keepEveryFile() {
  const cache = await caches.open(CACHE);
  try {
    await Promise.all(Object.entries(FILES).map(async ([file, integrity]) => {
      const response = await fetch(new Request(file, { cache: "reload", integrity }));
      if (!response.ok) {
        throw new Error(`${file}: ${response.status}`);
      }
      await cache.put(file, response);
    }));
  } catch (error) {
    await caches.delete(CACHE);
    throw error;
  }
}

self.addEventListener("install", (event) => {
  event.waitUntil(keepEveryFile().then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith(PREFIX) && name !== CACHE)
                                        .map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(request, { ignoreSearch: true }).then((hit) => hit ?? fetch(request))));
});
