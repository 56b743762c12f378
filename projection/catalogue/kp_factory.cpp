// Code ranges of the catalogue kinds and the factory that picks the kind
// from the code.
#include "catalogue/catalogue_kinds.h"
#include "kp_catalogue.h"

#include <cstring>
#include <iterator>

namespace kp::catalogue
{
namespace
{

constexpr CodeRange kLinearUnit[] = {{9000, 9099}, {109000, 109099}, {209000, 209099}};
constexpr CodeRange kAngularUnit[] = {{9100, 9199}, {209100, 209199}};
constexpr CodeRange kSpheroid[] = {{7000, 7999}, {107000, 107999}, {207000, 207999}};
constexpr CodeRange kPrimem[] = {{8900, 8999}, {108900, 108999}, {208900, 208999}};
constexpr CodeRange kDatum[] = {{6000, 6999}, {106000, 106999}, {206000, 206999}};
constexpr CodeRange kProjection[] = {{43000, 52999}};
constexpr CodeRange kMethod[] = {{9600, 9699}, {109600, 109699}};
constexpr CodeRange kParameter[] = {{100000, 100099}};
constexpr CodeRange kGeogcs[] = {{4000, 4999}, {37000, 37999}, {104000, 104999}, {204000, 204999}};
constexpr CodeRange kProjcs[] = {
    {2000, 3999}, {20000, 32799}, {53000, 65799}, {102000, 103999}, {202000, 203999}};
constexpr CodeRange kGeogtran[] = {{1000, 1999}, {8000, 8899}, {108000, 108899}, {208000, 208899}};

// The operations of one kind on untyped objects.
template <typename T, int (*Test)(const void *), int (*Eq)(T, T), uint8_t (*Status)(T),
          void (*Name)(T, char *), void (*Del)(T)>
struct Ops {
  static int test(const void *object)
  {
    return Test(object);
  }
  static int eq(const void *a, const void *b)
  {
    return Eq(static_cast<T>(const_cast<void *>(a)), static_cast<T>(const_cast<void *>(b)));
  }
  static uint8_t status(const void *object)
  {
    return Status(static_cast<T>(const_cast<void *>(object)));
  }
  static void name(const void *object, char *name)
  {
    Name(static_cast<T>(const_cast<void *>(object)), name);
  }
  static void del(void *object)
  {
    Del(static_cast<T>(object));
  }
};

template <typename T, T (*Factory)(int32_t)> void *make(int32_t code)
{
  return Factory(code);
}

#define KP_KIND_OPS(type, kind)                                                                    \
  Ops<type, kp_##kind##_p, kp_##kind##_eq, kp_##kind##_status, kp_##kind##_name, kp_##kind##_del>

using UnitOps = KP_KIND_OPS(KP_UNIT, unit);
using SpheroidOps = KP_KIND_OPS(KP_SPHEROID, spheroid);
using PrimemOps = KP_KIND_OPS(KP_PRIMEM, primem);
using DatumOps = KP_KIND_OPS(KP_DATUM, datum);
using ProjectionOps = KP_KIND_OPS(KP_PROJECTION, projection);
using MethodOps = KP_KIND_OPS(KP_METHOD, method);
using ParameterOps = KP_KIND_OPS(KP_PARAMETER, parameter);
using GeogcsOps = KP_KIND_OPS(KP_GEOGCS, geogcs);
using ProjcsOps = KP_KIND_OPS(KP_PROJCS, projcs);
using GeogtranOps = KP_KIND_OPS(KP_GEOGTRAN, geogtran);

#undef KP_KIND_OPS

template <typename O>
constexpr KindEntry entry(Kind kind, std::span<const CodeRange> ranges, const char *prefix,
                          void *(*factory)(int32_t))
{
  return {kind, ranges, prefix, factory, O::test, O::eq, O::status, O::name, O::del};
}

constexpr KindEntry kKinds[] = {
    entry<UnitOps>(Kind::linear_unit, kLinearUnit, "KP_U_", make<KP_UNIT, kp_factory_unit>),
    entry<UnitOps>(Kind::angular_unit, kAngularUnit, "KP_U_", make<KP_UNIT, kp_factory_unit>),
    entry<SpheroidOps>(Kind::spheroid, kSpheroid, "KP_S_", make<KP_SPHEROID, kp_factory_spheroid>),
    entry<PrimemOps>(Kind::primem, kPrimem, "KP_PM_", make<KP_PRIMEM, kp_factory_primem>),
    entry<DatumOps>(Kind::datum, kDatum, "KP_D_", make<KP_DATUM, kp_factory_datum>),
    entry<ProjectionOps>(Kind::projection, kProjection, "KP_PRJ_",
                         make<KP_PROJECTION, kp_factory_projection>),
    entry<MethodOps>(Kind::method, kMethod, "KP_MTH_", make<KP_METHOD, kp_factory_method>),
    entry<ParameterOps>(Kind::parameter, kParameter, "KP_PAR_",
                        make<KP_PARAMETER, kp_factory_parameter>),
    entry<GeogcsOps>(Kind::geogcs, kGeogcs, "KP_GCS_", make<KP_GEOGCS, kp_factory_geogcs>),
    entry<ProjcsOps>(Kind::projcs, kProjcs, "KP_PCS_", make<KP_PROJCS, kp_factory_projcs>),
    entry<GeogtranOps>(Kind::geogtran, kGeogtran, "KP_GT_", make<KP_GEOGTRAN, kp_factory_geogtran>),
};

constexpr bool in_kind_order()
{
  for (int index = 0; index < static_cast<int>(std::size(kKinds)); ++index)
    if (static_cast<int>(kKinds[index].kind) != index)
      return false;
  return true;
}
static_assert(in_kind_order(), "kKinds is indexed by Kind");

} // namespace

const std::span<const KindEntry> kp_code_ranges(kKinds);

const KindEntry &kind_entry(Kind kind)
{
  return kKinds[static_cast<int>(kind)];
}

bool in_ranges(const KindEntry &entry, int32_t code)
{
  for (const CodeRange &range : entry.ranges)
    if (code >= range.first && code <= range.last)
      return true;
  return false;
}

const KindEntry *kind_of_code(int32_t code)
{
  for (const KindEntry &entry : kKinds)
    if (in_ranges(entry, code))
      return &entry;
  return nullptr;
}

std::span<const SymbolicName> symbolic_table(const char *prefix)
{
  for (const SymbolicTable &table : symbolic_tables)
    if (std::strcmp(table.prefix, prefix) == 0)
      return table.rows;
  return {};
}

} // namespace kp::catalogue

extern "C" void *kp_factory(int32_t code)
{
  const kp::catalogue::KindEntry *entry = kp::catalogue::kind_of_code(code);
  if (entry == nullptr || entry->factory == nullptr)
    return nullptr;
  return entry->factory(code);
}
