// Owning handles of SDL's window and drawing objects.
#pragma once

#include <SDL.h>

#include <memory>

#include "host/window/sdl_library.h"

namespace pc::host {

// unique_ptr calls these deleters only for a non-null pointer, so an empty handle never reaches
// SDL.
struct SdlWindowDeleter {
    void operator()(SDL_Window* w) const { sdl().SDL_DestroyWindow(w); }
};
struct SdlRendererDeleter {
    void operator()(SDL_Renderer* r) const { sdl().SDL_DestroyRenderer(r); }
};
// SDL_DestroyRenderer also frees the renderer's textures, so a texture handle must be destroyed
// before its renderer's handle.
struct SdlTextureDeleter {
    void operator()(SDL_Texture* t) const { sdl().SDL_DestroyTexture(t); }
};

using SdlWindow = std::unique_ptr<SDL_Window, SdlWindowDeleter>;
using SdlRenderer = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;
using SdlTexture = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;

}  // namespace pc::host
