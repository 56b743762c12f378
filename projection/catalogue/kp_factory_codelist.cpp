// Lists of the codes of a kind: every code of the kind's symbolic table, in
// the byte order of the names.
#include "catalogue/catalogue_kinds.h"
#include "kp_catalogue.h"

namespace
{

using kp::catalogue::Kind;
using kp::catalogue::SymbolicName;

// The codes of a prefix's table that the filter keeps (all with none).
int32_t *codelist(const char *prefix, int32_t *count, const kp::catalogue::KindEntry *filter)
{
  if (count == nullptr)
    return nullptr;
  *count = 0;
  const std::span<const SymbolicName> rows = kp::catalogue::symbolic_table(prefix);
  int32_t kept = 0;
  for (const SymbolicName &row : rows)
    if (filter == nullptr || kp::catalogue::in_ranges(*filter, row.code))
      ++kept;
  auto *list = static_cast<int32_t *>(kp_allocate(kept * static_cast<int32_t>(sizeof(int32_t))));
  if (list == nullptr)
    return nullptr;
  int32_t index = 0;
  for (const SymbolicName &row : rows)
    if (filter == nullptr || kp::catalogue::in_ranges(*filter, row.code))
      list[index++] = row.code;
  *count = kept;
  return list;
}

} // namespace

extern "C" int32_t *kp_factory_datum_codelist(int32_t *count)
{
  return codelist("KP_D_", count, nullptr);
}

extern "C" int32_t *kp_factory_geogcs_codelist(int32_t *count)
{
  return codelist("KP_GCS_", count, nullptr);
}

extern "C" int32_t *kp_factory_geogtran_codelist(int32_t *count)
{
  return codelist("KP_GT_", count, nullptr);
}

extern "C" int32_t *kp_factory_method_codelist(int32_t *count)
{
  return codelist("KP_MTH_", count, nullptr);
}

extern "C" int32_t *kp_factory_parameter_codelist(int32_t *count)
{
  return codelist("KP_PAR_", count, nullptr);
}

extern "C" int32_t *kp_factory_primem_codelist(int32_t *count)
{
  return codelist("KP_PM_", count, nullptr);
}

extern "C" int32_t *kp_factory_projcs_codelist(int32_t *count)
{
  return codelist("KP_PCS_", count, nullptr);
}

extern "C" int32_t *kp_factory_projection_codelist(int32_t *count)
{
  return codelist("KP_PRJ_", count, nullptr);
}

extern "C" int32_t *kp_factory_spheroid_codelist(int32_t *count)
{
  return codelist("KP_S_", count, nullptr);
}

// One symbolic table holds both unit kinds; each list keeps the codes of its
// kind's ranges.
extern "C" int32_t *kp_factory_angular_unit_codelist(int32_t *count)
{
  return codelist("KP_U_", count, &kp::catalogue::kind_entry(Kind::angular_unit));
}

extern "C" int32_t *kp_factory_linear_unit_codelist(int32_t *count)
{
  return codelist("KP_U_", count, &kp::catalogue::kind_entry(Kind::linear_unit));
}

extern "C" void kp_factory_codelist_del(int32_t *list)
{
  kp_deallocate(list);
}
