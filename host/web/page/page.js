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
        pixelsPresented: 0,
        // Time stamps of the frames that paced virtual time (the last few thousand): the
        // browser's animation frames, or the timer's while the picture stays still.
        frameTimes: [],
        // Milliseconds from the page being handed each of those frames to the moment the
        // program waited for the next one again: the page's own work of the frame.
        frameWork: [],
        keyWaits: [],    // milliseconds from each key's event to the frame that took it
        keyTimes: [],    // [time stamp of each key's event, virtual ms of the frame that took it]
        sound: {
            state: "off", worklet: false, queuedMs: -1, spareMs: -1, stats: null,
            heard: [],  // [virtual ms, page ms at which the sound of that moment is heard]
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
    // The module's frame as an ImageData, made again when the module's memory has grown
    // (its buffer is then a new one).
    let frameImage = null;
    let frameAt = -1;
    function present(heap, pixels, firstRow, rows, firstColumn, columns, overscan) {
        if (rows > 0) {
            if (!frameImage || frameImage.data.buffer !== heap.buffer || frameAt !== pixels) {
                const bytes = new Uint8ClampedArray(heap.buffer, pixels, kWidth * kHeight * 4);
                frameImage = new ImageData(bytes, kWidth, kHeight);
                frameAt = pixels;
            }
            // Only the changed rectangle: the browser composites again only what changed.
            context.putImageData(frameImage, 0, 0, firstColumn, firstRow, columns, rows);
            page.rowsPresented += rows;
            page.pixelsPresented += rows * columns;
        }
        page.presents++;
        pictureChanged();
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
    // Virtual time is paced by the browser's animation frames. While the picture stays the
    // same for a while (a menu, a pause) the page asks for none, since each one costs the
    // browser a pass of its compositor: a timer at the same rate paces virtual time
    // instead, and the first change of the picture brings the animation frames back. A
    // hidden tab goes back to waiting for an animation frame, which it does not get.
    const kFrameMs = 1000 / 60;
    const kStillFrames = 60;  // frames without a change of the picture before the timer
    let lastFrame = null;
    let frameWaiter = null;
    let still = 0;      // frames since the picture last changed
    let animation = 0;  // the animation frame asked for, or 0
    let timer = 0;      // the timer set, or 0
    let frameBegan = null;  // when the page was handed the latest frame
    function frame(t) {
        lastFrame = t;
        frameBegan = performance.now();
        page.frameTimes.push(t);
        if (page.frameTimes.length > 8000) page.frameTimes.splice(0, 4000);
        if (frameWaiter) {
            const w = frameWaiter;
            frameWaiter = null;
            w(t);
        }
    }
    function tick(t) {
        animation = 0;
        still++;
        frame(t);
        next();
    }
    function timerTick() {
        timer = 0;
        still++;
        if (!document.hidden) frame(performance.now());
        next();
    }
    function next() {
        if (animation || timer) return;
        if (still >= kStillFrames && !document.hidden) timer = setTimeout(timerTick, kFrameMs);
        else animation = requestAnimationFrame(tick);
    }
    function pictureChanged() {
        still = 0;
        if (timer) {
            clearTimeout(timer);
            timer = 0;
            next();
        }
    }
    next();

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
            page.keyTimes.push([key.timeStamp, page.virtualMs]);
            if (page.keyWaits.length > 1000) page.keyWaits.shift();
            if (page.keyTimes.length > 1000) page.keyTimes.shift();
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
    let sink = null;   // post(samples, endMs): to the worklet or the fallback's queue
    let reported = { queuedMs: 0, received: 0 };
    let posted = [];   // lengths of the chunks posted, from chunk number postedBase on
    let postedBase = 0;
    // The least the output had left after a block, in each of the latest reports: the
    // spare that the pacer steers (about a quarter of a second of them).
    const kLowReports = 8;
    const lows = [];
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
                node.port.onmessage = (e) => report(e.data);
                node.connect(audio.destination);
                page.sound.worklet = true;
                sink = (samples, endMs) =>
                    node.port.postMessage({ samples, endMs }, [samples.buffer]);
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
            const out = e.outputBuffer.getChannelData(0);
            queue.pull(out);
            report({ queuedMs: queue.ms(queue.queued), lowMs: queue.takeLow(),
                     received: queue.stats.received, stats: queue.stats,
                     playMs: queue.playMs(), time: e.playbackTime + out.length / audio.sampleRate });
        };
        node.connect(audio.destination);
        sink = (samples, endMs) => queue.push(samples, endMs);
    }
    // What the output said: how much it holds, the least it had left, and where it plays.
    function report(r) {
        reported = r;
        page.sound.stats = r.stats;
        page.sound.outputLatency = audio.outputLatency;
        if (r.lowMs !== null) {
            lows.push(r.lowMs);
            if (lows.length > kLowReports) lows.shift();
        }
        // The virtual time of the next sample and the page time at which it is heard
        // (bench/web_page.js measures the delay from a key to its sound with these).
        if (r.playMs !== null && audio.getOutputTimestamp) {
            const ts = audio.getOutputTimestamp();
            if (ts.performanceTime) {
                const heard = page.sound.heard;
                heard.push([r.playMs, ts.performanceTime + (r.time - ts.contextTime) * 1000]);
                if (heard.length > 8000) heard.splice(0, 4000);
            }
        }
    }
    function sound(heap16, index, count, endMs) {
        if (!sink || audio.state !== "running") return;
        const samples = new Float32Array(count);
        for (let i = 0; i < count; i++) samples[i] = heap16[index + i] / 32768;
        posted.push(count);
        sink(samples, endMs);
    }
    // How much sound the output should have left after each block. Virtual time goes on in
    // whole frames of the display, and where its clock and the browser's drift through
    // each other a browser frame runs two of them (or none), and the spare jumps by a
    // frame's sound: a spare up to kSpareBandMs above the least wanted is left as it is,
    // so that the pacer does not take back at once the frame it gave. The least wanted is
    // at first what rides out a browser frame that comes a little late; each time the
    // output ran dry it grows, and after a while without running dry it shrinks again.
    const kLeastSpareMs = 8;
    const kSpareBandMs = 20;
    let wantedMs = kLeastSpareMs;
    let dryBefore = 0;
    let dryFreeSince = 0;
    function soundWantedMs(spareMs) {
        const stats = page.sound.stats;
        const now = performance.now();
        if (stats && stats.dry > dryBefore) {
            dryBefore = stats.dry;
            wantedMs = Math.min(60, wantedMs + 4);
            dryFreeSince = now;
        } else if (now - dryFreeSince > 10000 && wantedMs > kLeastSpareMs) {
            wantedMs = Math.max(kLeastSpareMs, wantedMs - 1);
            dryFreeSince = now;
        }
        page.sound.wantedMs = wantedMs;
        return Math.min(Math.max(spareMs, wantedMs), wantedMs + kSpareBandMs);
    }
    function playing() {
        return sink !== null && audio.state === "running";
    }
    function soundSpareMs() {
        if (!playing() || !lows.length) return -1;
        page.sound.spareMs = Math.min(...lows);
        return page.sound.spareMs;
    }
    function soundQueuedMs() {
        if (!playing()) return -1;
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
        nextFrame: () => {
            if (frameBegan !== null) {
                page.frameWork.push(performance.now() - frameBegan);
                if (page.frameWork.length > 8000) page.frameWork.splice(0, 4000);
            }
            return new Promise((resolve) => { frameWaiter = resolve; });
        },
        nextKey,
        present,
        sound,
        soundQueuedMs,
        soundSpareMs,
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
