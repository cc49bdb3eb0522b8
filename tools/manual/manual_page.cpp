/*
 * Puts together the roff source of one game's page in one language by appending section after
 * section to a string. The game's own texts come from its GamePage, the option and exit-status
 * texts from the platform's descriptions, and the fixed words from one of two Headings tables.
 * Prose passes through roff_text() after any change to its words, while headings, titles and macro
 * lines are appended raw. Nothing is written to disk here; the caller stores the result.
 */
#include "tools/manual/manual_page.h"

#include <cctype>

#include "host/core/option_help.h"
#include "tools/manual/markup.h"

namespace manual {

namespace {

using pc::host::OptionGroup;
using pc::host::OptionHelp;

// The fixed words of a page in one language. Both tables below fill it by position, so a new field
// needs a value at the same place in each; one left out at the end would be an empty string
// without an error.
struct Headings {
    std::string_view section, name, synopsis, options_word, description, keys, options,
        option_values, exit_status, files, example, see_also;
};

constexpr Headings kEnglish = {
    "Games",
    "NAME",
    "SYNOPSIS",
    "options",
    "DESCRIPTION",
    "KEYS",
    "OPTIONS",
    "An option's value follows it as the next argument or after an equals sign "
    "(`--scale 2`, `--scale=2`); an option with a value is given once unless it says "
    "otherwise. The game itself takes no arguments.",
    "EXIT STATUS",
    "FILES",
    "EXAMPLE",
    "SEE ALSO",
};
constexpr Headings kPolish = {
    "Gry",
    "NAZWA",
    "SKŁADNIA",
    "opcje",
    "OPIS",
    "KLAWISZE",
    "OPCJE",
    "Wartość opcji podaje się jako następny argument albo po znaku równości (`--scale 2`, "
    "`--scale=2`); opcję z wartością podaje się raz, chyba że jej opis mówi inaczej. Sama gra "
    "nie przyjmuje argumentów.",
    "KOD WYJŚCIA",
    "PLIKI",
    "PRZYKŁAD",
    "ZOBACZ TAKŻE",
};

// Goes through unsigned char because toupper() is undefined for negative values, which a plain
// char may hold. It works byte by byte, which suits the ASCII program names: "shooter" gives
// "SHOOTER".
std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// `text` with every "PROGRAM" replaced by the program's name.
std::string for_program(std::string_view text, std::string_view program) {
    constexpr std::string_view kPlaceholder = "PROGRAM";
    std::string out;
    std::size_t pos = 0;
    for (std::size_t at = text.find(kPlaceholder); at != std::string_view::npos;
         at = text.find(kPlaceholder, pos)) {
        out += text.substr(pos, at - pos);
        out += program;
        // Goes on after the placeholder in the source text, so the inserted name is never searched
        // itself.
        pos = at + kPlaceholder.size();
    }
    out += text.substr(pos);
    return out;
}

// "\fB\-\-scale\fR \fIN\fR"; a value written as it is ("none") in bold.
std::string option_tag(const OptionHelp& o) {
    std::string tag = roff_bold(o.name);
    if (o.argument.empty()) return tag;
    bool literal = true;
    for (const char c : o.argument)
        if (!std::islower(static_cast<unsigned char>(c))) literal = false;
    const std::string value = roff_text(o.argument);
    return tag + " " + (literal ? "\\fB" : "\\fI") + value + "\\fR";
}

std::string option_text(const OptionHelp& o, Language language) {
    // The Polish description is one text, so the details are added in English only.
    if (language == Language::kPolish) return sentence(pc::host::option_polish(o));
    std::string text = sentence(pc::host::option_summary(o));
    if (!o.details.empty()) {
        text += ' ';
        text += pc::host::option_details(o);
    }
    return text;
}

void heading(std::string& out, std::string_view title) {
    out += ".SH ";
    out += title;
    out += '\n';
}

void paragraph(std::string& out, std::string_view text, bool first) {
    // The section heading already starts a paragraph, so .PP is needed only between paragraphs.
    if (!first) out += ".PP\n";
    out += roff_text(text) + '\n';
}

}  // namespace

std::string manual_page(const GamePage& page, Language language, const Release& release) {
    const Headings& h = language == Language::kEnglish ? kEnglish : kPolish;
    std::string out;
    out +=
        ".\\\" Written by tools/manual from host/core/option_table.cpp and "
        "tools/manual/game_pages.cpp.\n";
    out += ".TH " + upper(page.program) + " 6 " + std::string(release.date) + " \"" +
           std::string(release.package) + " " + std::string(release.version) + "\" \"" +
           std::string(h.section) + "\"\n";
    // The formatter's hyphenation patterns are English ones.
    if (language == Language::kPolish) out += ".nh\n";

    heading(out, h.name);
    // The escaped minus is the mark by which man's index tools part the name from the description.
    out += std::string(page.program) + " \\- " + std::string(page.title) + ", " +
           roff_text(page.whatis.in(language)) + '\n';

    heading(out, h.synopsis);
    out += ".B " + std::string(page.program) + '\n';
    out += ".RI [ " + std::string(h.options_word) + " ]\n";

    heading(out, h.description);
    bool first = true;
    for (const Text& p : page.about) {
        paragraph(out, p.in(language), first);
        first = false;
    }

    heading(out, h.keys);
    for (const KeyHelp& k : page.keys) {
        out += ".TP\n" + roff_bold(k.keys.in(language)) + '\n';
        out += roff_text(sentence(k.what.in(language))) + '\n';
    }

    heading(out, h.options);
    out += roff_text(h.option_values) + '\n';
    // The flag is needed because `group` must start with some value: if the first option belongs
    // to kHelp, comparing groups alone would leave out its heading. A heading is written at each
    // change of group, so the options of one group must stand together or its heading appears
    // twice.
    bool any_group = false;
    OptionGroup group = OptionGroup::kHelp;
    for (const OptionHelp& o : pc::host::option_help()) {
        if (!any_group || o.group != group) {
            out += ".SS ";
            out += language == Language::kEnglish ? pc::host::group_title(o.group)
                                                  : pc::host::group_title_polish(o.group);
            out += '\n';
            group = o.group;
            any_group = true;
        }
        out += ".TP\n" + option_tag(o) + '\n';
        out += roff_text(option_text(o, language)) + '\n';
    }

    heading(out, h.exit_status);
    for (const pc::host::ExitStatusHelp& s : pc::host::exit_status_help()) {
        const bool english = language == Language::kEnglish;
        out += ".TP\n";
        out += english ? pc::host::status_label(s.status) : pc::host::status_label_polish(s.status);
        out += '\n';
        out += roff_text(sentence(english ? s.english : s.polish)) + '\n';
    }

    heading(out, h.files);
    first = true;
    for (const Text& p : page.files) {
        // The name is put in before paragraph() escapes the text, so it is escaped along with the
        // rest.
        paragraph(out, for_program(p.in(language), page.program), first);
        first = false;
    }

    heading(out, h.example);
    out += roff_text(sentence(page.demonstration_about.in(language))) + '\n';
    // Filling is turned off so that the formatter doesn't join or rewrap the command; .RS indents
    // it, and the two are undone below in reverse order.
    out += ".PP\n.RS\n.nf\n";
    out += roff_bold(page.program) + " " + roff_command(page.demonstration) + '\n';
    out += ".fi\n.RE\n";

    heading(out, h.see_also);
    std::string others;
    for (const GamePage& other : game_pages()) {
        if (other.program == page.program) continue;
        // The comma joins the previous "(6)" with no space, and the newline lets the next .BR
        // begin its own line. On the hurdles page this gives ".BR shooter (6)," and then ".BR
        // crates (6)".
        if (!others.empty()) others += ",\n";
        others += ".BR " + std::string(other.program) + " (6)";
    }
    out += others + '\n';
    return out;
}

}  // namespace manual
