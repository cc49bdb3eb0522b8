// The emulated PC: one virtual clock, the devices, the interrupt vector table and the CPU's
// interrupt flag. There is no CPU emulation: program code is C++ that reaches the machine
// through the calls of platform/pc.h, and those calls are where virtual time passes and
// where interrupts are delivered (each port access costs about a microsecond; idle()
// jumps to the next event). Interrupt handlers are C++ functions stored in the vector
// table at 0000:0000 under addresses that the machine hands out.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/event_log.h"
#include "platform/far_pointer.h"
#include "platform/machine_config.h"
#include "platform/memory.h"
#include "platform/pic8259.h"
#include "platform/port_bus.h"
#include "platform/scheduler.h"
#include "platform/vga.h"

namespace pc {

class Pit8253;
class KeyboardController;
class SystemPortB;
class AudioDevices;
class Bios;
class Dos;
class Runtime;

using Isr = void (*)();

// The program has stopped: the power went off (time limit, window closed).
struct PowerOff {
    int status;
};

// What a front end does as virtual time passes.
class HostHooks {
  public:
    // The answer to pace(): how far virtual time may go on.
    struct Pacing {
        // Without input: virtual time runs freely up to `until` (at least the `next` that
        // was asked about) before pace() is called again. With input: `until` lies
        // between `now` and `next`; the machine moves there, calls input(until), and
        // asks again before going further.
        Time until = kNever;
        bool input = false;
    };

    virtual ~HostHooks() = default;
    // At the start of every vertical retrace (about 60 times a second).
    virtual void frame(Time) {}
    // Before virtual time moves from `now` towards `next` (the next event, or the end of
    // a spend or an idle jump), whenever `next` lies beyond the `until` of the previous
    // answer. A front end paced to a clock of its own waits here, and stops virtual
    // time where input of its own arrived. The default never waits and is never asked
    // again.
    virtual Pacing pace(Time /*now*/, Time /*next*/) { return {}; }
    // The host's input at the time that pace() stopped at (key presses and releases).
    virtual void input(Time) {}
};

// What the program left behind when it ended.
struct ExitReport {
    std::vector<int> vectors_replaced;
    bool speaker_sounding = false;
    bool dma_running = false;
    std::uint32_t pit0_divisor = 65536;
    bool has_errors() const { return !vectors_replaced.empty() || speaker_sounding || dma_running; }
};

class Machine {
  public:
    static constexpr Time kPortCost = 1 * kMicrosecond;
    static constexpr Time kCallCost = 1 * kMicrosecond;

    explicit Machine(const MachineConfig& config);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    const MachineConfig& config() const { return config_; }
    Scheduler& scheduler() { return scheduler_; }
    Pic8259Pair& pic() { return pic_; }
    Memory& memory() { return memory_; }
    FarHeap& heap() { return heap_; }
    EventLog& log() { return log_; }
    Vga& vga() { return *vga_; }
    Pit8253& pit() { return *pit_; }
    KeyboardController& keyboard() { return *keyboard_; }
    AudioDevices& audio() { return *audio_; }
    SystemPortB& port_b() { return *port_b_; }
    Bios& bios() { return *bios_; }
    Dos& dos() { return *dos_; }
    Runtime& runtime() { return *runtime_; }
    Time now() const { return scheduler_.now(); }

    // --- the CPU's side of the bus ---
    // The two ports that every timer tick of a program touches, the display's input
    // status and the interrupt controllers' command and mask ports, are wired to their
    // devices directly; the bus decodes the rest.
    std::uint8_t in(std::uint16_t port) {
        spend(kPortCost);
        if ((port & kPortMask) == kInputStatus1) {
            if (depth_ == 0) return read_status_polled();
            return vga_->input_status_1();
        }
        if (depth_ == 0) same_status_reads_ = 0;
        return bus_.in(port);
    }
    void out(std::uint16_t port, std::uint8_t value) {
        spend(kPortCost);
        if (depth_ == 0) same_status_reads_ = 0;
        if ((port & kPicPortsMask) == kPicPorts) {
            pic_.write(port, value);
            return;
        }
        bus_.out(port, value);
    }
    std::uint8_t read8(std::uint32_t linear) { return memory_.read8(linear); }
    void write8(std::uint32_t linear, std::uint8_t v) { memory_.write8(linear, v); }

    // --- interrupts ---
    void disable() { if_ = false; }
    void enable();
    bool interrupts_enabled() const { return if_; }
    int interrupt_depth() const { return depth_; }
    Isr get_vector(int n);
    void set_vector(int n, Isr handler);
    FarPtr vector_address(int n);  // the far pointer stored in the table
    // Calls a handler as an interrupt does (flags saved, interrupts off, flags restored).
    void call_isr(Isr handler);

    // --- time ---
    // Lets `dt` of virtual time pass, running events and delivering interrupts.
    void spend(Time dt) {
        const Time target = now() + dt;
        // Most port accesses fall between events with no interrupt to take and no host to
        // ask: time just moves on, as run_until would move it.
        if (target < scheduler_.next_event() && !(if_ && pic_.interrupt_pending()) &&
            (!host_ || target <= paced_until_)) {
            scheduler_.set_now(target);
            return;
        }
        spend_slowly(target);
    }
    // Jumps to the next event (the CPU halts until something happens).
    void idle();
    void set_power_off_time(Time t);
    void set_host(HostHooks* host) {
        host_ = host;
        paced_until_ = now();
    }

    ExitReport exit_report();
    void log_exit_report(const ExitReport& r);

  private:
    static void on_frame(void* self, Time when);
    static void on_power_off(void* self, Time when);
    // Runs events up to `target`. With `wake_on_input` it returns early, right after the
    // host's input was handed in (as a halted CPU wakes for the keyboard's interrupt).
    void run_until(Time target, bool wake_on_input = false);
    void deliver_interrupts() {
        while (if_ && pic_.interrupt_pending()) dispatch(pic_.acknowledge());
    }
    void spend_slowly(Time target);
    std::uint8_t read_status_polled();
    static constexpr std::uint16_t kPortMask = PortBus::kPorts - 1;
    static constexpr std::uint16_t kInputStatus1 = 0x3DA;
    // 0x20/0x21 and 0xA0/0xA1 (ten address lines decoded).
    static constexpr std::uint16_t kPicPortsMask = kPortMask & ~0x81;
    static constexpr std::uint16_t kPicPorts = 0x20;
    int handler_id(Isr handler);
    void dispatch(std::uint8_t vector);

    MachineConfig config_;
    Scheduler scheduler_;
    Pic8259Pair pic_;
    PicInterruptLine irq_{pic_};
    Memory memory_;
    FarHeap heap_;
    EventLog log_;
    PortBus bus_;
    std::unique_ptr<Vga> vga_;
    std::unique_ptr<Pit8253> pit_;
    std::unique_ptr<KeyboardController> keyboard_;
    std::unique_ptr<AudioDevices> audio_;
    std::unique_ptr<SystemPortB> port_b_;
    std::unique_ptr<IoDevice> keyboard_port_;
    std::unique_ptr<Bios> bios_;
    std::unique_ptr<Dos> dos_;
    std::unique_ptr<Runtime> runtime_;
    std::vector<Isr> handlers_;
    std::uint32_t last_vector_entry_ = 0;  // the entry 0000:0000 names no handler
    Isr last_vector_handler_ = nullptr;
    std::uint32_t power_on_vectors_[256] = {};
    HostHooks* host_ = nullptr;
    Time paced_until_ = 0;  // virtual time may run up to here before the host is asked
    int frame_slot_;
    int power_slot_;
    std::int64_t frame_ = 0;
    bool if_ = true;
    int depth_ = 0;
    // Consecutive foreground reads of the input status register that saw the same
    // retrace bit: from the third on, the program is polling.
    int same_status_reads_ = 0;
    std::uint8_t last_status_ = 0;
};

namespace detail {
extern Machine* g_machine;  // set by MachineScope only
[[noreturn]] void no_machine();
}  // namespace detail

// The one handle through which program code reaches its machine.
inline Machine& machine() {
    if (!detail::g_machine) [[unlikely]]
        detail::no_machine();
    return *detail::g_machine;
}
inline bool has_machine() {
    return detail::g_machine != nullptr;
}

// Makes `m` the machine of program code for the scope's lifetime.
class MachineScope {
  public:
    explicit MachineScope(Machine& m);
    ~MachineScope();
    MachineScope(const MachineScope&) = delete;
    MachineScope& operator=(const MachineScope&) = delete;

  private:
    Machine* previous_;
};

}  // namespace pc
