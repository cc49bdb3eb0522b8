/*
 * Decodes accesses to up to two parallel ports and turns their data latches into one step signal.
 * After attach() has claimed the ports, out() stamps each data byte with the scheduler's time and
 * update_level() passes the new sum to steps_, which render() and discard() consume later.
 */
#include "platform/lpt_dac.h"

#include "platform/event_log.h"
#include "platform/port_bus.h"

namespace pc {

LptDac::LptDac(Scheduler& scheduler, EventLog& log, std::uint16_t lpt1, std::uint16_t lpt2)
    : scheduler_(scheduler), log_(log) {
    ports_[0].base = lpt1;
    ports_[1].base = lpt2;
    steps_.set_lowpass(kOutputLowpassHz);
}

void LptDac::attach(PortBus& bus) {
    for (const Port& p : ports_) {
        if (p.base != 0) bus.claim(p.base, static_cast<std::uint16_t>(p.base + 2), this);
    }
}

LptDac::Port* LptDac::find(std::uint16_t port) {
    for (Port& p : ports_) {
        if (p.base != 0 && port >= p.base && port <= p.base + 2) return &p;
    }
    return nullptr;
}

std::uint8_t LptDac::in(std::uint16_t port) {
    Port* p = find(port);
    if (!p) return 0xFF;
    switch (port - p->base) {
        case 0:
            return p->data;
        case 1:
            return kStatus;
        default:
            // The three bits above the five that out() keeps read back as ones: the initial 0x0C
            // is seen as 0xEC.
            return static_cast<std::uint8_t>(p->control | 0xE0);
    }
}

void LptDac::out(std::uint16_t port, std::uint8_t value) {
    Port* p = find(port);
    if (!p) return;
    const Time t = scheduler_.now();
    if (port == p->base) {
        if (log_.enabled() && t - last_log_ >= kLogInterval) {
            log_.log(t, "lpt %02x", value);
            last_log_ = t;
        }
        p->data = value;
        update_level(t);
    } else if (port == p->base + 2) {
        p->control = static_cast<std::uint8_t>(value & 0x1F);
    }
}

// Centres each latch on 0x80 and scales it by 128: 0x00 gives -1.0, 0xC0 gives 0.5 and 0xFF gives
// 127/128. Two ports together can therefore reach -2.0, and nothing is clipped here.
void LptDac::update_level(Time t) {
    double level = 0.0;
    for (const Port& p : ports_) {
        if (p.base != 0) level += (static_cast<int>(p.data) - 0x80) / 128.0;
    }
    steps_.set_level(t, level);
}

void LptDac::render(Time, std::span<float> out) {
    steps_.read(out);
}

void LptDac::discard(Time, std::size_t count) {
    steps_.skip(count);
}

}  // namespace pc
