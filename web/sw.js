// The offline cache. Online, every file of the game comes from the server as usual and a copy
// is kept; when the network fails, the copy answers, so the game starts again without a
// network once it has loaded fully. The page hands over, once, the files it loaded before this
// worker was running.
"use strict";

const CACHE = "strikepoint-v1";

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches.open(CACHE).then((c) => c.addAll(["./", "shell.js", "shell.css", "manifest.webmanifest"]))
      .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((n) => n !== CACHE).map((n) => caches.delete(n))))
      .then(() => self.clients.claim()));
});

// Only this site's own files, fetched plainly, are kept.
function cacheable(request) {
  if (request.method !== "GET") return false;
  const url = new URL(request.url);
  return url.origin === self.location.origin && !request.headers.has("range");
}

// A page's address is kept without its query, so "?autoplay=1" starts offline as well.
function key(request) {
  const url = new URL(request.url);
  if (request.mode === "navigate") url.search = "";
  url.hash = "";
  return url.href;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (!cacheable(request)) return;
  event.respondWith(
    fetch(request)
      .then((response) => {
        if (response.ok && response.type === "basic") {
          const copy = response.clone();
          event.waitUntil(caches.open(CACHE).then((c) => c.put(key(request), copy)));
        }
        return response;
      })
      .catch(() =>
        caches.open(CACHE).then((c) => c.match(key(request))).then((hit) => {
          if (hit) return hit;
          return new Response("Strikepoint is offline and this file was never loaded", {
            status: 503,
            headers: { "Content-Type": "text/plain" },
          });
        })));
});

self.addEventListener("message", (event) => {
  const urls = event.data && event.data.cache;
  if (!Array.isArray(urls)) return;
  const own = urls.filter((u) => {
    try {
      return new URL(u).origin === self.location.origin;
    } catch (e) {
      return false;
    }
  });
  event.waitUntil(
    caches.open(CACHE)
      .then((c) =>
        Promise.all(own.map((u) =>
          c.match(u).then((hit) => hit || fetch(u).then((r) => (r.ok ? c.put(u, r) : null))))))
      .then(() => true, () => false)
      .then((cached) => event.source && event.source.postMessage({ cached })));
});
