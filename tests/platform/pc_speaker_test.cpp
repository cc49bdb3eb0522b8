// The PC speaker as heard at the host rate: tones of timer channel 2, the inaudible carrier
// of 1-bit sample playback, and samples written as gate and data bits.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>

#include "tests/platform/audio_test_rig.h"

namespace pc::test {
namespace {

constexpr double kRate = 48000.0;

std::vector<float> window(const std::vector<std::int16_t>& frames, double from_s, double to_s) {
    const auto a = static_cast<std::size_t>(from_s * kRate);
    const auto b = static_cast<std::size_t>(to_s * kRate);
    EXPECT_LE(b, frames.size());
    return to_float(std::span<const std::int16_t>(frames).subspan(a, b - a));
}

TEST(PcSpeaker, ToneOf440HzMeasures440Hz) {
    AudioRig rig;
    rig.program_tone(2712);  // 1 193 182 / 2712 = 439.96 Hz
    rig.port61(0x03);
    rig.render_until(1600 * kMillisecond);

    const auto x = window(rig.sink.frames, 0.5, 1.5);
    EXPECT_NEAR(zero_crossing_hz(x, kRate), 439.96, 0.1);
    // Most of the energy is in the fundamental, none at a neighbouring pitch.
    const double at440 = tone_amplitude(x, 439.96, kRate);
    EXPECT_GT(at440, 0.15);
    EXPECT_LT(tone_amplitude(x, 415.3, kRate), at440 * 0.01);
    EXPECT_TRUE(rig.audio->speaker_sounding());
}

TEST(PcSpeaker, CarrierOf30kHzIsSilent) {
    AudioRig loud;
    loud.program_tone(2712);
    loud.port61(0x03);
    loud.render_until(1600 * kMillisecond);
    const double reference = rms(window(loud.sink.frames, 0.5, 1.5));

    AudioRig rig;
    rig.program_tone(39);  // 30 594 Hz, the carrier of the 1-bit sample player
    rig.port61(0x03);
    rig.render_until(1600 * kMillisecond);
    const auto x = window(rig.sink.frames, 0.5, 1.5);
    // Point-sampling the square wave would leave an alias at 17.4 kHz at full level.
    EXPECT_LT(rms(x), reference * 1e-3);
    EXPECT_LT(tone_amplitude(x, 48000.0 - 30594.0, kRate), reference * 1e-3);
    EXPECT_FALSE(rig.audio->speaker_sounding());
}

TEST(PcSpeaker, ToneStartsAndStopsOnTime) {
    AudioRig rig;
    rig.program_tone(1193);  // 1000 Hz
    rig.run_until(200 * kMillisecond);
    rig.port61(0x03);
    rig.run_until(300 * kMillisecond);
    rig.port61(0x00);
    rig.render_until(600 * kMillisecond);

    // Energy per millisecond: the burst covers 200-300 ms (plus the short filter delays).
    const auto x = to_float(rig.sink.frames);
    auto loud = [&](int ms) {
        const auto part = std::span<const float>(x).subspan(static_cast<std::size_t>(ms * 48), 96);
        return tone_amplitude(part, 1000.5, kRate) > 0.05;
    };
    EXPECT_FALSE(loud(195));
    EXPECT_TRUE(loud(203));
    EXPECT_TRUE(loud(296));
    EXPECT_FALSE(loud(306));
    EXPECT_NE(rig.log.captured().find("200.0"), std::string::npos);
}

TEST(PcSpeaker, LogsToneStartAndStop) {
    AudioRig rig;
    rig.program_tone(2712);
    rig.run_until(10 * kMillisecond);
    rig.port61(0x03);
    rig.run_until(20 * kMillisecond);
    rig.port61(0x00);
    const std::string& log = rig.log.captured();
    EXPECT_NE(log.find("10.000 speaker on 440\n"), std::string::npos) << log;
    EXPECT_NE(log.find("20.000 speaker off\n"), std::string::npos) << log;
    EXPECT_FALSE(rig.audio->speaker_sounding());
}

// Bits 0-1 of port 0x61 written at 10 286 Hz from an 8-bit recording (3 above 0x7F, 0
// otherwise) with channel 2 left at 30 kHz: what is heard must follow the recording's
// envelope, with silence where the recording is silent. One bit keeps no amplitude, only
// where the sound is, so the recording's bursts have steady levels.
TEST(PcSpeaker, OneBitSamplePlaysTheRecordingsEnvelope) {
    constexpr double kTick = 1193182.0 / 116.0;  // the sample player's timer rate
    const int n = static_cast<int>(kTick * 1.0);
    std::vector<std::uint8_t> recording(static_cast<std::size_t>(n), 0x80);
    struct Burst {
        double from, to, hz, amplitude;
    };
    for (const Burst& b :
         {Burst{0.10, 0.25, 500, 100}, Burst{0.40, 0.45, 800, 60}, Burst{0.60, 0.90, 300, 120}}) {
        for (int i = static_cast<int>(b.from * kTick); i < static_cast<int>(b.to * kTick); ++i) {
            const double v = b.amplitude * std::sin(2 * std::numbers::pi * b.hz * i / kTick);
            recording[static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(128 + std::lround(v));
        }
    }

    AudioRig rig;
    rig.program_tone(39);
    rig.port61(0x03);
    rig.port61(0x00);
    for (int i = 0; i < n; ++i) {
        rig.run_until(cycles_to_time(static_cast<std::int64_t>(i) * 116, kPitHz) +
                      5 * kMillisecond);
        rig.port61(recording[static_cast<std::size_t>(i)] > 0x7F ? 0x03 : 0x00);
    }
    rig.render_until(1100 * kMillisecond);

    // Envelopes in 10 ms windows (the playback started 5 ms late; the cone's first push
    // is heard as a click in the first two windows).
    std::vector<double> heard;
    std::vector<double> source;
    for (int w = 2; w < 100; ++w) {
        heard.push_back(rms(window(rig.sink.frames, 0.005 + w * 0.01, 0.015 + w * 0.01)));
        double s = 0.0;
        const int a = static_cast<int>(w * 0.01 * kTick);
        const int b = static_cast<int>((w + 1) * 0.01 * kTick);
        for (int i = a; i < b; ++i) {
            const double v = (recording[static_cast<std::size_t>(i)] - 128) / 128.0;
            s += v * v;
        }
        source.push_back(std::sqrt(s / (b - a)));
    }
    auto mean = [](const std::vector<double>& v) {
        return std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
    };
    const double mh = mean(heard);
    const double ms = mean(source);
    double sxy = 0.0, sxx = 0.0, syy = 0.0;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        sxy += (heard[i] - mh) * (source[i] - ms);
        sxx += (heard[i] - mh) * (heard[i] - mh);
        syy += (source[i] - ms) * (source[i] - ms);
    }
    EXPECT_GT(sxy / std::sqrt(sxx * syy), 0.9);

    // Between the bursts (after the high-pass has settled) nothing is heard.
    const double burst = heard[15 - 2];
    EXPECT_GT(burst, 0.05);
    for (int w : {30, 33, 36, 52, 55, 95, 98}) {
        EXPECT_LT(heard[static_cast<std::size_t>(w - 2)], burst * 0.02) << "window " << w;
    }
}

}  // namespace
}  // namespace pc::test
