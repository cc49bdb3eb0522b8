/*
 * Poisons the heap on both sides of one buffer for the guard's lifetime, using offsets from the
 * heap's first byte.
 */
#include "heap_guard.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>

namespace pc::fuzz {

namespace {

constexpr std::uint32_t kHeapStart = FarHeap::kFirstSegment * 16u;
constexpr std::uint32_t kHeapEnd = FarHeap::kEndSegment * 16u;

}  // namespace

HeapGuard::HeapGuard(Machine& m, FarPtr buffer, std::uint32_t size)
    : heap_(m.memory().data() + kHeapStart) {
    const std::uint32_t at = std::clamp(buffer.linear(), kHeapStart, kHeapEnd);
    start_ = at - kHeapStart;
    // Capped at the heap's end, so the tail length below reaches zero at least and cannot wrap.
    end_ = std::min(at + size, kHeapEnd) - kHeapStart;
    ASAN_POISON_MEMORY_REGION(heap_, start_);
    ASAN_POISON_MEMORY_REGION(heap_ + end_, (kHeapEnd - kHeapStart) - end_);
}

HeapGuard::~HeapGuard() {
    ASAN_UNPOISON_MEMORY_REGION(heap_, kHeapEnd - kHeapStart);
}

}  // namespace pc::fuzz
