// The platform options and the exit statuses, one row each: what the parser, its messages,
// --help, the manual pages and the README's tables are all made from.
#include <algorithm>
#include <limits>
#include <type_traits>
#include <utility>

#include "host/core/option_help.h"
#include "host/core/run_limits.h"

namespace pc::host {

namespace {

using G = OptionGroup;
using K = OptionKind;

// The card's jumper settings.
constexpr std::int64_t kSbIrqLines[] = {2, 3, 5, 7, 10, 11, 12, 15};
// The options that `--headless` refuses. Only its own row carries the list, yet the pair is
// refused in either order, because parse_options looks at these lists after it has read all the
// arguments.
constexpr std::string_view kNotHeadless[] = {"--window", "--fullscreen", "--scale", "--scaling"};
// The words of --scaling, in the order of ScalingMode's values.
constexpr std::string_view kScalingModes[] = {"integer", "sharp", "auto"};
// The parser stores the place of the matched word, cast to ScalingMode: "sharp" is at place 1 and
// so becomes ScalingMode::sharp. The assertion pins the values of the enumeration but does not
// look at the words, so a change to the order above has to be matched in the enumeration by hand.
static_assert(static_cast<int>(ScalingMode::integer) == 0 &&
              static_cast<int>(ScalingMode::sharp) == 1 &&
              static_cast<int>(ScalingMode::automatic) == 2);
// Settings of a card that `--sb none` takes out, so giving either of them with it is an error and
// not silently ignored.
constexpr std::string_view kWithTheCard[] = {"--sb-port", "--sb-irq"};
// `--mute` refuses a loudness in the same way, whatever the value: even `--volume 0` is an error
// beside it.
constexpr std::string_view kWithSound[] = {"--volume"};
// The latest time of day at power-on whose clock the longest run cannot carry past the
// 64-bit count of seconds.
constexpr std::int64_t kLatestSeed =
    std::numeric_limits<std::int64_t>::max() - kLongestRunMs / 1000;

// Each row ties a name to a member of Options and to the kind that decides how its value is read.
// Two rows may share a member: `--fullscreen` and `--window` both write Options::fullscreen, and
// the one written last on the command line wins. Both low and high are allowed values, and step
// counts from low: `--sb-port` takes 0x210, 0x220 and so on to 0x280, eight ports in all. The
// parser keeps its notes by a row's place here, so rows can be moved or added freely.
constexpr OptionHelp kOptions[] = {
    {.name = "--fullscreen",
     .group = G::kFrontEnd,
     .kind = K::kFlag,
     .field = &Options::fullscreen,
     .summary = "full screen on its display (the default)",
     .details = "The picture is scaled as `--scaling` says, letterboxed in the border colour; "
                "Alt+Enter switches to a window and back.",
     .polish = "pełny ekran (domyślnie); obraz powiększony tak, jak każe `--scaling`; "
               "Alt+Enter przełącza na okno i z powrotem"},
    {.name = "--window",
     .group = G::kFrontEnd,
     .kind = K::kFlag,
     .field = &Options::fullscreen,
     .sets = false,
     .summary = "a resizable window instead (Alt+Enter toggles at any time)",
     .polish = "okno zamiast pełnego ekranu (można zmieniać jego rozmiar); Alt+Enter przełącza"},
    {.name = "--scale",
     .argument = "N",
     .group = G::kFrontEnd,
     .kind = K::kWhole,
     .field = &Options::scale,
     .low = 1,
     .high = 8,
     .expected = "a whole number {range}",
     .summary = "window size 640x480 times N ({range}; default: the largest that fits the "
                "display, at most 2)",
     .details = "Also the size that a full-screen start returns to on Alt+Enter; without "
                "`--scale` that is the largest whole multiple that fits the screen.",
     .polish = "okno 640×480 razy N ({range}; domyślnie największa krotność, która się mieści "
               "na ekranie, najwyżej 2); także okno po Alt+Enter z pełnego ekranu (bez tej "
               "opcji największa krotność, jaka się mieści)",
     .example = "2"},
    {.name = "--scaling",
     .argument = "MODE",
     .group = G::kFrontEnd,
     .kind = K::kWords,
     .field = &Options::scaling,
     .words = kScalingModes,
     .expected = "{range}",
     .summary = "how the picture is scaled to the window or screen: {range} (default: auto)",
     .details = "`integer`: by the largest whole number that fits, with nearest-neighbour "
                "pixels. `sharp`: to the largest 4:3 picture that fits; each pixel stays a "
                "crisp block, and only the screen pixel where two of them meet mixes their "
                "colours. `auto`: by whole numbers unless they would leave more than a fifth "
                "of the window or screen empty; sharp then.",
     .polish = "powiększanie obrazu ({range}; domyślnie auto): `integer` — o największą "
               "całkowitą krotność, która się mieści; `sharp` — do największego obrazu 4:3, "
               "jaki się mieści, piksele zostają ostre, kolory miesza tylko piksel ekranu na "
               "styku dwóch; `auto` — krotność całkowita, chyba że zostawiłaby pustą ponad "
               "jedną piątą okna lub ekranu",
     .example = "sharp"},
    {.name = "--headless",
     .group = G::kFrontEnd,
     .kind = K::kFlag,
     .field = &Options::headless,
     .excludes = kNotHeadless,
     .summary = "no window and no sound device; virtual time runs as fast as the host allows",
     .details = "For tests and scripted runs; not with `--window`, `--fullscreen`, `--scale` or "
                "`--scaling`.",
     .polish = "bez okna i dźwięku, czas wirtualny biegnie tak szybko, jak się da (testy, "
               "przebiegi ze skryptu); nie razem z `--window`, `--fullscreen`, `--scale`, "
               "`--scaling`"},

    {.name = "--keys",
     .argument = "SCRIPT",
     .group = G::kScriptedRuns,
     .kind = K::kKeyScript,
     .field = &Options::keys,
     .summary = "keys pressed at virtual times: steps such as wait:1500 Enter Alt+a down:Shift "
                "up:Shift",
     .details = "Steps are separated by spaces: `wait:MS` lets MS virtual milliseconds pass; a "
                "key name (`Enter`, `Esc`, `Space`, `Tab`, `Backspace`, `Left`, `Right`, `Up`, "
                "`Down`, `F1` to `F12`, `a` to `z`, `0` to `9`), or a combination such as "
                "`Alt+a` or `Shift+Alt+s`, is pressed, held 60 ms and released; `down:KEY` and "
                "`up:KEY` press or release it without letting time pass.",
     .polish = "klawiatura ze skryptu: `wait:MS` (mija MS ms czasu wirtualnego), nazwy klawiszy "
               "(`Enter`, `Esc`, `Space`, strzałki `Left` `Right` `Up` `Down`, `F1`…`F12`, "
               "`a`…`z`, `0`…`9`, `Alt+a`, `Shift+Alt+s`) — klawisz wciśnięty na 60 ms, "
               "`down:KLAWISZ`, `up:KLAWISZ`",
     .example = "wait:100 Esc"},
    {.name = "--screenshot",
     .argument = "MS:FILE",
     .group = G::kScriptedRuns,
     .kind = K::kTimedFile,
     .field = &Options::screenshots,
     .low = 0,
     .high = kLongestRunMs,
     .repeatable = true,
     .expected = "MS:FILE.png (virtual milliseconds and a file)",
     .summary = "write the picture shown at virtual time MS\u00a0ms to FILE (PNG); may be given "
                "several times",
     .details =
         "The 640x480 picture is written without time stamps, so two runs give the same file.",
     .polish = "zrzut obrazu 640×480 w chwili MS czasu wirtualnego do pliku PNG (można "
               "powtarzać)",
     .example = "100:shot.png"},
    {.name = "--log",
     .argument = "FILE",
     .group = G::kScriptedRuns,
     .kind = K::kText,
     .field = &Options::log_path,
     .expected = "a file name",
     .summary = "write the event log to FILE",
     .details = "Its lines are described in docs/event-log.md of the sources.",
     .polish = "dziennik zdarzeń do pliku (opis w docs/event-log.md w źródłach)",
     .example = "events.log"},
    {.name = "--seed",
     .argument = "N",
     .group = G::kScriptedRuns,
     .kind = K::kWhole,
     .field = &Options::seed,
     .low = 0,
     .high = kLatestSeed,
     .expected = "seconds since 1970 (a whole number)",
     .summary = "time of day at power-on, in seconds since 1970 (default: the host's clock)",
     .details = "The programs seed their random numbers from it, so the same seed draws the "
                "same.",
     .polish = "pora dnia przy włączeniu (sekundy od 1970; domyślnie zegar komputera) — te same "
               "losowania",
     .example = "11"},
    {.name = "--max-ms",
     .argument = "N",
     .group = G::kScriptedRuns,
     .kind = K::kWhole,
     .field = &Options::max_ms,
     .low = 1,
     .high = kLongestRunMs,
     .expected = "a positive whole number of milliseconds",
     .summary = "power off after N virtual milliseconds (exit status\u00a0124)",
     .details = "Virtual times go up to {high}\u00a0ms.",
     .polish = "wyłączenie po N ms czasu wirtualnego (kod wyjścia 124)",
     .example = "5000"},
    {.name = "--checkpoints",
     .argument = "MS",
     .group = G::kScriptedRuns,
     .kind = K::kWhole,
     .field = &Options::checkpoint_ms,
     .low = 1,
     .high = kLongestRunMs,
     .expected = "a positive whole number of milliseconds",
     .summary = "log a hash of the video memory and the palette every MS\u00a0ms",
     .details = "The line is `checkpoint <hash>`, a hash of the four video planes and the 256 "
                "DAC entries; the committed replays of the tests compare these lines.",
     .polish = "co MS ms skrót pamięci obrazu i palety w dzienniku (powtórki testowe)",
     .example = "1000"},
    {.name = "--strict",
     .group = G::kScriptedRuns,
     .kind = K::kFlag,
     .field = &Options::strict,
     .summary = "exit status 3 when the program leaves interrupt vectors replaced, the speaker "
                "sounding or sound playback running",
     .details = "Only when the program ends by itself with status 0; without `--strict` the "
                "findings go to the event log alone.",
     .polish = "niesprzątnięte wektory przerwań, włączony głośniczek lub trwające odtwarzanie "
               "dźwięku przy wyjściu dają kod wyjścia 3"},
    {.name = "--audio-out",
     .argument = "FILE.wav",
     .group = G::kScriptedRuns,
     .kind = K::kText,
     .field = &Options::audio_out,
     .expected = "a file name",
     .needs = "--headless",
     .summary = "with `--headless`: record the sound (16-bit mono, 48\u00a0000\u00a0Hz)",
     .polish = "dźwięk do pliku WAV (16 bitów, mono, 48 kHz); tylko z `--headless`",
     .example = "sound.wav"},
    {.name = "--autoplay",
     .group = G::kScriptedRuns,
     .kind = K::kFlag,
     .field = &Options::autoplay,
     .summary = "let the program's demo player press the keys",
     .details = "Each game's demo player plays as a child would, now and then with a mistake; "
                "a program without one refuses the option.",
     .polish = "program gra sam, jak dziecko, czasem się myląc (pokaz dla nauczyciela)"},

    {.name = "--sb",
     .argument = "none",
     .group = G::kThePc,
     .kind = K::kWord,
     .field = &Options::sb_present,
     .sets = false,
     .excludes = kWithTheCard,
     .summary = "no Sound Blaster card",
     .details = "The games then sound on the PC speaker.",
     .polish = "bez karty Sound Blaster (gry grają wtedy na głośniczku)",
     .example = "none"},
    {.name = "--sb-port",
     .argument = "HEX",
     .group = G::kThePc,
     .kind = K::kHex,
     .field = &Options::sb_port,
     .low = 0x210,
     .high = 0x280,
     .step = 0x10,
     .expected = "a hexadecimal port {range}",
     .summary = "Sound Blaster port {range} (default 220)",
     .details = "Hexadecimal values may be written with or without 0x.",
     .polish = "port karty Sound Blaster ({range}, domyślnie 220)",
     .example = "240"},
    {.name = "--sb-irq",
     .argument = "N",
     .group = G::kThePc,
     .kind = K::kChoice,
     .field = &Options::sb_irq,
     .choices = kSbIrqLines,
     .expected = "an interrupt line {range}",
     .summary = "Sound Blaster interrupt line ({range}; default 7)",
     .polish = "przerwanie karty Sound Blaster ({range}; domyślnie 7)",
     .example = "5"},
    {.name = "--lpt1",
     .argument = "HEX",
     .group = G::kThePc,
     .kind = K::kHex,
     .field = &Options::lpt1,
     .low = 0,
     .high = 0xFFFF,
     .expected = "a hexadecimal port address (0 = none)",
     .summary = "first parallel port address (default 378; 0 = none)",
     .details = "The address is written to the BIOS data area (0040:0008), where `shooter` "
                "looks for its converter.",
     .polish = "adres pierwszego portu równoległego w danych BIOS-u (domyślnie 378; 0 — brak)",
     .example = "3bc"},
    {.name = "--lpt2",
     .argument = "HEX",
     .group = G::kThePc,
     .kind = K::kHex,
     .field = &Options::lpt2,
     .low = 0,
     .high = 0xFFFF,
     .expected = "a hexadecimal port address (0 = none)",
     .summary = "second parallel port address (default 0 = none)",
     .details = "Written to the BIOS data area (0040:000A).",
     .polish = "adres drugiego portu równoległego (domyślnie 0 — brak)",
     .example = "278"},

    {.name = "--mute",
     .group = G::kSound,
     .kind = K::kFlag,
     .field = &Options::mute,
     .excludes = kWithSound,
     .summary = "no sound",
     .details = "The window front end then opens no audio device.",
     .polish = "bez dźwięku"},
    {.name = "--volume",
     .argument = "V",
     .group = G::kSound,
     .kind = K::kReal,
     .field = &Options::volume,
     .low = 0,
     .high = 2,
     .expected = "a number {range}",
     .summary = "loudness {range} (default 1)",
     .polish = "głośność {range} (domyślnie 1)",
     .example = "0.5"},

    {.name = "--help",
     .group = G::kHelp,
     .kind = K::kHelp,
     .summary = "print these options and the exit statuses, and exit",
     .polish = "wypisuje te opcje i kody wyjścia i kończy program"},
};

// The smallest and the largest value the field of an option that takes a whole number can
// hold; {1, 0} for any other field.
constexpr std::pair<std::int64_t, std::int64_t> field_limits(const OptionField& field) {
    // The field is a variant of member pointers, so the lambda is compiled once for each type of
    // member. The return type is written out because the branches return pairs of different types,
    // which have to become one.
    return std::visit(
        [](auto member) -> std::pair<std::int64_t, std::int64_t> {
            // A row without a field holds std::monostate, which is no member pointer; `.*member`
            // would not compile for it, so this case has to be split off at compile time.
            if constexpr (std::is_same_v<decltype(member), std::monostate>) {
                return {1, 0};
            } else {
                using T = std::remove_cvref_t<decltype(std::declval<Options&>().*member)>;
                // An optional number has the limits of the number inside it. bool counts as an
                // integral type in C++ and is shut out by name, since set_field has no branch that
                // puts a whole number into a bool. For a std::uint16_t member the limits are 0 and
                // 65535, so a row with high = 0xFFFF just fits.
                if constexpr (std::is_same_v<T, std::optional<std::int64_t>>)
                    return {std::numeric_limits<std::int64_t>::min(),
                            std::numeric_limits<std::int64_t>::max()};
                else if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
                    return {std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
                else
                    return {1, 0};
            }
        },
        field);
}

// Compares whole names, dashes included. The parser looks up the names in excludes and needs with
// find_option and uses the result without a test for null, so a misspelt name there has to be
// caught here, while compiling.
constexpr bool has_row(std::string_view name) {
    for (const OptionHelp& o : kOptions)
        if (o.name == name) return true;
    return false;
}

// Whether each row is one the parser can follow: its kind takes a value exactly when it
// names one, its field holds what the kind gives, its bounds fit the field, and the options
// it names are in the table, once each.
constexpr bool row_is_consistent(const OptionHelp& o) {
    // The two kinds that stand alone on the command line, without a value.
    const bool flag_like = o.kind == K::kFlag || o.kind == K::kHelp;
    // Refuses both mistakes at once: a flag that names an argument, and a value option that names
    // none. `--sb` passes as a value option because its argument is "none", the one word it
    // accepts.
    if (o.argument.empty() != flag_like) return false;
    // The parser lets a flag be given again in any case; repeatable only lifts the ban on a second
    // value, so on a flag it would mean nothing.
    if (o.repeatable && flag_like) return false;
    const OptionField& f = o.field;
    // For a field that takes no whole number this gives 1 and 0, an empty range. A kWhole, kHex or
    // kChoice row with such a field then fails below without a test of its own.
    const auto [least, most] = field_limits(f);
    // The step is tested before it divides, so a step of 0 gives false and no division by zero.
    // The remainder makes high itself a value that can be reached: for `--sb-port` 0x280 - 0x210
    // is 0x70, seven whole steps of 0x10. A range too wide for 64 bits would overflow in the
    // subtraction, which a constant expression does not allow, so it stops the build too.
    const bool bounded = o.low <= o.high && o.step >= 1 && (o.high - o.low) % o.step == 0;
    // There is no default case: a kind added without a case of its own would pass with its field
    // unchecked.
    switch (o.kind) {
        case K::kFlag:
        case K::kWord:
            // Both kinds store the row's `sets`, a bool, and set_field puts a bool into nothing
            // but a bool member.
            if (!std::holds_alternative<bool Options::*>(f)) return false;
            break;
        case K::kWhole:
        case K::kHex:
            // With the bounds inside the field's limits, the cast in set_field cannot change a
            // number that the parser let through. Without this, a high of 70000 on a std::uint16_t
            // member would let 70000 in and store 4464.
            if (!bounded || o.low < least || o.high > most) return false;
            break;
        case K::kChoice:
            // With no choices the parser would refuse every value.
            if (o.choices.empty()) return false;
            // Choices are not held to low and high, so each is measured against the field itself.
            // In the empty range 1 to 0 any number fails one of the two comparisons.
            for (const std::int64_t c : o.choices)
                if (c < least || c > most) return false;
            break;
        case K::kWords:
            // set_field would cast a word's place to any enumeration; this ties the kind to
            // ScalingMode, whose order the assertion near the top fixes.
            if (!std::holds_alternative<ScalingMode Options::*>(f) || o.words.empty()) return false;
            // The parser stops at the first word that matches, so the place of a repeated word
            // could never be chosen.
            for (std::size_t i = 0; i < o.words.size(); ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if (o.words[i] == o.words[j]) return false;
            break;
        case K::kReal:
            // The bounds are whole numbers but the value need not be: 0 to 2 lets in 0.5. The
            // parser holds a real number to low and high alone and does not apply the step.
            if (!std::holds_alternative<double Options::*>(f) || !bounded) return false;
            break;
        case K::kText:
            // Text is copied into the member as it was given; the parser refuses only an empty
            // one, so there are no bounds to check.
            if (!std::holds_alternative<std::string Options::*>(f)) return false;
            break;
        case K::kKeyScript:
            if (!std::holds_alternative<KeyScript Options::*>(f)) return false;
            break;
        case K::kTimedFile:
            // The number here is only the time before the colon and goes into a ScreenshotRequest,
            // not into a field of its own, so field_limits has nothing to say about it. The bounds
            // are held to 0 and kLongestRunMs instead, because the parser multiplies the time by
            // kMillisecond.
            if (!std::holds_alternative<std::vector<ScreenshotRequest> Options::*>(f) || !bounded ||
                o.low < 0 || o.high > kLongestRunMs)
                return false;
            break;
        case K::kHelp:
            // Help stores nothing: parse_options returns as soon as it meets the option, before
            // any field would be written.
            if (!std::holds_alternative<std::monostate>(f)) return false;
            break;
    }
    // A row that excluded itself could never be used, since the parser would find it given each
    // time it was.
    for (const std::string_view other : o.excludes)
        if (other == o.name || !has_row(other)) return false;
    // No name means no condition. A row that needed itself would have a condition that is met
    // whenever it is tested.
    return o.needs.empty() || (o.needs != o.name && has_row(o.needs));
}

// Runs while compiling, as the operand of the assertion below, so it costs nothing at start-up.
constexpr bool table_is_consistent() {
    for (std::size_t i = 0; i < std::size(kOptions); ++i) {
        if (!row_is_consistent(kOptions[i])) return false;
        // Looks only at the rows before this one, which compares each pair once. Names have to be
        // unique because the parser goes from a name to one row and from there to that row's place
        // in its notes.
        for (std::size_t j = 0; j < i; ++j)
            if (kOptions[j].name == kOptions[i].name) return false;
    }
    return true;
}
// The parser relies on this and does not test the rows again; it takes the screenshot list out of
// the field with std::get, for example. A failure here does not say which row is wrong: asserting
// row_is_consistent for single rows finds it.
static_assert(table_is_consistent());

// The program's own status comes first, under kOwnStatus as it has no fixed number; the rest go up
// by number. The numbers do not tell the cases apart for certain: the low byte of a program's own
// status can be equal to one of them, as 258 gives 2, the number for bad options.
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

}  // namespace

// The span points at the table itself, which lives as long as the process. Callers may keep
// pointers to rows, and the parser subtracts data() from such a pointer to get the row's place.
std::span<const OptionHelp> option_help() {
    return kOptions;
}

// Points at static rows too, in the order in which they stand above.
std::span<const ExitStatusHelp> exit_status_help() {
    return kStatuses;
}

}  // namespace pc::host
