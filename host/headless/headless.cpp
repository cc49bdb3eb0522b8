/*
 * Ties an optional WAV writer to the machine's audio for one run: the constructor attaches it,
 * finish() drains and closes it, and the destructor detaches whatever is still attached.
 */
#include "host/headless/headless.h"

#include "host/core/host_error.h"
#include "platform/audio_devices.h"

namespace pc::host {

HeadlessFrontEnd::HeadlessFrontEnd(Machine& machine, const Options& options)
    : machine_(machine), wav_path_(options.audio_out) {
    if (!wav_path_.empty()) {
        wav_ = std::make_unique<WavWriter>();
        if (!wav_->open(wav_path_, machine_.config().audio_rate))
            throw HostError("cannot write the sound file \"" + wav_path_ + "\"");
    }
    machine_.audio().set_sink(wav_.get());
}

HeadlessFrontEnd::~HeadlessFrontEnd() {
    machine_.audio().set_sink(nullptr);
}

std::string HeadlessFrontEnd::finish() {
    if (!wav_) return {};
    // The sound up to the moment the program ended, then what the resampler holds back.
    machine_.audio().render_until(machine_.now());
    machine_.audio().flush();
    // Detached before close() and reset(), so that the audio is not left with a pointer to a
    // destroyed writer.
    machine_.audio().set_sink(nullptr);
    const bool ok = wav_->close();
    wav_.reset();
    return ok ? "" : "writing the sound file \"" + wav_path_ + "\" failed";
}

}  // namespace pc::host
