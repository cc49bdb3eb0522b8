// The web pages in headless Chromium, driven by puppeteer-core, against the native
// headless front end of the same runs. Run by scripts/web_test.sh, which builds the pages
// and sets PC_WEB_DIR (the pages), PC_NATIVE_RUN (the native programs and data) and
// PC_CHROMIUM. Every browser step has a time limit: nothing here can hang.
"use strict";
const assert = require("node:assert/strict");
const { before, describe, test } = require("node:test");
const fs = require("fs");
const path = require("path");
const { execFile } = require("child_process");
const { h, useBrowser, open, state, until, sleep, canvasPixels, native, comparableLog, firstDifference,
        kStep, kRun, kTest } = require("./harness.js");
const { readPng } = require("../../host/web/page/png.js");

// How each program is played into its game by the keys of a script, and when its title
// screen shows (the moments of the index page's title pictures).
const programs = {
    shooter: { title: 2500, keys: "wait:3000 Space wait:1500 1 wait:300 1 wait:300 1 wait:300 1 wait:300 Enter", game: 12000 },
    hurdles: { title: 6400, keys: "wait:8000 Space wait:2000 Enter", game: 21000 },
    crates: { title: 9000, keys: "wait:4000 Space wait:3000 Enter", game: 14000 },
};

useBrowser();
const { webDir, nativeRun } = h;
let scratch;
before(() => { scratch = h.scratch; });

// The same run in the page (to virtual time `ms`, then the power goes off) and headless
// natively (a screenshot at `ms`): the canvas equals the screenshot pixel for pixel and
// the page's event log is the native one.
async function sameRun(name, query, ms, nativeArgs) {
    const shot = path.join(scratch, `${name}-${ms}-${process.hrtime.bigint()}.png`);
    const log = shot.replace(/\.png$/, ".log");
    const done = native(name, [...nativeArgs, "--screenshot", `${ms}:${shot}`,
                               "--max-ms", String(ms + 1), "--log", log]);
    const { page, errors, close } = await open(`/${name}.html?${query}&max-ms=${ms}&log=1`);
    try {
        await until(page, () => pcPage.state === "ended");
        assert.deepEqual(await state(page), { state: "ended", status: 124 });
        assert.equal(await done, 124);
        const expected = readPng(shot);
        assert.equal(firstDifference(await canvasPixels(page), expected.rgba), null,
                     `${name} at ${ms} ms: the canvas differs from the headless screenshot`);
        const pageLog = comparableLog(await page.evaluate(() => pcPage.log), "/data/");
        const nativeLog = comparableLog(fs.readFileSync(log, "utf8"), nativeRun + "/");
        assert.deepEqual(pageLog, nativeLog);
        assert.deepEqual(errors, [], "console errors");
    } finally {
        await close();
    }
}

describe("each page", { concurrency: true, timeout: kTest }, () => {
    for (const [name, p] of Object.entries(programs)) {
        test(`${name}: loads without a console error and shows its title screen as the headless front end does`,
             () => sameRun(name, "seed=1", p.title, ["--seed", "1"]));
        test(`${name}: a scripted game with the demo player gives the headless run's picture and log`,
             () => sameRun(name, `seed=1&autoplay=1&keys=${encodeURIComponent(p.keys)}`, p.game,
                           ["--seed", "1", "--autoplay", "--keys", p.keys]));
    }
});

// Real key events of the browser (puppeteer's keyboard: trusted events through the
// DevTools protocol) take each program from its title through its options into the game:
// the keyboard handler the programs install only for a game, and what the game does then,
// are in the log when the power goes off.
const realKeys = {
    shooter: { steps: [[3300, "Space"], [1500, "Digit1"], [300, "Digit1"], [300, "Digit1"], [300, "Digit1"], [300, "Enter"]],
               game: / vector 09 set$/, after: 1500 },
    hurdles: { steps: [[8300, "Space"], [2000, "Enter"]], game: / dma1 start /, after: 6000 },
    crates: { steps: [[4300, "Space"], [3000, "Enter"]], game: / vector 09 set$/, after: 5500 },
};

describe("real key events", { concurrency: true, timeout: kTest }, () => {
    for (const [name, r] of Object.entries(realKeys)) {
        test(`${name}: reach the game`, async () => {
            const { page, errors, close } = await open(`/${name}.html?seed=1&log=1`);
            try {
                await until(page, () => pcPage.state === "running", undefined, kStep);
                let title = null;
                let lastKeyAt = 0;
                for (const [wait, key] of r.steps) {
                    // Virtual time, not the wall clock, says when the program is ready.
                    await until(page, (t) => pcPage.virtualMs >= t, lastKeyAt + wait);
                    if (!title) title = await canvasPixels(page);
                    await page.keyboard.press(key);
                    lastKeyAt = await page.evaluate(() => pcPage.virtualMs);
                }
                await until(page, (t) => pcPage.virtualMs >= t, lastKeyAt + r.after);
                await page.evaluate(() => pcPage.powerOff());
                await until(page, () => pcPage.state === "ended", undefined, kStep);
                assert.deepEqual(await state(page), { state: "ended", status: 0 });
                const log = (await page.evaluate(() => pcPage.log)).split("\n");
                const keyDowns = log.filter((l) => / key down /.test(l)).map((l) => l.split(" ").pop());
                const codes = { Space: "39", Digit1: "02", Enter: "1c" };
                assert.deepEqual(keyDowns, r.steps.map(([, k]) => codes[k]));
                const lastKey = log.findLastIndex((l) => / key up /.test(l));
                assert.ok(log.slice(lastKey).some((l) => r.game.test(l)),
                          `no ${r.game} after the last key:\n${log.slice(lastKey).join("\n")}`);
                assert.notEqual(firstDifference(await canvasPixels(page), title), null,
                                "the picture is still the title screen");
                assert.deepEqual(errors, [], "console errors");
            } finally {
                await close();
            }
        });
    }
});

test("the sound starts with the first key and the worklet gets the title's blips", { timeout: kTest }, async () => {
    const { page, errors, close } = await open("/shooter.html?seed=1");
    try {
        await until(page, () => pcPage.state === "running", undefined, kStep);
        const quiet = await page.evaluate(() => ({ sound: pcPage.sound.state,
                                                   hint: !document.getElementById("hint").hidden }));
        assert.deepEqual(quiet, { sound: "off", hint: true });
        // Shift: a key the title ignores (it goes to no keyboard buffer).
        await page.keyboard.press("ShiftLeft");
        await until(page, () => pcPage.sound.state === "running" && pcPage.sound.worklet,
                    undefined, kStep);
        await until(page, () => pcPage.sound.stats && pcPage.sound.stats.receivedLoud > 0 &&
                                pcPage.sound.stats.loudBlocks > 0, undefined, kStep);
        assert.equal(await page.evaluate(() => document.getElementById("hint").hidden), true);
        assert.ok(await page.evaluate(() => pcPage.sound.queuedMs) >= 0);
        assert.deepEqual(errors, [], "console errors");
    } finally {
        await close();
    }
});

describe("a data file that cannot be loaded", { concurrency: true, timeout: kTest }, () => {
    const cases = [["shooter", "font24.2kf"], ["hurdles", "SKOCZEK.BMP"], ["crates", "ludki.bin"],
                   ["hurdles", "files.json"]];
    for (const [name, file] of cases) {
        test(`${name} without ${file}: a message names the file`, async () => {
            const { page, close } = await open(`/without-${file}/${name}.html?seed=1`);
            try {
                await until(page, () => pcPage.state === "ended", undefined, kStep);
                const shown = await page.evaluate(() => {
                    const box = document.getElementById("message");
                    return { visible: !box.hidden && box.offsetHeight > 0, text: box.textContent };
                });
                assert.ok(shown.visible, "no message shown");
                assert.ok(shown.text.includes(file), `the message does not name ${file}: ${shown.text}`);
                // A file the program needs is named by the program itself too, with what it is.
                if (file !== "files.json")
                    assert.match(shown.text, new RegExp(`${name}: cannot start:\\n"${file.replace(".", "\\.")}", `));
            } finally {
                await close();
            }
        });
    }
});

// The files each program opens in a long native game (its event log's "file open" lines).
async function openedByNative(name) {
    const log = path.join(scratch, `${name}-opens-${process.hrtime.bigint()}.log`);
    assert.equal(await native(name, ["--seed", "3", "--autoplay", "--max-ms", "200000", "--log", log]), 124);
    const opened = fs.readFileSync(log, "utf8").split("\n")
        .map((l) => / file open (\S+) ok$/.exec(l)).filter(Boolean).map((m) => path.basename(m[1]));
    return [...new Set(opened)].sort();
}

describe("each page fetches its own program's data files", { concurrency: true, timeout: kTest }, () => {
    const lists = () => JSON.parse(fs.readFileSync(path.join(webDir, "data", "files.json"), "utf8"));
    for (const name of Object.keys(programs)) {
        test(`${name}: the files its native program opens, and only those`, async () => {
            assert.deepEqual(lists()[name], await openedByNative(name));
            const { page, errors, close } = await open(`/${name}.html?seed=1&max-ms=2000`);
            const fetched = [];
            page.on("request", (r) => {
                const m = /\/data\/([^?]*)$/.exec(new URL(r.url()).pathname);
                if (m) fetched.push(decodeURIComponent(m[1]));
            });
            try {
                await page.reload({ waitUntil: "load" });
                await until(page, () => pcPage.state === "ended", undefined, kStep);
                assert.deepEqual([...new Set(fetched)].sort(), ["files.json", ...lists()[name]].sort());
                assert.equal(await page.evaluate(() => pcPage.message), "");
                assert.deepEqual(errors, [], "console errors");
            } finally {
                await close();
            }
        });
    }
    test("hurdles without crates' ludki.bin: no message, the game runs", async () => {
        const { page, close } = await open("/without-ludki.bin/hurdles.html?seed=1&max-ms=3000");
        try {
            await until(page, () => pcPage.state === "ended", undefined, kStep);
            assert.deepEqual(await state(page), { state: "ended", status: 124 });
            assert.equal(await page.evaluate(() => document.getElementById("message").hidden), true);
        } finally {
            await close();
        }
    });
});

describe("the URL's parameters", { concurrency: true, timeout: kTest }, () => {
    // [query, the program's arguments]
    const cases = [
        ["seed=1&seed=2", ["--seed", "2"]],
        ["max-ms=5&keys=Space&max-ms=7", ["--keys", "Space", "--max-ms", "7"]],
        ["autoplay", ["--autoplay"]],
        ["autoplay=", ["--autoplay"]],
        ["autoplay=1", ["--autoplay"]],
        ["autoplay=0", []],
        ["autoplay=false", []],
        ["autoplay=1&autoplay=no", []],
        ["mute=&strict=yes", ["--mute", "--strict"]],
        ["log=0", []],
    ];
    test("become the program's options: a repeated one takes its last value, a flag is on when present unless it says no", async () => {
        // A run of a millisecond where the query gives no length of its own.
        const own = (query) => query.includes("max-ms");
        const withoutLength = (args) => {
            const i = args.indexOf("--max-ms");
            return [...args.slice(0, i), ...args.slice(i + 2)];
        };
        for (const [query, expected] of cases) {
            const { page, close } = await open(`/shooter.html?${query}${own(query) ? "" : "&max-ms=1"}`);
            try {
                const args = await page.evaluate(() => pcPage.args);
                assert.deepEqual(own(query) ? args : withoutLength(args), expected, query);
            } finally {
                await close();
            }
        }
    });
    test("shooter: seed given twice shows the title of the last", () =>
        sameRun("shooter", "seed=4&seed=1", programs.shooter.title, ["--seed", "1"]));
    test("shooter: an empty autoplay= plays with the demo player", () =>
        sameRun("shooter", `seed=1&autoplay=&keys=${encodeURIComponent(programs.shooter.keys)}`, programs.shooter.game,
                ["--seed", "1", "--autoplay", "--keys", programs.shooter.keys]));
    test("a key script longer than node's usual 16 KB of header reaches the program", async () => {
        // 48 KB of steps, then the keys into shooter's game.
        const keys = "wait:1 ".repeat(7000) + programs.shooter.keys;
        const { page, errors, close } = await open(`/shooter.html?seed=1&max-ms=100&keys=${encodeURIComponent(keys)}`);
        try {
            await until(page, () => pcPage.state === "ended", undefined, kStep);
            assert.deepEqual(await state(page), { state: "ended", status: 124 });
            assert.equal(await page.evaluate(() => pcPage.args[pcPage.args.indexOf("--keys") + 1]), keys);
            assert.deepEqual(errors, [], "console errors");
        } finally {
            await close();
        }
    });
});

test("the browser's own shortcuts for the games' keys are suppressed; F5 does not reload", { timeout: kTest }, async () => {
    const { page, close } = await open("/hurdles.html?seed=1");
    try {
        await until(page, () => pcPage.state === "running", undefined, kStep);
        await page.evaluate(() => {
            window.pcTestMark = "still here";
            window.pcTestKeys = [];
            window.addEventListener("keydown", (e) => pcTestKeys.push([e.code, e.defaultPrevented]));
        });
        const keys = ["ArrowDown", "ArrowUp", "ArrowLeft", "ArrowRight", "Space", "Enter", "Tab",
                      "Digit1", "KeyS", "KeyA", "F5", "Backspace", "Escape"];
        for (const k of keys) await page.keyboard.press(k);
        await page.keyboard.down("AltRight");
        await page.keyboard.press("KeyS");
        await page.keyboard.up("AltRight");
        await page.keyboard.down("AltLeft");
        await page.keyboard.press("KeyL");
        await page.keyboard.up("AltLeft");
        await sleep(300);
        const seen = await page.evaluate(() => ({ mark: window.pcTestMark, keys: pcTestKeys }));
        assert.equal(seen.mark, "still here", "the page was reloaded");
        assert.deepEqual(seen.keys, [...keys, "AltRight", "KeyS", "AltLeft", "KeyL"].map((k) => [k, true]));
    } finally {
        await close();
    }
});

test("the picture is scaled by whole numbers and the overscan colour fills the rest", { timeout: kTest }, async () => {
    const sizes = [
        [{ width: 1400, height: 1100 }, 1280],                      // two pixels per pixel
        [{ width: 700, height: 560, deviceScaleFactor: 2 }, 640],    // two device pixels
        [{ width: 1000, height: 700 }, 640],
        [{ width: 500, height: 500 }, null],                         // smaller: same shape
    ];
    for (const [viewport, width] of sizes) {
        const { page, close } = await open("/crates.html?seed=1&max-ms=1500", { viewport });
        try {
            await until(page, () => pcPage.state === "ended", undefined, kStep);
            const got = await page.evaluate(() => {
                const r = document.getElementById("picture").getBoundingClientRect();
                const s = document.getElementById("screen").getBoundingClientRect();
                return { w: r.width, h: r.height, sw: s.width, sh: s.height, border: pcPage.border,
                         background: getComputedStyle(document.getElementById("stage")).backgroundColor };
            });
            if (width) {
                assert.equal(got.w, width, JSON.stringify(viewport));
            } else {
                assert.ok(got.w <= got.sw && got.h <= got.sh && got.w > 0);
            }
            assert.equal(got.w * 480, got.h * 640);
            const r = got.border & 0xff, g = (got.border >>> 8) & 0xff, b = (got.border >>> 16) & 0xff;
            assert.equal(got.background, `rgb(${r}, ${g}, ${b})`);
        } finally {
            await close();
        }
    }
});

test("a hidden tab stops the game, which then goes on without racing", { timeout: kTest }, async () => {
    const { page, close } = await open("/shooter.html?seed=1");
    try {
        await until(page, () => pcPage.state === "running" && pcPage.virtualMs > 500, undefined, kStep);
        const other = await page.browserContext().newPage();  // in front: the game's tab is hidden
        const hiddenAt = await page.evaluate(() => pcPage.virtualMs);
        assert.equal(await page.evaluate(() => document.hidden), true);
        await sleep(1500);
        const stillAt = await page.evaluate(() => pcPage.virtualMs);
        assert.ok(stillAt - hiddenAt < 100, `virtual time went on by ${stillAt - hiddenAt} ms while hidden`);
        await other.close();
        await page.bringToFront();
        await until(page, (t) => pcPage.virtualMs > t + 200, stillAt, kStep);
        const t0 = await page.evaluate(() => [pcPage.virtualMs, performance.now()]);
        await sleep(1000);
        const t1 = await page.evaluate(() => [pcPage.virtualMs, performance.now()]);
        const rate = (t1[0] - t0[0]) / (t1[1] - t0[1]);
        // Racing through the 1.5 s missed would be well above 1.5; a loaded machine may lag.
        assert.ok(rate > 0.6 && rate < 1.4, `virtual time ran at ${rate} of real time after showing again`);
    } finally {
        await close();
    }
});

test("a still picture asks the browser for no frames; a change brings them back", { timeout: kTest }, async () => {
    // shooter's options screen stays as it is until a key changes it.
    const countFrames = () => {
        const ask = window.requestAnimationFrame.bind(window);
        window.pcFramesAsked = 0;
        window.requestAnimationFrame = (f) => {
            window.pcFramesAsked++;
            return ask(f);
        };
    };
    const { page, errors, close } = await open("/shooter.html?seed=1&keys=wait:3000%20Space", { script: countFrames });
    try {
        const now = () => page.evaluate(() => ({ virtual: pcPage.virtualMs, page: performance.now(),
                                                 asked: pcFramesAsked, presents: pcPage.presents }));
        await until(page, () => pcPage.virtualMs > 6000, undefined, kStep);
        const t0 = await now();
        await sleep(1000);
        const t1 = await now();
        assert.equal(t1.presents, t0.presents, "the options screen changed by itself");
        assert.ok(t1.asked - t0.asked <= 2, `${t1.asked - t0.asked} animation frames asked for in a second of a still picture`);
        const rate = (t1.virtual - t0.virtual) / (t1.page - t0.page);
        assert.ok(rate > 0.6 && rate < 1.4, `virtual time ran at ${rate} of real time`);
        await page.keyboard.press("Digit2");  // another choice: the picture changes
        await until(page, (n) => pcPage.presents > n, t1.presents, kStep);
        await sleep(300);
        const t2 = await now();
        assert.ok(t2.asked - t1.asked >= 10, `${t2.asked - t1.asked} animation frames asked for after the change`);
        assert.deepEqual(errors, [], "console errors");
    } finally {
        await close();
    }
});

// The same build under node, headless: a whole game with the demo player logs what the
// native headless run logs, state checkpoints included.
describe("the web build under node", { concurrency: true, timeout: kTest }, () => {
    for (const [name, p] of Object.entries(programs)) {
        test(`${name}: a headless game is the native one`, async () => {
            const work = fs.mkdtempSync(path.join(scratch, `${name}-node-`));
            const args = ["--headless", "--seed", "7", "--autoplay", "--keys", p.keys,
                          "--max-ms", "120000", "--checkpoints", "500", "--log", "run.log"];
            for (const f of fs.readdirSync(path.join(webDir, "data")))
                fs.copyFileSync(path.join(webDir, "data", f), path.join(work, f));
            const run = (file, a) => new Promise((resolve, reject) =>
                execFile(file[0], [...file.slice(1), ...a], { cwd: work, timeout: kRun },
                         (error) => (error && typeof error.code !== "number" ? reject(error) : resolve(error ? error.code : 0))));
            assert.equal(await run([path.join(nativeRun, name)], args), 124);
            // Both programs find their data in the current directory or beside themselves.
            const nativeLog = comparableLog(fs.readFileSync(path.join(work, "run.log"), "utf8"),
                                            work + "/", nativeRun + "/");
            assert.equal(await run([process.execPath, path.resolve(__dirname, "../../host/web/page/node_run.js"),
                                    webDir, name], args), 124);
            const nodeLog = comparableLog(fs.readFileSync(path.join(work, "run.log"), "utf8"),
                                          "/cwd/", "/data/");
            assert.ok(nativeLog.filter((l) => / checkpoint /.test(l)).length >= 200);
            assert.deepEqual(nodeLog, nativeLog);
        });
    }
});
