// The games played with fingers alone (a phone's screen with touch) and with the mouse
// alone, on the page's keypad and picture: every touch must be the same key at the
// emulated keyboard that a real key gives. Each game is first played by the page's demo
// player with its options answered by real keys (the oracle); then the same keys, the
// answers and the demo player's presses and releases, are given as touches of the
// keypad's buttons (or clicks) at the very frames the oracle had them, with the demo
// player off. The event log must then be the oracle's line for line (the keys in it
// exactly those the touches stand for, a release for every press), and the game must have
// got as far: shooter's first stage to a hit, a hurdles round won, a crates crate dropped
// on its board.
"use strict";
const assert = require("node:assert/strict");
const { describe, test } = require("node:test");
const { useBrowser, open, until, canvasPixels, comparableLog, kRun, kStep, kTest } = require("./harness.js");

useBrowser();

// Each game's answers ([virtual ms, button], a key held 60 ms; a button alone is one of
// the keypad's own, giving no key), the button of the main action, how long the game is
// played, and what the picture shows then and not at `before`: some pixels of `colour`
// inside `rect` [x0, y0, x1, y1] of the 640 x 480 picture.
const games = {
    shooter: {
        // The title; letters, slow, easy, typed: Ą, B and Ż (Alt+A, b, Alt+Z); the start.
        answers: [[3300, "picture"], [4800, "digit1"], [5100, "digit1"], [5400, "digit1"], [5700, "digit2"],
                  ["letters"], ["tabPolish"], [6000, "plA"], ["tabLetters"], [6300, "keyB"], ["tabPolish"],
                  [6600, "plZ"], ["back"], [7100, "fire"]],
        main: "fire", end: 12500,
        // The first mark of stage 1 filled (a green star at the foot of its column).
        reached: { rect: [18, 322, 46, 352], colour: [40, 186, 40], before: 9000 },
    },
    hurdles: {
        answers: [[8300, "picture"], [10300, "enter"]],
        main: "jump", end: 24000,
        // The first score window of the left tower lit.
        reached: { rect: [4, 296, 36, 330], colour: [255, 255, 85], before: 19000 },
    },
    crates: {
        answers: [[4300, "picture"], [7300, "enter"]],
        main: "drop", end: 18500,
        // The crate on the first hill, above the board of its figure.
        reached: { rect: [168, 290, 198, 322], colour: null, before: 13000 },
    },
};
const sky = [85, 255, 255];

// The buttons of the scan codes the demo players press.
const demoButtons = { "39": null, "e04b": "left", "e04d": "right", "e048": "up", "e050": "down", "1c": "enter", "01": "esc" };

// Presses and releases at virtual times: { at, button, down } (a keypad button of its own
// has no `down`), in order.
function answerSteps(answers) {
    const steps = [];
    let pending = [];
    for (const a of answers) {
        if (a.length === 1) {
            pending.push(a[0]);
            continue;
        }
        const [at, button] = a;
        for (const b of pending) steps.push({ at, button: b });
        pending = [];
        steps.push({ at, button, down: true }, { at: at + 60, button, down: false });
    }
    return steps;
}

const keyLines = (log) => log.split("\n").filter((l) => / key (down|up) /.test(l));

// The pixels of `colour` (or, without one, not of the sky) inside `rect` of RGBA pixels.
function count(pixels, [x0, y0, x1, y1], colour) {
    let n = 0;
    for (let y = y0; y < y1; y++)
        for (let x = x0; x < x1; x++) {
            const p = pixels.subarray((y * 640 + x) * 4, (y * 640 + x) * 4 + 3);
            const c = colour || sky;
            const same = p[0] === c[0] && p[1] === c[1] && p[2] === c[2];
            if (colour ? same : !same) n++;
        }
    return n;
}

// Plays `name` with the steps given by `input` ("keys", "touch" or "mouse"): each group
// of steps of one virtual time is given while the emulated PC is held at that frame, so
// that the frame takes them all. The picture is looked at once, at `look`. Ends the run at
// `end`; returns its event log, the picture at `look` and at the end.
async function play(name, input, steps, end, { autoplay = false, look = null } = {}) {
    const viewport = input === "touch" ? { width: 844, height: 390, isMobile: true, hasTouch: true }
                                       : { width: 1280, height: 800 };
    const { page, errors, close } = await open(`/${name}.html?seed=1&log=1${autoplay ? "&autoplay=1" : ""}`, { viewport });
    try {
        await until(page, () => pcPage.state === "running", undefined, kStep);
        if (input === "mouse") {
            // The keypad shows behind its button for a mouse; the mouse shows it.
            assert.equal(await page.evaluate(() => pcPage.keypad.shown), false);
            await page.click("#keypad");
        }
        assert.equal(await page.evaluate(() => pcPage.keypad.shown), input !== "keys");
        const cdp = input === "touch" ? await page.createCDPSession() : null;
        const touching = new Map();  // button -> touch point
        let nextId = 1;
        const where = (button) => page.evaluate((b) => {
            const e = b === "picture" ? document.getElementById("screen") : document.querySelector(`[data-key="${b}"]`);
            if (!e) return null;
            const r = e.getBoundingClientRect();
            return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
        }, button);
        // A finger down: all fingers down so far; a finger up: that finger alone.
        const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
        async function give(step) {
            const codes = await page.evaluate((b) => PcKeypad.buttons[b].codes || [], step.button);
            if (input === "keys") {
                for (const c of step.down ? codes : [...codes].reverse())
                    await (step.down ? page.keyboard.down(c) : page.keyboard.up(c));
                return codes.length;
            }
            const at = step.down === false && input === "touch" ? touching.get(step.button) : await where(step.button);
            assert.ok(at, `no button ${step.button} at ${step.at}: ${await page.evaluate(() =>
                JSON.stringify([pcPage.keypad, [...document.querySelectorAll("[data-key]")].map((e) => e.dataset.key)]))}`);
            if (input === "mouse") {
                if (step.down !== false) {
                    await page.mouse.move(at.x, at.y);
                    await page.mouse.down();
                }
                if (step.down !== true) await page.mouse.up();
            } else {
                if (step.down !== false) {
                    touching.set(step.button, { x: at.x, y: at.y, id: nextId++ });
                    await touch("touchStart", [...touching.values()]);
                }
                if (step.down !== true) {
                    await touch("touchEnd", [touching.get(step.button)]);
                    touching.delete(step.button);
                }
            }
            return step.down === undefined ? 0 : codes.length;
        }
        let lookedAt = null;
        const groups = [];
        for (const s of steps) {
            if (groups.length && groups[groups.length - 1].at === s.at) groups[groups.length - 1].steps.push(s);
            else groups.push({ at: s.at, steps: [s] });
        }
        if (look !== null) groups.push({ at: look, steps: [], look: true });
        groups.sort((a, b) => a.at - b.at);
        for (const g of groups) {
            // The log's times are rounded to microseconds: the frame a hair before them.
            await page.evaluate((t) => pcPage.holdAt(t), g.at - 0.01);
            if (g.look) lookedAt = await canvasPixels(page);
            let keys = 0;
            for (const s of g.steps) keys += await give(s);
            await until(page, (n) => pcPage.keysWaiting() >= n, keys, kStep).catch(async (e) => {
                throw new Error(`${keys} keys at ${g.at} (${JSON.stringify(g.steps)}), ${await page.evaluate(() =>
                    pcPage.keysWaiting())} waiting: ${e.message}`);
            });
            assert.equal(await page.evaluate(() => pcPage.keysWaiting()), keys, `keys given at ${g.at}`);
            // The next holdAt lets this frame go on and holds the next one in one step: a
            // resume() first would leave the emulated PC running unheld for a round trip,
            // and on a busy machine past the next group's frame.
        }
        await page.evaluate((t) => pcPage.holdAt(t), end);
        const last = await canvasPixels(page);
        await page.evaluate(() => { pcPage.powerOff(); pcPage.resume(); });
        await until(page, () => pcPage.state === "ended", undefined, kRun);
        const log = await page.evaluate(() => pcPage.log);
        assert.deepEqual(errors, [], "console errors");
        return { log, last, lookedAt };
    } finally {
        await close();
    }
}

// The oracle's run: the answers by real keys, the demo player plays.
const oracles = {};
function oracle(name) {
    const g = games[name];
    if (!oracles[name]) oracles[name] = play(name, "keys", answerSteps(g.answers), g.end, { autoplay: true });
    return oracles[name];
}

// The demo player's presses and releases after the answers, as steps on its buttons.
function demoSteps(name, log) {
    const g = games[name];
    // Each answer's key down and up, and Alt's with a Polish letter.
    const answered = g.answers.filter((a) => a.length > 1).reduce((n, [, b]) => n + (b.startsWith("pl") ? 4 : 2), 0);
    return keyLines(log).slice(answered).map((l) => l.split(" ")).map(([t, , upDown, code]) => {
        const button = code in demoButtons ? demoButtons[code] || g.main : null;
        assert.ok(button, `the demo player pressed ${code}, which no button of ${name}'s keypad gives`);
        return { at: Number(t), button, down: upDown === "down" };
    });
}

async function playedAlike(name, input) {
    const g = games[name];
    const expected = await oracle(name);
    const demo = demoSteps(name, expected.log);
    assert.ok(demo.length >= 2, "the demo player pressed nothing");
    if (name === "shooter") {
        // Steering and firing: two fingers down at once.
        const down = new Set();
        let most = 0;
        for (const s of demo) {
            if (s.down) down.add(s.button);
            else down.delete(s.button);
            most = Math.max(most, down.size);
        }
        assert.ok(most >= 2, "never two buttons held at once");
    }
    const run = await play(name, input, [...answerSteps(g.answers), ...demo], g.end, { look: g.reached.before });
    // The keys: exactly those of the touches, each released.
    const keys = keyLines(run.log);
    assert.deepEqual(keys, keyLines(expected.log));
    const held = new Map();
    for (const l of keys) {
        const [, , upDown, code] = l.split(" ");
        held.set(code, (held.get(code) || 0) + (upDown === "down" ? 1 : -1));
        assert.ok(held.get(code) >= 0 && held.get(code) <= 1, `${l}: pressed twice or released unpressed`);
    }
    assert.deepEqual([...held.values()].filter((n) => n !== 0), [], "a key left down");
    // The whole run is the oracle's, and it got as far.
    assert.deepEqual(comparableLog(run.log, "/data/"), comparableLog(expected.log, "/data/"));
    const { rect, colour } = g.reached;
    const colours = (pixels) => {
        const seen = new Map();
        for (let y = rect[1]; y < rect[3]; y++)
            for (let x = rect[0]; x < rect[2]; x++) {
                const k = [...pixels.subarray((y * 640 + x) * 4, (y * 640 + x) * 4 + 3)].join(",");
                seen.set(k, (seen.get(k) || 0) + 1);
            }
        return JSON.stringify([...seen]);
    };
    assert.ok(count(run.last, rect, colour) > 0, `${name}: not reached at ${g.end} ms: ${colours(run.last)} against ${colours(run.lookedAt)}`);
    assert.equal(count(run.lookedAt, rect, colour), 0, `${name}: already so at ${g.reached.before} ms`);
}

describe("played by touch alone", { concurrency: true, timeout: kTest }, () => {
    test("shooter: the questions answered on the keypad (Polish letters typed), a stage played to a hit, two fingers at once",
         () => playedAlike("shooter", "touch"));
    test("hurdles: a round won with the jump button", () => playedAlike("hurdles", "touch"));
    test("crates: a crate dropped on its board", () => playedAlike("crates", "touch"));
    test("crates: the same with the mouse alone", () => playedAlike("crates", "mouse"));
});

test("a finger that leaves its button releases its key; the picture is Space", { timeout: kTest }, async () => {
    const { page, errors, close } = await open("/hurdles.html?seed=1&log=1",
                                               { viewport: { width: 390, height: 844, isMobile: true, hasTouch: true } });
    try {
        await until(page, () => pcPage.state === "running", undefined, kStep);
        const cdp = await page.createCDPSession();
        const centre = (sel) => page.evaluate((s) => {
            const r = document.querySelector(s).getBoundingClientRect();
            return { x: r.left + r.width / 2, y: r.top + r.height / 2, w: r.width };
        }, sel);
        const up = await centre('[data-key="up"]');
        const keys = () => page.evaluate(() => pcPage.keysWaiting());
        await page.evaluate(() => pcPage.holdAt(1000));
        await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: up.x, y: up.y, id: 1 }] });
        assert.equal(await keys(), 1);
        // Off the button, into the gap beside it: the key comes up though the finger stays.
        await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: up.x, y: up.y - up.w, id: 1 }] });
        assert.equal(await keys(), 2);
        await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
        assert.equal(await keys(), 2, "a second release");
        const picture = await centre("#screen");
        await page.touchscreen.tap(picture.x, picture.y);
        assert.equal(await keys(), 4);
        await page.evaluate(() => pcPage.resume());
        await until(page, () => pcPage.keysWaiting() === 0 && pcPage.virtualMs > 1100, undefined, kStep);
        await page.evaluate(() => pcPage.powerOff());
        await until(page, () => pcPage.state === "ended", undefined, kStep);
        // Both taps were shorter than a frame: down at the held frame, up at the next.
        const log = keyLines(await page.evaluate(() => pcPage.log)).map((l) => l.split(" ").slice(2).join(" "));
        assert.deepEqual(log, ["down e048", "down 39", "up e048", "up 39"]);
        assert.deepEqual(errors, [], "console errors");
    } finally {
        await close();
    }
});
