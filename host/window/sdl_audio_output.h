// The window front end's sound: an SDL audio device (mono, 16-bit, at the mixer's rate)
// fed by queueing each frame's samples. The queue is the latency between an event and the
// ear, so it is kept short (the pacer steers it to about 25 ms); when it has run dry
// (at the start, or after the host stalled) a little silence goes first so that the next
// frame's samples arrive before the device needs them.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio_sink.h"

namespace pc::host {

class SdlAudioOutput : public AudioSink {
  public:
    static constexpr int kDeviceFrames = 256;
    static constexpr int kRestartSilenceMs = 10;
    static constexpr int kMaxQueueMs = 150;  // beyond this the queue is dropped
    // After this much silence the device is paused (no wake-ups while nothing sounds);
    // the next sound starts it again.
    static constexpr int kPauseAfterSilentMs = 500;
    // A paused SDL device still wakes its thread every buffer (about 190 times a second):
    // after this much silence the device is closed, and opened again for the next sound.
    static constexpr int kCloseAfterSilentMs = 2000;

    // Returns nullptr when no audio device can be opened, and says why in `why`. The
    // ALSA library's own messages about missing cards are kept off the terminal.
    static std::unique_ptr<SdlAudioOutput> open(int rate, std::string* why = nullptr);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    void write(std::span<const std::int16_t> samples) override;
    // Milliseconds of sound queued and not yet handed to the device.
    double queued_ms() const;
    // False during a long silence (the queue runs out and the device pauses): the queue
    // then says nothing about the pace.
    bool playing() const { return started_ && !paused_ && !long_silence(); }
    // True while the device is closed after a long silence.
    bool closed() const { return device_ == 0; }

  private:
    SdlAudioOutput(SDL_AudioDeviceID device, int rate) : device_(device), rate_(rate) {}

    static SDL_AudioDeviceID open_device(int rate);
    bool silent_for(int ms) const {
        return silent_samples_ >= static_cast<std::int64_t>(rate_) * ms / 1000;
    }
    bool long_silence() const { return silent_for(kPauseAfterSilentMs); }

    SDL_AudioDeviceID device_;
    int rate_;
    bool started_ = false;
    bool paused_ = false;
    std::int64_t silent_samples_ = 0;  // zero samples written in a row
};

}  // namespace pc::host
