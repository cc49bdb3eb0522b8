// The mixed output at the host rate: DC removal, volume and mute, soft limiting,
// determinism, balanced levels, and the WAV file the headless front end writes.
#include "platform/audio_mixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "platform/wav_writer.h"
#include "tests/platform/audio_test_rig.h"

namespace pc::test {
namespace {

constexpr Time kMs = kMillisecond;

// The running test's name is part of the file name, so tests that pass the same `name` do not
// share a file. Call it only inside a test: elsewhere current_test_info() is null.
std::string temp_wav(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "pc_audio_tests";
    std::filesystem::create_directories(dir);
    return (dir /
            (name + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav"))
        .string();
}

// Cuts a stretch out of the mono output by frame number: 0.5 to 1.0 is frames 24000 to 47999.
// Callers render some 100 ms further than they read, because the last frames are held back in the
// resampler until a flush.
std::vector<float> seconds(const AudioRig& rig, double from, double to) {
    const auto a = static_cast<std::size_t>(from * 48000);
    const auto b = static_cast<std::size_t>(to * 48000);
    EXPECT_LE(b, rig.sink.frames.size());
    return to_float(std::span<const std::int16_t>(rig.sink.frames).subspan(a, b - a));
}

// A sine of `hz` at `amplitude` (of full scale) as 8-bit unsigned samples, played by the
// DSP at 10 kHz.
void dsp_sine(AudioRig& rig, double hz, int length, double amplitude = 1.0) {
    for (int i = 0; i < length; ++i) {
        rig.memory.data()[0x20000 + i] = static_cast<std::uint8_t>(
            128 + std::lround(127 * amplitude * std::sin(2 * std::numbers::pi * hz * i / 10000.0)));
    }
    const std::uint16_t b = rig.config.sb_port;
    rig.out(b + 6, 1);
    rig.out(b + 6, 0);
    rig.in(b + 0x0A);
    for (std::uint8_t v : {0xD1, 0x40, 156}) rig.out(b + 0x0C, v);
    for (auto [p, v] : std::vector<std::pair<std::uint16_t, int>>{{0x0A, 0x05},
                                                                  {0x0C, 0},
                                                                  {0x0B, 0x49},
                                                                  {0x02, 0},
                                                                  {0x02, 0},
                                                                  {0x83, 2},
                                                                  {0x03, (length - 1) & 0xFF},
                                                                  {0x03, (length - 1) >> 8},
                                                                  {0x0A, 0x01}}) {
        rig.out(p, static_cast<std::uint8_t>(v));
    }
    rig.out(b + 0x0C, 0x14);
    rig.out(b + 0x0C, static_cast<std::uint8_t>(length - 1));
    rig.out(b + 0x0C, static_cast<std::uint8_t>((length - 1) >> 8));
}

// One FM voice, as in the FM tests, keyed on: 440 Hz, its carrier at full level or
// attenuated by `steps` of 0.75 dB.
void fm_note(AudioRig& rig, Time t, std::uint8_t steps = 0) {
    sine_voice(rig.audio->opl(), t);
    rig.audio->opl().write_register(t, 0x43, steps);
    rig.audio->opl().write_register(t, 0xB0, 0x32);
}

// A bit of everything: a speaker tune, a DSP block, an FM note and converter bytes.
void busy_second(AudioRig& rig, Time frame) {
    Time t = 0;
    int step = 0;
    fm_note(rig, 0);
    dsp_sine(rig, 600, 3000);
    while (t < kSecond) {
        t += frame;
        // The events fall in the middle of a frame and rendering stops at its end, so changes also
        // land inside a rendered stretch and not only on its edges.
        rig.run_until(t - frame / 2);
        if (step % 6 == 0) {
            // The steps that get here are 0, 6, 12 and so on, so step % 5 runs through 0 to 4 and
            // the tune goes from 400 to 600 Hz. The timer is given a divisor, 1193182 / 400 = 2982
            // for the first.
            rig.program_tone(static_cast<std::uint16_t>(1193182 / (400 + 50 * (step % 5))));
            rig.port61(0x03);
        } else if (step % 6 == 3) {
            rig.port61(0x00);
        }
        // The cast keeps the low byte: step 7 sends 259 - 256 = 3.
        rig.bus.out(0x378, static_cast<std::uint8_t>(step * 37));
        ++step;
        rig.render_until(t);
    }
}

TEST(AudioMixer, RemovesTheDcLevel) {
    AudioRig rig;
    // The first 10 ms are quiet, so both steps happen within the output and not at its very start.
    rig.run_until(10 * kMs);
    rig.bus.out(0x378, 0xFF);  // converter held at its top
    rig.port61(0x02);          // speaker cone pushed (gate off: constant level)
    rig.render_until(2100 * kMs);
    const auto x = seconds(rig, 0.0, 2.0);
    const float peak = *std::max_element(x.begin(), x.end());
    EXPECT_GT(peak, 0.3f);  // the steps themselves are heard
    // Both levels are still held, yet after one second nearly nothing of them may be left.
    const auto tail = seconds(rig, 1.0, 2.0);
    for (float v : tail) ASSERT_LT(std::fabs(v), 1e-3f);
}

TEST(AudioMixer, MuteSilencesAndVolumeScales) {
    auto tone_rms = [](double volume, bool mute) {
        AudioRig rig;
        rig.audio->set_volume(volume);
        rig.audio->set_mute(mute);
        // 1193182 / 2712 is about 440 Hz. Port 0x61 then opens the timer's gate and the speaker
        // with its two low bits.
        rig.program_tone(2712);
        rig.port61(0x03);
        rig.render_until(1100 * kMs);
        // The first half second is left out, so that the settling after the start does not count.
        return rms(seconds(rig, 0.5, 1.0));
    };
    const double full = tone_rms(1.0, false);
    EXPECT_GT(full, 0.05);
    EXPECT_NEAR(tone_rms(0.5, false), full / 2, full * 0.01);
    // Exactly zero: mute has to give silent samples, not merely faint ones.
    EXPECT_EQ(tone_rms(1.0, true), 0.0);
}

TEST(AudioMixer, LimitsSoftlyInsteadOfClipping) {
    auto peaks = [](double volume) {
        AudioRig rig;
        rig.audio->set_volume(volume);
        dsp_sine(rig, 300, 9000);
        rig.render_until(1100 * kMs);
        const auto x = seconds(rig, 0.2, 0.8);
        const auto [lo, hi] = std::minmax_element(x.begin(), x.end());
        return std::pair{*lo, *hi};
    };
    // A full-scale sample at the volume that brings it to 1.0 is bent below it.
    const auto [lo, hi] = peaks(1.0 / AudioDevices::kDspGain);
    EXPECT_GT(hi, 0.8f);
    EXPECT_LT(hi, 0.95f);
    EXPECT_LT(lo, -0.8f);
    EXPECT_GT(lo, -0.95f);
    // Driven far beyond full scale nothing wraps round: the peaks keep their signs.
    const auto [lo4, hi4] = peaks(6.0);
    EXPECT_GT(hi4, 0.95f);
    EXPECT_LT(lo4, -0.95f);
}

TEST(AudioMixer, SameInputsGiveTheSameOutput) {
    AudioRig a;
    AudioRig b;
    busy_second(a, 16667 * kMicrosecond);
    busy_second(b, 16667 * kMicrosecond);
    ASSERT_GT(a.sink.frames.size(), 47000u);
    EXPECT_EQ(a.sink.frames, b.sink.frames);
    // Two silent outputs would be equal as well, so the sound itself is checked too.
    EXPECT_GT(rms(seconds(a, 0.1, 0.9)), 0.01);
}

TEST(AudioMixer, OutputDoesNotDependOnHowOftenItIsRendered) {
    // The same events at the same virtual times; only the rendering calls differ: every
    // millisecond, every 50 ms, and once for the whole stretch.
    auto run = [](Time every) {
        AudioRig rig;
        fm_note(rig, 0);
        dsp_sine(rig, 600, 3000);
        rig.program_tone(1193);
        rig.port61(0x03);
        Time rendered = 0;
        for (Time t = kMs; t <= 1500 * kMs; t += kMs) {
            rig.run_until(t);
            // Past 255 only the low byte goes out: at 300 ms the converter gets 44.
            if (t % (100 * kMs) == 0) rig.bus.out(0x378, static_cast<std::uint8_t>(t / kMs));
            if (t == 700 * kMs) rig.port61(0x00);
            // With `every` at two seconds this never holds, so the whole 1500 ms are rendered by
            // the one call after the loop.
            if (t - rendered >= every) {
                rig.audio->render_until(t);
                rendered = t;
            }
        }
        rig.audio->render_until(1500 * kMs);
        return rig.sink.frames;
    };
    const auto often = run(kMs);
    // 1.5 s at 48 kHz are 72000 frames; the lower bound leaves room for those not yet flushed.
    ASSERT_GT(often.size(), 70000u);
    EXPECT_EQ(run(50 * kMs), often);
    EXPECT_EQ(run(2 * kSecond), often);
}

// The sources at the levels the games use are about as loud as each other: a speaker tone
// (always at the speaker's one level), a sample at the loudness of the generated samples
// (an RMS level of -16 dBFS) and an FM voice 12 dB down (a note of velocity 64).
TEST(AudioMixer, SourcesAreBalancedAtTheLevelsTheGamesUse) {
    AudioRig speaker;
    speaker.program_tone(2712);
    speaker.port61(0x03);
    speaker.render_until(1100 * kMs);

    AudioRig dsp;
    dsp_sine(dsp, 440, 10000, std::sqrt(2.0) * std::pow(10.0, -16.0 / 20));
    dsp.render_until(1100 * kMs);

    AudioRig fm;
    fm_note(fm, 0, 16);
    fm.render_until(1100 * kMs);

    const double s = rms(seconds(speaker, 0.5, 1.0));
    const double d = rms(seconds(dsp, 0.5, 1.0));
    const double f = rms(seconds(fm, 0.5, 1.0));
    for (double v : {d, f}) {
        EXPECT_GT(v, s / 2) << s << " " << d << " " << f;
        EXPECT_LT(v, s * 2) << s << " " << d << " " << f;
    }
    // None of them near the limiter at the default volume: a comfortable level.
    for (double v : {s, d, f}) EXPECT_LT(v, 0.25) << s << " " << d << " " << f;
}

TEST(AudioMixer, NothingIsMadeWithoutASink) {
    // The second argument leaves the rig without a sink.
    AudioRig rig(MachineConfig{}, false);
    fm_note(rig, 0);
    rig.program_tone(2712);
    rig.port61(0x03);
    rig.render_until(500 * kMs);
    EXPECT_EQ(rig.audio->mixer().frames_written(), 0);
    // A sink attached later gets the sound from then on.
    rig.audio->set_sink(&rig.sink);
    rig.render_until(1100 * kMs);
    // The sink's first frame belongs to 500 ms here, not to 0, so seconds() would not fit. The
    // last 12000 frames, a quarter of a second, are measured instead.
    const auto x = to_float(rig.sink.frames);
    ASSERT_GT(x.size(), 24000u);
    EXPECT_GT(rms(std::span<const float>(x).subspan(x.size() - 12000)), 0.05);
}

TEST(WavWriter, WritesAPatchedRiffHeaderAndTheSamples) {
    const std::string path = temp_wav("header");
    // Holds both ends of the 16-bit range and negative values, to show lost signs or swapped
    // bytes.
    std::vector<std::int16_t> samples = {0, 1, -1, 32767, -32768, 1234, -4321};
    {
        WavWriter w;
        ASSERT_TRUE(w.open(path, 48000));
        // Two writes, so the sizes in the header must be the sum of both.
        w.write(std::span<const std::int16_t>(samples).first(3));
        w.write(std::span<const std::int16_t>(samples).subspan(3));
        EXPECT_TRUE(w.close());
    }
    std::ifstream f(path, std::ios::binary);
    // The extra parentheses keep this from being read as the declaration of a function.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), {});
    std::filesystem::remove(path);
    ASSERT_EQ(bytes.size(), 44 + 2 * samples.size());
    // WAV numbers are stored low byte first, so the bytes E8 03 give 0x03E8 = 1000.
    auto u16 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    auto u32 = [&](std::size_t at) {
        return static_cast<std::uint32_t>(u16(at) | u16(at + 2) << 16);
    };
    auto tag = [&](std::size_t at) {
        return std::string(bytes.begin() + at, bytes.begin() + at + 4);
    };
    EXPECT_EQ(tag(0), "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 7 samples make 58 bytes, so 50
    // stands here.
    EXPECT_EQ(u32(4), 36 + 2 * samples.size());
    EXPECT_EQ(tag(8), "WAVE");
    EXPECT_EQ(tag(12), "fmt ");
    EXPECT_EQ(u32(16), 16u);
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), 48000u);
    // Bytes per second: 48000 frames of 2 bytes each.
    EXPECT_EQ(u32(28), 96000u);
    EXPECT_EQ(u16(32), 2);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(tag(36), "data");
    EXPECT_EQ(u32(40), 2 * samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(static_cast<std::int16_t>(u16(44 + 2 * i)), samples[i]) << i;
    }
}

TEST(WavWriter, RecordsTheMixersOutput) {
    const std::string path = temp_wav("capture");
    AudioRig rig(MachineConfig{}, false);
    WavWriter wav;
    ASSERT_TRUE(wav.open(path, rig.config.audio_rate));
    rig.audio->set_sink(&wav);
    rig.program_tone(2712);
    rig.port61(0x03);
    rig.render_until(kSecond);
    // Has to come before close(), or the frames still in the resampler would be lacking in the
    // file.
    rig.audio->flush();
    ASSERT_TRUE(wav.close());
    // Every frame of the second is there once the resampler's tail is flushed.
    EXPECT_NEAR(static_cast<double>(std::filesystem::file_size(path)), 44 + 2 * 48000.0, 2 * 50.0);
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace pc::test
