/*
 * Builds the sound devices of the emulated PC, connects them to the port bus and mixes their
 * output up to a requested time. Changes of timer channel 2 and writes to port 61 both go to the
 * speaker, while the mixer pulls from the sources registered at construction.
 */
#include "platform/audio_devices.h"

#include "platform/port_bus.h"

namespace pc {

AudioDevices::AudioDevices(Scheduler& scheduler, Memory& memory, InterruptLine& irq, EventLog& log,
                           Pit8253& pit, const MachineConfig& config)
    : pit_(pit),
      card_(config.sb_present),
      dma_(scheduler, memory),
      speaker_(log, pit.channel(2)),
      lpt_(scheduler, log, config.lpt1, config.lpt2),
      dsp_(scheduler, dma_, irq, log, config),
      opl_(scheduler, log, config.sb_port),
      mixer_(config.audio_rate) {
    pit_.set_channel2_listener(this);
    mixer_.add_source(&speaker_, kSpeakerGain);
    mixer_.add_source(&lpt_, kLptGain);
    // Without a card, dsp_ and opl_ still exist but are neither mixed nor attached to the bus.
    if (card_) {
        mixer_.add_source(&dsp_, kDspGain);
        mixer_.add_source(&opl_, kFmGain);
    }
    set_sink(nullptr);
}

AudioDevices::~AudioDevices() {
    pit_.set_channel2_listener(nullptr);
}

void AudioDevices::attach(PortBus& bus) {
    dma_.attach(bus);
    lpt_.attach(bus);
    if (card_) {
        dsp_.attach(bus);
        opl_.attach(bus);
    }
}

void AudioDevices::port61_written(Time t, std::uint8_t value) {
    speaker_.port61_written(t, value);
}

void AudioDevices::channel2_changed(Time t, const PitChannel& ch) {
    speaker_.channel2_changed(t, ch);
}

void AudioDevices::set_sink(AudioSink* sink) {
    mixer_.set_sink(sink);
    // FM synthesis runs only when there is both a card and a sink to receive it.
    opl_.set_synthesis(card_ && sink != nullptr);
}

void AudioDevices::render_until(Time t) {
    mixer_.render_until(t);
}

}  // namespace pc
