// The page of one program of the web build: loads the program's data files and its
// module, and is the module's host (`pcHost`, host/web/page_bridge.h): the browser's
// frames here, the keys (page_keys.js, keypad.js), the picture (page_picture.js) and the
// sound (page_sound.js).
//
// The URL's parameters are the program's options: ?seed=N&keys=SCRIPT&autoplay and the
// others of the native front ends that a page can use (docs/web.md).
"use strict";

(() => {
    const program = document.body.dataset.program;
    const create = globalThis["create" + program[0].toUpperCase() + program.slice(1)];

    const stage = document.getElementById("stage");
    const screen = document.getElementById("screen");
    const toolbar = document.getElementById("toolbar");
    const hint = document.getElementById("hint");
    const messageBox = document.getElementById("message");

    // What the tests and benchmarks read (tests/web/, bench/).
    const page = (globalThis.pcPage = {
        state: "loading",  // loading, running, ended
        status: null,
        message: "",
        log: null,
        virtualMs: 0,  // the emulated PC's time at its latest frame
        // Powers the emulated PC off, as closing a window does (the tests end runs so).
        powerOff: () => keys.powerOff(),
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
        keysWaiting: () => keys.queue.length,  // events not yet taken by the module
        // Holds the emulated PC at its first frame at or after virtual time `ms`, before
        // that frame takes its keys: resolves with the frame's time once it is held. What
        // arrives until resume() is taken by that very frame, so that a test can give keys
        // at the frames it chooses, by touch or mouse as a child would. Called while a frame
        // is held, it lets that frame go on and holds the later one in the same step.
        holdAt: (ms) => new Promise((resolve) => { hold = { at: ms, resolve, held: false }; }),
        resume: () => {
            hold = null;
        },
    });

    // --- options from the URL -------------------------------------------------------------
    const kValueOptions = ["seed", "keys", "max-ms", "checkpoints", "sb", "sb-port", "sb-irq",
                           "lpt1", "lpt2", "volume"];
    // ?log=1: the event log, read back into pcPage.log when the program has ended.
    const kLogFile = "/events.log";
    const kFlagOptions = ["autoplay", "mute", "strict"];
    const kFalse = ["0", "false", "no", "off"];
    // A parameter given twice takes its last value, as the native front ends take the last
    // of an option given twice. A flag is on when it is there (?autoplay, ?autoplay=,
    // ?autoplay=1) unless its value says no (0, false, no, off).
    function programArguments(params) {
        const last = (name) => params.getAll(name).pop();
        const args = [];
        for (const name of kValueOptions)
            if (params.has(name)) args.push("--" + name, last(name));
        for (const name of kFlagOptions)
            if (params.has(name) && !kFalse.includes(last(name).toLowerCase())) args.push("--" + name);
        if (params.has("log") && !kFalse.includes(last("log").toLowerCase())) args.push("--log", kLogFile);
        return args;
    }
    const args = programArguments(new URLSearchParams(location.search));
    page.args = args;

    // --- messages -------------------------------------------------------------------------
    function showMessage(text) {
        page.message = (page.message ? page.message + "\n" : "") + text;
        messageBox.textContent = page.message;
        messageBox.hidden = false;
    }

    // --- the parts --------------------------------------------------------------------------
    const keys = new PcKeys(page);
    const picture = new PcPicture(page, document.getElementById("picture"));
    const sound = new PcSound(page, args.includes("--mute"), soundChanged);
    const keypad = new PcKeypad(page, program, [document.getElementById("pad-left"), document.getElementById("pad-right")],
                                screen, keys, touched);
    picture.onChange = pictureChanged;

    // Any touch or click starts the sound (browsers allow it only after one).
    function touched() {
        sound.start();
        screen.focus({ preventScroll: true });
    }
    document.addEventListener("pointerdown", () => sound.start(), true);
    keys.listen({ running: () => page.state === "running", onKeyDown: () => sound.start(),
                  fullscreen: toggleFullscreen });
    window.addEventListener("blur", () => {
        keypad.release();
        keys.releaseAll();
    });

    // --- the toolbar ------------------------------------------------------------------------
    const muteButton = document.getElementById("mute");
    const volume = document.getElementById("volume");
    const keypadButton = document.getElementById("keypad");
    const menuButton = document.getElementById("menu");
    function soundChanged() {
        hint.hidden = !sound.waiting();
        muteButton.setAttribute("aria-pressed", String(sound.muted || sound.disabled));
        muteButton.disabled = volume.disabled = sound.disabled;
        volume.value = String(Math.round(sound.volume * 100));
    }
    muteButton.addEventListener("click", () => sound.setMuted(!sound.muted));
    volume.addEventListener("input", () => sound.setVolume(Number(volume.value) / 100));
    keypadButton.addEventListener("click", () => keypad.toggle());
    keypad.onShow = () => {
        keypadButton.setAttribute("aria-pressed", String(keypad.shown));
        layout();
    };
    menuButton.addEventListener("click", () => toolbar.classList.toggle("open"));
    document.addEventListener("pointerdown", (e) => {
        if (!toolbar.contains(e.target)) toolbar.classList.remove("open");
    });
    soundChanged();

    function toggleFullscreen() {
        if (document.fullscreenElement) {
            document.exitFullscreen().catch(() => {});
        } else if (stage.requestFullscreen) {
            stage.requestFullscreen().then(() => {
                // Esc belongs to the games: in full screen it reaches them, and a long
                // press leaves full screen (where the browser can do this).
                if (navigator.keyboard && navigator.keyboard.lock)
                    navigator.keyboard.lock(["Escape"]).catch(() => {});
            }).catch(() => {});
        }
        screen.focus({ preventScroll: true });
    }
    document.getElementById("fullscreen").addEventListener("click", toggleFullscreen);

    // --- layout -----------------------------------------------------------------------------
    // The toolbar on one line: with words where they fit, with pictures alone where not,
    // else folded into one button. The keypad's pads beside or below the picture, and the
    // picture as large as the rest allows.
    function layout() {
        toolbar.classList.remove("compact", "folded");
        if (toolbar.scrollWidth > toolbar.clientWidth) toolbar.classList.add("compact");
        if (toolbar.scrollWidth > toolbar.clientWidth) toolbar.classList.add("folded");
        keypad.arrange(stage, stage.clientWidth, stage.clientHeight);
        picture.fit(screen.clientWidth, screen.clientHeight);
    }
    new ResizeObserver(layout).observe(stage);
    window.addEventListener("resize", layout);
    layout();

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
    let hold = null;
    let still = 0;      // frames since the picture last changed
    let animation = 0;  // the animation frame asked for, or 0
    let timer = 0;      // the timer set, or 0
    let frameBegan = null;  // when the page was handed the latest frame
    function frame(t) {
        lastFrame = t;
        frameBegan = performance.now();
        page.frameTimes.push(t);
        if (page.frameTimes.length > 8000) page.frameTimes.splice(0, 4000);
        if (frameWaiter && !(hold && hold.held)) {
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

    // --- the program ------------------------------------------------------------------------
    const pcHost = {
        frameTime(virtualMs) {
            page.virtualMs = virtualMs;
            if (hold && virtualMs >= hold.at) {
                // Held: no browser frame is early enough for this emulated frame.
                if (!hold.held) {
                    hold.held = true;
                    hold.resolve(virtualMs);
                }
                return -Infinity;
            }
            return lastFrame === null ? performance.now() : lastFrame;
        },
        nextFrame: () => {
            if (frameBegan !== null) {
                page.frameWork.push(performance.now() - frameBegan);
                if (page.frameWork.length > 8000) page.frameWork.splice(0, 4000);
            }
            return new Promise((resolve) => { frameWaiter = resolve; });
        },
        nextKey: () => keys.next(),
        present: (...a) => picture.present(...a),
        sound: (...a) => sound.sound(...a),
        soundQueuedMs: () => sound.queuedMs(),
        soundSpareMs: () => sound.spareMs(),
        soundWantedMs: (spareMs) => sound.wanted(spareMs),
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

    // The program's data files (data/files.json lists them for each program), fetched
    // before it starts; one that cannot be fetched is named on the page, and the program
    // then says what it misses as it does natively.
    async function fetchData() {
        const files = new Map();
        let names;
        try {
            const r = await fetch("data/files.json");
            if (!r.ok) throw new Error("HTTP " + r.status);
            names = (await r.json())[program];
            if (!Array.isArray(names)) throw new Error("no list for " + program);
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
        // A newer build that is ready offline takes over before anything more is loaded.
        await pcOffline.ready;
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
        screen.focus({ preventScroll: true });
        module.callMain(args);
    }
    start().catch((e) => showMessage("Błąd · Error: " + e));
})();
