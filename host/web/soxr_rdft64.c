// The table of transform calls of libsoxr's 64-bit engine, in place of its fft4g64.c:
// the same calls, each written with exactly the parameters and result its caller gives it
// (rdft_t.h). WebAssembly checks the type of every call through a pointer, so the
// original table, whose entries are cast from functions of fewer parameters, cannot run
// there. Compiled with the libsoxr sources of the web build (host/web/CMakeLists.txt).
#include <stdlib.h>

// In this order, as libsoxr's own file has them: its names first, then the transform.
// clang-format off
#include "filter.h"
#include "fft4g.c"
#include "soxr-config.h"
// clang-format on

#if WITH_CR64
typedef void (*fn_t)(void);

static void* no_setup(int length) {
    (void)length;
    return 0;
}
static void no_delete(void* setup) {
    (void)setup;
}
static void forward(int length, void* setup, void* H, void* scratch) {
    lsx_safe_rdft(length, 1, (double*)H);
    (void)setup;
    (void)scratch;
}
static void backward(int length, void* setup, void* H, void* scratch) {
    lsx_safe_rdft(length, -1, (double*)H);
    (void)setup;
    (void)scratch;
}
static void convolve(int length, void* setup, void* H, void const* with) {
    _soxr_ordered_convolve(length, setup, (double*)H, (double const*)with);
}
static void convolve_portion(int length, void* H, void const* with) {
    _soxr_ordered_partial_convolve(length, (double*)H, (double const*)with);
}
static int multiplier(void) {
    return 2;
}
static void no_reorder(int length, void* setup, void* from, void* to) {
    (void)length;
    (void)setup;
    (void)from;
    (void)to;
}
static void* allocate(size_t size) {
    return malloc(size);
}
static void* allocate_zeroed(size_t count, size_t size) {
    return calloc(count, size);
}
static void release(void* p) {
    free(p);
}
static int flags(void) {
    return 0;
}

fn_t _soxr_rdft64_cb[] = {
    (fn_t)no_setup,         (fn_t)no_setup,   (fn_t)no_delete,  (fn_t)forward,
    (fn_t)forward,          (fn_t)backward,   (fn_t)backward,   (fn_t)convolve,
    (fn_t)convolve_portion, (fn_t)multiplier, (fn_t)no_reorder, (fn_t)allocate,
    (fn_t)allocate_zeroed,  (fn_t)release,    (fn_t)flags,
};
#endif
