#include "host/window/sdl_audio_output.h"

#include <dlfcn.h>

#include <algorithm>
#include <vector>

#include "host/window/sdl_library.h"

namespace pc::host {

namespace {

// ALSA's library prints its own lines ("ALSA lib confmisc.c:855:(parse_card) cannot find
// card '0'") on stderr when SDL tries it on a machine without a sound card; SDL's error
// says the same in one line. SDL loads the library at run time, so it is reached here the
// same way: the handler set is the one SDL's copy uses.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

void silence_alsa_messages() {
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(ErrorHandler);
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(alsa, "snd_lib_error_set_handler")))
        set(&quiet_alsa);
    // The library stays loaded: SDL uses it, and the handler must stay valid.
}

}  // namespace

SDL_AudioDeviceID SdlAudioOutput::open_device(int rate) {
    SDL_AudioSpec want{};
    want.freq = rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kDeviceFrames;
    want.callback = nullptr;  // samples are queued
    SDL_AudioSpec have{};
    return sdl().SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::open(int rate, std::string* why) {
    silence_alsa_messages();
    if (sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (why) *why = sdl().SDL_GetError();
        return nullptr;
    }
    const SDL_AudioDeviceID device = open_device(rate);
    if (device == 0) {
        if (why) *why = sdl().SDL_GetError();
        sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(device, rate));
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) sdl().SDL_CloseAudioDevice(device_);
    sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SdlAudioOutput::queued_ms() const {
    if (device_ == 0) return 0;
    const double bytes = sdl().SDL_GetQueuedAudioSize(device_);
    return bytes / sizeof(std::int16_t) * 1000.0 / rate_;
}

void SdlAudioOutput::write(std::span<const std::int16_t> samples) {
    if (samples.empty()) return;
    const bool silent =
        std::all_of(samples.begin(), samples.end(), [](std::int16_t s) { return s == 0; });
    silent_samples_ = silent ? silent_samples_ + static_cast<std::int64_t>(samples.size()) : 0;
    if (paused_) {
        if (silent) {
            if (device_ != 0 && silent_for(kCloseAfterSilentMs)) {
                sdl().SDL_CloseAudioDevice(device_);
                device_ = 0;
            }
            return;
        }
        if (device_ == 0) {
            device_ = open_device(rate_);
            if (device_ == 0) return;  // the device went away: stay silent
            sdl().SDL_PauseAudioDevice(device_, 1);
        }
        // Sound again: start from an empty queue, as after a stall.
        sdl().SDL_ClearQueuedAudio(device_);
        sdl().SDL_PauseAudioDevice(device_, 0);
        paused_ = false;
    } else if (started_ && long_silence()) {
        // Nothing has sounded for a while: let the queue run out, then pause the device.
        if (queued_ms() == 0) {
            sdl().SDL_PauseAudioDevice(device_, 1);
            paused_ = true;
        }
        return;
    }
    const double queued = queued_ms();
    if (queued > kMaxQueueMs) sdl().SDL_ClearQueuedAudio(device_);
    if (queued == 0 || queued > kMaxQueueMs) {
        const std::vector<std::int16_t> silence(
            static_cast<std::size_t>(rate_ * kRestartSilenceMs / 1000));
        sdl().SDL_QueueAudio(device_, silence.data(),
                             static_cast<Uint32>(silence.size() * sizeof(std::int16_t)));
    }
    sdl().SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size_bytes()));
    if (!started_) {
        sdl().SDL_PauseAudioDevice(device_, 0);
        started_ = true;
    }
}

}  // namespace pc::host
