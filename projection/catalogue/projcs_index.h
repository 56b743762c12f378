// The projected systems by name, so that the reverse lookup builds only the
// systems that can equal an object instead of every code of the kind.
#ifndef KP_CATALOGUE_PROJCS_INDEX_H
#define KP_CATALOGUE_PROJCS_INDEX_H

#include <cstdint>
#include <vector>

namespace kp::catalogue
{

// The codes, ascending, whose system may equal a projected system of this
// name: those whose system bore the name (compared without case) when the
// index was made, and those whose system could not be built then. False
// (nothing put in codes) when memory is short.
bool projcs_candidates(const char *name, std::vector<int32_t> &codes);

} // namespace kp::catalogue

#endif
