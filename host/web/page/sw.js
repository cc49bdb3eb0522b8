// The service worker of the web build: keeps every file of the build in one cache, so that
// after one visit the pages load and play with no network at all. scripts/web_build.sh
// writes it from this template (host/web/page/offline_cache.js) with the list of the
// files and a cache name made from their contents: a new build is a new worker, which
// fetches all of its files into its own cache, waits until a page lets it take over
// (offline.js), and then deletes the caches of the builds before it.
"use strict";

const kCache = "@CACHE@";
const kFiles = @FILES@;

self.addEventListener("install", (event) => {
    // Every file, not from the browser's HTTP cache; one that fails fails the whole install,
    // and the build before stays.
    event.waitUntil(caches.open(kCache).then((cache) =>
        cache.addAll(kFiles.map((f) => new Request(f, { cache: "reload" })))));
});

self.addEventListener("message", (event) => {
    if (event.data === "take-over") self.skipWaiting();
});

self.addEventListener("activate", (event) => {
    event.waitUntil((async () => {
        for (const name of await caches.keys())
            if (name !== kCache && name.startsWith("pc-")) await caches.delete(name);
        await self.clients.claim();
    })());
});

// The build's files from the cache (a page with its options in the URL as the page), any
// other request from the network.
self.addEventListener("fetch", (event) => {
    const request = event.request;
    if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
    event.respondWith(caches.open(kCache).then((cache) =>
        cache.match(request, { ignoreSearch: request.mode === "navigate" })).then((hit) => hit || fetch(request)));
});
