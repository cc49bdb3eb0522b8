// A whole game of shooter, played by the demo player, in its web page in headless
// Chromium in real time, beside the same game in the native window (Xvfb) in the same
// run: the browser's frame times (requestAnimationFrame), frames dropped, how closely
// virtual time keeps to real time, the CPU share of all of Chromium's processes (and of
// their threads by what they do) against the native program's and against pages that do
// the least (a canvas changing every frame with a silent AudioWorklet, an empty
// requestAnimationFrame loop, a still page), the sound queue, the times the output ran
// dry, and the delay from a key to its sound as the output's time stamps tell it. Then
// the same game twice more without the demo player, its keys given at the very frames
// the demo player had them: once as keys with the keypad hidden, once as touches of the
// keypad's buttons with the keypad shown; both runs' event logs (key events and state
// checkpoints) must be the demo player's, or the benchmark fails. Run by
// bench/web_page.sh, which builds what it needs.
//   node bench/web_page.js WEB_DIR NATIVE_RUN_DIR
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const { spawn } = require("child_process");
const puppeteer = require(path.join(__dirname, "../tests/web/node_modules/puppeteer-core"));
const { serve } = require("../host/web/page/serve.js");

const [webDir, nativeRun] = process.argv.slice(2).map((p) => path.resolve(p));
// Fast letters: the demo player wins the whole game in about a minute.
const keys = "wait:3000 Space wait:1500 1 wait:300 3 wait:300 1 wait:300 1 wait:300 Enter";
const from = 7000;   // virtual ms: the game has begun
const to = 68000;    // the congratulations are over
const hz = 100;      // clock ticks of /proc/PID/stat (getconf CLK_TCK on Linux)
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function cpuTicks(pids) {
    let sum = 0;
    for (const pid of pids) {
        try {
            const f = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
            const fields = f.slice(f.lastIndexOf(")") + 2).split(" ");
            sum += Number(fields[11]) + Number(fields[12]);  // utime + stime
        } catch {
            // gone
        }
    }
    return sum;
}

// CPU ticks of every thread of the processes, by what the thread does: the page's own
// thread, the compositors (the renderer's and the display's), sound, and the rest.
function threadTicks(pids) {
    const groups = { main: 0, compositing: 0, sound: 0, other: 0 };
    for (const pid of pids) {
        let type = "";
        let tids = [];
        try {
            type = (/--type=(\S*)/.exec(fs.readFileSync(`/proc/${pid}/cmdline`, "utf8")) || [])[1] || "";
            tids = fs.readdirSync(`/proc/${pid}/task`);
        } catch {
            continue;  // gone
        }
        for (const tid of tids) {
            try {
                const f = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, "utf8");
                const name = f.slice(f.indexOf("(") + 1, f.lastIndexOf(")"));
                const fields = f.slice(f.lastIndexOf(")") + 2).split(" ");
                const ticks = Number(fields[11]) + Number(fields[12]);
                let group = "other";
                if (type === "renderer" && Number(tid) === pid) group = "main";
                else if (/Compositor|VizCompositor/.test(name)) group = "compositing";
                else if (/Audio/.test(name)) group = "sound";
                groups[group] += ticks;
            } catch {
                // gone
            }
        }
    }
    return groups;
}
const share = (a, b, seconds) => Object.fromEntries(Object.keys(a).map((k) => [k, (100 * (b[k] - a[k])) / hz / seconds]));

// The process and all its descendants.
function tree(root) {
    const children = new Map();
    for (const d of fs.readdirSync("/proc")) {
        if (!/^\d+$/.test(d)) continue;
        try {
            const f = fs.readFileSync(`/proc/${d}/stat`, "utf8");
            const ppid = Number(f.slice(f.lastIndexOf(")") + 2).split(" ")[1]);
            if (!children.has(ppid)) children.set(ppid, []);
            children.get(ppid).push(Number(d));
        } catch {
            // gone
        }
    }
    const all = [];
    const walk = (p) => { all.push(p); for (const c of children.get(p) || []) walk(c); };
    walk(root);
    return all;
}

const kBrowserArgs = ["--headless=new", "--disable-gpu", "--disable-background-networking",
                      "--disable-component-update", "--disable-sync", "--no-first-run",
                      "--disable-quic", "--mute-audio"];

// The same game given as keys or as touches (replayed below): the answers to the options
// as the key script above gives them, each key held 60 ms, and the demo player's presses
// and releases, both at the frames the demo player's own run had them. The buttons of the
// keypad that give them (PcKeypad.buttons), by the scan codes of the event log.
const kAnswers = [[3000, "fire"], [4560, "digit1"], [4920, "digit3"], [5280, "digit1"], [5640, "digit1"], [6000, "pause"]];
const kButtons = { "39": "fire", "02": "digit1", "03": "digit2", "04": "digit3", "1c": "pause", "e04b": "left", "e04d": "right" };
const end = to + 1000;  // the power goes off (the demo player's last keys are before it)
const keyLines = (log) => log.split("\n").filter((l) => / key (down|up) /.test(l));
const checkpoints = (log) => log.split("\n").filter((l) => / checkpoint /.test(l));

// Steps { at, button, down } of the log's key lines.
function stepsOf(log) {
    return keyLines(log).map((l) => l.split(" ")).map(([t, , upDown, code]) => {
        if (!(code in kButtons)) throw new Error(`the demo player pressed ${code}, which no button of the keypad gives`);
        return { at: Number(t), button: kButtons[code], down: upDown === "down" };
    });
}

// Gives the steps, by keys (`touch` false) or touches of the keypad's buttons: each group
// of one virtual time while the emulated PC is held at that frame, so that the frame takes
// them all, as tests/web/touch.test.js does; the hold lasts the few calls of giving them.
// Then the power goes off at `end`; resolves with the event log.
async function replay(tab, steps, touch) {
    const cdp = touch ? await tab.createCDPSession() : null;
    const buttons = await tab.evaluate((names) => Object.fromEntries(names.map((b) => {
        const e = document.querySelector(`[data-key="${b}"]`);
        const r = e ? e.getBoundingClientRect() : null;
        return [b, { codes: PcKeypad.buttons[b].codes, at: r && r.width ? { x: r.left + r.width / 2, y: r.top + r.height / 2 } : null }];
    })), [...new Set(steps.map((s) => s.button))]);
    const touching = new Map();  // button -> touch point
    let nextId = 1;
    const groups = [];
    for (const s of steps) {
        if (groups.length && groups[groups.length - 1].at === s.at) groups[groups.length - 1].steps.push(s);
        else groups.push({ at: s.at, steps: [s] });
    }
    for (const g of groups) {
        // The log's times are rounded to microseconds: the frame a hair before them.
        await tab.evaluate((t) => pcPage.holdAt(t), g.at - 0.01);
        let keys = 0;
        for (const s of g.steps) {
            const { codes, at } = buttons[s.button];
            keys += codes.length;
            if (!touch) {
                for (const c of s.down ? codes : [...codes].reverse())
                    await (s.down ? tab.keyboard.down(c) : tab.keyboard.up(c));
            } else if (s.down) {
                if (!at) throw new Error(`no button ${s.button} on the screen`);
                touching.set(s.button, { x: at.x, y: at.y, id: nextId++ });
                await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [...touching.values()] });
            } else {
                await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [touching.get(s.button)] });
                touching.delete(s.button);
            }
        }
        // Every key in before the frame goes on: the next holdAt lets it go on and holds
        // the next group's frame in one step (a resume() would leave the emulated PC
        // running unheld for a round trip, on a busy machine past that frame).
        const waiting = await tab.evaluate((n) => new Promise((resolve) => {
            const t0 = performance.now();
            const check = () => {
                const w = pcPage.keysWaiting();
                if (w >= n || performance.now() - t0 > 2000) {
                    resolve(w);
                } else {
                    setTimeout(check, 0);
                }
            };
            check();
        }), keys);
        if (waiting !== keys) throw new Error(`${waiting} keys waiting at ${g.at} ms where ${keys} were given (${JSON.stringify(g.steps)})`);
    }
    await tab.evaluate((t) => pcPage.holdAt(t), end);
    await tab.evaluate(() => { pcPage.powerOff(); pcPage.resume(); });
    await tab.waitForFunction(() => pcPage.state === "ended", { timeout: 30000, polling: 100 });
    return tab.evaluate(() => pcPage.log);
}

// The game's page, in one of four ways:
//   demo    the key script of the URL answers the options, the demo player plays, and a
//           key the game ignores (right Shift) is given every two seconds: the keys' delay
//           to their frames and their sound;
//   oracle  the answers given as keys at their frames, the demo player plays, the event
//           log kept (not measured): the game the two below play;
//   keys    the oracle's keys (`steps`) given as keys at the same frames, no demo player;
//   touch   the same as touches of the keypad's buttons, on a touch screen of the same
//           height where the keypad shows beside the picture.
async function page(mode, steps = null) {
    const touch = mode === "touch";
    const server = await serve(webDir, 0);
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "pc-web-bench-"));
    const args = [...kBrowserArgs];
    if (process.getuid() === 0) args.push("--no-sandbox");
    const browser = await puppeteer.launch({ executablePath: process.env.PC_CHROMIUM || "/usr/bin/chromium",
                                             headless: true, args, userDataDir: profile,
                                             timeout: 30000, protocolTimeout: 200000 });
    try {
        const tab = await browser.newPage();
        // The picture at scale 2 (with the keypad beside it: the widest screen it needs).
        await tab.setViewport(touch ? { width: 1400 + 2 * 350, height: 1100, hasTouch: true }
                                    : { width: 1400, height: 1100 });
        const query = mode === "demo" ? `seed=1&autoplay=1&keys=${encodeURIComponent(keys)}`
                    : `seed=1&log=1&checkpoints=500${mode === "oracle" ? "&autoplay=1" : ""}`;
        await tab.goto(`http://127.0.0.1:${server.address().port}/shooter.html?${query}`);
        await tab.waitForFunction(() => pcPage.state === "running", { timeout: 30000 });
        const shown = await tab.evaluate(() => pcPage.keypad.shown);
        if (shown !== touch) throw new Error(`the keypad ${shown ? "shown" : "hidden"} in the ${mode} run`);
        const picture = await tab.evaluate(() => {
            const r = document.getElementById("picture").getBoundingClientRect();
            return `${r.width}x${r.height}`;
        });
        if (mode === "demo") await tab.keyboard.press("ShiftLeft");  // the sound on, as a child's first key does
        // The others' sound starts with their first key or touch, the title's Space.
        const answers = kAnswers.flatMap(([at, button]) => [{ at, button, down: true }, { at: at + 60, button, down: false }]);
        const given = mode === "demo" ? null : replay(tab, steps || answers, touch);
        if (mode === "oracle") return { log: await given };
        // Keys at moments of the wall clock: how long each waits for the next frame.
        await tab.evaluate(() => {
            window.pcBenchKeys = [];
            window.addEventListener("keydown", (e) => pcBenchKeys.push(e.timeStamp), true);
        });
        await tab.waitForFunction((t) => pcPage.virtualMs >= t, { timeout: 60000, polling: 50 }, from);
        const pids = tree(browser.process().pid);
        const t0 = await tab.evaluate(() => [pcPage.virtualMs, performance.now(), pcPage.frameTimes.length,
                                             pcPage.sound.clock(), pcPage.sound.stats.dry, pcPage.frameWork.length]);
        const c0 = cpuTicks(pids);
        const g0 = threadTicks(pids);
        const w0 = Date.now();
        const queued = [];
        let pressed = 0;
        while ((await tab.evaluate(() => pcPage.virtualMs)) < to) {
            await sleep(237);
            queued.push(await tab.evaluate(() => pcPage.sound.queuedMs));
            if (++pressed % 8 === 0 && mode === "demo") await tab.keyboard.press("ShiftRight");  // no key of the game
        }
        const c1 = cpuTicks(pids);
        const g1 = threadTicks(pids);
        const w1 = Date.now();
        const r = await tab.evaluate(([n0, w0]) => ({
            virtual: pcPage.virtualMs, now: performance.now(), frames: pcPage.frameTimes.slice(-(pcPage.frameTimes.length - n0) - 1),
            work: pcPage.frameWork.slice(w0),
            // Not the first key: it starts the sound, which takes the browser a while.
            keyWaits: pcPage.keyWaits.slice(1),
            keyTimes: pcPage.keyTimes.slice(1), heard: pcPage.sound.heard,
            base: pcPage.sound.baseLatency, output: pcPage.sound.outputLatency,
            clock: pcPage.sound.clock(), wanted: pcPage.sound.wantedMs, spare: pcPage.sound.spareMs,
            stats: pcPage.sound.stats, presents: pcPage.presents,
        }), [t0[2], t0[5]]);
        const log = given ? await given : null;
        r.pressed = await tab.evaluate(() => pcPage.keypad.pressed);  // the whole run's
        return { t0, r, cpu: (100 * (c1 - c0)) / hz / ((w1 - w0) / 1000), processes: pids.length,
                 threads: share(g0, g1, (w1 - w0) / 1000), picture, log,
                 queued: queued.filter((q) => q >= 0) };
    } finally {
        await browser.close();
        server.close();
        fs.rmSync(profile, { recursive: true, force: true });
    }
}

// The first line where two logs' lines differ, or null.
function firstDifference(a, b) {
    for (let i = 0; i < Math.max(a.length, b.length); i++)
        if (a[i] !== b[i]) return `line ${i + 1}: ${JSON.stringify(a[i])} against ${JSON.stringify(b[i])}`;
    return null;
}

// The yardstick in the browser: the least a page can do at 60 frames a second with sound,
// a canvas of the same size and scale changing one row each frame, and an AudioWorklet
// playing silence.
const kFloorPage = `<!doctype html><html><body style="margin:0;background:#000">
<canvas id="c" width="640" height="480" style="width:1280px;height:960px;image-rendering:pixelated"></canvas>
<script>
const ctx = document.getElementById("c").getContext("2d", { alpha: false });
const row = new ImageData(640, 1);
let y = 0;
window.frameTimes = [];
function tick(t) {
    frameTimes.push(t);
    row.data.fill(y & 255);
    ctx.putImageData(row, 0, y);
    y = (y + 1) % 480;
    requestAnimationFrame(tick);
}
requestAnimationFrame(tick);
addEventListener("keydown", async () => {
    if (window.audio) return;
    window.audio = new AudioContext({ sampleRate: 48000, latencyHint: "interactive" });
    await audio.audioWorklet.addModule("silence.js");
    new AudioWorkletNode(audio, "silence", { numberOfInputs: 0, outputChannelCount: [1] }).connect(audio.destination);
    window.sounding = true;
});
</script></body></html>`;
// Smaller yardsticks: an empty requestAnimationFrame loop, and a still page.
const kRafPage = `<!doctype html><html><body style="margin:0;background:#000"><script>
function tick() { requestAnimationFrame(tick); }
requestAnimationFrame(tick);
</script></body></html>`;
const kIdlePage = `<!doctype html><html><body style="margin:0;background:#000">
<canvas width="640" height="480" style="width:1280px;height:960px"></canvas></body></html>`;
const kSilence = `registerProcessor("silence", class extends AudioWorkletProcessor {
    process(inputs, outputs) { outputs[0][0].fill(0); return true; } });`;

// The CPU share of the browser showing each yardstick page, { name: [html, seconds] }, and
// the page's animation frames.
async function floor(pages) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "pc-web-floor-"));
    for (const [name, [html]] of Object.entries(pages)) fs.writeFileSync(path.join(dir, name + ".html"), html);
    fs.writeFileSync(path.join(dir, "silence.js"), kSilence);
    const server = await serve(dir, 0);
    const args = [...kBrowserArgs];
    if (process.getuid() === 0) args.push("--no-sandbox");
    const result = {};
    try {
        for (const [name, [html, seconds]] of Object.entries(pages)) {
            const browser = await puppeteer.launch({ executablePath: process.env.PC_CHROMIUM || "/usr/bin/chromium",
                                                     headless: true, args, userDataDir: path.join(dir, "profile-" + name),
                                                     timeout: 30000, protocolTimeout: 60000 });
            try {
                const tab = await browser.newPage();
                await tab.setViewport({ width: 1400, height: 1100 });
                await tab.goto(`http://127.0.0.1:${server.address().port}/${name}.html`);
                // A key starts the sound (as a user's does), once the page is ready for it.
                const sounding = () => tab.evaluate(() => window.sounding === true && audio.state === "running");
                for (let i = 0; i < 20 && html.includes("silence.js") && !(await sounding()); i++) {
                    await tab.keyboard.press("ShiftLeft");
                    await sleep(500);
                }
                if (html.includes("silence.js") && !(await sounding())) throw new Error("the yardstick's sound did not start");
                await sleep(3000);
                const pids = tree(browser.process().pid);
                const c0 = cpuTicks(pids);
                const g0 = threadTicks(pids);
                const w0 = Date.now();
                const n0 = await tab.evaluate(() => (window.frameTimes || []).length);
                // Looked at and given keys as the game's page is, so that its frames bear
                // the same interruptions.
                for (let polled = 1; Date.now() - w0 < seconds * 1000; polled++) {
                    await sleep(237);
                    await tab.evaluate(() => (window.frameTimes || []).length);
                    if (polled % 8 === 0) await tab.keyboard.press("ShiftRight");
                }
                const wall = (Date.now() - w0) / 1000;
                const cpu = (100 * (cpuTicks(pids) - c0)) / hz / wall;
                const threads = share(g0, threadTicks(pids), wall);
                const frames = await tab.evaluate((n) => (window.frameTimes || []).slice(n), n0);
                result[name] = { cpu, threads, frames, wall };
            } finally {
                await browser.close();
            }
        }
    } finally {
        server.close();
        fs.rmSync(dir, { recursive: true, force: true });
    }
    return result;
}

async function nativeWindow() {
    const display = `:${90 + (process.pid % 9)}`;
    const xvfb = spawn("Xvfb", [display, "-screen", "0", "1400x1100x24"], { stdio: "ignore" });
    await sleep(1000);
    const game = spawn(path.join(nativeRun, "shooter"), ["--window", "--scale", "2", "--seed", "1", "--autoplay", "--keys", keys],
                       { cwd: nativeRun, stdio: "ignore", env: { ...process.env, DISPLAY: display, SDL_AUDIODRIVER: "dummy" } });
    try {
        await sleep(from);
        const c0 = cpuTicks([game.pid]);
        await sleep(to - from);
        const c1 = cpuTicks([game.pid]);
        return (100 * (c1 - c0)) / hz / ((to - from) / 1000);
    } finally {
        game.kill();
        xvfb.kill();
    }
}

// For each key [event time, virtual ms of the frame that took it], when the sound of that
// virtual moment was heard, from the page's [virtual ms, page ms heard] pairs: the first
// pair at or after the moment, within a report's distance of continuous sound.
function keyToSound(keys, heard) {
    const delays = [];
    for (const [event, virtual] of keys) {
        const at = heard.find(([v]) => v >= virtual);
        if (!at || at[0] - virtual > 50) continue;
        delays.push(at[1] - (at[0] - virtual) - event);
    }
    return delays;
}

function stats(values) {
    const s = [...values].sort((a, b) => a - b);
    const at = (q) => s[Math.min(s.length - 1, Math.floor(q * s.length))];
    return { mean: s.reduce((a, b) => a + b, 0) / s.length, median: at(0.5), p99: at(0.99), max: s[s.length - 1] };
}

(async () => {
    const p = await page("demo");
    // The game by keys and by touch: the oracle's keys, each run's event log the oracle's.
    const oracle = await page("oracle");
    const steps = stepsOf(oracle.log);
    const byKeys = await page("keys", steps);
    const touched = await page("touch", steps);
    for (const [what, lines] of [["key lines", keyLines], ["checkpoints", checkpoints]]) {
        const expected = lines(oracle.log);
        for (const [name, run] of [["by keys", byKeys], ["by touch", touched]]) {
            const d = firstDifference(lines(run.log), expected);
            if (d) throw new Error(`the game ${name} is not the demo player's: its ${what} differ, ${d}`);
        }
    }
    if (touched.picture !== byKeys.picture) throw new Error(`the picture is ${touched.picture} by touch, ${byKeys.picture} by keys`);
    // The intervals between frames, and how many of them were dropped: longer than one and
    // a half times the median.
    const gapsOf = (frames) => {
        const intervals = [];
        for (let i = 1; i < frames.length; i++) intervals.push(frames[i] - frames[i - 1]);
        if (!intervals.length) return null;
        const g = stats(intervals);
        return { intervals, stats: g, dropped: intervals.filter((d) => d > 1.5 * g.median).length };
    };
    const { intervals, stats: f, dropped } = gapsOf(p.r.frames);
    const wall = p.r.now - p.t0[1];
    const virtual = p.r.virtual - p.t0[0];
    const n = await nativeWindow();
    // The bare canvas page as long as the game (its frames are counted as the game's are).
    const yard = await floor({ canvas: [kFloorPage, (to - from) / 1000], raf: [kRafPage, 20], idle: [kIdlePage, 20] });
    const least = yard.canvas.cpu;
    const q = stats(p.queued);
    const w = p.r.keyWaits.length ? stats(p.r.keyWaits) : null;
    const out = 1000 * ((p.r.base || 0) + (p.r.output || 0));
    const line = (name, value, yardstick) => console.log(`${name.padEnd(46)} ${value.padEnd(22)} ${yardstick}`);
    const parts = (t) => `main ${t.main.toFixed(1)}, compositing ${t.compositing.toFixed(1)}, sound ${t.sound.toFixed(1)}, other ${t.other.toFixed(1)}`;
    console.log(`shooter, a whole game by the demo player, virtual ${from}-${to} ms (${(virtual / 1000).toFixed(1)} s)`);
    line("", "page (headless Chromium)", "yardstick");
    line("frames that paced virtual time", `${intervals.length} in ${(wall / 1000).toFixed(1)} s`, `${(wall / f.median).toFixed(0)} at the median interval`);
    line("frame interval (median / 99 % / max)", `${f.median.toFixed(2)} / ${f.p99.toFixed(2)} / ${f.max.toFixed(2)} ms`, "16.67 ms at 60 Hz");
    // The bare canvas page, which does nothing in its frames, counted alike.
    const bare = gapsOf(yard.canvas.frames);
    line("frames dropped (interval > 1.5 median)", `${dropped}`,
         bare ? `bare canvas page: ${bare.dropped} of ${bare.intervals.length} in ${yard.canvas.wall.toFixed(0)} s (max ${bare.stats.max.toFixed(1)} ms)` : "0");
    const audioRate = (p.r.clock[0] - p.t0[3][0]) * 1000 / (p.r.clock[1] - p.t0[3][1]);
    const work = stats(p.r.work);
    line("the page's work in a frame (median / 99 % / max)", `${work.median.toFixed(2)} / ${work.p99.toFixed(2)} / ${work.max.toFixed(2)} ms`, "a frame: 16.7 ms");
    line("virtual time / wall time", `${(virtual / wall).toFixed(4)}`, `sound output's clock / wall: ${audioRate.toFixed(4)}`);
    line("CPU, all Chromium processes", `${p.cpu.toFixed(1)} % of one core (${p.processes})`, `native window (Xvfb, scale 2): ${n.toFixed(1)} %; limit 10 %`);
    line("  by thread", parts(p.threads), "");
    line("CPU, a bare canvas page at 60 Hz with sound", `${least.toFixed(1)} % of one core`, "the same browser's least for a changing canvas with sound");
    line("  by thread", parts(yard.canvas.threads), "");
    line("CPU, an empty requestAnimationFrame loop", `${yard.raf.cpu.toFixed(1)} % of one core`, "the same browser's least for 60 frames a second");
    line("CPU, a still page", `${yard.idle.cpu.toFixed(1)} % of one core`, "the same browser's least");
    line("CPU, the page beyond the bare canvas page", `${(p.cpu - least).toFixed(1)} % of one core`, "");
    console.log(`the same game by keys and by touch: ${keyLines(oracle.log).length} key events at the demo player's frames, ` +
                `${checkpoints(oracle.log).length} checkpoints, both runs' event logs the demo player's; picture ${byKeys.picture} CSS px`);
    for (const [name, run] of [["by keys, keypad hidden", byKeys], ["by touch, keypad shown", touched]]) {
        const g = gapsOf(run.r.frames);
        line(`CPU, the game ${name}`, `${run.cpu.toFixed(1)} % of one core`,
             `beside the bare canvas page: ${(run.cpu - least).toFixed(1)} %`);
        line("  by thread", parts(run.threads), "");
        line("  frames dropped; interval median / max", `${g.dropped}; ${g.stats.median.toFixed(2)} / ${g.stats.max.toFixed(2)} ms`,
             `virtual / wall ${((run.r.virtual - run.t0[0]) / (run.r.now - run.t0[1])).toFixed(4)}`);
    }
    line("keypad presses in the touch run", `${touched.r.pressed}`, `key downs in the log: ${keyLines(oracle.log).filter((l) => / down /.test(l)).length}`);
    line("sound queued (mean / max)", `${q.mean.toFixed(1)} / ${q.max.toFixed(1)} ms`, "");
    line("sound left after the output's blocks", `${p.r.spare.toFixed(1)} ms`, `wanted at the end: ${p.r.wanted} ms`);
    if (w) line("key to its frame (mean / max)", `${w.mean.toFixed(1)} / ${w.max.toFixed(1)} ms`, "a frame: 16.7 ms");
    line("audio output latency (base + output)", `${out.toFixed(1)} ms`, "as the browser reports it");
    // A key's sound: what the program makes in the frame that took the key begins at that
    // frame's virtual time; the page learns when the sound of each moment is heard (the
    // output's time stamps).
    const heard = keyToSound(p.r.keyTimes, p.r.heard);
    if (heard.length) {
        const h = stats(heard);
        line("key to its sound heard (mean / max)", `${h.mean.toFixed(1)} / ${h.max.toFixed(1)} ms (${heard.length})`, "limit 60 ms");
    }
    line("sound blocks played (loud / all)", `${p.r.stats.loudBlocks} / ${p.r.stats.blocks}`, "");
    line("times the output ran dry in the game", `${p.r.stats.dry - p.t0[4]} (${p.t0[4]} before it, from the first key)`, "0");
})().catch((e) => {
    console.error(e);
    process.exit(1);
});
