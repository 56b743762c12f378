// The index is made once from the rows: the name each family's row gives a
// code (a retired code takes its current code's), for every code that has a
// symbolic name or is retired; nothing is built. An object equals a
// predefined system only when their names are equal, so the codes of other
// names need no build.
#include "catalogue/projcs_index.h"

#include "catalogue/catalogue_kinds.h"
#include "catalogue/projcs_build.h"
#include "catalogue/state_plane_build.h"
#include "kp_catalogue.h"

#include <algorithm>
#include <new>
#include <string>

namespace kp::catalogue
{

namespace
{

struct Named {
  std::string name;
  int32_t code;
};

// The name of the system a family's row gives the code.
bool family_name(int32_t code, std::string &name)
{
  if (misc_name(code, name) || utm_name(code, name) || county_name(code, name))
    return true;
  StatePlaneSystem system{};
  if (spcs27_system(code, system) || spcs83_system(code, system) ||
      spcs83_feet_system(code, system) || spcs83_harn_system(code, system)) {
    name = state_plane_name(system);
    return true;
  }
  return false;
}

bool name_less(const Named &a, const Named &b)
{
  return kp_strcmp_ci(a.name.c_str(), b.name.c_str()) < 0;
}

// By name without case, then code.
std::vector<Named> make_index()
{
  std::vector<int32_t> codes;
  for (const SymbolicName &row : symbolic_table("KP_PCS_"))
    codes.push_back(row.code);
  for (const RetiredCode &row : projcs_retired_codes)
    codes.push_back(row.code);
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  std::vector<Named> index;
  for (int32_t code : codes) {
    std::string name;
    const RetiredCode *retired = find_row(projcs_retired_codes, code);
    if (family_name(retired != nullptr ? retired->current : code, name))
      index.push_back({name, code});
  }
  std::stable_sort(index.begin(), index.end(), name_less);
  return index;
}

} // namespace

bool projcs_candidates(const char *name, std::vector<int32_t> &codes)
{
  try {
    // Made on first use; a failed making is tried again on the next call.
    static const std::vector<Named> index = make_index();
    const auto [first, last] =
        std::equal_range(index.begin(), index.end(), Named{name, 0}, name_less);
    std::vector<int32_t> found;
    for (auto it = first; it != last; ++it)
      found.push_back(it->code);
    std::sort(found.begin(), found.end());
    codes = std::move(found);
    return true;
  } catch (const std::bad_alloc &) {
    return false;
  }
}

} // namespace kp::catalogue
