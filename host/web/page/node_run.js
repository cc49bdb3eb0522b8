// Runs a program of the web build under node, headless, as the native headless front end
// runs it: node host/web/page/node_run.js WEB_DIR PROGRAM --headless [options...]
// The program's directory is WEB_DIR/data (mounted at /data), and the current directory is
// the host's, so relative paths of --log or --audio-out land where they would natively.
// Exits with the program's status. With PC_RUN_TIMES=FILE set, the wall time of the program
// itself, after node has loaded and compiled the module, is appended to FILE in seconds
// (bench/web_speed.sh).
"use strict";
const fs = require("fs");
const path = require("path");

async function main() {
    const [webDir, program, ...args] = process.argv.slice(2);
    if (!webDir || !program) {
        console.error("usage: node host/web/page/node_run.js WEB_DIR PROGRAM --headless [options...]");
        process.exit(2);
    }
    const dir = path.resolve(webDir);
    const create = require(path.join(dir, program + ".js"));
    const module = await create({
        thisProgram: "/data/" + program,
        // Read here: the loader of this Emscripten would try fetch(), which node's own
        // fetch cannot do for a file.
        wasmBinary: fs.readFileSync(path.join(dir, program + ".wasm")),
        preRun: [(m) => {
            m.FS.mkdir("/data");
            m.FS.mount(m.FS.filesystems.NODEFS, { root: fs.realpathSync(path.join(dir, "data")) }, "/data");
            m.FS.mkdir("/cwd");
            m.FS.mount(m.FS.filesystems.NODEFS, { root: process.cwd() }, "/cwd");
            m.FS.chdir("/cwd");
        }],
    });
    const start = performance.now();
    process.exitCode = module.callMain(args);
    if (process.env.PC_RUN_TIMES)
        fs.appendFileSync(process.env.PC_RUN_TIMES, `${(performance.now() - start) / 1000}\n`);
}

main().catch((e) => {
    console.error(e);
    process.exit(70);
});
