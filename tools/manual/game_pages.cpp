/*
 * Holds the wording of the three games' manual pages, English and Polish side by side, as string
 * literals in a table built at the first call of game_pages() and never changed after it. The
 * texts are plain words: manual_page() picks the language, turns key descriptions into sentences
 * and escapes body text for roff, so no macros belong here. Paragraphs and key entries that fit
 * more than one game are constants placed into each game's entry. The order of the entries decides
 * the order in which pages are written and in which SEE ALSO names the other games.
 */
#include "tools/manual/game_pages.h"

namespace manual {

namespace {

// Said of every game: the machine it runs on and how it starts.
const Text kEmulatedPc = {
    "The game is a DOS program of the early 1990s brought back in C++; it runs on an emulated "
    "IBM PC with VGA graphics, a PC speaker and a Sound Blaster card, all of which are part of "
    "the program. Its texts are Polish. It starts in full screen; Alt+Enter switches to a "
    "window and back, and closing the window ends it.",
    "Gra to program DOS z początku lat dziewięćdziesiątych odtworzony w C++; działa na "
    "emulowanym pececie IBM PC z grafiką VGA, głośniczkiem i kartą Sound Blaster, które są "
    "częścią programu. Zaczyna na pełnym ekranie; Alt+Enter przełącza na okno i z powrotem, "
    "zamknięcie okna kończy grę."};

// Shared by hurdles and crates, so it can't name either. manual_page() sends the paragraphs of
// `files`, and only those, through for_program(), which puts the program's name in place of each
// PROGRAM: on the hurdles page /usr/lib/PROGRAM/ becomes /usr/lib/hurdles/. The match is for
// capitals, so the ordinary words "program" and "programu" stay as they are, and PREFIX is left
// for the reader to fill in. In an `about` paragraph the placeholder would be printed as it
// stands.
const Text kDataBesideOrHere = {
    "The data files (fonts, pictures, sounds and music) lie in the program's own directory, "
    "/usr/lib/PROGRAM/ in the Debian package (PREFIX/lib/PROGRAM/ after cmake --install). "
    "A data file in the current directory is used first, as the DOS program did; what is not "
    "there is taken from the program's directory. When a file is missing or unusable the "
    "program stops before it starts, naming the file and the places it looked in.",
    "Pliki danych (kroje pisma, obrazki, dźwięki i muzyka) leżą w katalogu programu: "
    "/usr/lib/PROGRAM/ w pakiecie Debiana (PREFIX/lib/PROGRAM/ po cmake --install). Plik "
    "z bieżącego katalogu ma pierwszeństwo, jak w programie DOS; czego tam nie ma, program "
    "bierze ze swojego katalogu. Gdy pliku brak albo jest uszkodzony, program nie rusza "
    "i podaje nazwę pliku oraz miejsca, w których go szukał."};

// The keys of the option screen of hurdles and crates.
const KeyHelp kChooseRow = {{"Up, Down", "strzałki w górę i w dół"},
                            {"choose a row of the options", "wybierają wiersz opcji"}};
// The second part of a KeyHelp is a phrase, not a sentence: manual_page() passes it through
// sentence(), which adds the capital and the full stop. Only ASCII letters are made capitals, so a
// Polish phrase should begin with one, as "zmieniają" does; one that began with "ś" would keep its
// small letter.
const KeyHelp kChangeValue = {{"Left, Right", "strzałki w lewo i w prawo"},
                              {"change the value of the row", "zmieniają wartość wiersza"}};
// The key has the same name in both languages but is written twice, because Text::in() returns the
// chosen field as it is and doesn't fall back on the other one. With an empty Polish half, the
// Polish page would show no key name here.
const KeyHelp kStartGame = {{"Enter", "Enter"}, {"starts the game", "zaczyna grę"}};

// Builds the entries in the order that game_pages.h promises. GamePage is filled by position:
// program, title, whatis, about, keys, files, demonstration, demonstration_about. Neighbouring
// fields of one type, such as program and title, can be swapped without an error from the
// compiler. The program name must be unique: it names the output file (hurdles gives hurdles.6)
// and is what SEE ALSO compares to leave out the page's own game, so two entries with one name
// would overwrite each other's page and both be missing from that list.
std::vector<GamePage> make_pages() {
    std::vector<GamePage> pages;

    // Shooter has its own files paragraph instead of kDataBesideOrHere because only three of its
    // files are looked for in the current directory first; its paths name the program outright, so
    // for_program() finds nothing to replace. The demonstration is typed by the reader into a
    // shell, hence the quotes that keep the key script one argument. In it Space leaves the title
    // screen and the four 1 keys answer the questions in turn: letters, slow, easy, targets drawn
    // at random. If the questions change in number or order, the script and the second `about`
    // paragraph must change with them.
    pages.push_back(GamePage{
        "shooter",
        "MIGOTKI",
        {"a game of letters and digits for young children",
         "gra w litery i cyfry dla małych dzieci"},
        {{"Letters or digits fall down the screen in frames. The child moves a launcher along "
          "the bottom with the arrow keys and fires with Space at the symbol shown in the "
          "target box: a hit (on the capital or the small letter) lights a star, a hit on "
          "another symbol takes one away. Eight stars finish a stage, three stages win the "
          "game and bring the congratulations.",
          "Litery albo cyfry spadają w ramkach. Dziecko przesuwa wyrzutnię strzałkami i strzela "
          "spacją w znak pokazany w ramce celu: trafienie (w wielką lub małą literę) zapala "
          "gwiazdkę, trafienie w inny znak gwiazdkę zabiera. Osiem gwiazdek kończy etap, trzy "
          "etapy wygrywają grę i przynoszą gratulacje."},
         {"Before each game the child answers four questions with the digit keys: letters (1) "
          "or digits (2); the tempo, slow (1), medium (2) or fast (3); easy (1) or hard (2), "
          "where a target that falls out unshot also takes a star; and whether the three "
          "target symbols are drawn at random (1) or typed in (2).",
          "Przed każdą grą dziecko odpowiada klawiszami cyfr na cztery pytania: litery (1) czy "
          "cyfry (2); tempo wolne (1), średnie (2) czy szybkie (3); łatwo (1) czy trudno (2) — "
          "wtedy gwiazdkę zabiera też cel, który spadł nietrafiony; znaki losowane (1) czy "
          "wpisane (2)."},
         kEmulatedPc},
        {{{"any key", "dowolny klawisz"}, {"leaves the title screen", "kończy ekran tytułowy"}},
         {{"1, 2, 3", "1, 2, 3"}, {"answer the questions", "odpowiedzi na pytania"}},
         {{"letters, digits", "litery, cyfry"},
          {"the three targets, when they are typed in; Alt+A gives ą, Alt+Shift+A Ą, and so "
           "on for the other Polish letters (AltGr works the same)",
           "trzy wpisywane cele; Alt+A daje ą, Alt+Shift+A Ą, podobnie inne polskie litery "
           "(AltGr działa tak samo)"}},
         {{"Left, Right", "strzałki w lewo i w prawo"},
          {"move the launcher", "przesuwają wyrzutnię"}},
         {{"Space", "spacja"}, {"fires", "strzał"}},
         {{"Enter", "Enter"},
          {"pauses the game; any key goes on", "pauza; dowolny klawisz wznawia grę"}},
         {{"F5", "F5"}, {"switches the sound off and on", "wyłącza i włącza dźwięk"}},
         {{"Esc", "Esc"},
          {"ends the game and returns to the questions; on the questions, ends the program",
           "kończy grę i wraca do pytań; przy pytaniach kończy program"}}},
        {{"The data files lie in the program's own directory, /usr/lib/shooter/ in the Debian "
          "package (PREFIX/lib/shooter/ after cmake --install), and are read from there; only "
          "the fonts and the emblem of the title screen (font24.2kf, znaczek.bin, e14x8.fon) "
          "are taken from the current directory first, as the DOS program did. When a file is "
          "missing or unusable the program stops before it starts, naming the file and the "
          "places it looked in.",
          "Pliki danych leżą w katalogu programu: /usr/lib/shooter/ w pakiecie Debiana "
          "(PREFIX/lib/shooter/ po cmake --install) i stamtąd są czytane; tylko kroje pisma "
          "i znaczek ekranu tytułowego (font24.2kf, znaczek.bin, e14x8.fon) program bierze "
          "najpierw z bieżącego katalogu, jak program DOS. Gdy pliku brak albo jest uszkodzony, "
          "program nie rusza i podaje nazwę pliku oraz miejsca, w których go szukał."},
         {"The second byte of konfig.rj in that directory chooses the sound: b the Sound "
          "Blaster (the default), g the PC speaker, 1 or 2 a converter on the first or second "
          "parallel port, c no sound.",
          "Drugi bajt pliku konfig.rj w tym katalogu wybiera dźwięk: b karta Sound Blaster "
          "(domyślnie), g głośniczek, 1 lub 2 przetwornik na pierwszym lub drugim porcie "
          "równoległym, c bez dźwięku."}},
        "--window --autoplay --keys \"wait:2500 Space wait:1500 1 wait:400 1 wait:400 1 "
        "wait:400 1 wait:400 Enter\"",
        {"a demonstration a teacher can watch: the questions answered by the key script, the "
         "game played by the demo player",
         "pokaz dla nauczyciela: na pytania odpowiada skrypt klawiszy, w grę gra program"}});

    // The keys are listed in the order a player meets them: title, option screen, run, then Esc,
    // whose meaning depends on the screen. The three shared entries therefore stand in the middle.
    // Words shown by the game, such as PROSTA 1 or WOLNE, stay Polish in the English text too, so
    // that the reader can find them on the screen. The *.WAV paragraph must follow
    // kDataBesideOrHere, since it speaks of the directory found by the search described there. In
    // the demonstration Space ends the title and Enter starts the game with the options as they
    // stand.
    pages.push_back(GamePage{
        "hurdles",
        "HOPLA",
        {"a game of rhythm for young children", "gra w rytm dla małych dzieci"},
        {{"A jumper on the upper track shows a rhythm by jumping fences, each jump with a "
          "sound. Then it is the child's turn: the first Space starts the jumper on the lower "
          "track and is also its first jump; after that, Space before every fence. A jump "
          "without a fence or a fence without a jump, and the run is repeated with the same "
          "pattern. Every run that succeeds lights a window in the wall; ten windows bring "
          "\"WSPANIALE !\" and a reward with a tune.",
          "Skoczek na górnej bieżni pokazuje rytm, skacząc przez płotki; każdemu skokowi "
          "towarzyszy dźwięk. Potem kolej na dziecko: pierwsza spacja rusza skoczka na dolnej "
          "bieżni i jest zarazem pierwszym skokiem; dalej spacja przed każdym płotkiem. Skok "
          "bez płotka albo płotek bez skoku — bieg się powtarza z tym samym wzorem. Każdy udany "
          "bieg zapala okienko w murze; dziesięć okienek to „WSPANIALE !” i nagroda z "
          "melodią."},
         {"The options: the game kind, PROSTA 1 (fences on both tracks), PROSTA 2 (on the "
          "upper one only), PROSTA 3 (none: only the jumps and the sounds) or CIĄGŁA (one long "
          "run in which the pattern repeats, two repetitions hidden, and the fences come to "
          "the jumper); the tempo, WOLNE (slow) or SZYBKIE (fast); and the least (OD) and the "
          "greatest (DO) number of fences in a pattern. Without a Sound Blaster card the "
          "jumps and the reward sound on the PC speaker.",
          "Opcje: rodzaj gry — PROSTA 1 (płotki widać na obu bieżniach), PROSTA 2 (tylko na "
          "górnej), PROSTA 3 (nigdzie: zostają skoki i dźwięki) albo CIĄGŁA (jeden długi "
          "bieg, wzór się powtarza, dwa powtórzenia są ukryte, płotki same biegną do "
          "skoczka); tempo WOLNE albo SZYBKIE; najmniej (OD) i najwięcej (DO) płotków we "
          "wzorze. Bez karty Sound Blaster skoki i nagroda brzmią z głośniczka."},
         kEmulatedPc},
        {{{"any key", "dowolny klawisz"},
          {"ends the title and leads to the options; ends the reward",
           "kończy ekran tytułowy i prowadzi do opcji; kończy nagrodę"}},
         kChooseRow,
         kChangeValue,
         kStartGame,
         {{"Space", "spacja"},
          {"the child's jump; the first one starts the run", "skok dziecka; pierwsza rusza bieg"}},
         {{"Esc", "Esc"},
          {"during a run, back to the options; on the options, the farewell scene, which any "
           "key ends",
           "w czasie biegu powrót do opcji; w opcjach pożegnanie, które kończy dowolny "
           "klawisz"}}},
        {kDataBesideOrHere,
         {"Every *.WAV file of the directory the data files were found in (the current one "
          "only when it holds them) is a sound of the jumps.",
          "Każdy plik *.WAV z katalogu, w którym program znalazł swoje pliki danych (bieżącego "
          "tylko wtedy, gdy je zawiera), jest dźwiękiem skoków."}},
        "--window --autoplay --keys \"wait:8000 Space wait:2000 Enter\"",
        {"the program plays as a child would, with a mistake now and then",
         "program sam gra jak dziecko, czasem się myli"}});

    // Only Space and Esc end the intro here, where the other two games take any key at their
    // title, so the first key of the demonstration script can't be swapped freely; Enter then
    // starts the game from the option screen. Space has a second use after a round, which is why
    // its entry names both. The title has several words and goes into the NAME line just as
    // written, without roff_text(), so it must hold nothing that roff would read as markup; the
    // .TH line uses the one-word program name instead.
    pages.push_back(GamePage{
        "crates",
        "PLAMOTY DROBATY STRZAMKI",
        {"a game of matching figures for young children",
         "gra w dopasowywanie obrazków dla małych dzieci"},
        {{"A person lays one figure (a shape, a symbol, a digit or an arrow) on each of the "
          "boards in front of the hills. Then a helicopter flies across the sky again and "
          "again, each time carrying a crate with a figure, and the child presses Space when "
          "the crate hangs above the board whose figure belongs with it: the crate drops onto "
          "that hill. Right crates stay, wrong ones are fetched away by a second person; some "
          "kinds also send crates whose figure is on no board, which must be let fly past. "
          "When every board has its crate a tune plays until Space (the next round) or Esc "
          "(the options).",
          "Ludek kładzie na każdej tablicy przed pagórkami jeden obrazek (kształt, symbol, "
          "cyfrę albo strzałkę). Potem helikopter przelatuje raz za razem przez niebo, za "
          "każdym razem ze skrzynką z obrazkiem, a dziecko naciska spację, gdy skrzynka wisi "
          "nad tablicą z pasującym obrazkiem: skrzynka spada na ten pagórek. Dobre skrzynki "
          "zostają, złe zabiera drugi ludek; w niektórych grach przylatują też skrzynki, "
          "których obrazka nie ma na żadnej tablicy — te trzeba przepuścić. Gdy każda tablica "
          "ma swoją skrzynkę, gra melodia, aż dziecko naciśnie spację (następna runda) albo "
          "Esc (opcje)."},
         {"The options: the game kind, FIGURY 1, FIGURY 2, FIGURY 3, SYMBOLE, CYFRY or "
          "STRZAMKI; the tempo, WOLNE, ŚREDNIE or SZYBKIE; and LICZBA PRÓB, how many times "
          "(1 to 3) a crate that belongs on a board flies past before it is given up.",
          "Opcje: rodzaj gry — FIGURY 1, FIGURY 2, FIGURY 3, SYMBOLE, CYFRY albo STRZAMKI; "
          "tempo WOLNE, ŚREDNIE albo SZYBKIE; LICZBA PRÓB — ile razy (1–3) przelatuje "
          "skrzynka, która pasuje do tablicy, zanim zostanie zabrana."},
         kEmulatedPc},
        {{{"Space, Esc", "spacja, Esc"},
          {"end the intro; the options follow", "kończą wstęp; potem są opcje"}},
         kChooseRow,
         kChangeValue,
         kStartGame,
         {{"Space", "spacja"},
          {"drops the crate onto the hill below it; after a round, the next round",
           "zrzuca skrzynkę na pagórek pod nią; po rundzie następna runda"}},
         {{"S", "S"},
          {"switches the music off and on (in the intro and in play)",
           "wyłącza i włącza muzykę (we wstępie i w grze)"}},
         {{"Esc", "Esc"},
          {"during play, back to the options; on the options, the farewell scene, which any "
           "key ends",
           "w czasie gry powrót do opcji; w opcjach pożegnanie, które kończy dowolny "
           "klawisz"}}},
        {kDataBesideOrHere},
        "--window --autoplay --keys \"wait:4000 Space wait:3000 Enter\"",
        {"the program plays as a child would, with a mistake now and then",
         "program sam gra jak dziecko, czasem się myli"}});

    // The vector can leave the function without its texts being copied: the entries hold
    // string_views of literals, which last as long as the program. A text put together at run
    // time, in a local std::string for instance, would be gone by the time the page is written.
    return pages;
}

}  // namespace

// Each call gives the same vector, so callers may keep references to its entries. That matters
// because main.cpp walks the list and calls manual_page() for each entry, which walks the same
// list again for SEE ALSO; neither loop disturbs the other, as the vector is const.
const std::vector<GamePage>& game_pages() {
    // Built at the first call, not at program start, and once only, even with several threads
    // calling. Should make_pages() throw, for want of memory say, the next call tries again.
    static const std::vector<GamePage> pages = make_pages();
    return pages;
}

}  // namespace manual
