// The page's key presses and releases on their way to the emulated keyboard. The page
// collects them as they arrive and the front end hands them in at the next frame of the
// emulated display, at that frame's virtual time. A key that went down and up again
// between two frames is released only at the frame after, so that a program that looks
// at its keys once a frame still sees the tap. The browser's own key repeat never gets
// here (the emulated keyboard repeats by itself), and a second press of a key already
// down is dropped.
#pragma once

#include <vector>

#include "host/core/key_script.h"

namespace pc {
class KeyboardController;
}

namespace pc::host {

class PageKeys {
  public:
    void down(ScanKey key);
    void up(ScanKey key);
    // The page lost the keyboard focus: at the next frame, after what arrived before, every
    // key down comes up (their releases will never arrive).
    void release_all();

    // At a frame: the releases held back from the previous frame, then what arrived, in
    // the order it arrived (a key pressed again before its held-back release stays down).
    void deliver(KeyboardController& keyboard);

    // The keys the emulated keyboard has down after the last deliver().
    const std::vector<ScanKey>& held() const { return held_; }

  private:
    struct Arrived {
        ScanKey key;
        bool down;
    };
    std::vector<Arrived> arrived_;
    std::vector<ScanKey> held_;          // down on the emulated keyboard
    std::vector<ScanKey> deferred_ups_;  // taps shorter than a frame, released next frame
    bool release_all_ = false;
};

}  // namespace pc::host
