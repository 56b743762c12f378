// The locator factories: defining and refreshing a locator checks its
// street database or builds the index tables of its reference data;
// deleting does nothing. The null factory does nothing at all.
#include "Src/component.h"

#include "korageo.h"
#include "korageo_expr.h"
#include "korageo_index_tables.h"
#include "korageo_interfaces.h"
#include "le_property.h"

#include <initializer_list>

namespace korageo
{

int32_t VerifyQRANFile(LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties);

namespace
{

const char *const kFactoryLabel = "ssa/location/Locators/KORALocator/Src/KORALocatorFactory";

struct FactoryObject {
  const IUnknownVtbl *primary;
  int32_t ref_count;
  const void *tables[1];
};

template <int Which> struct FactoryClass {
  using Object = FactoryObject;
  static constexpr int kInterfaces = 1;
  static const GUID *iid(int)
  {
    return &IID_ILocatorFactory;
  }
  static constexpr void (*destroy)(void *) = nullptr;
};

// Builds (and with `refresh` first drops) the index tables of a
// table-based locator, all of them or those of `table` only.
int32_t build_index_tables(LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties,
                           const char *table, bool refresh)
{
  TableACGCfg *cfg = nullptr;
  int32_t status = TableACGCfg_init(&cfg, instance);
  if (status == 0)
    status = TableACGCfg_read_properties(cfg, instance, count, properties);
  if (status == 0)
    status = TableACGCfg_set_variable_values(cfg, count, properties);
  if (status == 0)
    status = TableACGCfg_get_idx_builders(cfg);
  if (status == 0)
    status = TableACGCfg_prepare_builders(cfg);
  if (status == 0 && refresh)
    status = TableACGCfg_delete_tables(cfg, instance, 1, table);
  if (status == 0)
    status = TableACGCfg_build_tables(cfg, instance, count, properties, refresh ? 1 : 0, table);
  const bool one_table = table != nullptr && table[0] != '\0';
  if (status == 0 && !one_table)
    status = Request_prepare(&cfg->NormalRequest, instance, count, properties);
  for (int k = 0; status == 0 && !one_table && cfg->SupportIntersections != 0 && k < 2; ++k)
    status = Request_prepare(&cfg->IntsecRequest[k], instance, count, properties);
  if (status == 0 && !one_table)
    status = TableACGCfg_validate(cfg);
  TableACGCfg_delete(cfg);
  if (status != 0)
    return trace_failed_call(kFactoryLabel, __LINE__, "build_index_tables", status);
  return 0;
}

// The factory body: the generator class named by "Query.CLSID" decides.
int32_t build_locator(LE_INSTANCE *instance, int32_t count, LE_PROPERTY **properties,
                      const char *table, bool refresh)
{
  char text[LE_PROPERTY_VALUE_BUFFER];
  if (_LE_get_single_property(count, properties, "Query.CLSID", text) != 0)
    return trace_failed_check(kFactoryLabel, __LINE__, "_LE_get_single_property(Query.CLSID)",
                              LE_PROPERTY_NOT_FOUND, "Query.CLSID");
  GUID clsid{};
  CO_convert_string_to_guid(text, &clsid);
  if (CO_guid_equal(&clsid, &CLSID_QranACG))
    return VerifyQRANFile(instance, count, properties);
  if (!CO_guid_equal(&clsid, &CLSID_TableACG))
    return -1;
  return guarded([&] { return build_index_tables(instance, count, properties, table, refresh); });
}

int32_t define_locator(ILocatorFactory *, LE_INSTANCE *instance, int32_t count,
                       LE_PROPERTY **properties, const char *table)
{
  return build_locator(instance, count, properties, table, false);
}

int32_t refresh_locator(ILocatorFactory *, LE_INSTANCE *instance, int32_t count,
                        LE_PROPERTY **properties, const char *table)
{
  return build_locator(instance, count, properties, table, true);
}

const ILocatorFactoryVtbl kLocatorFactory = {
    KORAGEO_UNKNOWN_SLOTS(FactoryClass<0>, 0, ILocatorFactory),
    define_locator,
    does_nothing,
    refresh_locator,
};
const ILocatorFactoryVtbl kNullFactory = {
    KORAGEO_UNKNOWN_SLOTS(FactoryClass<1>, 0, ILocatorFactory),
    does_nothing,
    does_nothing,
    does_nothing,
};

template <int Which> IUnknown *make(const ILocatorFactoryVtbl *table)
{
  auto *object = Component<FactoryClass<Which>>::allocate();
  if (object == nullptr)
    return nullptr;
  object->tables[0] = table;
  return reinterpret_cast<IUnknown *>(object);
}

} // namespace

IUnknown *KORALocatorFactory_Make()
{
  return make<0>(&kLocatorFactory);
}

IUnknown *NullLocatorFactory_Make()
{
  return make<1>(&kNullFactory);
}

} // namespace korageo
