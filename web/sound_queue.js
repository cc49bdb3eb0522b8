// The sound on its way from the emulated PC to the audio output: the frames' samples
// (mono, at the output's rate) queue here and the output takes 128 or more at a time.
// When the queue runs dry the output plays silence until kStartMs of sound has gathered
// again, so that one late frame does not break the sound into crackles; more than
// kMaxMs queued (after a stall) is cut back to kStartMs, so the delay never grows.
// Shared by the AudioWorklet (audio_worklet.js) and the ScriptProcessor fallback
// (page.js), and loaded by both as a plain script that defines globalThis.PcSoundQueue.
"use strict";

globalThis.PcSoundQueue = class PcSoundQueue {
    static kStartMs = 20;
    static kMaxMs = 150;
    static kSilence = 1 / 32768;  // below one step of the 16-bit samples

    constructor(rate) {
        this.rate = rate;
        this.chunks = [];
        this.offset = 0;  // into chunks[0]
        this.queued = 0;  // samples
        this.waiting = true;
        // What happened, for the page's tests and benchmarks.
        this.stats = { received: 0, receivedLoud: 0, blocks: 0, loudBlocks: 0, dry: 0, cut: 0 };
    }

    ms(samples) {
        return (1000 * samples) / this.rate;
    }

    push(samples) {
        this.stats.received++;
        if (samples.some((s) => Math.abs(s) > PcSoundQueue.kSilence)) this.stats.receivedLoud++;
        this.chunks.push(samples);
        this.queued += samples.length;
        if (this.ms(this.queued) > PcSoundQueue.kMaxMs) {
            this.drop(this.queued - Math.round((this.rate * PcSoundQueue.kStartMs) / 1000));
            this.stats.cut++;
        }
    }

    drop(count) {
        while (count > 0 && this.chunks.length) {
            const left = this.chunks[0].length - this.offset;
            const n = Math.min(left, count);
            this.offset += n;
            this.queued -= n;
            count -= n;
            if (this.offset === this.chunks[0].length) {
                this.chunks.shift();
                this.offset = 0;
            }
        }
    }

    // Fills `out` (a Float32Array) with the next samples, or silence while waiting.
    pull(out) {
        this.stats.blocks++;
        if (this.waiting && this.ms(this.queued) < PcSoundQueue.kStartMs) {
            out.fill(0);
            return;
        }
        this.waiting = false;
        let i = 0;
        let loud = false;
        while (i < out.length && this.chunks.length) {
            const chunk = this.chunks[0];
            const n = Math.min(chunk.length - this.offset, out.length - i);
            for (let k = 0; k < n; k++) {
                const s = chunk[this.offset + k];
                out[i + k] = s;
                if (!loud && Math.abs(s) > PcSoundQueue.kSilence) loud = true;
            }
            i += n;
            this.offset += n;
            this.queued -= n;
            if (this.offset === chunk.length) {
                this.chunks.shift();
                this.offset = 0;
            }
        }
        if (loud) this.stats.loudBlocks++;
        if (i < out.length) {
            out.fill(0, i);
            this.waiting = true;
            this.stats.dry++;
        }
    }
};
