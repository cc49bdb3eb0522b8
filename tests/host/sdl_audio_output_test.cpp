// The window's sound device through SDL's dummy driver: paused after half a second of
// silence, closed after two seconds (so its thread stops waking), opened again by the
// next sound, which is queued at once.
#include "host/window/sdl_audio_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace pc::host {
namespace {

constexpr int kRate = 48000;

TEST(SdlAudioOutput, ALongSilenceClosesTheDeviceAndTheNextSoundOpensItAgain) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto out = SdlAudioOutput::open(kRate);
    ASSERT_NE(out, nullptr);
    const std::vector<std::int16_t> frame_of_silence(kRate / 60);
    std::vector<std::int16_t> frame_of_sound(kRate / 60, 0);
    for (std::size_t i = 0; i < frame_of_sound.size(); ++i)
        frame_of_sound[i] = static_cast<std::int16_t>(i % 40 < 20 ? 3000 : -3000);

    out->write(frame_of_sound);
    EXPECT_TRUE(out->playing());
    EXPECT_FALSE(out->closed());
    // Half a second of silence is queued; once the device has played it out, it pauses
    // and stays open.
    for (int f = 0; f < 31; ++f) out->write(frame_of_silence);
    for (int waited = 0; out->queued_ms() > 0 && waited < 3000; waited += 10) SDL_Delay(10);
    out->write(frame_of_silence);
    EXPECT_FALSE(out->playing());
    EXPECT_FALSE(out->closed());
    // Two seconds and more: closed.
    for (int f = 0; f < 90; ++f) out->write(frame_of_silence);
    EXPECT_TRUE(out->closed());
    EXPECT_EQ(out->queued_ms(), 0);
    // The next sound opens the device and is queued behind a few ms of lead-in.
    out->write(frame_of_sound);
    EXPECT_FALSE(out->closed());
    EXPECT_GT(out->queued_ms(), 1000.0 / 60);
    EXPECT_LT(out->queued_ms(), 40);
}

}  // namespace
}  // namespace pc::host
