/*
 * Asks the questions that shape the next game and leaves the answers in letters_mode, tempo_key,
 * hard and targets, which play.cpp reads. Questions come from constant tables of positioned texts;
 * after an accepted key the dialogue stores the answer, fills an area with the background, writes
 * the chosen word and adds the next question. Letters or digits has to be settled first, because
 * later texts, the random draw and the check of typed targets depend on it. Esc at a digit-key
 * question returns 1 at once, and answers stored before it stay.
 */
#include "shooter/options_dialog.h"

#include "common/draw.h"
#include "common/rgb.h"
#include "common/text.h"
#include "common/write_modes.h"
#include "platform/pc.h"
#include "shooter/keyboard.h"
#include "shooter/play.h"
#include "shooter/polish_letters.h"

namespace shooter {

std::uint16_t letters_mode = 1;
std::uint16_t tempo_key = '1';
std::uint16_t hard = 0;
std::uint16_t targets[3] = {'A', 'B', 'C'};

namespace {

constexpr std::uint16_t kEsc = 27;
constexpr std::uint8_t kBackground = 3;
constexpr std::uint8_t kQuestion = 11;
constexpr std::uint8_t kKey = 12;
constexpr std::uint8_t kChoice = 10;
constexpr std::uint8_t kPrompt = 14;
constexpr int kAnswerX = 430;

struct Text {
    int x, y;
    const char* text;
    std::uint8_t colour;
};

void write(const Text& t) {
    pisz_2k_opcji(t.x, t.y, t.text, t.colour, 0);
}
// N is deduced from the array itself, so a table can gain or lose rows without a separate count to
// keep in step.
template <std::size_t N>
void write_all(const Text (&texts)[N]) {
    for (const Text& t : texts) write(t);
}

// Mazovia: ś 0x9E, ń 0xA4, ł 0x92.
constexpr Text kKind[] = {{180, 60, "Rodzaj gry:", kQuestion},
                          {196, 130, "1", kKey},
                          {193, 180, "2", kKey},
                          {216, 130, " - litery", kChoice},
                          {217, 180, " - cyfry", kChoice}};
constexpr Text kTempo[] = {{182, 130, "Tempo gry:", kQuestion},
                           {196, 200, "1", kKey},
                           {190, 260, "2", kKey},
                           {190, 320, "3", kKey},
                           {216, 200, " - wolne", kChoice},
                           {216, 260,
                            " - \x9E"
                            "rednie",
                            kChoice},
                           {216, 320, " - szybkie", kChoice}};
// The literals are split because a hexadecimal escape takes in all hex digits that follow it:
// unsplit, the c of "ci" would join \x9E and the a of "atwo" would join \x92.
constexpr Text kLevel[] = {{58, 200,
                            "Stopie\xA4 trudno\x9E"
                            "ci:",
                            kQuestion},
                           {181, 270, "1", kKey},
                           {175, 330, "2", kKey},
                           {191, 270,
                            " - \x92"
                            "atwo",
                            kChoice},
                           {193, 330, " - trudno", kChoice}};
constexpr Text kChoose[] = {{166, 350, "1", kKey},
                            {160, 420, "2", kKey},
                            {176, 350, " - losowane", kChoice},
                            {175, 420, " - wybierane", kChoice}};
constexpr Text kLetterPrompts[] = {{108, 270, "Pierwsza litera:", kPrompt},
                                   {164, 340, "Druga litera:", kPrompt},
                                   {134, 410, "Trzecia litera:", kPrompt}};
constexpr Text kDigitPrompts[] = {{102, 270, "Pierwsza cyfra:", kPrompt},
                                  {160, 340, "Druga cyfra:", kPrompt},
                                  {130, 410, "Trzecia cyfra:", kPrompt}};

void answer(int y, const char* text) {
    pisz_2k_opcji(kAnswerX, y, text, kChoice, 0);
}

// Waits for one of the keys of `accepted` or Esc; returns the key.
std::uint16_t wait_choice(const char* accepted) {
    // Other keys are dropped and the wait goes on, so a caller that has ruled out Esc holds one of
    // its own digits and needs no further check.
    for (;;) {
        const std::uint16_t key = read_key();
        if (key == kEsc) return key;
        for (const char* a = accepted; *a; ++a)
            if (key == static_cast<std::uint8_t>(*a)) return key;
    }
}

// Keys without a character arrive from read_key as 256 or more, so they fail the upper bound.
bool is_digit_key(std::uint16_t key) {
    return key >= '0' && key <= '9';
}

// A letter other than Q, X and V, different from the targets chosen before it.
std::uint16_t random_letter(int before) {
    // Draws again until the letter fits. Only the first `before` entries are compared, since the
    // later ones still hold values from before this draw. With A and K already chosen, a drawn K
    // or Q is thrown away, while M is returned.
    for (;;) {
        const auto t = static_cast<std::uint16_t>('A' + random(26));
        if (t == 'Q' || t == 'X' || t == 'V') continue;
        bool repeated = false;
        for (int k = 0; k < before; ++k) repeated |= targets[k] == t;
        if (!repeated) return t;
    }
}

std::uint16_t random_digit(int before) {
    for (;;) {
        const auto t = static_cast<std::uint16_t>('0' + random(10));
        bool repeated = false;
        for (int k = 0; k < before; ++k) repeated |= targets[k] == t;
        if (!repeated) return t;
    }
}

void clear_video_memory() {
    tryb3_reset(kBackground);
    // The read before each write loads the adapter's latches from that address, which a planar
    // write can then combine with the data, so it must stay although its result is unused. The
    // limit of 65520 also fits the 16-bit counter, so the loop can end.
    for (std::uint16_t i = 0; i < 65520; ++i) {
        pc::peekb(0xA000, i);
        pc::pokeb(0xA000, i, 0xFF);
    }
}

}  // namespace

int options_dialog() {
    std::uint8_t palette[192];
    // The buffer has room for 64 colours of three bytes, 192 in all. The same buffer goes to
    // screen_on once the first question is drawn.
    screen_off(0, 64, palette);
    clear_video_memory();
    write_all(kKind);
    screen_on(0, 64, palette);

    std::uint16_t key = wait_choice("12");
    if (key == kEsc) return 1;
    letters_mode = key == '1' ? 1 : 0;
    block_pelny(17, 90, 50, 200, kBackground);
    answer(60, letters_mode ? "litery" : "cyfry");
    write_all(kTempo);

    key = wait_choice("123");
    if (key == kEsc) return 1;
    tempo_key = key;
    block_pelny(18, 165, 55, 340, kBackground);
    static constexpr const char* kTempoNames[3] = {"wolne",
                                                   "\x9E"
                                                   "rednie",
                                                   "szybkie"};
    // wait_choice let through only '1' to '3', so the index stays within 0 to 2; '2' gives index
    // 1.
    answer(130, kTempoNames[tempo_key - '1']);
    write_all(kLevel);

    key = wait_choice("12");
    if (key == kEsc) return 1;
    hard = key == '2' ? 1 : 0;
    block_pelny(18, 220, 55, 340, kBackground);
    answer(200, hard ? "trudno"
                     : "\x92"
                       "atwo");
    write(letters_mode ? Text{266, 270, "Litery:", kQuestion}
                       : Text{288, 270, "Cyfry:", kQuestion});
    write_all(kChoose);

    key = wait_choice("12");
    if (key == kEsc) return 1;
    block_pelny(18, 310, 58, 450, kBackground);
    if (key == '1') {
        answer(270, "losowane");
        // Passing i limits the comparison to targets drawn in this loop: the first is free, the
        // third must differ from two.
        for (int i = 0; i < 3; ++i) targets[i] = letters_mode ? random_letter(i) : random_digit(i);
    } else {
        block_pelny(25, 230, 58, 300, kBackground);
        const Text* prompts = letters_mode ? kLetterPrompts : kDigitPrompts;
        for (int i = 0; i < 3; ++i) {
            write(prompts[i]);
            std::uint16_t typed;
            // Keys of the wrong kind are ignored without an echo. Typed targets are not compared
            // with each other, so the same symbol may serve more than one stage.
            do {
                typed = read_key();
            } while (letters_mode ? !is_letter_key(typed) : !is_digit_key(typed));
            // The capital form is stored, as with drawn letters; play.cpp derives the small form
            // from it.
            targets[i] = upper_pl(typed);
            const char text[2] = {static_cast<char>(targets[i]), '\0'};
            // The rows come out as 270, 340 and 410, the same as in the prompt tables, so the two
            // have to change together.
            pisz_2k_opcji(kAnswerX, 270 + 70 * i, text, kKey, 0);
        }
    }
    // A last key press starts the game, which leaves time to see the chosen targets; Esc can still
    // end the program here.
    return read_key() == kEsc ? 1 : 0;
}

}  // namespace shooter
