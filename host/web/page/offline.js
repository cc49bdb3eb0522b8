// Keeps the pages for use without a network: registers the service worker (sw.js, which
// scripts/web_build.sh writes with the list of every file of the build and a cache named
// after their contents). A new build's worker fetches all of its files into a cache of
// its own and then waits: it takes over only when a page is about to load its program
// (or on the index, which loads none), and that page loads again from the new cache, so a
// page never runs with files of two builds.
//   pcOffline.ready   resolves when the page may load the rest of its files
"use strict";

const pcOffline = (() => {
    const sw = navigator.serviceWorker;
    if (!sw || !window.isSecureContext) return { ready: Promise.resolve(), registration: null };
    const offline = { registration: null };
    let switching = false;
    // The waiting worker of a newer build takes over and the page loads again from it.
    function takeOver(worker) {
        if (switching || !sw.controller) return false;  // the first visit: nothing to replace
        switching = true;
        let reloading = false;
        const reload = () => {
            if (!reloading) location.reload();
            reloading = true;
        };
        sw.addEventListener("controllerchange", reload);
        worker.addEventListener("statechange", () => { if (worker.state === "activated") reload(); });
        worker.postMessage("take-over");
        setTimeout(reload, 3000);  // however the switch went, the page loads again
        return true;
    }
    // Only while the page has not begun its program (the index never does).
    const mayTakeOver = () => !globalThis.pcPage || globalThis.pcPage.state === "loading";
    offline.ready = new Promise((resolve) => {
        // The page never waits long for it (a worker that cannot be reached changes
        // nothing), but never goes on while it switches to a newer build.
        const done = () => { if (!switching) resolve(); };
        setTimeout(done, 2000);
        sw.register("sw.js").then((registration) => {
            offline.registration = registration;
            registration.addEventListener("updatefound", () => {
                const worker = registration.installing;
                worker.addEventListener("statechange", () => {
                    if (worker.state === "installed" && mayTakeOver()) takeOver(worker);
                });
            });
            if (registration.waiting) takeOver(registration.waiting);
            // A newer build is looked for at every load (offline this fails, and changes
            // nothing).
            else registration.update().catch(() => {});
        }).catch(() => {}).then(done);
    });
    return offline;
})();
