#include "host/core/options.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "host/core/option_help.h"
#include "host/core/quoted.h"
#include "host/core/run_limits.h"

namespace pc::host {

namespace {

template <typename T>
bool parse_number(std::string_view s, T& out, int base = 10) {
    if (base == 16 && (s.starts_with("0x") || s.starts_with("0X"))) s.remove_prefix(2);
    if (s.empty()) return false;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, base);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parse_real(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size();
}

// The options and whether each takes a value come from their descriptions.
const OptionHelp* find_option(std::string_view name) {
    for (const OptionHelp& o : option_help())
        if (o.name == name) return &o;
    return nullptr;
}

// Applies one option; returns an error message or "".
std::string apply(Options& o, std::string_view name, const std::string& v, bool& display_chosen) {
    const std::string opt(name);
    if (name == "--window") {
        o.fullscreen = false;
        display_chosen = true;
    } else if (name == "--fullscreen") {
        o.fullscreen = true;
        display_chosen = true;
    } else if (name == "--scale") {
        if (!parse_number(v, o.scale) || o.scale < 1 || o.scale > 8)
            return opt + ": expected a whole number 1-8, got " + quoted(v);
        display_chosen = true;
    } else if (name == "--headless") {
        o.headless = true;
    } else if (name == "--keys") {
        KeyScriptResult r = parse_key_script(v);
        if (!r.ok()) return opt + ": " + r.error;
        o.keys = std::move(r.script);
    } else if (name == "--screenshot") {
        const std::size_t colon = v.find(':');
        std::int64_t ms = -1;
        if (colon == std::string::npos || !parse_number(std::string_view(v).substr(0, colon), ms) ||
            ms < 0 || ms > kLongestRunMs || colon + 1 == v.size())
            return opt + ": expected MS:FILE.png (virtual milliseconds and a file), got " +
                   quoted(v);
        o.screenshots.push_back({ms * kMillisecond, v.substr(colon + 1)});
    } else if (name == "--log") {
        if (v.empty()) return opt + ": expected a file name";
        o.log_path = v;
    } else if (name == "--seed") {
        std::int64_t s = -1;
        if (!parse_number(v, s) || s < 0)
            return opt + ": expected seconds since 1970 (a whole number), got " + quoted(v);
        o.seed = s;
    } else if (name == "--max-ms") {
        std::int64_t ms = 0;
        if (!parse_number(v, ms) || ms < 1 || ms > kLongestRunMs)
            return opt + ": expected a positive whole number of milliseconds, got " + quoted(v);
        o.max_ms = ms;
    } else if (name == "--checkpoints") {
        std::int64_t ms = 0;
        if (!parse_number(v, ms) || ms < 1 || ms > kLongestRunMs)
            return opt + ": expected a positive whole number of milliseconds, got " + quoted(v);
        o.checkpoint_ms = ms;
    } else if (name == "--strict") {
        o.strict = true;
    } else if (name == "--sb") {
        if (v != "none") return opt + ": the only value is \"none\" (no Sound Blaster card)";
        o.sb_present = false;
    } else if (name == "--sb-port") {
        unsigned port = 0;
        if (!parse_number(v, port, 16) || port < 0x210 || port > 0x280 || port % 0x10)
            return opt + ": expected a hexadecimal port 210-280 in steps of 10, got " + quoted(v);
        o.sb_port = static_cast<std::uint16_t>(port);
    } else if (name == "--sb-irq") {
        int irq = 0;
        constexpr int kLines[] = {2, 3, 5, 7, 10, 11, 12, 15};  // the card's jumper settings
        if (!parse_number(v, irq) ||
            std::find(std::begin(kLines), std::end(kLines), irq) == std::end(kLines))
            return opt + ": expected an interrupt line 2, 3, 5, 7, 10, 11, 12 or 15, got " +
                   quoted(v);
        o.sb_irq = irq;
    } else if (name == "--lpt1" || name == "--lpt2") {
        unsigned port = 0;
        if (!parse_number(v, port, 16) || port > 0xFFFF)
            return opt + ": expected a hexadecimal port address (0 = none), got " + quoted(v);
        (name == "--lpt1" ? o.lpt1 : o.lpt2) = static_cast<std::uint16_t>(port);
    } else if (name == "--mute") {
        o.mute = true;
    } else if (name == "--volume") {
        double vol = -1;
        if (!parse_real(v, vol) || !(vol >= 0.0 && vol <= 2.0))
            return opt + ": expected a number 0-2, got " + quoted(v);
        o.volume = vol;
    } else if (name == "--audio-out") {
        if (v.empty()) return opt + ": expected a file name";
        o.audio_out = v;
    } else if (name == "--autoplay") {
        o.autoplay = true;
    }
    return {};
}

}  // namespace

ParsedOptions parse_options(std::span<const std::string> args) {
    ParsedOptions r;
    Options& o = r.options;
    bool display_chosen = false;  // an option of the window front end
    auto fail = [&](std::string why) {
        r.action = ParsedOptions::Action::kError;
        r.error = std::move(why);
        r.options = {};
        return r;
    };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string_view name = arg;
        std::string value;
        bool inline_value = false;
        if (const std::size_t eq = arg.find('=');
            arg.starts_with("--") && eq != std::string::npos) {
            name = std::string_view(arg).substr(0, eq);
            value = arg.substr(eq + 1);
            inline_value = true;
        }
        const OptionHelp* info = find_option(name);
        if (!info) {
            if (arg.starts_with("-")) return fail("unknown option " + quoted(name));
            return fail("unexpected argument " + quoted(arg) + " (the program takes no arguments)");
        }
        if (info->name == "--help") {
            r.action = ParsedOptions::Action::kHelp;
            return r;
        }
        const bool takes_value = !info->argument.empty();
        if (takes_value && !inline_value) {
            if (i + 1 == args.size()) return fail(std::string(name) + ": missing value");
            value = args[++i];
        } else if (!takes_value && inline_value) {
            return fail(std::string(name) + " takes no value");
        }
        if (std::string why = apply(o, name, value, display_chosen); !why.empty()) return fail(why);
    }

    if (o.headless && display_chosen)
        return fail("--window, --fullscreen and --scale are not used with --headless");
    if (!o.headless && !o.audio_out.empty())
        return fail("--audio-out records the sound of a --headless run");
    return r;
}

std::string usage(const std::string& program) {
    return help_text(program);
}

}  // namespace pc::host
