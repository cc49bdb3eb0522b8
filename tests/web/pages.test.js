// The web pages in headless Chromium, driven by puppeteer-core, against the native
// headless front end of the same runs. Run by scripts/web_test.sh, which builds the pages
// and sets PC_WEB_DIR (the pages), PC_NATIVE_RUN (the native programs and data) and
// PC_CHROMIUM. Every browser step has a time limit: nothing here can hang.
"use strict";
const assert = require("node:assert/strict");
const { after, before, describe, test } = require("node:test");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFile } = require("child_process");
const puppeteer = require("puppeteer-core");
const { readPng } = require("./png.js");
const { serve } = require("../../host/web/page/serve.js");

const webDir = process.env.PC_WEB_DIR;
const nativeRun = process.env.PC_NATIVE_RUN;
const chromium = process.env.PC_CHROMIUM || "/usr/bin/chromium";
const kStep = 20_000;      // one browser step (load, evaluate, wait)
const kRun = 90_000;       // a whole run in real time
const kTest = 180_000;     // one test

// How each program is played into its game by the keys of a script, and when its title
// screen shows (the moments of the index page's title pictures).
const programs = {
    shooter: { title: 2500, keys: "wait:3000 Space wait:1500 1 wait:300 1 wait:300 1 wait:300 1 wait:300 Enter", game: 12000 },
    hurdles: { title: 6400, keys: "wait:8000 Space wait:2000 Enter", game: 21000 },
    crates: { title: 9000, keys: "wait:4000 Space wait:3000 Enter", game: 14000 },
};

let server;
let browser;
let base;
let scratch;
// Requests the tests make fail: the path of the page's own folder "without-NAME/" serves
// the pages without data file NAME.
function route(urlPath) {
    const m = /^\/without-([^/]+)(\/.*)$/.exec(urlPath);
    if (!m) return undefined;
    return m[2] === "/data/" + m[1] ? 404 : m[2];
}

before(async () => {
    assert.ok(webDir && fs.existsSync(path.join(webDir, "index.html")), "PC_WEB_DIR holds no pages");
    assert.ok(nativeRun && fs.existsSync(path.join(nativeRun, "shooter")), "PC_NATIVE_RUN holds no programs");
    scratch = fs.mkdtempSync(path.join(os.tmpdir(), "pc-web-test-"));
    server = await serve(webDir, 0, route);
    base = `http://127.0.0.1:${server.address().port}`;
    const args = ["--headless=new", "--disable-gpu", "--disable-background-networking",
                  "--disable-component-update", "--disable-sync", "--no-first-run",
                  "--disable-quic", "--mute-audio"];
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    browser = await puppeteer.launch({
        executablePath: chromium, headless: true, args, timeout: kStep,
        // Above the longest wait in the page (a wait is one call of the protocol).
        protocolTimeout: kRun + kStep,
        userDataDir: path.join(scratch, "profile"),
    });
});

after(async () => {
    if (browser) await browser.close().catch(() => {});
    if (server) server.close();
    if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

// A page in a browser context of its own (a window of its own: a tab behind another
// would be hidden and get no frames), with its console errors collected.
// `script` runs in the page before its own scripts.
async function open(url, { viewport = { width: 800, height: 600 }, script = null } = {}) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    page.setDefaultTimeout(kStep);
    const errors = [];
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    page.on("pageerror", (e) => errors.push(e.message));
    await page.setViewport(viewport);
    if (script) await page.evaluateOnNewDocument(script);
    await page.goto(base + url, { waitUntil: "load" });
    return { page, errors, close: () => context.close().catch(() => {}) };
}

const state = (page) => page.evaluate(() => ({ state: pcPage.state, status: pcPage.status }));
const until = (page, fn, arg, timeout = kRun) =>
    page.waitForFunction(fn, { timeout, polling: 100 }, arg);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The canvas as RGBA bytes.
async function canvasPixels(page) {
    const b64 = await page.evaluate(() => {
        const c = document.getElementById("picture");
        const d = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
        let s = "";
        for (let i = 0; i < d.length; i += 0x8000)
            s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
        return btoa(s);
    });
    return Buffer.from(b64, "base64");
}

// Runs a native program headless; resolves with its status.
function native(program, args) {
    return new Promise((resolve, reject) => {
        execFile(path.join(nativeRun, program), ["--headless", ...args],
                 { cwd: nativeRun, timeout: kRun }, (error) => {
            if (error && typeof error.code !== "number") reject(error);
            else resolve(error ? error.code : 0);
        });
    });
}

// The event log up to the power going off, without what only the native run writes (its
// screenshot), the folders where the data files lie written as "<data>/".
function comparableLog(text, ...dataDirs) {
    return text.split("\n")
        .filter((l) => l && !/ screenshot /.test(l))
        .map((l) => dataDirs.reduce((line, dir) => line.split(dir).join("<data>/"), l))
        .filter((l) => !/ (power off|report) /.test(l));
}

function firstDifference(a, b) {
    if (a.length !== b.length) return `${a.length} bytes against ${b.length}`;
    for (let i = 0; i < a.length; i++)
        if (a[i] !== b[i]) {
            const p = i >> 2;
            return `first at x ${p % 640}, y ${Math.floor(p / 640)}: ${a[i]} against ${b[i]}`;
        }
    return null;
}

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
                         background: getComputedStyle(document.getElementById("screen")).backgroundColor };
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
