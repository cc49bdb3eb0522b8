// How the window front end chooses to draw, apart from SDL itself.
//
// Two ways: SDL's accelerated renderer (the frame as a texture, scaled by the GPU), or the
// window's own surface, into which the front end writes the scaled picture itself, only
// the rows that changed. A renderer that turns out to run on a software rasterizer (Mesa's
// llvmpipe, softpipe or swrast, and their kin) costs many times more CPU than the surface,
// so the surface is used then. The environment variable PC_PRESENTER overrides the choice:
// "surface" or "renderer" (SDL's renderer even on a software rasterizer, and SDL's own
// software renderer when no accelerated one opens); "auto" or unset chooses as above, and
// a renderer named by SDL_RENDER_DRIVER counts as the user's choice of "renderer".
#pragma once

#include <optional>
#include <string_view>

namespace pc::host {

enum class PresenterKind { automatic, surface, renderer };

inline constexpr const char* kPresenterVariable = "PC_PRESENTER";

// The meaning of PC_PRESENTER's value (nullptr when unset: automatic); nullopt when it is
// none of "auto", "surface", "renderer" (case-insensitive).
std::optional<PresenterKind> parse_presenter_kind(const char* value);

// True when an OpenGL renderer string (GL_RENDERER) names a rasterizer that runs on the
// CPU.
bool is_software_rasterizer(std::string_view gl_renderer);

}  // namespace pc::host
