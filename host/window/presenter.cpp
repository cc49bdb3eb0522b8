/*
 * Settles how the window is drawn and opens that way, falling back to the other one when it fails.
 * The environment gives the kind, a trial in a child process gives the GPU answer, and
 * open_presenter() takes both. The trial and the automatic choice use the same test for a CPU
 * renderer, so a yes from the child is checked again on the real window before its renderer is
 * kept.
 */
#include "host/window/presenter.h"

#include <SDL_opengl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "host/core/host_error.h"
#include "host/window/child_process.h"
#include "host/window/presenter_choice.h"
#include "host/window/renderer_presenter.h"
#include "host/window/sdl_library.h"
#include "host/window/surface_presenter.h"

namespace pc::host {

namespace {

// GL_RENDERER of the renderer's OpenGL context (current after the renderer was made), or
// "" when it does not draw with OpenGL.
std::string gl_renderer_of(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (sdl().SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    if (!sdl().SDL_GL_GetCurrentContext()) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    // Looked up at run time through SDL, which needs the current context checked above.
    const auto get_string = reinterpret_cast<GetString>(sdl().SDL_GL_GetProcAddress("glGetString"));
    if (!get_string) return {};
    const GLubyte* name = get_string(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "";
}

// SDL's flag catches its own software renderer; the GL name catches a software rasterizer that SDL
// lists as accelerated. A renderer that does not use OpenGL is judged by the flag alone.
bool runs_on_the_cpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (sdl().SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        return true;
    return is_software_rasterizer(gl_renderer_of(renderer));
}

// Does not ask whether the accelerated renderer runs on the CPU: here a slow renderer is better
// than none.
std::unique_ptr<Presenter> renderer_presenter(SDL_Window* window, ScalingMode scaling) {
    SdlRenderer renderer(sdl().SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED));
    if (!renderer) renderer.reset(sdl().SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    if (!renderer) return nullptr;
    return RendererPresenter::open(std::move(renderer), scaling);
}

std::unique_ptr<Presenter> automatic_presenter(SDL_Window* window, bool gpu, ScalingMode scaling) {
    if (gpu) {
        // The renderer lives only inside this if, so one that is turned down is gone before the
        // surface is tried: SDL does not allow a renderer and a window surface on the same window.
        if (SdlRenderer renderer{sdl().SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)}) {
            if (!runs_on_the_cpu(renderer.get())) {
                if (auto p = RendererPresenter::open(std::move(renderer), scaling)) return p;
            }
        }
    }
    if (auto p = SurfacePresenter::open(window, scaling)) return p;
    // The last resort, which may take the very kind of renderer turned down above.
    return renderer_presenter(window, scaling);
}

}  // namespace

PresenterKind requested_presenter() {
    const char* value = sdl().SDL_getenv(kPresenterVariable);
    std::optional<PresenterKind> kind = parse_presenter_kind(value);
    if (!kind) {
        // `value` is not null here, since null parses as automatic.
        std::fprintf(stderr, "%s=%s: not auto, surface or renderer; choosing automatically\n",
                     kPresenterVariable, value);
        kind = PresenterKind::automatic;
    }
    const char* driver = sdl().SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // Only an automatic choice gives way to the hint: PC_PRESENTER=surface stays surface even when
    // a render driver is named.
    if (*kind == PresenterKind::automatic && driver && *driver) kind = PresenterKind::renderer;
    return *kind;
}

bool accelerated_renderer_on_gpu() {
    const ChildResult r = run_in_child(
        [](int answer) {
            // Only the answer matters here; what the libraries tried say goes nowhere.
            if (const int null = ::open("/dev/null", O_WRONLY); null >= 0) ::dup2(null, 2);
            // Starts as no, so a failure at any step below is reported as no.
            char on_gpu = 'n';
            if (sdl().SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
                if (SDL_Window* w = sdl().SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN)) {
                    if (SDL_Renderer* r = sdl().SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED))
                        on_gpu = runs_on_the_cpu(r) ? 'n' : 'y';
                }
            }
            // The X server frees the window and the renderer when this process is gone.
            if (::write(answer, &on_gpu, 1) != 1) ::_exit(1);
        },
        std::chrono::seconds(5));
    // Anything but a finished child whose whole output is one 'y' counts as no.
    return r.end == ChildResult::End::finished && r.output == "y";
}

std::unique_ptr<Presenter> open_presenter(SDL_Window* window, PresenterKind kind, bool gpu,
                                          ScalingMode scaling) {
    // A window surface that SDL would itself put on the screen through a renderer would
    // bring the renderer's cost back; the variable SDL_FRAMEBUFFER_ACCELERATION still wins.
    sdl().SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");

    std::unique_ptr<Presenter> presenter;
    // `gpu` matters only to the automatic choice; a kind asked for by name is tried first whatever
    // it runs on.
    switch (kind) {
        case PresenterKind::surface:
            presenter = SurfacePresenter::open(window, scaling);
            if (!presenter) presenter = renderer_presenter(window, scaling);
            break;
        case PresenterKind::renderer:
            presenter = renderer_presenter(window, scaling);
            if (!presenter) presenter = SurfacePresenter::open(window, scaling);
            break;
        case PresenterKind::automatic:
            presenter = automatic_presenter(window, gpu, scaling);
            break;
    }
    // Each kind has tried both the surface and the renderer by now.
    if (!presenter)
        throw HostError(std::string("cannot draw in a window (") + sdl().SDL_GetError() + ")");
    return presenter;
}

}  // namespace pc::host
