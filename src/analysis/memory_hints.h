#pragma once

#include <cstddef>

namespace nimbra {

// Asks the system to back a large, not yet touched buffer with huge pages, so that filling it
// takes a few hundred page faults instead of tens of thousands. Only a hint: nothing changes
// when the system declines or does not know it.
void adviseHugePages(void* data, std::size_t bytes);

} // namespace nimbra
