/*
 * Renders the platform's option and exit-status descriptions as Markdown tables and puts them into
 * the marked regions of a text. with_tables() copies the text line by line, and at an opening mark
 * it adds a fresh table and skips the old one up to the closing mark. Both marks are kept, so a
 * second pass over the result changes nothing, which is what the check command relies on when it
 * compares texts.
 */
#include "tools/manual/option_tables.h"

#include <stdexcept>
#include <vector>

#include "host/core/option_help.h"
#include "tools/manual/markup.h"

namespace manual {

namespace {

constexpr std::string_view kOpening = "<!-- generated: ";
constexpr std::string_view kClosing = "<!-- end of generated -->";

// The request must match to the letter, comma and space included. `where` serves the error message
// alone.
std::string table_for(std::string_view request, std::string_view where) {
    if (request == "options, english") return options_table(Language::kEnglish);
    if (request == "options, polish") return options_table(Language::kPolish);
    if (request == "exit statuses, english") return exit_status_table(Language::kEnglish);
    if (request == "exit statuses, polish") return exit_status_table(Language::kPolish);
    throw std::runtime_error(std::string(where) + ": no such table: \"" + std::string(request) +
                             "\"");
}

}  // namespace

std::string options_table(Language language) {
    const bool english = language == Language::kEnglish;
    std::string out =
        english ? "| option | meaning |\n|---|---|\n" : "| opcja | znaczenie |\n|---|---|\n";
    for (const pc::host::OptionHelp& o : pc::host::option_help()) {
        std::string meaning = english ? pc::host::option_summary(o) : pc::host::option_polish(o);
        // The details exist in English only; they join the summary in one cell, with the full stop
        // put between them here.
        if (english && !o.details.empty()) {
            meaning += ". ";
            meaning += pc::host::option_details(o);
        }
        out += "| `" + pc::host::option_synopsis(o) + "` | " + markdown_cell(meaning) + " |\n";
    }
    return out;
}

std::string exit_status_table(Language language) {
    const bool english = language == Language::kEnglish;
    std::string out = english ? "| status | when |\n|---|---|\n" : "| kod | kiedy |\n|---|---|\n";
    for (const pc::host::ExitStatusHelp& s : pc::host::exit_status_help()) {
        out +=
            "| " +
            (english ? pc::host::status_label(s.status) : pc::host::status_label_polish(s.status)) +
            " | " + markdown_cell(english ? s.english : s.polish) + " |\n";
    }
    return out;
}

std::string with_tables(std::string_view text, std::string_view source) {
    std::vector<std::string_view> lines;
    for (std::size_t pos = 0; pos < text.size();) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(pos, end - pos));
        // Steps over the newline, so a text that ends with one gives no empty last line.
        pos = end + 1;
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        out += '\n';
        if (!lines[i].starts_with(kOpening) || !lines[i].ends_with(" -->")) continue;
        const std::string where = std::string(source) + ":" + std::to_string(i + 1);
        // Cuts off the opening mark (16 characters) and " -->" (4): the 35 characters of "<!--
        // generated: options, polish -->" leave the 15 of "options, polish".
        const std::string_view request =
            lines[i].substr(kOpening.size(), lines[i].size() - kOpening.size() - 4);
        out += table_for(request, where);
        std::size_t closing = i + 1;
        while (closing < lines.size() && lines[closing] != kClosing) ++closing;
        // Without this stop, a missing closing mark would drop the rest of the file.
        if (closing == lines.size())
            throw std::runtime_error(where + ": no \"" + std::string(kClosing) + "\" after it");
        i = closing - 1;  // the closing line is copied next
    }
    // The loop ends each line with a newline, so one is taken back when the text had none at its
    // end. An empty text gives an empty `out`, on which pop_back() would be undefined.
    if (!text.ends_with('\n') && !out.empty()) out.pop_back();
    return out;
}

}  // namespace manual
