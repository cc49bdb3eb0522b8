#include "tools/shooter_data/playfield.h"

#include "tools/shooter_data/planar_picture.h"
#include "tools/shooter_data/playfield_layout.h"

namespace shooter_data {

namespace {

// A rectangle with its corners rounded off by a quarter circle of the given radius.
void fill_rounded(IndexedImage& image, const Rect& r, int radius, std::uint8_t colour) {
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) {
            const int cx = x < r.x0 + radius   ? r.x0 + radius
                           : x > r.x1 - radius ? r.x1 - radius
                                               : x;
            const int cy = y < r.y0 + radius   ? r.y0 + radius
                           : y > r.y1 - radius ? r.y1 - radius
                                               : y;
            const int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy <= radius * radius + radius) image.plot(x, y, colour);
        }
}

// A panel: a rounded band of the frame colour with a line on its outside, and a line
// around each region inside it.
void draw_panel(IndexedImage& image, const Rect& panel, std::initializer_list<Rect> regions) {
    fill_rounded(image, panel, 7, kFrameLineColour);
    fill_rounded(image, panel.grown(-2), 5, kFrameBandColour);
    for (const Rect& region : regions) {
        const Rect line = region.grown(1);
        image.fill(line.x0, line.y0, line.x1, line.y1, kFrameLineColour);
    }
}

struct Sparkle {
    int x, y;
    std::size_t art;
};

// Small sparkles in the background strips above and below the panels.
constexpr Sparkle kSparkles[] = {
    {30, 4, 1},    {70, 10, 0},   {150, 6, 0},   {205, 2, 1},   {262, 9, 0},
    {330, 4, 1},   {392, 10, 0},  {450, 3, 1},   {520, 9, 0},   {575, 3, 1},
    {616, 9, 0},   {44, 464, 0},  {96, 468, 1},  {180, 464, 1}, {250, 470, 0},
    {318, 465, 1}, {384, 469, 0}, {452, 464, 1}, {514, 470, 0}, {590, 465, 1},
};

}  // namespace

IndexedImage draw_playfield(const SpriteSet& sprites) {
    IndexedImage screen(kScreenWidth, kScreenHeight, kBackgroundColour);
    for (const Sparkle& s : kSparkles)
        screen.blit(sprites.sparkles.at(s.art), s.x, s.y, kBackgroundColour);

    draw_panel(screen, kLeftPanel,
               {kProgressColumns[0], kProgressColumns[1], kProgressColumns[2], kTargetBox});
    draw_panel(screen, kRightPanel, {kPlayArea, kLauncherTrack});

    for (const Rect& column : kProgressColumns)
        screen.fill(column.x0, column.y0, column.x1, column.y1, kTrackColour);
    screen.fill(kTargetBox.x0, kTargetBox.y0, kTargetBox.x1, kTargetBox.y1, kTargetBoxColour);
    screen.fill(kPlayArea.x0, kPlayArea.y0, kPlayArea.x1, kPlayArea.y1, kSkyColour);
    screen.fill(kLauncherTrack.x0, kLauncherTrack.y0, kLauncherTrack.x1, kLauncherTrack.y1,
                kTrackColour);

    // The eight places of every progress column start empty, drawn exactly as the game
    // draws a place whose mark was taken away.
    for (int stage = 1; stage <= 3; ++stage)
        for (int place = 1; place <= 8; ++place)
            screen.blit(sprites.mark_empty, mark_x(stage), mark_y(place));
    return screen;
}

}  // namespace shooter_data
