// hurdles_music_render: plays the tune through the program's own player and FM driver on
// an emulated PC with a Sound Blaster, and writes what the card sounds as a WAV file, so
// that a person can listen to it; prints the levels and the longest held key.
//
//   hurdles_music_render RUN_DIR OUT.wav [SECONDS]
//
// RUN_DIR holds "INS.INS" and "yellowrt.not"; the tune plays SECONDS (default 60), then
// stop_playing, then two seconds of its fading out.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <span>
#include <string>

#include "hurdles/playfm.h"
#include "hurdles/soundm.h"
#include "platform/audio_devices.h"
#include "platform/machine.h"
#include "platform/wav_writer.h"

namespace {

// Writes the file and keeps the peak and the sum of squares.
class MeasuringSink : public pc::AudioSink {
  public:
    explicit MeasuringSink(pc::WavWriter& wav) : wav_(wav) {}
    void write(std::span<const std::int16_t> samples) override {
        wav_.write(samples);
        for (std::int16_t s : samples) {
            peak = std::max(peak, std::abs(static_cast<int>(s)));
            squares += static_cast<double>(s) * s;
            ++count;
        }
    }
    int peak = 0;
    double squares = 0.0;
    std::int64_t count = 0;

  private:
    pc::WavWriter& wav_;
};

int run(const std::string& run_dir, const std::string& out, double seconds) {
    pc::MachineConfig config;
    config.current_dir = run_dir;
    pc::Machine machine(config);
    pc::MachineScope scope(machine);
    pc::WavWriter wav;
    if (!wav.open(out, config.audio_rate)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    MeasuringSink sink(wav);
    machine.audio().set_sink(&sink);

    hurdles::init_sounds();
    if (!hurdles::fm_init()) {
        std::fprintf(stderr, "no FM synthesiser\n");
        return 1;
    }
    hurdles::init_playing("yellowrt.not");
    const auto frames = static_cast<long>(seconds * 59.94);
    std::array<long, 9> held{};
    long longest = 0;
    int most_keys = 0;
    for (long f = 0; f < frames; ++f) {
        hurdles::wait_vga();
        int keys = 0;
        for (int v = 0; v < 9; ++v) {
            const bool on =
                machine.audio().opl().register_value(static_cast<std::uint8_t>(0xB0 + v)) & 0x20;
            held[static_cast<std::size_t>(v)] = on ? held[static_cast<std::size_t>(v)] + 1 : 0;
            longest = std::max(longest, held[static_cast<std::size_t>(v)]);
            keys += on;
        }
        most_keys = std::max(most_keys, keys);
    }
    hurdles::stop_playing();
    machine.spend(2 * pc::kSecond);
    hurdles::fm_close();
    hurdles::close_sounds();
    machine.audio().render_until(machine.now());
    machine.audio().flush();
    machine.audio().set_sink(nullptr);
    if (!wav.close()) return 1;
    const double rms = sink.count ? std::sqrt(sink.squares / static_cast<double>(sink.count)) : 0.0;
    std::printf(
        "%s: %.1f s, peak %.3f, rms %.3f of full scale; at most %d keys at once, "
        "the longest held %ld frames\n",
        out.c_str(), static_cast<double>(sink.count) / config.audio_rate, sink.peak / 32768.0,
        rms / 32768.0, most_keys, longest);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: hurdles_music_render RUN_DIR OUT.wav [SECONDS]\n");
        return 2;
    }
    try {
        return run(argv[1], argv[2], argc == 4 ? std::stod(argv[3]) : 60.0);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hurdles_music_render: %s\n", e.what());
        return 1;
    }
}
