/*
 * Accepts a driver at once unless it is one of the off-screen names, which must also match an
 * entry of the requested list, compared without case or surrounding spaces.
 */
#include "host/window/video_driver_choice.h"

#include <algorithm>
#include <cctype>

namespace pc::host {

namespace {

bool same_name(std::string_view a, std::string_view b) {
    // Sizes are compared first, because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

bool is_off_screen_video_driver(std::string_view driver) {
    for (std::string_view name : {"offscreen", "dummy", "evdev"})
        if (same_name(driver, name)) return true;
    return false;
}

bool video_driver_acceptable(std::string_view driver, const char* requested) {
    if (!is_off_screen_video_driver(driver)) return true;
    if (!requested) return false;
    std::string_view list = requested;
    while (!list.empty()) {
        const auto comma = list.find(',');
        // For "x11, dummy" the first pass compares "x11", the second "dummy"; on the last entry
        // comma is npos and substr takes the rest.
        if (same_name(trimmed(list.substr(0, comma)), driver)) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

}  // namespace pc::host
