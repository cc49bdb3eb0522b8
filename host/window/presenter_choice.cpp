/*
 * Interprets the two strings that the choice of presenter rests on, without calling SDL or reading
 * the environment. Both are lower-cased before they are compared, so the words and names in the
 * comparisons must be written in lower case.
 */
#include "host/window/presenter_choice.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace pc::host {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // Taken as unsigned char because std::tolower is undefined for negative values other than EOF.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

}  // namespace

std::optional<PresenterKind> parse_presenter_kind(const char* value) {
    if (value == nullptr) return PresenterKind::automatic;
    const std::string v = lower(value);
    // A variable that is set but empty counts as unset.
    if (v == "auto" || v.empty()) return PresenterKind::automatic;
    if (v == "surface") return PresenterKind::surface;
    if (v == "renderer") return PresenterKind::renderer;
    return std::nullopt;
}

bool is_software_rasterizer(std::string_view gl_renderer) {
    // Mesa: "llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer" (swrast);
    // Apple's "Apple Software Renderer"; Windows' own OpenGL 1.1, "GDI Generic".
    static constexpr std::string_view kNames[] = {
        "llvmpipe",          "softpipe",   "swrast", "software rasterizer",
        "software renderer", "gdi generic"};
    const std::string name = lower(gl_renderer);
    // Searches inside the name because drivers add details such as versions around it.
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&](std::string_view n) { return name.find(n) != std::string::npos; });
}

}  // namespace pc::host
