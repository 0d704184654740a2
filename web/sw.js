// Keeps the page's files so that it starts without a network. Each release has a cache of its
// own, named by the hash of its files' contents (written in by make web), and takes its files
// only from it: two releases' files are never mixed. A new release's cache is filled whole
// before it takes over, and the caches of older ones are removed then.

const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = `tarvimo-${VERSION}`;

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE)
      .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: "reload" }))))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name.startsWith("tarvimo-") && name !== CACHE)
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
