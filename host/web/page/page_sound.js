// The sound of the page: the module's frames of sound go to an AudioWorklet
// (audio_worklet.js) that plays them through its queue (sound_queue.js), or without
// AudioWorklet to a ScriptProcessor playing the same queue; what the output reports steers
// virtual time (host/web/page_pacer.h). The page's own mute and loudness (a gain after the
// queue) are remembered between visits. Muted, the AudioContext is suspended and the
// module synthesizes nothing, as before the browser allows sound at all.
"use strict";

class PcSound {
    static kRate = 48000;
    // The least sound the output should have left after each block, and how far above it
    // the spare is left as it is (docs/web.md, Sound).
    static kLeastSpareMs = 8;
    static kSpareBandMs = 20;
    // The latest reports of the least the output had left after a block: the spare that the
    // pacer steers (about a quarter of a second of them).
    static kLowReports = 8;
    static kStoreMuted = "pcSound.muted";
    static kStoreVolume = "pcSound.volume";

    // `page` is pcPage (the sound's figures are kept in page.sound); `disabled`: the
    // program runs without sound (?mute=1) and no AudioContext is made; `onChange()` is
    // called when the sound starts, stops, is muted or changes loudness.
    constructor(page, disabled, onChange) {
        this.page = page;
        this.disabled = disabled;
        this.onChange = onChange;
        this.audio = null;  // the AudioContext
        this.gain = null;
        this.sink = null;   // post(samples, endMs): to the worklet or the fallback's queue
        this.reported = { queuedMs: 0, received: 0 };
        this.posted = [];   // lengths of the chunks posted, from chunk number postedBase on
        this.postedBase = 0;
        this.lows = [];
        this.wantedMs = PcSound.kLeastSpareMs;
        this.dryBefore = 0;
        this.dryFreeSince = 0;
        this.muted = PcSound.load(PcSound.kStoreMuted) === "1";
        const storedVolume = PcSound.load(PcSound.kStoreVolume);
        const volume = Number(storedVolume);
        this.volume = storedVolume !== null && volume >= 0 && volume <= 1 ? volume : 1;
        page.sound = {
            state: "off", worklet: false, queuedMs: -1, spareMs: -1, stats: null,
            muted: this.muted, volume: this.volume,
            heard: [],  // [virtual ms, page ms at which the sound of that moment is heard]
            // The output's clock against the page's: [seconds of sound played, page ms].
            clock: () => (this.audio ? [this.audio.currentTime, performance.now()] : null),
        };
    }

    static load(key) {
        try {
            return localStorage.getItem(key);
        } catch {
            return null;
        }
    }

    static store(key, value) {
        try {
            localStorage.setItem(key, value);
        } catch {
            // storage refused (a private window): the setting lasts for this visit
        }
    }

    // True while the sound waits for the browser to allow it (the first key or touch).
    waiting() {
        return !this.disabled && !this.muted && !(this.audio && this.audio.state === "running");
    }

    // Starts the sound (or resumes it): called on every key and touch, since browsers
    // allow an AudioContext to run only after one.
    start() {
        if (this.disabled || this.muted) return;
        if (this.audio) {
            if (this.audio.state !== "running") this.audio.resume().then(this.onChange, () => {});
            return;
        }
        const Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        const audio = (this.audio = new Context({ sampleRate: PcSound.kRate, latencyHint: "interactive" }));
        this.gain = audio.createGain();
        this.gain.gain.value = this.volume;
        this.gain.connect(audio.destination);
        audio.onstatechange = () => {
            this.page.sound.state = audio.state;
            this.page.sound.baseLatency = audio.baseLatency;
            this.page.sound.outputLatency = audio.outputLatency;
            this.onChange();
        };
        audio.resume().catch(() => {});
        if (audio.audioWorklet) {
            audio.audioWorklet.addModule("audio_worklet.js").then(() => {
                const node = new AudioWorkletNode(audio, "pc-sound", {
                    numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1] });
                node.port.onmessage = (e) => this.report(e.data);
                node.connect(this.gain);
                this.page.sound.worklet = true;
                this.sink = (samples, endMs) =>
                    node.port.postMessage({ samples, endMs }, [samples.buffer]);
            }, () => this.fallback());
        } else {
            this.fallback();
        }
    }

    // Without AudioWorklet (a page served over plain http from another machine is not a
    // secure context): a ScriptProcessor plays the same queue on the page's own thread.
    fallback() {
        const audio = this.audio;
        const queue = new PcSoundQueue(audio.sampleRate);
        const node = audio.createScriptProcessor(1024, 0, 1);
        node.onaudioprocess = (e) => {
            const out = e.outputBuffer.getChannelData(0);
            queue.pull(out);
            this.report(queue.report(e.playbackTime + out.length / audio.sampleRate));
        };
        node.connect(this.gain);
        this.sink = (samples, endMs) => queue.push(samples, endMs);
    }

    // The page's mute: the output stops (suspended) and the module makes no sound.
    setMuted(muted) {
        this.muted = this.page.sound.muted = muted;
        PcSound.store(PcSound.kStoreMuted, muted ? "1" : "0");
        if (muted) {
            if (this.audio) this.audio.suspend().catch(() => {});
        } else {
            this.start();
        }
        this.onChange();
    }

    // Loudness 0-1 on the page's side of the output.
    setVolume(volume) {
        this.volume = this.page.sound.volume = Math.min(1, Math.max(0, volume));
        PcSound.store(PcSound.kStoreVolume, String(this.volume));
        if (this.gain) this.gain.gain.value = this.volume;
    }

    // What the output said: how much it holds, the least it had left, and where it plays.
    report(r) {
        const audio = this.audio;
        this.reported = r;
        this.page.sound.stats = r.stats;
        this.page.sound.outputLatency = audio.outputLatency;
        if (r.lowMs !== null) {
            this.lows.push(r.lowMs);
            if (this.lows.length > PcSound.kLowReports) this.lows.shift();
        }
        // The virtual time of the next sample and the page time at which it is heard
        // (bench/web_page.js measures the delay from a key to its sound with these).
        if (r.playMs !== null && audio.getOutputTimestamp) {
            const ts = audio.getOutputTimestamp();
            if (ts.performanceTime) {
                const heard = this.page.sound.heard;
                heard.push([r.playMs, ts.performanceTime + (r.time - ts.contextTime) * 1000]);
                if (heard.length > 8000) heard.splice(0, 4000);
            }
        }
    }

    // The module's frame of sound: `count` samples of `heap16` from `index`, ending at
    // virtual time `endMs`.
    sound(heap16, index, count, endMs) {
        if (!this.playing()) return;
        const samples = new Float32Array(count);
        for (let i = 0; i < count; i++) samples[i] = heap16[index + i] / 32768;
        this.posted.push(count);
        this.sink(samples, endMs);
    }

    playing() {
        return this.sink !== null && this.audio.state === "running";
    }

    // How much sound the output should have left after each block. Virtual time goes on in
    // whole frames of the display, and where its clock and the browser's drift through
    // each other a browser frame runs two of them (or none), and the spare jumps by a
    // frame's sound: a spare up to kSpareBandMs above the least wanted is left as it is,
    // so that the pacer does not take back at once the frame it gave. The least wanted is
    // at first what rides out a browser frame that comes a little late; each time the
    // output ran dry it grows, and after a while without running dry it shrinks again.
    wanted(spareMs) {
        const stats = this.page.sound.stats;
        const now = performance.now();
        if (stats && stats.dry > this.dryBefore) {
            this.dryBefore = stats.dry;
            this.wantedMs = Math.min(60, this.wantedMs + 4);
            this.dryFreeSince = now;
        } else if (now - this.dryFreeSince > 10000 && this.wantedMs > PcSound.kLeastSpareMs) {
            this.wantedMs = Math.max(PcSound.kLeastSpareMs, this.wantedMs - 1);
            this.dryFreeSince = now;
        }
        this.page.sound.wantedMs = this.wantedMs;
        return Math.min(Math.max(spareMs, this.wantedMs), this.wantedMs + PcSound.kSpareBandMs);
    }

    spareMs() {
        if (!this.playing() || !this.lows.length) return -1;
        this.page.sound.spareMs = Math.min(...this.lows);
        return this.page.sound.spareMs;
    }

    queuedMs() {
        if (!this.playing()) return -1;
        // What the output last reported, and what was posted after it.
        const drop = this.reported.received - this.postedBase;
        if (drop > 0) {
            this.posted.splice(0, drop);
            this.postedBase += drop;
        }
        let pending = 0;
        for (const n of this.posted) pending += n;
        this.page.sound.queuedMs = this.reported.queuedMs + (1000 * pending) / PcSound.kRate;
        return this.page.sound.queuedMs;
    }
}
