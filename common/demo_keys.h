// The demo players' hand on the emulated keyboard: keys held down and let go through the
// keyboard controller, as a child's fingers do, and whether the program has put its own
// keyboard handler in place yet (a key pressed before then only fills the BIOS buffer).
#pragma once

#include <bitset>
#include <cstdint>

namespace pc {
class Machine;
}

namespace autoplay {

// A key by its set-1 scan code; a grey key sends 0xE0 first.
struct Key {
    std::uint8_t scan = 0;
    bool grey = false;
};

class Hand {
  public:
    Hand() = default;
    // A hand on the keyboard of `machine`, holding nothing; it notes where interrupt 9
    // points now, before the program installs its handler.
    explicit Hand(pc::Machine& machine);

    bool on(const pc::Machine& machine) const { return machine_ == &machine; }

    // Presses `key` (down) or lets it go; nothing when it already is so.
    void hold(Key key, bool down);
    bool holds(Key key) const { return held_[index(key)]; }
    // Lets `key` go if it is held; true when it was (the second half of a tap).
    bool lift(Key key);

    // True once interrupt 9 points elsewhere than where it did when the hand was put on.
    bool program_reads_keys() const;

  private:
    static std::size_t index(Key key) { return key.scan + (key.grey ? 256u : 0u); }

    pc::Machine* machine_ = nullptr;
    std::uint32_t bios_keyboard_vector_ = 0;
    std::bitset<512> held_;
};

}  // namespace autoplay
