// What the tests of the web pages share: a static server of the pages, one headless
// Chromium for the test file (its own fresh profile), pages opened in browser contexts of
// their own, waits with time limits, the canvas's pixels, native headless runs and their
// event logs. scripts/web_test.sh sets PC_WEB_DIR (the pages), PC_NATIVE_RUN (the native
// programs and data) and PC_CHROMIUM. Every browser step has a time limit: nothing here
// can hang.
"use strict";
const assert = require("node:assert/strict");
const { after, before } = require("node:test");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { execFile } = require("child_process");
const puppeteer = require("puppeteer-core");
const { serve } = require("../../host/web/page/serve.js");

const webDir = process.env.PC_WEB_DIR;
const nativeRun = process.env.PC_NATIVE_RUN;
const chromium = process.env.PC_CHROMIUM || "/usr/bin/chromium";
const kStep = 20_000;      // one browser step (load, evaluate, wait)
const kRun = 90_000;       // a whole run in real time
const kTest = 180_000;     // one test

// The server and the browser of the test file, set up by before() and closed by after().
const h = { server: null, browser: null, base: null, scratch: null, webDir, nativeRun };
// Requests the tests make fail: the path of the page's own folder "without-NAME/" serves
// the pages without data file NAME.
function route(urlPath) {
    const m = /^\/without-([^/]+)(\/.*)$/.exec(urlPath);
    if (!m) return undefined;
    return m[2] === "/data/" + m[1] ? 404 : m[2];
}

// Starts the server of `dir` (the pages) and the browser for the test file that calls it.
function useBrowser({ dir = webDir } = {}) {
    before(async () => {
        assert.ok(webDir && fs.existsSync(path.join(webDir, "index.html")), "PC_WEB_DIR holds no pages");
        assert.ok(nativeRun && fs.existsSync(path.join(nativeRun, "shooter")), "PC_NATIVE_RUN holds no programs");
        h.scratch = fs.mkdtempSync(path.join(os.tmpdir(), "pc-web-test-"));
        if (typeof dir === "function") dir = dir(h.scratch);
        h.server = await serve(dir, 0, route);
        h.base = `http://127.0.0.1:${h.server.address().port}`;
        const args = ["--headless=new", "--disable-gpu", "--disable-background-networking",
                      "--disable-component-update", "--disable-sync", "--no-first-run",
                      "--disable-quic", "--mute-audio"];
        if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
        h.browser = await puppeteer.launch({
            executablePath: chromium, headless: true, args, timeout: kStep,
            // Above the longest wait in the page (a wait is one call of the protocol).
            protocolTimeout: kRun + kStep,
            userDataDir: path.join(h.scratch, "profile"),
        });
    });

    after(async () => {
        if (h.browser) await h.browser.close().catch(() => {});
        if (h.server) h.server.close();
        if (h.scratch) fs.rmSync(h.scratch, { recursive: true, force: true });
    });
    return h;
}

// A page in a browser context of its own (a window of its own: a tab behind another
// would be hidden and get no frames), with its console errors collected.
// `script` runs in the page before its own scripts.
async function open(url, { viewport = { width: 800, height: 600 }, script = null } = {}) {
    const context = await h.browser.createBrowserContext();
    const page = await context.newPage();
    page.setDefaultTimeout(kStep);
    const errors = [];
    page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
    page.on("pageerror", (e) => errors.push(e.message));
    await page.setViewport(viewport);
    if (script) await page.evaluateOnNewDocument(script);
    await page.goto(h.base + url, { waitUntil: "load" });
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

module.exports = { h, useBrowser, open, state, until, sleep, canvasPixels, native, comparableLog,
                   firstDifference, kStep, kRun, kTest };
