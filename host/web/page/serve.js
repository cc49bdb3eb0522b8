// A static web server for the web build on this machine only (127.0.0.1): ./play --web
// runs it, the page tests start it in their own process. Any static web server will do
// as well; this one knows the types the pages need (WebAssembly for the .wasm files).
//   node host/web/page/serve.js DIR [PORT]   (PORT 0 or none: a free port; the address is printed)
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");

const kTypes = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
};
// Long enough for the longest key script a page's URL can carry (the browser's own limit
// of a URL is 2 MB); node's default of 16 KB would answer a long ?keys= with 431.
const kMaxHeaderBytes = 4 << 20;

// Serves the files under `root`. `route(urlPath)` may change a request (the tests make
// files fail): it returns another path to serve, an HTTP status to answer with instead of
// a file, or nothing for the file asked for.
function serve(root, port = 0, route = () => undefined) {
    const base = path.resolve(root);
    const server = http.createServer({ maxHeaderSize: kMaxHeaderBytes }, (request, response) => {
        let urlPath;
        try {
            urlPath = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
        } catch {
            response.writeHead(400).end();
            return;
        }
        const routed = route(urlPath);
        if (typeof routed === "number") {
            response.writeHead(routed, { "Content-Type": "text/plain" }).end(String(routed));
            return;
        }
        if (typeof routed === "string") urlPath = routed;
        if (urlPath.endsWith("/")) urlPath += "index.html";
        const file = path.join(base, urlPath);
        if (!file.startsWith(base + path.sep) || request.method !== "GET") {
            response.writeHead(request.method === "GET" ? 403 : 405).end();
            return;
        }
        fs.readFile(file, (error, data) => {
            if (error) {
                response.writeHead(404, { "Content-Type": "text/plain" }).end("not found");
                return;
            }
            response.writeHead(200, {
                "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
                "Cache-Control": "no-cache",
            });
            response.end(data);
        });
    });
    return new Promise((resolve, reject) => {
        server.once("error", reject);
        server.listen(port, "127.0.0.1", () => resolve(server));
    });
}

module.exports = { serve };

if (require.main === module) {
    const [dir, port] = process.argv.slice(2);
    if (!dir || !fs.existsSync(path.join(dir, "index.html"))) {
        console.error("usage: node host/web/page/serve.js DIR [PORT] (DIR holding index.html)");
        process.exit(2);
    }
    serve(dir, Number(port || 0)).then((server) => {
        console.log(`Serving ${path.resolve(dir)} at http://127.0.0.1:${server.address().port}/`);
        console.log("Stop with Ctrl+C.");
    }, (e) => {
        console.error(`cannot serve on port ${port}: ${e.message}`);
        process.exit(1);
    });
}
