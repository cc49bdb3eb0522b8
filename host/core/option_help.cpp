/*
 * Formats the option and exit status rows as text, from a single option's bounds up to the whole
 * --help page. Placeholders in the row texts are filled by expanded(), which gets the bounds from
 * range_text. Large numbers carry no-break spaces between their digit groups, and append_wrapped
 * breaks lines only at plain spaces, so a number stays on one line. For that reason help_text
 * makes the spaces plain as its very last step; doing it before wrapping would let numbers split.
 */
#include "host/core/option_help.h"

#include <algorithm>

namespace pc::host {

namespace {

using G = OptionGroup;
using K = OptionKind;

constexpr std::size_t kWidth = 79;

// Columns taken by UTF-8 `text`: one per character.
std::size_t columns(std::string_view text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte no-break
    // space takes one column.
    std::size_t n = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}
constexpr std::size_t kTextColumn = 24;

// Appends `text` wrapped to kWidth, each line indented to `column`; the first line goes on
// at the end of `out` when it ends before `column`.
void append_wrapped(std::string& out, std::string_view text, std::size_t column) {
    std::size_t line_start = out.rfind('\n') == std::string::npos ? 0 : out.rfind('\n') + 1;
    std::size_t used = columns(std::string_view(out).substr(line_start));
    // Text that already reaches the column gets a line of its own, so at least one space separates
    // the two parts: 23 used columns leave one space before column 24, while 24 start a new line.
    if (used >= column) {
        out += '\n';
        used = 0;
    }
    out.append(column - used, ' ');
    used = column;
    bool first_word = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Without a further space find gives npos, which min turns into the end of the text; pos
        // then lands past the end and the loop stops.
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        const std::string_view word = text.substr(pos, end - pos);
        pos = end + 1;
        if (word.empty()) continue;
        // The 1 is the space before the word, so a line may fill all 79 columns. The first word of
        // a line is placed even if it is too long, which avoids an empty line before it.
        if (!first_word && used + 1 + columns(word) > kWidth) {
            out += '\n';
            out.append(column, ' ');
            used = column;
            first_word = true;
        }
        if (!first_word) {
            out += ' ';
            ++used;
        }
        out += word;
        used += columns(word);
        first_word = false;
    }
    out += '\n';
}

constexpr std::string_view kNoBreakSpace = "\u00a0";

// `n` in decimal, its digits in groups of three joined by no-break spaces from 10 000 on.
std::string grouped(std::int64_t n) {
    const std::string digits = std::to_string(n);
    const std::size_t sign = n < 0 ? 1 : 0;
    // Numbers of up to four digits stay whole: 1000 is "1000".
    if (digits.size() - sign < 5) return digits;
    std::string out = digits.substr(0, sign);
    for (std::size_t i = sign; i < digits.size(); ++i) {
        out += digits[i];
        // A gap goes in wherever a multiple of three digits is still to come: in 10000 three are
        // left after the second digit, giving "10 000".
        const std::size_t left = digits.size() - 1 - i;
        if (left > 0 && left % 3 == 0) out += kNoBreakSpace;
    }
    return out;
}

std::string hex(std::int64_t n) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    auto u = static_cast<std::uint64_t>(n);
    // The loop runs at least once, so zero gives "0". Digits come lowest first and are put in
    // front: 544 yields 0, 2, 2 and reads "220".
    do {
        out.insert(out.begin(), kDigits[u % 16]);
        u /= 16;
    } while (u != 0);
    return out;
}

// `text` with "{range}" and "{high}" written out for `o`.
std::string expanded(const OptionHelp& o, std::string_view text, HelpLanguage language) {
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t open = text.find('{', pos);
        // An opening brace that is missing or never closed ends the loop, and the rest of the text
        // is copied unchanged below. An unknown key between braces is copied with its braces.
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('}', open);
        if (close == std::string_view::npos) break;
        const std::string_view key = text.substr(open + 1, close - open - 1);
        out += text.substr(pos, open - pos);
        if (key == "range")
            out += range_text(o, language);
        else if (key == "high")
            out += o.kind == K::kHex ? hex(o.high) : grouped(o.high);
        else
            out += text.substr(open, close + 1 - open);
        pos = close + 1;
    }
    out += text.substr(std::min(pos, text.size()));
    return out;
}

}  // namespace

std::string with_plain_spaces(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s.substr(i, kNoBreakSpace.size()) == kNoBreakSpace) {
            out += ' ';
            // Skips the remaining bytes of the no-break space; the loop's own increment accounts
            // for the first.
            i += kNoBreakSpace.size() - 1;
        } else {
            out += s[i];
        }
    }
    return out;
}

const OptionHelp* find_option(std::string_view name) {
    for (const OptionHelp& o : option_help())
        if (o.name == name) return &o;
    return nullptr;
}

// kWord counts as taking a value, although it accepts only one word.
bool takes_value(const OptionHelp& option) {
    return option.kind != K::kFlag && option.kind != K::kHelp;
}

std::string range_text(const OptionHelp& o, HelpLanguage language) {
    const bool polish = language == HelpLanguage::kPolish;
    const std::string_view dash = polish ? "\u2013" : "-";
    switch (o.kind) {
        case K::kWhole:
        case K::kReal:
        case K::kTimedFile:
            return grouped(o.low) + std::string(dash) + grouped(o.high);
        case K::kHex: {
            std::string s = hex(o.low) + std::string(dash) + hex(o.high);
            // The step is written in hexadecimal like the bounds, so a step of 16 reads "10".
            if (o.step > 1) s += (polish ? " co " : " in steps of ") + hex(o.step);
            return s;
        }
        case K::kChoice: {
            std::string s;
            for (std::size_t i = 0; i < o.choices.size(); ++i) {
                // The last item is joined with "or" and earlier ones with commas: 2, 3, 5, 7
                // becomes "2, 3, 5 or 7", and two items get just "or".
                if (i > 0) s += i + 1 == o.choices.size() ? (polish ? " lub " : " or ") : ", ";
                s += grouped(o.choices[i]);
            }
            return s;
        }
        case K::kWords: {
            std::string s;
            for (std::size_t i = 0; i < o.words.size(); ++i) {
                if (i > 0) s += i + 1 == o.words.size() ? (polish ? " lub " : " or ") : ", ";
                s += o.words[i];
            }
            return s;
        }
        case K::kFlag:
        case K::kWord:
        case K::kText:
        case K::kKeyScript:
        case K::kHelp:
            break;
    }
    return {};
}

std::string option_summary(const OptionHelp& option) {
    return expanded(option, option.summary, HelpLanguage::kEnglish);
}

std::string option_details(const OptionHelp& option) {
    return expanded(option, option.details, HelpLanguage::kEnglish);
}

std::string option_polish(const OptionHelp& option) {
    return expanded(option, option.polish, HelpLanguage::kPolish);
}

// This text gets plain spaces at once, while the three functions above keep the no-break ones for
// a caller that still wraps or typesets the text.
std::string option_expected(const OptionHelp& option) {
    return with_plain_spaces(expanded(option, option.expected, HelpLanguage::kEnglish));
}

std::string_view group_title(OptionGroup group) {
    switch (group) {
        case G::kFrontEnd:
            return "Front end";
        case G::kScriptedRuns:
            return "Scripted runs";
        case G::kThePc:
            return "The PC";
        case G::kSound:
            return "Sound";
        case G::kHelp:
            break;
    }
    return "Help";
}

std::string_view group_title_polish(OptionGroup group) {
    switch (group) {
        case G::kFrontEnd:
            return "Obraz";
        case G::kScriptedRuns:
            return "Przebiegi ze skryptu";
        case G::kThePc:
            return "Pecet";
        case G::kSound:
            return "Dźwięk";
        case G::kHelp:
            break;
    }
    return "Pomoc";
}

std::string status_label(int status) {
    return status == kOwnStatus ? "its own" : std::to_string(status);
}

std::string status_label_polish(int status) {
    return status == kOwnStatus ? "własny" : std::to_string(status);
}

std::string option_synopsis(const OptionHelp& option) {
    std::string s(option.name);
    if (!option.argument.empty()) {
        s += ' ';
        s += option.argument;
    }
    return s;
}

std::string plain_text(std::string_view text) {
    std::string s;
    for (const char c : text)
        if (c != '`') s += c;
    return s;
}

std::string help_text(std::string_view program) {
    std::string out = "Usage: " + std::string(program) + " [options]\n";
    bool first = true;
    OptionGroup group = G::kHelp;
    for (const OptionHelp& o : option_help()) {
        // A new group starts whenever the row's group differs from the one before, so rows of one
        // group must stand together or its heading repeats. The first flag covers an opening row
        // whose group equals the initial value.
        if (first || o.group != group) {
            out += '\n';
            // The help group is set off by a blank line only, without a heading.
            if (o.group != G::kHelp) {
                out += group_title(o.group);
                out += ":\n";
            }
            group = o.group;
            first = false;
        }
        out += "  " + option_synopsis(o);
        // Backquotes are removed before wrapping, so they do not count towards the line width.
        append_wrapped(out, plain_text(option_summary(o)), kTextColumn);
    }
    out += "\nExit status:\n";
    for (const ExitStatusHelp& s : exit_status_help()) {
        out += "  " + status_label(s.status);
        append_wrapped(out, plain_text(s.english), 12);
    }
    return with_plain_spaces(out);
}

}  // namespace pc::host
