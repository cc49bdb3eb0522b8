#include "host/web/web_front_end.h"

#include "host/web/dom_key_codes.h"
#include "host/web/page_bridge.h"
#include "platform/audio_devices.h"
#include "platform/machine.h"

namespace pc::host::web {

WebFrontEnd::WebFrontEnd(Machine& machine, DisplayFrame& display)
    : machine_(machine), display_(display) {
    display_.refresh(machine_.vga());
    present();
}

WebFrontEnd::~WebFrontEnd() {
    machine_.audio().set_sink(nullptr);
}

void WebFrontEnd::frame(Time now) {
    // The frame's sound and picture are complete: they go to the page before the wait, a
    // browser frame earlier than after it.
    send_sound(now);
    display_.update(machine_.vga());
    present();
    wait_until_due(now);
    take_keys();
    keys_.deliver(machine_.keyboard());
}

void WebFrontEnd::wait_until_due(Time now) {
    while (!pacer_.may_run(now, page_frame_time(to_ms(now)))) page_wait_for_frame();
}

void WebFrontEnd::take_keys() {
    std::string code;
    for (int kind; (kind = page_next_key(code)) >= 0;) {
        if (kind == 2) {
            keys_.release_all();
            continue;
        }
        if (kind == 3) throw PowerOff{0};  // the page is closing, as a window closes
        const auto key = set1_key_from_dom_code(code);
        if (!key) continue;
        if (kind == 1)
            keys_.down(*key);
        else
            keys_.up(*key);
    }
}

void WebFrontEnd::send_sound(Time now) {
    if (!sound_.empty()) {
        page_sound(sound_.data(), static_cast<int>(sound_.size()), to_ms(now));
        sound_.clear();
    }
    // The sound is made only while the page plays it: before the browser allows it, and
    // muted, the sound devices keep their time without synthesizing anything.
    const double queued = page_sound_queued_ms();
    const bool playing = queued >= 0;
    if (playing != sounding_) {
        sounding_ = playing;
        machine_.audio().set_sink(playing ? this : nullptr);
    }
    if (!playing) return;
    // The pacer steers virtual time by the least the output had left lately: less than the
    // page wants means the sound runs behind the output and virtual time hurries, more
    // that it runs ahead and virtual time slows.
    const double spare = page_sound_spare_ms();
    if (spare >= 0) pacer_.audio_queued(spare, page_sound_wanted_ms(spare));
}

void WebFrontEnd::present() {
    const FrameChanges changes = display_.take_changes();
    if (!changes.any()) return;
    const std::uint32_t* pixels = display_.pixels().data();
    const std::uint32_t border = display_.overscan_rgba();
    if (!changes.rows.any()) {
        page_present(pixels, 0, 0, 0, 0, border);  // the border alone
        return;
    }
    for (const ChangedRegion& region : changes.rows.regions(kBandGap * DisplayFrame::kWidth))
        page_present(pixels, region.rows.first, region.rows.count, region.first_column,
                     region.width(), border);
}

void WebFrontEnd::write(std::span<const std::int16_t> samples) {
    sound_.insert(sound_.end(), samples.begin(), samples.end());
}

std::string WebFrontEnd::finish() {
    if (sounding_) {
        machine_.audio().render_until(machine_.now());
        machine_.audio().flush();
        send_sound(machine_.now());
    }
    machine_.audio().set_sink(nullptr);
    display_.refresh(machine_.vga());
    present();
    return {};
}

}  // namespace pc::host::web
