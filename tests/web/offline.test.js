// The pages as an installable web app that works offline: Chromium's own check of
// installability finds nothing missing on the index and the games' pages; after one visit
// of the index, with the browser offline, the index and each game load again and play
// their title screens; and after a new build (one data file changed and the service
// worker written again, as scripts/web_build.sh does) the pages take the new file, and
// the old cache is gone. On a copy of the build, served on its own.
"use strict";
const assert = require("node:assert/strict");
const { test } = require("node:test");
const fs = require("fs");
const path = require("path");
const { execFileSync } = require("child_process");
const { h, useBrowser, until, kStep, kTest } = require("./harness.js");

let copy;
useBrowser({
    dir: (scratch) => {
        copy = path.join(scratch, "web");
        fs.cpSync(h.webDir, copy, { recursive: true });
        return copy;
    },
});
const writeWorker = () => execFileSync(process.execPath, [path.resolve(__dirname, "../../host/web/page/offline_cache.js"), copy],
                                       { encoding: "utf8" }).trim();
const cacheName = () => /const kCache = "([^"]+)"/.exec(fs.readFileSync(path.join(copy, "sw.js"), "utf8"))[1];

// One tab of its own for the whole visit (the service worker belongs to the context).
async function visit() {
    const context = await h.browser.createBrowserContext();
    const page = await context.newPage();
    page.setDefaultTimeout(kStep);
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    await page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true });
    return { page, errors, context };
}

// The worker of the index is active and its cache holds every file of the build.
async function cached(page) {
    await until(page, () => navigator.serviceWorker.ready.then(() => true), undefined, kStep);
    return page.evaluate(async () => {
        const names = await caches.keys();
        const files = names.length === 1 ? (await (await caches.open(names[0])).keys()).length : 0;
        return { names, files, controlled: !!navigator.serviceWorker.controller };
    });
}

const playsTitle = async (page, name) => {
    await until(page, () => pcPage.state === "running" && pcPage.virtualMs > 1500 && pcPage.presents > 10, undefined, kStep);
    assert.equal(await page.evaluate(() => pcPage.message), "", `${name}: a message`);
};

test("installable; after one visit the index and the games play offline; a new build replaces the cache", { timeout: kTest }, async () => {
    // Installing is for the browser's own profile (a context of its own is incognito).
    const page = await h.browser.newPage();
    page.setDefaultTimeout(kStep);
    const errors = [];
    page.on("pageerror", (e) => errors.push(e.message));
    try {
        const cdp = await page.createCDPSession();
        for (const url of ["index.html", "shooter.html", "hurdles.html", "crates.html"]) {
            await page.goto(`${h.base}/${url}`, { waitUntil: "load" });
            await until(page, () => navigator.serviceWorker.ready.then(() => true), undefined, kStep);
            const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
            assert.deepEqual(installabilityErrors, [], url);
            const manifest = await cdp.send("Page.getAppManifest");
            assert.deepEqual(manifest.errors, [], url);
        }
        // One visit of the index only, in a fresh context.
        await page.close();
        const fresh = await visit();
        const p = fresh.page;
        await p.goto(`${h.base}/`, { waitUntil: "load" });
        const files = fs.readFileSync(path.join(copy, "sw.js"), "utf8").match(/^ "/gm).length;
        let c = await cached(p);
        assert.deepEqual(c.names, [cacheName()]);
        assert.equal(c.files, files, "files in the cache");
        await p.setOfflineMode(true);
        await p.reload({ waitUntil: "load" });
        assert.ok(await p.evaluate(() => [...document.images].every((i) => i.complete && i.naturalWidth > 0)),
                  "the index's pictures offline");
        for (const name of ["shooter", "hurdles", "crates"]) {
            await p.goto(`${h.base}/${name}.html?seed=1`, { waitUntil: "load" });
            await playsTitle(p, name);
        }
        await p.setOfflineMode(false);
        await p.close();

        // A new build: shooter's emblem of 10 bytes instead of 512, which the program refuses
        // by name.
        const old = cacheName();
        fs.writeFileSync(path.join(copy, "data", "znaczek.bin"), Buffer.alloc(10));
        writeWorker();
        assert.notEqual(cacheName(), old);
        // The page loads as it was while the new build's worker fills its cache, which
        // then takes over before a page loads its program: within a few loads the page runs
        // the new build, whose file is the one the page gets.
        const p2 = await fresh.context.newPage();
        p2.setDefaultTimeout(kStep);
        p2.on("pageerror", (e) => fresh.errors.push(e.message));
        const emblem = () => p2.evaluate(() => fetch("data/znaczek.bin").then((r) => r.arrayBuffer()).then((b) => b.byteLength));
        let loads = 0;
        for (let got = false; !got; ) {
            assert.ok(++loads <= 4, "the new build was not taken in three loads");
            await p2.goto(`${h.base}/shooter.html?seed=1`, { waitUntil: "load" });
            await until(p2, () => navigator.serviceWorker.getRegistration().then((r) =>
                (window.pcPage && pcPage.state === "running" && pcPage.virtualMs > 500) || !!(r && r.waiting)), undefined, kStep)
                .catch(() => {});  // a page caught switching loads once more
            got = (await emblem()) === 10;
            if (!got) assert.equal(await emblem(), 512, "a file of neither build");
        }
        // The program has it too: an emblem of 10 bytes, it says, will not do.
        await until(p2, () => pcPage.state === "ended" && pcPage.message.includes("znaczek.bin"), undefined, kStep);
        c = await cached(p2);
        assert.deepEqual(c.names, [cacheName()], "only the new build's cache");
        assert.deepEqual(errors.concat(fresh.errors), [], "page errors");
        await fresh.context.close();
    } finally {
        await page.close().catch(() => {});
    }
});
