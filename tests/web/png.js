// Reads the PNG files of the headless front end (8-bit RGB or RGBA, not interlaced) into
// RGBA pixels, as the page's canvas gives them (ImageData: R, G, B, A per pixel).
"use strict";
const fs = require("fs");
const zlib = require("zlib");

function paeth(a, b, c) {
    const p = a + b - c;
    const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

function readPng(file) {
    const data = fs.readFileSync(file);
    if (data.readUInt32BE(0) !== 0x89504e47) throw new Error(`${file}: not a PNG file`);
    let width = 0, height = 0, channels = 0;
    const idat = [];
    for (let at = 8; at < data.length;) {
        const length = data.readUInt32BE(at);
        const type = data.toString("latin1", at + 4, at + 8);
        const body = data.subarray(at + 8, at + 8 + length);
        if (type === "IHDR") {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const depth = body[8], colour = body[9], interlace = body[12];
            if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0)
                throw new Error(`${file}: only 8-bit RGB or RGBA without interlace is read`);
            channels = colour === 2 ? 3 : 4;
        } else if (type === "IDAT") {
            idat.push(body);
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const rows = Buffer.alloc(stride * height);
    for (let y = 0; y < height; y++) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const out = rows.subarray(y * stride, (y + 1) * stride);
        const up = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let i = 0; i < stride; i++) {
            const a = i >= channels ? out[i - channels] : 0;
            const b = up[i];
            const c = i >= channels ? up[i - channels] : 0;
            const x = line[i];
            switch (filter) {
                case 0: out[i] = x; break;
                case 1: out[i] = x + a; break;
                case 2: out[i] = x + b; break;
                case 3: out[i] = x + ((a + b) >> 1); break;
                case 4: out[i] = x + paeth(a, b, c); break;
                default: throw new Error(`${file}: bad filter ${filter} in row ${y}`);
            }
        }
    }
    const rgba = Buffer.alloc(width * height * 4);
    for (let p = 0; p < width * height; p++) {
        rgba[p * 4] = rows[p * channels];
        rgba[p * 4 + 1] = rows[p * channels + 1];
        rgba[p * 4 + 2] = rows[p * channels + 2];
        rgba[p * 4 + 3] = channels === 4 ? rows[p * channels + 3] : 255;
    }
    return { width, height, rgba };
}

module.exports = { readPng };
