// Keeps the site for playing offline. Each build has its own cache name, so
// a new version is fetched in full at the next visit and the old one dropped.
const CACHE = "sirelle-@SITE_VERSION@";
const FILES = ["./", "index.html", "page.js", "page.css", "sirelle.js", "sirelle.wasm",
  "libfluidsynth.js", "js-synthesizer.js", "music.sf2", "Data/D001", "Data/V001",
  "icon.ico", "manifest.webmanifest"];

self.addEventListener("install", (e) => {
  // Revalidated, not downloaded again: the first visit has just fetched them.
  e.waitUntil(caches.open(CACHE).then((c) =>
    c.addAll(FILES.map((f) => new Request(f, { cache: "no-cache" })))));
});
self.addEventListener("activate", (e) => {
  e.waitUntil(caches.keys().then((keys) =>
    Promise.all(keys.filter((k) => k.startsWith("sirelle-") && k !== CACHE)
                    .map((k) => caches.delete(k)))));
});
// This version's files from its cache; anything else from the network.
self.addEventListener("fetch", (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== "GET" || url.origin !== location.origin) return;
  e.respondWith(caches.open(CACHE).then((c) => c.match(e.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(e.request)));
});
