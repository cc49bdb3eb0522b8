/*
 * Builds the emulated PC and moves its virtual time. Port accesses that cannot simply advance the
 * clock, and idle(), lead to run_until(), which delivers interrupts, asks the host how far time
 * may go and runs scheduled events up to a target. Interrupts go through the vector table in
 * emulated RAM, where set_vector() stores invented far addresses that get_vector() turns back into
 * C++ functions.
 */
#include "platform/machine.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "platform/audio_devices.h"
#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/keyboard_controller.h"
#include "platform/pit8253.h"
#include "platform/runtime.h"
#include "platform/system_port_b.h"
#include "platform/vga.h"
#include "platform/vga_timing.h"

namespace pc {

namespace {

// The next time bit 3 of the input status register changes.
Time next_retrace_edge(Time t) {
    // Three cases: before this frame's retrace, inside it, or after it, when the edge belongs to
    // the following frame. An edge exactly at t counts as past.
    const std::int64_t frame = VgaTiming::frame_at(t);
    const Time start = VgaTiming::retrace_start(frame);
    if (t < start) return start;
    const Time end = VgaTiming::retrace_end(frame);
    if (t < end) return end;
    return VgaTiming::retrace_start(frame + 1);
}

// Port 0x60, the keyboard controller's output buffer.
class KeyboardDataPort : public IoDevice {
  public:
    explicit KeyboardDataPort(KeyboardController& k) : k_(k) {}
    std::uint8_t in(std::uint16_t) override { return k_.read_data(); }
    void out(std::uint16_t, std::uint8_t) override {}

  private:
    KeyboardController& k_;
};

// Handler number id is stored as F000:(0x1000 + 4 * id), so number 3 becomes F000:100C.
constexpr std::uint16_t kHandlerSegment = 0xF000;
constexpr std::uint16_t kHandlerBase = 0x1000;

}  // namespace

namespace detail {
Machine* g_machine = nullptr;
void no_machine() {
    throw std::logic_error("no machine is running");
}
}  // namespace detail

MachineScope::MachineScope(Machine& m) : previous_(detail::g_machine) {
    detail::g_machine = &m;
}
MachineScope::~MachineScope() {
    detail::g_machine = previous_;
}

Machine::Machine(const MachineConfig& config) : config_(config) {
    vga_ = std::make_unique<Vga>(scheduler_);
    pit_ = std::make_unique<Pit8253>(scheduler_, irq_, log_);
    keyboard_ = std::make_unique<KeyboardController>(scheduler_, irq_, log_);
    audio_ = std::make_unique<AudioDevices>(scheduler_, memory_, irq_, log_, *pit_, config_);
    port_b_ = std::make_unique<SystemPortB>(scheduler_, *pit_, *keyboard_, *audio_);
    keyboard_port_ = std::make_unique<KeyboardDataPort>(*keyboard_);

    memory_.map_video(vga_.get());
    bus_.claim(0x20, 0x21, &pic_);
    bus_.claim(0xA0, 0xA1, &pic_);
    bus_.claim(0x40, 0x43, pit_.get());
    bus_.claim(0x60, 0x60, keyboard_port_.get());
    bus_.claim(0x61, 0x61, port_b_.get());
    bus_.claim(0x3C0, 0x3CF, vga_.get());
    bus_.claim(0x3D4, 0x3D5, vga_.get());
    bus_.claim(0x3DA, 0x3DA, vga_.get());
    audio_->attach(bus_);

    frame_slot_ = scheduler_.add_slot(&Machine::on_frame, this);
    power_slot_ = scheduler_.add_slot(&Machine::on_power_off, this);
    scheduler_.schedule(frame_slot_, VgaTiming::retrace_start(0));

    bios_ = std::make_unique<Bios>(*this);
    dos_ = std::make_unique<Dos>(*this);
    runtime_ = std::make_unique<Runtime>(*this);
    bios_->power_on();
    // Taken after power_on(), so that vectors installed there count as the initial state and not
    // as changes made by the program.
    for (int n = 0; n < 256; ++n)
        power_on_vectors_[n] = memory_.read32(static_cast<std::uint32_t>(n) * 4);
}

Machine::~Machine() = default;

// Each retrace time is computed from the frame counter, so no error adds up from frame to frame.
// Audio is rendered up to this moment before the host's frame() runs.
void Machine::on_frame(void* self, Time when) {
    auto* m = static_cast<Machine*>(self);
    ++m->frame_;
    m->scheduler_.schedule(m->frame_slot_, VgaTiming::retrace_start(m->frame_));
    m->audio_->render_until(when);
    if (m->host_) m->host_->frame(when);
}

void Machine::on_power_off(void*, Time) {
    throw PowerOff{124};
}

void Machine::set_power_off_time(Time t) {
    scheduler_.schedule(power_slot_, t);
}

// A foreground read of the input status register: the polling shortcut.
std::uint8_t Machine::read_status_polled() {
    std::uint8_t v = vga_->input_status_1();
    const bool same = same_status_reads_ > 0 && ((v ^ last_status_) & 0x08) == 0;
    // Three equal reads count 1, 2, 3, and the third one jumps. A change of bit 3 starts again at
    // 1; a foreground write, or a read of another port, clears the count.
    same_status_reads_ = same ? same_status_reads_ + 1 : 1;
    // A loop that has read the same retrace bit twice, and so has run its body once
    // with it, is waiting for the retrace to begin or end: nothing it can see changes
    // before that edge or the next event, so go there.
    if (same_status_reads_ >= 3) {
        Time target = next_retrace_edge(now());
        if (scheduler_.next_event() < target) target = scheduler_.next_event();
        if (target > now()) {
            run_until(target, true);
            v = vga_->input_status_1();
            // If the jump reached the edge, this value is the first read of the new phase. If an
            // event or host input stopped it earlier, the count stays at 3 or more and the next
            // read jumps again.
            if ((v ^ last_status_) & 0x08) same_status_reads_ = 1;
        }
    }
    last_status_ = v;
    return v;
}

void Machine::enable() {
    if_ = true;
    deliver_interrupts();
}

void Machine::spend_slowly(Time target) {
    run_until(target);
}

void Machine::idle() {
    if (depth_ == 0) same_status_reads_ = 0;
    const Time t = scheduler_.next_event();
    if (t == kNever) throw std::logic_error("machine halted with nothing scheduled");
    run_until(t, true);
}

// Each pass delivers interrupts first, because the event or input of the previous pass may have
// raised one. The next event is looked up afresh every time, so events scheduled along the way
// also run if they fall due by the target.
void Machine::run_until(Time target, bool wake_on_input) {
    for (;;) {
        deliver_interrupts();
        if (host_) {
            const Time next = std::min(scheduler_.next_event(), target);
            if (next > paced_until_) {
                const HostHooks::Pacing p = host_->pace(now(), next);
                if (p.input) {
                    // The clamp keeps the stop at or before next, so no event is jumped over. With
                    // paced_until_ set to the same moment, the host is asked again before time
                    // goes further.
                    const Time at = std::clamp(p.until, now(), next);
                    scheduler_.set_now(at);
                    paced_until_ = at;
                    host_->input(at);
                    // The nested call goes no further than paced_until_, so it does not ask the
                    // host again.
                    if (wake_on_input) {
                        // What the input set off at this moment (the keyboard's byte,
                        // its interrupt) happens before the program goes on.
                        run_until(at);
                        return;
                    }
                    continue;
                }
                paced_until_ = std::max(p.until, next);
            }
        }
        if (!scheduler_.run_next(target)) break;
    }
    scheduler_.set_now(target);
}

void Machine::dispatch(std::uint8_t vector) {
    call_isr(get_vector(vector));
}

// The handler runs with interrupts off unless it enables them itself, and the raised depth_ keeps
// its port accesses out of the foreground polling count. A null handler is skipped.
void Machine::call_isr(Isr handler) {
    const bool saved = if_;
    if_ = false;
    ++depth_;
    if (handler) handler();
    --depth_;
    if_ = saved;
}

// Reuses the number of a handler seen before, so storing the same function again writes the same
// far address. Without that, a restored vector would not compare equal to its power-on entry.
int Machine::handler_id(Isr handler) {
    for (std::size_t i = 0; i < handlers_.size(); ++i)
        if (handlers_[i] == handler) return static_cast<int>(i);
    handlers_.push_back(handler);
    return static_cast<int>(handlers_.size() - 1);
}

// The table lies in conventional RAM (0000:0000-0000:03FF), never in the video window.
FarPtr Machine::vector_address(int n) {
    const std::uint8_t* entry = memory_.data() + static_cast<std::uint32_t>(n & 0xFF) * 4;
    return FarPtr{static_cast<std::uint16_t>(entry[2] | entry[3] << 8),
                  static_cast<std::uint16_t>(entry[0] | entry[1] << 8)};
}

// An entry that names a handler names it for as long as the machine runs (handlers are
// only ever added), so the last such entry looked up is kept with its handler.
Isr Machine::get_vector(int n) {
    std::uint32_t entry;
    std::memcpy(&entry, memory_.data() + static_cast<std::uint32_t>(n & 0xFF) * 4, 4);
    if (entry == last_vector_entry_) return last_vector_handler_;
    // For example, F000:1008 gives number 2, the third handler added, while F000:100A fails the
    // multiple-of-4 test and gives null.
    const FarPtr p = vector_address(n & 0xFF);
    if (p.seg != kHandlerSegment || p.off < kHandlerBase || (p.off - kHandlerBase) % 4)
        return nullptr;
    const std::size_t id = (p.off - kHandlerBase) / 4;
    if (id >= handlers_.size()) return nullptr;  // perhaps a handler still to come
    last_vector_entry_ = entry;
    last_vector_handler_ = handlers_[id];
    return last_vector_handler_;
}

void Machine::set_vector(int n, Isr handler) {
    n &= 0xFF;
    const int id = handler_id(handler);
    const std::uint32_t addr = static_cast<std::uint32_t>(n) * 4;
    memory_.write16(addr, static_cast<std::uint16_t>(kHandlerBase + 4 * id));
    memory_.write16(addr + 2, kHandlerSegment);
    // During construction bios_ is null or the snapshot still zero, so vectors set at power-on are
    // not logged.
    if (bios_ && power_on_vectors_[n] != 0) {
        const bool restored = memory_.read32(addr) == power_on_vectors_[n];
        log_.log(now(), "vector %02x %s", n, restored ? "restored" : "set");
    }
}

ExitReport Machine::exit_report() {
    ExitReport r;
    // Raw entries are compared, so a vector that was replaced and later put back is not listed.
    for (int n = 0; n < 256; ++n)
        if (memory_.read32(static_cast<std::uint32_t>(n) * 4) != power_on_vectors_[n])
            r.vectors_replaced.push_back(n);
    r.speaker_sounding = audio_->speaker_sounding();
    r.dma_running = audio_->dma_running();
    r.pit0_divisor = pit_->divisor0();
    return r;
}

void Machine::log_exit_report(const ExitReport& r) {
    for (int n : r.vectors_replaced) log_.log(now(), "report vector %02x not restored", n);
    if (r.speaker_sounding) log_.log(now(), "report speaker sounding");
    if (r.dma_running) log_.log(now(), "report dma running");
    log_.log(now(), "report pit0 divisor %u", r.pit0_divisor);
}

}  // namespace pc
