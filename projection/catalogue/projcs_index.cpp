// The index is made once, from every code that has a symbolic name or is a
// retired code: the codes of no family give no system. A system's name comes
// from its row, so the index stays true while what the parts of a system
// hold may change; the candidates are still built and compared.
#include "catalogue/projcs_index.h"

#include "catalogue/catalogue_kinds.h"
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

struct Index {
  std::vector<Named> named; // by name without case, then code
  std::vector<int32_t> unbuilt;
};

bool name_less(const Named &a, const Named &b)
{
  const int order = kp_strcmp_ci(a.name.c_str(), b.name.c_str());
  return order != 0 ? order < 0 : a.code < b.code;
}

Index make_index()
{
  std::vector<int32_t> codes;
  for (const SymbolicName &row : symbolic_table("KP_PCS_"))
    codes.push_back(row.code);
  for (const RetiredCode &row : projcs_retired_codes)
    codes.push_back(row.code);
  std::sort(codes.begin(), codes.end());
  codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
  Index index;
  for (int32_t code : codes) {
    KP_PROJCS pcs = kp_factory_projcs(code);
    if (pcs == nullptr) {
      index.unbuilt.push_back(code);
      continue;
    }
    char name[KP_NAME_SIZE];
    kp_projcs_name(pcs, name);
    kp_projcs_del(pcs);
    index.named.push_back({name, code});
  }
  std::sort(index.named.begin(), index.named.end(), name_less);
  return index;
}

} // namespace

bool projcs_candidates(const char *name, std::vector<int32_t> &codes)
{
  try {
    // Made on first use; a failed making is tried again on the next call.
    static const Index index = make_index();
    const auto first = std::lower_bound(index.named.begin(), index.named.end(), Named{name, 0},
                                        [](const Named &a, const Named &b) {
                                          return kp_strcmp_ci(a.name.c_str(), b.name.c_str()) < 0;
                                        });
    std::vector<int32_t> found = index.unbuilt;
    for (auto it = first; it != index.named.end() && kp_strcmp_ci(it->name.c_str(), name) == 0;
         ++it)
      found.push_back(it->code);
    std::sort(found.begin(), found.end());
    codes = std::move(found);
    return true;
  } catch (const std::bad_alloc &) {
    return false;
  }
}

} // namespace kp::catalogue
