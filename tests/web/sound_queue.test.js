// The sound queue between the page and its audio output (host/web/page/sound_queue.js),
// waiting for enough sound before playing, running dry, cutting back a queue grown too
// long, the least left after the output's blocks, and the virtual time being played.
"use strict";
const assert = require("node:assert/strict");
const { describe, test } = require("node:test");
require("../../host/web/page/sound_queue.js");

const PcSoundQueue = globalThis.PcSoundQueue;
const kRate = 48000;
const kBlock = 128;
const perMs = kRate / 1000;

// `ms` milliseconds of samples counting up from `first` (by 1/32768 steps, so each sample
// says where it came from), or of silence.
function chunk(ms, first = 1, silent = false) {
    const samples = new Float32Array(Math.round(ms * perMs));
    if (!silent) for (let i = 0; i < samples.length; i++) samples[i] = (first + i) / 32768;
    return samples;
}
function pull(queue) {
    const out = new Float32Array(kBlock);
    queue.pull(out);
    return out;
}
const index = (s) => Math.round(s * 32768);

describe("the sound queue", () => {
    test("plays nothing until 20 ms have gathered, then the samples in order", () => {
        const q = new PcSoundQueue(kRate);
        q.push(chunk(10, 1));
        assert.ok(pull(q).every((s) => s === 0));
        assert.equal(q.queued, 10 * perMs, "waiting takes nothing from the queue");
        q.push(chunk(10, 1 + 10 * perMs));
        const out = pull(q);
        assert.deepEqual(Array.from(out, index), Array.from({ length: kBlock }, (_, i) => i + 1));
        assert.equal(q.stats.dry, 0);
    });

    test("running dry plays what is left, then silence until 20 ms have gathered again", () => {
        const q = new PcSoundQueue(kRate);
        q.push(chunk(20, 1));  // 960 samples: seven blocks and a half
        for (let b = 0; b < 7; b++) pull(q);
        const out = pull(q);
        assert.deepEqual(Array.from(out.subarray(0, 64), index), Array.from({ length: 64 }, (_, i) => 897 + i));
        assert.ok(out.subarray(64).every((s) => s === 0));
        assert.equal(q.stats.dry, 1);
        q.push(chunk(15, 5000));
        assert.ok(pull(q).every((s) => s === 0), "15 ms are not enough to start again");
        q.push(chunk(5, 5000 + 15 * perMs));
        assert.equal(index(pull(q)[0]), 5000);
        assert.equal(q.stats.dry, 1);
    });

    test("more than 150 ms queued is cut back to the newest 20 ms", () => {
        const q = new PcSoundQueue(kRate);
        for (let k = 0; k < 10; k++) q.push(chunk(16, 1 + k * 16 * perMs));
        assert.equal(q.stats.cut, 1);
        assert.equal(q.queued, 20 * perMs);
        // The cut came when the 10th chunk made 160 ms: the newest 20 ms are left.
        const first = index(pull(q)[0]);
        assert.equal(first, 160 * perMs - 20 * perMs + 1);
    });

    test("the least left after each block since it was last asked", () => {
        const cases = [
            // ms pushed, blocks pulled, least left (ms) after the blocks
            { push: [30], blocks: 1, low: 30 - kBlock / perMs },
            { push: [30], blocks: 3, low: 30 - (3 * kBlock) / perMs },
            { push: [20, 20], blocks: 2, low: 40 - (2 * kBlock) / perMs },
            { push: [22], blocks: 10, low: 0 },  // ran dry: nothing left
        ];
        for (const c of cases) {
            const q = new PcSoundQueue(kRate);
            for (const ms of c.push) q.push(chunk(ms));
            for (let b = 0; b < c.blocks; b++) pull(q);
            assert.ok(Math.abs(q.takeLow() - c.low) < 1e-9, JSON.stringify(c));
            assert.equal(q.takeLow(), null, "asked again with no block taken");
        }
        const waiting = new PcSoundQueue(kRate);
        waiting.push(chunk(10));
        pull(waiting);
        assert.equal(waiting.takeLow(), null, "while waiting for enough sound nothing is measured");
    });

    test("the virtual time of the next sample played", () => {
        const q = new PcSoundQueue(kRate);
        assert.equal(q.playMs(), null);
        q.push(chunk(10), 1000);
        q.push(chunk(16), 1016);
        assert.equal(q.playMs(), 990);
        pull(q);
        pull(q);  // 26 ms gathered: playing
        assert.ok(Math.abs(q.playMs() - (990 + (2 * kBlock) / perMs)) < 1e-9);
        for (let b = 0; b < 2; b++) pull(q);  // into the second chunk
        assert.ok(Math.abs(q.playMs() - (1000 + (4 * kBlock - 10 * perMs) / perMs)) < 1e-9);
        const unknown = new PcSoundQueue(kRate);
        unknown.push(chunk(30));
        assert.equal(unknown.playMs(), null);
    });

    test("loud and silent chunks and blocks are told apart", () => {
        const q = new PcSoundQueue(kRate);
        q.push(chunk(20, 0, true));  // seven blocks and a half of silence
        q.push(chunk(20, 1));
        q.push(new Float32Array(0));
        assert.deepEqual([q.stats.received, q.stats.receivedLoud], [3, 1]);
        for (let b = 0; b < 7; b++) pull(q);
        assert.equal(q.stats.loudBlocks, 0);
        pull(q);  // half silent, half loud
        assert.equal(q.stats.loudBlocks, 1);
    });
});
