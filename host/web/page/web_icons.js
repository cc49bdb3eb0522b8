// The icons of the installed web pages, from the desktop icons the native build draws from
// the games' art (tools/icons): node host/web/page/web_icons.js ICON_DIR OUT_DIR
// ICON_DIR holds <name>.shooter.png, <name>.hurdles.png and <name>.crates.png (each the art
// scaled by a whole number and centred on transparency); OUT_DIR gets
// <program>-192.png and <program>-512.png for each game and games-192.png, games-512.png
// for the collection: the art at a whole number of pixels per art pixel inside the middle
// of a square of the game's colour (the part a home screen's mask never cuts), so every
// art pixel stays a sharp square.
"use strict";
const fs = require("fs");
const path = require("path");
const { readPng, writePng } = require("./png.js");

const kSizes = [192, 512];
// The square's colour for each game, and the collection's.
const kBackground = {
    shooter: [0x00, 0xaa, 0xaa],
    hurdles: [0x55, 0xff, 0xff],
    crates: [0x55, 0xff, 0xff],
    games: [0xff, 0xff, 0xaa],
};
// The art takes at most this much of the icon's side (a mask keeps the middle 80 %).
const kArtShare = 0.72;

// The art of an icon: the painted rectangle, shrunk by the largest whole number that
// leaves every block of that many pixels one colour.
function art(icon) {
    const at = (x, y) => icon.rgba.readUInt32BE((y * icon.width + x) * 4);
    let x0 = icon.width, y0 = icon.height, x1 = -1, y1 = -1;
    for (let y = 0; y < icon.height; y++)
        for (let x = 0; x < icon.width; x++)
            if (icon.rgba[(y * icon.width + x) * 4 + 3]) {
                x0 = Math.min(x0, x); x1 = Math.max(x1, x);
                y0 = Math.min(y0, y); y1 = Math.max(y1, y);
            }
    if (x1 < 0) throw new Error("an icon with nothing painted");
    const w = x1 - x0 + 1, h = y1 - y0 + 1;
    for (let k = Math.min(w, h); k > 1; k--) {
        if (w % k || h % k) continue;
        let blocks = true;
        for (let y = 0; y < h && blocks; y++)
            for (let x = 0; x < w && blocks; x++)
                blocks = at(x0 + x, y0 + y) === at(x0 + x - (x % k), y0 + y - (y % k));
        if (blocks) return shrink(icon, x0, y0, w / k, h / k, k);
    }
    return shrink(icon, x0, y0, w, h, 1);
}

function shrink(icon, x0, y0, w, h, k) {
    const rgba = Buffer.alloc(w * h * 4);
    for (let y = 0; y < h; y++)
        for (let x = 0; x < w; x++)
            icon.rgba.copy(rgba, (y * w + x) * 4, ((y0 + y * k) * icon.width + x0 + x * k) * 4,
                           ((y0 + y * k) * icon.width + x0 + x * k) * 4 + 4);
    return { width: w, height: h, rgba };
}

// Paints `a` scaled by `k` with its top left corner at x, y (its transparent pixels not).
function paint(into, a, k, x, y) {
    for (let ay = 0; ay < a.height; ay++)
        for (let ax = 0; ax < a.width; ax++) {
            const from = (ay * a.width + ax) * 4;
            if (!a.rgba[from + 3]) continue;
            for (let dy = 0; dy < k; dy++)
                for (let dx = 0; dx < k; dx++)
                    a.rgba.copy(into.rgba, ((y + ay * k + dy) * into.width + x + ax * k + dx) * 4, from, from + 4);
        }
}

function square(size, [r, g, b]) {
    const rgba = Buffer.alloc(size * size * 4);
    for (let p = 0; p < size * size; p++) rgba.set([r, g, b, 255], p * 4);
    return { width: size, height: size, rgba };
}

// Art placed in boxes of the icon: [art, box x, y, side] in fractions of the icon's side.
function icon(size, background, placed) {
    const out = square(size, background);
    for (const [a, bx, by, side] of placed) {
        const box = side * size;
        const k = Math.max(1, Math.floor(box / Math.max(a.width, a.height)));
        paint(out, a, k, Math.round(bx * size + (box - a.width * k) / 2), Math.round(by * size + (box - a.height * k) / 2));
    }
    return out;
}

function main() {
    const [iconDir, outDir] = process.argv.slice(2);
    if (!iconDir || !outDir) {
        console.error("usage: node host/web/page/web_icons.js ICON_DIR OUT_DIR");
        process.exit(2);
    }
    fs.mkdirSync(outDir, { recursive: true });
    const arts = {};
    for (const program of ["shooter", "hurdles", "crates"]) {
        const file = fs.readdirSync(iconDir).find((f) => f.endsWith(`.${program}.png`));
        if (!file) throw new Error(`${iconDir}: no icon of ${program}`);
        arts[program] = art(readPng(path.join(iconDir, file)));
    }
    const m = (1 - kArtShare) / 2;
    for (const size of kSizes) {
        for (const [program, a] of Object.entries(arts))
            writePng(path.join(outDir, `${program}-${size}.png`), icon(size, kBackground[program], [[a, m, m, kArtShare]]));
        // The collection: the three games' art together in the middle.
        const third = kArtShare / 2;
        writePng(path.join(outDir, `games-${size}.png`), icon(size, kBackground.games, [
            [arts.shooter, m, m, third], [arts.hurdles, 0.5, m, third], [arts.crates, 0.5 - third / 2, 0.5, third]]));
    }
}

main();
