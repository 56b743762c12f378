// The projected systems by name, so that the reverse lookup builds only the
// systems that can equal an object instead of every code of the kind.
#ifndef KP_CATALOGUE_PROJCS_INDEX_H
#define KP_CATALOGUE_PROJCS_INDEX_H

#include <cstdint>
#include <vector>

namespace kp::catalogue
{

// The codes, ascending, whose predefined system bears this name (compared
// without case), retired codes included: the only codes whose system can
// equal a projected system of the name. False (nothing put in codes) when
// memory is short.
bool projcs_candidates(const char *name, std::vector<int32_t> &codes);

} // namespace kp::catalogue

#endif
