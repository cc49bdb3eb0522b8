// The SDL 2 and Xlib functions of the window front end, looked up in the libraries when
// the first window or sound device opens. The programs do not link either library, so a
// headless run never loads them (nor the fifty libraries SDL brings) and starts in a
// fraction of the time.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#ifdef PC_HAVE_X11
#include <X11/Xlib.h>
#endif

// Every SDL function the front end calls.
#define PC_SDL_FUNCTIONS(X)         \
    X(SDL_ClearQueuedAudio)         \
    X(SDL_CloseAudioDevice)         \
    X(SDL_ConvertPixels)            \
    X(SDL_CreateRenderer)           \
    X(SDL_CreateTexture)            \
    X(SDL_CreateWindow)             \
    X(SDL_DestroyRenderer)          \
    X(SDL_DestroyTexture)           \
    X(SDL_DestroyWindow)            \
    X(SDL_EventState)               \
    X(SDL_GL_GetCurrentContext)     \
    X(SDL_GL_GetProcAddress)        \
    X(SDL_GetCurrentVideoDriver)    \
    X(SDL_GetDisplayUsableBounds)   \
    X(SDL_GetError)                 \
    X(SDL_GetHint)                  \
    X(SDL_GetQueuedAudioSize)       \
    X(SDL_GetRendererInfo)          \
    X(SDL_GetRendererOutputSize)    \
    X(SDL_GetWindowBordersSize)     \
    X(SDL_GetWindowDisplayIndex)    \
    X(SDL_GetWindowSurface)         \
    X(SDL_GetWindowWMInfo)          \
    X(SDL_HasEvents)                \
    X(SDL_InitSubSystem)            \
    X(SDL_LockSurface)              \
    X(SDL_OpenAudioDevice)          \
    X(SDL_PauseAudioDevice)         \
    X(SDL_PollEvent)                \
    X(SDL_PumpEvents)               \
    X(SDL_QueueAudio)               \
    X(SDL_QuitSubSystem)            \
    X(SDL_RenderClear)              \
    X(SDL_RenderCopy)               \
    X(SDL_RenderPresent)            \
    X(SDL_SetHint)                  \
    X(SDL_SetRenderDrawColor)       \
    X(SDL_SetRenderTarget)          \
    X(SDL_SetTextureBlendMode)      \
    X(SDL_SetTextureScaleMode)      \
    X(SDL_SetWindowFullscreen)      \
    X(SDL_SetWindowMinimumSize)     \
    X(SDL_SetWindowPosition)        \
    X(SDL_SetWindowSize)            \
    X(SDL_ShowCursor)               \
    X(SDL_ShowSimpleMessageBox)     \
    X(SDL_StopTextInput)            \
    X(SDL_UnlockSurface)            \
    X(SDL_UpdateTexture)            \
    X(SDL_UpdateWindowSurface)      \
    X(SDL_UpdateWindowSurfaceRects) \
    X(SDL_WaitEventTimeout)         \
    X(SDL_getenv)

// Every Xlib function the front end calls itself (SDL's X11 driver loads Xlib anyway).
#define PC_X11_FUNCTIONS(X) \
    X(XEventsQueued)        \
    X(XPutBackEvent)        \
    X(XSetErrorHandler)     \
    X(XSync)

namespace pc::host {

struct SdlLibrary {
#define PC_SDL_POINTER(name) decltype(&::name) name = nullptr;
    PC_SDL_FUNCTIONS(PC_SDL_POINTER)
#ifdef PC_HAVE_X11
    PC_X11_FUNCTIONS(PC_SDL_POINTER)
#endif
#undef PC_SDL_POINTER
};

// The library's file names, as the dynamic loader is asked for them.
inline constexpr const char* kSdlLibraryFile = "libSDL2-2.0.so.0";
inline constexpr const char* kX11LibraryFile = "libX11.so.6";

// The functions, loaded on the first call (once for the whole run). Throws HostError
// naming the library and the function when a library or a function is missing.
const SdlLibrary& sdl();

}  // namespace pc::host
