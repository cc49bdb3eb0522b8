// Draws the game screen's picture: the play area, launcher track, progress columns and target
// box in their frames, on a calm background with a few sparkles.
#pragma once

#include "tools/shooter_data/indexed_image.h"
#include "tools/shooter_data/sprite_set.h"

namespace shooter_data {

IndexedImage draw_playfield(const SpriteSet& sprites);

}  // namespace shooter_data
