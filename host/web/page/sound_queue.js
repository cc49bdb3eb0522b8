// The sound on its way from the emulated PC to the audio output: the frames' samples
// (mono, at the output's rate) queue here and the output takes 128 or more at a time.
// When the queue runs dry the output plays silence until kStartMs of sound has gathered
// again, so that one late frame does not break the sound into crackles; more than
// kMaxMs queued (after a stall) is cut back to kStartMs, so the delay never grows.
//
// The queue remembers the least it had left each time the output took its next block
// (takeLow), which is what the page steers: that much sound played later than it had to.
// Each chunk may carry the virtual time at its end, so the queue can tell the virtual time
// of the next sample it plays (playMs), and the page the delay from an event to its sound.
//
// Shared by the AudioWorklet (audio_worklet.js) and the ScriptProcessor fallback
// (page_sound.js), and loaded by both as a plain script that defines
// globalThis.PcSoundQueue.
"use strict";

globalThis.PcSoundQueue = class PcSoundQueue {
    static kStartMs = 20;
    static kMaxMs = 150;
    static kSilence = 1 / 32768;  // below one step of the 16-bit samples

    constructor(rate) {
        this.rate = rate;
        this.chunks = [];  // { samples, loud, endMs }
        this.offset = 0;   // into chunks[0].samples
        this.queued = 0;   // samples
        this.waiting = true;
        this.low = Infinity;  // samples: the least left when a block was taken
        // What happened, for the page's tests and benchmarks.
        this.stats = { received: 0, receivedLoud: 0, blocks: 0, loudBlocks: 0, dry: 0, cut: 0 };
    }

    ms(samples) {
        return (1000 * samples) / this.rate;
    }

    // `endMs`: the virtual time at the end of `samples`, when known.
    push(samples, endMs = null) {
        this.stats.received++;
        let loud = false;
        for (let i = 0; i < samples.length; i++) {
            if (Math.abs(samples[i]) > PcSoundQueue.kSilence) {
                loud = true;
                break;
            }
        }
        if (loud) this.stats.receivedLoud++;
        if (!samples.length) return;
        this.chunks.push({ samples, loud, endMs });
        this.queued += samples.length;
        if (this.ms(this.queued) > PcSoundQueue.kMaxMs) {
            this.drop(this.queued - Math.round((this.rate * PcSoundQueue.kStartMs) / 1000));
            this.stats.cut++;
        }
    }

    drop(count) {
        while (count > 0 && this.chunks.length) {
            const n = Math.min(this.chunks[0].samples.length - this.offset, count);
            this.advance(n);
            count -= n;
        }
    }

    advance(n) {
        this.offset += n;
        this.queued -= n;
        if (this.offset === this.chunks[0].samples.length) {
            this.chunks.shift();
            this.offset = 0;
        }
    }

    // The least left (milliseconds) after each block the output took since the last call,
    // or null when it took none while playing.
    takeLow() {
        const low = this.low;
        this.low = Infinity;
        return low === Infinity ? null : this.ms(low);
    }

    // The virtual time of the next sample to be played, or null when not known.
    playMs() {
        if (!this.chunks.length || this.chunks[0].endMs === null) return null;
        const head = this.chunks[0];
        return head.endMs - this.ms(head.samples.length - this.offset);
    }

    // What the output tells the page after a block (page_sound.js): how much is queued, the
    // least left since the last report, what has come, and the virtual time of the next
    // sample with `time`, the output's time at which that sample is played.
    report(time) {
        return { queuedMs: this.ms(this.queued), lowMs: this.takeLow(), received: this.stats.received,
                 stats: this.stats, playMs: this.playMs(), time };
    }

    // Fills `out` (a Float32Array) with the next samples, or silence while waiting.
    pull(out) {
        this.stats.blocks++;
        if (this.waiting && this.ms(this.queued) < PcSoundQueue.kStartMs) {
            out.fill(0);
            return;
        }
        this.waiting = false;
        const left = Math.max(0, this.queued - out.length);
        if (left < this.low) this.low = left;
        let i = 0;
        let loud = false;
        while (i < out.length && this.chunks.length) {
            const chunk = this.chunks[0];
            const n = Math.min(chunk.samples.length - this.offset, out.length - i);
            out.set(chunk.samples.subarray(this.offset, this.offset + n), i);
            loud = loud || chunk.loud;
            i += n;
            this.advance(n);
        }
        if (loud) this.stats.loudBlocks++;
        if (i < out.length) {
            out.fill(0, i);
            this.waiting = true;
            this.stats.dry++;
        }
    }
};
