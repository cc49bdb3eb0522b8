/*
 * Turns the text of a key script into key events stamped with virtual times. parse_key_script
 * walks the steps from left to right with a running time t; the keys of a step are read by
 * parse_combination, which looks up each name with key_by_name. Events are appended at the current
 * t, which never goes back, so the list comes out in time order without sorting. The first bad
 * step ends the parse with an error and an empty script, so a caller never gets half a timeline.
 */
#include "host/core/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "host/core/quoted.h"
#include "host/core/run_limits.h"

namespace pc::host {

namespace {

struct NamedKey {
    std::string_view name;
    ScanKey key;
};

// Names here must be in lower case, since key_by_name lowers the text it is given before
// comparing.
constexpr std::array<NamedKey, 28> kNamedKeys{{
    {"enter", {0x1C, false}},     {"return", {0x1C, false}},   {"esc", {0x01, false}},
    {"escape", {0x01, false}},    {"space", {0x39, false}},    {"tab", {0x0F, false}},
    {"backspace", {0x0E, false}}, {"capslock", {0x3A, false}}, {"shift", {0x2A, false}},
    {"ctrl", {0x1D, false}},      {"alt", {0x38, false}},      {"up", {0x48, true}},
    {"left", {0x4B, true}},       {"right", {0x4D, true}},     {"down", {0x50, true}},
    {"f1", {0x3B, false}},        {"f2", {0x3C, false}},       {"f3", {0x3D, false}},
    {"f4", {0x3E, false}},        {"f5", {0x3F, false}},       {"f6", {0x40, false}},
    {"f7", {0x41, false}},        {"f8", {0x42, false}},       {"f9", {0x43, false}},
    {"f10", {0x44, false}},       {"f11", {0x57, false}},      {"f12", {0x58, false}},
}};

// Set-1 make codes of the letters a-z, in alphabetical order.
constexpr std::array<std::uint8_t, 26> kLetterScan{
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Matches the Shift, Ctrl and Alt codes of kNamedKeys; the same codes with the 0xE0 prefix do not
// count.
bool is_modifier(ScanKey k) {
    return !k.extended && (k.scan == 0x2A || k.scan == 0x1D || k.scan == 0x38);
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// "Shift+Alt+s" -> the keys in pressing order, or an error message.
std::string parse_combination(std::string_view text, std::vector<ScanKey>& keys) {
    // The caller passes the same vector for every step, so the keys of the step before must go
    // first.
    keys.clear();
    std::size_t start = 0;
    for (;;) {
        const std::size_t plus = text.find('+', start);
        const std::string_view part = text.substr(
            start, plus == std::string_view::npos ? std::string_view::npos : plus - start);
        // A trailing plus, as in "Alt+", leaves start equal to the text's size; substr accepts
        // that and gives an empty part, which is refused here.
        if (part.empty()) return "empty key name in " + quoted(text);
        const auto key = key_by_name(part);
        if (!key) {
            if (part.size() == 1 && std::isupper(static_cast<unsigned char>(part[0])))
                return "unknown key " + quoted(part) + " (write Shift+" +
                       static_cast<char>(std::tolower(static_cast<unsigned char>(part[0]))) +
                       " for a capital letter)";
            return "unknown key " + quoted(part);
        }
        keys.push_back(*key);
        if (plus == std::string_view::npos) break;
        // Reached only when another key follows, so the last key may be of any kind: "Shift" alone
        // and "Shift+Alt" pass, "a+b" is refused at "a".
        if (!is_modifier(*key))
            return quoted(part) + " is not a modifier (Shift, Ctrl, Alt) in " + quoted(text);
        start = plus + 1;
    }
    return {};
}

std::string past_the_longest_run() {
    return "the script would run past " + std::to_string(kLongestRunMs) + " ms";
}

}  // namespace

std::optional<ScanKey> key_by_name(std::string_view name) {
    // Single characters are matched before any lowering, so "A" is not found and parse_combination
    // can suggest Shift+a.
    if (name.size() == 1) {
        const char c = name[0];
        // For example 's' is index 18, which gives 0x1F.
        if (c >= 'a' && c <= 'z') return ScanKey{kLetterScan[c - 'a'], false};
        if (c >= '1' && c <= '9')
            return ScanKey{static_cast<std::uint8_t>(0x02 + (c - '1')), false};
        if (c == '0') return ScanKey{0x0B, false};
        return std::nullopt;
    }
    const std::string l = lower(name);
    for (const NamedKey& k : kNamedKeys)
        if (k.name == l) return k.key;
    return std::nullopt;
}

KeyScriptResult parse_key_script(std::string_view text) {
    KeyScriptResult result;
    KeyScript& s = result.script;
    Time t = 0;
    int step_number = 0;
    std::vector<ScanKey> keys;
    // Keys held by down: steps, to catch an up: of a key that is not down.
    std::vector<ScanKey> held;
    // Keeps each key at most once, so a single up: ends the hold even after two down: steps for
    // the same key.
    auto hold = [&](ScanKey k) {
        if (std::find(held.begin(), held.end(), k) == held.end()) held.push_back(k);
    };

    std::size_t pos = 0;
    while (pos < text.size()) {
        if (std::isspace(static_cast<unsigned char>(text[pos]))) {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        const std::string_view step = text.substr(pos, end - pos);
        pos = end;
        ++step_number;
        // Drops the events gathered so far and returns a copy of the result, to be handed straight
        // back by the caller.
        auto fail = [&](const std::string& why) {
            result.error =
                "bad step " + std::to_string(step_number) + " " + quoted(step) + ": " + why;
            result.script = {};
            return result;
        };

        // A step without a colon is a key press: the verb stays empty and the whole step is the
        // argument. ":a" has an empty verb too and is told apart further down by its colon.
        const std::size_t colon = step.find(':');
        const std::string verb =
            colon == std::string_view::npos ? "" : lower(step.substr(0, colon));
        const std::string_view arg =
            colon == std::string_view::npos ? step : step.substr(colon + 1);

        if (verb == "wait") {
            long long ms = -1;
            // When the number does not fit, from_chars still moves p past all its digits but
            // leaves ms at -1, so too_long has to be tested beside ms.
            const auto [p, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), ms);
            const bool whole = p == arg.data() + arg.size() && !arg.empty() &&
                               (ec == std::errc() || ec == std::errc::result_out_of_range);
            // A wait too long for 64 bits is past the longest run too.
            const bool too_long = ec == std::errc::result_out_of_range && !arg.starts_with('-');
            if (!whole || (ms < 0 && !too_long))
                return fail("wait needs a whole number of milliseconds");
            // Comparing ms with the limit first bounds the product that follows, and subtracting t
            // from the limit avoids a sum that could overflow.
            if (too_long || ms > kLongestRunMs || ms * kMillisecond > kLongestRun - t)
                return fail(past_the_longest_run());
            t += ms * kMillisecond;
        } else if (verb == "down" || verb == "up" || verb.empty()) {
            if (colon != std::string_view::npos && verb.empty()) return fail("unknown step");
            if (const std::string why = parse_combination(arg, keys); !why.empty())
                return fail(why);
            if (verb == "down") {
                for (ScanKey k : keys) {
                    s.events.push_back({t, k, true});
                    hold(k);
                }
            } else if (verb == "up") {
                // Releases run backwards through the combination: up:Shift+Alt+s lets go of s,
                // then Alt, then Shift. Each key must be held at that moment.
                for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
                    const auto it = std::find(held.begin(), held.end(), *k);
                    if (it == held.end()) return fail("the key is not held down");
                    held.erase(it);
                    s.events.push_back({t, *k, false});
                }
            } else {
                if (KeyScript::kHold > kLongestRun - t) return fail(past_the_longest_run());
                // "Shift+a" at time 0 gives 0x2A and 0x1E down at 0, then 0x1E and 0x2A up at 60
                // ms.
                for (ScanKey k : keys) s.events.push_back({t, k, true});
                t += KeyScript::kHold;
                for (auto k = keys.rbegin(); k != keys.rend(); ++k) {
                    s.events.push_back({t, *k, false});
                    // The tap has released the key even if an earlier down: was holding it, so a
                    // later up: of that key is refused.
                    const auto it = std::find(held.begin(), held.end(), *k);
                    if (it != held.end()) held.erase(it);
                }
            }
        } else {
            return fail("unknown step (wait:MS, down:KEY, up:KEY or a key name)");
        }
    }
    // Trailing waits count: "a wait:100" ends at 160 ms. Keys still held here get no release
    // event.
    s.end = t;
    return result;
}

}  // namespace pc::host
