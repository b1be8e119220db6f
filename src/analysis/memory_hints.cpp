/*
 * Trims a buffer to the aligned 2 MiB blocks wholly inside it and advises only those, so
 * neighbouring memory is unaffected; without MADV_HUGEPAGE it does nothing.
 */
#include "analysis/memory_hints.h"

#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace nimbra {

void adviseHugePages(void* data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    // Start rounds up, end down: 4 MiB starting at 3 MiB gives 4 to 6 MiB.
    const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(hugePage - 1);
    // A small buffer can give last below first, and the unsigned length would wrap.
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace nimbra
