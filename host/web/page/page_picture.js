// The picture of the page: the module's frames on the canvas (only the rectangle that
// changed), the overscan colour around it, and its size on the page.
"use strict";

class PcPicture {
    static kWidth = 640;
    static kHeight = 480;
    // A whole number of device pixels per picture pixel is taken while it fills at least
    // this much of the largest picture that fits; below it, the largest picture that fits.
    // Where a device pixel is small (two or more to a CSS pixel) the unevenness of another
    // scale is hard to see, and size counts for more.
    static kWholeEnough = 0.7;
    static kWholeEnoughSmallPixels = 0.9;

    // The picture's size in device pixels in a box of `width` x `height` device pixels
    // (`ratio` device pixels to a CSS pixel):
    // { width, height, scale, whole }. The largest whole number of device pixels per
    // picture pixel that fits, unless that leaves the picture much smaller than the box
    // allows (a phone, or the keypad beside it): then the largest picture of the same shape
    // in whole device pixels.
    static size(width, height, ratio = 1) {
        const best = Math.min(width / PcPicture.kWidth, height / PcPicture.kHeight);
        const whole = Math.floor(best);
        const enough = ratio >= 2 ? PcPicture.kWholeEnoughSmallPixels : PcPicture.kWholeEnough;
        if (whole >= 1 && whole / best >= enough)
            return { width: PcPicture.kWidth * whole, height: PcPicture.kHeight * whole, scale: whole, whole: true };
        // A width divisible by 4 keeps the shape in whole pixels (640 x 480 is 4:3).
        const w = Math.max(4, 4 * Math.floor((PcPicture.kWidth * best) / 4));
        return { width: w, height: (w * 3) / 4, scale: w / PcPicture.kWidth, whole: false };
    }

    // `page` is pcPage (what was presented is counted there).
    constructor(page, canvas) {
        this.page = page;
        this.canvas = canvas;
        this.context = canvas.getContext("2d", { alpha: false });
        this.border = -1;  // the overscan colour shown (as pcPage.border)
        // The module's frame as an ImageData, made again when the module's memory has grown
        // (its buffer is then a new one).
        this.frameImage = null;
        this.frameAt = -1;
        this.onChange = () => {};
    }

    present(heap, pixels, firstRow, rows, firstColumn, columns, overscan) {
        const page = this.page;
        if (rows > 0) {
            if (!this.frameImage || this.frameImage.data.buffer !== heap.buffer || this.frameAt !== pixels) {
                const bytes = new Uint8ClampedArray(heap.buffer, pixels, PcPicture.kWidth * PcPicture.kHeight * 4);
                this.frameImage = new ImageData(bytes, PcPicture.kWidth, PcPicture.kHeight);
                this.frameAt = pixels;
            }
            // Only the changed rectangle: the browser composites again only what changed.
            this.context.putImageData(this.frameImage, 0, 0, firstColumn, firstRow, columns, rows);
            page.rowsPresented += rows;
            page.pixelsPresented += rows * columns;
        }
        page.presents++;
        this.onChange();
        if (overscan !== this.border) {
            this.border = page.border = overscan;
            const r = overscan & 0xff, g = (overscan >>> 8) & 0xff, b = (overscan >>> 16) & 0xff;
            document.documentElement.style.setProperty("--overscan", `rgb(${r}, ${g}, ${b})`);
        }
    }

    // Sizes the canvas for a box of `width` x `height` CSS pixels. Whole device pixels per
    // picture pixel, and any picture larger than the PC's, are drawn with sharp pixels; a
    // picture smaller than the PC's is smoothed (sharp pixels would drop whole rows of it,
    // thin letters among them).
    fit(width, height) {
        const ratio = window.devicePixelRatio || 1;
        const s = PcPicture.size(width * ratio, height * ratio, ratio);
        this.canvas.style.width = s.width / ratio + "px";
        this.canvas.style.height = s.height / ratio + "px";
        this.canvas.classList.toggle("smooth", s.scale < 1);
        this.page.scale = s;
    }
}
