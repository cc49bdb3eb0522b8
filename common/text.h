// The two fonts and the text routines: "font24.2kf" (two-layer proportional glyphs) and
// "e14x8.fon" (8x14, one colour). Texts are NUL-terminated Mazovia byte strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/variant.h"
#include "platform/data_file_error.h"
#include "platform/far_pointer.h"

inline constexpr std::size_t kFont2kSize = 27180;
inline constexpr std::size_t kFontmSize = 3584;
// The font files and what the messages call them.
inline constexpr const char* kFont2kFile = "font24.2kf";
inline constexpr const char* kFont2kWhat = "the large two-layer font";
inline constexpr const char* kFontmFile = "e14x8.fon";
inline constexpr const char* kFontmWhat = "the 8x14 font";
// "Z.BIN" and "znaczek.bin", read and never drawn.
inline constexpr const char* kEmblemWhat = "the emblem";

extern std::uint8_t font_2k[kFont2kSize];
extern std::uint8_t fontm[kFontmSize];

// Read "font24.2kf" (27 180 bytes) into font_2k / "e14x8.fon" (3 584 bytes) into fontm
// from the current directory, adding to `problems` when the file is missing, the 8x14
// font is short or a character the programs write has no usable large glyph.
void wczytaj_font_2k(pc::DataProblems& problems);
void wczytaj_fontm(pc::DataProblems& problems);

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)
// Loads the fonts as the program does (hurdles: both, crates: the large one); a missing,
// short or broken file stops the program (pc::DataFileError naming it).
void wczytanie_fontu();
// Reads the 2 048 bytes of the emblem "Z.BIN" into a far-heap buffer and frees it again;
// adds a problem when the file is missing or shorter than the emblem.
void wczytaj_z_bin(pc::DataProblems& problems);
#endif

// Draws one two-layer glyph record at byte `dest` of segment 0xA000 with `shift` 0-7.
// The record must lie in a font image (font_2k or, in shooter, the second copy); one that
// does not, or whose layers run past the image's end, is not drawn.
void rysuj_znak_2k(const std::uint8_t* glyph, std::uint16_t dest, std::uint8_t shift,
                   std::uint8_t colour1, std::uint8_t colour2);
// Draws `text` from font_2k at x, reference row y: a space advances 15 pixels, any other
// character advance + spacing; a character whose record lies outside the image is skipped
// (nothing drawn, no advance).
void pisz_2k(int x, int y, const char* text, int spacing, std::uint8_t colour1,
             std::uint8_t colour2);
// One 8x14 character / a string of them, in the colour of the last tryb3.
void font(int col, int row, std::uint8_t c);
void napis(int col, int row, const char* text);

// Checks a font24.2kf image: every character the programs write has a record inside the
// first `size` bytes; returns an empty string or what is wrong.
const char* check_font_2k(const std::uint8_t* image, std::size_t size);
// The same check as a message's "what is wrong": "" or "no usable glyph for character
// 0x41 'A': its glyph has zero width or height".
std::string font_2k_problem(const std::uint8_t* image, std::size_t size);

#if defined(PC_VARIANT_CRATES)
// Reads "Z.BIN" and "e14x8.fon" again, then writes the credits block in colour 11.
void znaczek();
#endif

#if defined(PC_VARIANT_SHOOTER)
// The second copy of "font24.2kf", loaded whole at start-up (far heap).
extern pc::FarPtr font_2k_copy;
extern std::uint16_t font_2k_copy_size;
// The emblem read with the title screen's fonts; nothing draws it.
extern std::uint8_t znaczek_bin[512];
// pisz_2k over the first copy, with the speaker blip after every character.
void pisz_2k_dzwiek(int x, int y, const char* text, int spacing, std::uint8_t colour1,
                    std::uint8_t colour2);
// pisz_2k with the glyphs of the second copy.
void pisz_2k_gry(int x, int y, const char* text, int spacing, std::uint8_t colour1,
                 std::uint8_t colour2);
void pisz_2k_opcji(int x, int y, const char* text, std::uint8_t colour1, std::uint8_t colour2);
// The glyph record of `c` in the second copy (nullptr when it is unusable).
const std::uint8_t* glyph_gry(std::uint8_t c);
#endif
