// The page of one program of the web build: loads the program's data files and its
// module, and is the module's host (`pcHost`, host/web/page_bridge.h): the browser's
// frames, the keys, the picture on the canvas and the sound.
//
// The URL's parameters are the program's options: ?seed=N&keys=SCRIPT&autoplay=1 and the
// others of the native front ends that a page can use (docs/web.md).
"use strict";

(() => {
    const program = document.body.dataset.program;
    const create = globalThis["create" + program[0].toUpperCase() + program.slice(1)];
    const kWidth = 640;
    const kHeight = 480;
    const kRate = 48000;

    const screen = document.getElementById("screen");
    const canvas = document.getElementById("picture");
    const context = canvas.getContext("2d", { alpha: false });
    const hint = document.getElementById("hint");
    const messageBox = document.getElementById("message");
    const fullscreenButton = document.getElementById("fullscreen");

    // What the tests and benchmarks read (tests/web/, bench/).
    const page = (globalThis.pcPage = {
        state: "loading",  // loading, running, ended
        status: null,
        message: "",
        log: null,
        virtualMs: 0,  // the emulated PC's time at its latest frame
        // Powers the emulated PC off, as closing a window does (the tests end runs so).
        powerOff: () => keys.push({ kind: 3 }),
        presents: 0,
        rowsPresented: 0,
        frameTimes: [],  // time stamps of the browser's frames (the last few thousand)
        keyWaits: [],    // milliseconds from each key's event to the frame that took it
        sound: {
            state: "off", worklet: false, queuedMs: -1, stats: null,
            // The output's clock against the page's: [seconds of sound played, page ms].
            clock: () => (audio ? [audio.currentTime, performance.now()] : null),
        },
    });

    // --- options from the URL -------------------------------------------------------------
    const kValueOptions = ["seed", "keys", "max-ms", "checkpoints", "sb", "sb-port", "sb-irq",
                           "lpt1", "lpt2", "volume"];
    // ?log=1: the event log, read back into pcPage.log when the program has ended.
    const kLogFile = "/events.log";
    const kFlagOptions = ["autoplay", "mute", "strict"];
    function programArguments(params) {
        const args = [];
        for (const name of kValueOptions)
            if (params.has(name)) args.push("--" + name, params.get(name));
        for (const name of kFlagOptions)
            if (params.has(name) && !["0", "false", "no"].includes(params.get(name)))
                args.push("--" + name);
        if (params.has("log")) args.push("--log", kLogFile);
        return args;
    }
    const params = new URLSearchParams(location.search);
    const args = programArguments(params);
    const muted = args.includes("--mute");

    // --- messages -------------------------------------------------------------------------
    function showMessage(text) {
        page.message = (page.message ? page.message + "\n" : "") + text;
        messageBox.textContent = page.message;
        messageBox.hidden = false;
    }

    // --- picture ----------------------------------------------------------------------------
    let border = -1;  // the overscan colour shown (as pcPage.border)
    function present(heap, pixels, firstRow, rows, overscan) {
        if (rows > 0) {
            const bytes = new Uint8ClampedArray(heap.buffer, pixels + firstRow * kWidth * 4,
                                                rows * kWidth * 4);
            context.putImageData(new ImageData(bytes, kWidth, rows), 0, firstRow);
            page.rowsPresented += rows;
        }
        page.presents++;
        if (overscan !== border) {
            border = page.border = overscan;
            const r = overscan & 0xff, g = (overscan >>> 8) & 0xff, b = (overscan >>> 16) & 0xff;
            document.documentElement.style.setProperty("--overscan", `rgb(${r}, ${g}, ${b})`);
        }
    }

    // The largest whole number of device pixels per picture pixel that fits the screen's
    // area (a smaller area gets the largest picture of the same shape).
    function fit() {
        const ratio = window.devicePixelRatio || 1;
        const w = screen.clientWidth * ratio;
        const h = screen.clientHeight * ratio;
        let scale = Math.floor(Math.min(w / kWidth, h / kHeight));
        if (scale < 1) scale = Math.min(w / kWidth, h / kHeight);
        canvas.style.width = (kWidth * scale) / ratio + "px";
        canvas.style.height = (kHeight * scale) / ratio + "px";
    }
    new ResizeObserver(fit).observe(screen);
    window.addEventListener("resize", fit);
    fit();

    function toggleFullscreen() {
        if (document.fullscreenElement) {
            document.exitFullscreen().catch(() => {});
        } else {
            screen.requestFullscreen().then(() => {
                // Esc belongs to the games: in full screen it reaches them, and a long
                // press leaves full screen (where the browser can do this).
                if (navigator.keyboard && navigator.keyboard.lock)
                    navigator.keyboard.lock(["Escape"]).catch(() => {});
            }).catch(() => {});
        }
        screen.focus();
    }
    fullscreenButton.addEventListener("click", toggleFullscreen);

    // --- the browser's frames ---------------------------------------------------------------
    let lastFrame = null;
    let frameWaiter = null;
    function tick(t) {
        lastFrame = t;
        page.frameTimes.push(t);
        if (page.frameTimes.length > 8000) page.frameTimes.splice(0, 4000);
        if (frameWaiter) {
            const w = frameWaiter;
            frameWaiter = null;
            w(t);
        }
        requestAnimationFrame(tick);
    }
    requestAnimationFrame(tick);

    // --- keys -------------------------------------------------------------------------------
    const keys = [];
    // On Windows AltGr arrives as a left Ctrl and a right Alt at the same moment: the Ctrl
    // is held back until it is clear that no right Alt comes with it, and then dropped.
    let heldCtrl = null;
    let droppedCtrl = false;
    function queueKey(kind, code, timeStamp) {
        if (heldCtrl) {
            const altGr = kind === 1 && code === "AltRight" &&
                          Math.abs(timeStamp - heldCtrl.timeStamp) < 2;
            if (altGr) droppedCtrl = true;
            else keys.push({ kind: 1, code: "ControlLeft", timeStamp: heldCtrl.timeStamp });
            heldCtrl = null;
        }
        if (kind === 1 && code === "ControlLeft") {
            heldCtrl = { timeStamp };
            return;
        }
        if (kind === 0 && code === "ControlLeft" && droppedCtrl) {
            droppedCtrl = false;
            return;
        }
        keys.push({ kind, code, timeStamp });
    }
    function nextKey() {
        if (!keys.length && heldCtrl && performance.now() - heldCtrl.timeStamp > 2) {
            keys.push({ kind: 1, code: "ControlLeft", timeStamp: heldCtrl.timeStamp });
            heldCtrl = null;
        }
        const key = keys.shift() || null;
        // How long the key waited for the frame that hands it in (bench/web_page.js).
        if (key && key.timeStamp !== undefined) {
            page.keyWaits.push(performance.now() - key.timeStamp);
            if (page.keyWaits.length > 1000) page.keyWaits.shift();
        }
        return key;
    }

    function onKey(e, down) {
        if (e.code === "F11") {
            e.preventDefault();
            if (down && !e.repeat) toggleFullscreen();
            return;
        }
        if (page.state !== "running") return;
        // Shortcuts with Ctrl or the Windows key stay the browser's (closing the tab).
        if (!(e.ctrlKey && e.code !== "ControlLeft" && e.code !== "ControlRight") && !e.metaKey)
            e.preventDefault();
        if (down) startSound();
        if (e.repeat) return;  // the emulated keyboard repeats by itself
        queueKey(down ? 1 : 0, e.code, e.timeStamp);
    }
    window.addEventListener("keydown", (e) => onKey(e, true), true);
    window.addEventListener("keyup", (e) => onKey(e, false), true);
    window.addEventListener("blur", () => keys.push({ kind: 2 }));
    screen.addEventListener("pointerdown", () => {
        startSound();
        screen.focus();
    });

    // --- sound ------------------------------------------------------------------------------
    let audio = null;  // the AudioContext
    let sink = null;   // post(samples): to the worklet or the fallback's queue
    let reported = { queuedMs: 0, received: 0 };
    let posted = [];   // lengths of the chunks posted, from chunk number postedBase on
    let postedBase = 0;
    function showHint() {
        hint.hidden = muted || (audio !== null && audio.state === "running");
    }
    function startSound() {
        if (muted) return;
        if (audio) {
            if (audio.state !== "running") audio.resume().then(showHint, () => {});
            return;
        }
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        audio = new Context({ sampleRate: kRate, latencyHint: "interactive" });
        audio.onstatechange = () => {
            page.sound.state = audio.state;
            page.sound.baseLatency = audio.baseLatency;
            page.sound.outputLatency = audio.outputLatency;
            showHint();
        };
        audio.resume().catch(() => {});
        if (audio.audioWorklet) {
            audio.audioWorklet.addModule("audio_worklet.js").then(() => {
                const node = new AudioWorkletNode(audio, "pc-sound", {
                    numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1] });
                node.port.onmessage = (e) => {
                    reported = e.data;
                    page.sound.stats = e.data.stats;
                    page.sound.outputLatency = audio.outputLatency;
                };
                node.connect(audio.destination);
                page.sound.worklet = true;
                sink = (samples) => node.port.postMessage(samples, [samples.buffer]);
            }, fallback);
        } else {
            fallback();
        }
    }
    // Without AudioWorklet (a page served over plain http from another machine is not a
    // secure context): a ScriptProcessor plays the same queue on the page's own thread.
    function fallback() {
        const queue = new PcSoundQueue(audio.sampleRate);
        const node = audio.createScriptProcessor(1024, 0, 1);
        node.onaudioprocess = (e) => {
            queue.pull(e.outputBuffer.getChannelData(0));
            reported = { queuedMs: queue.ms(queue.queued), received: queue.stats.received };
            page.sound.stats = queue.stats;
        };
        node.connect(audio.destination);
        sink = (samples) => queue.push(samples);
    }
    function sound(heap16, index, count) {
        if (!sink || audio.state !== "running") return;
        const samples = new Float32Array(count);
        for (let i = 0; i < count; i++) samples[i] = heap16[index + i] / 32768;
        posted.push(count);
        sink(samples);
    }
    // How much sound the queue should hold right after a frame's sound: at first the
    // least that outlasts a browser frame; each time the output ran dry it grows (an
    // output that takes its sound in large pieces needs more), and after a while without
    // running dry it shrinks again, down to the least.
    const kLeastQueueMs = 24;
    let wantedMs = kLeastQueueMs;
    let dryBefore = 0;
    let dryFreeSince = 0;
    function soundWantedMs() {
        const stats = page.sound.stats;
        const now = performance.now();
        if (stats && stats.dry > dryBefore) {
            dryBefore = stats.dry;
            wantedMs = Math.min(120, wantedMs + 8);
            dryFreeSince = now;
        } else if (now - dryFreeSince > 10000 && wantedMs > kLeastQueueMs) {
            wantedMs = Math.max(kLeastQueueMs, wantedMs - 2);
            dryFreeSince = now;
        }
        page.sound.wantedMs = wantedMs;
        return wantedMs;
    }
    function soundQueuedMs() {
        if (!sink || audio.state !== "running") return -1;
        // What the output last reported, and what was posted after it.
        const drop = reported.received - postedBase;
        if (drop > 0) {
            posted.splice(0, drop);
            postedBase += drop;
        }
        let pending = 0;
        for (const n of posted) pending += n;
        page.sound.queuedMs = reported.queuedMs + (1000 * pending) / kRate;
        return page.sound.queuedMs;
    }
    showHint();

    // --- the program ------------------------------------------------------------------------
    const pcHost = {
        frameTime(virtualMs) {
            page.virtualMs = virtualMs;
            return lastFrame === null ? performance.now() : lastFrame;
        },
        nextFrame: () => new Promise((resolve) => { frameWaiter = resolve; }),
        nextKey,
        present,
        sound,
        soundQueuedMs,
        soundWantedMs,
        ended(status, text) {
            if (args.includes(kLogFile)) {
                try {
                    page.log = module.FS.readFile(kLogFile, { encoding: "utf8" });
                } catch (e) {
                    page.log = "";
                }
            }
            page.state = "ended";
            page.status = status;
            document.body.dataset.state = "ended";
            if (text) showMessage(text);
            else if (status !== 124)
                showMessage("Koniec programu. Odśwież stronę, aby zagrać jeszcze raz.\n" +
                            "The program has ended. Reload the page to play again.");
        },
    };

    // The data files, fetched before the program starts; one that cannot be fetched is
    // named on the page, and the program then says what it misses as it does natively.
    async function fetchData() {
        const files = new Map();
        let names;
        try {
            const r = await fetch("data/files.json");
            if (!r.ok) throw new Error("HTTP " + r.status);
            names = await r.json();
        } catch (e) {
            showMessage(`Nie udało się pobrać pliku "data/files.json" (${e.message}).\n` +
                        `Could not load the data file "data/files.json" (${e.message}).`);
            return null;
        }
        await Promise.all(names.map(async (name) => {
            try {
                const r = await fetch("data/" + encodeURIComponent(name));
                if (!r.ok) throw new Error("HTTP " + r.status);
                files.set(name, new Uint8Array(await r.arrayBuffer()));
            } catch (e) {
                showMessage(`Nie udało się pobrać pliku "${name}" (${e.message}).\n` +
                            `Could not load the data file "${name}" (${e.message}).`);
            }
        }));
        return files;
    }

    let module = null;
    async function start() {
        const files = await fetchData();
        if (!files) {
            page.state = "ended";
            return;
        }
        module = await create({
            pcHost,
            thisProgram: "/data/" + program,
            print: (text) => console.log(text),
            printErr: (text) => console.warn(text),
            onAbort: (what) => showMessage("Błąd programu · The program failed: " + what),
            preRun: [(m) => {
                m.FS.mkdir("/data");
                for (const [name, bytes] of files) m.FS.writeFile("/data/" + name, bytes);
                m.FS.chdir("/data");
            }],
        });
        page.state = "running";
        document.body.dataset.state = "running";
        screen.focus();
        module.callMain(args);
    }
    start().catch((e) => showMessage("Błąd · Error: " + e));
})();
