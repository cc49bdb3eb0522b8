// The size of the window in whole multiples of the 640x480 picture: the largest that fits
// an area of the screen together with the window's frame.
#pragma once

namespace pc::host {

// The window manager's frame around a window's client area, in pixels.
struct WindowBorders {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The largest whole scale of the picture whose window, with `borders` around it, fits an
// area of area_w x area_h; 1 when not even scale 1 fits.
int largest_window_scale(int area_w, int area_h, const WindowBorders& borders);

}  // namespace pc::host
