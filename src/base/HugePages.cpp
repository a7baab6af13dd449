#include "HugePages.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <vector>

namespace {

// The size of a huge page the kernel maps for a page table's entry on x86-64
// and on arm64 with 4 KiB pages.
constexpr uintptr_t kHugePage = 2 * 1024 * 1024;

// Blocks that malloc takes from the heap: below the size it maps on its own.
constexpr size_t kHeapBlock = 16 << 20;
constexpr int kLargestHeapBlock = 32 << 20; // the most that glibc allows

bool AddressSpaceLimited() {
    rlimit limit{};
    return getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur != RLIM_INFINITY;
}

} // namespace

void AdviseHugePages(const void* data, size_t bytes) {
    const auto start = reinterpret_cast<uintptr_t>(data);
    const uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t end = (start + bytes) & ~(kHugePage - 1);
    if (end > first) // only pages that lie wholly in the buffer
        (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

void ReserveHugePageHeap(size_t bytes) {
#if defined(__SANITIZE_ADDRESS__)
    return; // AddressSanitizer's allocator is not glibc's: mallopt does not reach it
#endif
    if (AddressSpaceLimited())
        return;
    // Blocks up to the largest come from the heap, and the heap is not
    // trimmed when the reserve is given back below.
    if (!mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) ||
        !mallopt(M_TRIM_THRESHOLD, int(std::min<size_t>(bytes + kHeapBlock, INT_MAX))))
        return;
    std::vector<void*> blocks;
    for (size_t reserved = 0; reserved < bytes; reserved += kHeapBlock) {
        void* block = std::malloc(kHeapBlock);
        if (!block)
            break;
        AdviseHugePages(block, kHeapBlock);
        blocks.push_back(block);
    }
    for (void* block : blocks)
        std::free(block);
}
