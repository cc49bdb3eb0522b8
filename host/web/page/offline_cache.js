// Writes the service worker of a laid-out web build: node host/web/page/offline_cache.js
// OUT_DIR. OUT_DIR/sw.js gets, from the template host/web/page/sw.js, the list of every
// file under OUT_DIR (the index as "./" too) and the cache name "pc-" followed by the
// start of the SHA-256 of their names and contents, so that any change of any file makes
// a new cache. scripts/web_build.sh runs it last.
"use strict";
const crypto = require("crypto");
const fs = require("fs");
const path = require("path");

function files(dir, under = "") {
    const out = [];
    for (const entry of fs.readdirSync(path.join(dir, under), { withFileTypes: true })) {
        const name = under ? `${under}/${entry.name}` : entry.name;
        if (entry.isDirectory()) out.push(...files(dir, name));
        else if (name !== "sw.js") out.push(name);
    }
    return out.sort();
}

function main() {
    const [outDir] = process.argv.slice(2);
    if (!outDir || !fs.existsSync(path.join(outDir, "index.html"))) {
        console.error("usage: node host/web/page/offline_cache.js OUT_DIR (a laid-out web build)");
        process.exit(2);
    }
    const names = files(outDir);
    const hash = crypto.createHash("sha256");
    for (const name of names) {
        hash.update(name + "\0");
        hash.update(fs.readFileSync(path.join(outDir, name)));
    }
    const cache = "pc-" + hash.digest("hex").slice(0, 16);
    const list = ["./", ...names].map((n) => n.split("/").map(encodeURIComponent).join("/"));
    const template = fs.readFileSync(path.join(__dirname, "sw.js"), "utf8");
    fs.writeFileSync(path.join(outDir, "sw.js"),
                     template.replace("@CACHE@", cache).replace("@FILES@", JSON.stringify(list, null, 1)));
    console.log(cache);
}

main();
