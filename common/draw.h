// The one-colour drawing primitives (write mode 3). Pixel coordinates for points, lines
// and rectangles; byte columns (8 pixels) and pixel rows for blocks, bands, the cloud and
// the checkered patch. Rows above 479 address the hidden area. Nothing clips.
#pragma once

#include <cstdint>

#include "common/variant.h"

inline constexpr std::uint16_t kVisibleSegment = 0xA000;
inline constexpr std::uint16_t kHiddenSegment = 0xA960;

#if defined(PC_VARIANT_HURDLES) || defined(PC_VARIANT_CRATES)
extern std::uint16_t svscreen;  // 0xA000: the visible picture
extern std::uint16_t shscreen;  // 0xA960: the hidden area (row 480 of svscreen)

// In the colour of the last tryb3, through svscreen.
void point(int x, int y);
void line_hor(int x0, int x1, int y);
void line_ver(int x, int y0, int y1);
void rectangle(int x0, int y0, int x1, int y1, std::uint8_t colour);
void block(int c0, int r0, int c1, int r1, std::uint8_t colour, std::uint16_t segment);
void chmura(int c, int r);
#endif

#if defined(PC_VARIANT_HURDLES)
void line(int x0, int y0, int x1, int y1);
void pas(int r0, int r1, std::uint8_t colour, std::uint16_t segment);
#endif

#if defined(PC_VARIANT_CRATES)
void pas(int r0, int r1, std::uint8_t colour);
void desen(int c, int r, std::uint8_t colour);
#endif

#if defined(PC_VARIANT_SHOOTER)
void pas(int r0, int r1, std::uint8_t colour);
void block_pelny(int c0, int r0, int c1, int r1, std::uint8_t colour);
#endif
