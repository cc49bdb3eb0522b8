#include "host/window/host_keys.h"

#include <algorithm>

#include "platform/keyboard_controller.h"

namespace pc::host {

void HostKeys::down(ScanKey key) {
    arrived_.push_back({key, true});
}

void HostKeys::up(ScanKey key) {
    arrived_.push_back({key, false});
}

void HostKeys::release_all() {
    for (const Held& h : held_) arrived_.push_back({h.key, false});
}

Time HostKeys::next_release() const {
    Time t = kNever;
    for (const Held& h : held_) t = std::min(t, h.release);
    return t;
}

void HostKeys::release(Held& h, KeyboardController& keyboard) {
    keyboard.key_up(h.key.scan, h.key.extended);
    h.release = kNever;
    h.since = kNever;  // marks the entry as gone
}

void HostKeys::deliver(Time now, KeyboardController& keyboard) {
    for (Held& h : held_)
        if (h.release <= now) release(h, keyboard);
    for (const Arrived& a : arrived_) {
        auto it = std::find_if(held_.begin(), held_.end(),
                               [&](const Held& h) { return h.since != kNever && h.key == a.key; });
        if (a.down) {
            // Pressed again while a quick tap's release was held back: that release
            // comes first.
            if (it != held_.end() && it->release != kNever) release(*it, keyboard);
            keyboard.key_down(a.key.scan, a.key.extended);
            if (it != held_.end() && it->since != kNever)
                it->since = now;
            else
                held_.push_back({a.key, now});
            continue;
        }
        if (it == held_.end()) {
            // Went down before the window had the keyboard: pass the release on.
            keyboard.key_up(a.key.scan, a.key.extended);
            continue;
        }
        if (it->release != kNever) continue;  // already on its way up
        if (now - it->since < kShortestTap)
            it->release = it->since + kShortestTap;
        else
            release(*it, keyboard);
    }
    arrived_.clear();
    std::erase_if(held_, [](const Held& h) { return h.since == kNever; });
}

}  // namespace pc::host
