/*
 * Turns the command line into an Options value, a request for help or an error message, guided by
 * the option table. parse_options finds the row of each argument, takes the value from behind the
 * `=` or from the next argument, and lets apply read it by the row's kind; set_field then stores
 * the result through the row's member pointer. Which options were given is noted by their place in
 * the table. The rules between options are tested after the last argument, so they hold in any
 * order. The first error ends the parse and empties the options.
 */
#include "host/core/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "host/core/option_help.h"
#include "host/core/quoted.h"

namespace pc::host {

namespace {

// What reading a number found.
enum class Number { kGood, kNotANumber, kOutOfRange };

// A whole number written in `base`, all of `s` (hexadecimal ones without a sign, 0x may go
// first), within low-high. A number too large for 64 bits is out of range too.
Number whole_number(std::string_view s, int base, std::int64_t low, std::int64_t high,
                    std::int64_t& out) {
    if (base == 16 && (s.starts_with("0x") || s.starts_with("0X"))) s.remove_prefix(2);
    // Also catches a bare "0x", of which nothing is left.
    if (s.empty()) return Number::kNotANumber;
    const char* const end = s.data() + s.size();
    bool in_range = true;
    if (base == 16) {
        std::uint64_t u = 0;
        const auto [p, ec] = std::from_chars(s.data(), end, u, base);
        if (p != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
            return Number::kNotANumber;
        // Compared as unsigned, before the cast, so that a number above the signed range cannot
        // turn negative. This needs a high that is not negative itself.
        in_range = ec == std::errc() && u <= static_cast<std::uint64_t>(high);
        out = in_range ? static_cast<std::int64_t>(u) : 0;
    } else {
        const auto [p, ec] = std::from_chars(s.data(), end, out, base);
        // from_chars reads past all the digits even when the number is too large, so `p != end`
        // still finds stray characters: "5x" is no number, while twenty nines are one out of
        // range.
        if (p != end || (ec != std::errc() && ec != std::errc::result_out_of_range))
            return Number::kNotANumber;
        // On overflow `out` keeps its old value, which might lie within low and high, so the flag
        // has to be carried along.
        in_range = ec == std::errc();
    }
    return in_range && out >= low && out <= high ? Number::kGood : Number::kOutOfRange;
}

// A number as strtod reads it (leading spaces, exponents), all of `s`, finite.
bool real_number(const std::string& s, double& out) {
    // strtod reads nothing from an empty string and leaves `end` at its start, which is also its
    // end; the test below would take that for 0.
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    // Refuses trailing characters, and "inf", "nan" and numbers too large for a double, such as
    // 1e999.
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// Sets the option's field to `value`; the table has checked that the field holds what the
// option's kind gives.
template <typename T>
void set_field(Options& options, const OptionField& field, T value) {
    std::visit(
        [&](auto member) {
            // The lambda is compiled for every type of member with this T, so the pairs that do
            // not belong together must compile as well; they store nothing. A new integer type
            // among the members needs a branch here.
            if constexpr (!std::is_same_v<decltype(member), std::monostate>) {
                using Field = std::remove_cvref_t<decltype(options.*member)>;
                if constexpr (std::is_same_v<Field, T>)
                    options.*member = std::move(value);
                else if constexpr (std::is_same_v<T, std::int64_t> &&
                                   (std::is_same_v<Field, int> ||
                                    std::is_same_v<Field, std::uint16_t>))
                    options.*member = static_cast<Field>(value);
                else if constexpr (std::is_same_v<T, std::int64_t> &&
                                   std::is_same_v<Field, std::optional<std::int64_t>>)
                    options.*member = value;
                else if constexpr (std::is_same_v<T, std::int64_t> && std::is_enum_v<Field>)
                    options.*member = static_cast<Field>(value);
            }
        },
        field);
}

std::string expected(const OptionHelp& row, const std::string& value) {
    return std::string(row.name) + ": expected " + option_expected(row) + ", got " + quoted(value);
}

// For a value that can be read but is not allowed, where expected() is for one that cannot be
// read. Choices and words are shown as a list, other kinds as a range.
std::string out_of_range(const OptionHelp& row, std::string_view value) {
    const std::string range = with_plain_spaces(range_text(row, HelpLanguage::kEnglish));
    if (row.kind == OptionKind::kChoice || row.kind == OptionKind::kWords)
        return std::string(row.name) + ": " + quoted(value) + " is not one of " + range;
    return std::string(row.name) + ": " + quoted(value) + " is out of range (" + range + ")";
}

// Reads the value of a value option into its field; returns an error message or "".
std::string apply(const OptionHelp& row, Options& o, const std::string& v) {
    std::int64_t n = 0;
    switch (row.kind) {
        case OptionKind::kWord:
            if (v != row.argument)
                return std::string(row.name) + ": the only value is " + quoted(row.argument) +
                       " (" + plain_text(option_summary(row)) + ")";
            set_field(o, row.field, row.sets);
            return {};
        case OptionKind::kWhole:
        case OptionKind::kHex:
            switch (whole_number(v, row.kind == OptionKind::kHex ? 16 : 10, row.low, row.high, n)) {
                case Number::kNotANumber:
                    return expected(row, v);
                case Number::kOutOfRange:
                    return out_of_range(row, v);
                case Number::kGood:
                    break;
            }
            // Steps count from low: for `--sb-port` 245 is 0x35 above 0x210, which leaves 5, so it
            // is refused.
            if ((n - row.low) % row.step != 0) return out_of_range(row, v);
            set_field(o, row.field, n);
            return {};
        case OptionKind::kChoice: {
            // Read with the widest limits, so that only a number too large for 64 bits is out of
            // range here and the list decides the rest.
            const Number read = whole_number(v, 10, std::numeric_limits<std::int64_t>::min(),
                                             std::numeric_limits<std::int64_t>::max(), n);
            if (read == Number::kNotANumber) return expected(row, v);
            bool listed = false;
            for (const std::int64_t c : row.choices) listed = listed || c == n;
            if (read == Number::kOutOfRange || !listed) return out_of_range(row, v);
            set_field(o, row.field, n);
            return {};
        }
        case OptionKind::kWords:
            for (std::size_t i = 0; i < row.words.size(); ++i)
                if (v == row.words[i]) {
                    // The place goes in as a 64-bit number because that is the type set_field
                    // turns into an enumeration.
                    set_field(o, row.field, static_cast<std::int64_t>(i));
                    return {};
                }
            return out_of_range(row, v);
        case OptionKind::kReal: {
            double x = 0;
            if (!real_number(v, x)) return expected(row, v);
            if (!(x >= static_cast<double>(row.low) && x <= static_cast<double>(row.high)))
                return out_of_range(row, v);
            set_field(o, row.field, x);
            return {};
        }
        case OptionKind::kText:
            // Reached by `--log=` or by an empty argument after the name.
            if (v.empty()) return std::string(row.name) + ": expected " + option_expected(row);
            set_field(o, row.field, v);
            return {};
        case OptionKind::kKeyScript: {
            KeyScriptResult r = parse_key_script(v);
            if (!r.ok()) return std::string(row.name) + ": " + r.error;
            set_field(o, row.field, std::move(r.script));
            return {};
        }
        case OptionKind::kTimedFile: {
            const std::size_t colon = v.find(':');
            // The first colon divides the value, so the file name may hold more of them. "100:"
            // has no file and is refused here; ":shot.png" has an empty time, which whole_number
            // refuses.
            if (colon == std::string::npos || colon + 1 == v.size()) return expected(row, v);
            const std::string_view ms = std::string_view(v).substr(0, colon);
            switch (whole_number(ms, 10, row.low, row.high, n)) {
                case Number::kNotANumber:
                    return expected(row, v);
                case Number::kOutOfRange:
                    return out_of_range(row, ms);
                case Number::kGood:
                    break;
            }
            (o.*std::get<std::vector<ScreenshotRequest> Options::*>(row.field))
                .push_back({n * kMillisecond, v.substr(colon + 1)});
            return {};
        }
        case OptionKind::kFlag:
        case OptionKind::kHelp:
            break;
    }
    return {};
}

}  // namespace

ParsedOptions parse_options(std::span<const std::string> args) {
    ParsedOptions r;
    Options& o = r.options;
    const std::span<const OptionHelp> table = option_help();
    // The value each option was given first, or "" for a flag; nothing for one not given.
    std::vector<std::optional<std::string>> given(table.size());
    // Clears the options, so that a caller never sees them half filled in beside an error.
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
        // Only the first `=` divides, so `--log=a=b` names the file "a=b".
        if (const std::size_t eq = arg.find('=');
            arg.starts_with("--") && eq != std::string::npos) {
            name = std::string_view(arg).substr(0, eq);
            value = arg.substr(eq + 1);
            inline_value = true;
        }
        const OptionHelp* row = find_option(name);
        if (!row) {
            if (arg.starts_with("-")) return fail("unknown option " + quoted(name));
            return fail("unexpected argument " + quoted(arg) + " (the program takes no arguments)");
        }
        if (!takes_value(*row)) {
            if (inline_value) return fail(std::string(name) + " takes no value");
        } else if (!inline_value) {
            if (i + 1 == args.size()) return fail(std::string(name) + ": missing value");
            // The next argument is taken whatever it looks like: `--log --window` logs to a file
            // called "--window". Moving `i` on keeps it from being read as an option.
            value = args[++i];
        }
        // Ends the parse at once: later arguments are not read and the rules between options are
        // not tested, but an error before `--help` still wins.
        if (row->kind == OptionKind::kHelp) {
            r.action = ParsedOptions::Action::kHelp;
            return r;
        }
        std::optional<std::string>& first = given[static_cast<std::size_t>(row - table.data())];
        // A second value is refused even when it equals the first; a flag may be repeated.
        if (first && takes_value(*row) && !row->repeatable)
            return fail(std::string(name) + " is given twice (" + quoted(*first) + " and " +
                        quoted(value) + "); it takes one value");
        if (!first) first = value;
        if (row->kind == OptionKind::kFlag) {
            set_field(o, row->field, row->sets);
        } else if (std::string why = apply(*row, o, value); !why.empty()) {
            return fail(why);
        }
    }

    auto is_given = [&](std::string_view name) {
        return given[static_cast<std::size_t>(find_option(name) - table.data())].has_value();
    };
    // Goes by the order of the table, so with several conflicts the same one is reported however
    // the arguments were ordered.
    for (std::size_t k = 0; k < table.size(); ++k) {
        if (!given[k]) continue;
        for (const std::string_view other : table[k].excludes)
            if (is_given(other))
                return fail(std::string(other) + " is not used with " + option_synopsis(table[k]));
    }
    for (std::size_t k = 0; k < table.size(); ++k)
        if (given[k] && !table[k].needs.empty() && !is_given(table[k].needs))
            return fail(std::string(table[k].name) + " is used only with " +
                        std::string(table[k].needs));
    return r;
}

std::string usage(const std::string& program) {
    return help_text(program);
}

}  // namespace pc::host
