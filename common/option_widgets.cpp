// The option-screen widgets of hurdles and crates: the two banners, the label frames,
// the arrow marks of the selected row and the key reading of the options loop.
#include "common/option_widgets.h"

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)

#include "common/draw.h"
#include "common/text.h"
#include "platform/pc.h"

namespace {

// Where each program puts its rows. Arrow row i and label row n share one formula.
#if defined(PC_VARIANT_HURDLES)
constexpr int kArrowRows = 4;
constexpr int kFirstRow = 134;  // reference row of arrow row 0 and label 0
// Reference rows fall at 134, 214, 294 and 374.
constexpr int kRowPitch = 80;
constexpr int kFirstFrameTop = 90;
constexpr int kFrameHeight = 59;  // bottom row - top row
constexpr std::uint8_t kUnselectedColour = 2;
constexpr const char* kLabels[3] = {"RODZAJ GRY", "TEMPO GRY", "AKCENTY"};
#else
constexpr int kArrowRows = 3;
constexpr int kFirstRow = 149;
// Reference rows fall at 149, 254 and 359.
constexpr int kRowPitch = 105;
constexpr int kFirstFrameTop = 105;
constexpr int kFrameHeight = 59;
constexpr std::uint8_t kUnselectedColour = 3;
// The literal is split because B is a hex digit: written together, the escape would run on and
// read as \xA3B.
constexpr const char* kLabels[3] = {"RODZAJ GRY", "TEMPO GRY",
                                    "LICZBA PR\xA3"
                                    "B"};
#endif

constexpr int kLeftArrowX = 328;
constexpr int kRightArrowX = 610;
constexpr std::uint8_t kArrowColour1 = 12;
constexpr std::uint8_t kArrowColour2 = 0;

constexpr std::uint8_t kBannerColour = 11;
constexpr std::uint8_t kBevelOuter = 0;   // black
constexpr std::uint8_t kBevelMiddle = 8;  // dark grey
constexpr std::uint8_t kBevelInner = 7;   // light grey
constexpr std::uint8_t kBannerText1 = 0;
constexpr std::uint8_t kBannerText2 = 12;
constexpr std::uint8_t kLabelText1 = 15;
constexpr std::uint8_t kLabelText2 = 4;

// Frames span byte columns 2-39, pixels 16-319.
constexpr int kFrameFirstColumn = 2;
constexpr int kFrameLastColumn = 39;
// The same frame in pixels, for bevel: column 2 starts at 2 * 8 = 16 and column 39 ends at 39 * 8
// + 7 = 319. Change both pairs together.
constexpr int kFrameLeft = 16;
constexpr int kFrameRight = 319;
constexpr int kLabelX = 32;

constexpr int kKeyEnter = 13;
constexpr int kKeyEsc = 27;
// Added to the second code of an extended key to keep it apart from plain characters: 0x4B alone
// is 'K', while 256 + 0x4B is the left arrow.
constexpr int kExtended = 256;
constexpr int kKeyUp = kExtended + 0x48;     // 328
constexpr int kKeyLeft = kExtended + 0x4B;   // 331
constexpr int kKeyRight = kExtended + 0x4D;  // 333
constexpr int kKeyDown = kExtended + 0x50;   // 336
constexpr int kBell = 7;

// Hides the two forms of pas. The crates one paints through svscreen by itself, so both variants
// fill the same picture.
void fill_rows(int first, int last, std::uint8_t colour) {
#if defined(PC_VARIANT_HURDLES)
    pas(first, last, colour, svscreen);
#else
    pas(first, last, colour);
#endif
}

// A three-line bevel inside the rectangle: black outside, dark grey, light grey inside.
void bevel(int x0, int y0, int x1, int y1) {
    rectangle(x0, y0, x1, y1, kBevelOuter);
    rectangle(x0 + 1, y0 + 1, x1 - 1, y1 - 1, kBevelMiddle);
    rectangle(x0 + 2, y0 + 2, x1 - 2, y1 - 2, kBevelInner);
}

void banner(int top, int bottom, int text_row, const char* text) {
    // The fill comes first because it overwrites whole rows; the bevel and text are drawn on top.
    fill_rows(top, bottom, kBannerColour);
    bevel(0, top, 639, bottom);
    pisz_2k(120, text_row, text, 4, kBannerText1, kBannerText2);
}

KeySound unexpected_key_sound = nullptr;  // the bell

void unexpected_key() {
    if (unexpected_key_sound != nullptr) {
        unexpected_key_sound();
        return;
    }
    pc::putch(kBell);
}

}  // namespace

void set_unexpected_key_sound(KeySound sound) {
    unexpected_key_sound = sound;
}

std::uint16_t rkey() {
    int key = pc::getch();
    // An extended key arrives as 0 followed by its code. Both must be read in one call, or the
    // code would be taken for the next key press.
    if (key == 0) key = kExtended + pc::getch();
    switch (key) {
        case kKeyEnter:
            return rkey_code::kEnter;
        case kKeyEsc:
            return rkey_code::kEsc;
        case kKeyUp:
            return rkey_code::kUp;
        case kKeyRight:
            return rkey_code::kRight;
        case kKeyDown:
            return rkey_code::kDown;
        case kKeyLeft:
            return rkey_code::kLeft;
        default:
            unexpected_key();
            return rkey_code::kOther;
    }
}

void strzalki(int selected) {
    // Every row is redrawn, so the previous selection needs no remembering: its marks are painted
    // over with both layers in the unselected colour. A number outside the rows leaves none
    // selected.
    for (int i = 0; i < kArrowRows; ++i) {
        const int y = kFirstRow + kRowPitch * i;
        const std::uint8_t c1 = i == selected ? kArrowColour1 : kUnselectedColour;
        const std::uint8_t c2 = i == selected ? kArrowColour2 : kUnselectedColour;
        pisz_2k(kLeftArrowX, y, ">", 4, c1, c2);
        pisz_2k(kRightArrowX, y, "<", 4, c1, c2);
    }
}

void pisz_tytul() {
    // Both bands are 60 rows high, with the text's reference row 44 below the top: 0 + 44 and 420
    // + 44.
    banner(0, 59, 44, "START - <Enter>");
    banner(420, 479, 464, "KONIEC - <Esc>");
}

void ramka_opcji(int n) {
    // In hurdles n = 1 gives rows 170 to 229, with the label at 134 + 80 = 214, again 44 below the
    // top.
    const int top = kFirstFrameTop + kRowPitch * n;
    const int bottom = top + kFrameHeight;
    // svscreen is passed because bevel draws through it too; another segment would part the fill
    // from its border.
    block(kFrameFirstColumn, top, kFrameLastColumn, bottom, kBannerColour, svscreen);
    bevel(kFrameLeft, top, kFrameRight, bottom);
    // Guards the three-entry label table; any other n still gets its frame, but no text.
    if (n >= 0 && n < 3) {
        pisz_2k(kLabelX, kFirstRow + kRowPitch * n, kLabels[n], 2, kLabelText1, kLabelText2);
    }
}

#endif
