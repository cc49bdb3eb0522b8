/*
 * Queues the page's key events and plays them into the keyboard controller at each deliver().
 * down(), up() and release_all() only record; deliver() alone changes held_ and deferred_ups_,
 * which decide whether an event is sent, dropped or put off.
 */
#include "host/web/page_keys.h"

#include <algorithm>

#include "platform/keyboard_controller.h"

namespace pc::host {

namespace {

bool contains(const std::vector<ScanKey>& keys, ScanKey k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

}  // namespace

void PageKeys::down(ScanKey key) {
    arrived_.push_back({key, true});
}

void PageKeys::up(ScanKey key) {
    arrived_.push_back({key, false});
}

void PageKeys::release_all() {
    release_all_ = true;
}

void PageKeys::deliver(KeyboardController& keyboard) {
    for (const ScanKey& k : deferred_ups_) {
        keyboard.key_up(k.scan, k.extended);
        std::erase(held_, k);
    }
    deferred_ups_.clear();
    std::vector<ScanKey> pressed_now;
    for (const Arrived& a : arrived_) {
        if (a.down) {
            if (contains(deferred_ups_, a.key)) {
                std::erase(deferred_ups_, a.key);  // down again: it stays down
            } else if (!contains(held_, a.key)) {
                keyboard.key_down(a.key.scan, a.key.extended);
                held_.push_back(a.key);
                pressed_now.push_back(a.key);
            }
        } else if (contains(held_, a.key) && !contains(deferred_ups_, a.key)) {
            // Down, up, down, up of one key within a frame reaches the keyboard as one press now
            // and one release at the next deliver().
            if (contains(pressed_now, a.key)) {
                deferred_ups_.push_back(a.key);
            } else {
                keyboard.key_up(a.key.scan, a.key.extended);
                std::erase(held_, a.key);
            }
        }
    }
    arrived_.clear();
    if (release_all_) {
        release_all_ = false;
        for (auto k = held_.rbegin(); k != held_.rend(); ++k) keyboard.key_up(k->scan, k->extended);
        held_.clear();
        // These keys were still in held_ and have just been released with it; kept, they would get
        // a second release next time.
        deferred_ups_.clear();
    }
}

}  // namespace pc::host
