/*
 * Checks the two decisions behind the choice of a presenter: what a setting's text asks for, and
 * whether an OpenGL renderer name belongs to a software rasterizer.
 */
#include "host/window/presenter_choice.h"

#include <gtest/gtest.h>

namespace pc::host {
namespace {

// No value and an empty one both mean automatic, and letter case doesn't matter. Unknown text,
// even a known word with a trailing space, gives nullopt, so a caller can tell a mistyped value
// from an absent one.
TEST(PresenterChoice, VariableValues) {
    EXPECT_EQ(parse_presenter_kind(nullptr), PresenterKind::automatic);
    EXPECT_EQ(parse_presenter_kind(""), PresenterKind::automatic);
    EXPECT_EQ(parse_presenter_kind("auto"), PresenterKind::automatic);
    EXPECT_EQ(parse_presenter_kind("Surface"), PresenterKind::surface);
    EXPECT_EQ(parse_presenter_kind("RENDERER"), PresenterKind::renderer);
    EXPECT_EQ(parse_presenter_kind("software"), std::nullopt);
    EXPECT_EQ(parse_presenter_kind("surface "), std::nullopt);
}

TEST(PresenterChoice, SoftwareRasterizersAreToldFromGpus) {
    struct Case {
        const char* gl_renderer;
        bool software;
    };
    // Parts of names don't decide it: "LLVM" stands in both the llvmpipe and the Radeon name, and
    // "Mesa" in both swrast and Intel names.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Apple Software Renderer", true},
        {"GDI Generic", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"virgl (Mesa Intel(R) Xe Graphics)", false},
        {"", false},  // no OpenGL to ask
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_software_rasterizer(c.gl_renderer), c.software) << c.gl_renderer;
}

}  // namespace
}  // namespace pc::host
