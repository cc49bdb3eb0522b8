// The web front end: the emulated display on the page's canvas, the page's keys as the
// emulated keyboard, the sound through the page's audio output, and virtual time paced
// to the browser's frames.
//
// At every frame of the emulated display (the machine's frame hook) it gives the page the
// frame's sound (only while the page plays it: until the browser allows sound, the sound
// devices synthesize nothing) and the parts of the picture that changed (nothing when nothing
// did), as soon as the frame is complete. Then it asks the pacer whether virtual time may
// go on at the browser's latest frame; while it may not, it hands control back to the
// browser until the next one (page_wait_for_frame), so the page never freezes and a
// hidden tab, which gets no frames, stops the game. Then it hands in the keys that
// arrived. When the page asks for the power to go
// off, the machine stops there (PowerOff, status 0) as when a window is closed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/core/display_frame.h"
#include "host/core/front_end.h"
#include "host/web/page_keys.h"
#include "host/web/page_pacer.h"
#include "platform/audio_sink.h"

namespace pc::host::web {

class WebFrontEnd : public FrontEnd, public AudioSink {
  public:
    // The changed parts go to the page as rectangles; a changed row joins the rectangle
    // above it when that adds at most this many rows' worth of unchanged pixels.
    static constexpr int kBandGap = 8;

    WebFrontEnd(Machine& machine, DisplayFrame& display);
    ~WebFrontEnd() override;
    WebFrontEnd(const WebFrontEnd&) = delete;
    WebFrontEnd& operator=(const WebFrontEnd&) = delete;

    void frame(Time now) override;
    // The whole picture as it is when the program ended, and the last of the sound.
    std::string finish() override;
    void write(std::span<const std::int16_t> samples) override;

  private:
    void wait_until_due(Time now);
    void take_keys();
    void present();
    void send_sound(Time now);

    Machine& machine_;
    DisplayFrame& display_;
    PagePacer pacer_;
    PageKeys keys_;
    std::vector<std::int16_t> sound_;
    bool sounding_ = false;  // the page plays the sound: the machine's sound comes here
};

}  // namespace pc::host::web
