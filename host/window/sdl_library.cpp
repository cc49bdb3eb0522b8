/*
 * Opens SDL and, when built with X11, Xlib at run time and fills one table of function pointers
 * that callers reach through sdl(). The macro lists in the header drive both the table's fields
 * and the look-ups here, so a name added there is declared and resolved together. A failure at any
 * step leaves by exception, so no caller sees a half-filled table.
 */
#include "host/window/sdl_library.h"

#include <dlfcn.h>

#include <string>

#include "host/core/host_error.h"

namespace pc::host {

namespace {

void* open_library(const char* file) {
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        throw HostError(std::string("the window and the sound need the library ") + file +
                        ", which could not be loaded (" + (why ? why : "unknown error") + ")");
    }
    return handle;
}

template <typename Function>
void look_up(void* library, const char* file, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    if (!function)
        throw HostError(std::string("the library ") + file + " has no function " + name +
                        " (too old a version?)");
}

SdlLibrary load() {
    SdlLibrary lib;
    void* sdl2 = open_library(kSdlLibraryFile);
#define PC_LOOK_UP(name) look_up(sdl2, kSdlLibraryFile, #name, lib.name);
    PC_SDL_FUNCTIONS(PC_LOOK_UP)
#ifdef PC_HAVE_X11
    void* x11 = open_library(kX11LibraryFile);
#undef PC_LOOK_UP
#define PC_LOOK_UP(name) look_up(x11, kX11LibraryFile, #name, lib.name);
    PC_X11_FUNCTIONS(PC_LOOK_UP)
#endif
#undef PC_LOOK_UP
    // The libraries stay loaded until the process ends.
    return lib;
}

}  // namespace

// If load() throws, the static stays uninitialised and the next call tries again.
const SdlLibrary& sdl() {
    static const SdlLibrary library = load();
    return library;
}

}  // namespace pc::host
