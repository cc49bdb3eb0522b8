#include "host/core/option_help.h"

#include <algorithm>

namespace pc::host {

namespace {

using G = OptionGroup;

constexpr OptionHelp kOptions[] = {
    {"--fullscreen", "", G::kFrontEnd, "full screen on its display (the default)",
     "The picture is scaled by the largest whole number that fits, letterboxed in the border "
     "colour; Alt+Enter switches to a window and back.",
     "pełny ekran (domyślnie); obraz powiększony o największą całkowitą krotność, która się "
     "mieści; Alt+Enter przełącza na okno i z powrotem",
     ""},
    {"--window", "", G::kFrontEnd, "a resizable window instead (Alt+Enter toggles at any time)", "",
     "okno zamiast pełnego ekranu (można zmieniać jego rozmiar); Alt+Enter przełącza", ""},
    {"--scale", "N", G::kFrontEnd,
     "window size 640x480 times N (1-8; default: the largest that fits the display, at most "
     "2)",
     "Also the size that a full-screen start returns to on Alt+Enter.",
     "okno 640×480 razy N (1–8; domyślnie największa krotność, która się mieści na ekranie, "
     "najwyżej 2)",
     "2"},
    {"--headless", "", G::kFrontEnd,
     "no window and no sound device; virtual time runs as fast as the host allows",
     "For tests and scripted runs; not with `--window`, `--fullscreen` or `--scale`.",
     "bez okna i dźwięku, czas wirtualny biegnie tak szybko, jak się da (testy, przebiegi ze "
     "skryptu); nie razem z `--window`, `--fullscreen`, `--scale`",
     ""},

    {"--keys", "SCRIPT", G::kScriptedRuns,
     "keys pressed at virtual times: steps such as wait:1500 Enter Alt+a down:Shift up:Shift",
     "Steps are separated by spaces: `wait:MS` lets MS virtual milliseconds pass; a key name "
     "(`Enter`, `Esc`, `Space`, `Tab`, `Backspace`, `Left`, `Right`, `Up`, `Down`, `F1` to "
     "`F12`, `a` to `z`, `0` to `9`), or a combination such as `Alt+a` or `Shift+Alt+s`, is "
     "pressed, held 60 ms and released; `down:KEY` and `up:KEY` press or release it without "
     "letting time pass.",
     "klawiatura ze skryptu: `wait:MS` (mija MS ms czasu wirtualnego), nazwy klawiszy "
     "(`Enter`, `Esc`, `Space`, strzałki `Left` `Right` `Up` `Down`, `F1`…`F12`, `a`…`z`, "
     "`0`…`9`, `Alt+a`, `Shift+Alt+s`) — klawisz wciśnięty na 60 ms, `down:KLAWISZ`, "
     "`up:KLAWISZ`",
     "wait:100 Esc"},
    {"--screenshot", "MS:FILE", G::kScriptedRuns,
     "write the picture shown at virtual time MS\u00a0ms to FILE (PNG); may be given several "
     "times",
     "The 640x480 picture is written without time stamps, so two runs give the same file.",
     "zrzut obrazu 640×480 w chwili MS czasu wirtualnego do pliku PNG (można powtarzać)",
     "100:shot.png"},
    {"--log", "FILE", G::kScriptedRuns, "write the event log to FILE",
     "Its lines are described in docs/event-log.md of the sources.",
     "dziennik zdarzeń do pliku (opis w docs/event-log.md w źródłach)", "events.log"},
    {"--seed", "N", G::kScriptedRuns,
     "time of day at power-on, in seconds since 1970 (default: the host's clock)",
     "The programs seed their random numbers from it, so the same seed draws the same.",
     "pora dnia przy włączeniu (sekundy od 1970; domyślnie zegar komputera) — te same "
     "losowania",
     "11"},
    {"--max-ms", "N", G::kScriptedRuns,
     "power off after N virtual milliseconds (exit status\u00a0124)",
     "Virtual times go up to 1\u00a0000\u00a0000\u00a0000\u00a0ms.",
     "wyłączenie po N ms czasu wirtualnego (kod wyjścia 124)", "5000"},
    {"--checkpoints", "MS", G::kScriptedRuns,
     "log a hash of the video memory and the palette every MS\u00a0ms",
     "The line is `checkpoint <hash>`, a hash of the four video planes and the 256 DAC "
     "entries; the committed replays of the tests compare these lines.",
     "co MS ms skrót pamięci obrazu i palety w dzienniku (powtórki testowe)", "1000"},
    {"--strict", "", G::kScriptedRuns,
     "exit status 3 when the program leaves interrupt vectors replaced, the speaker sounding "
     "or sound playback running",
     "Only when the program ends by itself with status 0; without `--strict` the findings go "
     "to the event log alone.",
     "niesprzątnięte wektory przerwań, włączony głośniczek lub trwające odtwarzanie dźwięku "
     "przy wyjściu dają kod wyjścia 3",
     ""},
    {"--audio-out", "FILE.wav", G::kScriptedRuns,
     "with `--headless`: record the sound (16-bit mono, 48\u00a0000\u00a0Hz)", "",
     "dźwięk do pliku WAV (16 bitów, mono, 48 kHz); tylko z `--headless`", "sound.wav"},
    {"--autoplay", "", G::kScriptedRuns, "let the program's demo player press the keys",
     "Each game's demo player plays as a child would, now and then with a mistake; a program "
     "without one refuses the option.",
     "program gra sam, jak dziecko, czasem się myląc (pokaz dla nauczyciela)", ""},

    {"--sb", "none", G::kThePc, "no Sound Blaster card", "The games then sound on the PC speaker.",
     "bez karty Sound Blaster (gry grają wtedy na głośniczku)", "none"},
    {"--sb-port", "HEX", G::kThePc, "Sound Blaster port (210-280, default 220)",
     "In steps of 10; hexadecimal values may be written with or without 0x.",
     "port karty Sound Blaster (210–280 co 10, domyślnie 220)", "240"},
    {"--sb-irq", "N", G::kThePc,
     "Sound Blaster interrupt line (2, 3, 5, 7, 10, 11, 12, 15; default 7)", "",
     "przerwanie karty Sound Blaster (2, 3, 5, 7, 10, 11, 12, 15; domyślnie 7)", "5"},
    {"--lpt1", "HEX", G::kThePc, "first parallel port address (default 378; 0 = none)",
     "The address is written to the BIOS data area (0040:0008), where `shooter` looks for "
     "its converter.",
     "adres pierwszego portu równoległego w danych BIOS-u (domyślnie 378; 0 — brak)", "3bc"},
    {"--lpt2", "HEX", G::kThePc, "second parallel port address (default 0 = none)",
     "Written to the BIOS data area (0040:000A).",
     "adres drugiego portu równoległego (domyślnie 0 — brak)", "278"},

    {"--mute", "", G::kSound, "no sound", "The window front end then opens no audio device.",
     "bez dźwięku", ""},
    {"--volume", "V", G::kSound, "loudness 0-2 (default 1)", "", "głośność 0–2 (domyślnie 1)",
     "0.5"},

    {"--help", "", G::kHelp, "print these options and the exit statuses, and exit", "",
     "wypisuje te opcje i kody wyjścia i kończy program", ""},
};

constexpr ExitStatusHelp kStatuses[] = {
    {kOwnStatus, "the program ended by itself: the low byte of its own status (0 for the games)",
     "program zakończył się sam: młodszy bajt jego własnego kodu (gry dają 0)"},
    {0, "the window was closed, or the process was asked to stop (SIGINT, SIGTERM)",
     "okno zamknięto albo proces poproszono o zakończenie (SIGINT, SIGTERM)"},
    {1,
     "data files missing or unusable, no display for the window, or a log, screenshot or WAV "
     "file that cannot be written",
     "brak lub uszkodzenie plików danych, brak ekranu dla okna albo plik dziennika, zrzutu "
     "lub WAV, którego nie da się zapisać"},
    {2, "bad options", "błędne opcje"},
    {3, "`--strict` found what the program left behind (only when its own status is 0)",
     "`--strict` wykrył, co program po sobie zostawił (tylko gdy jego własny kod to 0)"},
    {70, "the emulated PC stopped on an internal error",
     "emulowany pecet zatrzymał się na błędzie wewnętrznym"},
    {124, "`--max-ms` reached", "minął czas `--max-ms`"},
};

constexpr std::size_t kWidth = 79;

// Columns taken by UTF-8 `text`: one per character.
std::size_t columns(std::string_view text) {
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
    if (used >= column) {
        out += '\n';
        used = 0;
    }
    out.append(column - used, ' ');
    used = column;
    bool first_word = true;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        const std::string_view word = text.substr(pos, end - pos);
        pos = end + 1;
        if (word.empty()) continue;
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

// The finished text with its no-break spaces made plain (the wrapper has kept the words
// they join on one line).
std::string with_plain_spaces(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s.substr(i, kNoBreakSpace.size()) == kNoBreakSpace) {
            out += ' ';
            i += kNoBreakSpace.size() - 1;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

std::span<const OptionHelp> option_help() {
    return kOptions;
}

std::span<const ExitStatusHelp> exit_status_help() {
    return kStatuses;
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
    for (const OptionHelp& o : kOptions) {
        if (first || o.group != group) {
            out += '\n';
            if (o.group != G::kHelp) {
                out += group_title(o.group);
                out += ":\n";
            }
            group = o.group;
            first = false;
        }
        out += "  " + option_synopsis(o);
        append_wrapped(out, plain_text(o.summary), kTextColumn);
    }
    out += "\nExit status:\n";
    for (const ExitStatusHelp& s : kStatuses) {
        out += "  " + status_label(s.status);
        append_wrapped(out, plain_text(s.english), 12);
    }
    return with_plain_spaces(out);
}

}  // namespace pc::host
