// Emblem pictures drawn from a short text of shapes, one per line, onto a 1-bit picture:
//
//   size W H                      picture size (first line)
//   ink on | off                  later shapes set (on) or clear (off) their pixels
//   disc CX CY R                  filled circle
//   ring CX CY R T                circle line of thickness T inside radius R
//   star CX CY RO RI N ROT        N-pointed star, outer/inner radius, first point at ROT°
//   rays CX CY R0 R1 N W ROT      N pointed rays from radius R0 (base W wide) out to R1
//   arc CX CY R T A0 A1           thick circle line from angle A0 to A1 (degrees,
//                                 0 = right, 90 = down)
//
// '#' starts a comment. A pixel belongs to a shape when its centre does.
#pragma once

#include <string_view>

#include "tools/font/bitmap.h"

namespace fontgen {

// Throws std::invalid_argument with the line number on a malformed line.
Bitmap draw_emblem(std::string_view source);

}  // namespace fontgen
