// The page's audio output: an AudioWorklet processor that plays the samples the page
// posts to it (one Float32Array per frame of the emulated display, with the virtual time
// at its end) through a PcSoundQueue, and tells the page every few blocks, and at once
// when the queue ran dry, how much is queued, the least it had left, and the virtual
// time of the next sample with the output's time at which it is played (page_sound.js).
import "./sound_queue.js";

const kReportEvery = 12;  // blocks of 128 samples: 32 ms at 48 000 Hz

class PcSoundProcessor extends AudioWorkletProcessor {
    constructor() {
        super();
        this.queue = new globalThis.PcSoundQueue(sampleRate);
        this.port.onmessage = (e) => this.queue.push(e.data.samples, e.data.endMs);
    }

    process(inputs, outputs) {
        const out = outputs[0][0];
        const dry = this.queue.stats.dry;
        this.queue.pull(out);
        for (let c = 1; c < outputs[0].length; c++) outputs[0][c].set(out);
        if (this.queue.stats.blocks % kReportEvery === 0 || this.queue.stats.dry !== dry) {
            this.port.postMessage(this.queue.report(currentTime + out.length / sampleRate));
        }
        return true;
    }
}

registerProcessor("pc-sound", PcSoundProcessor);
