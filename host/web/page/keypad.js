// The on-screen keypad: buttons for the keys each game reads, large enough for a small
// child's finger, drawn with pictures. A button held is its key held: the key goes down
// when a finger (or the mouse) presses the button and comes up when it lifts, is
// cancelled or leaves the button; each finger is followed on its own, so one can hold an
// arrow while another fires. Every button gives the KeyboardEvent codes of its keys to the
// page's key path (page_keys.js), the same path a real key takes. Nothing here runs while
// nobody touches the keypad: it only answers pointer events and changes of size.
//
// Two pads, one on each side of the picture in landscape and both below it in portrait.
"use strict";

class PcKeypad {
    static kMinButton = 56;   // CSS pixels: no target smaller
    static kMaxButton = 104;
    // Of the sizes that fit, the largest whose picture is at least this much of the largest
    // picture any of them leaves.
    static kPictureShare = 0.95;
    static kStoreShown = "pcKeypad.shown";

    // Pictures, 64 x 64, our own drawing.
    static icons = (() => {
        const svg = (body) => `<svg viewBox="0 0 64 64" aria-hidden="true">${body}</svg>`;
        const ink = `stroke="#1a1a2a" stroke-width="4" stroke-linejoin="round" stroke-linecap="round"`;
        const arrow = (angle) => svg(`<g transform="rotate(${angle} 32 32)"><path d="M7 23 H32 V8 L58 32 L32 56 V41 H7 Z" fill="#fff" ${ink}/></g>`);
        return {
            left: arrow(180),
            right: arrow(0),
            up: arrow(270),
            down: arrow(90),
            // A shot going up, with its flame.
            fire: svg(`<path d="M24 44 L32 62 L40 44 Z" fill="#ff8c1a" ${ink}/>` +
                      `<path d="M28 44 L32 54 L36 44 Z" fill="#ffff55"/>` +
                      `<path d="M32 3 C40 10 42 18 42 24 V44 H22 V24 C22 18 24 10 32 3 Z" fill="#ffff55" ${ink}/>` +
                      `<circle cx="32" cy="24" r="5" fill="#5555ff" ${ink} stroke-width="3"/>`),
            // Over the fence in a leap.
            jump: svg(`<path d="M14 38 V62 M50 38 V62 M8 46 H56 M8 55 H56" fill="none" stroke="#fff" stroke-width="6" stroke-linecap="round"/>` +
                      `<path d="M14 38 V62 M50 38 V62 M8 46 H56 M8 55 H56" fill="none" stroke="#1a1a2a" stroke-width="2" stroke-linecap="round"/>` +
                      `<path d="M4 40 C14 6 46 2 56 26" fill="none" stroke="#1a1a2a" stroke-width="10" stroke-linecap="round"/>` +
                      `<path d="M4 40 C14 6 46 2 56 26" fill="none" stroke="#ffff55" stroke-width="5" stroke-linecap="round"/>` +
                      `<path d="M45 24 L60 34 L62 16 Z" fill="#ffff55" ${ink} stroke-width="3"/>`),
            // A crate falling.
            drop: svg(`<rect x="14" y="30" width="36" height="31" rx="3" fill="#d89a4a" ${ink}/>` +
                      `<path d="M16 32 L48 59 M48 32 L16 59" stroke="#8a5a20" stroke-width="4"/>` +
                      `<rect x="14" y="30" width="36" height="31" rx="3" fill="none" ${ink}/>` +
                      `<path d="M32 3 V17 M22 9 L32 20 L42 9" fill="none" stroke="#1a1a2a" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>` +
                      `<path d="M32 3 V17 M22 9 L32 20 L42 9" fill="none" stroke="#fff" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>`),
            pause: svg(`<rect x="14" y="12" width="13" height="40" rx="3" fill="#fff" ${ink}/>` +
                       `<rect x="37" y="12" width="13" height="40" rx="3" fill="#fff" ${ink}/>`),
            ok: svg(`<path d="M10 34 L26 50 L54 16" fill="none" stroke="#1a1a2a" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>` +
                    `<path d="M10 34 L26 50 L54 16" fill="none" stroke="#fff" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>`),
            esc: svg(`<path d="M16 16 L48 48 M48 16 L16 48" stroke="#1a1a2a" stroke-width="15" stroke-linecap="round"/>` +
                     `<path d="M16 16 L48 48 M48 16 L16 48" stroke="#fff" stroke-width="8" stroke-linecap="round"/>`),
            sound: svg(`<path d="M6 24 H18 L34 10 V54 L18 40 H6 Z" fill="#fff" ${ink}/>` +
                       `<path d="M42 22 C47 27 47 37 42 42 M49 15 C58 24 58 40 49 49" fill="none" stroke="#1a1a2a" stroke-width="9" stroke-linecap="round"/>` +
                       `<path d="M42 22 C47 27 47 37 42 42 M49 15 C58 24 58 40 49 49" fill="none" stroke="#fff" stroke-width="4" stroke-linecap="round"/>`),
            music: svg(`<path d="M22 48 V14 L52 8 V42" fill="none" stroke="#1a1a2a" stroke-width="9" stroke-linejoin="round"/>` +
                       `<path d="M22 48 V14 L52 8 V42" fill="none" stroke="#fff" stroke-width="4" stroke-linejoin="round"/>` +
                       `<ellipse cx="15" cy="49" rx="10" ry="8" fill="#fff" ${ink}/>` +
                       `<ellipse cx="45" cy="43" rx="10" ry="8" fill="#fff" ${ink}/>`),
            back: svg(`<path d="M26 10 L8 28 L26 46 M8 28 H40 C58 28 58 56 40 56 H30" fill="none" stroke="#1a1a2a" stroke-width="13" stroke-linecap="round" stroke-linejoin="round"/>` +
                      `<path d="M26 10 L8 28 L26 46 M8 28 H40 C58 28 58 56 40 56 H30" fill="none" stroke="#fff" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>`),
        };
    })();

    // The buttons: the keys each gives (KeyboardEvent codes, in the order they go down),
    // its picture or text, its name for a screen reader, and its kind (colour, size).
    static buttons = (() => {
        const i = PcKeypad.icons;
        const b = {
            left: { codes: ["ArrowLeft"], icon: i.left, name: "W lewo · Left", kind: "arrow" },
            right: { codes: ["ArrowRight"], icon: i.right, name: "W prawo · Right", kind: "arrow" },
            up: { codes: ["ArrowUp"], icon: i.up, name: "W górę · Up", kind: "arrow" },
            down: { codes: ["ArrowDown"], icon: i.down, name: "W dół · Down", kind: "arrow" },
            fire: { codes: ["Space"], icon: i.fire, name: "Strzał · Fire (Space)", kind: "main" },
            jump: { codes: ["Space"], icon: i.jump, name: "Skok · Jump (Space)", kind: "main" },
            drop: { codes: ["Space"], icon: i.drop, name: "Zrzuć · Drop (Space)", kind: "main" },
            pause: { codes: ["Enter"], icon: i.pause, name: "Pauza · Pause (Enter)", kind: "enter" },
            enter: { codes: ["Enter"], icon: i.ok, name: "Dalej · OK (Enter)", kind: "enter" },
            esc: { codes: ["Escape"], icon: i.esc, name: "Wyjście · Leave (Esc)", kind: "esc" },
            sound: { codes: ["F5"], icon: i.sound, name: "Dźwięk gry · Game sound (F5)", kind: "other" },
            music: { codes: ["KeyS"], icon: i.music, name: "Muzyka · Music (S)", kind: "other" },
            letters: { view: "letters", text: "ABC", small: "ĄĆĘ", name: "Litery i cyfry · Letters and digits", kind: "other" },
            back: { view: "game", icon: i.back, name: "Wróć · Back", kind: "other" },
            // The picture itself: the main action of every game.
            picture: { codes: ["Space"] },
        };
        for (const d of "0123456789")
            b["digit" + d] = { codes: ["Digit" + d], text: d, name: d, kind: "digit" };
        for (let c = 65; c <= 90; c++) {
            const l = String.fromCharCode(c);
            b["key" + l] = { codes: ["Key" + l], text: l, name: l, kind: "letter" };
        }
        // The Polish letters, as Alt with a letter gives them on a PC's keyboard (Alt+X: ź).
        for (const [letter, key] of [["Ą", "A"], ["Ć", "C"], ["Ę", "E"], ["Ł", "L"], ["Ń", "N"],
                                     ["Ó", "O"], ["Ś", "S"], ["Ź", "X"], ["Ż", "Z"]])
            b["pl" + key] = { codes: ["AltLeft", "Key" + key], text: letter, name: letter, kind: "letter" };
        b.tabLetters = { tab: "az", text: "A–Z", name: "Litery · Letters", kind: "tab" };
        b.tabPolish = { tab: "pl", text: "Ą–Ż", name: "Polskie litery · Polish letters", kind: "tab" };
        b.tabDigits = { tab: "digits", text: "0–9", name: "Cyfry · Digits", kind: "tab" };
        return b;
    })();

    // Each game's pads, in the ways they may be laid out, the first preferred: a grid of
    // cells [button, column, row, columns, rows] (from 1), or a flow of buttons whose
    // columns and rows the space decides. Narrower ways give a larger picture where the
    // pads beside it would take too much of the width (a screen of 4:3).
    static layouts = {
        shooter: {
            game: [
                [{ cols: 2, rows: 4, cells: [["esc", 1, 1], ["sound", 2, 1], ["left", 1, 2, 1, 2],
                                             ["right", 2, 2, 1, 2], ["pause", 1, 4], ["letters", 2, 4]] },
                 { cols: 3, rows: 4, cells: [["digit1", 1, 1], ["digit2", 2, 1], ["digit3", 3, 1],
                                             ["fire", 1, 2, 3, 3]] }],
                [{ cols: 2, rows: 3, cells: [["esc", 1, 1], ["sound", 2, 1], ["left", 1, 2], ["right", 2, 2],
                                             ["pause", 1, 3], ["letters", 2, 3]] },
                 { cols: 1, rows: 5, cells: [["digit1", 1, 1], ["digit2", 1, 2], ["digit3", 1, 3], ["fire", 1, 4, 1, 2]] }],
                [{ cols: 1, rows: 6, cells: [["esc", 1, 1], ["sound", 1, 2], ["left", 1, 3], ["right", 1, 4],
                                             ["pause", 1, 5], ["letters", 1, 6]] },
                 { cols: 1, rows: 5, cells: [["digit1", 1, 1], ["digit2", 1, 2], ["digit3", 1, 3], ["fire", 1, 4, 1, 2]] }],
            ],
            letters: [
                [{ cols: 1, rows: 4, cells: [["back", 1, 1], ["tabLetters", 1, 2], ["tabPolish", 1, 3],
                                             ["tabDigits", 1, 4]] },
                 { flow: {
                     az: [..."ABCDEFGHIJKLMNOPQRSTUVWXYZ"].map((l) => "key" + l),
                     pl: ["plA", "plC", "plE", "plL", "plN", "plO", "plS", "plX", "plZ"],
                     digits: [..."1234567890"].map((d) => "digit" + d),
                 } }],
            ],
        },
        hurdles: {
            game: [
                [{ cols: 3, rows: 3, cells: [["up", 2, 1], ["left", 1, 2], ["right", 3, 2], ["down", 2, 3]] },
                 { cols: 2, rows: 3, cells: [["enter", 1, 1], ["esc", 2, 1], ["jump", 1, 2, 2, 2]] }],
                [{ cols: 2, rows: 3, cells: [["up", 1, 1, 2], ["left", 1, 2], ["right", 2, 2], ["down", 1, 3, 2]] },
                 { cols: 1, rows: 4, cells: [["enter", 1, 1], ["esc", 1, 2], ["jump", 1, 3, 1, 2]] }],
                [{ cols: 1, rows: 4, cells: [["up", 1, 1], ["left", 1, 2], ["right", 1, 3], ["down", 1, 4]] },
                 { cols: 1, rows: 4, cells: [["enter", 1, 1], ["esc", 1, 2], ["jump", 1, 3, 1, 2]] }],
            ],
        },
        crates: {
            game: [
                [{ cols: 3, rows: 3, cells: [["music", 1, 1], ["up", 2, 1], ["left", 1, 2], ["right", 3, 2],
                                             ["down", 2, 3]] },
                 { cols: 2, rows: 3, cells: [["enter", 1, 1], ["esc", 2, 1], ["drop", 1, 2, 2, 2]] }],
                [{ cols: 2, rows: 3, cells: [["up", 1, 1, 2], ["left", 1, 2], ["right", 2, 2], ["down", 1, 3, 2]] },
                 { cols: 1, rows: 5, cells: [["enter", 1, 1], ["esc", 1, 2], ["music", 1, 3], ["drop", 1, 4, 1, 2]] }],
                [{ cols: 1, rows: 5, cells: [["music", 1, 1], ["up", 1, 2], ["left", 1, 3], ["right", 1, 4],
                                             ["down", 1, 5]] },
                 { cols: 1, rows: 4, cells: [["enter", 1, 1], ["esc", 1, 2], ["drop", 1, 3, 1, 2]] }],
            ],
        },
    };

    // `pads`: the two elements of the pads; `picture`: the element of the picture, which
    // is Space; `keys`: the page's key path (PcKeys); `onTouch()`: called on every press
    // (the sound starts with the first).
    constructor(page, program, pads, picture, keys, onTouch) {
        this.page = page;
        this.layouts = PcKeypad.layouts[program];
        this.pads = pads;
        this.keys = keys;
        this.onTouch = onTouch;
        this.view = "game";
        this.tab = "az";
        this.variant = 0;
        this.pointers = new Map();  // pointer id -> the button it holds
        this.held = new Map();      // button element -> number of pointers holding it
        const stored = PcSound.load(PcKeypad.kStoreShown);
        this.shown = stored !== null ? stored === "1" : matchMedia("(pointer: coarse)").matches;
        this.size = null;
        this.onShow = () => {};  // the page lays itself out again
        page.keypad = { shown: this.shown, view: this.view, pressed: 0 };
        picture.dataset.key = "picture";
        this.picture = picture;
        for (const element of [...pads, picture]) {
            element.addEventListener("pointerdown", (e) => this.down(e));
            for (const type of ["pointerup", "pointercancel", "pointerleave"])
                element.addEventListener(type, (e) => this.up(e), true);
        }
        // A long press would open the browser's menu, a double tap zoom.
        for (const pad of pads) pad.addEventListener("contextmenu", (e) => e.preventDefault());
        this.build();
    }

    // The ways of laying out the view's pads.
    ways(view) {
        return this.layouts[view] || this.layouts.game;
    }

    // Pad `index` of the view's way `variant` of laying it out.
    pad(view, index, variant = this.variant) {
        const ways = this.ways(view);
        return ways[Math.min(variant, ways.length - 1)][index];
    }

    // The buttons of the view into the pads.
    build() {
        this.release();
        this.pads.forEach((padElement, index) => {
            padElement.textContent = "";
            const pad = this.pad(this.view, index);
            const names = pad.flow ? [...pad.flow[this.tab]] : pad.cells.map((c) => c[0]);
            names.forEach((name, n) => {
                const def = PcKeypad.buttons[name];
                const button = document.createElement("button");
                button.type = "button";
                button.tabIndex = -1;  // the keyboard's focus stays on the game
                button.className = "key " + def.kind;
                button.dataset.key = name;
                button.setAttribute("aria-label", def.name);
                if (def.icon) button.innerHTML = def.icon;
                else button.innerHTML = `<span class="text">${def.text}</span>` +
                                        (def.small ? `<span class="small">${def.small}</span>` : "");
                if (def.tab === this.tab) button.classList.add("current");
                if (!pad.flow) {
                    const [, col, row, cols = 1, rows = 1] = pad.cells[n];
                    button.style.gridArea = `${row} / ${col} / span ${rows} / span ${cols}`;
                }
                padElement.append(button);
            });
        });
        this.page.keypad.view = this.view;
        for (const pad of this.pads) pad.hidden = !this.shown;
    }

    show(shown) {
        this.shown = this.page.keypad.shown = shown;
        for (const pad of this.pads) pad.hidden = !shown;
        if (!shown) this.release();
        this.onShow();
    }

    toggle() {
        this.show(!this.shown);
        PcSound.store(PcKeypad.kStoreShown, this.shown ? "1" : "0");
    }

    down(e) {
        const button = e.currentTarget === this.picture ? this.picture : e.target.closest("button.key");
        if (!button || this.pointers.has(e.pointerId) || (e.pointerType === "mouse" && e.button !== 0)) return;
        e.preventDefault();
        // A finger's pointer is captured by what it touched first: let it go, so that the
        // finger leaving the button is seen.
        if (button.hasPointerCapture && button.hasPointerCapture(e.pointerId))
            button.releasePointerCapture(e.pointerId);
        this.onTouch();
        const def = PcKeypad.buttons[button.dataset.key];
        if (def.view || def.tab) {
            // A button of the keypad itself: acts at once, gives no key.
            if (def.view) this.view = def.view;
            if (def.tab) this.tab = def.tab;
            this.build();
            this.onShow();
            return;
        }
        this.pointers.set(e.pointerId, button);
        const n = this.held.get(button) || 0;
        this.held.set(button, n + 1);
        if (n === 0) {
            button.classList.add("down");
            for (const code of def.codes) this.keys.press(code, e.timeStamp);
            this.page.keypad.pressed++;
        }
    }

    up(e) {
        const button = this.pointers.get(e.pointerId);
        if (!button) return;
        // pointerleave comes for each element the pointer leaves: only the button's own.
        if (e.type === "pointerleave" && e.target !== button) return;
        this.pointers.delete(e.pointerId);
        this.unhold(button, e.timeStamp);
    }

    // One pointer less holds `button`: the last one lifts it.
    unhold(button, timeStamp) {
        const n = this.held.get(button) - 1;
        if (n > 0) this.held.set(button, n);
        else this.lift(button, timeStamp);
    }

    // The button comes up, however many pointers held it: its keys are released.
    lift(button, timeStamp = performance.now()) {
        this.held.delete(button);
        button.classList.remove("down");
        const codes = PcKeypad.buttons[button.dataset.key].codes;
        for (let k = codes.length - 1; k >= 0; k--) this.keys.release(codes[k], timeStamp);
    }

    // Every button held comes up (the page lost the focus, or the keypad changes).
    release() {
        for (const button of this.held.keys()) this.lift(button);
        this.pointers.clear();
    }

    // The pads' way, size and place in the stage of `width` x `height` CSS pixels: of the
    // ways (in their order) the first that leaves the picture nearly as large as any way and
    // size leaves it (and as sharp: whole device pixels per picture pixel where the largest
    // has them), with the largest buttons that keep it so. Sets the stage's
    // orientation and the pads' grids; the picture takes the space that is left.
    arrange(stage, width, height) {
        const portrait = height > width;
        stage.classList.toggle("portrait", portrait);
        stage.classList.toggle("landscape", !portrait);
        if (!this.shown) return;
        const ratio = window.devicePixelRatio || 1;
        const gapFor = (b) => Math.max(12, Math.round(b * 0.2));
        const ways = this.ways(this.view).length;
        const candidates = [];
        for (let variant = 0; variant < ways; variant++) {
            const pads = this.ways(this.view)[variant];
            for (let b = PcKeypad.kMaxButton; b >= PcKeypad.kMinButton; b -= 2) {
                const g = gapFor(b);
                const span = (n) => n * b + (n - 1) * g + 2 * g;  // n cells and the pad's margins
                const grids = pads.map((p) => (p.flow ? null : { cols: p.cols, rows: p.rows }));
                const flowIndex = grids.indexOf(null);
                if (flowIndex >= 0) {
                    const other = grids[1 - flowIndex];
                    const n = pads[flowIndex].flow[this.tab].length;
                    let cols;
                    if (portrait) {
                        cols = Math.min(n, Math.floor((width - span(other.cols) + g) / (b + g)));
                    } else {
                        const rows = Math.floor((height - g) / (b + g));
                        cols = rows >= 1 ? Math.ceil(n / rows) : 0;
                    }
                    if (cols < 1) continue;
                    grids[flowIndex] = { cols, rows: Math.ceil(n / cols) };
                }
                const w = grids.map((p) => span(p.cols));
                const h = grids.map((p) => span(p.rows));
                let box;
                if (portrait) {
                    if (w[0] + w[1] > width) continue;
                    box = { width, height: height - Math.max(...h) };
                } else {
                    if (Math.max(...h) > height) continue;
                    box = { width: width - w[0] - w[1], height };
                }
                if (box.width <= 0 || box.height <= 0) continue;
                // The picture as it will be shown there (whole device pixels where they fit).
                const size = PcPicture.size(box.width * ratio, box.height * ratio, ratio);
                candidates.push({ variant, b, g, grids, shown: size.width, whole: size.whole });
            }
        }
        let chosen;
        if (candidates.length) {
            // Whole device pixels per picture pixel stay, where the largest picture has them.
            const best = candidates.reduce((a, c) => (c.shown > a.shown ? c : a));
            chosen = candidates.find((c) => c.shown >= PcKeypad.kPictureShare * best.shown && (c.whole || !best.whole));
        } else {
            // Too small a screen for buttons of the least size: the narrowest way at the
            // least size, and the picture gets what is left.
            const b = PcKeypad.kMinButton;
            const variant = ways - 1;
            chosen = { variant, b, g: gapFor(b), grids: this.ways(this.view)[variant].map((p) =>
                (p.flow ? { cols: 4, rows: Math.ceil(p.flow[this.tab].length / 4) } : p)) };
        }
        if (chosen.variant !== this.variant) {
            this.variant = chosen.variant;
            this.build();
        }
        this.size = chosen;
        this.pads.forEach((pad, i) => {
            const grid = chosen.grids[i];
            pad.style.setProperty("--button", chosen.b + "px");
            pad.style.setProperty("--gap", chosen.g + "px");
            pad.style.gridTemplateColumns = `repeat(${grid.cols}, ${chosen.b}px)`;
            pad.style.gridTemplateRows = `repeat(${grid.rows}, ${chosen.b}px)`;
        });
        Object.assign(this.page.keypad, { button: chosen.b, gap: chosen.g, variant: chosen.variant });
    }
}
