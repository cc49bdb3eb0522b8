// The icons of the installed web pages, from the desktop icons the native build draws from
// the games' art (tools/icons): node host/web/page/web_icons.js ICON_DIR OUT_DIR
// ICON_DIR is the hicolor layout (<size>x<size>/apps/<name>.<program>.png, each a tile
// that fills its square); OUT_DIR gets <program>-192.png and <program>-512.png for each
// game, each the largest desktop icon whose size divides the web icon's, scaled by that
// whole number so every pixel stays a sharp square, and games-192.png, games-512.png for
// the collection: the three games' tiles, each a whole multiple of a desktop icon, on a
// square of its own colour.
"use strict";
const fs = require("fs");
const path = require("path");
const { readPng, writePng } = require("./png.js");

const kSizes = [192, 512];
const kCollectionColour = [0xff, 0xff, 0xaa];

// The desktop icons of `program`: { size: image }.
function desktopIcons(iconDir, program) {
    const icons = {};
    for (const dir of fs.readdirSync(iconDir)) {
        const m = /^(\d+)x\1$/.exec(dir);
        if (!m) continue;
        const apps = path.join(iconDir, dir, "apps");
        const file = fs.existsSync(apps) && fs.readdirSync(apps).find((f) => f.endsWith(`.${program}.png`));
        if (file) icons[Number(m[1])] = readPng(path.join(apps, file));
    }
    if (!Object.keys(icons).length) throw new Error(`${iconDir}: no icon of ${program}`);
    return icons;
}

// The largest icon and whole number k with icon size x k == `size` (or <= `size`).
function fitting(icons, size, exact) {
    const sizes = Object.keys(icons).map(Number).sort((a, b) => b - a);
    for (const s of sizes) if (exact ? size % s === 0 : s <= size) return { icon: icons[s], k: Math.max(1, Math.floor(size / s)) };
    throw new Error(`no icon fits ${size} pixels`);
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

function main() {
    const [iconDir, outDir] = process.argv.slice(2);
    if (!iconDir || !outDir) {
        console.error("usage: node host/web/page/web_icons.js ICON_DIR OUT_DIR");
        process.exit(2);
    }
    fs.mkdirSync(outDir, { recursive: true });
    const programs = ["shooter", "hurdles", "crates"];
    const icons = Object.fromEntries(programs.map((p) => [p, desktopIcons(iconDir, p)]));
    for (const size of kSizes) {
        for (const p of programs) {
            const { icon, k } = fitting(icons[p], size, true);
            const out = square(size, [0, 0, 0]);
            paint(out, icon, k, 0, 0);
            writePng(path.join(outDir, `${p}-${size}.png`), out);
        }
        // The collection: two tiles above, one below, each at most 0.4 of the side.
        const out = square(size, kCollectionColour);
        const tiles = programs.map((p) => fitting(icons[p], Math.floor(size * 0.4), false));
        const side = tiles[0].icon.width * tiles[0].k;
        const gap = Math.floor((size - 2 * side) / 3);
        paint(out, tiles[0].icon, tiles[0].k, gap, gap);
        paint(out, tiles[1].icon, tiles[1].k, size - gap - side, gap);
        paint(out, tiles[2].icon, tiles[2].k, Math.floor((size - side) / 2), size - gap - side);
        writePng(path.join(outDir, `games-${size}.png`), out);
    }
}

main();
