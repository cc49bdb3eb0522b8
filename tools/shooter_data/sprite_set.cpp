/*
 * Reads the sprite drawings from a directory, renders them as indexed pictures, and arranges
 * eleven of them in the order the bitmap file uses.
 */
#include "tools/shooter_data/sprite_set.h"

#include "tools/shooter_data/pixel_art.h"
#include "tools/shooter_data/playfield_layout.h"

namespace shooter_data {

SpriteSet load_sprite_set(const std::filesystem::path& sprite_dir) {
    auto art = [&](const char* name) { return read_pixel_art(sprite_dir / name); };
    SpriteSet set;
    set.shot = render_pixel_art(art("shot.txt"));
    const PixelArt frame = art("frame.txt");
    const PixelArt mark = art("mark.txt");
    // The frame and the mark are each read once and rendered three times, with only the colour
    // bound to "stage" changing.
    for (std::size_t stage = 0; stage < 3; ++stage) {
        set.frames[stage] = render_pixel_art(frame, {{"stage", kStageColours[stage]}});
        set.marks[stage] = render_pixel_art(mark, {{"stage", kStageColours[stage]}});
    }
    set.launcher = render_pixel_art(art("launcher.txt"));
    set.hit_wrong = render_pixel_art(art("hit_wrong.txt"));
    set.hit_right = render_pixel_art(art("hit_right.txt"));
    set.mark_empty = render_pixel_art(art("mark_empty.txt"));
    set.sparkles = {render_pixel_art(art("sparkle_small.txt")),
                    render_pixel_art(art("sparkle_big.txt"))};
    return set;
}

std::array<IndexedImage, 11> mapy_bitmaps(const SpriteSet& s) {
    // The order does not follow the stages: frames go in as 0, 2, 1 and marks as 1, 2, 0. Sparkles
    // are not part of this list.
    return {s.shot,      s.frames[0], s.frames[2], s.frames[1], s.launcher,  s.hit_wrong,
            s.hit_right, s.marks[1],  s.marks[2],  s.marks[0],  s.mark_empty};
}

}  // namespace shooter_data
