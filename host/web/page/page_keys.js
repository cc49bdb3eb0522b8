// The page's key presses and releases on their way to the module (host/web/page_keys.h):
// the keyboard's, the on-screen keypad's and the picture's alike, each as the
// KeyboardEvent `code` of the key it stands for, so that the module turns every one of
// them into the emulated keyboard's scan codes the same way.
"use strict";

class PcKeys {
    // `page` is pcPage: the delay of each key to the frame that took it is kept there
    // (bench/web_page.js).
    constructor(page) {
        this.page = page;
        this.queue = [];
        // On Windows AltGr arrives as a left Ctrl and a right Alt at the same moment: the
        // Ctrl is held back until it is clear that no right Alt comes with it, and then
        // dropped.
        this.heldCtrl = null;
        this.droppedCtrl = false;
    }

    // A key went down (kind 1) or came up (kind 0).
    queueKey(kind, code, timeStamp) {
        if (this.heldCtrl) {
            const altGr = kind === 1 && code === "AltRight" &&
                          Math.abs(timeStamp - this.heldCtrl.timeStamp) < 2;
            if (altGr) this.droppedCtrl = true;
            else this.queue.push({ kind: 1, code: "ControlLeft", timeStamp: this.heldCtrl.timeStamp });
            this.heldCtrl = null;
        }
        if (kind === 1 && code === "ControlLeft") {
            this.heldCtrl = { timeStamp };
            return;
        }
        if (kind === 0 && code === "ControlLeft" && this.droppedCtrl) {
            this.droppedCtrl = false;
            return;
        }
        this.queue.push({ kind, code, timeStamp });
    }

    press(code, timeStamp = performance.now()) {
        this.queueKey(1, code, timeStamp);
    }

    release(code, timeStamp = performance.now()) {
        this.queueKey(0, code, timeStamp);
    }

    // Every key down comes up (the page lost the focus).
    releaseAll() {
        this.queue.push({ kind: 2 });
    }

    // The emulated PC's power goes off, as closing a window does.
    powerOff() {
        this.queue.push({ kind: 3 });
    }

    // The next event for the module, or null.
    next() {
        if (!this.queue.length && this.heldCtrl && performance.now() - this.heldCtrl.timeStamp > 2) {
            this.queue.push({ kind: 1, code: "ControlLeft", timeStamp: this.heldCtrl.timeStamp });
            this.heldCtrl = null;
        }
        const key = this.queue.shift() || null;
        // How long the key waited for the frame that hands it in.
        if (key && key.timeStamp !== undefined) {
            const page = this.page;
            page.keyWaits.push(performance.now() - key.timeStamp);
            page.keyTimes.push([key.timeStamp, page.virtualMs]);
            if (page.keyWaits.length > 1000) page.keyWaits.shift();
            if (page.keyTimes.length > 1000) page.keyTimes.shift();
        }
        return key;
    }

    // The physical keyboard: `running()` says whether the program takes keys now,
    // `onKeyDown()` is called for every key down (the sound starts with the first), F11
    // calls `fullscreen()`.
    listen({ running, onKeyDown, fullscreen }) {
        const onKey = (e, down) => {
            if (e.code === "F11") {
                e.preventDefault();
                if (down && !e.repeat) fullscreen();
                return;
            }
            if (!running()) return;
            // Shortcuts with Ctrl or the Windows key stay the browser's (closing the tab).
            if (!(e.ctrlKey && e.code !== "ControlLeft" && e.code !== "ControlRight") && !e.metaKey)
                e.preventDefault();
            if (down) onKeyDown();
            if (e.repeat) return;  // the emulated keyboard repeats by itself
            this.queueKey(down ? 1 : 0, e.code, e.timeStamp);
        };
        window.addEventListener("keydown", (e) => onKey(e, true), true);
        window.addEventListener("keyup", (e) => onKey(e, false), true);
    }
}
