// Cases of an option screen driven by keys typed ahead: the settings before, the keys, the
// settings after and what the screen returns. `Settings` puts itself in place (put()) and
// reads the program's globals back (static now()).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>

#include "platform/pc.h"

namespace pc::testing {

template <typename Settings>
struct OptionKeys {
    const char* what;
    Settings before;
    std::initializer_list<std::uint8_t> keys;
    Settings after;
    int result;
};

// Every case in turn: its settings put in place, its keys typed (`type`), the screen run;
// the screen must return the case's result, leave the settings as the case says and have
// read every key.
template <typename Settings>
void check_option_keys(std::span<const OptionKeys<Settings>> cases,
                       const std::function<void(std::initializer_list<std::uint8_t>)>& type,
                       const std::function<int()>& screen) {
    for (const OptionKeys<Settings>& c : cases) {
        SCOPED_TRACE(c.what);
        c.before.put();
        type(c.keys);
        EXPECT_EQ(screen(), c.result);
        EXPECT_EQ(Settings::now(), c.after);
        EXPECT_FALSE(pc::bios_key_ready()) << "every key was read";
    }
}

}  // namespace pc::testing
