#include "platform/audio_mixer.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace pc {

AudioMixer::AudioMixer(int output_rate) : output_rate_(output_rate) {
    highpass_coeff_ = std::exp(-2.0 * std::numbers::pi * kHighPassHz / output_rate);
    mix_.resize(kBlock);
    scratch_.resize(kBlock);
    resampled_.resize(kBlock * static_cast<std::size_t>(output_rate) / kMixRate + 64);
    frames_.resize(resampled_.size());
}

// The resampler is made when the first sink is attached: a machine without one (headless)
// only discards its sources' samples and never resamples.
void AudioMixer::create_resampler() {
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    // 16-bit quality: the filter holds back about 6 ms (20-bit quality would hold 18 ms of
    // the 40 ms the sound may take from the event to the ear).
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_LQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    resampler_ = soxr_create(kMixRate, output_rate_, 1, &error, &io, &quality, &runtime);
    if (error) throw std::runtime_error(std::string("audio resampler: ") + error);
}

AudioMixer::~AudioMixer() {
    if (resampler_) soxr_delete(resampler_);
}

void AudioMixer::add_source(AudioSource* source, double gain) {
    inputs_.push_back({source, static_cast<float>(gain)});
    source->set_quiet(sink_ == nullptr);
}

void AudioMixer::set_sink(AudioSink* sink) {
    if (sink && !resampler_) create_resampler();
    sink_ = sink;
    for (const Input& in : inputs_) in.source->set_quiet(sink_ == nullptr);
}

void AudioMixer::render_until(Time t) {
    const std::int64_t end = mix_samples_final(t);
    while (mixed_ < end) {
        const auto count = static_cast<std::size_t>(std::min<std::int64_t>(end - mixed_, kBlock));
        // The sources need to be brought up only to the time of the block's end.
        const Time until =
            std::min(t, cycles_to_time(mixed_ + static_cast<std::int64_t>(count), kMixRate));
        if (sink_) {
            std::fill_n(mix_.begin(), count, 0.0f);
            const std::span<float> part(scratch_.data(), count);
            for (const Input& in : inputs_) {
                in.source->render(until, part);
                for (std::size_t i = 0; i < count; ++i) mix_[i] += in.gain * part[i];
            }
            resample(mix_.data(), count);
        } else {
            for (const Input& in : inputs_) in.source->discard(until, count);
        }
        mixed_ += static_cast<std::int64_t>(count);
    }
}

void AudioMixer::resample(const float* in, std::size_t count) {
    while (count > 0) {
        std::size_t used = 0;
        std::size_t made = 0;
        soxr_process(resampler_, in, count, &used, resampled_.data(), resampled_.size(), &made);
        deliver(made);
        in += used;
        count -= used;
        if (used == 0 && made == 0) break;
    }
}

void AudioMixer::flush() {
    if (!resampler_) return;  // nothing was ever resampled
    for (;;) {
        std::size_t made = 0;
        soxr_process(resampler_, nullptr, 0, nullptr, resampled_.data(), resampled_.size(), &made);
        if (made == 0) break;
        deliver(made);
    }
    soxr_clear(resampler_);
}

float AudioMixer::shape(float x) {
    const float a = std::fabs(x);
    if (a <= kLimiterKnee) return x;
    const float room = 1.0f - static_cast<float>(kLimiterKnee);
    const float y = static_cast<float>(kLimiterKnee) +
                    room * std::tanh((a - static_cast<float>(kLimiterKnee)) / room);
    return std::copysign(y, x);
}

void AudioMixer::deliver(std::size_t count) {
    if (count == 0) return;
    const float gain = mute_ ? 0.0f : static_cast<float>(volume_);
    for (std::size_t i = 0; i < count; ++i) {
        // DC removal: y[n] = a * (y[n-1] + x[n] - x[n-1])
        const double x = resampled_[i];
        highpass_out_ = highpass_coeff_ * (highpass_out_ + x - highpass_in_);
        highpass_in_ = x;
        const float y = shape(static_cast<float>(highpass_out_) * gain);
        // Rounded half away from zero, as lround does, without the library call.
        const float scaled = y * 32767.0f;
        frames_[i] = static_cast<std::int16_t>(scaled + (scaled >= 0.0f ? 0.5f : -0.5f));
    }
    frames_written_ += static_cast<std::int64_t>(count);
    if (sink_) sink_->write(std::span<const std::int16_t>(frames_.data(), count));
}

}  // namespace pc
