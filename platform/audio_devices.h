// The sound hardware of the emulated PC, as the machine owns it: the 8237 DMA controller,
// the PC speaker, the parallel-port converters and, when a card is configured, the Sound
// Blaster's DSP and FM chip, all mixed into one output.
//
// Levels: the speaker cone swings between 0 and 1, the converters and the DSP between -1
// and +1 around their zero line, a single FM voice at full level to about +-0.12 of the
// core's full scale. The gains below are set by what the games play (docs/platform.md,
// the mixer; bench/sound_levels measures it): a speaker tone, a sample at the generated
// samples' loudness (-16 dBFS RMS) and the FM music of hurdles all come out at about
// -19 dBFS RMS, and a full-scale sample or a full FM voice peaks below the limiter's knee.
#pragma once

#include <cstdint>

#include "platform/audio_mixer.h"
#include "platform/audio_sink.h"
#include "platform/dma8237.h"
#include "platform/lpt_dac.h"
#include "platform/machine_config.h"
#include "platform/opl2.h"
#include "platform/pc_speaker.h"
#include "platform/pit8253.h"
#include "platform/sound_blaster_dsp.h"

namespace pc {

class EventLog;
class Memory;
class PortBus;
class Scheduler;

class AudioDevices : public PitChannel2Listener {
  public:
    static constexpr double kSpeakerGain = 0.34;
    static constexpr double kDspGain = 0.75;
    static constexpr double kLptGain = 0.75;
    static constexpr double kFmGain = 4.1;

    AudioDevices(Scheduler& scheduler, Memory& memory, InterruptLine& irq, EventLog& log,
                 Pit8253& pit, const MachineConfig& config);
    ~AudioDevices() override;
    AudioDevices(const AudioDevices&) = delete;
    AudioDevices& operator=(const AudioDevices&) = delete;

    // Claims the DMA controller's ports, the parallel ports and, with a card, the DSP and
    // FM ports.
    void attach(PortBus& bus);
    // Port 0x61 was written: bit 1 is the speaker data (bit 0, the gate, goes to the timer).
    void port61_written(Time t, std::uint8_t value);
    void set_sink(AudioSink* sink);  // nullptr = discard
    // Generates the audio up to virtual time t into the sink; every event before t must
    // have run.
    void render_until(Time t);
    // At the end of a run: sends the resampler's last frames to the sink.
    void flush() { mixer_.flush(); }
    void set_volume(double v) { mixer_.set_volume(v); }
    void set_mute(bool m) { mixer_.set_mute(m); }

    // Port 0x61 bits 0 and 1 both set with channel 2 playing an audible tone.
    bool speaker_sounding() const { return speaker_.sounding(); }
    // A DMA block or a silent block of the DSP has not ended.
    bool dma_running() const { return dsp_.busy(); }

    void channel2_changed(Time t, const PitChannel& ch) override;

    SoundBlasterDsp& dsp() { return dsp_; }
    Dma8237& dma() { return dma_; }
    Opl2& opl() { return opl_; }
    PcSpeaker& speaker() { return speaker_; }
    LptDac& lpt() { return lpt_; }
    AudioMixer& mixer() { return mixer_; }

  private:
    Pit8253& pit_;
    bool card_;
    Dma8237 dma_;
    PcSpeaker speaker_;
    LptDac lpt_;
    SoundBlasterDsp dsp_;
    Opl2 opl_;
    AudioMixer mixer_;
};

}  // namespace pc
