// Mixes every sound source of the emulated PC and delivers it at the host rate.
//
// The sources are summed, each with its own gain, at the internal rate kMixRate; libsoxr
// (high quality, one thread) resamples the sum to the output rate; a one-pole high-pass at
// 20 Hz removes the DC level (a speaker cone left pushed, a converter left off its zero
// line); the volume is applied and a soft limiter keeps the peaks below full scale instead
// of clipping them. The result goes to the sink as 16-bit signed mono frames. Everything
// depends on virtual time only: the same inputs always give the same frames.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio_sink.h"
#include "platform/audio_source.h"
#include "platform/time.h"

struct soxr;

namespace pc {

class AudioMixer {
  public:
    static constexpr double kHighPassHz = 20.0;
    static constexpr double kLimiterKnee = 0.75;  // linear up to here, then tanh to 1.0
    static constexpr std::size_t kBlock = 1024;   // internal samples per pass

    explicit AudioMixer(int output_rate);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    void add_source(AudioSource* source, double gain);
    void set_sink(AudioSink* sink);  // nullptr = discard
    bool has_sink() const { return sink_ != nullptr; }
    void set_volume(double v) { volume_ = v < 0.0 ? 0.0 : v; }
    void set_mute(bool m) { mute_ = m; }

    // Mixes everything that is final at virtual time t and sends the output frames that
    // the resampler releases to the sink. The caller has run every event before t.
    void render_until(Time t);
    // Sends what the resampler still holds (at the end of a run) and starts it afresh.
    void flush();

    int output_rate() const { return output_rate_; }
    std::int64_t frames_written() const { return frames_written_; }

  private:
    struct Input {
        AudioSource* source;
        float gain;
    };
    void resample(const float* in, std::size_t count);
    void deliver(std::size_t count);
    float shape(float x);

    int output_rate_;
    void create_resampler();
    soxr* resampler_ = nullptr;
    std::vector<Input> inputs_;
    AudioSink* sink_ = nullptr;
    double volume_ = 1.0;
    bool mute_ = false;

    std::int64_t mixed_ = 0;  // internal samples done
    std::vector<float> mix_;
    std::vector<float> scratch_;
    std::vector<float> resampled_;
    std::vector<std::int16_t> frames_;
    double highpass_coeff_;
    double highpass_in_ = 0.0;
    double highpass_out_ = 0.0;
    std::int64_t frames_written_ = 0;
};

}  // namespace pc
