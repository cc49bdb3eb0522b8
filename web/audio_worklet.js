// The page's audio output: an AudioWorklet processor that plays the samples the page
// posts to it (one Float32Array per frame of the emulated display) through a
// PcSoundQueue, and tells the page every few blocks how much is queued and what it has
// played (page.js).
import "./sound_queue.js";

const kReportEvery = 4;  // blocks of 128 samples: about 11 ms at 48 000 Hz

class PcSoundProcessor extends AudioWorkletProcessor {
    constructor() {
        super();
        this.queue = new globalThis.PcSoundQueue(sampleRate);
        this.port.onmessage = (e) => this.queue.push(e.data);
    }

    process(inputs, outputs) {
        const out = outputs[0][0];
        this.queue.pull(out);
        for (let c = 1; c < outputs[0].length; c++) outputs[0][c].set(out);
        if (this.queue.stats.blocks % kReportEvery === 0)
            this.port.postMessage({ queuedMs: this.queue.ms(this.queue.queued),
                                    received: this.queue.stats.received,
                                    stats: this.queue.stats, time: currentTime });
        return true;
    }
}

registerProcessor("pc-sound", PcSoundProcessor);
