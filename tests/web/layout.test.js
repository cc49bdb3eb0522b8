// The page's layout at the sizes of a phone (both ways round), an old 4:3 screen and two
// desktop screens, with the keypad shown (by touch on the phone, by its button elsewhere):
// the picture and every button inside the window, none smaller than a child's finger,
// none overlapping another, the toolbar or the picture, every two buttons apart, and no
// scroll bar. Each page is saved as a picture into PC_WEB_DIR-screenshots/ to be looked at.
"use strict";
const assert = require("node:assert/strict");
const { describe, test } = require("node:test");
const fs = require("fs");
const { h, useBrowser, open, until, kStep, kTest } = require("./harness.js");

useBrowser();

const viewports = [
    { width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 },
    { width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 3 },
    { width: 800, height: 600 },
    { width: 1280, height: 1024 },
    { width: 1920, height: 1080 },
];
const kLeast = 56;  // CSS pixels, the least side of a button
const kApart = 12;  // the least gap between two buttons

const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
const apart = (a, b) => Math.max(b.left - a.right, a.left - b.right, b.top - a.bottom, a.top - b.bottom);

// What the page shows: the boxes of the picture, the toolbar and the buttons, and the
// page's scrolling size.
function measure() {
    const box = (e) => {
        const r = e.getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    return {
        picture: box(document.getElementById("picture")),
        toolbar: box(document.getElementById("toolbar")),
        buttons: [...document.querySelectorAll("button.key")].map((b) => ({ key: b.dataset.key, ...box(b) })),
        scroll: [document.documentElement.scrollWidth, document.documentElement.scrollHeight,
                 document.body.scrollWidth, document.body.scrollHeight],
        toolbarFits: document.getElementById("toolbar").scrollWidth <= document.getElementById("toolbar").clientWidth,
        view: pcPage.keypad.view,
    };
}

function check(m, viewport, what) {
    const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= viewport.width + 0.5 && r.bottom <= viewport.height + 0.5;
    assert.ok(m.buttons.length >= 6, `${what}: ${m.buttons.length} buttons`);
    assert.ok(inside(m.picture), `${what}: the picture ${JSON.stringify(m.picture)} is cut`);
    // While letters are chosen their panel may take more room.
    const least = m.view === "letters" ? 240 : 320;
    assert.ok(m.picture.width >= least, `${what}: the picture is only ${m.picture.width} wide`);
    assert.ok(m.toolbarFits, `${what}: the toolbar does not fit on its line`);
    const [w, hh, bw, bh] = m.scroll;
    assert.ok(w <= viewport.width && bw <= viewport.width && hh <= viewport.height && bh <= viewport.height,
              `${what}: the page scrolls (${m.scroll})`);
    for (const [i, b] of m.buttons.entries()) {
        assert.ok(inside(b), `${what}: ${b.key} ${JSON.stringify(b)} is cut`);
        assert.ok(b.width >= kLeast && b.height >= kLeast, `${what}: ${b.key} is ${b.width} x ${b.height}`);
        assert.ok(!overlap(b, m.picture) && !overlap(b, m.toolbar), `${what}: ${b.key} covers the picture or the toolbar`);
        for (const c of m.buttons.slice(i + 1))
            assert.ok(apart(b, c) >= kApart, `${what}: ${b.key} and ${c.key} are ${apart(b, c)} apart`);
    }
}

describe("the layout at five sizes", { concurrency: true, timeout: kTest }, () => {
    const shots = h.webDir + "-screenshots";
    fs.mkdirSync(shots, { recursive: true });
    for (const name of ["shooter", "hurdles", "crates"]) {
        test(`${name}: picture and keypad inside the window, nothing overlapping, no scrolling`, async () => {
            for (const viewport of viewports) {
                const { page, errors, close } = await open(`/${name}.html?seed=1`, { viewport });
                const size = `${viewport.width}x${viewport.height}`;
                try {
                    await until(page, () => pcPage.state === "running" && pcPage.virtualMs > 3000, undefined, kStep);
                    if (!viewport.hasTouch) {
                        assert.equal(await page.evaluate(() => pcPage.keypad.shown), false, "a keypad without touch");
                        await page.click("#keypad");
                    }
                    assert.equal(await page.evaluate(() => pcPage.keypad.shown), true);
                    check(await page.evaluate(measure), viewport, `${name} at ${size}`);
                    await page.screenshot({ path: `${shots}/${name}-${size}.png` });
                    if (name === "shooter") {
                        // The panel of letters and digits, each of its three parts.
                        const tap = async (key) => {
                            const r = await page.evaluate((k) => {
                                const b = document.querySelector(`[data-key="${k}"]`).getBoundingClientRect();
                                return [b.left + b.width / 2, b.top + b.height / 2];
                            }, key);
                            if (viewport.hasTouch) await page.touchscreen.tap(...r);
                            else await page.mouse.click(...r);
                        };
                        await tap("letters");
                        for (const tab of ["tabLetters", "tabPolish", "tabDigits"]) {
                            await tap(tab);
                            const m = await page.evaluate(measure);
                            assert.equal(m.view, "letters");
                            check(m, viewport, `${name}'s ${tab} at ${size}`);
                            if (tab === "tabLetters") await page.screenshot({ path: `${shots}/${name}-letters-${size}.png` });
                        }
                        await tap("back");
                        assert.equal(await page.evaluate(() => pcPage.keypad.view), "game");
                    }
                    assert.deepEqual(errors, [], "console errors");
                } finally {
                    await close();
                }
            }
        });
    }
});
