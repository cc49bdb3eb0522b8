/*
 * Turns the light markup of the descriptions into roff or Markdown. One scanner, walk, splits a
 * text into plain bytes, code spans and no-break spaces and hands each to a callback, so the roff
 * and Markdown writers differ only in their callbacks. The sentence helpers look at the first and
 * last byte of unconverted text, so they must run before roff_text, whose output may begin or end
 * with an escape.
 */
#include "tools/manual/markup.h"

namespace manual {

namespace {

constexpr std::string_view kNoBreakSpace = "\u00a0";

// Calls `plain(c)` for each byte outside `code` marks and `code(span)` for each marked span,
// `space()` for each no-break space.
template <typename Plain, typename Code, typename Space>
void walk(std::string_view text, Plain plain, Code code, Space space) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '`') {
            // A mark without a partner runs to the end of the text: stop becomes the size, and i
            // then passes it and ends the loop.
            const std::size_t end = text.find('`', i + 1);
            const std::size_t stop = end == std::string_view::npos ? text.size() : end;
            code(text.substr(i + 1, stop - i - 1));
            i = stop + 1;
        } else if (text.substr(i, kNoBreakSpace.size()) == kNoBreakSpace) {
            space();
            i += kNoBreakSpace.size();
        } else {
            plain(text[i]);
            ++i;
        }
    }
}

void append_roff_char(std::string& out, char c, bool minus) {
    if (c == '\\')
        out += "\\e";
    else if (c == '-' && minus)
        out += "\\-";
    else
        out += c;
}

}  // namespace

std::string roff_bold(std::string_view literal) {
    std::string out = "\\fB\\%";  // \% : never hyphenated
    for (const char c : literal) append_roff_char(out, c, true);
    return out + "\\fR";
}

std::string roff_command(std::string_view command) {
    std::string out;
    for (const char c : command) append_roff_char(out, c, true);
    return out;
}

std::string roff_text(std::string_view text) {
    std::string out;
    walk(
        text, [&](char c) { append_roff_char(out, c, false); },
        [&](std::string_view code) {
            // The span is walked again only to make its no-break spaces plain. It holds no
            // backtick, so the inner code callback has nothing to do.
            std::string with_spaces;
            walk(
                code, [&](char c) { with_spaces += c; }, [](std::string_view) {},
                [&] { with_spaces += ' '; });
            out += roff_bold(with_spaces);
        },
        [&] { out += "\\ "; });
    // "\&" prints nothing but keeps the dot or quote from being the first character, where roff
    // would take the line for a request.
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) return "\\&" + out;
    return out;
}

std::string markdown_cell(std::string_view text) {
    std::string out;
    walk(
        text,
        [&](char c) {
            if (c == '|') out += '\\';
            out += c;
        },
        [&](std::string_view code) {
            out += '`';
            for (const char c : code) {
                if (c == '|') out += '\\';
                out += c;
            }
            out += '`';
        },
        [&] { out += ' '; });
    return out;
}

std::string capitalised(std::string_view text) {
    std::string out(text);
    // Capitals lie 32 below small letters in ASCII. A backtick or the first byte of a UTF-8 letter
    // falls outside the range and stays.
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
    return out;
}

std::string sentence(std::string_view phrase) {
    std::string out = capitalised(phrase);
    if (!out.empty() && out.back() != '.') out += '.';
    return out;
}

}  // namespace manual
