// Keeps the page's files so that it starts without a network. Each release has a cache of its
// own, named by the page's scope and the hash of its files' contents, and takes its files only
// from it: two releases' files are never mixed, nor two copies' of the page under other paths.
// Every file is fetched with the SHA-384 of its content (written in by make web): a file that is
// not the one of this release fails the install, the release in use goes on serving, and the
// next visit tries again. A new release's cache is filled whole before it takes over; the
// caches of older releases of the same scope are removed then, and only those.

const VERSION = "@VERSION@";
const FILES = /* @FILES@ */ {};
const PREFIX = `tarvimo ${self.registration.scope} `;
const CACHE = PREFIX + VERSION;
// The page under its other address, kept once.
const INDEX = new URL("index.html", self.registration.scope).href;

// Gives the values of all the promises once every one has settled, or throws the first
// failure then: nothing is left running when an install fails (an install that failed while
// its other fetches still ran has ended WebKitGTK's browser with its memory corrupted).
async function every(promises) {
  const results = await Promise.allSettled(promises);
  const failed = results.find((result) => result.status === "rejected");
  if (failed) {
    throw failed.reason;
  }
  return results.map((result) => result.value);
}

// Every file is fetched and checked before any is kept: an install that fails on a file
// leaves no cache behind. The server is asked whether the browser's copy of a file is still
// current, so that what the page itself has just loaded is not downloaded again.
async function keepEveryFile() {
  const responses = await every(Object.entries(FILES).map(async ([file, integrity]) => {
    const response = await fetch(new Request(file, { cache: "no-cache", integrity }));
    if (!response.ok) {
      throw new Error(`${file}: ${response.status}`);
    }
    return [file, response];
  }));
  const cache = await caches.open(CACHE);
  try {
    await every(responses.map(([file, response]) => cache.put(file, response)));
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

// A photo shared with the installed page (the manifest's share target) comes as a form posted
// to ./teilen. It stays on the device: taken in here, kept until the page it leads to asks for
// it ("geteilt?"), at most a minute, then handed to that page. A later share replaces it.
const SHARE = new URL("teilen", self.registration.scope).href;
let shared = null;  // { photo: a promise of the shared file, handedOver: ends the keeping }

function takeInSharedPhoto(request) {
  let handedOver;
  const kept = new Promise((resolve) => {
    handedOver = resolve;
    setTimeout(resolve, 60000);
  });
  const share = { photo: request.formData().then((form) => form.get("foto")), handedOver };
  shared = share;
  return kept.then(() => {
    if (shared === share) shared = null;
  });
}

self.addEventListener("message", (event) => {
  if (event.data !== "geteilt?" || !shared) {
    return;
  }
  const share = shared;
  event.waitUntil(share.photo.then((photo) => {
    if (photo instanceof Blob) {
      event.source.postMessage({ geteilt: photo });
    }
  }).catch(() => {}).finally(share.handedOver));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method === "POST" && request.url === SHARE) {
    event.respondWith(Response.redirect(new URL("./?geteilt", self.registration.scope), 303));
    event.waitUntil(takeInSharedPhoto(request));
    return;
  }
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  const kept = request.url.split(/[?#]/)[0] === INDEX ? "./" : request;
  event.respondWith(
    caches.open(CACHE).then((cache) =>
      cache.match(kept, { ignoreSearch: true }).then((hit) => hit ?? fetch(request))));
});
