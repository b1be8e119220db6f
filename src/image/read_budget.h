#pragma once

#include "image/read_result.h"

#include <QString>
#include <cstdint>
#include <initializer_list>

namespace nimbra {

// The bytes a read may allocate under the limits: maximumBytes when set, else the memory the
// machine has available now.
std::int64_t readByteBudget(const ReadLimits& limits);

// The memory available to this process now (physical memory not in use, plus free swap); the
// largest 64-bit value when that cannot be found out.
std::int64_t availableMemoryBytes();

// The product of non-negative factors, or -1 when it does not fit in 64 bits.
std::int64_t checkedProduct(std::initializer_list<std::int64_t> factors);

// The sum of non-negative terms, or -1 when a term is -1 or the sum does not fit in 64 bits.
std::int64_t checkedSum(std::initializer_list<std::int64_t> terms);

// Why an image of the given size, whose decoding needs bytesNeeded bytes (-1: more than
// 64 bits can count), may not be read; an
// empty string when it may. Checked before any pixel memory is allocated.
QString checkReadLimits(std::int64_t pixelsWide, std::int64_t pixelsHigh, std::int64_t bytesNeeded,
                        const ReadLimits& limits);

} // namespace nimbra
